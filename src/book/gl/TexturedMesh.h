// One list of textured triangles for a solid view: positions (3 floats a
// vertex) and texture coordinates (2 floats a vertex, v = 0 the picture's
// top row), three vertices a triangle, no index list. The arrays are made
// once with a fixed capacity and refilled from the start by every rebuild;
// a triangle's front is the side from which its corners run counter-clockwise.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace rodozidi {

class TexturedMesh {
public:
    // Room for `positionFloats` and `texCoordFloats`; called once per view.
    void allocate(int positionFloats, int texCoordFloats);
    // Gives the memory back; later appends are dropped.
    void free();
    bool allocated() const { return !cube.empty(); }
    // Starts a rebuild: both counts 0.
    void clear() { vcount = tvcount = 0; }
    int triangleCount() const { return vcount / 9; }

    // One triangle as given (meshTriCoordPrim).
    void meshTriCoordPrim(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec2 t1, glm::vec2 t2, glm::vec2 t3);
    // The triangle cut into n * n triangles of its winding (meshTriCoord);
    // n = 1 emits it once, corners in the order p3, p1, p2.
    void meshTriCoord(int n, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec2 t1, glm::vec2 t2, glm::vec2 t3);
    // The quadrilateral (p4 opposite p1) as (p1, p2, p3) and (p3, p2, p4)
    // (meshQuadCoord): each cut n * n by meshTriCoord, or with n = 0 each
    // appended as given by meshTriCoordPrim.
    void meshQuadCoord(int n, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4, glm::vec2 t1, glm::vec2 t2,
                       glm::vec2 t3, glm::vec2 t4);

    glm::vec3 position(int vertex) const;
    glm::vec2 texCoord(int vertex) const;

    // Positions and texture coordinates, sized to their capacity.
    std::vector<float> cube;
    std::vector<float> tcube;
    // Floats written so far; the draw uses vcount / 3 vertices.
    int vcount { 0 };
    int tvcount { 0 };

private:
    bool m_reportedFull { false };
};

} // namespace rodozidi
