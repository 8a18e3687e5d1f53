// Icons of the pen pages: drawn from the SVG sources in resources/icons, and
// in code where the picture is made of colour (the hue wheel) or of a nib
// (the nib button's icons). Each comes at 1x and 2x.
#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace rodozidi::resgen {

inline constexpr unsigned kIconAccent = 0xff4dccff; // selected icons and highlights

struct Icon {
    std::string name; // bundle name of the 1x picture, "DynSpeed.png"
    std::function<QImage(double scale)> render;
};

std::vector<Icon> icons();

// "DynSpeed.png" at scale 2 is "DynSpeed@2x.png".
std::string scaledName(const std::string& name, double scale);

// An SVG source drawn at its point size times scale, white swapped for
// `white` (ARGB) when given.
QImage renderSvg(const std::string& file, double scale, unsigned white = 0);

} // namespace rodozidi::resgen
