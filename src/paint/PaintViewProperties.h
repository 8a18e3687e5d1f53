// The paint view's own properties, shared by both engines: brush constants,
// local symmetry, geometry mode and touches, overlays, relief, document and
// device flags. The symmetry properties (group, lattice, rosette, view
// transform) live in the view's SymmetryEngine. Plain values: setting one
// validates, redraws and notifies nothing.
#pragma once

#include "platform/core/Geometry.h"

#include <cstdint>
#include <numbers>
#include <string>

namespace rodozidi {

struct PaintViewProperties {
    // 3-D and hyperbolic views.
    int sphereType { 0 };
    bool showSphere { false };
    bool showHyperbolic { false };
    int hypVar { 0 };
    int hypType { 0 };
    int hypGroup { 0 };
    bool animating { false };
    std::int64_t animationFrameInterval { 0 };
    bool blockSphere { false };

    // Local symmetry.
    bool localSymMode { false };
    int localSymN { 7 };
    int localSymSubN { 1 };
    int localSymSubR { 50 };
    bool localSymMir { false };
    bool localSymEdit { false };
    bool localSymFaint { false };
    bool localSymSnap { false };
    double localSymAng { std::numbers::pi / 2 };
    Point localSymPos;
    Point localSymPosSub;
    double localSymLineAng { 0 };
    bool localSymChangeRad { false };
    Point nibble3;
    Point nibble4 { 0, 50 };
    // The user's local symmetry, saved while a replay sets each stroke's own.
    bool localSymModeBck { false };
    int localSymNBck { 0 };
    int localSymSubNBck { 0 };
    int localSymSubRBck { 0 };
    bool localSymMirBck { false };
    bool localSymEditBck { false };
    bool localSymFaintBck { false };
    double localSymAngBck { 0 };
    Point localSymPosBck;
    Point localSymPosSubBck;

    // Geometry mode and touches.
    bool geometryMode { false };
    bool geomode { false };
    bool geomodemodal { false };
    float geoSmooth { 0 };
    Point nibble1;
    Point nibble2;
    Point location;
    Point previousLocation;
    bool inStroke { false };
    bool touch3D { false };

    // Pen and brush.
    int brushType { 0 };
    int internalBrushType { 0 };
    double brushRotateMix { 0 };
    double brushTwist { 0 };
    double brushDensity { 0 };
    double brushAlphaCorrect { 0 };
    double brushDensityAct { 0 };
    double brushAlphaCorrectAct { 0 };
    double brushAlphaDensityCorrect { 0 };
    float kalialpha { 2.3561945f };
    bool glow { false };
    bool eraseMode { false };

    // Overlays.
    bool showSymmetries { false };
    bool showFunddamental { false };
    bool dimSymmetries { false };
    bool dimFunddamental { false };
    bool dimmed { false };

    // Relief.
    bool emboss { false };
    double embossDepth { 0 };
    double embossSensivity { 0 };
    double embossSource { 0 };
    double embossPhong { 0 };
    double embossX { 0 };
    double embossY { 0 };
    bool embossGravity { false };

    // Document.
    bool createFilm { false };
    bool importingFile { false };

    // Device.
    bool iPad { false };
    bool iPad1 { false };
    bool iPhone { false };
    bool iPhone5 { false };
    bool iPhoneX { false };

    // Control.
    bool fullBlock { false };
    bool noWakeup { false };
};

} // namespace rodozidi
