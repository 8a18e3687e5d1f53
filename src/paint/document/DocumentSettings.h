// The settings a drawing carries besides its strokes: the engine's document
// variables and, for the group file, the symmetry and view it was drawn in.
#pragma once

#include <cmath>

namespace rodozidi {

// Storage version of the group texts written now.
inline constexpr int kCurrentStorageVersion = 4;
// Scale of coordinates and sizes of storage version 1.
inline constexpr float kLegacyCompatibilityFactor = 1.28f;

// The engine's document variables that the group text sets.
struct DocumentSettings {
    int storageVersion { 1 };
    float compatibilityFactor { 1.0f };
    float bred { 0 }, bgreen { 0 }, bblue { 0 };
    int backtexturenumb { 0 };
    double shear { 0 }, squeeze { 0 };
    bool squareRosettes { false };
    int designGrid { 0 };
    bool emboss { false };
    double embossPhong { 0.2 };
    double embossSensivity { 0.5 };
    double embossDepth { 0 };
    double embossSource { 1.0 };
    double embossX { -1.0 / std::sqrt(2.0) };
    double embossY { 1.0 / std::sqrt(2.0) };
    bool embossGravity { false };

    bool operator==(const DocumentSettings&) const = default;
};

// Everything the group file records (writeGroup's input).
struct GroupSettings {
    int group { 0 };
    int colorVar { 0 };
    int rosetteN { 6 };
    bool rosetteMir { false };
    // -1 plane, 0..4 solid, 101..104 hyperbolic, 200..204 egg (then with the two egg lines).
    int sphereCode { -1 };
    int eggRodureN { 10 };
    bool eggDoubleDense { false };
    // The user default "design" at writing time.
    bool design { false };
    DocumentSettings document;

    bool operator==(const GroupSettings&) const = default;
};

// The view kind as one number, from the engine's flags (the egg form only
// where the engine has an egg view).
inline int sphereCodeFor(bool showSphere, bool showHyperbolic, int hypVar, bool reallyEgg, int sphereType)
{
    if (!showSphere)
        return -1;
    if (showHyperbolic)
        return hypVar + 101;
    if (reallyEgg)
        return sphereType + 200;
    return sphereType;
}

} // namespace rodozidi
