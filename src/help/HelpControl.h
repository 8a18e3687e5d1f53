// The main-screen controls the help talks about: the tips' arrow, the hint
// overlay's hot spots and the bubbles' tails point at them. The main screen
// answers where each one is in its running layout, so the help follows the
// layout instead of fixed points.
#pragma once

#include "platform/core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace rodozidi {

enum class HelpControl {
    None,
    Palette,
    GroupButtons,
    PenSliders,
    SizeSlider,
    SaturationSlider,
    DarknessSlider,
    OpacitySlider,
    BlurSlider,
    DynamicButton,
    ColourButton,
    RosetteSwitch,
    ToolsButton,
    TipButton,
    UndoButton,
    RedoButton,
    TrashButton,
    GlowButton,
    SymmetriesButton,
    GearButton,
    HomeButton,
    GalleryButton,
    ExportButton,
    HelpButton,
    Brushes,
    Eraser,
    Nib,
    LayerButton,
    Sphere,
    FundamentalRegion,
    VariantButtons,
    PresetButton,
    GeometryButton,
};

inline constexpr std::string_view helpControlName(HelpControl control)
{
    switch (control) {
    case HelpControl::None: return "none";
    case HelpControl::Palette: return "palette";
    case HelpControl::GroupButtons: return "group buttons";
    case HelpControl::PenSliders: return "pen sliders";
    case HelpControl::SizeSlider: return "size slider";
    case HelpControl::SaturationSlider: return "saturation slider";
    case HelpControl::DarknessSlider: return "darkness slider";
    case HelpControl::OpacitySlider: return "opacity slider";
    case HelpControl::BlurSlider: return "blur slider";
    case HelpControl::DynamicButton: return "dynamic pen button";
    case HelpControl::ColourButton: return "colour page button";
    case HelpControl::RosetteSwitch: return "rosette switch";
    case HelpControl::ToolsButton: return "tools button";
    case HelpControl::TipButton: return "tip button";
    case HelpControl::UndoButton: return "undo";
    case HelpControl::RedoButton: return "redo";
    case HelpControl::TrashButton: return "bin";
    case HelpControl::GlowButton: return "glow";
    case HelpControl::SymmetriesButton: return "symmetry marks button";
    case HelpControl::GearButton: return "tool menu button";
    case HelpControl::HomeButton: return "home";
    case HelpControl::GalleryButton: return "gallery";
    case HelpControl::ExportButton: return "export";
    case HelpControl::HelpButton: return "help button";
    case HelpControl::Brushes: return "brush buttons";
    case HelpControl::Eraser: return "eraser";
    case HelpControl::Nib: return "nib";
    case HelpControl::LayerButton: return "layer button";
    case HelpControl::Sphere: return "sphere";
    case HelpControl::FundamentalRegion: return "fundamental region";
    case HelpControl::VariantButtons: return "colour variants";
    case HelpControl::PresetButton: return "quick access";
    case HelpControl::GeometryButton: return "geometry";
    }
    return "";
}

// Where a pointer's tip goes on a control's frame when it comes from the
// direction `angle` points in (0: from the left, pointing right): inside the
// frame, `inset` points in from the edge it meets, so that the pointer
// touches the control without covering it.
inline Point aimPointOn(const Rect& frame, double angle, double inset = 3)
{
    const Point centre = frame.center();
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double halfW = frame.size.width / 2, halfH = frame.size.height / 2;
    // From the centre back against the direction to the edge.
    double toEdge = std::numeric_limits<double>::infinity();
    if (std::abs(dx) > 1e-9)
        toEdge = std::min(toEdge, halfW / std::abs(dx));
    if (std::abs(dy) > 1e-9)
        toEdge = std::min(toEdge, halfH / std::abs(dy));
    // A frame too small for the inset gets its middle.
    const double back = std::max(0.0, toEdge - std::min(inset, toEdge * 0.4));
    return { centre.x - dx * back, centre.y - dy * back };
}

} // namespace rodozidi
