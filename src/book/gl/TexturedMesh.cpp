/*
 * Cuts triangles and quadrilaterals into smaller textured triangles and appends them to two flat
 * float arrays. meshQuadCoord splits into two triangles, meshTriCoord subdivides each, and both
 * end in meshTriCoordPrim, where the corners are written. The counters vcount and tvcount are the
 * write positions and advance together, 9 and 6 floats a triangle, so a vertex number finds its
 * entry in either array. allocate must come before the first append.
 */
#include "book/gl/TexturedMesh.h"

#include "platform/core/Log.h"

namespace rodozidi {

void TexturedMesh::allocate(int positionFloats, int texCoordFloats)
{
    cube.assign(static_cast<size_t>(positionFloats), 0.0f);
    tcube.assign(static_cast<size_t>(texCoordFloats), 0.0f);
    clear();
}

void TexturedMesh::free()
{
    // Swapping with an empty temporary releases the storage; clearing the vector would keep its
    // capacity.
    std::vector<float>().swap(cube);
    std::vector<float>().swap(tcube);
    clear();
}

void TexturedMesh::meshTriCoordPrim(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec2 t1, glm::vec2 t2, glm::vec2 t3)
{
    // Each class sizes its arrays for its largest geometry; a write past them
    // (or into freed arrays) is dropped rather than corrupting memory.
    if (static_cast<size_t>(vcount) + 9 > cube.size() || static_cast<size_t>(tvcount) + 6 > tcube.size()) {
        if (!m_reportedFull) {
            m_reportedFull = true;
            logWarning("Solid mesh is full (%zu position floats); triangles dropped", cube.size());
        }
        return;
    }
    float* p = cube.data() + vcount;
    for (const glm::vec3& v : { p1, p2, p3}) {
        *p++ = v.x;
        *p++ = v.y;
        *p++ = v.z;
    }
    float* t = tcube.data() + tvcount;
    for (const glm::vec2& v : { t1, t2, t3 }) {
        *t++ = v.x;
        *t++ = v.y;
    }
    vcount += 9;
    tvcount += 6;
}

void TexturedMesh::meshTriCoord(int n, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec2 t1, glm::vec2 t2, glm::vec2 t3)
{
    if (n < 1)
        return;
    const float s = 1.0f / static_cast<float>(n);
    // Weights a, b and 1 - a - b always sum to 1, so (0, 0) gives p3, (1, 0) gives p1 and (0, 1)
    // gives p2.
    auto pos = [&](float a, float b) { return a * p1 + b * p2 + (1 - a - b) * p3; };
    auto tex = [&](float a, float b) { return a * t1 + b * t2 + (1 - a - b) * t3; };
    auto emit = [&](float a1, float b1, float a2, float b2, float a3, float b3) {
        meshTriCoordPrim(pos(a1, b1), pos(a2, b2), pos(a3, b3), tex(a1, b1), tex(a2, b2), tex(a3, b3));
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= n - 1 - i; ++j) {
            const float a = static_cast<float>(i) * s, b = static_cast<float>(j) * s;
            emit(a, b, static_cast<float>(i + 1) * s, b, a, static_cast<float>(j + 1) * s);
        }
    }
    // These triangles fill the gaps between those of the first pass, in the same winding. For n =
    // 2 the first pass emits 3 and this one 1, together n * n = 4.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 1; j <= n - 1 - i; ++j) {
            const float a = static_cast<float>(i) * s, b = static_cast<float>(j) * s;
            const float a1 = static_cast<float>(i + 1) * s;
            emit(a1, b, a, b, a1, static_cast<float>(j - 1) * s);
        }
    }
}

void TexturedMesh::meshQuadCoord(int n, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4, glm::vec2 t1,
                              glm::vec2 t2, glm::vec2 t3, glm::vec2 t4)
{
    if (n <= 0) {
        meshTriCoordPrim(p1, p2, p3, t1, t2, t3);
        meshTriCoordPrim(p3, p2, p4, t3, t2, t4);
        return;
    }
    meshTriCoord(n, p1, p2, p3, t1, t2, t3);
    meshTriCoord(n, p3, p2, p4, t3, t2, t4);
}

glm::vec3 TexturedMesh::position(int vertex) const
{
    // Vertex 4 starts at float 12.
    const size_t i = static_cast<size_t>(vertex) * 3;
    return { cube[i], cube[i + 1], cube[i + 2] };
}

glm::vec2 TexturedMesh::texCoord(int vertex) const
{
    const size_t i = static_cast<size_t>(vertex) * 2;
    return { tcube[i], tcube[i + 1] };
}

} // namespace rodozidi
