// The main screen's start-up: the engine the settings choose, the root
// scale, the intro's timeline, and the main screen as a person sees it.
#include "MainScreenFixture.h"

#include "app/IntroSequence.h"
#include "app/MainBook.h"
#include "book/ExplanationView.h"
#include "app/MainViewStartup.h"
#include "app/MainToolColumn.h"
#include "modes/ModeControls.h"
#include "platform/Button.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "pen/MyControls.h"
#include "platform/Paths.h"
#include "platform/Slider.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "paint/document/DocumentJournal.h"

#include <QImage>

#include <filesystem>
#include <fstream>

namespace rodozidi::test {
namespace {

struct EngineCase {
    int startMode;
    const char* identifier; // the device, legacy or not
    bool metal;
};

class EngineChoice : public MainScreenTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineChoice, StartModeAndLegacyFlagPickTheEngine)
{
    const EngineCase& e = GetParam();
    UserDefaults::standard().setInteger("startMode", e.startMode);
    setenv("RODOZIDI_DEVICE_IDENTIFIER", e.identifier, 1);
    AppLauncher& a = launch();
    EXPECT_EQ(a.paintView().isMetal(), e.metal);
    // Exactly one paint view, at the bottom of the container, under the pen panel.
    auto wrapper = c().noRotateWrapper.lock();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->subviews().front().get(), &a.paintView());
    EXPECT_EQ(a.paintView().frame(), (Rect { 0, 0, 1024, 768 }));
    const auto& subs = wrapper->subviews();
    const auto panelAt = std::find(subs.begin(), subs.end(), c().controlsPanel.lock());
    EXPECT_NE(panelAt, subs.end());
}

INSTANTIATE_TEST_SUITE_P(Table, EngineChoice,
    ::testing::Values(EngineCase { 0, "iPad8,5", true }, EngineCase { 0, "iPad2,5", false },
                      EngineCase { 1, "iPad2,5", true }, EngineCase { 2, "iPad8,5", false },
                      EngineCase { 7, "iPad3,1", true }));

TEST_F(MainScreenTest, RootScaleFillsTheLongSideOrThePhoneWidth)
{
    EXPECT_DOUBLE_EQ(MainViewStartup::rootScaleFor({ 1366, 1024 }, false), 1366.0 / 1024);
    EXPECT_DOUBLE_EQ(MainViewStartup::rootScaleFor({ 1024, 1366 }, false), 1366.0 / 1024);
    EXPECT_DOUBLE_EQ(MainViewStartup::rootScaleFor({ 375, 667 }, true), 1.171875);
    AppLauncher& a = launch({ 1366, 1024 });
    EXPECT_NEAR(c().rootScale, 1366.0 / 1024, 1e-12);
    // The window fits the canvas whole: the shorter side may give a hair less.
    EXPECT_NEAR(a.window().rootTransform().a, c().rootScale, 1e-3) << "the canvas scales with the window";
}

TEST_F(MainScreenTest, IntroBlocksTouchesForTwoAndAHalfSecondsThenWelcomes)
{
    const double t0 = now();
    const auto at = [&](double t) { advance(t0 + t - now()); };
    const auto shown = [](const std::weak_ptr<View>& v) { return v.lock() && v.lock()->superview(); };
    AppLauncher& a = launch();
    TouchScript script(a.window());
    EXPECT_TRUE(a.paintView().properties().fullBlock);
    EXPECT_TRUE(shown(c().intro->splash())) << "the splash shows";
    auto panel = c().controlsPanel.lock();
    EXPECT_EQ(panel->transform(), AffineTransform::makeTranslation(400, 0)) << "the pen panel waits outside";
    // A stroke before the slide ends draws nothing.
    fingerStroke(script, { 200, 200 }, { 300, 260 });
    EXPECT_EQ(a.store().strokeCount(), 0);
    at(1.99);
    EXPECT_TRUE(shown(c().intro->splash()));
    at(2.01);
    EXPECT_FALSE(shown(c().intro->splash())) << "removed when its fade ends at 2 s";
    for (const auto& v : c().intro->welcome()) {
        ASSERT_TRUE(shown(v));
        EXPECT_EQ(v.lock()->alpha(), 0);
    }
    at(2.49);
    EXPECT_TRUE(a.paintView().properties().fullBlock) << "still blocked just before 2.5 s";
    EXPECT_FALSE(a.controls().on);
    at(2.51);
    EXPECT_FALSE(a.paintView().properties().fullBlock);
    EXPECT_TRUE(a.controls().on);
    EXPECT_EQ(panel->transform(), AffineTransform {});
    at(3.6);
    EXPECT_EQ(c().intro->welcome()[0].lock()->presentedAlpha(), 1) << "the first text at 3.5 s";
    EXPECT_LT(c().intro->welcome()[1].lock()->presentedAlpha(), 0.01) << "the second row from 4 s";
    at(5.1);
    for (const auto& v : c().intro->welcome())
        EXPECT_EQ(v.lock()->presentedAlpha(), 1);
    at(8.45);
    for (const auto& v : c().intro->welcome())
        EXPECT_TRUE(shown(v)) << "still there before 8.5 s";
    at(8.6);
    for (const auto& v : c().intro->welcome())
        EXPECT_FALSE(shown(v)) << "gone at 8.5 s";
    fingerStroke(script, { 200, 200 }, { 300, 260 });
    EXPECT_EQ(a.store().strokeCount(), 1) << "after the intro the canvas draws";
}

TEST_F(MainScreenTest, DrawingFoundAtStartIsOfferedAndNoWelcomeShows)
{
    const std::string folder = Paths::documentsFolder();
    std::ofstream(folder + "/" + DocumentJournal::kStrokeFile) << "WendeloData:\n" << std::string(200, 'x') << "\n";
    AppLauncher& a = launch();
    EXPECT_FALSE(a.store().recoveryOffer().isOpen()) << "not before the intro ends";
    advance(2.0);
    EXPECT_FALSE(a.store().recoveryOffer().isOpen());
    const auto welcome = c().intro->welcome();
    advance(0.6);
    EXPECT_TRUE(a.store().recoveryOffer().isOpen());
    for (const auto& v : welcome)
        EXPECT_TRUE(!v.lock() || !v.lock()->superview()) << "removed at once, never visible";
}

// A book opened while the intro runs keeps the screen: the welcome texts
// never draw over it, on either layout, whenever the book was opened.
TEST_F(MainScreenTest, WelcomeNeverShowsOverAnOpenBook)
{
    struct Case {
        Size window;
        AppLauncher::Layout layout;
        double openAt;
    };
    const Case cases[] = {
        { { 1024, 768 }, AppLauncher::Layout::Tablet, 1.0 }, { { 1024, 768 }, AppLauncher::Layout::Tablet, 3.0 },
        { { 320, 667 }, AppLauncher::Layout::Phone, 1.0 },   { { 320, 667 }, AppLauncher::Layout::Phone, 4.5 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.layout == AppLauncher::Layout::Phone ? "phone" : "tablet") + ", opened at "
                     + std::to_string(k.openAt) + " s");
        const double t0 = now();
        const auto at = [&](double t) { advance(t0 + t - now()); };
        AppLauncher& a = launch(k.window, k.layout);
        at(k.openAt);
        c().book->showMath();
        const auto book = c().book->book();
        for (double t = k.openAt + 0.25; t < 9; t += 0.25) {
            at(t);
            ASSERT_TRUE(book->superview()) << "the book stays open";
            bool welcomeDrawn = false;
            for (const auto& weak : c().intro->welcome())
                if (auto v = weak.lock(); v && v->superview() && !v->isHidden() && v->presentedAlpha() > 0.01)
                    welcomeDrawn = true;
            // Once at the time the welcome stands at full strength, and
            // whenever a welcome view is there to see.
            if (!welcomeDrawn && t != 5.0)
                continue;
            // On pixels: the screen is what it is without the welcome views.
            const QImage frame = a.window().renderFrame();
            std::vector<std::shared_ptr<View>> hidden;
            for (const auto& weak : c().intro->welcome())
                if (auto v = weak.lock(); v && !v->isHidden()) {
                    v->setHidden(true);
                    hidden.push_back(v);
                }
            const QImage without = a.window().renderFrame();
            for (const auto& v : hidden)
                v->setHidden(false);
            EXPECT_FALSE(welcomeDrawn) << "a welcome view is on screen at " << t << " s";
            EXPECT_TRUE(frame == without) << "the welcome draws over the book at " << t << " s";
        }
        app.reset();
    }
}

bool holdsABook(const View& view)
{
    if (dynamic_cast<const ExplanationView*>(&view))
        return true;
    for (const auto& sub : view.subviews())
        if (holdsABook(*sub))
            return true;
    return false;
}

// The first screen does not show the book, so the start does not build it:
// its first opening does, at the frame it always had, and the one book then
// stays for the run, on the page it was closed on.
TEST_F(MainScreenTest, TheBookIsBuiltWhenFirstOpened)
{
    struct Case {
        Size window;
        AppLauncher::Layout layout;
    };
    for (const Case& k : { Case { { 1024, 768 }, AppLauncher::Layout::Tablet },
                           Case { { 320, 667 }, AppLauncher::Layout::Phone } }) {
        const bool phone = k.layout == AppLauncher::Layout::Phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        launchAndSettle(k.window, k.layout);
        EXPECT_FALSE(c().book->book()) << "built at start";
        ASSERT_TRUE(c().view());
        EXPECT_FALSE(holdsABook(*c().view()));
        // The phone opens it with its own button, the tablet with the layout's.
        if (phone)
            c().book->phoneEntry()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        else
            c().book->showMath();
        advance(1.2);
        const auto book = c().book->book();
        ASSERT_TRUE(book);
        ASSERT_TRUE(book->superview());
        EXPECT_TRUE(holdsABook(*c().view()));
        EXPECT_EQ(book->frame(), (Rect { 0, 0, k.window.width, k.window.height }));
        EXPECT_NEAR(book->presentedAlpha(), 1, 1e-6);
        EXPECT_EQ(book->backview != nullptr, phone) << "the phone's backdrop comes with it";
        book->pageForward();
        advance(1.0);
        book->removeMe();
        advance(1.2);
        EXPECT_FALSE(book->superview());
        c().book->showMath();
        advance(1.2);
        EXPECT_EQ(c().book->book(), book) << "one book for the run";
        EXPECT_TRUE(book->superview());
        EXPECT_EQ(book->current, 1) << "on the page it was closed on";
        app.reset();
    }
}

// The main screen on both layouts and in portrait, as screenshots.
TEST_F(MainScreenTest, ScreenshotsOfTheMainScreen)
{
    struct Shot {
        const char* name;
        Size window;
        AppLauncher::Layout layout;
    };
    for (const Shot& shot : { Shot { "main-landscape", { 1024, 768 }, AppLauncher::Layout::Tablet },
                              Shot { "main-portrait", { 768, 1024 }, AppLauncher::Layout::Tablet },
                              Shot { "main-phone", { 320, 667 }, AppLauncher::Layout::Phone } }) {
        SCOPED_TRACE(shot.name);
        AppLauncher& a = launchAndSettle(shot.window, shot.layout);
        TouchScript script(a.window());
        c().p6mSwitch.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        // The new group redraws the canvas first; strokes wait for it.
        a.store().waitUntilIdle();
        advance(0.5);
        fingerStroke(script, { 120, 200 }, { 250, 330 });
        advance(6);
        const QImage frame = a.window().renderFrame();
        ASSERT_EQ(frame.size(), QSize(int(shot.window.width), int(shot.window.height)));
        EXPECT_TRUE(frame.save(QString::fromStdString(mainScreenshot(std::string(shot.name) + ".png"))));
        EXPECT_EQ(a.store().strokeCount(), 1) << "the stroke drew";
        app.reset();
        // The next start finds no drawing to offer back.
        std::filesystem::remove_all(Paths::documentsFolder());
        std::filesystem::create_directories(Paths::documentsFolder());
    }
}

} // namespace
} // namespace rodozidi::test
