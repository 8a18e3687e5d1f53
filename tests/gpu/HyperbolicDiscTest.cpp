// The disc geometry: the tilings' triangles, the fold into the fundamental
// triangle, the map onto the plane pattern and the masks.
#include "gpu/HyperbolicDisc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>

namespace rodozidi::hyp {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Checks the corners computed from the three orders alone against tabulated points, by distance
// from the disc's centre and, for R, also by direction.
TEST(HyperbolicDisc, CornersMatchTheTilingsReferencePoints)
{
    // Distance of the first reference point of each tiling, and which corner it is.
    struct Case {
        int p, q, r;
        double radius;
        bool cornerR; // R (order r, at angle pi/p) or Q (order q, on the x axis)
    };
    const Case cases[] = {
        { 5, 4, 2, std::hypot(0.24558411369952, 0.17842730280521), true },
        { 5, 5, 2, std::hypot(0.32196888361252, 0.2339240866389), true },
        { 4, 4, 3, std::hypot(0.36602540378444, 0.36602540378444), true },
        { 4, 10, 2, std::hypot(0.27121988568314, 0.27121988568314), true },
        { 7, 3, 2, std::hypot(0.23972731443658, 0.11544659006755), true },
        { 6, 4, 2, std::hypot(0.35871946760715, 0.20710678118655), true },
        { 6, 3, 3, std::hypot(0.52379272896488, 0.30241187306744), true },
        { 4, 3, 3, 0.40561640080152, false },
        { 3, 4, 3, 0.40561640080152, false },
        { 4, 3, 4, 0.51763809020504, false },
        { 4, 4, 4, 0.64359425290558, false },
    };
    for (const Case& c : cases) {
        const Triangle t = Triangle::make(c.p, c.q, c.r);
        ASSERT_TRUE(t.valid());
        // Q lies on the x axis, so its x coordinate is already its distance; R needs both
        // coordinates.
        const double got = c.cornerR ? std::hypot(t.rx, t.ry) : t.qx;
        EXPECT_NEAR(got, c.radius, 3e-4) << c.p << c.q << c.r; // the table keeps four digits for 633
        if (c.cornerR) {
            EXPECT_NEAR(std::atan2(t.ry, t.rx), kPi / c.p, 1e-6);
        }
    }
    // A hyperbolic triangle needs 1/p + 1/q + 1/r below 1. Here 1/4 + 1/4 + 1/2 is exactly 1,
    // while {5, 4, 2} gives 0.95.
    EXPECT_FALSE(Triangle::make(4, 4, 2).valid()); // Euclidean, not hyperbolic
}

TEST(HyperbolicDisc, FoldLandsInTheTriangleAndCommutesWithTheRotations)
{
    for (const MaskInfo& m : masks()) {
        const Triangle t = Triangle::make(m.p, m.q, m.r);
        for (int i = 0; i < 200; ++i) {
            // Radii run from 0.05 to 0.905, inside the unit disc, in steps of 0.045. The angle
            // keeps growing by 0.37, so each round of twenty radii meets other directions.
            const double rho = 0.05 + 0.9 * (i % 20) / 20.0, phi = 0.37 * i + 0.1;
            const std::complex<double> w = std::polar(rho, phi);
            const Fold f = fold(t, static_cast<float>(w.real()), static_cast<float>(w.imag()));
            // The triangle's two sides through the centre are the x axis and the ray at pi/p; the
            // slack covers float rounding for points that fold onto a side.
            EXPECT_GE(f.y, -1e-5f);
            EXPECT_LE(std::atan2(f.y, f.x), kPi / m.p + 1e-4);
            // The p-fold turn about the centre and the m-fold turn about R are in the group.
            const std::complex<double> turned = w * std::polar(1.0, 2 * kPi / m.p);
            // A turn by 2 pi/p spans two triangles at the centre, for p = 4 a quarter turn over
            // two sectors of 45 degrees. It equals two reflections, so the point and also its
            // parity must stay the same.
            const PatternPoint a = patternPoint(t, m.family, static_cast<float>(w.real()), static_cast<float>(w.imag()));
            const PatternPoint b = patternPoint(t, m.family, static_cast<float>(turned.real()), static_cast<float>(turned.imag()));
            // Towards the rim the triangles shrink and float error grows, so only radii up to 0.77
            // are compared; the sector checks above run for all of them.
            if (rho < 0.8) {
                EXPECT_NEAR(a.u, b.u, 2e-3) << m.name << " " << i;
                EXPECT_NEAR(a.v, b.v, 2e-3) << m.name << " " << i;
                EXPECT_EQ(a.odd, b.odd) << m.name << " " << i;
            }
        }
    }
}

// The centre and Q must land on the first two corners of the family's flat triangle, stored as x,
// y pairs in e.
TEST(HyperbolicDisc, CornersMapOntoTheEuclideanCorners)
{
    for (const MaskInfo& m : masks()) {
        const Triangle t = Triangle::make(m.p, m.q, m.r);
        const auto e = euclideanTriangle(m.family);
        const PatternPoint o = patternPoint(t, m.family, 0.0f, 0.0f);
        EXPECT_NEAR(o.u, e[0], 1e-5);
        EXPECT_NEAR(o.v, e[1], 1e-5);
        // Samples slightly inside the corner and above the axis, because at Q itself rounding
        // could pick a neighbouring triangle. That offset is why the tolerance is 1e-3 here and
        // 1e-5 at the centre.
        const PatternPoint q = patternPoint(t, m.family, t.qx * 0.9999f, 1e-6f);
        EXPECT_NEAR(q.u, e[2], 1e-3) << m.name;
        EXPECT_NEAR(q.v, e[3], 1e-3) << m.name;
    }
}

TEST(HyperbolicDisc, InverseMapUndoesTheDiscMap)
{
    // The squares give 0.81 + 0.04 - 0.09 - 0.01 = 0.75, not 1. A common real factor cancels in
    // the quotient, so the inverse has to work for coefficients that are not normalised.
    const float a = 0.9f, b = 0.2f, c = 0.3f, d = -0.1f;
    const std::complex<float> A(a, b), B(c, d), w(0.2f, -0.4f);
    const std::complex<float> z = (A * w + B) / (std::conj(B) * w + std::conj(A));
    float wx, wy;
    inverseMap(a, b, c, d, z.real(), z.imag(), wx, wy);
    EXPECT_NEAR(wx, w.real(), 1e-5);
    EXPECT_NEAR(wy, w.imag(), 1e-5);
}

TEST(HyperbolicDisc, WrapKeepsLatticeEquivalentPoints)
{
    // On the hexagonal lattice a negative v moves up one row, by (0.5, 0.8660254): v becomes
    // 0.7660254 and u goes along from 0.25 to 0.75.
    float u = 0.25f, v = -0.1f;
    wrapCoordinate(true, u, v);
    EXPECT_NEAR(v, -0.1f + 0.8660254f, 1e-6);
    EXPECT_NEAR(u, 0.75f, 1e-6);
    u = 1.25f;
    v = -0.75f;
    // On the square lattice the axes wrap on their own: 1.25 - 1 and -0.75 + 1 both give 0.25.
    wrapCoordinate(false, u, v);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(HyperbolicDisc, MaskCarriesOrdersFamilyAndTheDisc)
{
    for (const char* name : { "hypmask_p4_4102.png", "hypmask_p6_633.png", "hypmask_p3_343.png" }) {
        const MaskInfo* m = maskNamed(name);
        ASSERT_NE(m, nullptr);
        const auto px = maskImage(*m);
        const int N = kMaskSide;
        // Rows are stored top first while j counts from the bottom, so j = 0 is the last stored
        // row.
        auto at = [&](int i, int j) { return px.data() + (static_cast<size_t>(N - 1 - j) * N + i) * 4; };
        // The orders and the family sit in the bottom-left pixels, where the square reaches beyond
        // the disc and no pattern value is lost.
        EXPECT_EQ(at(0, 0)[0], m->p);
        EXPECT_EQ(at(0, 0)[1], m->q);
        EXPECT_EQ(at(0, 0)[2], m->r);
        EXPECT_EQ(at(1, 0)[0], m->family);
        // The colour bytes are data, and premultiplying by an alpha below 255 would change them.
        for (int i = 0; i < N * N; ++i) ASSERT_EQ(px[static_cast<size_t>(i) * 4 + 3], 255);
        // The disc centre holds the pattern point O'.
        const auto e = euclideanTriangle(m->family);
        // Red holds u and green holds v, scaled to 0 to 255; two levels leave room for rounding
        // and for a sample slightly off the centre.
        EXPECT_NEAR(at(N / 2, N / 2)[0], 255 * e[0], 2);
        EXPECT_NEAR(at(N / 2, N / 2)[1], 255 * e[1], 2);
        EXPECT_EQ(at(5, 5)[0], 0); // outside the disc
    }
    // A mask added to the list has to be counted here and needs its picture in the bundle, which
    // the next test opens.
    EXPECT_EQ(masks().size(), 12u);
    // An unknown name gives null and no fallback mask, so callers can use the lookup to ask
    // whether a name is a mask.
    EXPECT_EQ(maskNamed("nothing"), nullptr);
}

TEST(HyperbolicDisc, EveryMaskIsAPngInTheBundle)
{
    for (const MaskInfo& m : masks()) {
        const std::filesystem::path path = std::filesystem::path(RODOZIDI_TEST_BUNDLE) / m.name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        // Zeroed first, so a file too short to fill it fails the comparison instead of leaving
        // stray bytes.
        char magic[8] {};
        in.read(magic, 8);
        // The PNG signature has its letters in bytes 1 to 3, after a leading non-ASCII byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << path;
    }
}

} // namespace
} // namespace rodozidi::hyp
