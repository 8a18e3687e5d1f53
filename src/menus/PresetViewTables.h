// The presets panel's fixed tables: pens, themes, colour gradients and the
// sixteen palette pages. Nothing of them is stored or edited by the user.
#pragma once

#include "platform/core/Color.h"

#include <array>

namespace rodozidi {

// Which brush command a pen preset calls.
enum class PresetBrush : int {
    None = 0,     // noBrush
    Hard1 = 1,    // hardbrush1
    Hard2 = 2,    // hardbrush2
    CurrentNib = 3, // hardbrush3: the chosen nib's brush
};

// A pen preset: slider positions 0..1 (the pen state keeps their squares).
struct PenPreset {
    int tag;
    const char* image;
    PresetBrush brush;
    double width, blur, alpha;
};
inline constexpr std::array<PenPreset, 13> kPenPresets { {
    { 1, "Hard1.png", PresetBrush::None, 0.2, 0, 1 },
    { 2, "Hard2.png", PresetBrush::None, 0.5, 0, 1 },
    { 3, "Hard3.png", PresetBrush::None, 0.8, 0, 1 },
    { 4, "Blur1.png", PresetBrush::None, 0.4, 0.3, 0.5 },
    { 5, "Blur2.png", PresetBrush::None, 0.6, 0.5, 0.5 },
    { 6, "Blur3.png", PresetBrush::None, 0.8, 0.7, 0.5 },
    { 7, "NibX1.png", PresetBrush::CurrentNib, 0.2, 0, 1 },
    { 8, "NibX2.png", PresetBrush::CurrentNib, 0.4, 0, 1 },
    { 9, "NibX3.png", PresetBrush::CurrentNib, 0.7, 0, 1 },
    { 10, "Stripes2.png", PresetBrush::Hard1, 0.4, 0, 1 },
    { 11, "Stripes3.png", PresetBrush::Hard1, 0.7, 0, 1 },
    { 12, "SoftBrush2.png", PresetBrush::Hard2, 0.4, 0.3, 0.7 },
    { 13, "SoftBrush3.png", PresetBrush::Hard2, 0.7, 0.3, 0.7 },
} };
const PenPreset* penPresetForTag(int tag);

// A theme: relief lighting and paper together. Without relief only the
// switch and the tilt-following go off; the light values stay.
struct ThemePreset {
    const char* image;
    bool relief;
    double source, sensitivity, phong, depth;
    int paper; // PaperTexture code
    bool paperBeforeEffects; // the paper is set before the effects page refreshes
};
inline constexpr std::array<ThemePreset, 3> kThemePresets { {
    { "Theme1.png", false, 0, 0, 0, 0, 0, false },
    { "Theme2.png", true, 1.0, 0.5, 0.2, 0.1, 5, false },
    { "Theme3.png", true, 1.0, 0.5, 0.2, 0.1, 3, true },
} };

// A colour gradient along the stroke: inputs, directions and sensitivities
// of hue, saturation and darkness, and the hue strength. Keyed by the sample
// button's tag 1..7, which is also the sample's gradient type.
struct GradientPreset {
    int hueType, satType, darkType;
    int hueIncDec, satIncDec, darkIncDec;
    float huecontrol, satcontrol, darkcontrol;
    float huestrength;
};
inline constexpr std::array<GradientPreset, 7> kGradientPresets { {
    { 0, 0, 0, +1, +1, +1, 0.5f, 0.5f, 0.5f, 0.5f },
    { 1, 0, 0, +1, +1, +1, 0.8f, 0.5f, 0.5f, 0.8f },
    { 1, 0, 0, -1, +1, +1, 0.8f, 0.5f, 0.5f, 0.8f },
    { 0, 1, 0, +1, -1, +1, 0.5f, 0.8f, 0.5f, 0.5f },
    { 0, 0, 1, -1, +1, -1, 0.8f, 0.8f, 0.5f, 0.8f },
    { 1, 1, 0, -1, -1, +1, 0.8f, 0.8f, 0.5f, 0.8f },
    { 1, 0, 1, -1, +1, -1, 0.8f, 0.0f, 0.8f, 0.8f },
} };
const GradientPreset* gradientPresetForTag(int tag);

// The size-dynamics buttons: their images and the size input each writes.
struct SizeDynamicPreset {
    int tag;
    const char* image;
    const char* selectedImage;
    int sizeInput; // DynamicInput
};
inline constexpr std::array<SizeDynamicPreset, 3> kSizeDynamicPresets { {
    { 1, "DynPressure.png", "DynPressureB.png", 2 },
    { 2, "DynSpeed.png", "DynSpeedB.png", 1 },
    { 3, "DynLength.png", "DynLengthB.png", 4 },
} };

// The palette pages.
inline constexpr int kPalettePages = 16;
inline constexpr int kColorsPerPage = 10;
using PalettePage = std::array<RGBA, kColorsPerPage>;

// A run from (r1, g1, b1) to (r2, g2, b2) in `steps` colours, both ends included.
struct PaletteRun {
    double r1, g1, b1, r2, g2, b2;
    int steps;
};
// Page 1 is the fill table's first content.
inline constexpr PalettePage kFirstPalettePage { {
    { 1, 0, 0 }, { 1, 0.5, 0 }, { 1, 0.9, 0 }, { 0, 1, 0 }, { 0, 1, 1 },
    { 0, 0.5, 1 }, { 0, 0, 1 }, { 0.5, 0, 1 }, { 1, 0, 1 }, { 1, 0, 0.5 },
} };
// Pages 2..6 are made of runs (steps 0: no second run).
inline constexpr std::array<std::array<PaletteRun, 2>, 5> kRunPalettePages { {
    { { { 1, 0.2, 0, 0, 0.5, 1, 10 }, { 0, 0, 0, 0, 0, 0, 0 } } },
    { { { 1, 0.5, 0, 0.1, 1, 0.5, 5 }, { 0.5, 1, 0.5, 0, 0.5, 1, 5 } } },
    { { { 1, 0, 0, 1, 1, 0, 5 }, { 0, 1, 1, 0, 0, 1, 5 } } },
    { { { 1, 1, 0, 0, 1, 1, 5 }, { 1, 0, 0, 0, 0, 1, 5 } } },
    { { { 0, 0, 0, 1, 1, 1, 10 }, { 0, 0, 0, 0, 0, 0, 0 } } },
} };
// Pages 7..16: fixed colours on the 0..255 scale.
struct Rgb255 {
    int r, g, b;
};
using FixedPalettePage = std::array<Rgb255, kColorsPerPage>;
extern const std::array<FixedPalettePage, 10> kFixedPalettePages;

} // namespace rodozidi
