// Scenes for the Metal view's presentation and export tests: views with
// small layers, layers filled from a pattern function, tile layouts of a
// lattice, read-back of the presented picture and PNG output for people.
#pragma once

#include "gpu/ScreenLayout.h"
#include "gpu/metal/MBEMetalView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace rodozidi::test {

struct ViewOptions {
    Rect frame { 0, 0, 1024, 768 };
    int layerSide { 64 };
    float screenScale { 0.25f };
    bool iPhone { false };
    int threads { 4 };
};

// Bundle images come from the test bundle through QImage.
std::unique_ptr<MBEMetalView> makeSceneView(const ViewOptions& options = {});

using Rgba = std::array<uint8_t, 4>;
// Premultiplied colour of a document point.
using Pattern = std::function<std::array<float, 4>(double x, double y)>;

// Fills a layer texel by texel: texel (i, j) shows document point
// ((i + 0.5), (j + 0.5)) * 256 / side (expand 2).
void fillLayer(MBEMetalView& view, int layer, const Pattern& pattern);
// The same, computing the texels once per key and layer side.
void fillLayerCached(MBEMetalView& view, int layer, const std::string& key, const Pattern& pattern);

// The lattice cells whose centres lie near the canvas, laid out as the
// engine does (setFilter and pushQuad per cell, then exitDraw).
void layoutLattice(MBEMetalView& view, Point bas1, Point bas2, const AffineTransform& globalTrafo, int group,
    const layout::Relief& relief = {});

// The last presented drawable as RGBA bytes, top row first.
struct Picture {
    int width { 0 }, height { 0 };
    std::vector<uint8_t> rgba;
    Rgba at(int x, int y) const;
};
Picture presented(MBEMetalView& view);
Picture fromImage(const RGBAImage& image);

// Writes the picture under <build>/test-pictures/metal/ and answers the path.
std::string savePicture(const Picture& picture, const std::string& name);

int maxChannelDifference(Rgba a, Rgba b);

// Patterns with the rotations of p4 (square lattice) or p6 and p3 (hexagonal
// lattice, the rotations about lattice points): blobs of an asymmetric motif
// repeated by the lattice and turned about the origin `turns` times.
Pattern rosettePattern(Point bas1, Point bas2, int turns);

} // namespace rodozidi::test
