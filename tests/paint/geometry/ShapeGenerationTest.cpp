// The ideal shapes' samples: counts, where they lie, their pen values, the
// similarity that carries a freestyle onto its handles and the smoothing.
#include "paint/geometry/ShapeGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace rodozidi;

namespace {

// Stored coordinates are hundredths, so dividing by 100 gives back the units in which the tests
// pass their handles.
Point at(const StrokeRecord& r, std::size_t i) { return { r.samples[i].x / 100, r.samples[i].y / 100 }; }

// The default tolerance sits just above half a stored hundredth (0.005): rounding to the nearest
// stored step passes, being a whole step off fails.
void expectNear(Point a, Point b, double tolerance = 0.006)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// 0.5 and 0.25 are exact in binary, so the stored 50 and 25 can be compared with equality instead
// of a tolerance.
const UniformPen kPen { .force = 0.5f, .angle = 0.5f, .manual = 0.25f };

// 3 leading copies of the start, 50 steps and 5 copies of the end make 58. Step 0 is the start
// again and step 49 lies at 9.8, so the end point itself comes only from the tail.
TEST(ShapeGeneration, LineHasFiftyEightSamples)
{
    StrokeRecord r;
    ShapeGeneration::addLineToStroke(r, { 0, 0 }, { 10, 0 }, kPen);
    ASSERT_EQ(r.samples.size(), 58u);
    for (std::size_t i = 0; i < 3; ++i)
        expectNear(at(r, i), { 0, 0 });
    for (int i = 0; i < 50; ++i)
        expectNear(at(r, 3 + static_cast<std::size_t>(i)), { 0.2 * i, 0 });
    for (std::size_t i = 53; i < 58; ++i)
        expectNear(at(r, i), { 10, 0 });
    // Uniform pen values, stored times 100.
    EXPECT_EQ(r.samples[10].force, 50);
    EXPECT_EQ(r.samples[10].angle, 50);
    EXPECT_EQ(r.samples[10].manual, 25);
}

TEST(ShapeGeneration, CircleHasFiftySevenSamplesFromTheRimHandle)
{
    StrokeRecord r;
    ShapeGeneration::addCircleToStroke(r, { 0, 0 }, { 1, 0 }, kPen);
    ASSERT_EQ(r.samples.size(), 57u);
    for (std::size_t i : { 0u, 1u, 2u, 52u, 53u, 54u, 55u, 56u })
        expectNear(at(r, i), { 1, 0 });
    // Steps of 7.2 degrees. Step 0 is already the third leading copy, hence the offset of 2: step
    // 25 is sample 27, at (-1, 0).
    for (int i = 1; i <= 49; ++i) {
        const double a = 2 * std::numbers::pi * i / 50;
        expectNear(at(r, 2 + static_cast<std::size_t>(i)), { std::cos(a), std::sin(a) });
    }
    // Started elsewhere on the rim, it starts and ends there, anticlockwise.
    StrokeRecord s;
    ShapeGeneration::addCircleToStroke(s, { 5, 5 }, { 5, 7 }, kPen);
    expectNear(at(s, 0), { 5, 7 });
    // The handle lies at 90 degrees with radius 2, so the first step reaches 97.2 degrees, about
    // (4.75, 6.98). A clockwise walk would give an x above 5.
    expectNear(at(s, 3), { 5 - 2 * std::sin(2 * std::numbers::pi / 50), 5 + 2 * std::cos(2 * std::numbers::pi / 50) });
}

// 3 leading copies, 20 samples a side and 5 closing copies: 3 + 60 + 5 = 68 and 3 + 80 + 5 = 88.
TEST(ShapeGeneration, PolygonsCountAndTheSquaresCornerOrder)
{
    StrokeRecord triangle, square;
    ShapeGeneration::addPolygonToStroke(triangle, { 0, 0 }, { 1, 0 }, 3, kPen);
    ShapeGeneration::addPolygonToStroke(square, { 0, 0 }, { 1, 0 }, 4, kPen);
    EXPECT_EQ(triangle.samples.size(), 68u);
    ASSERT_EQ(square.samples.size(), 88u);
    // Corner k opens side k + 1: samples 3, 23, 43, 63.
    const Point corners[] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    for (std::size_t k = 0; k < 4; ++k)
        expectNear(at(square, 3 + 20 * k), corners[k]);
    // Halfway along the first side; the last corner is not repeated before the tail.
    expectNear(at(square, 13), { 0.5, 0.5 });
    // Step 19 of 20 on the last side, from (0, -1) towards (1, 0).
    expectNear(at(square, 82), { 0.95, -0.05 });
    for (std::size_t i = 83; i < 88; ++i)
        expectNear(at(square, i), { 1, 0 });
    // The triangle's first vertex is the handle.
    expectNear(at(triangle, 3), { 1, 0 });
    expectNear(at(triangle, 23), { std::cos(2 * std::numbers::pi / 3), std::sin(2 * std::numbers::pi / 3) });
}

// With no length, radius or direction to work from, the samples must still be finite: a NaN would
// fail the comparison too.
TEST(ShapeGeneration, EqualHandlesCollapseToAPoint)
{
    StrokeRecord line, circle;
    ShapeGeneration::addLineToStroke(line, { 3, 4 }, { 3, 4 }, kPen);
    ShapeGeneration::addCircleToStroke(circle, { 3, 4 }, { 3, 4 }, kPen);
    for (const StrokeRecord* r : { &line, &circle })
        for (std::size_t i = 0; i < r->samples.size(); ++i)
            expectNear(at(*r, i), { 3, 4 });
}

TEST(ShapeGeneration, SimilarityCarriesBothPointsWithoutReflection)
{
    struct Case {
        Point p1, p2, q1, q2;
    };
    const Case cases[] = {
        { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 1, 0 } },
        { { 0, 0 }, { 1, 0 }, { 5, 5 }, { 5, 7 } },
        { { 2, 3 }, { -4, 1 }, { 10, -2 }, { 10, 8 } },
        { { 1, 1 }, { 3, 3 }, { 0, 0 }, { -6, -6 } },
        { { 0, 0 }, { 0, 10 }, { 7, 7 }, { 7, 6 } },
    };
    for (const Case& c : cases) {
        const AffineTransform t = ShapeGeneration::mapPoints(c.p1, c.p2, c.q1, c.q2);
        expectNear(t.apply(c.p1), c.q1, 1e-5);
        expectNear(t.apply(c.p2), c.q2, 1e-5);
        // A reflection would make the determinant negative. It is the scale squared, so even the
        // last case, which shrinks 10 to 1, leaves 0.01.
        EXPECT_GT(t.determinant(), 0);
        EXPECT_NEAR(t.a, t.d, 1e-9) << "a rotation and a uniform scale";
    }
    // Coinciding reference points: a translation, the curve keeps its size.
    const AffineTransform t = ShapeGeneration::mapPoints({ 1, 1 }, { 1, 1 }, { 4, 5 }, { 9, 9 });
    // The first pair alone sets the shift of (3, 4); the second target (9, 9) has no influence.
    expectNear(t.apply(Point { 1, 1 }), { 4, 5 }, 1e-9);
    expectNear(t.apply(Point { 2, 1 }), { 5, 5 }, 1e-9);
}

// Each pass weighs previous, own and next point 1:2:1. The spike's 8 becomes (0 + 16 + 0) / 4 = 4
// and its neighbours 2; the second pass gives (2 + 8 + 2) / 4 = 3. Updating in place would already
// give 4.5 at the peak in the first pass.
TEST(ShapeGeneration, SmoothingPassesAverageInnerPointsOnly)
{
    const std::vector<Point> spike { { 0, 0 }, { 1, 0 }, { 2, 8 }, { 3, 0 }, { 4, 0 } };
    EXPECT_EQ(ShapeGeneration::smoothed(spike, 0), spike);
    const std::vector<Point> one = ShapeGeneration::smoothed(spike, 1);
    const std::vector<Point> once { { 0, 0 }, { 1, 2 }, { 2, 4 }, { 3, 2 }, { 4, 0 } };
    EXPECT_EQ(one, once) << "every point from the previous pass, not the updated neighbour";
    const std::vector<Point> two = ShapeGeneration::smoothed(spike, 2);
    EXPECT_EQ(two[1], (Point { 1, 2 }));
    EXPECT_EQ(two[2], (Point { 2, 3 }));
    const std::vector<Point> hundred = ShapeGeneration::smoothed(spike, 100);
    EXPECT_EQ(hundred.front(), spike.front());
    EXPECT_EQ(hundred.back(), spike.back());
    // The fixed ends both lie at height 0, so repeated passes pull the inner points down to the
    // line between them.
    EXPECT_LT(hundred[2].y, 0.01);
}

TEST(ShapeGeneration, FreestyleFollowsTheHandlesWithItsOwnOrUniformPen)
{
    StrokeRecord drawn;
    drawn[StrokeField::FormatVersion] = 3;
    const Point pts[] = { { 0, 0 }, { 1, 2 }, { 2, -1 }, { 4, 0 } };
    // Every sample gets its own pen values, none equal to kPen's force or manual, so swapped
    // samples or a mix-up of the two variants would show.
    for (int i = 0; i < 4; ++i)
        drawn.storeNewSample(pts[i], 0.1f * (i + 1), 0.2f * i, 0.05f * i);
    // The source points at the drawn stroke, which must outlive it; the two points are the
    // reference handles that are carried onto the new ones.
    FreestyleSource source { &drawn, { 0, 0 }, { 4, 0 }, 0 };

    StrokeRecord own, uni;
    ShapeGeneration::addFreeStyleToStroke(own, { 10, 10 }, { 10, 18 }, source);
    ShapeGeneration::addFreeStyleToStrokeUni(uni, { 10, 10 }, { 10, 18 }, source, kPen);
    // One sample for each drawn one, without the repeated ends of the ideal shapes.
    ASSERT_EQ(own.samples.size(), 4u);
    ASSERT_EQ(uni.samples.size(), 4u);
    // Scaled by 2 and turned a quarter anticlockwise onto the handles.
    expectNear(at(own, 0), { 10, 10 });
    // The map is (x, y) to (10 - 2y, 10 + 2x), so (1, 2) lands on (6, 12).
    expectNear(at(own, 1), { 6, 12 });
    expectNear(at(own, 3), { 10, 18 });
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(own.samples[i].force, drawn.samples[i].force);
        EXPECT_EQ(own.samples[i].angle, drawn.samples[i].angle);
        EXPECT_EQ(own.samples[i].manual, drawn.samples[i].manual);
        // The choice of pen leaves the positions untouched.
        EXPECT_EQ(at(uni, i), at(own, i));
        EXPECT_EQ(uni.samples[i].force, 50);
        EXPECT_EQ(uni.samples[i].manual, 25);
    }
    // Smoothed as far as it goes, the ends still sit on the handles.
    source.passes = 100;
    StrokeRecord smooth;
    ShapeGeneration::addFreeStyleToStroke(smooth, { 10, 10 }, { 10, 18 }, source);
    expectNear(at(smooth, 0), { 10, 10 });
    expectNear(at(smooth, 3), { 10, 18 });
}

} // namespace
