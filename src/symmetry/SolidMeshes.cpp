/*
 * Fills two fixed float arrays, one of positions and one of texture coordinates, with the
 * triangles of a solid or of the egg. build stores the settings, then an init method rewinds the
 * counters, records the type and feeds corners to the mesh helpers. These split quads, cut each
 * triangle into n * n smaller ones and append them through meshTriCoordPrim, the one place that
 * writes the arrays and advances vcount and tvcount. The type must be set before meshing, since
 * meshTriCoord chooses by it. The egg takes the parallel Tam path, which puts the face corners on
 * the unit sphere before cutting.
 */
#include "symmetry/SolidMeshes.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr float kHalf = 0.5f;
// (sqrt(5) - 1) / 2, rounded. With corners such as (0, golden, 1) and (1, 0, golden) it gives
// every edge of the icosahedron the same length, 2 * golden or about 1.236.
constexpr float golden = 0.618034f;
constexpr float hexH = 0.8660254f;

struct Face3 {
    MeshPoint3 p[3];
};

struct Face4 {
    MeshPoint3 p[4];
};

// In each row P1, P2, P3 run counter-clockwise seen from outside. Corner k takes unitSquare[k], so
// reordering a row both turns the face inward and moves its texture.
constexpr Face4 cubeFaces[6] = {
    { { { -kHalf, -kHalf, kHalf }, { kHalf, -kHalf, kHalf }, { -kHalf, kHalf, kHalf }, { kHalf, kHalf, kHalf } } },
    { { { -kHalf, -kHalf, -kHalf }, { -kHalf, kHalf, -kHalf }, { kHalf, -kHalf, -kHalf }, { kHalf, kHalf, -kHalf } } },
    { { { kHalf, -kHalf, -kHalf }, { kHalf, kHalf, -kHalf }, { kHalf, -kHalf, kHalf }, { kHalf, kHalf, kHalf } } },
    { { { -kHalf, -kHalf, -kHalf }, { -kHalf, -kHalf, kHalf }, { -kHalf, kHalf, -kHalf }, { -kHalf, kHalf, kHalf } } },
    { { { -kHalf, kHalf, -kHalf }, { -kHalf, kHalf, kHalf }, { kHalf, kHalf, -kHalf }, { kHalf, kHalf, kHalf } } },
    { { { -kHalf, -kHalf, -kHalf }, { kHalf, -kHalf, -kHalf }, { -kHalf, -kHalf, kHalf }, { kHalf, -kHalf, kHalf } } },
};

// Half cube faces; P1 is the right-angle corner. Kind A puts the hypotenuse on the
// top edge of the unit square, kind B on the bottom edge.
struct TetraFace {
    MeshPoint3 p[3];
    bool kindA;
};

// Two rows per cube face, joined along the hypotenuse p[1] to p[2]; each row winds outward. The
// first pair covers z = +0.5, with right angles at (-, -) and (+, +).
constexpr TetraFace tetraFaces[12] = {
    { { { -kHalf, -kHalf, kHalf }, { kHalf, -kHalf, kHalf }, { -kHalf, kHalf, kHalf } }, true },
    { { { kHalf, kHalf, kHalf }, { -kHalf, kHalf, kHalf }, { kHalf, -kHalf, kHalf } }, false },
    { { { kHalf, -kHalf, -kHalf }, { kHalf, kHalf, -kHalf }, { kHalf, -kHalf, kHalf } }, true },
    { { { kHalf, kHalf, kHalf }, { kHalf, -kHalf, kHalf }, { kHalf, kHalf, -kHalf } }, false },
    { { { -kHalf, kHalf, -kHalf }, { -kHalf, kHalf, kHalf }, { kHalf, kHalf, -kHalf } }, true },
    { { { kHalf, kHalf, kHalf }, { kHalf, kHalf, -kHalf }, { -kHalf, kHalf, kHalf } }, false },
    { { { -kHalf, -kHalf, kHalf }, { -kHalf, kHalf, kHalf }, { -kHalf, -kHalf, -kHalf } }, false },
    { { { -kHalf, kHalf, -kHalf }, { -kHalf, -kHalf, -kHalf }, { -kHalf, kHalf, kHalf } }, true },
    { { { kHalf, -kHalf, -kHalf }, { kHalf, -kHalf, kHalf }, { -kHalf, -kHalf, -kHalf } }, false },
    { { { -kHalf, -kHalf, kHalf }, { -kHalf, -kHalf, -kHalf }, { kHalf, -kHalf, kHalf } }, true },
    { { { -kHalf, kHalf, -kHalf }, { kHalf, kHalf, -kHalf }, { -kHalf, -kHalf, -kHalf } }, false },
    { { { kHalf, -kHalf, -kHalf }, { -kHalf, -kHalf, -kHalf }, { kHalf, kHalf, -kHalf } }, true },
};

constexpr float c = golden;
// The corners lie about 1.176 from the centre, not on the unit sphere. The first twelve faces
// straddle a coordinate plane, the last eight fill one octant each; localTrafoMTIco tells faces
// apart along the same division.
constexpr Face3 icoFaces[20] = {
    { { { -c, 1, 0 }, { 0, c, 1 }, { c, 1, 0 } } },
    { { { c, 1, 0 }, { 0, c, -1 }, { -c, 1, 0 } } },
    { { { c, -1, 0 }, { 0, -c, 1 }, { -c, -1, 0 } } },
    { { { -c, -1, 0 }, { 0, -c, -1 }, { c, -1, 0 } } },
    { { { 0, -c, 1 }, { 1, 0, c }, { 0, c, 1 } } },
    { { { 0, c, 1 }, { -1, 0, c }, { 0, -c, 1 } } },
    { { { 0, c, -1 }, { 1, 0, -c }, { 0, -c, -1 } } },
    { { { 0, -c, -1 }, { -1, 0, -c }, { 0, c, -1 } } },
    { { { 1, 0, -c }, { c, 1, 0 }, { 1, 0, c } } },
    { { { 1, 0, c }, { c, -1, 0 }, { 1, 0, -c } } },
    { { { -1, 0, c }, { -c, 1, 0 }, { -1, 0, -c } } },
    { { { -1, 0, -c }, { -c, -1, 0 }, { -1, 0, c } } },
    { { { 0, c, 1 }, { 1, 0, c }, { c, 1, 0 } } },
    { { { 0, -c, 1 }, { -1, 0, c }, { -c, -1, 0 } } },
    { { { 0, -c, -1 }, { 1, 0, -c }, { c, -1, 0 } } },
    { { { 0, c, -1 }, { -1, 0, -c }, { -c, 1, 0 } } },
    { { { 0, c, 1 }, { -c, 1, 0 }, { -1, 0, c } } },
    { { { 0, -c, 1 }, { c, -1, 0 }, { 1, 0, c } } },
    { { { 0, c, -1 }, { c, 1, 0 }, { 1, 0, -c } } },
    { { { 0, -c, -1 }, { -c, -1, 0 }, { -1, 0, -c } } },
};

// Octahedron faces; kind A and B are mirror images in the texture triangle.
constexpr TetraFace mirFaces[8] = {
    { { { kHalf, 0, 0 }, { 0, kHalf, 0 }, { 0, 0, kHalf } }, true },
    { { { kHalf, 0, 0 }, { 0, 0, -kHalf }, { 0, kHalf, 0 } }, false },
    { { { kHalf, 0, 0 }, { 0, 0, kHalf }, { 0, -kHalf, 0 } }, false },
    { { { -kHalf, 0, 0 }, { 0, 0, kHalf }, { 0, kHalf, 0 } }, false },
    { { { -kHalf, 0, 0 }, { 0, kHalf, 0 }, { 0, 0, -kHalf } }, true },
    { { { -kHalf, 0, 0 }, { 0, -kHalf, 0 }, { 0, 0, kHalf } }, true },
    { { { kHalf, 0, 0 }, { 0, -kHalf, 0 }, { 0, 0, -kHalf } }, true },
    { { { -kHalf, 0, 0 }, { 0, 0, -kHalf }, { 0, -kHalf, 0 } }, false },
};

// Indexed like the quad corners P1 to P4, so P1 and P4 get opposite corners of the texture.
constexpr MeshPoint2 unitSquare[4] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };

template <size_t N>
void meshHalfCubeFaces(SolidMesh& mesh, const TetraFace (&faces)[N], const MeshPoint2 kindA[3],
    const MeshPoint2 kindB[3])
{
    for (const TetraFace& f : faces)
        mesh.meshTriCoord(f.p, f.kindA ? kindA : kindB, 10);
}

// The result stays in the plane of p, q and r only if the three weights add up to 1, as they do in
// subdivide.
MeshPoint3 weighted(float a, MeshPoint3 p, float b, MeshPoint3 q, float w, MeshPoint3 r)
{
    return { a * p.x + b * q.x + w * r.x, a * p.y + b * q.y + w * r.y, a * p.z + b * q.z + w * r.z };
}

MeshPoint2 weighted(float a, MeshPoint2 p, float b, MeshPoint2 q, float w, MeshPoint2 r)
{
    return { a * p.u + b * q.u + w * r.u, a * p.v + b * q.v + w * r.v };
}

MeshPoint3 midpoint(MeshPoint3 p, MeshPoint3 q)
{
    return { (p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, (p.z + q.z) * 0.5f };
}

// Angle 0 points along +z and a quarter turn along +x, with y as the axis. The point lies on the
// unit cylinder, so it reaches the sphere only through the Tam methods.
MeshPoint3 eggPoint(double angle, double height)
{
    return { static_cast<float>(std::sin(angle)), static_cast<float>(height), static_cast<float>(std::cos(angle)) };
}

} // namespace

// The array sizes are computed from m_capacity, which works because it is declared ahead of the
// vectors and so is initialised first. A triangle takes 9 position floats and 6 texture floats:
// 10000 triangles make 90000 and 60000.
SolidMesh::SolidMesh(MeshEngine engine)
    : m_engine(engine)
    , m_capacity(engine == MeshEngine::Metal ? metalTriangleCapacity : legacyTriangleCapacity)
    , m_positions(static_cast<size_t>(m_capacity) * 9, 0.0f)
    , m_texCoords(static_cast<size_t>(m_capacity) * 6, 0.0f)
{
}

// Only the counters and the flag go back; old floats stay in the arrays past vcount and tvcount
// until they are overwritten.
void SolidMesh::reset()
{
    vcount = 0;
    tvcount = 0;
    m_overflowed = false;
}

bool SolidMesh::build(int sphereType, const MeshSettings& settings)
{
    // Stored before the switch because the init methods read the settings from the member. They
    // are replaced even when the type is refused and the old mesh stays.
    m_settings = settings;
    switch (sphereType) {
    case 0: initCube(); break;
    case 1: initTetra(); break;
    case 2: initIco(); break;
    case 3: initMir(); break;
    case 4:
        if (m_engine != MeshEngine::Metal)
            return false;
        initRodure();
        break;
    default:
        return false;
    }
    m_sphereType = sphereType;
    return true;
}

// The index is not checked. Below vertexCount() it reads the current mesh; further on it finds
// zeros or the remains of an earlier, larger build.
MeshPoint3 SolidMesh::position(int vertex) const
{
    const float* p = m_positions.data() + static_cast<size_t>(vertex) * 3;
    return { p[0], p[1], p[2] };
}

MeshPoint2 SolidMesh::texCoord(int vertex) const
{
    const float* t = m_texCoords.data() + static_cast<size_t>(vertex) * 2;
    return { t[0], t[1] };
}

bool SolidMesh::meshTriCoordPrim(const MeshPoint3 p[3], const MeshPoint2 t[3])
{
    // Tested before anything is written, so a refused triangle leaves both arrays and counters as
    // they were. With 2000 triangles the last one fits at vcount 17991, since 17991 + 9 is exactly
    // 18000.
    if (vcount + 9 > m_capacity * 9 || tvcount + 6 > m_capacity * 6) {
        // The flag limits the warning to one per build; reset clears it.
        if (!m_overflowed)
            logWarning("Mesh full at %i triangles; the rest of the solid is left out\n", m_capacity);
        m_overflowed = true;
        return false;
    }
    float* pos = m_positions.data() + vcount;
    for (int k = 0; k < 3; ++k) {
        pos[3 * k] = p[k].x;
        pos[3 * k + 1] = p[k].y;
        pos[3 * k + 2] = p[k].z;
    }
    float* tex = m_texCoords.data() + tvcount;
    for (int k = 0; k < 3; ++k) {
        tex[2 * k] = t[k].u;
        tex[2 * k + 1] = t[k].v;
    }
    vcount += 9;
    tvcount += 6;
    return true;
}

bool SolidMesh::meshTriCoordPrimTam(const MeshPoint3 p[3], const MeshPoint2 t[3])
{
    return meshTriCoordPrim(p, t);
}

// Cuts a triangle along an even barycentric grid. The first pass emits n(n + 1)/2 triangles and
// the second the n(n - 1)/2 gaps between them, 55 + 45 = 100 for n = 10. Nothing is emitted for n
// of zero or less.
void SolidMesh::subdivide(const MeshPoint3 p[3], const MeshPoint2 t[3], int n, bool egg)
{
    if (n <= 0)
        return;
    const float fn = static_cast<float>(n);
    // i counts steps towards p[0] and j towards p[1]; what remains goes to p[2]. Grid point (0, 0)
    // is therefore p[2], and i + j must not exceed n or the point falls outside the face.
    auto grid = [&](int i, int j, MeshPoint3& pos, MeshPoint2& tex) {
        const float a = static_cast<float>(i) / fn;
        const float b = static_cast<float>(j) / fn;
        const float w = 1.0f - a - b;
        pos = weighted(a, p[0], b, p[1], w, p[2]);
        tex = weighted(a, t[0], b, t[1], w, t[2]);
    };
    MeshPoint3 tp[3];
    MeshPoint2 tt[3];
    auto emit = [&]() { return egg ? meshTriCoordPrimTam(tp, tt) : meshTriCoordPrim(tp, tt); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n - i; ++j) {
            grid(i, j, tp[0], tt[0]);
            grid(i + 1, j, tp[1], tt[1]);
            grid(i, j + 1, tp[2], tt[2]);
            // Once the arrays are full they stay so until reset, and further attempts would be
            // wasted work.
            if (!emit())
                return;
        }
    }
    // The gaps point the other way, yet this corner order gives them the same winding as the first
    // pass. For n = 1 there are none and the loop does not run.
    for (int i = 0; i < n - 1; ++i) {
        for (int j = 1; j < n - i; ++j) {
            grid(i + 1, j, tp[0], tt[0]);
            grid(i, j, tp[1], tt[1]);
            grid(i + 1, j - 1, tp[2], tt[2]);
            if (!emit())
                return;
        }
    }
}

void SolidMesh::meshTriCoord1(const MeshPoint3 p[3], const MeshPoint2 t[3], int n)
{
    subdivide(p, t, n, false);
}

void SolidMesh::meshTriCoord(const MeshPoint3 p[3], const MeshPoint2 t[3], int n)
{
    // The legacy arrays hold 2000 triangles, exactly the icosahedron's 20 faces at 100 each, so n
    // is ignored here and a finer cut would not fit.
    if (m_engine == MeshEngine::Legacy) {
        meshTriCoord1(p, t, 10);
        return;
    }
    // Double density needs both flags. It repeats the pattern more densely without raising the
    // triangle count; types other than 0 to 2 fall through to the plain cut.
    if (m_settings.eggDoubleDense && m_settings.reallyEgg) {
        switch (m_sphereType) {
        case 0:
        case 1: {
            // Doubling the coordinates runs the texture over twice the length, up to 2 instead of
            // 1, while the geometry stays the same.
            const MeshPoint2 dense[3] = { { t[0].u * 2, t[0].v * 2 }, { t[1].u * 2, t[1].v * 2 }, { t[2].u * 2, t[2].v * 2 } };
            meshTriCoord1(p, dense, n);
            return;
        }
        case 2: {
            // Four quarter faces, each carrying the whole texture triangle.
            const MeshPoint3 mab = midpoint(p[0], p[1]);
            const MeshPoint3 mbc = midpoint(p[1], p[2]);
            const MeshPoint3 mac = midpoint(p[0], p[2]);
            const MeshPoint3 q1[3] = { p[0], mab, mac };
            const MeshPoint3 q2[3] = { mab, p[1], mbc };
            const MeshPoint3 q3[3] = { mac, mbc, p[2] };
            const MeshPoint3 q4[3] = { mac, mab, mbc };
            // Half the steps on four quarters keeps the total: 4 * 5 * 5 = 100 for n = 10. An odd
            // n would be rounded down.
            meshTriCoord1(q1, t, n / 2);
            meshTriCoord1(q2, t, n / 2);
            meshTriCoord1(q3, t, n / 2);
            meshTriCoord1(q4, t, n / 2);
            return;
        }
        default:
            break;
        }
    }
    meshTriCoord1(p, t, n);
}

void SolidMesh::meshQuadCoord(const MeshPoint3 p[4], const MeshPoint2 t[4], int n)
{
    // Both halves share the edge P2 to P3 and visit it in opposite directions, which gives them
    // the same winding. Positions and texture corners must be split alike or the pattern would
    // break along that edge.
    const MeshPoint3 a[3] = { p[0], p[1], p[2] };
    const MeshPoint2 ta[3] = { t[0], t[1], t[2] };
    const MeshPoint3 b[3] = { p[2], p[1], p[3] };
    const MeshPoint2 tb[3] = { t[2], t[1], t[3] };
    meshTriCoord(a, ta, n);
    meshTriCoord(b, tb, n);
}

MeshPoint3 SolidMesh::onUnitSphere(MeshPoint3 p)
{
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // The zero vector has no direction and is handed back unchanged, which avoids a division by
    // zero.
    if (len == 0.0f)
        return p;
    const double l = len;
    return { static_cast<float>(p.x / l), static_cast<float>(p.y / l), static_cast<float>(p.z / l) };
}

// Only the three face corners are projected. The grid points in between are interpolated
// afterwards and lie on the flat triangle spanned by the projected corners.
void SolidMesh::meshTriCoordTam(const MeshPoint3 p[3], const MeshPoint2 t[3], int n)
{
    const MeshPoint3 q[3] = { onUnitSphere(p[0]), onUnitSphere(p[1]), onUnitSphere(p[2]) };
    subdivide(q, t, n, true);
}

void SolidMesh::meshQuadCoordTam(const MeshPoint3 p[4], const MeshPoint2 t[4], int n)
{
    const MeshPoint3 a[3] = { p[0], p[1], p[2] };
    const MeshPoint2 ta[3] = { t[0], t[1], t[2] };
    const MeshPoint3 b[3] = { p[2], p[1], p[3] };
    const MeshPoint2 tb[3] = { t[2], t[1], t[3] };
    meshTriCoordTam(a, ta, n);
    meshTriCoordTam(b, tb, n);
}

void SolidMesh::initCube()
{
    // The order matters here and in the other init methods: the counters are rewound and the type
    // is set before the first face, because meshTriCoord looks at the type. The cube makes 6 * 2 *
    // 100 = 1200 triangles.
    reset();
    m_sphereType = 0;
    for (const Face4& f : cubeFaces)
        meshQuadCoord(f.p, unitSquare, 10);
}

void SolidMesh::initTetra()
{
    reset();
    m_sphereType = 1;
    // The right angle sits in the middle of the texture square. For the first face
    // texturePatternPoint sends these three corners to (0, 0), (128, 128) and (128, -128), the
    // values localTrafoMTTetra finds for the same cube corners at single density.
    constexpr MeshPoint2 kindA[3] = { { 0.5f, 0.5f }, { 1, 1 }, { 0, 1 } };
    constexpr MeshPoint2 kindB[3] = { { 0.5f, 0.5f }, { 0, 0 }, { 1, 0 } };
    meshHalfCubeFaces(*this, tetraFaces, kindA, kindB);
}

void SolidMesh::initIco()
{
    reset();
    m_sphereType = 2;
    // An equilateral triangle of side 1, so the pattern is not stretched on the equilateral faces.
    constexpr MeshPoint2 tex[3] = { { 0, 0 }, { 1, 0 }, { 0.5f, hexH } };
    for (const Face3& f : icoFaces)
        meshTriCoord(f.p, tex, 10);
}

void SolidMesh::initMir()
{
    reset();
    m_sphereType = 3;
    // Kind B lists the z corner before the y corner, and its coordinates are swapped to match. In
    // both kinds x corners get (0, 0), y corners (0.5, 0.2887) and z corners (0, 0.5774), so
    // neighbouring faces agree along their common edge.
    constexpr MeshPoint2 kindA[3] = { { 0, 0 }, { 0.5f, 0.28867513f }, { 0, 0.57735026f } };
    constexpr MeshPoint2 kindB[3] = { { 0, 0 }, { 0, 0.57735026f }, { 0.5f, 0.28867513f } };
    meshHalfCubeFaces(*this, mirFaces, kindA, kindB);
}

// The builders and the touch mapping both clamp through here, so they work on the same egg
// whatever density was asked for.
int SolidMesh::clampEggDensity(int n)
{
    return std::clamp(n, eggDensityMin, eggDensityMax);
}

// The larger n is, the more cells the egg has and the less each is cut: n = 4 gives 7 on the
// square grid, n = 10 gives 3. The 9 is not reached from the builders, which clamp n to 4 to 14
// first.
int SolidMesh::eggSubdivision(int n, bool triangular)
{
    static constexpr int square[11] = { 7, 7, 5, 4, 4, 3, 3, 3, 2, 2, 2 };
    static constexpr int tri[11] = { 5, 5, 4, 4, 3, 3, 2, 2, 2, 2, 1 };
    if (n < 4 || n > 14)
        return 9;
    return triangular ? tri[n - 4] : square[n - 4];
}

void SolidMesh::eggRingHeights(int n, bool triangular, double heights[eggRingCount])
{
    const double k0 = triangular ? 1.154 : 1.0;
    const double alpha = std::numbers::pi / n;
    const double e = (k0 + std::sin(alpha)) / std::cos(alpha);
    // f is the power e^(i - 19), so ring 19 is the equator with height 0 and the rings above and
    // below mirror each other.
    double f = std::pow(e, -19.0);
    for (int i = 0; i < eggRingCount; ++i) {
        // The first bracket is the ring's height on the unit sphere and the second its radius
        // there; their quotient is the height on the unit cylinder. On the square grid with n = 4,
        // e is about 2.414 and ring 20 gets (2.414 - 0.414) / 2 = 1, a latitude of 45 degrees.
        heights[i] = ((f * f - 1) / (1 + f * f)) / (2 * f / (1 + f * f));
        f = f * e;
    }
}

void SolidMesh::initRodure()
{
    if (m_settings.group > 11)
        initRodureTri();
    else
        initRodureSq();
}

// Lays n columns of diamond cells around the axis. Each cell spans three rings, from B on ring k
// over L and R to T on ring k + 2, so neighbouring rows interlock.
void SolidMesh::initRodureSq()
{
    reset();
    m_sphereType = 4;
    const int n = clampEggDensity(m_settings.eggRodureN);
    const int s = eggSubdivision(n, false);
    double h[eggRingCount];
    eggRingHeights(n, false, h);
    // A full turn divided by n, 36 degrees for n = 10.
    const double delta = std::numbers::pi / (n / 2.0);
    constexpr double limit = 15.0;
    for (int j = 0; j < n; ++j) {
        // k ends at 36 because the cell reads h[k + 2], and 38 is the last ring.
        for (int k = 1; k <= 36; ++k) {
            // Odd rows are turned by half a cell so that their side corners meet the tips of the
            // even rows.
            const double t = (k % 2 == 1) ? j + 0.5 : j;
            const double a0 = t * delta, am = (t + 0.5) * delta, a1 = (t + 1) * delta;
            const MeshPoint3 B = eggPoint(am, h[k]);
            const MeshPoint3 R = eggPoint(a1, h[k + 1]);
            const MeshPoint3 L = eggPoint(a0, h[k + 1]);
            const MeshPoint3 T = eggPoint(am, h[k + 2]);
            const MeshPoint3 Bp { 0, static_cast<float>(h[k]), 0 };
            const MeshPoint3 Tp { 0, static_cast<float>(h[k + 2]), 0 };
            // The heights grow without bound towards the poles, so the regular cells stop at the
            // limit and the remaining hole is closed by the two cases below.
            if (std::fabs(h[k + 1]) < limit) {
                const MeshPoint3 q[4] = { B, R, L, T };
                meshQuadCoordTam(q, unitSquare, s);
            }
            // Heights rise with k, so this is the first row past the limit at the top. T is
            // replaced by a point on the axis, which projection moves to the pole itself.
            if (std::fabs(h[k + 1]) >= limit && std::fabs(h[k]) < limit) {
                const MeshPoint3 q[4] = { B, R, L, Tp };
                meshQuadCoordTam(q, unitSquare, s);
            }
            // The same closure at the bottom, where B becomes the pole. Rows further out meet none
            // of the three conditions and add nothing.
            if (std::fabs(h[k + 1]) >= limit && std::fabs(h[k + 2]) < limit) {
                const MeshPoint3 q[4] = { Bp, R, L, T };
                meshQuadCoordTam(q, unitSquare, s);
            }
        }
    }
    logDebug("VCOUNT >>> %i\n", vcount);
}

void SolidMesh::initRodureTri()
{
    reset();
    m_sphereType = 4;
    const int n = clampEggDensity(m_settings.eggRodureN);
    const int s = eggSubdivision(n, true);
    const int group = m_settings.group;
    logDebug("SIZE %i  TAMN %i\n", s, n);
    double h[eggRingCount];
    eggRingHeights(n, true, h);
    const double delta = std::numbers::pi / (n / 2.0);
    constexpr double limit = 10.0;
    // Corner coordinates in the order the triangle's corners are passed: with D, B gets the apex
    // and R and L the base. U is the neighbouring triangle standing on its tip.
    constexpr MeshPoint2 D[3] = { { 0.5f, 0.86602f }, { 0, 0 }, { 1, 0 } };
    constexpr MeshPoint2 U[3] = { { 1, 0 }, { 0.5f, 0.86602f }, { 1.5f, 0.86602f } };
    constexpr MeshPoint2 Dswapped[3] = { D[1], D[0], D[2] };
    constexpr MeshPoint2 Uswapped[3] = { U[1], U[0], U[2] };
    auto tri = [&](MeshPoint3 a, MeshPoint3 b, MeshPoint3 cc, const MeshPoint2* tex) {
        // Projection, cutting and appending happen in meshTriCoordTam; s * s triangles are added
        // per call while there is room.
        const MeshPoint3 q[3] = { a, b, cc };
        meshTriCoordTam(q, tex, s);
    };
    for (int j = 0; j < n; ++j) {
        for (int k = 1; k <= 36; ++k) {
            const double t = (k % 2 == 1) ? j + 0.5 : j;
            const double a0 = t * delta, am = (t + 0.5) * delta, a1 = (t + 1) * delta;
            const MeshPoint3 B = eggPoint(am, h[k]);
            const MeshPoint3 R = eggPoint(a1, h[k + 1]);
            const MeshPoint3 L = eggPoint(a0, h[k + 1]);
            const MeshPoint3 T = eggPoint(am, h[k + 2]);
            const MeshPoint3 Bp { 0, static_cast<float>(h[k]), 0 };
            const MeshPoint3 Tp { 0, static_cast<float>(h[k + 2]), 0 };
            if (std::fabs(h[k + 1]) < limit)
                tri(B, R, L, D);
            // (T, R, L) would face inwards; (R, T, L) with the texture corners
            // swapped alike keeps the same texturing and winds outward.
            if (group == 15 || group == 16)
                tri(R, T, L, D);
            else if (group == 14)
                tri(R, T, L, Dswapped);
            else if (group == 12 || group == 13)
                tri(R, T, L, Uswapped);
            if (std::fabs(h[k + 1]) >= limit && std::fabs(h[k]) < limit) {
                tri(B, R, L, D);
                tri(Tp, L, R, D);
            }
            if (std::fabs(h[k + 1]) >= limit && std::fabs(h[k + 2]) < limit) {
                tri(Bp, R, L, D);
                tri(T, L, R, D);
            }
        }
    }
    logDebug("VCOUNT >>> %i\n", vcount);
}

Point SolidMesh::texturePatternPoint(int sphereType, int group, int densityFactor, MeshPoint2 t)
{
    // Each solid's touch mapping fixes how its texture coordinates sit in the
    // pattern; these are the maps under which it is exact on the front face.
    const double u = 256.0 * t.u, v = 256.0 * t.v;
    switch (sphereType) {
    case 0: return { u, 256 - v };
    // Double density has doubled the coordinates, so the centre to subtract moves from 128 to 256.
    case 1: return { v - 128.0 * densityFactor, u - 128.0 * densityFactor };
    case 2: return { 256 - u, v };
    case 3: return { u, v };
    case 4:
        if (group <= 11)
            return { 256 - v, 256 - u };
        // 221.7025 is 256 * sqrt(3) / 2, the height of a pattern triangle of side 256. The lower
        // triangle's apex (0.5, 0.866) lands near (256, 0), where the touch mapping puts its
        // corner B.
        if (group == 12 || group == 13)
            return { u + 128, 221.70250336881628 - v };
        if (group == 15 || group == 16)
            return { 256 - u, v };
        return { u, v };
    default: return { u, v };
    }
}

} // namespace rodozidi
