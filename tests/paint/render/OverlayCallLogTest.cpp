// The overlay painters' calls (pen, colour, alpha, segment end points) for
// every group, the design-grid variants and rosettes, against a golden log,
// plus rows checked one by one where the placement is easy to get wrong.
// RODOZIDI_UPDATE_GOLDEN=1 rewrites the golden file.
#include "paint/render/FundamentalRegionOverlay.h"
#include "paint/render/SymmetryOverlay.h"
#include "platform/core/Log.h"
#include "support/OverlayFakes.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Indexed by the engine's group number, so the order must stay: index 9 is P4, 14 is P31m. The
// names also go into the golden log's headings, where a changed spelling counts as a difference.
const char* const kGroupNames[] = { "P1", "P2", "Pm", "Pg", "Cm", "Pmg", "Pmm", "Pgg", "Cmm", "P4", "P4m", "P4g", "P3",
    "P3m1", "P31m", "P6", "P6m" };

// Filled by position in the tests below, so the field order matters. Plain groups pass rosetteN 1
// and rosetteMir false.
struct OverlayCase {
    std::string name;
    int group;
    int designGrid;
    int rosetteN;
    bool rosetteMir;
};

// 17 plain groups, 3 on the triangle grid and 10 rosettes make 30 cases. Their order is the order
// of the golden log, so a case inserted in the middle shifts everything after it.
std::vector<OverlayCase> overlayCases()
{
    std::vector<OverlayCase> cases;
    for (int g = 0; g <= 16; ++g)
        cases.push_back({ kGroupNames[g], g, 0, 1, false });
    for (int g : { 2, 4, 8 })
        cases.push_back({ std::string(kGroupNames[g]) + " triangle grid", g, 2, 1, false });
    for (auto [n, mir] : { std::pair { 1, false }, std::pair { 1, true }, std::pair { 2, false }, std::pair { 2, true },
             std::pair { 3, false }, std::pair { 3, true }, std::pair { 4, true }, std::pair { 5, true },
             std::pair { 6, false }, std::pair { 12, true } })
        cases.push_back({ "rosette " + std::to_string(n) + (mir ? " mirrored" : ""), kGroupRosette, 0, n, mir });
    return cases;
}

// Builds a fresh engine for each case, so no setting carries over from the one before. Log
// messages are dropped while it works, and the sink is null on return.
OverlayGeometry geometryOf(const OverlayCase& c)
{
    setLogSink([](const std::string&) {});
    SymmetryEngine sym;
    sym.designGrid = c.designGrid;
    sym.rosetteMode = c.group == kGroupRosette;
    sym.rosetteN = c.rosetteN;
    sym.rosetteMir = c.rosetteMir;
    // Starting from no group makes setGroup see a change and build the lattice. The grid and
    // rosette fields are set earlier so that they are in place when it runs.
    sym.group = kGroupNone;
    sym.setGroup(c.group);
    setLogSink(nullptr);
    return OverlayGeometry::of(sym);
}

std::string goldenPath() { return std::string(RODOZIDI_TEST_SOURCE_DIR) + "/tests/paint/render/golden/overlays.txt"; }

// Takes either painter, symmetries or fundamental, and records it on a new surface, so the text
// holds the calls of this one run. Pen changes are lines of their own, even when no segment
// follows.
std::string logOf(void (*paint)(AnnotationSurface&, const OverlayGeometry&), const OverlayGeometry& g)
{
    setLogSink([](const std::string&) {});
    OverlayRecordingSurface surface;
    paint(surface, g);
    setLogSink(nullptr);
    return surface.text();
}

// Like logOf, but keeps the calls as values, for checks with a tolerance or against the basis
// vectors. Pen changes and segments share one list, so an index counts both.
std::vector<OverlayRecordingSurface::Call> callsOf(void (*paint)(AnnotationSurface&, const OverlayGeometry&),
    const OverlayGeometry& g)
{
    setLogSink([](const std::string&) {});
    OverlayRecordingSurface surface;
    paint(surface, g);
    setLogSink(nullptr);
    return surface.calls;
}

// The tolerance lets expected values be written to two decimals: 256 / sqrt 3 is 147.802, and
// 147.80 passes.
void expectPoint(Point p, Point q, const char* what)
{
    EXPECT_NEAR(p.x, q.x, 0.01) << what;
    EXPECT_NEAR(p.y, q.y, 0.01) << what;
}

} // namespace

TEST(OverlayCallLog, EveryGroupVariantAndRosetteMatchesTheGoldenLog)
{
    std::ostringstream all;
    for (const OverlayCase& c : overlayCases()) {
        const OverlayGeometry g = geometryOf(c);
        char basis[160];
        // The basis in the heading shows whether a difference comes with a changed lattice or from
        // the painter alone.
        std::snprintf(basis, sizeof basis, "bas1 (%.2f, %.2f) bas2 (%.2f, %.2f)", g.bas1.x, g.bas1.y, g.bas2.x, g.bas2.y);
        all << "## " << c.name << "  " << basis << "\n";
        all << "# symmetries\n" << logOf(symmetries, g);
        all << "# fundamental\n" << logOf(fundamental, g);
    }
    const std::string text = all.str();
    // Only a value beginning with 1 rewrites the file. The test then reports itself skipped, since
    // nothing was compared.
    if (const char* update = std::getenv("RODOZIDI_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(goldenPath()) << text;
        GTEST_SKIP() << "golden log rewritten";
    }
    std::ifstream in(goldenPath());
    ASSERT_TRUE(in) << "missing " << goldenPath();
    std::stringstream golden;
    golden << in.rdbuf();
    std::istringstream want(golden.str()), got(text);
    std::string a, b, section;
    int lineNo = 0;
    while (true) {
        // Both reads happen on every turn, which keeps the two logs in step. Each log ends in a
        // newline, so the one that runs out first gives an empty line, and the other's next
        // non-empty line fails against it.
        const bool ha = static_cast<bool>(std::getline(want, a)), hb = static_cast<bool>(std::getline(got, b));
        ++lineNo;
        if (!ha && !hb)
            break;
        // Remembers the last case heading, so a failure names its group and basis. Lines such as
        // "# symmetries" have a single hash and do not match.
        if (hb && b.rfind("## ", 0) == 0)
            section = b;
        // Stops at the first difference, because one extra or lost line would make the following
        // ones differ too.
        ASSERT_EQ(a, b) << "line " << lineNo << " in " << section;
    }
}

TEST(OverlayCallLog, P4DrawsItsThreeMarkers)
{
    const OverlayGeometry g = geometryOf({ "P4", 9, 0, 1, false });
    // The first two markers are the same stroke, (-10, 0) to (0, 10), moved to (0, 0) and to (128,
    // 128). The third sits at (128, 0) and has two strokes that meet 5 above it. Colour parts
    // above 1 are logged as given.
    EXPECT_EQ(logOf(symmetries, g),
        "small 1 0.5 0.5 a=1\n"
        "  solid (-10.00, 0.00) (0.00, 10.00)\n"
        "small 0.5 0.5 1 a=1\n"
        "  solid (118.00, 128.00) (128.00, 138.00)\n"
        "small 2 0.9 0.5 a=1\n"
        "  solid (118.00, 0.00) (128.00, 5.00)\n"
        "  solid (138.00, 0.00) (128.00, 5.00)\n");
    EXPECT_EQ(logOf(fundamental, g),
        "big 0.8 0.8 0.8 a=0.5\n"
        "big 0.8 0.8 0.8 a=0.4\n"
        "  solid (0.00, 0.00) (128.00, 0.00)\n"
        "  solid (128.00, 0.00) (128.00, 128.00)\n");
}

TEST(OverlayCallLog, NothingForP1PmOnTheTriangleGridAndUnknownGroups)
{
    // An empty log means that not even a pen was set.
    EXPECT_EQ(logOf(symmetries, geometryOf({ "P1", 0, 0, 1, false })), "");
    EXPECT_EQ(logOf(symmetries, geometryOf({ "Pm", 2, 2, 1, false })), "");
    OverlayGeometry stray;
    for (int group : { -1, 17, 19, 21 }) {
        stray.group = group;
        EXPECT_EQ(logOf(symmetries, stray), "") << group;
        // The fundamental overlay still sets its pen first.
        EXPECT_EQ(logOf(fundamental, stray), "big 0.8 0.8 0.8 a=0.5\n") << group;
    }
    // Cm and Cmm change with the triangle grid; P2 does not.
    EXPECT_NE(logOf(symmetries, geometryOf({ "Cm", 4, 0, 1, false })), logOf(symmetries, geometryOf({ "Cm", 4, 2, 1, false })));
    EXPECT_NE(logOf(fundamental, geometryOf({ "Cmm", 8, 0, 1, false })),
        logOf(fundamental, geometryOf({ "Cmm", 8, 2, 1, false })));
    OverlayGeometry p2 = geometryOf({ "P2", 1, 0, 1, false });
    const std::string plain = logOf(symmetries, p2);
    // Changes only the finished geometry, so the lattice stays the same and the painter alone is
    // tested. The Cm and Cmm geometries above are built with the grid already set.
    p2.designGrid = 2;
    EXPECT_EQ(logOf(symmetries, p2), plain);
}

TEST(OverlayCallLog, P31mSitsAtTheShiftedPlaces)
{
    const OverlayGeometry g = geometryOf({ "P31m", 14, 0, 1, false });
    const auto calls = callsOf(symmetries, g);
    // Stops here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(calls.size(), 8u);
    // The amber mirror runs from the lattice point [1, 0] to [2, 0].
    EXPECT_EQ(calls[0].kind, "medium");
    EXPECT_EQ(calls[0].r, 2);
    expectPoint(calls[1].from, g.bas1, "mirror start");
    expectPoint(calls[1].to, g.bas1 * 2, "mirror end");
    // The glide from [1/2, -1/2] to [1/2, 0].
    expectPoint(calls[3].from, g.bas1 * 0.5 - g.bas2 * 0.5, "glide start");
    expectPoint(calls[3].to, g.bas1 * 0.5, "glide end");
    // The blue 3-fold figure at the lattice point [1, 0]: T3 from (5, -5 sqrt 3).
    expectPoint(calls[7].from, g.bas1 + Point { 5, -5 * std::sqrt(3.0) }, "blue marker");

    const auto fund = callsOf(fundamental, g);
    ASSERT_EQ(fund.size(), 4u);
    expectPoint(fund[1].from, { 256, 0 }, "first segment");
    expectPoint(fund[1].to, { 512, 0 }, "first segment");
    EXPECT_EQ(fund[2].a, 0.4);
    // The points are (0, -256 / sqrt 3) and (128, -128 / sqrt 3). The segment therefore ends
    // halfway from its start to (256, 0), where the first segment begins.
    expectPoint(fund[3].from, { 0, -147.80 }, "second segment");
    expectPoint(fund[3].to, { 128, -73.90 }, "second segment");
}

TEST(OverlayCallLog, RosetteRules)
{
    auto rosette = [](int n, bool mir) { return geometryOf({ "rosette", kGroupRosette, 0, n, mir }); };
    EXPECT_EQ(logOf(symmetries, rosette(1, false)), "");
    EXPECT_EQ(logOf(symmetries, rosette(1, true)), "medium 0.5 0.5 1 a=1\n  solid (-256.00, 0.00) (256.00, 0.00)\n");
    // Even order: the x axis mirror red, the one between blue.
    EXPECT_EQ(logOf(symmetries, rosette(4, true)),
        "medium 0.5 0.5 1 a=1\n"
        "  solid (181.02, 181.02) (-181.02, -181.02)\n"
        "medium 1 0.5 0.5 a=1\n"
        "  solid (-200.00, 0.00) (200.00, 0.00)\n"
        "small 1 1 1 a=1\n"
        "  solid (10.00, 0.00) (0.00, 10.00)\n");
    // Odd order: one class of mirrors, all blue.
    const auto five = callsOf(symmetries, rosette(5, true));
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[2].kind, "solid");
    expectPoint(five[2].from, { -200, 0 }, "second mirror line");
    // One step of 72 degrees on a circle of radius 10, about (3.09, 9.51).
    expectPoint(five[4].to, { 10 * std::cos(2 * std::numbers::pi / 5), 10 * std::sin(2 * std::numbers::pi / 5) },
        "pentagon edge");
    // Order 2: the pen before each of R and L.
    EXPECT_EQ(logOf(symmetries, rosette(2, false)),
        "small 1 1 1 a=1\n  solid (10.00, 0.00) (0.00, 5.00)\nsmall 1 1 1 a=1\n  solid (-10.00, 0.00) (0.00, 5.00)\n");

    EXPECT_EQ(logOf(fundamental, rosette(1, false)), "big 0.8 0.8 0.8 a=0.5\n");
    EXPECT_EQ(logOf(fundamental, rosette(6, false)),
        "big 0.8 0.8 0.8 a=0.5\nbig 0.8 0.8 0.8 a=0.4\n  solid (200.00, 0.00) (0.00, 0.00)\n");
    // The mirrored sector of order 4 spans 180 / 4 = 45 degrees and has both edges drawn, one more
    // than the unmirrored order 6 above.
    EXPECT_EQ(logOf(fundamental, rosette(4, true)),
        "big 0.8 0.8 0.8 a=0.5\nbig 0.8 0.8 0.8 a=0.4\nbig 0.8 0.8 0.8 a=0.2\n"
        "  solid (181.02, 181.02) (0.00, 0.00)\n  solid (200.00, 0.00) (0.00, 0.00)\n");
}

TEST(OverlayCallLog, FundamentalExamplesOnTheStandardLattices)
{
    const auto p4g = callsOf(fundamental, geometryOf({ "P4g", 11, 0, 1, false }));
    // Two calls come before the three segments, so the segments start at index 2.
    ASSERT_EQ(p4g.size(), 5u);
    expectPoint(p4g[2].from, { 0, 0 }, "P4g 1");
    expectPoint(p4g[2].to, { 128, 0 }, "P4g 1");
    expectPoint(p4g[3].from, { 128, 0 }, "P4g 2");
    expectPoint(p4g[3].to, { 0, 128 }, "P4g 2");
    expectPoint(p4g[4].to, { 128, 128 }, "P4g 3");
    // Cmm's white segment and P6's white segment.
    const auto cmm = callsOf(fundamental, geometryOf({ "Cmm", 8, 0, 1, false }));
    ASSERT_EQ(cmm.size(), 6u);
    EXPECT_EQ(cmm[4].r, 1);
    EXPECT_EQ(cmm[4].a, 0.4);
    // P3m1 stops at 0.999 of the long diagonal.
    const OverlayGeometry p3m1 = geometryOf({ "P3m1", 13, 0, 1, false });
    const auto p = callsOf(fundamental, p3m1);
    // The 0.01 tolerance still tells 0.999 from the full diagonal wherever a coordinate of the sum
    // exceeds 10 units.
    expectPoint(p.back().to, (p3m1.bas1 + p3m1.bas2) * 0.999, "P3m1 end");
}
