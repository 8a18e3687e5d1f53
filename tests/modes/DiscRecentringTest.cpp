// Every re-centring rotation the disc drag may choose (about each reference
// point, by each multiple of 2 pi / m) maps the picture the disc pass draws
// (the fold into the tiling's triangle, mapped onto the plane pattern) onto
// itself; so dragging never moves the drawing under the finger.
#include "gpu/HyperbolicDisc.h"
#include "symmetry/HyperbolicTiling.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace rodozidi {
namespace {

using Complex = std::complex<double>;

Complex rotateAbout(Complex w, Complex centre, double angle)
{
    const Complex toOrigin = (w - centre) / (1.0 - std::conj(centre) * w);
    const Complex turned = toOrigin * std::polar(1.0, angle);
    return (turned + centre) / (1.0 + std::conj(centre) * turned);
}

// Distance between two pattern points modulo the pattern's lattice (unit
// square, or the hexagonal lattice of (1, 0) and (1/2, sqrt 3 / 2)).
double patternDistance(hyp::PatternPoint a, hyp::PatternPoint b, bool hexagonal)
{
    const double dx = a.u - b.u, dy = a.v - b.v;
    double best = 1e9;
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const double ox = hexagonal ? i + 0.5 * j : i, oy = hexagonal ? j * std::sqrt(3.0) / 2 : j;
            best = std::min(best, std::hypot(dx - ox, dy - oy));
        }
    return best;
}

// The disc pass folds in single precision; points far out in the disc carry
// its rounding, magnified.
constexpr double kTolerance = 4e-3;
// On average the rounding stays far below this (a few millionths); the old
// (6,3,3) centre shifted the picture by about a thousandth.
constexpr double kMeanTolerance = 2e-5;

// How many sample points a rotation about `centre` moves to another spot of
// the picture, and the largest such shift in pattern units.
struct Mismatch {
    int count { 0 };
    double largest { 0 };
    double mean { 0 };
};

Mismatch mismatch(const HypVariant& row, Complex centre, double angle)
{
    const hyp::MaskInfo* info = hyp::maskNamed(row.mask);
    const hyp::Triangle triangle = hyp::Triangle::make(info->p, info->q, info->r);
    Mismatch m;
    int samples = 0;
    for (double x = -0.7; x <= 0.7; x += 0.05)
        for (double y = -0.7; y <= 0.7; y += 0.05) {
            const Complex w(x + 0.00123, y - 0.00071);
            if (std::norm(w) > 0.5)
                continue;
            const Complex moved = rotateAbout(w, centre, angle);
            const hyp::PatternPoint a = hyp::patternPoint(triangle, info->family, float(w.real()), float(w.imag()));
            const hyp::PatternPoint b = hyp::patternPoint(triangle, info->family, float(moved.real()), float(moved.imag()));
            const double d = patternDistance(a, b, info->family != 1);
            m.mean += d;
            ++samples;
            if (d > kTolerance) {
                ++m.count;
                m.largest = std::max(m.largest, d);
            }
        }
    m.mean /= samples;
    return m;
}

TEST(DiscRecentring, EveryRotationOfEveryTilingMapsTheFoldedPictureOntoItself)
{
    test::LogCapture quiet;
    for (const HypVariant& row : HypVariantTable) {
        HyperbolicTiling tiling(MeshEngine::Metal);
        tiling.setupHypRotations(row.x, row.y, row.n, row.m);
        for (int i = 0; i < row.n; ++i) {
            const Point p = tiling.referencePoint(i);
            for (int j = 1; j < row.m; ++j) {
                // perhapsReflect turns the map about -p by pi j / m: the picture turns
                // about p by 2 pi j / m.
                const Mismatch m = mismatch(row, Complex(p.x, p.y), 2 * std::numbers::pi * j / row.m);
                EXPECT_EQ(m.count, 0) << row.mask << " point " << i << " turn " << j << " shift " << m.largest;
                EXPECT_LT(m.mean, kMeanTolerance) << row.mask << " point " << i << " turn " << j;
            }
        }
    }
}

// The check sees a centre as far off as the (6,3,3) table's old one was.
TEST(DiscRecentring, ACentreOffByTheOldErrorIsCaught)
{
    const HypVariant* row = hypVariantFor(15, 3);
    ASSERT_TRUE(row);
    ASSERT_STREQ(row->mask, "hypmask_p6_633.png");
    const double exact = std::sqrt((std::sqrt(3.0) - 1) / 2);
    EXPECT_NEAR(std::hypot(row->x, row->y), exact, 1e-12);
    EXPECT_NEAR(std::atan2(row->y, row->x), std::numbers::pi / 6, 1e-12);
    const Complex old(0.52379272896488, 0.30241187306744);
    const Mismatch off = mismatch(*row, old, 2 * std::numbers::pi / 3);
    EXPECT_GT(off.mean, 50 * kMeanTolerance);
    EXPECT_GT(off.count, 0);
    EXPECT_EQ(mismatch(*row, Complex(row->x, row->y), 2 * std::numbers::pi / 3).count, 0);
}

} // namespace
} // namespace rodozidi
