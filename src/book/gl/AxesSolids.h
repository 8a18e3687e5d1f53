// The axes demo's solids: the five Platonic solids as fixed textured meshes
// (no nets), each with its three rotation-axis families (through vertices,
// edge midpoints and face centres) and their turn angles, the solid's tint
// and each family's colour. Plain geometry: the axes demo view draws it.
#pragma once

#include "book/gl/TexturedMesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace rodozidi {

class AxesSolids {
public:
    enum Solid { Tetrahedron = 0, Icosahedron = 1, Cube = 2, Octahedron = 3, Dodecahedron = 4 };
    enum Family { VertexAxes = 0, EdgeAxes = 1, FaceAxes = 2 };
    static constexpr int kPositionCapacity = 540;
    static constexpr int kTexCoordCapacity = 360;
    static constexpr int kLineGridCapacity = 180;

    // One axis: the outer point (also its direction) outside the solid, where
    // it pierces the solid on that side and on the far side, and the turn
    // angle 2 pi / order.
    struct Axis {
        glm::vec3 outer { 0 };
        glm::vec3 nearSurface { 0 };
        glm::vec3 farSurface { 0 };
        float angle { 0 };
    };

    // Allocates the arrays while `inited` is clear, then builds `type`.
    void initGeometry();
    void initTetra();
    void initIco();
    void initCube();
    void initOcta();
    void initDode();
    // setType:Image: without the picture: the solid, its tint and its mesh.
    void setType(int solid);
    // Makes family `family` the current axis (and its colour); another
    // number only stores it.
    void setAxes(int family);
    // Stores the family only; the next builder applies it.
    void setAxtype(int family) { axtype = family; }

    // Appends with the fixed texture coordinates of the axes demo: an
    // equilateral triangle, the unit square, the pentagon inscribed in the
    // picture with corner 0 at the middle of its bottom edge.
    void meshTriCoord(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    void meshQuadCoord(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4);
    void meshQuintCoord(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4);

    static glm::vec4 tintOf(int solid);
    static glm::vec4 familyColour(int family);

    int type { Tetrahedron };
    int axtype { VertexAxes };
    bool inited { false };
    TexturedMesh mesh;
    // Scratch vertices of the axis tubes.
    std::vector<float> linegrid;
    // Indexed by Family: axes1/axes1p/axes1m/ang3, axes2.../ang2, axes3.../ang1.
    std::array<Axis, 3> axes {};
    // currentaxes, currentaxesp, currentaxesm, currentang.
    Axis current {};
    // ar, ag, ab, aa.
    glm::vec4 axisColour { 0 };
    // r, g, b, a.
    glm::vec4 tint { 0 };

private:
    void storeAxes(const Axis& vertex, const Axis& edge, const Axis& face);
};

} // namespace rodozidi
