// The main screen's tool column: the tools button slides it in and out, its
// sphere button reaches the engine, and it looks right on every device.
#include "MainScreenFixture.h"

#include "app/MainCommands.h"
#include "app/MainToolColumn.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/Button.h"
#include "platform/Window.h"

#include <QImage>

namespace rodozidi {
namespace {

using test::MainScreenTest;
using test::mainScreenshot;

// Drives the tool column by sending touch-up events straight to its buttons, then moving the clock
// until the animation has settled. Each result is checked in up to three places that have to
// agree: the flags of the screen, column and engine, the place of the views in the tree, and the
// pixels of rendered frames. Every test launches the app first, because the helpers reach the
// screen through it. Frames that are compared are first brought to one pixel format.
class MainToolColumnTest : public MainScreenTest {
protected:
    // The same press opens a closed column and closes an open one, so the tests call it in pairs.
    // The wait covers the slide's delay and duration plus 0.3 seconds; a shorter one would leave
    // the transforms in mid-slide and fail the exact comparisons that follow.
    void pressTools()
    {
        c().proButton.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(ToolColumn::kSlideDuration + ToolColumn::kSlideDelay + 0.3);
    }
    // How many pixels of the window's right strip differ between two frames.
    static int changedPixels(const QImage& a, const QImage& b, int fromX)
    {
        // The loops run over the size of a, so b must be at least as large. With a window 1024
        // wide and fromX at 768, the last 256 columns are counted. A pixel counts once however
        // slight its difference, which is why callers compare against thresholds.
        int changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = fromX; x < a.width(); ++x)
                changed += a.pixel(x, y) != b.pixel(x, y);
        return changed;
    }
};

TEST_F(MainToolColumnTest, ToolsButtonSlidesTheColumnInAndOut)
{
    AppLauncher& a = launchAndSettle();
    MainToolColumn& tools = *c().toolColumn;
    View* column = tools.columnView();
    ASSERT_TRUE(column);
    View* controls = c().controlsPanel.lock().get();
    // Taken before the first press, this is the reference for both the open and the closed-again
    // frame.
    const QImage closed = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);

    pressTools();
    EXPECT_TRUE(c().proActive);
    EXPECT_TRUE(tools.column().proActive());
    EXPECT_TRUE(c().proButton.lock()->isSelected());
    EXPECT_EQ(column->superview(), controls) << "the column rides with the pen panel";
    EXPECT_TRUE(column->userInteractionEnabled);
    // The expected offsets come from the column itself, so the check follows its geometry and
    // needs no fixed numbers.
    EXPECT_DOUBLE_EQ(column->transform().tx, tools.column().columnShown().tx);
    EXPECT_DOUBLE_EQ(controls->transform().tx, tools.column().controlsShown().tx);
    // A faded ancestor would fade the column too, so the walk goes up through every superview.
    for (const View* v = column; v; v = v->superview())
        EXPECT_EQ(v->alpha(), 1) << "nothing between the column and the window is faded";
    EXPECT_EQ(tools.buttons().sphere->superview(), column);
    EXPECT_EQ(tools.buttons().eraser->superview(), controls) << "the eraser stays on the pen panel";
    const QImage open = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(changedPixels(closed, open, a.window().size().width * 3 / 4), 2000) << "the column shows on the right";
    EXPECT_TRUE(open.save(QString::fromStdString(mainScreenshot("tool-column-open-landscape.png"))));

    pressTools();
    EXPECT_FALSE(c().proActive);
    EXPECT_FALSE(tools.column().proActive());
    EXPECT_DOUBLE_EQ(column->transform().tx, tools.column().columnHidden().tx);
    EXPECT_FALSE(column->userInteractionEnabled) << "off the screen's edge it takes no touches";
    EXPECT_DOUBLE_EQ(controls->transform().tx, tools.column().controlsRest().tx);
    const QImage hidden = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);
    // Up to 199 differing pixels still pass as closed, against more than 2000 needed to count as
    // open.
    EXPECT_LT(changedPixels(closed, hidden, a.window().size().width * 3 / 4), 200) << "back as before";
}

TEST_F(MainToolColumnTest, SphereButtonTurnsTheSolidOnAndOff)
{
    AppLauncher& a = launchAndSettle();
    pressTools();
    Button& sphere = *c().toolColumn->buttons().sphere;
    // The button toggles, so the checks below hold only if the solid starts switched off.
    ASSERT_FALSE(a.paintView().properties().showSphere);
    sphere.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_TRUE(a.paintView().properties().showSphere);
    EXPECT_TRUE(c().sphereActive);
    EXPECT_TRUE(sphere.isSelected());
    sphere.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_FALSE(a.paintView().properties().showSphere);
    EXPECT_FALSE(c().sphereActive);
    EXPECT_FALSE(sphere.isSelected());
}

TEST_F(MainToolColumnTest, ColumnButtonsActOnThePaintView)
{
    AppLauncher& a = launchAndSettle();
    pressTools();
    MainToolColumn& tools = *c().toolColumn;
    tools.buttons().eraser->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // No time is advanced after the press: erase mode has to change within the button's action
    // itself.
    EXPECT_TRUE(a.paintView().properties().eraseMode);
    EXPECT_TRUE(c().commands->eraseMode());
    tools.buttons().eraser->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_FALSE(a.paintView().properties().eraseMode);
}

// The name labels a failure and ends the screenshot's file name, so two cases with one name would
// overwrite each other's picture.
struct ShotCase {
    const char* name;
    Size window;
    AppLauncher::Layout layout;
};

TEST_F(MainToolColumnTest, ScreenshotsWithTheColumnOpen)
{
    for (const ShotCase& shot : { ShotCase { "landscape", { 1024, 768 }, AppLauncher::Layout::Tablet },
                                  ShotCase { "portrait", { 768, 1024 }, AppLauncher::Layout::Tablet },
                                  ShotCase { "phone", { 320, 667 }, AppLauncher::Layout::Phone } }) {
        SCOPED_TRACE(shot.name);
        AppLauncher& a = launchAndSettle(shot.window, shot.layout);
        auto pro = (shot.layout == AppLauncher::Layout::Phone ? c().bulbBut : c().proButton).lock();
        ASSERT_TRUE(pro);
        // Only the tablet layouts need the press. The phone's tools button is already selected at
        // launch, and pressing it would switch the panel off.
        if (shot.layout == AppLauncher::Layout::Tablet) {
            const QImage before = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);
            pro->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            advance(1.5);
            const QImage after = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);
            // Counting from column 0 takes in the whole window, so the check doesn't depend on
            // where the tools appear in either orientation.
            EXPECT_GT(changedPixels(before, after, 0), 1000) << "the tools appear";
        }
        EXPECT_TRUE(pro->isSelected()) << "the phone shows its tool panel from the start";
        if (shot.layout == AppLauncher::Layout::Phone) {
            // The tools sit in the side boxes: open both to see them.
            c().symBut.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            // Both boxes are opened before the clock moves, so a single wait settles the two of
            // them.
            c().controlsBut.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            advance(1.5);
            EXPECT_TRUE(c().toolColumn->column().phonePanel().buttonsAdded());
            EXPECT_EQ(c().toolColumn->buttons().sphere->superview(), c().switchBox.lock().get());
        }
        const QImage shown = a.window().renderFrame();
        EXPECT_TRUE(shown.save(QString::fromStdString(mainScreenshot(std::string("tool-column-open-") + shot.name + ".png"))));
        // Ends this launch before the next case starts one with another size and layout; the
        // reference to the launcher must not be used after it.
        app.reset();
    }
}

} // namespace
} // namespace rodozidi
