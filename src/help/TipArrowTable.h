// Where the tip arrow stands for each tip number, in landscape and in
// portrait: the container's translation, its rotation and whether it shows.
#pragma once

#include "help/HelpControl.h"

#include <array>
#include <numbers>

namespace rodozidi {

struct TipArrowRow {
    double x, y, angle;
    int flags;
    // Bit 0: the arrow shows. Bit 1: the tool column opens.
    constexpr bool shown() const { return (flags & 1) != 0; }
    constexpr bool opensColumn() const { return (flags & 2) != 0; }
};

struct TipArrowRows {
    TipArrowRow landscape, portrait;
};

namespace TipArrowTable {

inline constexpr double kPi = std::numbers::pi;

// Indexed by the tablet's tip numbers.
inline constexpr std::array<TipArrowRows, 54> kRows = { {
    { { 680, 90, 0, 1 }, { 680, 90, 0, 1 } },                         // Tip00
    { { 680, 490, 0, 1 }, { 680, 590, 0, 1 } },                       // Tip01
    { { 680, 590, 0, 0 }, { 680, 590, 0, 0 } },                       // Tip02
    { { 700, 265, 0, 1 }, { 800, 460, -kPi / 2, 1 } },                // Tip03
    { { 908, 580, 0, 1 }, { 910, 550, -kPi / 2, 1 } },                // Tip03a
    { { 930, 610, kPi / 4, 1 }, { 950, 260, -kPi / 2, 1 } },          // TipP00
    { { 960, 60, 0, 3 }, { 960, 60, 0, 3 } },                         // Tip04
    { { 700, 340, 0, 1 }, { 875, 460, -kPi / 2, 1 } },                // Tip05
    { { 700, 340, 0, 1 }, { 875, 460, -kPi / 2, 1 } },                // Tip06
    { { 730, 180, kPi / 4, 1 }, { 715, 445, -kPi / 4, 1 } },          // Tip07
    { { 700, 695, 0, 1 }, { 920, 400, -kPi / 4, 1 } },                // Tip08
    { { 700, 695, 0, 1 }, { 920, 400, -kPi / 4, 1 } },                // Tip09
    { { 915, 190, -kPi / 2, 1 }, { 915, 190, -kPi / 2, 1 } },         // Tip10
    { { 700, 490, 0, 1 }, { 680, 590, 0, 1 } },                       // Tip11
    { { 860, 600, 3 * kPi / 4, 1 }, { 920, 610, kPi / 4, 1 } },       // Tip12
    { { 860, 600, 3 * kPi / 4, 1 }, { 920, 610, kPi / 4, 1 } },       // Tip13
    { { 700, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip14
    { { 700, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip15
    { { 960, 60, 0, 3 }, { 960, 60, 0, 1 } },                         // Tip16
    { { 960, 60, 0, 3 }, { 960, 60, 0, 1 } },                         // Tip17
    { { 960, 60, 0, 3 }, { 960, 60, 0, 1 } },                         // Tip18
    { { 700, 340, 0, 1 }, { 875, 460, -kPi / 2, 1 } },                // Tip19
    { { 700, 200, 0, 1 }, { 745, 460, -kPi / 2, 1 } },                // Tip20
    { { 700, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip21
    { { 700, 695, 0, 1 }, { 920, 400, -kPi / 4, 1 } },                // Tip22
    { { 700, 695, 0, 1 }, { 920, 400, -kPi / 4, 1 } },                // Tip23
    { { 700, 695, 0, 1 }, { 920, 400, -kPi / 4, 1 } },                // Tip24
    { { 840, 670, 3 * kPi / 4, 0 }, { 920, 350, kPi / 4, 0 } },       // Tip25
    { { 840, 670, 3 * kPi / 4, 1 }, { 920, 280, kPi / 4, 1 } },       // Tip25a
    { { 840, 670, 3 * kPi / 4, 1 }, { 920, 280, kPi / 4, 1 } },       // Tip25b
    { { 710, 260, 0, 0 }, { 705, 410, 0, 0 } },                       // Tip26
    { { 710, 260, 0, 1 }, { 705, 410, 0, 1 } },                       // Tip_2_1
    { { 710, 260, 0, 1 }, { 705, 410, 0, 1 } },                       // Tip_2_2
    { { 710, 260, 0, 0 }, { 705, 410, 0, 0 } },                       // Tip_2_3
    { { 700, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_4
    { { 700, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_5
    { { 680, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_6
    { { 680, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_7
    { { 680, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_8
    { { 680, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_9
    { { 680, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_10
    { { 680, 90, 0, 0 }, { 680, 90, 0, 0 } },                         // Tip_2_11
    { { 978, 470, -kPi / 4, 0 }, { 970, 470, -kPi / 4, 0 } },         // Tip_2_12
    { { 978, 470, -kPi / 4, 3 }, { 970, 470, -kPi / 4, 1 } },         // TipP01
    { { 680, 355, 0, 3 }, { 680, 355, 0, 1 } },                       // TipP02
    { { 978, 470, -kPi / 4, 3 }, { 970, 470, -kPi / 4, 1 } },         // TipP03
    { { 978, 253, -kPi / 4, 3 }, { 970, 220, -kPi / 4, 1 } },         // TipP04
    { { 1005, 270, -kPi / 2, 3 }, { 1005, 250, -kPi / 2, 1 } },       // TipP05
    { { 1005, 518, kPi / 2, 3 }, { 1005, 518, kPi / 2, 1 } },         // TipP06
    { { 1005, 518, kPi / 2, 3 }, { 1005, 518, kPi / 2, 1 } },         // TipP07
    { { 1005, 518, kPi / 2, 3 }, { 1005, 518, kPi / 2, 1 } },         // TipP08
    { { 1005, 518, kPi / 2, 3 }, { 1005, 518, kPi / 2, 1 } },         // TipP09
    { { 1005, 53, -kPi / 2, 3 }, { 1005, 53, -kPi / 2, 1 } },         // TipP10
    { { 860, 600, kPi / 2, 1 }, { 915, 590, 0, 1 } },                 // TipP11
} };

// The control each tip talks about, which its arrow points at: the rows
// above were measured on another layout, so the arrow takes its place from
// this control's frame wherever a row's point misses it.
inline constexpr std::array<HelpControl, 54> kControls = { {
    HelpControl::Palette,           // Tip00: pick a colour
    HelpControl::GroupButtons,      // Tip01: seventeen kinds of pattern
    HelpControl::None,              // Tip02
    HelpControl::PenSliders,        // Tip03: the pen sliders
    HelpControl::RosetteSwitch,     // Tip03a: rosettes
    HelpControl::ToolsButton,       // TipP00: more tools
    HelpControl::Brushes,           // Tip04: three brushes
    HelpControl::OpacitySlider,     // Tip05: opacity
    HelpControl::BlurSlider,        // Tip06: blur
    HelpControl::SizeSlider,        // Tip07: stroke size
    HelpControl::UndoButton,        // Tip08: undo
    HelpControl::RedoButton,        // Tip09: redo
    HelpControl::ColourButton,      // Tip10: your own colours
    HelpControl::GroupButtons,      // Tip11: names of the groups
    HelpControl::LayerButton,       // Tip12: three layers
    HelpControl::LayerButton,       // Tip13: working with layers
    HelpControl::None,              // Tip14
    HelpControl::None,              // Tip15
    HelpControl::Eraser,            // Tip16: the eraser
    HelpControl::Nib,               // Tip17: the angle of the nib
    HelpControl::GlowButton,        // Tip18: glow
    HelpControl::SaturationSlider,  // Tip19: saturation and darkness
    HelpControl::GroupButtons,      // Tip20: change your mind
    HelpControl::None,              // Tip21
    HelpControl::TrashButton,       // Tip22: a clean sheet
    HelpControl::SymmetriesButton,  // Tip23: show the symmetry
    HelpControl::GearButton,        // Tip24: the tool menu
    HelpControl::None,              // Tip25
    HelpControl::GalleryButton,     // Tip25a: keep and share
    HelpControl::ExportButton,      // Tip25b: show your patterns
    HelpControl::None,              // Tip26
    HelpControl::DynamicButton,     // Tip_2_1: the living pen
    HelpControl::DynamicButton,     // Tip_2_2: what drives the pen
    HelpControl::None,              // Tip_2_3
    HelpControl::None,              // Tip_2_4
    HelpControl::None,              // Tip_2_5
    HelpControl::None,              // Tip_2_6
    HelpControl::None,              // Tip_2_7
    HelpControl::None,              // Tip_2_8
    HelpControl::None,              // Tip_2_9
    HelpControl::None,              // Tip_2_10
    HelpControl::None,              // Tip_2_11
    HelpControl::None,              // Tip_2_12
    HelpControl::Sphere,            // TipP01: drawing on a sphere
    HelpControl::GearButton,        // TipP02: the brush menu
    HelpControl::Sphere,            // TipP03: the Platonic solids
    HelpControl::Brushes,           // TipP04: brushes in the tool column
    HelpControl::FundamentalRegion, // TipP05: the fundamental region
    HelpControl::VariantButtons,    // TipP06: colour symmetry
    HelpControl::VariantButtons,    // TipP07: two colours
    HelpControl::VariantButtons,    // TipP08: more colours
    HelpControl::VariantButtons,    // TipP09: where the colours come from
    HelpControl::HomeButton,        // TipP10: home
    HelpControl::TipButton,         // TipP11: the lamp
} };

constexpr HelpControl control(int n)
{
    return kControls[n < 0 ? 0 : n >= static_cast<int>(kControls.size()) ? kControls.size() - 1 : static_cast<std::size_t>(n)];
}

// Row n, clamped into the table.
constexpr const TipArrowRows& rows(int n)
{
    return kRows[n < 0 ? 0 : n >= static_cast<int>(kRows.size()) ? kRows.size() - 1 : static_cast<std::size_t>(n)];
}

} // namespace TipArrowTable

} // namespace rodozidi
