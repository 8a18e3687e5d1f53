/*
 * Stores a polygon as one flat float array and derives turned or shifted copies from it. Both copy
 * functions work on every ring point, the closing one included, so the ring stays closed, and both
 * negate the parity.
 */
#include "book/gl/FaceRecord.h"

#include "platform/core/Log.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace rodozidi {

FaceRecord FaceRecord::polygon(const std::vector<glm::vec3>& corners, float parity)
{
    FaceRecord f;
    // An empty list has no first corner to repeat, so the record stays empty. Three corners give
    // 13 floats: four ring points and the parity.
    if (corners.empty())
        return f;
    f.values.reserve(corners.size() * 3 + 4);
    for (const glm::vec3& c : corners)
        f.values.insert(f.values.end(), { c.x, c.y, c.z });
    f.values.insert(f.values.end(), { corners.front().x, corners.front().y, corners.front().z });
    f.values.push_back(parity);
    return f;
}

glm::vec3 FaceRecord::point(int k) const
{
    const size_t i = static_cast<size_t>(k) * 3;
    return { values[i], values[i + 1], values[i + 2] };
}

// Writes one slot only; moving point 0 alone leaves the closing point behind. k is not checked.
void FaceRecord::setPoint(int k, const glm::vec3& p)
{
    const size_t i = static_cast<size_t>(k) * 3;
    values[i] = p.x;
    values[i + 1] = p.y;
    values[i + 2] = p.z;
}

FaceRecord FaceRecord::createHingedCopyOf(const FaceRecord& face, double angle, int index, HingeOrder order)
{
    const int n = face.pointCount();
    // An empty face has n = 0, so this refuses every index for it too.
    if (index < 0 || index > n - 2) {
        logWarning("Hinged copy: edge %d is not an edge of a face of %d ring points", index, n);
        return {};
    }
    // In double precision: a chain of copies compounds the rounding.
    const glm::dvec3 a(face.point(index));
    const glm::dvec3 b(face.point(index + 1));
    const glm::dvec3 u = glm::normalize(a - b);
    const double c = std::cos(angle), s = std::sin(angle);
    FaceRecord out;
    out.values.resize(face.values.size());
    for (int k = 0; k < n; ++k) {
        const glm::dvec3 d = glm::dvec3(face.point(k)) - a;
        // Rodrigues' rotation about the line through a along u; points on the edge stay put.
        const glm::dvec3 p = a + d * c + glm::cross(u, d) * s + u * (glm::dot(u, d) * (1 - c));
        // Reversing turns shared edge e into edge n - 2 - e of the copy.
        out.setPoint(order == HingeOrder::Reversed ? n - 1 - k : k, glm::vec3(p));
    }
    out.values.back() = -face.parity();
    return out;
}

FaceRecord FaceRecord::createTransCopyOf(const FaceRecord& face, int i, int j)
{
    const int n = face.pointCount();
    if (n < 4) {
        logWarning("Translated copy: a face of %d ring points has no lattice steps", n);
        return {};
    }
    const glm::vec3 d1 = face.point(2) - face.point(1);
    // In a triangle point 3 is the closing point, so this step is point 2 minus point 0.
    const glm::vec3 d2 = face.point(2) - face.point(3);
    const glm::vec3 shift = static_cast<float>(i) * d1 + static_cast<float>(j) * d2;
    FaceRecord out = face;
    for (int k = 0; k < n; ++k)
        out.setPoint(k, face.point(k) + shift);
    out.values.back() = -face.parity();
    return out;
}

} // namespace rodozidi
