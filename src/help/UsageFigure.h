// Where the figure "Usage" must draw so that a point lands at a given place
// of the 1024 by 768 usage view. The app renders page 1 of a 1024 by 768
// point page fitted into the view and then scaled by 2.584 and moved by
// (-116, -680) into a picture of twice the view's size; the view shows that
// picture at half size. Page points here run from the top-left, y down.
#pragma once

#include "help/UsageScreen.h"
#include "platform/core/Geometry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace rodozidi::UsageFigure {

inline constexpr double kPageWidth = 1024, kPageHeight = 768;
inline constexpr double kScale = 2.584 / 2; // view points per page point
inline constexpr double kShiftX = 116, kShiftY = kPageHeight - 680;

constexpr Point viewPointOf(Point page) { return { (page.x - kShiftX) * kScale, (page.y - kShiftY) * kScale }; }
constexpr Point pagePointOf(Point view) { return { view.x / kScale + kShiftX, view.y / kScale + kShiftY }; }


// A rounded box drawn behind a group of labels, from the top of the first
// label's box to the last label's text: `lines` lines of it. `above` is the
// room over the first label's box (a text starts a few points below it).
struct GroupBox {
    const char* first;
    const char* last;
    double width;
    int lines;
    double above;
    unsigned accent; // 0xRRGGBB
};

// Wide enough for the German texts, clear of the rosette on the right.
inline constexpr std::array kLandscapeBoxes {
    GroupBox { "Usage_C1", "Usage_C3", 460, 1, 6, 0xe6963c },
    GroupBox { "Usage_S1", "Usage_S6", 460, 1, 6, 0x50aaf0 },
    // Starts below its text's box, clear of the symmetry box above.
    GroupBox { "Usage_D1", "Usage_D3", 196, 1, -5, 0x96dc78 },
    GroupBox { "Usage_G1", "Usage_G5", 460, 1, 6, 0xd26ec8 },
};

inline constexpr std::array kPortraitBoxes {
    GroupBox { "Usage_S1", "Usage_S6a", 236, 1, 6, 0x50aaf0 },
    GroupBox { "Usage_D1", "Usage_D3", 196, 1, -5, 0x96dc78 },
    GroupBox { "Usage_G1", "Usage_GX", 210, 7, 6, 0xd26ec8 },
    GroupBox { "Usage_C1", "Usage_CX", 210, 8, 6, 0xe6963c },
};

// The rosette that stands for a drawing, above its label "Usage_P1".
struct Rosette {
    Point centre;
    double radius;
};
inline constexpr Rosette kLandscapeRosette { { 905, 455 }, 115 };
// Below "Usage_H", whose text would otherwise cover its top petal.
inline constexpr Rosette kPortraitRosette { { 420, 805 }, 95 };

inline const UsageLabel* labelNamed(std::span<const UsageLabel> labels, const char* key)
{
    for (const UsageLabel& l : labels)
        if (std::strcmp(l.key, key) == 0)
            return &l;
    return nullptr;
}

// The box as drawn, in usage-view points.
inline Rect boxRect(std::span<const UsageLabel> labels, const GroupBox& box)
{
    const UsageLabel* a = labelNamed(labels, box.first);
    const UsageLabel* b = labelNamed(labels, box.last);
    if (!a || !b)
        return {};
    const double bottom = b->y + std::min(b->height, b->size * 1.2 * box.lines + 8);
    return { a->x - 14, a->y - box.above, box.width, bottom - a->y + box.above + 4 };
}

} // namespace rodozidi::UsageFigure
