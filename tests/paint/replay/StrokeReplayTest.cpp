// One stored stroke drawn again: how many segments its length gives, the dot
// of a tap, the film pacing, the stroke's own symmetry and local symmetry,
// and what it leaves for the caller to put back.
#include "ReplayTestKit.h"

#include "paint/replay/StrokeReplay.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

constexpr int kP4 = 9;
constexpr int kP6 = 15;

class StrokeReplayTest : public VirtualTimeTest {
protected:
    StrokeReplay& replay() { return rig.store->strokeReplay(); }
    StoreRig rig;
};

// Four samples lead into the first segment: k samples give k - 3 segments;
// a record of 35 fields (four samples) is a tap, drawn as a dot.
TEST_F(StrokeReplayTest, SegmentsFollowTheRecordLength)
{
    struct Case {
        int fields;
        int segments;
        bool dot;
    };
    const Case cases[] = { { 31, 0, false }, { 35, 1, true }, { 39, 2, false }, { 59, 7, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        StrokeRecord stroke = replayStroke((c.fields - 19) / 4, 0, 2);
        stroke[StrokeField::PenFlag] = 1;
        stroke[StrokeField::Blue] = 0.5f;
        ASSERT_EQ(stroke.fieldCount(), static_cast<size_t>(c.fields));
        rig.backend->segments = 0;
        const int backups = rig.backend->backups;
        rig.backend->setLayer(0);
        replay().redrawSingleStrokeSlow(stroke, false);
        EXPECT_EQ(rig.backend->segments, c.segments);
        EXPECT_EQ(rig.backend->backups, backups + 1) << "the layer is backed up before it changes";
        EXPECT_EQ(rig.view->layerNumber(), 2);
        EXPECT_EQ(rig.view->renderer().activelayer, 2);
        // A dot draws at full strength without the pen's pressure; a line
        // grows 1.2 times a segment from 0.3.
        if (c.dot) {
            EXPECT_FALSE(rig.view->renderer().isPen);
            EXPECT_FLOAT_EQ(rig.view->renderer().penalpha, 1.0f);
        } else {
            EXPECT_TRUE(rig.view->renderer().isPen);
            float alpha = 0.3f;
            for (int s = 0; s < c.segments; ++s)
                alpha = std::min(alpha * 1.2f, 1.0f);
            EXPECT_FLOAT_EQ(rig.view->renderer().penalpha, alpha);
        }
    }
}

TEST_F(StrokeReplayTest, LegacyPointsDrawInPairsAndUnknownVersionsNotAtAll)
{
    StrokeRecord legacy;
    legacy[StrokeField::Red] = 1;
    legacy[StrokeField::Size] = 0.25f;
    legacy[StrokeField::Opacity] = 1;
    legacy[StrokeField::Layer] = 1;
    legacy[StrokeField::FormatVersion] = 0;
    legacy.penRecord = { 0 };
    legacy.symmetryRecord = { 0 };
    legacy.legacyPoints = { { 10, 10 }, { 40, 10 }, { 60, 10 }, { 90, 10 }, { 120, 10 } };
    ASSERT_EQ(legacy.fieldCount(), 24u);
    rig.backend->segments = 0;
    replay().redrawSingleStrokeSlow(legacy, false);
    EXPECT_EQ(rig.backend->segments, 2) << "fields 19-20 and 21-22; field 23 has no partner";

    StrokeRecord unknown = replayStroke(8);
    unknown[StrokeField::FormatVersion] = 7;
    rig.backend->segments = 0;
    const int backups = rig.backend->backups;
    replay().redrawSingleStrokeSlow(unknown, false);
    EXPECT_EQ(rig.backend->segments, 0);
    EXPECT_EQ(rig.backend->backups, backups + 1) << "the header and the backup still take effect";
}

// With a limit of 3 the film presents after every fourth segment, counted
// across strokes, and once more at each stroke's end; without film only the
// composition follows the stroke.
TEST_F(StrokeReplayTest, FilmPacingPresentsEveryFewSegments)
{
    const StrokeRecord ten = replayStroke(13);
    replay().stepCount = 0;
    replay().maxStepCount = 3;
    rig.backend->segments = 0;
    rig.backend->presentsAtSegment.clear();
    replay().redrawSingleStrokeSlow(ten, true);
    EXPECT_EQ(rig.backend->presentsAtSegment, (std::vector<int> { 4, 8, 10 }));
    EXPECT_EQ(replay().stepCount, 2);

    // Counted on from 2: the pacing's present and the stroke's end meet at 20.
    replay().redrawSingleStrokeSlow(ten, true);
    EXPECT_EQ(rig.backend->presentsAtSegment, (std::vector<int> { 4, 8, 10, 12, 16, 20, 20 }));

    rig.backend->presentsAtSegment.clear();
    const int layouts = rig.backend->layouts;
    replay().stepCount = 0;
    replay().redrawSingleStrokeSlow(ten, false);
    EXPECT_TRUE(rig.backend->presentsAtSegment.empty());
    EXPECT_EQ(replay().stepCount, 10);
    EXPECT_EQ(rig.backend->layouts, layouts + 1);
}

TEST_F(StrokeReplayTest, FilmLimitPerEngine)
{
    struct Case {
        bool metal;
        double speed;
        int limit;
    };
    // The first-launch speed 0.6 is kept as a float, a little above 0.6.
    const double stored = static_cast<double>(0.6f);
    const Case cases[] = { { true, stored, 1201 }, { false, stored, 121 }, { true, 0, 1 }, { false, 0, 1 },
        { true, 1, 2001 }, { false, 1, 201 } };
    for (const Case& c : cases)
        EXPECT_EQ(StrokeReplay::filmStepLimit(c.metal, c.speed), c.limit) << c.metal << " " << c.speed;
}

TEST_F(StrokeReplayTest, LocalSymmetryComesFromTheRecord)
{
    StrokeRecord twelve = replayStroke(5);
    twelve.symmetryRecord = { 0, 0, 6, 0, 0, 0, 1, 5, 1, 100, 200, 0 };
    rig.props().localSymSubN = 4;
    replay().redrawSingleStrokeSlow(twelve, false);
    EXPECT_TRUE(rig.props().localSymMode);
    EXPECT_EQ(rig.props().localSymN, 5);
    EXPECT_TRUE(rig.props().localSymMir);
    EXPECT_EQ(rig.props().localSymSubN, 1);
    EXPECT_EQ(rig.props().localSymSubR, 50);
    EXPECT_EQ(rig.props().localSymPosSub, (Point { 0, 0 }));

    StrokeRecord fourteen = replayStroke(5);
    fourteen.symmetryRecord = { 0, 0, 6, 0, 0, 0, 1, 3, 0, 100, 200, 0, 2, 50 };
    replay().redrawSingleStrokeSlow(fourteen, false);
    EXPECT_EQ(rig.props().localSymSubN, 2);
    EXPECT_EQ(rig.props().localSymPosSub, (Point { 150, 200 }));

    StrokeRecord none = replayStroke(5);
    none.symmetryRecord = { 0, 0, 6, 0, 1, 1 };
    replay().redrawSingleStrokeSlow(none, false);
    EXPECT_FALSE(rig.props().localSymMode);
    EXPECT_TRUE(rig.sym().squareRosettes);
}

TEST_F(StrokeReplayTest, OnlyDesignModeTakesTheStrokesGroup)
{
    rig.sym().setGroup(kP4);
    const StrokeRecord p6 = replayStroke(6, kP6);
    replay().redrawSingleStrokeSlow(p6, false);
    EXPECT_EQ(rig.sym().group, kP4);

    rig.defaults->setBool("design", true);
    replay().redrawSingleStrokeSlow(p6, false);
    EXPECT_EQ(rig.sym().group, kP6);
}

TEST_F(StrokeReplayTest, TheUsersPenIsNeverTouched)
{
    rig.master.pen.settings.sizetype = 4;
    const PenRecord before = rig.master.pen.penData();
    DynamicPen* const rendererPen = rig.view->renderer().pen;
    StrokeRecord versionZero;
    versionZero[StrokeField::Size] = 0.25f;
    versionZero[StrokeField::Opacity] = 1;
    versionZero[StrokeField::FormatVersion] = 0;
    versionZero.penRecord = { 0 };
    versionZero.symmetryRecord = { 0 };
    versionZero.legacyPoints = { { 10, 10 }, { 40, 10 } };
    replay().redrawSingleStrokeSlow(versionZero, false);
    replay().redrawSingleStrokeSlow(replayStroke(6), false);
    EXPECT_EQ(rig.master.pen.penData(), before);
    EXPECT_EQ(rig.view->renderer().pen, rendererPen) << "the renderer's pen is the one before again";
}

} // namespace
