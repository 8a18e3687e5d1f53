// Small vector helpers for the solid meshes and the sphere view: single-precision
// mesh points and double-precision directions, standard library only.
#pragma once

#include <cmath>

namespace rodozidi {

// Plain value types for mesh data: the points hold floats, and MeshVec3 does the arithmetic in
// double. A MeshPoint3 has to be converted explicitly to a MeshVec3 before it can be added, scaled
// or measured.
struct MeshPoint3 {
    float x { 0 }, y { 0 }, z { 0 };
    constexpr bool operator==(const MeshPoint3&) const = default;
};

struct MeshPoint2 {
    float u { 0 }, v { 0 };
    constexpr bool operator==(const MeshPoint2&) const = default;
};

struct MeshVec3 {
    double x { 0 }, y { 0 }, z { 0 };

    constexpr MeshVec3() = default;
    constexpr MeshVec3(double px, double py, double pz) : x(px), y(py), z(pz) {}
    constexpr explicit MeshVec3(MeshPoint3 p) : x(p.x), y(p.y), z(p.z) {}

    constexpr MeshVec3 operator+(MeshVec3 o) const { return { x + o.x, y + o.y, z + o.z }; }
    constexpr MeshVec3 operator-(MeshVec3 o) const { return { x - o.x, y - o.y, z - o.z }; }
    constexpr MeshVec3 operator*(double s) const { return { x * s, y * s, z * s }; }
    constexpr double dot(MeshVec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr MeshVec3 cross(MeshVec3 o) const
    {
        // Right-handed order: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1).
        return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x };
    }
    double length() const { return std::sqrt(dot(*this)); }
    MeshVec3 normalized() const
    {
        const double l = length();
        // A zero vector comes back unchanged instead of being divided by zero, so the result does
        // not always have length 1.
        return l > 0 ? *this * (1.0 / l) : *this;
    }
};

} // namespace rodozidi
