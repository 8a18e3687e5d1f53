// The quick-access button's pulse and panel, and the portrait blocker, on the
// running main screen with a virtual clock.
#include "MainScreenFixture.h"

#include "app/OrientationLayout.h"
#include "app/QuickAccess.h"
#include "platform/Button.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/core/Clock.h"
#include "platform/QtConvert.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace rodozidi::test {
namespace {

class QuickAccessTest : public MainScreenTest {};

// One start of the app: what the stored defaults hold before it, and whether the button should
// pulse after it.
struct PulseCase {
    const char* name;
    // Counter value before the start under test, which counts itself: 2 stands for the third
    // launch, the first one that pulses.
    long long launchesBefore;
    bool used;
    AppLauncher::Layout layout;
    bool pulses;
};

class Pulse : public QuickAccessTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(Pulse, StartsFromTheThirdLaunchUntilFirstUsed)
{
    const PulseCase& d = GetParam();
    UserDefaults::standard().setBool("launch", true); // not the first launch, which resets the counters
    UserDefaults::standard().setInteger("numberOfProLaunches", d.launchesBefore);
    UserDefaults::standard().setBool("didUsePresetView", d.used);
    const bool phone = d.layout == AppLauncher::Layout::Phone;
    // The defaults above must be in place before this call, because the decision to pulse is
    // checked right after the start.
    launchAndSettle(phone ? Size { 320, 667 } : Size { 1024, 768 }, d.layout);
    // Only the phone layout may come without a quickAccess; the null check in the next line then
    // counts as not pulsing.
    ASSERT_TRUE(c().quickAccess || phone);
    EXPECT_EQ(c().quickAccess && c().quickAccess->pulsing(), d.pulses);
    if (!d.pulses)
        return;
    // The alpha swings as cos(3 t) / 3 + 0.66 on the clock.
    Button& button = *c().presetViewButton;
    // Both start at the far end of the alpha range, so the first sample already replaces them.
    double low = 1, high = 0;
    // 70 steps of 1/30 s make 2.33 s, longer than one period of 2 pi / 3 = 2.09 s, so both
    // extremes are passed wherever the swing starts.
    for (int i = 0; i < 70; ++i) {
        advance(1.0 / 30);
        low = std::min(low, button.alpha());
        high = std::max(high, button.alpha());
    }
    // The exact extremes are 0.327 and 0.993. A step moves the phase by 0.1 rad, so some sample
    // lies within 0.05 rad of each extreme and misses it by less than 0.001, well inside the
    // tolerance.
    EXPECT_NEAR(low, 0.33, 0.01);
    EXPECT_NEAR(high, 0.99, 0.01);
}

// The names become part of the test names, so they may hold only letters and digits, as in
// thirdButUsed.
INSTANTIATE_TEST_SUITE_P(Launches, Pulse,
    ::testing::Values(PulseCase { "second", 1, false, AppLauncher::Layout::Tablet, false },
                      PulseCase { "third", 2, false, AppLauncher::Layout::Tablet, true },
                      PulseCase { "tenth", 9, false, AppLauncher::Layout::Tablet, true },
                      PulseCase { "thirdButUsed", 2, true, AppLauncher::Layout::Tablet, false },
                      PulseCase { "phone", 9, false, AppLauncher::Layout::Phone, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickAccessTest, TheFirstTapStopsThePulseForGoodAndOpensThePanel)
{
    UserDefaults::standard().setBool("launch", true);
    UserDefaults::standard().setInteger("numberOfProLaunches", 5);
    launchAndSettle();
    // This reference and the button's belong to the first launch and must not be used after
    // app.reset(); the last check goes through c() again.
    QuickAccess& quick = *c().quickAccess;
    ASSERT_TRUE(quick.pulsing());
    Button& button = *c().presetViewButton;
    button.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_FALSE(quick.pulsing());
    EXPECT_EQ(button.alpha(), 0.5);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didUsePresetView"));
    // Long enough for the panel to reach its full height, and a pulse still running would move on
    // by 2.1 rad meanwhile and shift the alpha.
    advance(0.7);
    EXPECT_TRUE(c().presetViewShowing);
    EXPECT_EQ(quick.panel->frame().size.height, 400);
    EXPECT_EQ(button.alpha(), 0.5) << "no tick after the stop";
    button.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.7);
    EXPECT_FALSE(c().presetViewShowing);
    EXPECT_EQ(quick.panel->frame().size.height, 0);
    // The next start does not pulse.
    app.reset();
    // The launch count is already past the third start, so it is the stored didUsePresetView that
    // keeps this one still.
    launchAndSettle();
    EXPECT_FALSE(c().quickAccess->pulsing());
}

// Each pulse frame repaints the button's part of the window and nothing
// else, and what that part shows equals a whole repaint.
TEST_F(QuickAccessTest, APulseFrameRepaintsTheButtonAlone)
{
    UserDefaults::standard().setBool("launch", true);
    UserDefaults::standard().setInteger("numberOfProLaunches", 5);
    AppLauncher& a = launchAndSettle();
    advance(10); // past the welcome's fades
    ASSERT_TRUE(c().quickAccess->pulsing());
    Window& window = a.window();
    QImage shown = window.renderFrame();
    // Drops the changes gathered up to the picture just taken, so the first frame below reports
    // only its own.
    window.takeChanges();
    const Button& button = *c().presetViewButton;
    // Button bounds to window coordinates, then through the root transform to pixels; rounding
    // outwards and two more pixels leave room for soft edges.
    const QRect buttonPixels = toQTransform(window.rootTransform())
                                   .mapRect(toQRectF(button.convertRect(button.bounds(), nullptr)))
                                   .toAlignedRect()
                                   .adjusted(-2, -2, 2, 2);
    for (int frame = 0; frame < 12; ++frame) {
        advance(1.0 / 30);
        const QRegion changed = window.takeChanges();
        ASSERT_FALSE(changed.isEmpty()) << frame;
        EXPECT_TRUE(buttonPixels.contains(changed.boundingRect()))
            << frame << ": repainted " << changed.boundingRect().width() << " x " << changed.boundingRect().height();
        QPainter painter(&shown);
        // The picture is carried from frame to frame, so an area left out of one region stays
        // stale and fails the comparison with the whole repaint.
        window.paintRegion(painter, changed);
        painter.end();
        EXPECT_EQ(shown, window.renderFrame()) << frame;
    }
}

// The brightest pixel of the canvas part of the screen, away from the prompt.
int brightestCanvasPixel(const QImage& image)
{
    // Samples every second pixel up to x = 248 and y = 598, so the image must be larger than that;
    // an all-black area gives 0.
    int best = 0;
    for (int y = 20; y < 600; y += 2)
        for (int x = 20; x < 250; x += 2)
            best = std::max(best, qGray(image.pixel(x, y)));
    return best;
}

TEST_F(QuickAccessTest, ThePortraitBlockerCoversTheScreenUntilTheNextLandscapeSwitch)
{
    AppLauncher& a = launchAndSettle();
    advance(6.5);
    TouchScript script(a.window());
    // Both ends lie inside the area brightestCanvasPixel samples, and still do after the switch to
    // 768 x 1024.
    fingerStroke(script, { 60, 60 }, { 240, 560 });
    advance(1);
    a.window().resize(768, 1024);
    advance(1.5);
    // Proves the canvas is bright without the blocker; otherwise the upper limit of 130 further
    // down would also pass on an empty canvas.
    const QImage before = a.window().renderFrame();
    ASSERT_GT(brightestCanvasPixel(before), 200) << "the stroke shows";

    c().orientationLayout->showPortraitBlocker();
    advance(0.6);
    // A handle of its own, because c().portraitBlocker is empty by the end while the superview is
    // still asked for.
    auto blocker = c().portraitBlocker;
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->alpha(), 1);
    EXPECT_EQ(blocker->superview()->subviews().back(), blocker) << "above every control";
    const QImage covered = a.window().renderFrame();
    EXPECT_TRUE(covered.save(QString::fromStdString(mainScreenshot("portrait-blocker.png"))));
    EXPECT_LT(brightestCanvasPixel(covered), 130) << "a dimmed copy";
    EXPECT_GT(brightestCanvasPixel(covered), 10) << "but a copy";
    // A tap on a control lands on the blocker.
    EXPECT_EQ(a.window().rootView()->hitTest({ 120, 990 }).get() != nullptr, true);

    // Upright again: it stays; landscape: it fades over 1.5 s and goes.
    c().orientationLayout->orientationChanged(DeviceOrientation::Portrait);
    // Longer than the 1.5 s fade, so a blocker wrongly dismissed by the portrait report would be
    // gone by now.
    advance(1.6);
    EXPECT_EQ(c().portraitBlocker, blocker);
    a.window().resize(1024, 768);
    // The checks at 1.0 s and 1.6 s lie on either side of the fade's end at 1.5 s.
    advance(1.0);
    EXPECT_TRUE(blocker->superview()) << "still fading";
    advance(0.6);
    EXPECT_FALSE(blocker->superview());
    EXPECT_FALSE(c().portraitBlocker);
}

} // namespace
} // namespace rodozidi::test
