// The whole road of input: Qt mouse and tablet events through the window's
// translator and dispatcher to the paint touch view and stroke input.
#include "paint/input/PaintTouchView.h"
#include "paint/input/StrokeInput.h"
#include "platform/DesktopGestures.h"
#include "platform/UserDefaults.h"
#include "symmetry/SymmetryEngine.h"
#include "platform/Window.h"
#include "support/InputFakes.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace rodozidi::test {
namespace {

class WindowInput : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        window = std::make_unique<Window>(Size { 1024, 768 });
        window->resize(2048, 1536);
        script = std::make_unique<TouchScript>(*window);
        paintView = View::make<PaintTouchView>(Rect { 0, 0, 1024, 768 });
        window->rootView()->addSubview(paintView);
        input.setMaster(&master);
        input.setDocument(&document);
        paintView->setInput(&input);
    }
    void TearDown() override
    {
        script.reset();
        window.reset();
        VirtualTimeTest::TearDown();
    }

    InputFakeEngine engine;
    InputFakeMaster master;
    InputFakeDocument document;
    StrokeInput input { engine };
    std::shared_ptr<PaintTouchView> paintView;
    std::unique_ptr<Window> window;
    std::unique_ptr<TouchScript> script;
};

TEST_F(WindowInput, MouseDragBecomesOneStroke)
{
    script->drag({ 100, 100 }, { 200, 100 }, 4);
    ASSERT_EQ(document.strokes.size(), 1u);
    const StrokeRecord& r = document.strokes[0];
    EXPECT_EQ(r[StrokeField::PenFlag], 0);
    // Start triple at the first move (125, 100), then 150, 175, 200.
    ASSERT_EQ(r.samples.size(), 6u);
    EXPECT_EQ(r.samples[0].x, 12500);
    EXPECT_EQ(r.samples[0].y, 66800);
    EXPECT_EQ(r.samples.back().x, 20000);
    EXPECT_EQ(engine.count("segment"), 3);
    EXPECT_EQ(engine.backups, 1);
    EXPECT_EQ(input.countTouchSlots(), 0);
}

TEST_F(WindowInput, PencilSamplesCarryPressureAndCoalescedMoves)
{
    window->setCoalescesMoves(true);
    script->pencilDown({ 100, 100 }, 0.5);
    script->pencilMove({ 110, 100 }, 0.5);
    advance(1.0 / 60);
    script->pencilMove({ 120, 100 }, 0.6);
    script->pencilMove({ 130, 100 }, 0.7);
    script->pencilMove({ 140, 100 }, 0.8);
    advance(1.0 / 60);
    script->pencilUp({ 140, 100 });
    window->setCoalescesMoves(false);
    ASSERT_EQ(document.strokes.size(), 1u);
    const StrokeRecord& r = document.strokes[0];
    EXPECT_EQ(r[StrokeField::PenFlag], 1);
    // Three start samples at 110, then the three coalesced samples of the second frame.
    ASSERT_EQ(r.samples.size(), 6u);
    EXPECT_EQ(r.samples[3].x, 12000);
    EXPECT_EQ(r.samples[4].x, 13000);
    EXPECT_EQ(r.samples[5].x, 14000);
    EXPECT_EQ(r.samples[3].force, 60);
    EXPECT_EQ(r.samples[5].force, 80);
}

// Frames that come late (a slow renderer kept the main thread) deliver the
// moves they held: a pencil's and, on a layout whose touches press like a
// pencil, a mouse's. Late input is dropped, but held input is not late.
TEST_F(WindowInput, MovesHeldForASlowFrameAreDrawnNotDroppedAsLate)
{
    struct Case {
        const char* what;
        bool pencil;
    };
    for (const Case& k : { Case { "pencil", true }, Case { "mouse pressing like a pencil", false } }) {
        SCOPED_TRACE(k.what);
        document.strokes.clear();
        engine.props.touch3D = !k.pencil;
        const auto press = [&](Point p) { k.pencil ? script->pencilDown(p, 0.5) : script->mouseDown(p); };
        const auto move = [&](Point p) { k.pencil ? script->pencilMove(p, 0.5) : script->mouseMove(p); };
        const auto lift = [&](Point p) { k.pencil ? script->pencilUp(p) : script->mouseUp(p); };
        window->setCoalescesMoves(true);
        press({ 100, 100 });
        move({ 110, 100 });
        // The frame after each move waits 40 ms for the one before it.
        clock->advance(0.04);
        advance(1.0 / 60);
        move({ 120, 100 });
        move({ 130, 100 });
        clock->advance(0.04);
        advance(1.0 / 60);
        // The lift comes before the next frame: the last move goes with it.
        move({ 140, 100 });
        clock->advance(0.03);
        lift({ 140, 100 });
        window->setCoalescesMoves(false);
        ASSERT_EQ(document.strokes.size(), 1u);
        const StrokeRecord& r = document.strokes[0];
        EXPECT_EQ(r[StrokeField::PenFlag], 1);
        // Three start samples at 110, then 120, 130 and 140.
        ASSERT_EQ(r.samples.size(), 6u);
        EXPECT_EQ(r.samples[0].x, 11000);
        EXPECT_EQ(r.samples[3].x, 12000);
        EXPECT_EQ(r.samples[5].x, 14000);
    }
    engine.props.touch3D = false;
}

TEST_F(WindowInput, DispatcherCancelClearsTheTable)
{
    script->mouseDown({ 100, 100 });
    script->mouseMove({ 150, 100 });
    EXPECT_EQ(input.countTouchSlots(), 1);
    window->dispatcher().cancelAll();
    EXPECT_EQ(input.countTouchSlots(), 0);
    EXPECT_EQ(document.strokes.size(), 1u);
}

// The view of the drawing after a gesture, from the view at the start.
AffineTransform afterGesture(InputFakeEngine& engine, const std::function<void()>& gesture)
{
    engine.sym.globalTrafo = engine.sym.oldglobalTrafo = engine.sym.iglobalTrafo = AffineTransform::identity();
    gesture();
    return engine.sym.globalTrafo;
}

TEST_F(WindowInput, WheelTouchpadAndRightDragMoveTheDrawingAsTwoFingersDo)
{
    const Point p { 500, 400 };
    for (const DesktopGestureCase& k : desktopGestureCases()) {
        const AffineTransform byTouch = afterGesture(engine, [&] { touchGestureFor(*script, k, p); });
        const AffineTransform byDesktop = afterGesture(engine, [&] {
            k.act(*script, p);
            advance(DesktopGestures::kWheelPause + 0.01);
        });
        EXPECT_FALSE(byTouch.isIdentity()) << k.what;
        EXPECT_TRUE(sameTransform(byDesktop, byTouch)) << k.what;
        EXPECT_EQ(engine.sym.oldglobalTrafo, engine.sym.globalTrafo) << k.what << ": committed when the fingers lifted";
        EXPECT_EQ(input.countTouchSlots(), 0) << k.what;
    }
    EXPECT_TRUE(document.strokes.empty()) << "no gesture drew";
    EXPECT_EQ(engine.count("segment") + engine.count("dot"), 0);
}

TEST_F(WindowInput, OnTheSolidTheWheelTurnsTheSolidLeftAndZoomsThePatternRight)
{
    engine.props.showSphere = true;
    script->wheel({ 400, 400 }, 0, 2);
    advance(DesktopGestures::kWheelPause + 0.01);
    EXPECT_EQ(engine.count("pinchSphere"), 2) << "one turn step a finger";
    EXPECT_TRUE(engine.sym.globalTrafo.isIdentity());
    script->wheel({ 900, 400 }, 0, 4);
    advance(DesktopGestures::kWheelPause + 0.01);
    EXPECT_EQ(engine.count("pinchSphere"), 2);
    EXPECT_NEAR(engine.sym.globalTrafo.a, 2, 1e-9);
    EXPECT_TRUE(document.strokes.empty());
}

} // namespace
} // namespace rodozidi::test
