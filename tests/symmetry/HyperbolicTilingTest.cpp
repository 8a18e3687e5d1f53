#include "symmetry/HyperbolicTiling.h"
#include "symmetry/HyperbolicTriangleGroup.h"

#include "platform/core/Log.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace rodozidi;
using Complex = std::complex<double>;

namespace {

class CountingHost : public HyperbolicHost {
public:
    int frames { 0 };
    std::vector<std::string> masks;
    void hypMaskLoaded(const std::string& name) override { masks.push_back(name); }
    void drawFrame() override { ++frames; }
    // The disc's frame values are checked on the returned frame.
    void presentHypFrame(const HypFrame&) override {}
};

HyperbolicTiling freshTiling(HyperbolicHost* host = nullptr)
{
    HyperbolicTiling::loadedHypMaskName(MeshEngine::Metal).clear();
    HyperbolicTiling t(MeshEngine::Metal, host);
    return t;
}

// Rotation of the disc by angle about the point P.
Complex rotateAbout(Complex w, Complex P, double angle)
{
    const Complex toOrigin = (w - P) / (1.0 - std::conj(P) * w);
    const Complex turned = toOrigin * std::polar(1.0, angle);
    return (turned + P) / (1.0 + std::conj(P) * turned);
}

bool sameSpot(const HyperbolicTriangleGroup& g, Complex w1, Complex w2)
{
    const auto r1 = g.reduce(w1), r2 = g.reduce(w2);
    if (!r1.converged || !r2.converged || std::abs(r1.point - r2.point) > 1e-5)
        return false;
    return r1.mirrored == r2.mirrored || g.nearEdge(r1.point, 1e-5);
}

std::vector<Complex> discSamples()
{
    std::vector<Complex> samples;
    for (double x = -0.95; x <= 0.95; x += 0.05)
        for (double y = -0.95; y <= 0.95; y += 0.05)
            if (x * x + y * y < 0.93)
                samples.emplace_back(x + 0.0012345, y - 0.0006789);
    return samples;
}

// Orders of each row's triangle (disc centre first) and which corner the
// reference points are, read off the mask names.
struct Expected {
    const char* mask;
    int p, q, r;
    int referenceOrder;
};

const Expected expectedRows[12] = {
    { "hypmask_p4_542.png", 5, 4, 2, 2 },
    { "hypmask_p4_552.png", 5, 5, 2, 2 },
    { "hypmask_p4_443.png", 4, 4, 3, 3 },
    { "hypmask_p4_4102.png", 4, 10, 2, 2 },
    { "hypmask_p3_433.png", 4, 3, 3, 3 },
    { "hypmask_p3_343.png", 3, 4, 3, 4 },
    { "hypmask_p3_434.png", 4, 3, 4, 3 },
    { "hypmask_p3_444.png", 4, 4, 4, 4 },
    { "hypmask_p6_732.png", 7, 3, 2, 2 },
    { "hypmask_p6_642.png", 6, 4, 2, 2 },
    { "hypmask_p6_542.png", 5, 4, 2, 2 },
    { "hypmask_p6_633.png", 6, 3, 3, 3 },
};

// Table rows whose first reference point is off the exact tiling: none.
const std::set<std::string> knownOffRows {};

} // namespace

TEST(HyperbolicTiling, TableRadiiAreTheTilingsCentreDistances)
{
    std::set<std::string> off;
    for (size_t i = 0; i < HypVariantTable.size(); ++i) {
        const HypVariant& row = HypVariantTable[i];
        const Expected& e = expectedRows[i];
        ASSERT_STREQ(row.mask, e.mask);
        EXPECT_EQ(row.m, e.referenceOrder);
        // Hyperbolic law of cosines: from the centre (angle pi/p) to the corner of
        // order m, across the triangle from the third corner.
        const double alpha = std::numbers::pi / e.p;
        const double here = std::numbers::pi / e.referenceOrder;
        const double third = std::numbers::pi / (e.referenceOrder == e.r ? e.q : e.r);
        const double d = std::acosh((std::cos(third) + std::cos(alpha) * std::cos(here)) / (std::sin(alpha) * std::sin(here)));
        const double radius = std::hypot(row.x, row.y);
        const double exact = std::tanh(d / 2);
        if (std::fabs(radius - exact) > 1e-6) {
            off.insert(row.mask);
            std::printf("%s: table radius %.10f, tanh(d/2) = %.10f, difference %.3g\n", row.mask, radius, exact, radius - exact);
        }
        // n reference points, 2 pi / n apart: the centre's order, or twice it when
        // both other corners have order m.
        EXPECT_EQ(row.n, e.q == e.r && e.q == e.referenceOrder ? (e.p == 4 ? 8 : e.p) : e.p) << row.mask;
    }
    EXPECT_EQ(off, knownOffRows);

    // The table value is used as it stands.
    test::LogCapture quiet;
    HyperbolicTiling t = freshTiling();
    t.group = 15;
    t.setHypMode(3);
    EXPECT_EQ(t.hypRefpts[0], static_cast<float>(0.52394565828751));
    EXPECT_EQ(t.hypRefpts[1], static_cast<float>(0.30250016685303));
}

TEST(HyperbolicTiling, ReferencePointsOfP4VariantZero)
{
    test::LogCapture quiet;
    HyperbolicTiling t = freshTiling();
    t.group = 9;
    t.setHypMode(0, 9);
    EXPECT_EQ(t.hypPolyN, 5);
    EXPECT_EQ(t.hypPolyM, 2);
    EXPECT_EQ(t.hypType, 1);
    const Point expected[5] = { { 0.245584, 0.178427 }, { 0.245584, -0.178427 }, { -0.093805, -0.288701 }, { -0.303559, 0 }, { -0.093805, 0.288701 } };
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(t.referencePoint(i).x, expected[i].x, 2e-6) << i;
        EXPECT_NEAR(t.referencePoint(i).y, expected[i].y, 2e-6) << i;
    }
    EXPECT_TRUE(t.map().a == 1 && t.map().b == 0 && t.map().c == 0 && t.map().d == 0);
    EXPECT_EQ(quiet.lines().front(), "NOW TRYING TO SET HYPMODE 0 9\n");

    // Every tiling: a ring of n points at the table radius, point k turned by
    // -2 pi k / n from the first, which lies at pi / n (p4, p6) or on the x axis (p3).
    const int groupOfFamily[4] = { 0, 9, 15, 12 };
    for (const HypVariant& row : HypVariantTable) {
        t.group = groupOfFamily[row.hypType];
        t.setHypMode(row.hypVar);
        ASSERT_EQ(t.hypPolyN, row.n);
        EXPECT_EQ(t.hypPolyM, row.m);
        const double radius = std::hypot(row.x, row.y);
        const double first = row.hypType == 3 ? 0.0 : std::numbers::pi / row.n;
        for (int k = 0; k < row.n; ++k) {
            const Complex expected = std::polar(radius, first - 2 * std::numbers::pi * k / row.n);
            EXPECT_NEAR(t.referencePoint(k).x, expected.real(), 1e-6) << row.mask << " " << k;
            EXPECT_NEAR(t.referencePoint(k).y, expected.imag(), 1e-6) << row.mask << " " << k;
        }
    }
}

TEST(HyperbolicTiling, ChoosingATilingKeepsOrResetsTheMap)
{
    test::LogCapture quiet;
    CountingHost host;
    HyperbolicTiling t = freshTiling(&host);
    t.group = 9;
    t.setHypMode(2, 9);
    t.touchesMovedH({ 100, 100 }, { 130, 90 });
    const HypMap moved = t.map();
    ASSERT_GT(moved.centreMeasure(), 0);

    // The same mask keeps the view: again, and for another group of the family.
    t.setHypMode(2, 9);
    t.group = 10;
    t.setHypMode(2, 10);
    EXPECT_EQ(HyperbolicTiling::loadedHypMaskName(MeshEngine::Metal), "hypmask_p4_443.png");
    EXPECT_EQ(t.map().c, moved.c);
    EXPECT_EQ(t.hypGroup, 10);
    EXPECT_EQ(host.masks, std::vector<std::string>(3, "hypmask_p4_443.png"));

    // Groups without a disc form change only the variant and the group.
    t.group = 4;
    t.setHypMode(1, 4);
    EXPECT_EQ(t.hypVar, 1);
    EXPECT_EQ(t.hypGroup, 4);
    EXPECT_EQ(t.hypType, 1);
    EXPECT_EQ(t.hypPolyN, 4);
    EXPECT_EQ(t.map().c, moved.c);

    // Another variant loads another mask and starts from the identity.
    t.group = 16;
    t.setHypMode(0, 16);
    EXPECT_EQ(t.hypType, 2);
    EXPECT_EQ(t.hypPolyN, 7);
    EXPECT_EQ(t.map().a, 1);
    EXPECT_EQ(t.map().c, 0);
}

TEST(HyperbolicTiling, MapAlgebra)
{
    HyperbolicTiling t = freshTiling();
    // N.M and M.N with a translation then a rotation.
    t.applyToHT(1, 0, 0.2, -0.1);
    t.applyToHTT(std::cos(0.3), std::sin(0.3), 0, 0);
    const HypMap m = t.map();
    const Complex w(0.1, 0.2);
    const Complex translated = (w * std::polar(1.0, 0.6) + Complex(0.2, -0.1)) / (Complex(0.2, 0.1) * w * std::polar(1.0, 0.6) + 1.0);
    EXPECT_NEAR(std::abs(m.apply(w) - translated), 0, 1e-12);
    EXPECT_NEAR(std::abs(m.applyInverse(m.apply(w)) - w), 0, 1e-12);

    // applyRotateToHT turns the tiling side about -p: M(-p) stays where it was.
    const Complex p(0.3, -0.2);
    const Complex before = t.map().apply(-p);
    t.applyRotateToHT(p.real(), p.imag(), 0.7);
    EXPECT_NEAR(std::abs(t.map().apply(-p) - before), 0, 1e-12);
    EXPECT_NEAR(std::abs(t.map().apply(Complex(0)) - m.apply(rotateAbout(0, -p, 1.4))), 0, 1e-12);

    // The view centre's measure is |B / A|^2.
    const HypMap q { 0.8, 0.1, 0.3, -0.2 };
    EXPECT_NEAR(q.centreMeasure(), std::norm(q.B() / q.A()), 1e-15);
    EXPECT_NEAR(std::abs(q.applyInverse(0) - (-q.B() / q.A())), 0, 1e-15);
}

TEST(HyperbolicTiling, ReferenceTilingModelIsInvariantUnderItsRotations)
{
    for (const HypVariant& row : HypVariantTable) {
        const HyperbolicTriangleGroup g = HyperbolicTriangleGroup::forVariant(row);
        int mirroredDiffers = 0, checked = 0;
        for (Complex w : discSamples()) {
            ++checked;
            EXPECT_TRUE(sameSpot(g, w, w * std::polar(1.0, 2 * std::numbers::pi / row.orders[0]))) << row.mask;
            EXPECT_TRUE(sameSpot(g, w, rotateAbout(w, g.corner(1), 2 * std::numbers::pi / row.orders[1]))) << row.mask;
            EXPECT_TRUE(sameSpot(g, w, rotateAbout(w, g.corner(2), -2 * std::numbers::pi / row.orders[2]))) << row.mask;
            mirroredDiffers += !sameSpot(g, w, std::polar(1.0, 2 * std::arg(g.corner(1))) * std::conj(w));
        }
        // A mirror image is a different spot of the drawing.
        EXPECT_GT(mirroredDiffers, checked * 9 / 10) << row.mask;
        // Exact rows: the reference points are corners of the model.
        if (!knownOffRows.count(row.mask)) {
            EXPECT_NEAR(std::abs(g.corner(row.referenceCorner) - Complex(row.x, row.y)), 0, 1e-12) << row.mask;
        }
    }
}

TEST(HyperbolicTiling, RecentringLeavesTheDrawnTilingUnchanged)
{
    test::LogCapture quiet;
    const std::vector<Complex> samples = discSamples();
    int oddRows = 0;
    for (const HypVariant& row : HypVariantTable) {
        if (knownOffRows.count(row.mask))
            continue;
        const HyperbolicTriangleGroup drawn = HyperbolicTriangleGroup::forVariant(row);
        HyperbolicTiling t = freshTiling();
        t.setupHypRotations(row.x, row.y, row.n, row.m);

        // Every candidate rotation is a symmetry of the drawing; turning about -p
        // (the opposite point) would not be one when n is odd.
        for (int i = 0; i < row.n; ++i) {
            const Point p = t.referencePoint(i);
            for (int j = 1; j < row.m; ++j) {
                const double angle = 2 * std::numbers::pi * j / row.m;
                int bad = 0, badOpposite = 0;
                for (Complex w : samples) {
                    bad += !sameSpot(drawn, w, rotateAbout(w, Complex(p.x, p.y), angle));
                    badOpposite += !sameSpot(drawn, w, rotateAbout(w, -Complex(p.x, p.y), angle));
                }
                EXPECT_EQ(bad, 0) << row.mask << " point " << i;
                if (row.n % 2 == 1) {
                    EXPECT_GT(badOpposite, 0) << row.mask << " point " << i;
                } else {
                    EXPECT_EQ(badOpposite, 0) << row.mask << " point " << i;
                }
            }
        }
        oddRows += row.n % 2;

        // Drive the view centre out of the central polygon in several directions,
        // then re-centre: every spot of the disc shows what it showed before.
        for (double direction = 0.1; direction < 6.3; direction += 0.7) {
            t.setMap({});
            const Complex step = std::polar(0.1, direction);
            while (t.map().centreMeasure() < 0.8 * 0.8)
                t.applyToHT(1, 0, step.real(), step.imag());
            t.normalize();
            const HypMap before = t.map();
            t.perhapsReflect();
            const HypMap after = t.map();
            EXPECT_LT(after.centreMeasure(), before.centreMeasure()) << row.mask << " direction " << direction;
            EXPECT_NEAR(after.normSquared(), 1, 1e-12);
            int differs = 0;
            for (Complex z : samples)
                differs += !sameSpot(drawn, before.applyInverse(z), after.applyInverse(z));
            EXPECT_EQ(differs, 0) << row.mask << " direction " << direction;
        }
    }
    EXPECT_EQ(oddRows, 5);
}

TEST(HyperbolicTiling, IdentityAndStillDragsKeepTheMap)
{
    test::LogCapture quiet;
    CountingHost host;
    HyperbolicTiling t = freshTiling(&host);
    t.group = 12;
    t.setHypMode(1, 12);
    t.perhapsReflect();
    EXPECT_EQ(t.map().a, 1);
    EXPECT_EQ(t.map().b, 0);
    EXPECT_EQ(t.map().c, 0);
    EXPECT_EQ(t.map().d, 0);

    t.touchesMovedH({ 10, 10 }, { 60, -20 });
    const HypMap moved = t.map();
    t.touchesMovedH({ 60, -20 }, { 60, -20 });
    EXPECT_NEAR(std::abs(t.map().apply(0.3) - moved.apply(0.3)), 0, 1e-12);
}

TEST(HyperbolicTiling, DragStepsStayOnTheUnitSphereAndInTheDiscGroup)
{
    test::LogCapture quiet;
    CountingHost host;
    HyperbolicTiling t = freshTiling(&host);
    t.group = 15;
    t.setHypMode(0, 15);
    EXPECT_TRUE(HyperbolicTiling::beginsDrag({ 699.5, 10 }));
    EXPECT_FALSE(HyperbolicTiling::beginsDrag({ 700, 10 }));
    t.touchesBeganH();
    EXPECT_EQ(t.hypQuality, 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> move(-40, 40);
    Point at { 300, 300 };
    double worstMeasure = 0;
    for (int i = 0; i < 400; ++i) {
        const Point next { at.x + move(random), at.y + move(random) };
        t.touchesMovedH(at, next);
        at = next;
        EXPECT_NEAR(t.map().normSquared(), 1, 1e-12);
        worstMeasure = std::max(worstMeasure, t.map().centreMeasure());
    }
    // The view centre never leaves the neighbourhood of the central polygon.
    EXPECT_LT(worstMeasure, 0.5);
    t.touchesEndedH();
    EXPECT_EQ(t.hypQuality, 1);
    EXPECT_EQ(host.frames, 401);

    // A swipe far beyond the disc's size in one step still gives a disc map.
    for (double dx : { 333.4, 1000.0, 1e6 }) {
        t.setMap({});
        t.touchesMovedH({ 0, 0 }, { dx, -dx / 3 });
        const HypMap m = t.map();
        EXPECT_NEAR(m.normSquared(), 1, 1e-12);
        EXPECT_GT(std::norm(m.A()), std::norm(m.B())) << dx;
        for (Complex z : { Complex(0), Complex(0.9, 0), Complex(0, -0.99) })
            EXPECT_LT(std::abs(m.apply(z)), 1) << dx;
    }

    // While blocked the map changes and nothing is drawn.
    t.fullBlock = true;
    const int frames = host.frames;
    const HypMap before = t.map();
    t.touchesMovedH({ 0, 0 }, { 20, 20 });
    t.touchesEndedH();
    EXPECT_EQ(host.frames, frames);
    EXPECT_NE(t.map().c, before.c);
}

TEST(HyperbolicTiling, MetalDiscFramePlacement)
{
    test::LogCapture quiet;
    CountingHost host;
    HyperbolicTiling t = freshTiling(&host);
    t.group = 13;
    t.setHypMode(2, 13);
    t.touchesMovedH({ 0, 0 }, { 10, 0 });
    HypFrame f = t.drawFrameMeshHyp(true);
    EXPECT_EQ(f.hypType, 3);
    EXPECT_EQ(f.mask, "hypmask_p3_434.png");
    EXPECT_EQ(f.trafo[2], static_cast<float>(t.hyptrafoc));
    EXPECT_FLOAT_EQ(f.shift, -0.05f);
    EXPECT_EQ(f.shifty, 0);
    EXPECT_EQ(f.sc, 1);
    t.iPhone = true;
    t.mainScreenBounds = { 375, 667 };
    f = t.drawFrameMeshHyp(true);
    EXPECT_FLOAT_EQ(f.sc, 375.0f / 667.0f);
    EXPECT_FLOAT_EQ(f.shifty, 1 - 1.2f * (375.0f / 667.0f));
    // Centred on the phone: the centre lies 384 * sc frame points from the left.
    EXPECT_FLOAT_EQ(f.shift, 375.0f / 667.0f - 1);
    f = t.drawFrameMeshHyp(false);
    EXPECT_EQ(f.sc, 1);
    EXPECT_EQ(f.shift, 0);
    EXPECT_EQ(f.shifty, 0);
}
