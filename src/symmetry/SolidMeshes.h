// Triangle meshes of the sphere view's solids (cube, tetrahedron solid, icosahedron,
// octahedron) and of the egg: model-space positions and, per vertex, the texture
// coordinate of the plane pattern. Fixed-capacity arrays, never grown.
#pragma once

#include "symmetry/MeshMath.h"

#include "platform/core/Geometry.h"

#include <vector>

namespace rodozidi {

// The two engines build the same solids; the OpenGL ES one has smaller arrays,
// always subdivides by 10, and has neither double density nor the egg.
enum class MeshEngine { Metal, Legacy };

// What the builders read from the main view controller and the engine.
struct MeshSettings {
    bool reallyEgg { false };
    bool eggDoubleDense { false };
    int eggRodureN { 10 };
    int group { 11 };
};

class SolidMesh {
public:
    static constexpr int metalTriangleCapacity = 10000;
    static constexpr int legacyTriangleCapacity = 2000;
    static constexpr int eggDensityMin = 4;
    static constexpr int eggDensityMax = 14;
    static constexpr int eggRingCount = 39;

    explicit SolidMesh(MeshEngine engine);

    MeshEngine engine() const { return m_engine; }
    int triangleCapacity() const { return m_capacity; }

    // Builds the mesh of sphereType (0 cube, 1 tetrahedron solid, 2 icosahedron,
    // 3 octahedron, 4 egg on Metal). Any other type builds nothing and keeps the
    // previous mesh; answers whether a builder ran.
    bool build(int sphereType, const MeshSettings& settings);

    void initCube();
    void initTetra();
    void initIco();
    void initMir();
    void initRodure();
    void initRodureSq();
    void initRodureTri();

    // A density from a document may be anything; the arrays are sized for 4 to 12.
    static int clampEggDensity(int n);
    // Subdivision count per egg cell side for the density n.
    static int eggSubdivision(int n, bool triangular);
    // Ring heights h_0 to h_38 of the egg of density n: h_i = sinh((i - 19) ln e).
    static void eggRingHeights(int n, bool triangular, double heights[eggRingCount]);

    // The pattern point (document units) that a mesh texture coordinate stands for:
    // the projection passes sample the pattern here, and the touch mapping of the
    // sphere view lands on this point up to a symmetry of the current group.
    // densityFactor is 2 under double density, else 1.
    static Point texturePatternPoint(int sphereType, int group, int densityFactor, MeshPoint2 t);

    // Quad P1..P4 (P1 and P4 opposite) as triangles (P1, P2, P3) and (P3, P2, P4).
    void meshQuadCoord(const MeshPoint3 p[4], const MeshPoint2 t[4], int n);
    // One face: double density (Metal), then the plain subdivision.
    void meshTriCoord(const MeshPoint3 p[3], const MeshPoint2 t[3], int n);
    // Plain subdivision into n * n triangles, upward ones first.
    void meshTriCoord1(const MeshPoint3 p[3], const MeshPoint2 t[3], int n);
    // Appends one triangle; refuses (and answers false) when the arrays are full.
    bool meshTriCoordPrim(const MeshPoint3 p[3], const MeshPoint2 t[3]);
    // Egg forms: every corner is first put on the unit sphere.
    void meshQuadCoordTam(const MeshPoint3 p[4], const MeshPoint2 t[4], int n);
    void meshTriCoordTam(const MeshPoint3 p[3], const MeshPoint2 t[3], int n);
    bool meshTriCoordPrimTam(const MeshPoint3 p[3], const MeshPoint2 t[3]);

    void reset();

    // Floats written: three per vertex for positions, two for texture coordinates.
    int vcount { 0 };
    int tvcount { 0 };
    int vertexCount() const { return vcount / 3; }
    int triangleCount() const { return vcount / 9; }
    // Set when a build wanted more triangles than the arrays hold.
    bool overflowed() const { return m_overflowed; }

    const float* positions() const { return m_positions.data(); }
    const float* texCoords() const { return m_texCoords.data(); }
    MeshPoint3 position(int vertex) const;
    MeshPoint2 texCoord(int vertex) const;

    int sphereType() const { return m_sphereType; }

private:
    void subdivide(const MeshPoint3 p[3], const MeshPoint2 t[3], int n, bool egg);
    static MeshPoint3 onUnitSphere(MeshPoint3 p);

    MeshEngine m_engine;
    int m_capacity;
    std::vector<float> m_positions;
    std::vector<float> m_texCoords;
    MeshSettings m_settings;
    int m_sphereType { -1 };
    bool m_overflowed { false };
};

} // namespace rodozidi
