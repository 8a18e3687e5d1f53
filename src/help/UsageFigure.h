// Where the figure "Usage" must draw so that a point lands at a given place
// of the 1024 by 768 usage view. The app renders page 1 of a 1024 by 768
// point page fitted into the view and then scaled by 2.584 and moved by
// (-116, -680) into a picture of twice the view's size; the view shows that
// picture at half size. Page points here run from the top-left, y down.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi::UsageFigure {

inline constexpr double kPageWidth = 1024, kPageHeight = 768;
inline constexpr double kScale = 2.584 / 2; // view points per page point
inline constexpr double kShiftX = 116, kShiftY = kPageHeight - 680;

constexpr Point viewPointOf(Point page) { return { (page.x - kShiftX) * kScale, (page.y - kShiftY) * kScale }; }
constexpr Point pagePointOf(Point view) { return { view.x / kScale + kShiftX, view.y / kScale + kShiftY }; }

} // namespace rodozidi::UsageFigure
