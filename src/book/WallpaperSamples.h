// The collection page's samples: each picture with the lattice basis its
// shift view reduces drags by, and the drawing of the pictures. The samples
// with turns draw one motif by their plane group's maps on an exact square
// or hexagonal lattice, and the mirrored one stands on an exact square
// lattice, so a turn or mirror the reader finds is a true symmetry of the
// picture. The tool planegen writes them into the bundle at build time.
#pragma once

#include "platform/core/Geometry.h"

#include <QImage>
#include <QPainterPath>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rodozidi {

struct WallpaperSample {
    const char* picture;
    Point bas1;
    Point bas2;
};

namespace WallpaperSamples {

inline constexpr double kHalfRoot3 = 0.86602540378443864676;
// Sides of the exact lattices.
inline constexpr double kP4Side = 162;
inline constexpr double kP3Side = 99;
inline constexpr double kP6MSide = 196;
inline constexpr double kP6Side = 164;
// The sample with mirrors across rows and columns, on a square lattice.
inline constexpr double kMirrorSide = 158;
// Every sample picture is this many points square.
inline constexpr int kPictureSide = 380;

} // namespace WallpaperSamples

// By button tag; the picture also serves as the button's image. The
// hexagonal bases lean 60 degrees down from the horizontal one.
inline constexpr std::array<WallpaperSample, 8> kWallpaperSamples { {
    { "Checker.jpg", { 0, 108 }, { 108, 0 } },
    { "ClassicWall.jpg", { 1, 120 }, { 122, -2 } },
    { "VP4Id.jpg", { 0, WallpaperSamples::kP4Side }, { WallpaperSamples::kP4Side, 0 } },
    { "VP3Id.jpg", { WallpaperSamples::kP3Side / 2, WallpaperSamples::kP3Side * WallpaperSamples::kHalfRoot3 },
      { WallpaperSamples::kP3Side, 0 } },
    { "VCmmId.jpg", { 0, WallpaperSamples::kMirrorSide }, { WallpaperSamples::kMirrorSide, 0 } },
    { "VP6MId.jpg", { WallpaperSamples::kP6MSide / 2, WallpaperSamples::kP6MSide * WallpaperSamples::kHalfRoot3 },
      { WallpaperSamples::kP6MSide, 0 } },
    { "P1Id.jpg", { 35, 141 }, { 99, 68 } },
    { "P6Id.jpg", { WallpaperSamples::kP6Side / 2, WallpaperSamples::kP6Side * WallpaperSamples::kHalfRoot3 },
      { WallpaperSamples::kP6Side, 0 } },
} };

namespace WallpaperSamples {

// The picture of the sample with this tag; a null image outside 0..7.
QImage picture(int tag);

// A comma: a teardrop with a curled tail and no symmetry of its own, the
// motif of the pictures that must show a group's maps and nothing more.
QPainterPath comma(double r);
// Every sample's picture name with its pixels.
std::vector<std::pair<std::string, QImage>> all();

} // namespace WallpaperSamples

} // namespace rodozidi
