// The wrap translates cover the tile the layers hold, and the screen cells
// cover the canvas, for every lattice the tools page can make: the whole
// squeeze and shear range, every group (and so every basis type), the design
// locks and the colour variants that work on a larger wrap cell.
#include "SymmetryPrinters.h"
#include "support/SymmetryFakes.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace rodozidi;
using rodozidi::test::SymmetryRecorder;

namespace {

// Lattice indices (k, l) of a translate k bas1 + l bas2.
std::pair<long, long> coverIndexOf(const SymmetryEngine& e, Point t)
{
    const double det = e.bas1.x * e.bas2.y - e.bas1.y * e.bas2.x;
    const double u = (e.bas2.y * t.x - e.bas2.x * t.y) / det;
    const double v = (-e.bas1.y * t.x + e.bas1.x * t.y) / det;
    return { std::lround(u), std::lround(v) };
}

// The first tile point (if any) near which a stamp centred in some cell
// whose translate is not kept would leave the tile uninked: samples over the
// whole tile square, edges included, each looked at from the centres a
// stamp's reach away in eight directions and from the point itself.
std::optional<Point> uncoveredTilePoint(const SymmetryEngine& e)
{
    std::set<std::pair<long, long>> kept;
    for (const Point& t : e.shiftpoints2)
        kept.insert(coverIndexOf(e, t));
    const double side = e.tileSide(), det = e.bas1.x * e.bas2.y - e.bas1.y * e.bas2.x;
    const double reach = SymmetryEngine::kStampReach * 0.999;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            // Off the cell edges by an odd amount, so a point never sits on one.
            const Point x { std::clamp(side * i / kSteps, 0.013, side - 0.013),
                std::clamp(side * j / kSteps, 0.017, side - 0.017) };
            for (int d = -1; d < 8; ++d) {
                const double a = d * std::numbers::pi / 4;
                const Point y = d < 0 ? x : x + Point { std::cos(a), std::sin(a) } * reach;
                const double u = (e.bas2.y * y.x - e.bas2.x * y.y) / det;
                const double v = (-e.bas1.y * y.x + e.bas1.x * y.y) / det;
                if (!kept.count({ long(std::floor(u)), long(std::floor(v)) }))
                    return x;
            }
        }
    return std::nullopt;
}

// The window on the cell centres the tile cells were chosen by before
// (kept for the lists drawings were stored with).
std::vector<Point> coverWindowTranslates(const SymmetryEngine& e)
{
    std::vector<Point> out;
    if (e.group > 8) {
        for (int m = -1; m <= 1; ++m)
            for (int n = -1; n <= 1; ++n)
                out.push_back(e.bas1 * m + e.bas2 * n);
        return out;
    }
    const Point centre = (e.bas1 + e.bas2) * 0.5;
    for (int k = -30; k < 30; ++k)
        for (int l = -30; l < 30; ++l) {
            const Point p = e.bas1 * k + e.bas2 * l;
            const float qx = float(p.x + centre.x), qy = float(p.y + centre.y);
            if (qx > -200 && qx < e.backsize + 200 && qy > -200 && qy < e.backsize + 200)
                out.push_back(p);
        }
    return out;
}

// The first canvas point (1024 by 768) that no screen quad (the tile square
// at a screen cell's translate) shows.
std::optional<Point> uncoveredCanvasPoint(const SymmetryEngine& e)
{
    const double side = double(float(e.tileSide()));
    const AffineTransform inverse = e.globalTrafo.inverted();
    for (int y = 0; y <= 768; y += 24)
        for (int x = 0; x <= 1024; x += 32) {
            const Point d = inverse.apply(Point { double(x), double(y) });
            bool shown = false;
            for (const Point& p : e.shiftpoints) {
                const Point q = d - p;
                if (q.x >= -1e-6 && q.y >= -1e-6 && q.x <= side + 1e-6 && q.y <= side + 1e-6) {
                    shown = true;
                    break;
                }
            }
            if (!shown)
                return Point { double(x), double(y) };
        }
    return std::nullopt;
}

struct CoverSetting {
    int group;
    int colorVar;
    std::int64_t designGrid;
};

// Every group in plain colours under no lock, the square and triangle locks
// and the centred design lattice, and the colour variants.
std::vector<CoverSetting> coverSettings()
{
    std::vector<CoverSetting> out;
    for (int g = 0; g <= 19; ++g) {
        for (std::int64_t lock : { 0, 1, 2, 5 })
            out.push_back({ g, 0, lock });
        for (int v = 1; v <= 3; ++v)
            out.push_back({ g, v, 0 });
    }
    return out;
}

struct CoverRig {
    SymmetryRecorder host;
    SymmetryEngine engine { SymmetryEngine::Kind::Metal };
    explicit CoverRig(SymmetryEngine::Kind kind)
    {
        engine = SymmetryEngine(kind);
        host.attach(engine);
    }
    void select(const CoverSetting& s, double squeeze, double shear)
    {
        engine.squeeze = squeeze;
        engine.shear = shear;
        engine.designGrid = s.designGrid;
        engine.colorVar = s.colorVar;
        engine.innerSetGroup(s.group, true);
    }
};

const double kCoverRange[] = { -1, -0.4, 0, 0.1, 0.8947, 1 };

TEST(TileCover, EveryTilePointIsInkedFromEveryCellWithinAStampsReach)
{
    CoverRig rig(SymmetryEngine::Kind::Metal);
    int checked = 0, expanded = 0;
    for (const CoverSetting& s : coverSettings())
        for (double squeeze : kCoverRange)
            for (double shear : kCoverRange) {
                rig.select(s, squeeze, shear);
                if (rig.engine.rosetteMode || rig.engine.group != s.group)
                    continue;
                const auto hole = uncoveredTilePoint(rig.engine);
                ASSERT_FALSE(hole) << "group " << s.group << " variant " << s.colorVar << " lock " << s.designGrid
                                   << " squeeze " << squeeze << " shear " << shear << ": tile point (" << hole->x
                                   << ", " << hole->y << ") of " << rig.engine.tileSide() << " is missed";
                ++checked;
                expanded += rig.engine.expand == 1.0;
            }
    EXPECT_GT(checked, 3000);
    EXPECT_GT(expanded, 400) << "the squeezed lattices with the large tile are among them";
}

// The distance of the cell at translate p from the tile square, found by
// nested ternary searches over the cell (the distance is convex on it).
double coverCellDistance(const SymmetryEngine& e, Point p)
{
    const double side = e.tileSide();
    const auto at = [&](double u, double v) {
        const Point q = p + e.bas1 * u + e.bas2 * v;
        const double dx = std::max({ 0.0, -q.x, q.x - side }), dy = std::max({ 0.0, -q.y, q.y - side });
        return std::hypot(dx, dy);
    };
    const auto minimum = [](auto f) {
        double lo = 0, hi = 1;
        for (int i = 0; i < 40; ++i) {
            const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (f(a) <= f(b))
                hi = b;
            else
                lo = a;
        }
        return f((lo + hi) / 2);
    };
    return minimum([&](double u) { return minimum([&](double v) { return at(u, v); }); });
}

// The lists stored drawings were made with stay as they were, in their
// order: a cell joins them only where it comes within a stamp's reach of the
// tile, so where they covered the tile already nothing changes.
TEST(TileCover, ListsGrowOnlyByCellsWithinAStampsReach)
{
    CoverRig rig(SymmetryEngine::Kind::Metal);
    int same = 0, grown = 0;
    for (const CoverSetting& s : coverSettings())
        for (double squeeze : kCoverRange)
            for (double shear : kCoverRange) {
                rig.select(s, squeeze, shear);
                if (rig.engine.group != s.group)
                    continue;
                SCOPED_TRACE(::testing::Message() << "group " << s.group << " variant " << s.colorVar << " lock "
                                                  << s.designGrid << " squeeze " << squeeze << " shear " << shear);
                const std::vector<Point> old = coverWindowTranslates(rig.engine);
                const std::vector<Point>& now = rig.engine.shiftpoints2;
                // The old list, in order, with the new cells among it.
                size_t k = 0;
                for (const Point& t : now) {
                    if (k < old.size() && t == old[k]) {
                        ++k;
                        continue;
                    }
                    EXPECT_LE(coverCellDistance(rig.engine, t), SymmetryEngine::kStampReach + 1e-3)
                        << "cell (" << t.x << ", " << t.y << ") is out of reach";
                }
                EXPECT_EQ(k, old.size()) << "every cell of the old list is kept in its order";
                ++(now.size() == old.size() ? same : grown);
            }
    EXPECT_GT(same, 1500);
    EXPECT_GT(grown, 50) << "the squeezed lattices the window missed are among them";
}

TEST(TileCover, TheDefaultLatticesKeepTheirWrapTranslates)
{
    CoverRig rig(SymmetryEngine::Kind::Metal);
    for (int g = 0; g <= 19; ++g) {
        rig.select({ g, 0, 0 }, 0, 0);
        EXPECT_EQ(rig.engine.shiftpoints2, coverWindowTranslates(rig.engine)) << "group " << g;
        EXPECT_EQ(rig.engine.shiftpoints2.size(), g > 8 ? 9u : 16u) << "group " << g;
    }
}

// A lattice a user made on the tools page: squeeze 0.8947, shear 0.7632
// makes a cell 476 wide in a tile of 512, whose second column the window
// dropped.
TEST(TileCover, TheSecondColumnOfAWideCellIsKept)
{
    CoverRig rig(SymmetryEngine::Kind::Metal);
    rig.select({ 0, 0, 0 }, 0.8947, 0.7632);
    ASSERT_EQ(rig.engine.expand, 1.0);
    ASSERT_NEAR(rig.engine.bas1.x, 476, 1);
    bool column1 = false;
    for (const Point& t : rig.engine.shiftpoints2)
        column1 = column1 || coverIndexOf(rig.engine, t).first == 1;
    EXPECT_TRUE(column1);
    EXPECT_FALSE(uncoveredTilePoint(rig.engine));
}

// The quads of the screen layout together show the whole canvas, for both
// engines' margins and a few view transforms.
TEST(TileCover, ScreenQuadsCoverTheCanvas)
{
    const AffineTransform views[] = {
        AffineTransform {},
        AffineTransform::makeScale(0.5, 0.5).concat(AffineTransform::makeTranslation(300, 200)),
        AffineTransform::makeRotation(0.6).concat(AffineTransform::makeScale(1.7, 1.7)),
    };
    for (const auto kind : { SymmetryEngine::Kind::Metal, SymmetryEngine::Kind::Legacy }) {
        CoverRig rig(kind);
        for (const CoverSetting& s : coverSettings()) {
            if (s.designGrid != 0 || s.colorVar == 1 || s.colorVar == 3)
                continue;
            for (double squeeze : { -1.0, -0.25, 0.0, 0.8947, 1.0 })
                for (double shear : { -1.0, 0.0, 0.7632, 1.0 }) {
                    rig.select(s, squeeze, shear);
                    if (rig.engine.group != s.group)
                        continue;
                    const AffineTransform built = rig.engine.globalTrafo;
                    for (const AffineTransform& view : views) {
                        rig.engine.globalTrafo = built.concat(view);
                        rig.engine.calculateGridData();
                        const auto hole = uncoveredCanvasPoint(rig.engine);
                        ASSERT_FALSE(hole) << (kind == SymmetryEngine::Kind::Metal ? "Metal" : "OpenGL ES")
                                           << " group " << s.group << " variant " << s.colorVar << " squeeze "
                                           << squeeze << " shear " << shear << ": canvas point (" << hole->x << ", "
                                           << hole->y << ") is not shown";
                    }
                }
        }
    }
}

} // namespace
