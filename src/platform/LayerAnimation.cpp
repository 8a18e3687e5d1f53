/*
 * Lists the key paths layer animations accept and mixes two values of one kind;
 * LayerAnimationSet::add ignores an animation whose path is not listed, and subclasses can use
 * blend in their valueAt.
 */
#include "platform/LayerAnimation.h"

#include <array>

namespace rodozidi {

namespace {
double lerp(double a, double b, double f) { return a + (b - a) * f; }
}

bool LayerAnimation::isKnownKeyPath(const std::string& keyPath)
{
    static const std::array<const char*, 12> known = {
        "transform",         "transform.rotation",      "transform.rotation.z",    "transform.scale",
        "transform.scale.x", "transform.scale.y",       "transform.scale.z",       "transform.translation.x",
        "position",          "transform.translation.y", "transform.translation.z", "opacity",
    };
    for (const char* k : known)
        if (keyPath == k)
            return true;
    return false;
}

LayerValue LayerAnimation::blend(const LayerValue& from, const LayerValue& to, double f)
{
    // Two kinds have no midpoint, so the result jumps: f = 0.49 gives `from`, f = 0.5 gives `to`.
    // Past this check both hold the same alternative, so std::get on `to` cannot throw.
    if (from.index() != to.index())
        return f < 0.5 ? from : to;
    if (const auto* a = std::get_if<double>(&from))
        return lerp(*a, std::get<double>(to), f);
    if (const auto* a = std::get_if<Point>(&from)) {
        const Point b = std::get<Point>(to);
        return Point { lerp(a->x, b.x, f), lerp(a->y, b.y, f) };
    }
    return interpolate(std::get<Transform3D>(from), std::get<Transform3D>(to), f);
}

} // namespace rodozidi
