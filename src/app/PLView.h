// A widget of the tablet's rotating container that carries one transform for
// landscape and one for portrait. The portrait transform ends with a quarter
// turn back (-pi/2), so the widget stands upright inside the container that
// portrait turns by a quarter.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

class View;

class PLView {
public:
    virtual ~PLView() = default;

    // `t` first, then the quarter turn back, in the widget's unturned frame.
    void setPortrait(const AffineTransform& t);
    void setLandscape(const AffineTransform& t) { posl = t; }
    // Set the widget's transform; the caller animates if it wants to.
    void toPortrait();
    void toLandscape();

    // Both start all zero: a widget must be given both before it is flipped.
    AffineTransform posp { 0, 0, 0, 0, 0, 0 };
    AffineTransform posl { 0, 0, 0, 0, 0, 0 };

    // The view these transforms move.
    virtual View& plView() = 0;
};

} // namespace rodozidi
