// On a slow renderer the frames come late: the book's demos then take the
// steps of every frame (or timer tick) that passed and draw once, so an axes
// turn, a tile rotation, a mirror fold and a glide keep their time instead
// of stretching.
#include "book/gl/AxesDemo.h"
#include "book/gl/SymInQila2.h"
#include "RecordingDrawCalls.h"
#include "SolidViewTestUtil.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <numbers>

using namespace rodozidi;

namespace {

class SlowFramesTest : public test::SolidViewTest {
protected:
    // The loop turns only every `seconds`: each frame drawn took that long.
    void slowFrames(double seconds, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            clock->advance(seconds);
            RunLoop::main().runDue();
        }
    }
};

TEST_F(SlowFramesTest, AnAxesTurnKeepsItsTimeWhenEveryFrameTakesATenthOfASecond)
{
    auto recorder = std::make_shared<test::RecordingDrawCalls>();
    auto view = std::make_shared<AxesDemo>(Rect(0, 0, 8, 8), false, GLDemoEnvironment {}, recorder);
    ASSERT_FALSE(view->failed());
    nextFrame(); // the link started at set-up stops
    view->setAxes(AxesSolids::FaceAxes); // the cube's quarter turn: 78 frames, 1.3 s
    view->spin.rotation = glm::mat4(1);
    view->triggerRotation();
    ASSERT_EQ(view->maxincr, 78);
    const int before = view->framesPresented();
    slowFrames(0.1, 7);
    // Half-way in time is half-way through the turn.
    EXPECT_NEAR(view->axesangle, 42, 1);
    slowFrames(0.1, 7);
    EXPECT_EQ(view->axesangle, 0) << "the turn is over after 1.4 s";
    EXPECT_LE(view->framesPresented() - before, 14);
    const glm::mat4 turned = AxesDemo::quaternionMatrix({ 1, 0, 0 }, std::numbers::pi / 2);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(view->spin.rotation[col][row], turned[col][row], 1e-5f) << "rests a quarter turned";
}

TEST_F(SlowFramesTest, TileAnimationsKeepTheirTimeWhenEveryFrameTakesATenthOfASecond)
{
    struct Case {
        const char* name;
        void (SymInQila2::*start)();
        double seconds; // at 100 steps a second, or three steps a 60-Hz frame
        int steps;
    };
    const Case cases[] = {
        { "rotation", &SymInQila2::startRotAnimation, 2.0, 200 },
        { "mirror fold", &SymInQila2::startRefAnimation, 2.0, 200 },
        { "glide", &SymInQila2::startGlideAnimation, 400 / 3.0 / 60, 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLDemoView::Environment env;
        env.contentScale = 0.25;
        auto view = View::make<SymInQila2>(Rect { 0, 0, 450, 450 }, env);
        ASSERT_FALSE(view->failed());
        view->timeframe = 200;
        view->centerx = view->centery = 150;
        view->ind = 4;
        view->p1 = { -3000, 150 };
        view->p2 = { 3000, 150 };
        ((*view).*c.start)();
        ASSERT_TRUE(view->running());
        const int before = view->framesPresented();
        const int frames = static_cast<int>(c.seconds / 0.1);
        slowFrames(0.1, frames / 2);
        EXPECT_NEAR(view->count, c.steps / 2, c.steps / 10) << "half-way in time is half-way through";
        slowFrames(0.1, frames - frames / 2 + 1);
        EXPECT_FALSE(view->running()) << "over after " << (frames + 1) / 10.0 << " s";
        EXPECT_EQ(view->count, c.steps);
        EXPECT_LE(view->framesPresented() - before, frames + 1) << "one frame drawn a turn of the loop";
    }
}

} // namespace
