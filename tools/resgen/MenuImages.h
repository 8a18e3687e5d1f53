// Pictures of the tool menu's background page: the colour wheel and the
// texture buttons of the cloth papers.
#pragma once

#include "Catalog.h"

#include <QImage>

#include <vector>

namespace rodozidi::resgen {

// The wheel spans 260 points. Inside its disc of radius 130 each pixel shows
// the page's colour at brightness 1: hue by the angle (red to the right,
// counter-clockwise on screen), saturation the squared radius fraction.
// Outside it is clear; the rim pixels are faded by their coverage.
inline constexpr double kWheelPoints = 260;
QImage renderWheel(double scale);

// "Wheel.png" at 1x and 2x, "LinnenBut.png" … at 1x and 2x.
std::vector<GeneratedImage> menuImages();

} // namespace rodozidi::resgen
