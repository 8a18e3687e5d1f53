// Touch routing: the three-entry table, which touch draws and which pinches,
// the mode handlers, the view-to-document mapping of both engines, and the
// mended cases (strokes cut off by a second finger or a cancel, touches whose
// release never came).
#include "InputTestRig.h"

#include "paint/input/TouchSlotTable.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

TEST(TouchSlots, FirstEmptyEntryIdentityAndAFullTable)
{
    TouchSlotTable table;
    auto a = std::make_shared<Touch>(), b = std::make_shared<Touch>(), c = std::make_shared<Touch>(),
         d = std::make_shared<Touch>();
    EXPECT_EQ(table.claimTouchSlot(a), 0);
    EXPECT_EQ(table.claimTouchSlot(b), 1);
    EXPECT_EQ(table.claimTouchSlot(c), 2);
    EXPECT_EQ(table.claimTouchSlot(d), -1);
    EXPECT_EQ(table.countTouchSlots(), 3);
    table.release(0);
    EXPECT_EQ(table.findTouchSlot(a.get()), -1);
    // An equal but different touch object is another touch.
    auto copy = std::make_shared<Touch>(*b);
    EXPECT_EQ(table.findTouchSlot(copy.get()), -1);
    EXPECT_EQ(table.findTouchSlot(b.get()), 1);
    EXPECT_EQ(table.claimTouchSlot(d), 0);
    table.clear();
    EXPECT_EQ(table.countTouchSlots(), 0);
}

TEST(TouchRouting, SecondFingerBeforeTheFirstMovedStartsAPinchAndNoStroke)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), down(2, { 300, 100 }) });
    EXPECT_TRUE(rig.input.inPinch);
    EXPECT_FALSE(rig.input.legalTouch);
    EXPECT_FALSE(rig.engine.props.inStroke);
    EXPECT_EQ(rig.engine.touchCount, 2);
    rig.run({ move(1, { 90, 100 }), move(2, { 310, 100 }), up(2), up(1) });
    EXPECT_TRUE(rig.engine.segments.empty());
    EXPECT_EQ(rig.engine.backups, 0);
    EXPECT_TRUE(rig.document.strokes.empty());
    EXPECT_FALSE(rig.input.inPinch);
    EXPECT_EQ(rig.document.count("createThmb"), 1); // endPinch
    EXPECT_EQ(rig.engine.touchCount, 0);
}

// A second finger ends the drawing of a stroke that has moved. What it painted
// and its undo backup stay, so the stroke is recorded as far as it got.
TEST(TouchRouting, StrokeCutOffBySecondFingerIsRecordedAsDrawn)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), move(1, { 110, 100 }), move(1, { 120, 100 }) });
    const size_t painted = rig.engine.segments.size();
    ASSERT_EQ(painted, 1u);
    rig.run({ down(2, { 400, 100 }) });
    EXPECT_FALSE(rig.input.inPinch);
    ASSERT_EQ(rig.document.strokes.size(), 1u);
    EXPECT_EQ(rig.document.strokes[0].samples.size(), 4u);
    EXPECT_EQ(rig.document.count("writeStrokeData"), 1);
    // The first finger goes on without painting; its lift records nothing more.
    rig.run({ move(1, { 200, 100 }), move(1, { 300, 100 }), up(2), up(1) });
    EXPECT_EQ(rig.engine.segments.size(), painted);
    EXPECT_EQ(rig.document.strokes.size(), 1u);
    // One backup per recorded stroke: undo removes what the user sees.
    EXPECT_EQ(rig.engine.backups, 1);
    EXPECT_EQ(rig.input.countTouchSlots(), 0);
}

// A finger that was down before the drawing began ends the drawing when it
// lifts; the stroke keeps what it painted and its backup.
TEST(TouchRouting, OtherFingersLiftEndsTheStrokeAsDrawn)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), move(1, { 120, 100 }), down(2, { 500, 500 }), up(1) });
    ASSERT_EQ(rig.document.strokes.size(), 1u);
    // Finger 3 draws in entry 0 while finger 2 holds entry 1.
    rig.run({ down(3, { 300, 300 }), move(3, { 310, 300 }), move(3, { 320, 300 }) });
    EXPECT_EQ(rig.input.findTouchSlot(rig.script.down[3].get()), 0);
    EXPECT_TRUE(rig.input.legalTouch);
    rig.run({ up(2) });
    ASSERT_EQ(rig.document.strokes.size(), 2u);
    EXPECT_EQ(rig.document.strokes[1].samples[0].x, 31000);
    rig.run({ move(3, { 400, 300 }), up(3) });
    EXPECT_EQ(rig.document.strokes.size(), 2u);
    EXPECT_EQ(rig.engine.backups, 2);
}

TEST(TouchRouting, CancelRecordsAPaintedStrokeAndClearsTheTable)
{
    {
        InputRig rig;
        rig.run({ down(1, { 100, 100 }), move(1, { 110, 100 }), move(1, { 120, 100 }), down(2, { 500, 500 }),
            cancelAll() });
        // Recorded when the second finger cut it, not again at the cancel.
        EXPECT_EQ(rig.document.strokes.size(), 1u);
        EXPECT_EQ(rig.input.countTouchSlots(), 0);
        EXPECT_EQ(rig.engine.touchCount, 0);
    }
    {
        InputRig rig;
        rig.run({ down(1, { 100, 100 }), move(1, { 110, 100 }), move(1, { 120, 100 }), cancelAll() });
        ASSERT_EQ(rig.document.strokes.size(), 1u);
        EXPECT_EQ(rig.document.strokes[0].samples.size(), 4u);
        EXPECT_EQ(rig.engine.backups, 1);
        EXPECT_FALSE(rig.engine.props.inStroke);
        EXPECT_EQ(rig.engine.count("dot"), 0);
    }
    {
        // Nothing painted, no backup: nothing to record.
        InputRig rig;
        rig.run({ down(1, { 100, 100 }), cancelAll() });
        EXPECT_TRUE(rig.document.strokes.empty());
        EXPECT_EQ(rig.engine.backups, 0);
        rig.run({ down(3, { 200, 200 }), up(3) });
        EXPECT_EQ(rig.document.strokes.size(), 1u);
    }
}

TEST(TouchRouting, CancelledPinchKeepsTheViewAsTheReferenceOfTheNext)
{
    InputRig rig;
    rig.run({ down(1, { 400, 400 }), down(2, { 500, 400 }) });
    for (int i = 0; i < 4; ++i)
        rig.run({ move(1, { 400, 400 }), moveWith(2, { 500, 400 }) });
    rig.run({ move(1, { 350, 400 }), moveWith(2, { 550, 400 }), cancelAll() });
    EXPECT_FALSE(rig.input.inPinch);
    EXPECT_NEAR(rig.engine.sym.oldglobalTrafo.a, 2, 1e-9);
    EXPECT_EQ(rig.engine.sym.oldglobalTrafo, rig.engine.sym.globalTrafo);
}

// Touches whose release never arrived must not hold the table: a touch that
// begins while the platform reports nothing else down starts afresh.
TEST(TouchRouting, LostReleasesDoNotBlockDrawing)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), lose(1), down(2, { 200, 100 }), lose(2), down(3, { 300, 100 }), lose(3) });
    rig.run({ down(4, { 400, 100 }), move(4, { 410, 100 }), move(4, { 420, 100 }), up(4) });
    EXPECT_EQ(rig.input.countTouchSlots(), 0);
    EXPECT_GE(rig.engine.count("segment"), 1);
    ASSERT_EQ(rig.document.strokes.size(), 1u);
    EXPECT_EQ(rig.document.strokes[0].samples[0].x, 41000);
}

TEST(TouchRouting, LostDrawingTouchIsRecordedWhenItHadPainted)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), move(1, { 110, 100 }), move(1, { 120, 100 }), lose(1), down(2, { 300, 100 }) });
    EXPECT_EQ(rig.document.strokes.size(), 1u);
    EXPECT_EQ(rig.input.findTouchSlot(rig.script.down[2].get()), 0);
    EXPECT_TRUE(rig.input.legalTouch);
    rig.run({ up(2) });
    EXPECT_EQ(rig.document.strokes.size(), 2u);
    EXPECT_EQ(rig.engine.backups, 2);
}

TEST(TouchRouting, ResetOnFocusLossForgetsEveryTouch)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), down(2, { 200, 100 }), down(3, { 300, 100 }) });
    EXPECT_EQ(rig.input.countTouchSlots(), 3);
    rig.input.resetTouches();
    EXPECT_EQ(rig.input.countTouchSlots(), 0);
    EXPECT_FALSE(rig.input.inPinch);
    EXPECT_EQ(rig.engine.touchCount, 0);
}

TEST(TouchRouting, FourthTouchIsIgnoredForItsWholeLife)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }), move(1, { 120, 100 }), down(2, { 200, 100 }), down(3, { 300, 100 }),
        down(4, { 400, 100 }) });
    EXPECT_EQ(rig.input.countTouchSlots(), 3);
    EXPECT_EQ(rig.input.findTouchSlot(rig.script.down[4].get()), -1);
    rig.run({ up(4) });
    EXPECT_EQ(rig.input.countTouchSlots(), 3);
    // A touch begun again for the same object keeps its entry.
    Event event;
    event.setAllTouches({ rig.script.down[1], rig.script.down[2], rig.script.down[3] });
    rig.input.touchesBegan({ rig.script.down[2] }, event);
    EXPECT_EQ(rig.input.findTouchSlot(rig.script.down[2].get()), 1);
    EXPECT_EQ(rig.input.countTouchSlots(), 3);
}

TEST(TouchRouting, ThreeTouchMovesDoNothingTwoTouchMovesWaitFourEvents)
{
    InputRig rig;
    rig.run({ down(1, { 400, 400 }), down(2, { 500, 400 }), down(3, { 600, 400 }) });
    rig.run({ move(1, { 300, 400 }), moveWith(2, { 600, 400 }), moveWith(3, { 700, 400 }) });
    EXPECT_FALSE(rig.input.didmove);
    EXPECT_EQ(rig.engine.smrelayouts, 0);
    for (int i = 0; i < 4; ++i) {
        rig.run({ move(1, { 300, 400 }), moveWith(2, { 600, 400 }) });
        EXPECT_EQ(rig.engine.smrelayouts, 0) << i;
        EXPECT_EQ(rig.input.movecounter, i + 1);
    }
    rig.run({ move(1, { 300, 400 }), moveWith(2, { 600, 400 }) });
    EXPECT_EQ(rig.engine.smrelayouts, 1);
}

TEST(TouchRouting, ModeHandlersTakeTheDrawingTouch)
{
    {
        InputRig rig;
        rig.engine.props.geomode = true;
        rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }), up(1) });
        EXPECT_EQ(rig.geometry.calls, (std::vector<std::string> { "beganGeo", "endedGeo" }));
        EXPECT_TRUE(rig.document.strokes.empty());
        EXPECT_EQ(rig.engine.backups, 0);
        EXPECT_EQ(rig.master.count("checkForHints"), 0);
    }
    {
        InputRig rig;
        rig.input.pregeomode = true;
        rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }) });
        EXPECT_EQ(rig.geometry.calls, (std::vector<std::string> { "movedGeo" }));
    }
    {
        InputRig rig;
        rig.engine.props.localSymMode = rig.engine.props.localSymEdit = true;
        rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }), up(1) });
        EXPECT_TRUE(rig.document.strokes.empty());
        EXPECT_TRUE(rig.engine.segments.empty());
        // Editing the centre changes no layer: no backup to undo.
        EXPECT_EQ(rig.engine.backups, 0);
        EXPECT_EQ(rig.master.count("checkForHints"), 0);
    }
    {
        InputRig rig;
        rig.engine.props.showHyperbolic = true;
        rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }), up(1), down(2, { 800, 100 }), up(2) });
        EXPECT_EQ(rig.engine.count("beganH"), 1);
        EXPECT_EQ(rig.engine.count("movedH"), 1);
        EXPECT_EQ(rig.engine.count("endedH"), 1);
        // At x = 800 the touch draws on the plane.
        EXPECT_EQ(rig.document.strokes.size(), 1u);
    }
}

TEST(TouchRouting, TouchBeginChoresAndHeldTouchesRefuseTheGroupSwitch)
{
    InputRig rig;
    rig.run({ down(1, { 100, 100 }) });
    EXPECT_EQ(rig.master.count("emptyTrashSymbol"), 1);
    EXPECT_EQ(rig.master.count("communicateLayer"), 1);
    EXPECT_EQ(rig.engine.renderResets, 1);
    EXPECT_EQ(rig.engine.touchCount, 1);
    EXPECT_EQ(rig.engine.sym.attached(), &rig.input);
    rig.engine.props.iPhone = true;
    rig.run({ up(1), down(2, { 100, 100 }) });
    EXPECT_EQ(rig.master.count("communicateLayer"), 1);
}

// (10, 0) on a paint view 384 points high: the Metal engine scales by 768/384.
TEST(TouchMapping, ViewToDocumentForBothEngines)
{
    for (bool metal : { true, false }) {
        InputRig rig({ 0, 0, 512, 384 });
        rig.engine.metal = metal;
        rig.run({ down(1, { 10, 0 }) });
        EXPECT_EQ(rig.input.location, metal ? (Point { 20, 768 }) : (Point { 10, 384 }));
        EXPECT_EQ(rig.input.literallocation, (Point { 10, 0 }));
    }
}

TEST(TouchMapping, InverseViewTransformAndDrawingScale)
{
    for (bool metal : { true, false }) {
        InputRig rig({ 0, 0, 1024, 600 });
        rig.engine.metal = metal;
        SymmetryEngine& sym = rig.engine.sym;
        sym.globalTrafo = AffineTransform::makeRotation(0.4).concat(AffineTransform::makeScale(1.5, 1.5))
                              .concat(AffineTransform::makeTranslation(367, 384));
        sym.iglobalTrafo = sym.globalTrafo.inverted();
        sym.rodozidiScale = 2;
        rig.input.updateViewCorrection();
        const Point v { 123, 45 };
        // The correction is kept in single precision.
        const double k = metal ? static_cast<double>(static_cast<float>(768.0 / 600)) : 1;
        const Point expected = sym.iglobalTrafo.apply(Point { v.x * k, (600 - v.y) * k }) * 2;
        const Point d = rig.input.documentPosition(v);
        EXPECT_NEAR(d.x, expected.x, 1e-9);
        EXPECT_NEAR(d.y, expected.y, 1e-9);
        const Point back = rig.input.viewPosition(d);
        EXPECT_NEAR(back.x, v.x, 1e-9);
        EXPECT_NEAR(back.y, v.y, 1e-9);
    }
}

} // namespace
} // namespace rodozidi::test
