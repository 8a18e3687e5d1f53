// The pictures of the squeeze, shear and deformation pages, drawn from the
// symmetry code's own maps: the rosette icons repeat one motif by the
// rosette lists, the glide strip by a glide, and the prototiles are one
// lattice cell of a wallpaper whose copies come from the plane-group lists.
// So what a page says of a picture's symmetry is true of the picture.
// The tool planepics writes them into the bundle at build time.
#pragma once

#include "symmetry/PlaneGroupLists.h"

#include <QImage>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rodozidi::PlanePictures {

// Picture names with their pixels.
std::vector<std::pair<std::string, QImage>> all();
// One of the names all() gives; a null image for any other.
QImage picture(const std::string& name);

// The side of a prototile in pixels and the groups of the six prototiles,
// on the square lattice of that side.
inline constexpr int kTileSide = 200;
const std::array<ListBuilder, 6>& prototileGroups();
// The glide strip's step between a motif and its flipped copy, in pixels,
// and its axis (the strip's middle row).
inline constexpr int kGlideStep = 63;

} // namespace rodozidi::PlanePictures
