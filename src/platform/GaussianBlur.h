// Gaussian blur of pictures (the portrait blocker's snapshot, the backdrop
// of blur views): three box blurs per axis stand in for the Gaussian of
// standard deviation `radius` pixels. Outside the picture counts as
// transparent (the edges fade, as the platform's filter does) or as the edge
// pixels repeated.
#pragma once

#include "platform/Image.h"

#include <QImage>

namespace rodozidi {

enum class BlurEdges { Transparent, Clamp };

QImage gaussianBlur(const QImage& image, double radius, BlurEdges edges = BlurEdges::Transparent);
// `radius` in points of the image.
Image gaussianBlur(const Image& image, double radius, BlurEdges edges = BlurEdges::Transparent);

} // namespace rodozidi
