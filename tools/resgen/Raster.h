// Float planes for drawing masks and height fields, and their conversion to
// 8-bit images. Everything is computed on the CPU so the output is the same on
// every run and needs no display.
#pragma once

#include <QImage>

#include <vector>

namespace rodozidi::resgen {

// One float channel, rows top to bottom.
struct Plane {
    Plane(int w, int h);

    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
    // Reads with periodic wrap, for tileable images.
    float wrapped(int x, int y) const;

    int width;
    int height;
    std::vector<float> values;
};

enum class Edge {
    Zero, // outside the plane everything is 0 (brush masks)
    Wrap, // the plane repeats (paper textures)
};

// Separable Gaussian blur; the kernel stops at 3 sigma, so a mask blurred
// with enough margin stays exactly transparent at its border.
void gaussianBlur(Plane& plane, float sigma, Edge edge);

int toByte(float v);

// White pixels whose alpha is the plane (0..1), 32-bit ARGB.
QImage whiteWithAlpha(const Plane& alpha);

} // namespace rodozidi::resgen
