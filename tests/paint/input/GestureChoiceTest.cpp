// The gesture a touch starts is chosen when it comes down and holds until it
// lifts: modes switched on meanwhile do not take over a stroke, and a touch
// that began in a mode handler ends there.
#include "InputTestRig.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

TEST(GestureChoice, AModeSwitchedOnMidStrokeLeavesTheStrokeAsItBegan)
{
    struct Case {
        const char* name;
        void (*switchOn)(PaintViewProperties&);
    };
    const Case cases[] = {
        { "local editing", [](PaintViewProperties& p) { p.localSymMode = p.localSymEdit = true; } },
        { "geometry mode", [](PaintViewProperties& p) { p.geomode = true; } },
    };
    for (const Case& k : cases) {
        InputRig rig;
        const Point centre = rig.engine.props.nibble3;
        rig.run({ down(1, { 100, 100 }) });
        k.switchOn(rig.engine.props);
        rig.run({ move(1, { 110, 100 }), move(1, { 120, 100 }), move(1, { 130, 100 }), up(1) });
        EXPECT_EQ(rig.engine.count("segment"), 2) << k.name;
        ASSERT_EQ(rig.document.strokes.size(), 1u) << k.name;
        EXPECT_EQ(rig.document.strokes[0].samples.size(), 5u) << k.name;
        // Its backup was taken all the same: undo removes what it painted.
        EXPECT_EQ(rig.engine.backups, 1) << k.name;
        EXPECT_TRUE(rig.geometry.calls.empty()) << k.name;
        EXPECT_EQ(rig.engine.props.nibble3, centre) << k.name;
    }
}

TEST(GestureChoice, ATouchBegunInGeometryModeEndsThereWithLocalEditingOnToo)
{
    InputRig rig;
    PaintViewProperties& p = rig.engine.props;
    p.geomode = true;
    p.localSymMode = p.localSymEdit = true;
    const Point centre = p.nibble3;
    rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }), up(1) });
    EXPECT_EQ(rig.geometry.calls, (std::vector<std::string> { "beganGeo", "endedGeo" }));
    EXPECT_EQ(p.nibble3, centre);
    EXPECT_TRUE(rig.document.strokes.empty());
}

TEST(GestureChoice, LocalEditingSwitchedOffMidTouchStillEndsTheEditNotAStroke)
{
    InputRig rig;
    PaintViewProperties& p = rig.engine.props;
    p.localSymMode = p.localSymEdit = true;
    rig.run({ down(1, { 100, 100 }) });
    p.localSymEdit = false;
    rig.run({ move(1, { 150, 100 }), up(1) });
    EXPECT_TRUE(rig.document.strokes.empty());
    EXPECT_TRUE(rig.engine.segments.empty());
    EXPECT_EQ(rig.engine.backups, 0);
}

} // namespace
} // namespace rodozidi::test
