// Editing the local-symmetry centre: move near the handle, turn farther
// away, change the secondary radius, with snapping on or off.
#include "InputTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

class LocalEditing : public ::testing::Test {
protected:
    LocalEditing()
    {
        PaintViewProperties& p = rig.engine.props;
        p.localSymMode = true;
        p.localSymEdit = true;
        // Shown at (500, 400) under the identity view transform.
        p.nibble3 = p.localSymPos = { 500, 368 };
        p.localSymAng = 0.5;
        p.localSymN = 6;
        p.localSymSubR = 40;
    }
    PaintViewProperties& p() { return rig.engine.props; }
    InputRig rig;
};

TEST_F(LocalEditing, NearTouchMovesFarTouchTurns)
{
    rig.run({ down(1, { 580, 400 }) });
    EXPECT_EQ(rig.input.geomover, 1);
    EXPECT_FALSE(rig.input.localrotate);
    rig.run({ up(1), down(2, { 590, 400 }) });
    EXPECT_EQ(rig.input.geomover, 0);
    EXPECT_TRUE(rig.input.localrotate);
    EXPECT_DOUBLE_EQ(rig.input.localstartangle, 0.5 + std::atan2(-90.0f, 0.0f));
}

TEST_F(LocalEditing, CentreFollowsTheFingersDisplacementWithoutJumping)
{
    rig.run({ down(1, { 540, 430 }), move(1, { 560, 410 }) });
    EXPECT_EQ(p().nibble3, (Point { 520, 388 }));
    EXPECT_EQ(p().localSymPos, p().nibble3);
    rig.run({ move(1, { 500, 430 }), up(1) });
    EXPECT_EQ(p().nibble3, (Point { 460, 368 }));
    EXPECT_GE(rig.engine.relayouts, 2);
    // The end records nothing and asks for no hint.
    EXPECT_TRUE(rig.document.strokes.empty());
    EXPECT_EQ(rig.master.count("checkForHints"), 0);
    EXPECT_EQ(rig.engine.backups, 0);
}

TEST_F(LocalEditing, QuarterTurnAroundTheCentreTurnsTheRosetteByAQuarter)
{
    rig.run({ down(1, { 600, 400 }), move(1, { 500 + 100 * std::cos(0.7), 400 - 100 * std::sin(0.7) }),
        move(1, { 500, 300 }) });
    EXPECT_NEAR(std::fabs(p().localSymAng - 0.5), std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(p().nibble3, (Point { 500, 368 }));
}

TEST_F(LocalEditing, RadiusDragScalesTheSecondaryRadiusTruncated)
{
    p().localSymChangeRad = true;
    rig.run({ down(1, { 600, 400 }), move(1, { 650, 400 }) });
    EXPECT_EQ(p().localSymSubR, 60);
    rig.run({ move(1, { 649, 400 }) });
    EXPECT_EQ(p().localSymSubR, 59);
    EXPECT_EQ(p().nibble3, (Point { 500, 368 }));
    EXPECT_DOUBLE_EQ(p().localSymAng, 0.5);
}

TEST_F(LocalEditing, RadiusDragFromTheCentreItselfKeepsTheRadius)
{
    p().localSymChangeRad = true;
    rig.run({ down(1, { 500, 400 }), move(1, { 560, 400 }) });
    EXPECT_EQ(p().localSymSubR, 40);
}

// On a Metal view whose frame is not 768 high the handle is drawn where the
// touch mapping puts it, and a touch on it grabs it.
TEST_F(LocalEditing, HandleIsGrabbedWhereItIsShownOnAScaledView)
{
    InputRig small({ 0, 0, 512, 384 });
    PaintViewProperties& q = small.engine.props;
    q.localSymMode = q.localSymEdit = true;
    small.input.updateViewCorrection();
    q.nibble3 = small.input.documentPosition({ 250, 200 });
    EXPECT_NEAR(small.input.localCentreOnScreen().x, 250, 1e-9);
    EXPECT_NEAR(small.input.localCentreOnScreen().y, 200, 1e-9);
    small.run({ down(1, { 255, 205 }) });
    EXPECT_EQ(small.input.geomover, 1);
}

TEST_F(LocalEditing, SnapsToTheGroupsSpecialPointsAndAngles)
{
    SymmetryEngine& sym = rig.engine.sym;
    sym.group = 9; // P4
    sym.bas1 = { 100, 0 };
    sym.bas2 = { 0, 100 };
    sym.gitterdet = 10000;
    p().localSymSnap = true;
    p().nibble3 = { 0, 0 };
    // The handle shows at (0, 768); drag it to just beside a cell-edge middle.
    rig.run({ down(1, { 0, 768 }), move(1, { 252, 768 - 303 }) });
    EXPECT_EQ(p().nibble3, (Point { 250, 300 }));
    EXPECT_EQ(p().localSymPos, (Point { 250, 300 }));
    EXPECT_EQ(rig.input.snapper().localSymLineAng, 0);
    // Turning then snaps to quarter steps of the rosette's repeat angle.
    p().localSymN = 4;
    p().localSymAng = 0;
    rig.run({ up(1), down(2, { 250, 768 - 300 - 100 }), move(2, { 250 + 100 * std::sin(0.4), 768 - 300 - 100 * std::cos(0.4) }) });
    EXPECT_NEAR(p().localSymAng, 2 * std::numbers::pi / 16 * 1, 1e-9);
    rig.run({ move(2, { 250 + 100 * std::sin(0.2), 768 - 300 - 100 * std::cos(0.2) }) });
    EXPECT_NEAR(p().localSymAng, 0.2, 1e-6);
}

} // namespace
} // namespace rodozidi::test
