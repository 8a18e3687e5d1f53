// The kaleidoscope's three mirror triangles (equilateral, half of it, right
// isosceles) and their tilings: the triangle followed by its images under the
// reflections in its sides, enough copies to cover the view, each carrying
// the texture coordinates of the picture under the triangle. Also the three
// mirror lines, in texture coordinates, that the kaleidoscope program uses to
// draw the copies' borders.
#pragma once

#include "book/gl/TexturedMesh.h"
#include "platform/core/Geometry.h"

#include <glm/vec2.hpp>

#include <array>
#include <optional>

namespace rodozidi {

// n · t − d is the distance of texture point t from the line, in lengths of
// the triangle's first side, positive on the triangle's side.
struct MirrorLine {
    glm::vec2 n { 0, 0 };
    float d { 0 };
};

struct MirrorLines {
    // Sides AB, AC, BC.
    std::array<MirrorLine, 3> side;
    // Length of side AB in texture coordinates.
    double h { 0 };
};

// Which surface the reflections in a triangle with the angles pi/p, pi/q,
// pi/r tile.
enum class TriangleSurface { Sphere, Plane, Hyperbolic };

class MirrorTriangles {
public:
    static constexpr int kGroupCount = 3;
    // Side AB of every triangle, in triangle space.
    static constexpr double kSide = 50;
    // The room of the tiling arrays, in triangles.
    static constexpr int kTilingCapacity = 2800;
    // The picture is stretched over 0..600 by 0..450 of picture space.
    static constexpr double kPictureWidth = 600;
    static constexpr double kPictureHeight = 450;

    struct Corners {
        glm::dvec2 a, b, c;
    };
    // Corners A, B, C of the triangle of `group` in triangle space; none for
    // a group out of range.
    static std::optional<Corners> corners(int group);
    // The mirror orders at A, B and C: the angles there are pi / order.
    static std::array<int, 3> mirrorOrders(int group);
    // Triangles the tiling of `group` holds, the triangle itself included.
    static int tilingTriangleCount(int group);

    static TriangleSurface surfaceOf(int p, int q, int r);

    // The picture's texture coordinate under triangle-space point p:
    // the triangle transform, the picture's inverse, then the picture size.
    static glm::dvec2 texCoord(glm::dvec2 p, const AffineTransform& pictureInverse,
                               const AffineTransform& triangleTransform);
    // The mirror lines through the corners' texture coordinates; none when
    // the triangle has collapsed (its first side has no length).
    static std::optional<MirrorLines> mirrorLines(glm::dvec2 tA, glm::dvec2 tB, glm::dvec2 tC);

    // Refills `tiling` from its start: the triangle, then its copies cell by
    // cell. False (and the tiling untouched) for a group out of range.
    static bool fillTiling(int group, glm::vec2 tA, glm::vec2 tB, glm::vec2 tC, TexturedMesh& tiling);

    // Both at once, as a frame needs them: the lines (none when collapsed or
    // for a group out of range) and the refilled tiling.
    static std::optional<MirrorLines> build(int group, const AffineTransform& pictureInverse,
                                            const AffineTransform& triangleTransform, TexturedMesh& tiling);
};

} // namespace rodozidi
