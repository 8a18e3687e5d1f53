// The engine fields a screen frame is made from, the same for both engines:
// lattice translates and view transform, relief, background colour, views,
// markers and device. The paint view fills one per frame; the back ends only
// read it (what a frame computes comes back in its result).
#pragma once

#include "platform/core/Geometry.h"

#include <vector>

namespace rodozidi {

struct ScreenState {
    // Lattice and view (tile space to the 1024 x 768 canvas).
    std::vector<Point> shiftpoints;
    std::vector<Point> shiftpointsindex;
    AffineTransform globalTrafo;
    double expand { 2.0 };
    int group { 0 };
    double rodozidiScale { 1.0 };
    Point bas1 { 256, 0 };
    Point bas2 { 0, 256 };
    int exporttype { 0 }; // 0 square tile, 1 rectangular, 2 hexagonal
    bool rosetteMode { false };
    double squeeze { 0 };

    // Relief.
    bool emboss { false };
    double embossSensivity { 0.5 };
    double embossDepth { 0.5 };
    double embossSource { 0.5 };
    double embossPhong { 0.5 };
    double embossX { 0.5 };
    double embossY { 0.5 };

    // Background colour (the clear of the screen pass).
    float bred { 1 }, bgreen { 1 }, bblue { 1 };

    // Views and blocking.
    bool showSphere { false };
    bool showHyperbolic { false };
    bool animating { false };
    bool fullBlock { false };
    int sphereType { 2 }; // 4, the egg, has no mesh on the OpenGL ES engine
    // The solid view shows the egg (the main view controller's reallyEgg),
    // turned for a portrait window.
    bool egg { false };
    // The egg's density (4 to 14) and the solid's doubled pattern on the egg.
    int eggRodureN { 10 };
    bool eggDoubleDense { false };
    bool portrait { false };

    // Markers. nibble4 and localSymPosSub are the secondary local-symmetry
    // centre as the engine knows it; the screen pass that places the
    // secondary marker works the centre out again.
    bool geomode { false };
    Point nibble1, nibble2, nibble3;
    bool localSymMode { false }, localSymEdit { false }, localSymFaint { false }, localSymMir { false };
    int localSymN { 0 }, localSymSubN { 0 }, localSymSubR { 0 };
    double localSymAng { 0 };
    Point nibble4, localSymPosSub;

    // Device.
    bool iPhone { false };
    bool iPhone5 { false };
    bool iPhoneX { false };
    bool bigscreen { false }; // user default "bigscreen"
};

} // namespace rodozidi
