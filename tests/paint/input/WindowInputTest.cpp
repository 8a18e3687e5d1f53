// The whole road of input: Qt mouse and tablet events through the window's
// translator and dispatcher to the paint touch view and stroke input.
#include "paint/input/PaintTouchView.h"
#include "paint/input/StrokeInput.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/InputFakes.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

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

TEST_F(WindowInput, DispatcherCancelClearsTheTable)
{
    script->mouseDown({ 100, 100 });
    script->mouseMove({ 150, 100 });
    EXPECT_EQ(input.countTouchSlots(), 1);
    window->dispatcher().cancelAll();
    EXPECT_EQ(input.countTouchSlots(), 0);
    EXPECT_EQ(document.strokes.size(), 1u);
}

} // namespace
} // namespace rodozidi::test
