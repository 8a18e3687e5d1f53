// The full redraw on the engine's queue: one at a time, the user's settings
// kept, input blocked until the finish, the progress views, the film
// command, loads that wait, and frames shown by the main thread.
#include "ReplayTestKit.h"

#include "paint/replay/RedrawProgress.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Slider.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/RunLoop.h"

#include <algorithm>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Drives full redraws of small stored drawings and looks at the engine both while a replay is
// pending and after it has ended. A request marks the view as busy and blocks input at once, but
// the strokes are drawn on the redraw's own queue. settle() waits for the queued replay and its
// finish, so checks placed before it describe an unfinished redraw and checks after it the final
// state. Delays and fades are stepped through separately with advance() on the virtual clock.
class FullRedrawTest : public VirtualTimeTest {
protected:
    // The strokes are stored and journalled as finished ones on layer 1, with y at 40, 60, 80 and
    // so on. Six samples make three drawn segments, which is where the factor 3 in the segment
    // counts comes from.
    void addStrokes(int n)
    {
        for (int i = 0; i < n; ++i)
            rig.addStroke(replayStroke(6, 0, 1, { 20.0, 40.0 + 20 * i }));
    }
    // With the default arguments this is the Metal engine with a recording back end, so
    // rig.backend is set. A rig built with recording off leaves that pointer null.
    StoreRig rig;
};

TEST_F(FullRedrawTest, RequestsDuringAReplayAreDropped)
{
    addStrokes(3);
    // Zeroed after the strokes are stored, so the count below holds only what the replay draws.
    rig.backend->segments = 0;
    rig.redraw().redraw();
    EXPECT_TRUE(rig.view->redrawInProcess);
    EXPECT_TRUE(rig.props().fullBlock);
    // The replay may be running or still queued: either way these are dropped.
    rig.redraw().redraw();
    rig.redraw().redrawSilent();
    rig.store->replay();
    rig.redraw().redrawCore();
    rig.settle();
    EXPECT_EQ(rig.redraw().accepted(), 1);
    // Four requests were made, yet three are counted, so this counter is not a tally of every call
    // that had no effect.
    EXPECT_EQ(rig.redraw().dropped(), 3);
    EXPECT_EQ(rig.backend->segments, 3 * 3) << "one replay of three strokes";
    EXPECT_FALSE(rig.view->redrawInProcess);
    EXPECT_FALSE(rig.props().fullBlock);

    rig.redraw().redrawSilent();
    rig.settle();
    EXPECT_EQ(rig.redraw().accepted(), 2) << "a request after the finish is taken";
}

TEST_F(FullRedrawTest, TheReplayRunsOnTheQueue)
{
    addStrokes(2);
    rig.backend->drawThreads.clear();
    rig.redraw().redraw();
    rig.settle();
    // none_of is true for an empty list, so without this check the test would pass even if nothing
    // had been drawn.
    ASSERT_FALSE(rig.backend->drawThreads.empty());
    const auto main = std::this_thread::get_id();
    EXPECT_TRUE(std::none_of(rig.backend->drawThreads.begin(), rig.backend->drawThreads.end(),
        [main](std::thread::id t) { return t == main; }));
}

TEST_F(FullRedrawTest, TheUsersSettingsSurviveBothReplays)
{
    // The stroke lies on layer 2 and its symmetry values differ from the user's set below. A
    // replay that left the stroke's values in the engine would therefore show up.
    StrokeRecord local = replayStroke(6, 0, 2);
    local.symmetryRecord = { 0, 0, 6, 0, 0, 0, 1, 5, 1, 30, 40, 0.5f, 3, 20 };
    rig.addStroke(local);
    rig.master.pen.settings.sizetype = 4;
    const PenRecord pen = rig.master.pen.penData();
    for (bool silent : { false, true }) {
        SCOPED_TRACE(silent);
        // Set anew in each pass, so the silent replay does not start from what the first one left.
        rig.props().localSymMode = false;
        rig.props().localSymN = 7;
        rig.props().localSymPos = { 1, 2 };
        rig.view->setLayer(0);
        if (silent)
            rig.redraw().redrawSilent();
        else
            rig.redraw().redraw();
        rig.settle();
        EXPECT_FALSE(rig.props().localSymMode);
        EXPECT_EQ(rig.props().localSymN, 7);
        EXPECT_EQ(rig.props().localSymPos, (Point { 1, 2 }));
        EXPECT_EQ(rig.view->layerNumber(), 0);
        EXPECT_EQ(rig.master.pen.penData(), pen);
    }
}

TEST_F(FullRedrawTest, TheRedrawFinishesTheDocument)
{
    addStrokes(1);
    rig.view->compatibilityFactor = 1.28f;
    // The stored option and the live property are made to differ, so reading the option back at
    // the finish becomes visible. The silent replay has to come first: the full one sets the
    // factor to 1 and copies the option, leaving no difference to test.
    rig.defaults->setBool("createFilm", true);
    rig.props().createFilm = false;
    rig.redraw().redrawSilent();
    rig.settle();
    EXPECT_FLOAT_EQ(rig.view->compatibilityFactor, 1.28f) << "the silent replay leaves it";
    EXPECT_FALSE(rig.props().createFilm) << "the silent replay does not read the film option back";
    rig.redraw().redraw();
    rig.settle();
    EXPECT_FLOAT_EQ(rig.view->compatibilityFactor, 1.0f);
    EXPECT_TRUE(rig.props().createFilm);
}

TEST_F(FullRedrawTest, ProgressViewsFadeAfterTheReplay)
{
    addStrokes(1);
    rig.defaults->setDouble("filmSpeed", 0.6f);
    struct Case {
        bool film;
        size_t views;
    };
    for (const Case c : { Case { false, 1 }, Case { true, 3 } }) {
        SCOPED_TRACE(c.film);
        rig.props().createFilm = c.film;
        // The finish of a full redraw copies this option into the property, so both are given the
        // same value.
        rig.defaults->setBool("createFilm", c.film);
        rig.redraw().redraw();
        RedrawProgress& progress = rig.redraw().progress();
        ASSERT_EQ(progress.activeViewPopovers().size(), c.views);
        for (const auto& v : progress.activeViewPopovers())
            EXPECT_EQ(v->superview(), rig.parent.get());
        if (c.film) {
            EXPECT_FLOAT_EQ(progress.filmSpeedSlider()->value(), 0.6f);
            EXPECT_DOUBLE_EQ(rig.redraw().filmSpeed(), static_cast<double>(0.6f));
        } else {
            EXPECT_TRUE(progress.indicator()->isAnimating());
        }
        // A copy, because the tick empties the progress list while the views must still be asked
        // for their superview after the fade.
        const auto shown = progress.activeViewPopovers();
        rig.settle();
        advance(0.1);
        EXPECT_TRUE(progress.activeViewPopovers().empty()) << "the tick took them over";
        EXPECT_FALSE(progress.watching());
        advance(0.6);
        for (const auto& v : shown)
            EXPECT_EQ(v->superview(), nullptr);
    }
}

TEST_F(FullRedrawTest, TheFilmSpeedSliderStoresItsValue)
{
    addStrokes(1);
    rig.props().createFilm = true;
    rig.redraw().redraw();
    auto slider = rig.redraw().progress().filmSpeedSlider();
    ASSERT_TRUE(slider);
    // 0.25 is exact as float and as double, so the two comparisons below need no allowance for
    // rounding, unlike 0.6.
    slider->setValue(0.25f);
    slider->sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_DOUBLE_EQ(rig.redraw().filmSpeed(), 0.25);
    EXPECT_FLOAT_EQ(static_cast<float>(rig.defaults->doubleForKey("filmSpeed")), 0.25f);
    rig.settle();
}

TEST_F(FullRedrawTest, FramesOfAFilmAreShownByTheMainThread)
{
    // This rig really draws, so its backend pointer is null. Its constructor also installs its own
    // defaults as the standard ones, which is why the film speed is set on drawing and not on the
    // fixture's rig.
    StoreRig drawing(ReplayEngine::Metal, false);
    for (int i = 0; i < 3; ++i)
        drawing.addStroke(replayStroke(8, 0, 1, { 20.0, 40.0 + 20 * i }));
    drawing.props().createFilm = true;
    drawing.defaults->setDouble("filmSpeed", 0);
    const int before = drawing.view->framesShown();
    drawing.redraw().redraw();
    // Waits for the queue alone. settle() would also carry out the finish, and the frames still
    // posted to the main loop could not be told from frames shown by the queue.
    drawing.redraw().queue().waitUntilIdle();
    EXPECT_EQ(drawing.view->framesShown(), before) << "nothing reaches the view from the queue";
    RunLoop::main().drainPosted();
    EXPECT_GT(drawing.view->framesShown(), before + 3) << "a film frame every two segments";
    drawing.settle();
}

TEST_F(FullRedrawTest, InputAndUndoWaitForTheFinish)
{
    addStrokes(3);
    // Leaves two strokes and one to redo, so both commands have something to act on.
    rig.store->undo();
    ASSERT_EQ(rig.lists().strokes.size(), 2u);
    rig.redraw().redraw();
    rig.store->undo();
    rig.store->redo();
    EXPECT_EQ(rig.lists().strokes.size(), 2u);
    EXPECT_EQ(rig.lists().redostrokes.size(), 1u);
    rig.settle();
    rig.store->redo();
    EXPECT_EQ(rig.lists().strokes.size(), 3u);
}

// A load never replaces the stroke list under a running replay: it waits
// for the finish, and then replays the loaded drawing itself.
TEST_F(FullRedrawTest, LoadsWaitUntilTheReplayEnds)
{
    addStrokes(3);
    const std::string strokes = DocumentWriter::strokeText({ replayStroke(5), replayStroke(6) });
    rig.redraw().redraw();
    rig.store->doRecoverFromGroup(std::nullopt, strokes);
    EXPECT_EQ(rig.lists().strokes.size(), 3u);
    // Covers the running replay, the load held back until its finish, and the replay the load then
    // starts.
    rig.settle();
    EXPECT_EQ(rig.lists().strokes.size(), 2u);
    EXPECT_EQ(rig.redraw().accepted(), 2) << "the load's own replay";
    EXPECT_EQ(rig.journalText(), strokes);
}

// The film command clears the canvas, blocks input and replays 3 s later on
// the queue; it is ignored while a replay runs and a redraw requested in
// the 3 s is dropped.
TEST_F(FullRedrawTest, TheFilmCommand)
{
    addStrokes(2);
    rig.redraw().redraw();
    rig.store->replay();
    EXPECT_EQ(rig.redraw().dropped(), 1);
    rig.settle();

    // The redraw above may have cleared too, so the command's own clear is counted from here.
    const int clears = rig.backend->clearAlls;
    rig.backend->segments = 0;
    rig.store->replay();
    EXPECT_EQ(rig.backend->clearAlls, clears + 1);
    EXPECT_TRUE(rig.props().fullBlock);
    rig.redraw().redraw();
    rig.store->replay();
    EXPECT_EQ(rig.redraw().dropped(), 3);
    // At 2.9 s the delay has not run out and settle() returns with nothing drawn; the next 0.2 s
    // passes the 3 s mark, and two strokes give 6 segments.
    advance(2.9);
    rig.settle();
    EXPECT_EQ(rig.backend->segments, 0);
    advance(0.2);
    rig.settle();
    EXPECT_EQ(rig.backend->segments, 2 * 3);
    EXPECT_FALSE(rig.props().fullBlock);
    EXPECT_FALSE(rig.view->redrawInProcess);
}

TEST_F(FullRedrawTest, RefusedWhileTheRecoveryOfferIsUp)
{
    rig.redraw().setRefusing(true);
    rig.redraw().redraw();
    rig.redraw().redrawSilent();
    EXPECT_EQ(rig.redraw().accepted(), 0);
    // A refused request has no finish to lift the block, so it must not set it.
    EXPECT_FALSE(rig.props().fullBlock);
}

TEST_F(FullRedrawTest, DesignModeOnlyPresentsInsteadOfReplaying)
{
    addStrokes(1);
    rig.defaults->setBool("design", true);
    rig.redraw().redrawIfNotDesignMode();
    EXPECT_EQ(rig.redraw().accepted(), 0);
    rig.defaults->setBool("design", false);
    rig.redraw().redrawIfNotDesignMode();
    EXPECT_EQ(rig.redraw().accepted(), 1);
    rig.settle();
}

// A film at the first-launch speed (0.6 as a float): a present every 1202
// segments with the Metal engine, every 122 with OpenGL ES.
class FilmStepCount : public VirtualTimeTest, public ::testing::WithParamInterface<ReplayEngine> {};

TEST_P(FilmStepCount, AtTheFirstLaunchSpeed)
{
    StoreRig rig(GetParam());
    rig.addStroke(replayStroke(6));
    rig.defaults->setDouble("filmSpeed", 0.6f);
    rig.props().createFilm = true;
    rig.redraw().redraw();
    rig.settle();
    EXPECT_EQ(rig.store->strokeReplay().maxStepCount, GetParam() == ReplayEngine::Metal ? 1201 : 121);
    // One six-sample stroke adds three steps, far below either limit, so the count is still
    // standing at the end.
    EXPECT_EQ(rig.store->strokeReplay().stepCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, FilmStepCount, ::testing::Values(ReplayEngine::Metal, ReplayEngine::Legacy),
    replayEngineName);

} // namespace
