// Group switching: the guarded and the unguarded switch, the remembered plane
// group, the re-mapping of stored strokes after a lattice change, and the clear.
#include "SymmetryPrinters.h"
#include "support/SymmetrySwitchFakes.h"
#include "symmetry/GroupSwitch.h"
#include "symmetry/SymmetryEngine.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Captures console lines for the test's lifetime.
class LogCapture {
public:
    // The sink keeps a raw pointer to this object, so a capture must stay where it was
    // constructed: a copy or a moved-to instance would not receive the lines.
    LogCapture()
    {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Puts back nullptr rather than whatever sink was set before, so captures must not be nested:
    // ending the inner one would also silence the outer one.
    ~LogCapture() { setLogSink(nullptr); }
    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    std::vector<std::string> lines;
};

// Member order matters. Destruction runs in reverse, so the engine is gone before the recorder
// attached to it. The log comes last and therefore holds nothing printed while the engine was
// being constructed.
struct Host {
    SymmetrySwitchRecorder recorder;
    SymmetryEngine engine;
    LogCapture log;
    Host() { recorder.attach(engine); }
};

// Each row runs through both the guarded setGroup and innerSetGroup, since either path has to
// apply the same memory rule. The row 0 -> 16 shows that 0 counts as a plane group and is not
// mistaken for "nothing to remember".
TEST(LastPlaneGroup, RemembersOnlyPlaneGroupsItLeaves)
{
    struct Row {
        int from;
        int to;
        int lastAfter; // lastPlaneGroup starts at 11
    };
    const Row rows[] = {
        { 12, kGroupRosette, 12 }, // into the rosette: P3 is remembered
        { kGroupRosette, 3, 11 },  // out of the rosette: unchanged
        { kGroupNone, 4, 11 },     // the transient no-group is never remembered
        { 6, 9, 6 },
        { 0, 16, 0 },
    };
    for (bool inner : { false, true }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to) + (inner ? " inner" : ""));
            Host host;
            EXPECT_EQ(host.engine.lastPlaneGroup, 11);
            // Written straight to the field: reaching the start group through a switch would
            // already have changed lastPlaneGroup from its initial 11.
            host.engine.group = row.from;
            if (inner)
                host.engine.innerSetGroup(row.to, true);
            else
                host.engine.setGroup(row.to);
            EXPECT_EQ(host.engine.group, row.to);
            EXPECT_EQ(host.engine.lastPlaneGroup, row.lastAfter);
        }
    }
}

// Three ways for setGroup to do nothing: the group is already set, the host is blocked, or fingers
// are down. Each case sets up only its own cause, so a missing guard cannot hide behind another
// one.
TEST(GroupSwitch, SameGroupOrRefusedSwitchOnlyNotifies)
{
    enum Case { Same, Blocked, Touched };
    for (Case c : { Same, Blocked, Touched }) {
        SCOPED_TRACE(c);
        Host host;
        host.engine.setGroup(5);
        const auto list = host.engine.transformations;
        // Drops the calls made by the setup switch, so the comparison below sees just the second
        // request.
        host.recorder.calls.clear();
        host.recorder.blocked = c == Blocked;
        host.recorder.touches = c == Touched ? 2 : 0;
        host.engine.setGroup(c == Same ? 5 : 9);
        EXPECT_EQ(host.engine.group, 5);
        // The 0 stems from the setup switch, which left the initial group 0 for 5. Had the second
        // request been treated as a switch, this would now be 5.
        EXPECT_EQ(host.engine.lastPlaneGroup, 0);
        EXPECT_EQ(host.engine.transformations, list);
        // Comparing the whole vector checks the order and also proves that nothing else, such as
        // writeGroup, was called.
        EXPECT_EQ(host.recorder.calls, (std::vector<std::string> { "updateInfoForLocalSym", "conditionalClear" }));
    }
}

// Sets both conditions that make setGroup refuse and asks for the group already active, which
// setGroup would merely notify about. The inner switch must still rebuild, and conditionalClear
// must be absent from its calls.
TEST(GroupSwitch, InnerSwitchRebuildsWithoutGuardOrClear)
{
    Host host;
    host.engine.setGroup(9);
    // Stored directly, without setColorMode, so that the rebuild itself has to pick the variant
    // up; it shows as the 4 in setNumberSymColors.
    host.engine.colorVar = 3;
    host.recorder.blocked = true;
    host.recorder.touches = 1;
    host.recorder.calls.clear();
    host.engine.innerSetGroup(9, false);
    EXPECT_EQ(host.recorder.calls, (std::vector<std::string> { "writeGroup", "setNumberSymColors 4",
                                                                "colorController.setNeedsDisplay",
                                                                "updateInfoForLocalSym" }));
    EXPECT_EQ(host.engine.lastPlaneGroup, 9);
    // A switch records the new basis as the old one too. The next geometryChanged measures from
    // there, so strokes are not mapped from the lattice of an earlier group.
    EXPECT_EQ(host.engine.obas1, host.engine.bas1);
    EXPECT_EQ(host.engine.obas2, host.engine.bas2);
}

// A loaded document or a replayed record can carry anything.
TEST(GroupSwitch, InnerSwitchClampsValuesFromADocument)
{
    struct Row {
        int group, variant, order;
        int wantGroup, wantVariant, wantOrder;
    };
    // Groups 0 to 16 and 20 are valid; 17 to 19 and anything above 20 fall to 16, negatives to 0.
    // Variants are held to 0..3 and the order to 1..64. The last row shows that the order is
    // clamped even when the group is not 20.
    const Row rows[] = {
        { 17, 0, 7, 16, 0, 7 },    { 19, 5, 7, 16, 3, 7 },   { 99, -1, 7, 16, 0, 7 },
        { -3, 2, 7, 0, 2, 7 },     { 20, 1, 0, 20, 1, 1 },   { 20, 0, -8, 20, 0, 1 },
        { 20, 2, 65, 20, 2, 64 },  { 20, 3, 6, 20, 3, 6 },   { 8, 9, 1000, 8, 3, 64 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.group) + " " + std::to_string(row.variant) + " " + std::to_string(row.order));
        Host host;
        host.engine.colorVar = row.variant;
        host.engine.rosetteN = row.order;
        host.engine.innerSetGroup(row.group, true);
        EXPECT_EQ(host.engine.group, row.wantGroup);
        EXPECT_EQ(host.engine.colorVar, row.wantVariant);
        EXPECT_EQ(host.engine.rosetteN, row.wantOrder);
        // Needed beside the next check, because an empty list has size 0 and 0 % n is 0 for every
        // colour count.
        EXPECT_FALSE(host.engine.transformations.empty());
        EXPECT_EQ(int(host.engine.transformations.size()) % host.engine.numberOfColors(), 0);
    }
}

TEST(GroupSwitch, ClampsTruncateAndCatchNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(clampRosetteOrder(6.9), 6);
    EXPECT_EQ(clampRosetteOrder(0.5), 1);
    EXPECT_EQ(clampRosetteOrder(nan), 1);
    EXPECT_EQ(clampRosetteOrder(inf), 64);
    EXPECT_EQ(clampRosetteOrder(-inf), 1);
    EXPECT_EQ(clampGroupNumber(nan), 0);
    EXPECT_EQ(clampGroupNumber(20.7), 20);
    EXPECT_EQ(clampGroupNumber(21), 16);
    EXPECT_EQ(clampGroupNumber(-0.9), 0);
    EXPECT_EQ(clampColorVariant(2.99), 2);
    EXPECT_EQ(clampDesignGrid(6), 5);
    EXPECT_EQ(clampDesignGrid(-1), 0);
    EXPECT_EQ(clampDesignGrid(nan), 0);

    SymmetryEngine engine;
    engine.setDesignGrid(9);
    EXPECT_EQ(engine.designGrid, 5);
    engine.setDesignGrid(2);
    EXPECT_EQ(engine.designGrid, 2);
}

// A refused colour-variant change used to leave the group at -1 with the old list.
TEST(GroupSwitch, RefusedColourChangeLeavesVariantAndGroup)
{
    // The first pass refuses through the block, the second through a single touch.
    for (bool blocked : { true, false }) {
        Host host;
        host.engine.setGroup(9);
        const auto list = host.engine.transformations;
        host.recorder.calls.clear();
        host.recorder.blocked = blocked;
        host.recorder.touches = blocked ? 0 : 1;
        host.engine.setColorMode(2);
        EXPECT_EQ(host.engine.colorVar, 0);
        EXPECT_EQ(host.engine.group, 9);
        EXPECT_EQ(host.engine.transformations, list);
        // The same two notifications, in the same order, as for a refused setGroup.
        EXPECT_EQ(host.recorder.calls, (std::vector<std::string> { "updateInfoForLocalSym", "conditionalClear" }));

        // Once free, the change goes through.
        host.recorder.blocked = false;
        host.recorder.touches = 0;
        host.engine.setColorMode(2);
        EXPECT_EQ(host.engine.colorVar, 2);
        EXPECT_EQ(host.engine.group, 9);
        EXPECT_EQ(host.engine.transformations.size(), 16u);
    }
}

TEST(RemapStrokePoint, RoundsHalvesAwayFromZero)
{
    const AffineTransform stretch = AffineTransform::makeScale(2, 0.5);
    struct Row {
        Point in, out;
    };
    const Row rows[] = {
        { { 25, 25 }, { 50, 13 } },     // 12.5 -> 13
        { { -25, -25 }, { -50, -13 } }, // -12.5 -> -13
        { { 75, 75 }, { 150, 38 } },    // 37.5 -> 38 (not to even)
        { { 12345, -250 }, { 24690, -125 } },
        { { 0, 0 }, { 0, 0 } },
    };
    for (const Row& row : rows)
        EXPECT_EQ(remapStrokePoint(stretch, row.in), row.out);
}

// Samples begin at entry 19, after the header, and the next point lies four entries later, at 23.
// The tests below index by these positions.
FakeStroke strokeWithSamples(const std::vector<Point>& points) { return makeStroke(symmetryRecord(6), points); }

// Going from squeeze 0 to 1 doubles x and halves y, so (25, 75) becomes (50, 37.5) and is stored
// as (50, 38). Redo and previous strokes must follow as well, or a later undo or redo would bring
// back points that belong to the old lattice.
TEST(TransformStrokes, SqueezeChangeRemapsEveryList)
{
    Host host;
    host.engine.setGroup(6); // Pmm: a rectangular lattice that squeezes
    host.recorder.strokes = { strokeWithSamples({ { 12345, -250 }, { 25, 75 } }) };
    host.recorder.redostrokes = { strokeWithSamples({ { 100, 100 } }) };
    host.recorder.prevstrokes = { strokeWithSamples({ { -100, 300 } }), strokeWithSamples({ { 2, 2 } }) };
    const FakeStroke before = host.recorder.strokes[0];

    host.engine.squeeze = 1;
    host.recorder.calls.clear();
    host.engine.geometryChanged();

    EXPECT_EQ(host.recorder.calls, std::vector<std::string> { "redrawSilent" });
    EXPECT_EQ(host.log.count("TRANSFORMING STROKES"), 1);
    const FakeStroke& s = host.recorder.strokes[0];
    ASSERT_EQ(s.size(), before.size());
    EXPECT_EQ(std::get<Point>(s[19]), Point(24690, -125));
    EXPECT_EQ(std::get<Point>(s[23]), Point(50, 38));
    // Only the points may change; the header and the values between the points must survive as
    // they were.
    for (size_t i = 0; i < s.size(); ++i) {
        if (i != 19 && i != 23) {
            EXPECT_EQ(s[i], before[i]) << "entry " << i;
        }
    }
    EXPECT_EQ(std::get<Point>(host.recorder.redostrokes[0][19]), Point(200, 50));
    EXPECT_EQ(std::get<Point>(host.recorder.prevstrokes[0][19]), Point(-200, 150));
    EXPECT_EQ(std::get<Point>(host.recorder.prevstrokes[1][19]), Point(4, 1));
    // The old basis has to catch up after the mapping. Otherwise the repeated call below would
    // stretch again, taking x from 24690 to 49380.
    EXPECT_EQ(host.engine.obas1, host.engine.bas1);
    EXPECT_EQ(host.engine.obas2, host.engine.bas2);

    // Same lattice again: nothing moves, no console line.
    host.engine.geometryChanged();
    EXPECT_EQ(std::get<Point>(host.recorder.strokes[0][19]), Point(24690, -125));
    EXPECT_EQ(host.log.count("TRANSFORMING STROKES"), 1);
}

// The mapper has to check both the length and the kind of each entry: reading past the end is
// undefined, and std::get<Point> on an entry holding a number throws.
TEST(TransformStrokes, ShortAndOddRecordsStayUntouched)
{
    Host host;
    // Records a basis first; without an old lattice nothing would be mapped and the untouched
    // records would prove nothing.
    host.engine.innerSetGroup(0, true);
    FakeStroke headerOnly = makeStroke(std::nullopt);
    FakeStroke truncated(10, FakeStrokeEntry { 4.0 });
    FakeStroke noPoint = makeStroke(std::nullopt);
    noPoint.push_back(5.0); // entry 19 is a number, not a point
    noPoint.push_back(1.0);
    FakeStroke pointOnly = makeStroke(std::nullopt);
    pointOnly.push_back(Point(100, 0)); // 20 entries: one point, no force yet
    host.recorder.strokes = { headerOnly, truncated, noPoint, pointOnly };

    host.engine.shear = 0.5;
    host.engine.geometryChanged();
    EXPECT_EQ(host.recorder.strokes[0], headerOnly);
    EXPECT_EQ(host.recorder.strokes[1], truncated);
    EXPECT_EQ(host.recorder.strokes[2], noPoint);
    EXPECT_EQ(std::get<Point>(host.recorder.strokes[3][19]), Point(100, 50)); // sheared along bas2
    EXPECT_EQ(host.recorder.strokes[3].size(), 20u);
}

// What counts is whether the basis differs, not whether a parameter was written. The redraw is
// still requested once.
TEST(TransformStrokes, UnchangedBasisForTheGroupMapsNothing)
{
    Host host;
    host.engine.setGroup(9); // P4 ignores shear
    host.recorder.strokes = { strokeWithSamples({ { 333, 444 } }) };
    host.engine.shear = 0.7;
    host.engine.geometryChanged();
    EXPECT_EQ(std::get<Point>(host.recorder.strokes[0][19]), Point(333, 444));
    EXPECT_EQ(host.log.count("TRANSFORMING STROKES"), 0);
    EXPECT_EQ(host.recorder.count("redrawSilent"), 1);
}

// Before any switch there is no old lattice: strokes used to collapse onto the origin.
TEST(TransformStrokes, NoOldLatticeMapsNothing)
{
    Host host;
    host.engine.group = 1;
    host.engine.initGroup(true); // built, but no switch has recorded the basis
    // Guards the premise of the test: a zero basis cannot be inverted, so no old-to-new map
    // exists.
    ASSERT_EQ(host.engine.obas1, Point());
    host.recorder.strokes = { strokeWithSamples({ { 333, 444 } }) };
    host.engine.geometryChanged();
    EXPECT_EQ(std::get<Point>(host.recorder.strokes[0][19]), Point(333, 444));
    // The first call maps nothing but does record the basis, so the next change has a lattice to
    // start from.
    EXPECT_EQ(host.engine.obas1, host.engine.bas1);
}

// A geometry change rebuilds the list without being a group switch, so the colour count and the
// list length are compared with values taken just before it, and the host must hear of no new
// group.
TEST(TransformStrokes, GeometryChangeKeepsTheColourVariant)
{
    Host host;
    host.engine.setGroup(2);
    host.engine.setColorMode(2);
    const int colours = host.engine.numberOfColors();
    const size_t length = host.engine.transformations.size();
    host.recorder.calls.clear();
    host.engine.squeeze = -0.5;
    host.engine.geometryChanged();
    EXPECT_EQ(host.engine.colorVar, 2);
    EXPECT_EQ(host.engine.group, 2);
    EXPECT_EQ(host.engine.numberOfColors(), colours);
    EXPECT_EQ(host.engine.transformations.size(), length);
    EXPECT_EQ(host.recorder.count("writeGroup"), 0);
    EXPECT_EQ(host.recorder.count("setNumberSymColors 2"), 0);
}

TEST(EmptyBuffer, KeepsTheStrokesForOneUndo)
{
    Host host;
    host.recorder.strokes = { strokeWithSamples({ { 1, 2 } }), strokeWithSamples({}) };
    host.recorder.redostrokes = { strokeWithSamples({ { 3, 4 } }) };
    // Copied beforehand, since emptyBuffer empties the live list. The redo stroke is dropped, not
    // saved, and the stroke without samples is kept like the other.
    const auto strokes = host.recorder.strokes;
    host.engine.emptyBuffer();
    EXPECT_TRUE(host.recorder.strokes.empty());
    EXPECT_TRUE(host.recorder.redostrokes.empty());
    EXPECT_EQ(host.recorder.prevstrokes, strokes);
    EXPECT_TRUE(host.recorder.justErased);
    EXPECT_EQ(host.log.count("EMPTY BUFFER"), 1);
}

} // namespace
