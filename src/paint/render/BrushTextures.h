// Brush textures: the table of brush numbers (image pair and the constants the
// stroke renderer reads) and the composition of a brush image, a cross-fade
// of a sharp and a blurred nib weighted by the pen's blur.
#pragma once

#include "gpu/RGBAImage.h"

#include <functional>
#include <optional>
#include <string>

namespace rodozidi {

struct BrushRow {
    int number { -1 };
    const char* sharp { "Sprite2.png" };
    const char* blurred { "qParticle2.png" };
    double k { 0.5 };        // scale of the sharp image against the blurred one
    double s { 1.1 };        // size ratio of the composition (mysize)
    double rotateMix { 0 };  // brushRotateMix
    double density { 1 };    // brushDensity
    double alphaCorrect { 1 }; // brushAlphaCorrect
    double twist { 0 };      // brushTwist, radians
};

// The row of a brush number. A number without a row (unknown, or from a
// received file) gets the default row, so its densities are never left unset.
// Brush 0 takes "Sprite3.png" as its sharp image when the blur is exactly 0.
BrushRow brushRow(int number, double blur);
bool hasBrushRow(int number);

// Loads bundle images; tests may give their own.
using BrushImageLoader = std::function<std::optional<RGBAImage>(const std::string& name)>;
BrushImageLoader bundleBrushImages();

struct ComposedBrush {
    RGBAImage image; // premultiplied, top row first
    float pointSize { 0 }; // mypointsize: the integer part of W / 2
};

// The composition; nothing when the blurred image does not load.
std::optional<ComposedBrush> composeBrush(const BrushRow& row, double blur, const BrushImageLoader& images);

} // namespace rodozidi
