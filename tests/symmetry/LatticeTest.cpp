// Lattice bases, translation cells, zoom and the map from two triangles.
#include "platform/core/Log.h"
#include "SymmetryPrinters.h"
#include "support/SymmetryFakes.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace rodozidi;
using rodozidi::test::SymmetryRecorder;

namespace {

// One table row: the inputs set on a fresh engine, then the basis and exporttype expected once
// calculateBasType(type) has run. The vectors are compared to within 1e-3, so three decimals are
// enough in the table.
struct BasisCase {
    const char* name;
    int type;
    double squeeze;
    double shear;
    std::int64_t designGrid;
    Point bas1;
    Point bas2;
    int exporttype;
};

class BasisTypes : public ::testing::TestWithParam<BasisCase> {};

TEST_P(BasisTypes, GiveTheTabulatedVectors)
{
    const BasisCase& c = GetParam();
    SymmetryEngine engine;
    engine.squeeze = c.squeeze;
    engine.shear = c.shear;
    engine.designGrid = c.designGrid;
    // Starts at 1 so that a change shows: the two hexagonal rows expect 2 afterwards, the other
    // rows expect 1.
    engine.exporttype = 1;
    engine.calculateBasType(c.type);
    EXPECT_NEAR(engine.bas1.x, c.bas1.x, 1e-3);
    EXPECT_NEAR(engine.bas1.y, c.bas1.y, 1e-3);
    EXPECT_NEAR(engine.bas2.x, c.bas2.x, 1e-3);
    EXPECT_NEAR(engine.bas2.y, c.bas2.y, 1e-3);
    EXPECT_EQ(engine.exporttype, c.exporttype);
}

// With c = 2^squeeze the sides are 256c and 256/c: squeeze 0.5 gives 362.039 and 181.019, squeeze
// 1 gives 512 and 128. The oblique row adds shear as 0.25 * 362.039 = 90.510 in bas1.y. The
// centred row takes half the sum and half the difference of the sides, 271.529 and 90.510, and
// ignores shear. designGrid 1 forces the 256 square for types 1 to 3. The hexagonal vectors are
// 256 long, 120 or 60 degrees apart.
INSTANTIATE_TEST_SUITE_P(
    Examples, BasisTypes,
    ::testing::Values(
        BasisCase { "ObliqueSqueezedSheared", 1, 0.5, 0.25, 0, { 362.039, 90.510 }, { 0, 181.019 }, 1 },
        BasisCase { "CentredSqueezed", 3, 0.5, 0.25, 0, { 271.529, 90.510 }, { 90.510, 271.529 }, 1 },
        BasisCase { "RectangularSqueezed", 2, 1, 0, 0, { 512, 0 }, { 0, 128 }, 1 },
        BasisCase { "CentredUnsqueezedIsSquare", 3, 0, 0.7, 0, { 256, 0 }, { 0, 256 }, 1 },
        BasisCase { "ObliqueUnderSquareLock", 1, 0.5, 0.25, 1, { 256, 0 }, { 0, 256 }, 1 },
        BasisCase { "RectangularUnderSquareLock", 2, 1, 0, 1, { 256, 0 }, { 0, 256 }, 1 },
        BasisCase { "CentredUnderSquareLock", 3, 0.5, 0, 1, { 256, 0 }, { 0, 256 }, 1 },
        BasisCase { "SquareIgnoresSqueeze", 4, 0.5, 0.25, 0, { 256, 0 }, { 0, 256 }, 1 },
        BasisCase { "Hexagonal120", 5, 0.5, 0.25, 0, { 256, 0 }, { -128, 221.703 }, 2 },
        BasisCase { "Hexagonal60", 6, 0.5, 0.25, 0, { 256, 0 }, { 128, 221.703 }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lattice, SqueezeAndShearEnterInSinglePrecision)
{
    // 0.1 is not a float; the basis must use its float value.
    SymmetryEngine engine;
    engine.squeeze = 0.1;
    engine.calculateBasType2();
    // EXPECT_EQ allows no tolerance, so the factor is formed from the widened float; 0.1 as a
    // double would already shift the result by about one part in 10^9. The same factor stretches
    // bas1 and shrinks bas2, which keeps the cell's area at 65536.
    const double c = std::exp(double(0.1f) * std::log(2.0));
    EXPECT_EQ(engine.bas1.x, 256 * c);
    EXPECT_EQ(engine.bas2.y, 256 / c);
}

// A P1 engine on the 256 square with the view transform left at the identity.
SymmetryEngine squareEngine(SymmetryRecorder& host, SymmetryEngine::Kind kind)
{
    // The basis is assigned directly and not through calculateBasType, so squeeze, shear and group
    // play no part in it. The host supplies the frame, so each test declares it before the engine
    // and thereby keeps it alive longer.
    SymmetryEngine engine(kind);
    host.attach(engine);
    engine.bas1 = { 256, 0 };
    engine.bas2 = { 0, 256 };
    return engine;
}

TEST(Cells, ScreenCellsOfTheSquareLatticeInOrder)
{
    SymmetryRecorder host;
    SymmetryEngine metal = squareEngine(host, SymmetryEngine::Kind::Metal);
    // A cell is kept by its centre: column -3 has 128 - 768 = -640, above -800, while column -4
    // would have -896. On the right, column 6 has 1664, below 1024 + 800, and column 7 would have
    // 1920.
    metal.calculateGridData();
    // Cells whose centres lie within 800 points of the 1024 x 768 frame:
    // columns -3..6, rows -3..5, rows outer.
    ASSERT_EQ(metal.shiftpoints.size(), 90u);
    ASSERT_EQ(metal.shiftpointsindex.size(), 90u);
    EXPECT_EQ(metal.shiftpoints[0], Point(-768, -768));
    EXPECT_EQ(metal.shiftpointsindex[0], Point(-3, -3));
    EXPECT_EQ(metal.shiftpointsindex[1], Point(-2, -3));
    EXPECT_EQ(metal.shiftpointsindex[10], Point(-3, -2));
    EXPECT_EQ(metal.shiftpoints.back(), Point(1536, 1280));
    EXPECT_EQ(metal.shiftpointsindex.back(), Point(6, 5));
    EXPECT_FLOAT_EQ(metal.gitterdet, 65536);
    EXPECT_EQ(metal.scalefactor, 1);

    // The OpenGL ES engine keeps half the margin: columns -2..5, rows -2..4.
    SymmetryEngine legacy = squareEngine(host, SymmetryEngine::Kind::Legacy);
    // With a margin of 400, column -2 is kept by its centre at -384 and column 5 by 1408, below
    // 1424. The last row is 4, with 1152 below 1168, hence 8 * 7 = 56 cells.
    legacy.calculateGridData();
    ASSERT_EQ(legacy.shiftpoints.size(), 56u);
    EXPECT_EQ(legacy.shiftpointsindex.front(), Point(-2, -2));
    EXPECT_EQ(legacy.shiftpointsindex.back(), Point(5, 4));
}

TEST(Cells, ScreenMarginFollowsTheZoom)
{
    SymmetryRecorder host;
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    // setzoom rescales the view transform through which calculateGridData places the cells, so it
    // has to come first.
    engine.setzoom(2);
    engine.calculateGridData();
    EXPECT_DOUBLE_EQ(engine.scalefactor, 2);
    // Centres at 256 + 512 j in view points, kept within (-1600, 1024 + 1600).
    for (const Point& index : engine.shiftpointsindex) {
        const double x = 256 + 512 * index.x, y = 256 + 512 * index.y;
        EXPECT_GT(x, -1600);
        EXPECT_LT(x, 2624);
        EXPECT_GT(y, -1600);
        EXPECT_LT(y, 2368);
    }
    // On both axes j runs from -3 (centre -1280) to 4 (centre 2304); the next centres, -1792 and
    // 2816, lie outside. The count catches missing cells, which the loop above cannot see.
    EXPECT_EQ(engine.shiftpoints.size(), size_t(8 * 8));
}

TEST(Cells, ScreenBoundsAreStrict)
{
    SymmetryRecorder host;
    host.frame = { 1600, 1600 };
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    engine.bas1 = { 1600, 0 };
    engine.bas2 = { 0, 1600 };
    // Centres at -800, 800 and 2400: the outer two lie exactly on the margin.
    engine.calculateGridData();
    ASSERT_EQ(engine.shiftpoints.size(), 1u);
    EXPECT_EQ(engine.shiftpoints[0], Point(0, 0));

    // calculateGridData reads the frame afresh through the host. One more point of width moves the
    // right limit to 2401, so the centre at 2400 now passes, while the height still admits a
    // single row.
    host.frame = { 1601, 1600 };
    engine.calculateGridData();
    ASSERT_EQ(engine.shiftpoints.size(), 2u);
    EXPECT_EQ(engine.shiftpointsindex[1], Point(1, 0));
}

TEST(Cells, TileCellsOfTheSquareLatticeInOrder)
{
    SymmetryRecorder host;
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    engine.calculateGridData();
    // Centres -128, 128, 384, 640 on each axis lie within (-200, 712); k outer.
    const std::vector<Point> expected {
        { -256, -256 }, { -256, 0 }, { -256, 256 }, { -256, 512 }, { 0, -256 },  { 0, 0 },
        { 0, 256 },     { 0, 512 },  { 256, -256 }, { 256, 0 },    { 256, 256 }, { 256, 512 },
        { 512, -256 },  { 512, 0 },  { 512, 256 },  { 512, 512 },
    };
    // The comparison fixes the order as well as the content: the multiple of bas1 changes slowest,
    // that of bas2 fastest.
    EXPECT_EQ(engine.shiftpoints2, expected);
}

TEST(Cells, TileBoundsAreStrict)
{
    SymmetryRecorder host;
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    // Captures the engine by reference, so it searches the list as it stands after the latest
    // calculateGridData.
    const auto has = [&](Point p) {
        return std::find(engine.shiftpoints2.begin(), engine.shiftpoints2.end(), p) != engine.shiftpoints2.end();
    };

    // Centres at -200, 200, 600, 1000: -200 is not kept by the window, but
    // the cells left of and below the tile square (0 to 256) touch it, and a
    // stamp near the far edge of the cell reaches across: they join the
    // window's cells in list order.
    engine.bas1 = { 400, 0 };
    engine.bas2 = { 0, 400 };
    engine.calculateGridData();
    // The cells at (-400, 400) and (400, -400) stay out: each has a centre coordinate on the
    // strict limit of -200, and neither touches the tile square.
    EXPECT_EQ(engine.shiftpoints2,
        (std::vector<Point> { { -400, -400 }, { -400, 0 }, { 0, -400 }, { 0, 0 }, { 0, 400 }, { 400, 0 }, { 400, 400 } }));

    // The cell k = 1, l = 0 has its centre at x = 712 = backsize + 200: not
    // kept, and it lies beyond the stamps' reach of the tile.
    engine.bas2 = { 224, 400 };
    // The centre's x is 400 + (400 + 224) / 2 = 712, exactly on the limit.
    engine.calculateGridData();
    EXPECT_EQ(engine.shiftpoints2,
        (std::vector<Point> { { -624, -400 }, { -400, 0 }, { -176, 400 }, { -224, -400 }, { 0, 0 }, { 224, 400 } }));
    EXPECT_FALSE(has({ 400, 0 }));

    // Just inside, it is.
    engine.bas2 = { 223.9, 400 };
    // Now x is 400 + (400 + 223.9) / 2 = 711.95, below 712, which raises the count from six to
    // seven.
    engine.calculateGridData();
    EXPECT_TRUE(has({ 400, 0 }));
    EXPECT_EQ(engine.shiftpoints2.size(), 7u);
}

TEST(Cells, SquareAndHexagonalGroupsTakeTheNineCellBlock)
{
    SymmetryRecorder host;
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    for (int group : { 9, 12, 16 }) {
        // The same skew basis serves all three groups, so the group number and not the lattice
        // shape selects the block. No window is applied to the centres here.
        engine.group = group;
        engine.bas1 = { 256, 0 };
        engine.bas2 = { 128, 221 };
        engine.calculateGridData();
        std::vector<Point> expected;
        for (int m = -1; m <= 1; ++m)
            for (int n = -1; n <= 1; ++n)
                expected.push_back(engine.bas1 * m + engine.bas2 * n);
        EXPECT_EQ(engine.shiftpoints2, expected) << "group " << group;
        EXPECT_EQ(engine.shiftpoints2[1], Point(-256, 0)) << "(m, n) = (-1, 0) comes second";
    }
}

TEST(Cells, TheBlockAroundTheOriginHas81Cells)
{
    SymmetryRecorder host;
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    engine.calculateGridData();
    // Both multiples run from -4 to 4 with that of bas2 changing fastest. Entry (k + 4) * 9 + (l +
    // 4) holds cell (k, l), so the origin sits at 4 * 9 + 4 = 40.
    ASSERT_EQ(engine.shiftpoints3.size(), 81u);
    EXPECT_EQ(engine.shiftpoints3[0], Point(-1024, -1024));
    EXPECT_EQ(engine.shiftpoints3[1], Point(-1024, -768));
    EXPECT_EQ(engine.shiftpoints3[40], Point(0, 0));
    EXPECT_EQ(engine.shiftpoints3[80], Point(1024, 1024));
}

TEST(Cells, RosetteModeUsesTheSingleRosetteCell)
{
    SymmetryRecorder host;
    SymmetryEngine engine = squareEngine(host, SymmetryEngine::Kind::Metal);
    engine.calculateGridData();
    // Copies from the plane lattice, to show what the rosette pass leaves untouched. After it
    // shiftpointsindex still has its 90 entries while shiftpoints has one, so the two must not be
    // paired by position in rosette mode.
    const auto index = engine.shiftpointsindex;
    const auto block = engine.shiftpoints3;

    engine.rosetteMode = true;
    engine.bas1 = { 100, 100 };
    engine.bas2 = { 100, -100 };
    engine.calculateGridData();
    EXPECT_EQ(engine.shiftpoints, std::vector<Point> { Point(-256, -256) });
    EXPECT_EQ(engine.shiftpoints2, std::vector<Point> { Point(256, 256) });
    EXPECT_EQ(engine.shiftpointsindex, index);
    EXPECT_EQ(engine.shiftpoints3, block);
    // 100 * -100 - 100 * 100: the determinant keeps its sign, so a basis of opposite orientation
    // gives a negative value.
    EXPECT_FLOAT_EQ(engine.gitterdet, -20000);
}

TEST(Zoom, RescalesAboutTheDocumentOriginAndCommits)
{
    SymmetryEngine engine;
    const AffineTransform start { 1, 0, 0, 1, 100, 50 };
    engine.globalTrafo = engine.oldglobalTrafo = start;
    engine.iglobalTrafo = engine.oldiglobalTrafo = start.inverted();
    engine.nColors = 3;
    engine.hypType = 2;

    // The transform is multiplied by the new zoom over the old, here 2 / 1. The linear part grows
    // and the translation (100, 50), the image of the document origin, stays in place. nColors and
    // hypType begin at 3 and 2, so their reset to 2 and 1 is visible.
    engine.setzoom(2);
    EXPECT_EQ(engine.globalTrafo, AffineTransform(2, 0, 0, 2, 100, 50));
    EXPECT_EQ(engine.oldglobalTrafo, engine.globalTrafo);
    EXPECT_EQ(engine.iglobalTrafo, engine.globalTrafo.inverted());
    EXPECT_EQ(engine.oldiglobalTrafo, engine.iglobalTrafo);
    EXPECT_EQ(engine.rodozidiScale, 2);
    EXPECT_EQ(engine.nColors, 2);
    EXPECT_EQ(engine.hypType, 1);

    // The same zoom again changes nothing.
    engine.setzoom(2);
    EXPECT_EQ(engine.globalTrafo, AffineTransform(2, 0, 0, 2, 100, 50));

    engine.setzoom(1);
    EXPECT_EQ(engine.globalTrafo, start);
    EXPECT_EQ(engine.rodozidiScale, 1);
}

TEST(TransFrom, SendsTheSecondTriangleOntoTheFirst)
{
    const Point a { 3, 1 }, b { -2, 5 }, c { 7, 7 };
    EXPECT_TRUE(SymmetryEngine::transFrom(a, b, c, a, b, c).isIdentity());
    const Point d { 0.1, 0.7 }, e { 1e3, -3.3 }, f { -17.25, 0.3 };
    EXPECT_TRUE(SymmetryEngine::transFrom(d, e, f, d, e, f).isIdentity());

    const Point a2 { 0, 2 }, b2 { 4, -1 }, c2 { 1, 1 };
    // The target triangle comes first and the source second, so forward carries a2 to a. Three
    // point pairs give six equations for the six components, with a single solution only if the
    // source corners are not collinear.
    const AffineTransform forward = SymmetryEngine::transFrom(a, b, c, a2, b2, c2);
    for (auto [from, to] : { std::pair { a2, a }, std::pair { b2, b }, std::pair { c2, c } }) {
        EXPECT_NEAR(forward.apply(from).x, to.x, 1e-12);
        EXPECT_NEAR(forward.apply(from).y, to.y, 1e-12);
    }
    // Swapping the two triangles must give the inverse map, so the composition is the identity up
    // to rounding.
    const AffineTransform backward = SymmetryEngine::transFrom(a2, b2, c2, a, b, c);
    const AffineTransform roundTrip = forward.concat(backward);
    EXPECT_NEAR(roundTrip.a, 1, 1e-12);
    EXPECT_NEAR(roundTrip.b, 0, 1e-12);
    EXPECT_NEAR(roundTrip.c, 0, 1e-12);
    EXPECT_NEAR(roundTrip.d, 1, 1e-12);
    EXPECT_NEAR(roundTrip.tx, 0, 1e-12);
    EXPECT_NEAR(roundTrip.ty, 0, 1e-12);

    // Exchanging the basis vectors about the origin is the mirror in the diagonal.
    const Point o, e1 { 256, 0 }, e2 { 0, 256 };
    EXPECT_EQ(SymmetryEngine::transFrom(o, e1, e2, o, e2, e1), AffineTransform(0, 1, 1, 0, 0, 0));
}

TEST(Lattice, LegacyEngineLogsTheObliqueSides)
{
    std::vector<std::string> lines;
    // The sink captures lines by reference, so it is removed before lines goes out of scope. It
    // hears both engines, and the single expected line shows that the Metal one stays silent.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    SymmetryEngine legacy(SymmetryEngine::Kind::Legacy);
    legacy.calculateBasType1();
    SymmetryEngine metal(SymmetryEngine::Kind::Metal);
    metal.calculateBasType1();
    setLogSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string> { "SIDES: 256.000000 256.000000" });
}

} // namespace
