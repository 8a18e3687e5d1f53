// Paper textures under the drawing and the back picture. Papers repeat over
// the screen, so every one is built on lattices that wrap at the image size.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace rodozidi::resgen {

enum class PaperKind {
    Plain, // one colour
    Weave, // plain linen weave, threads alternate over and under
    Twill, // diagonal 2/2 twill weave
    Brushed, // brushed metal, horizontal streaks
    Hammered, // metal with round hammer dents lit from the top left
    Leaf, // overlapping squares of beaten leaf with fine cracks
    Grain, // grainy metal with glitter
};

struct Rgb {
    int r;
    int g;
    int b;
};

struct Paper {
    std::string name;
    int size; // square, a power of two
    PaperKind kind;
    Rgb light; // colour of tone 1; tones above 1 go towards white
    Rgb dark; // colour of tone 0
    int scale; // thread pitch or cell size in pixels
    uint32_t seed;
};

const std::vector<Paper>& papers();
QImage renderPaper(const Paper& paper);

// The splash and back picture: a dark field with a seven-fold rosette.
QImage renderBackPicture(int size);

} // namespace rodozidi::resgen
