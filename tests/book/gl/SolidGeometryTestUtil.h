// Geometry helpers of the solid tests: triangle normals, points gathered
// into distinct corners, and edges counted over faces.
#pragma once

#include "book/gl/FaceRecord.h"
#include "book/gl/TexturedMesh.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <utility>
#include <vector>

namespace rodozidi::test {

// Measures the triangles of a mesh, stored as consecutive vertex triples, and gives points that
// nearly coincide one integer id, so faces built separately can be compared by shared edges.
// edgeUse sends face outlines through the caller's CornerSet and keys its map by the ids handed
// out there, so that same set is needed to turn the keys back into positions.
inline glm::vec3 triangleNormal(const TexturedMesh& mesh, int triangle)
{
    const glm::vec3 a = mesh.position(3 * triangle), b = mesh.position(3 * triangle + 1),
                    c = mesh.position(3 * triangle + 2);
    // Left unnormalised: the length is twice the triangle's area, and swapping two vertices flips
    // the sign.
    return glm::cross(b - a, c - a);
}

inline glm::vec3 triangleCentre(const TexturedMesh& mesh, int triangle)
{
    return (mesh.position(3 * triangle) + mesh.position(3 * triangle + 1) + mesh.position(3 * triangle + 2)) / 3.0f;
}

// Points closer than `tolerance` are one corner.
class CornerSet {
public:
    explicit CornerSet(float tolerance) : m_tolerance(tolerance) {}
    // The first stored corner within tolerance wins, even if a later one is nearer. Corners are
    // never moved or removed, so an id stays valid as an index into corners().
    int idOf(const glm::vec3& p)
    {
        for (size_t i = 0; i < m_corners.size(); ++i) {
            if (glm::distance(m_corners[i], p) < m_tolerance)
                return static_cast<int>(i);
        }
        m_corners.push_back(p);
        return static_cast<int>(m_corners.size() - 1);
    }
    int size() const { return static_cast<int>(m_corners.size()); }
    // Each distinct corner weighs the same however many faces share it. Needs at least one corner,
    // as it divides by their number.
    glm::vec3 centre() const
    {
        glm::vec3 s(0);
        for (const auto& c : m_corners)
            s += c;
        return s / static_cast<float>(m_corners.size());
    }
    const std::vector<glm::vec3>& corners() const { return m_corners; }

private:
    float m_tolerance;
    std::vector<glm::vec3> m_corners;
};

// How many faces hold each edge (corner ids, smaller first).
inline std::map<std::pair<int, int>, int> edgeUse(const std::vector<FaceRecord>& faces, CornerSet& corners)
{
    std::map<std::pair<int, int>, int> use;
    for (const FaceRecord& f : faces) {
        // There is no wrap from the last point to the first: five points whose last repeats the
        // first give a square's four edges.
        for (int k = 0; k + 1 < f.pointCount(); ++k) {
            int a = corners.idOf(f.point(k)), b = corners.idOf(f.point(k + 1));
            if (a > b)
                std::swap(a, b);
            ++use[{ a, b }];
        }
    }
    return use;
}

} // namespace rodozidi::test
