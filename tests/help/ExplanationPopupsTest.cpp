// The explanation pop-ups and the explanation button: which page opens in
// which language and layout, the pop-up's re-layout when the tablet turns,
// the once-only egg explanation, the button's fade-in, hold and fade-out as
// seen on screen, and pictures of the pop-up on a tablet both ways and on a
// phone.
#include "help/ExplanationPopups.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rodozidi::test {
namespace {

// Opens the explanation pop-ups and their button over a small fake view tree and checks pages,
// frames, timing and pixels. The host supplies a root, a wrapper and a pen panel;
// ExplanationPopups holds on to that host, so the popups are destroyed before it throughout. Tests
// usually call make for a device, use an opener, step the time with advance and then read the
// views in window coordinates. The fixture's in-memory defaults outlast a new make, so what one
// popups object stores there is still present for the next within the same test.
class RecordingExplainHost final : public ExplainHost {
public:
    std::shared_ptr<View> root, wrapper, controls;
    bool isPortrait { false };

    explicit RecordingExplainHost(const std::shared_ptr<View>& windowRoot) { attach(windowRoot); }
    // Adds a new wrapper to the given root and never takes it out again. A test that calls make
    // repeatedly must therefore compare subview counts with one taken after the latest make, not
    // with a fixed number.
    void attach(const std::shared_ptr<View>& windowRoot)
    {
        root = windowRoot;
        wrapper = View::make<View>(root->bounds());
        wrapper->opaque = false;
        // The panel starts at y 100, below the explanation button's frame, which ends at 45. Its
        // colour averages about 119, which brightShare counts as bright, so an overlap would spoil
        // the button's measurements.
        controls = View::make<View>(Rect { 10, 100, 60, 500 });
        controls->setBackgroundColor(Color { 0.3f, 0.3f, 0.8f, 1 });
        root->addSubview(wrapper);
        wrapper->addSubview(controls);
    }
    View* rootView() override { return root.get(); }
    View* noRotateWrapper() override { return wrapper.get(); }
    bool portrait() const override { return isPortrait; }
    View* myControls() override { return controls.get(); }
    std::string headFont() const override { return "Helvetica"; }
};

std::filesystem::path explainShotFolder()
{
    // The folder lies beside the test bundle and is created on demand, because saving an image
    // does not create missing folders.
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    std::filesystem::create_directories(dir);
    return dir;
}

// Converts to window coordinates, the ones pixels are read in. A view's frame alone is relative to
// its superview and would not do for nested views.
Rect onScreen(const View& view) { return view.convertRect(view.bounds(), nullptr); }

class ExplanationPopupsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        LocalizedStrings::setLanguage("en");
        // The fixture is built anew for each test, so the egg flag starts unset and no test
        // depends on what another one stored.
        UserDefaults::installStandard(defaults);
        window->rootView()->setBackgroundColor(Color { 0.2f, 0.5f, 0.2f, 1 }); // the drawing beneath
    }
    void TearDown() override
    {
        popups.reset();
        host.reset();
        UserDefaults::installStandard(nullptr);
        // The language is global and the page test ends on a German case, so it is put back for
        // whatever runs next.
        LocalizedStrings::setLanguage("en");
        WindowTest::TearDown();
    }
    void make(ExplainDevice device)
    {
        // The old popups must go first: assigning a new host destroys the old one, which they
        // still refer to.
        popups.reset();
        host = std::make_unique<RecordingExplainHost>(window->rootView());
        popups = std::make_unique<ExplanationPopups>(*host, device);
    }
    // The share of bright pixels in a frame of the window.
    double brightShare(const QImage& shot, const Rect& r)
    {
        int bright = 0, all = 0;
        for (int y = static_cast<int>(r.minY()); y < r.maxY(); ++y)
            for (int x = static_cast<int>(r.minX()); x < r.maxX(); ++x, ++all) {
                const Rgba p = pixelAt(shot, x, y);
                // The limit of 110 lies between background and content: the green root averages
                // (51 + 127 + 51) / 3, about 76, and does not count, while white text does.
                bright += (p.r + p.g + p.b) / 3 > 110;
            }
        // An empty frame gives 0 instead of a division by zero.
        return all ? static_cast<double>(bright) / all : 0;
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    std::unique_ptr<RecordingExplainHost> host;
    std::unique_ptr<ExplanationPopups> popups;
};

TEST_F(ExplanationPopupsTest, EachOpenerShowsItsPageInItsLanguageAndLayout)
{
    struct Case {
        const char* language;
        bool phone;
        // A pointer to the opener lets one loop run all of them through the same checks.
        void (ExplanationPopups::*open)();
        const char* page;
        const char* head;
    };
    // German puts "de." before the file name and the phone puts "iP" before the extension, so the
    // egg page on a German phone is de.EggDociP.html.
    for (const Case& c : { Case { "en", false, &ExplanationPopups::explainHyp, "HypDoc.html", "Hyp_Head" },
                           Case { "de", false, &ExplanationPopups::explainHyp, "de.HypDoc.html", "Hyp_Head" },
                           Case { "en", false, &ExplanationPopups::explainLocal, "LocalDoc.html", "Local_Head" },
                           Case { "de", false, &ExplanationPopups::explainEgg, "de.EggDoc.html", "Egg_Head" },
                           Case { "en", true, &ExplanationPopups::explainEgg, "EggDociP.html", "Egg_Head" },
                           Case { "de", true, &ExplanationPopups::explainEgg, "de.EggDociP.html", "Egg_Head" } }) {
        SCOPED_TRACE(std::string(c.language) + " " + c.page);
        LocalizedStrings::setLanguage(c.language);
        EXPECT_NE(localized(c.head), c.head) << "the heading has its text";
        make({ c.phone, false });
        (popups.get()->*c.open)();
        ASSERT_TRUE(popups->inHypExplain());
        ASSERT_NE(popups->page(), nullptr);
        EXPECT_EQ(std::filesystem::path(popups->page()->currentPath()).filename(), c.page);
        EXPECT_EQ(popups->backdrop()->superview(), host->root.get());
        EXPECT_EQ(onScreen(*popups->backdrop()).size,
                  c.phone ? (Size { 350, 700 }) : (Size { 1024, 768 }));
        // Only the phone has a demand on the order: its close button must be the topmost view of
        // the panel. The tablet branch compares the last view with itself. The cast gives both
        // branches the same pointer type.
        EXPECT_EQ(popups->panel()->subviews().back().get(), c.phone ? static_cast<View*>(popups->closeButton())
                                                                     : popups->panel()->subviews().back().get());
        advance(0.4);
        EXPECT_DOUBLE_EQ(host->controls->alpha(), 0) << "the pen panel gives way";
        popups->returnFromHypExplain();
        advance(0.4);
        EXPECT_FALSE(popups->inHypExplain());
        EXPECT_EQ(popups->backdrop(), nullptr);
        // Opening faded the pen panel to 0, so closing has to bring it back completely or the user
        // would be left without it.
        EXPECT_DOUBLE_EQ(host->controls->alpha(), 1);
    }
}

TEST_F(ExplanationPopupsTest, AMissingPageStillOpensAndClosesByItsButton)
{
    make({});
    popups->explainSomething("Hyp_Head", "NoSuchDoc");
    ASSERT_NE(popups->page(), nullptr);
    // The web view is still created for a missing page; the empty path is what shows that nothing
    // was found.
    EXPECT_TRUE(popups->page()->currentPath().empty());
    advance(0.4);
    // The tap takes window coordinates, so the point inside the button is converted first. Going
    // through a touch proves that the button is reachable and connected, which a direct call to
    // returnFromHypExplain would not.
    script->tap(popups->closeButton()->convertPoint({ 30, 30 }, nullptr));
    advance(0.4);
    EXPECT_FALSE(popups->inHypExplain());
    EXPECT_EQ(host->root->subviews().size(), 1u) << "only the wrapper is left";
}

TEST_F(ExplanationPopupsTest, TurningTheTabletReplacesTheOpenPopupAndThePhoneKeepsItsOwn)
{
    // In every orientation and screen the page lies in the panel, the bottom
    // fade ends where the page ends and the close button sits in the panel's
    // top right corner.
    struct Case {
        bool portrait, zoll11;
        Size panel;
    };
    for (const Case& c : { Case { false, false, { 1024, 768 } }, Case { false, true, { 1024, 715 } },
                           Case { true, false, { 768, 1024 } }, Case { true, true, { 715, 1024 } } }) {
        SCOPED_TRACE(std::to_string(c.portrait) + std::to_string(c.zoll11));
        make({ false, c.zoll11 });
        // A new host reports landscape, so each case opens that way. The portrait cases then get
        // their frames from adaptHypExplain alone.
        popups->explainHyp();
        host->isPortrait = c.portrait;
        popups->adaptHypExplain();
        const Rect panel = onScreen(*popups->panel());
        const Rect page = onScreen(*popups->page());
        const Rect fade = onScreen(*popups->bottomFade());
        const Rect close = onScreen(*popups->closeButton());
        EXPECT_EQ(panel.size, c.panel);
        EXPECT_EQ(onScreen(*popups->backdrop()).size, c.panel);
        EXPECT_TRUE(panel.contains(page.origin) && page.maxX() <= panel.maxX() && page.maxY() <= panel.maxY());
        EXPECT_NEAR(fade.maxY(), page.maxY(), 2.5);
        EXPECT_TRUE(close.maxX() <= panel.maxX() && close.maxX() > panel.maxX() - 30) << close.maxX();
        EXPECT_LT(close.minY(), 20);
        // The computed placement must agree with the laid-out panel. Turning swaps the sides, so
        // 1024 by 715 becomes 715 by 1024.
        EXPECT_EQ(explainPlacement(c.portrait, c.zoll11).panel.size, c.panel);
        popups->returnFromHypExplain();
        // No time has passed since the closing call, so this turn arrives before the fade-out has
        // run and adaptHypExplain has to cope with that.
        host->isPortrait = !c.portrait;
        popups->adaptHypExplain(); // closed: nothing moves, nothing fails
        advance(0.4);
    }
    make({ true, false });
    popups->explainEgg();
    const Rect before = onScreen(*popups->panel());
    popups->adaptHypExplain();
    EXPECT_EQ(onScreen(*popups->panel()), before) << "the phone pop-up keeps its frames";
}

TEST_F(ExplanationPopupsTest, TheEggIsExplainedOnceThenOffersItsButton)
{
    make({});
    popups->perhapsExplainEgg();
    EXPECT_TRUE(popups->inHypExplain()) << "the first use opens the pop-up at once";
    EXPECT_TRUE(defaults->boolForKey(ExplanationPopups::kEggExplainedKey));
    // Counted while the pop-up is open, which does not distort the number because its backdrop
    // hangs on the root view and not on the wrapper.
    const size_t wrapperViews = host->wrapper->subviews().size();
    popups->returnFromHypExplain();
    advance(0.4);
    popups->perhapsExplainEgg();
    EXPECT_FALSE(popups->inHypExplain()) << "later uses show the button instead";
    EXPECT_EQ(host->wrapper->subviews().size(), wrapperViews + 1);
    // The hyperbolic button shows on tablets only; the phone's egg button lies on the root view.
    make({ true, false });
    // Both counts are taken after make, which has just added a new wrapper to the root.
    const size_t phoneWrapper = host->wrapper->subviews().size();
    const size_t phoneRoot = host->root->subviews().size();
    popups->triggerHypExplanation();
    EXPECT_EQ(host->wrapper->subviews().size(), phoneWrapper);
    popups->triggerEggExplanation();
    EXPECT_EQ(host->root->subviews().size(), phoneRoot + 1);
}

TEST_F(ExplanationPopupsTest, TheButtonFadesInHoldsFadesOutAndGoesAndATapOpensThePopup)
{
    using TL = ExplainButtonTimeline;
    make({});
    popups->triggerHypExplanation();
    const Rect button { 5, 5, 40, 40 };
    // Measures the picture's own bright share, so that the steps below can demand a fraction of it
    // and do not depend on how bright the image is. The probe sits at x 100, clear of the button
    // at 5 to 45, and is removed again before the steps begin.
    const double full = [&] {
        // The image drawn at full strength, for comparison.
        auto probe = Button::create(ButtonType::Custom);
        probe->setImage(Image::named("Explain.png"), ControlState::Normal);
        probe->setFrame({ 100, 5, 40, 40 });
        host->root->addSubview(probe);
        const QImage shot = window->renderFrame();
        probe->removeFromSuperview();
        return brightShare(shot, { 100, 5, 40, 40 });
    }();
    // With hardly any bright pixels in the picture itself, 30 percent of it would no longer tell
    // shown from hidden.
    ASSERT_GT(full, 0.05);
    struct Step {
        double at; // seconds since the call
        bool shown, present;
    };
    double t = 0;
    for (const Step& s : { Step { 0.25, false, true }, Step { TL::kShown + 0.1, true, true }, Step { 9.5, true, true },
                           Step { TL::kRemoved - 0.05, false, true }, Step { TL::kRemoved + 0.1, false, false } }) {
        SCOPED_TRACE(s.at);
        // The steps hold times since the call, but advance takes a duration, so only the
        // difference is passed on. The steps must therefore stay in ascending order.
        advance(s.at - t);
        t = s.at;
        const QImage shot = window->renderFrame();
        const double share = brightShare(shot, button);
        if (s.shown)
            EXPECT_GT(share, full * 0.3);
        else
            EXPECT_LT(share, full * 0.3);
        EXPECT_EQ(host->wrapper->subviews().size(), s.present ? 2u : 1u); // the pen panel and the button
        if (s.at > TL::kShown && s.at < 10) {
            script->tap({ 25, 25 });
            advance(0.01);
            // The tap used up 0.01 seconds of the button's timeline. Adding them here keeps the
            // next step at its exact time.
            t += 0.01;
            EXPECT_TRUE(popups->inHypExplain()) << "a tap opens the pop-up";
            // The pop-up is closed again so that it does not cover the button in the next picture;
            // the button's own timeline runs on regardless of the tap.
            popups->returnFromHypExplain();
        }
    }
}

TEST_F(ExplanationPopupsTest, PicturesShowThePanelHeadingPageAndClose)
{
    struct Case {
        const char* file;
        bool phone, portrait;
        int width, height;
    };
    for (const Case& c : { Case { "explain-tablet-landscape.png", false, false, 1024, 768 },
                           Case { "explain-tablet-portrait.png", false, true, 768, 1024 },
                           Case { "explain-phone.png", true, false, 350, 700 } }) {
        SCOPED_TRACE(c.file);
        // Each case needs a window of its own size, so make, which attaches to the fixture's
        // window, is not used here.
        Window own(Size { static_cast<double>(c.width), static_cast<double>(c.height) }, false);
        own.resize(c.width, c.height);
        own.rootView()->setBackgroundColor(Color { 0.2f, 0.5f, 0.2f, 1 });
        popups.reset();
        host = std::make_unique<RecordingExplainHost>(own.rootView());
        // Set before opening, so the pop-up is laid out for this orientation from the start,
        // without adaptHypExplain.
        host->isPortrait = c.portrait;
        popups = std::make_unique<ExplanationPopups>(*host, ExplainDevice { c.phone, false });
        popups->explainEgg();
        advance(0.5);
        const QImage shot = own.renderFrame();
        ASSERT_TRUE(shot.save(QString::fromStdString((explainShotFolder() / c.file).string())));
        const Rect panel = onScreen(*popups->panel());
        // The grey border, the dark panel, the orange heading, the page's text and the cross.
        EXPECT_TRUE(colorNear(shot, panel.minX() + 1, panel.midY(), { 153, 153, 153, 255 }, 20));
        int orange = 0;
        // Searches 45 rows by 190 columns near the panel's top left corner, 8550 pixels, of which
        // more than 30 must be orange.
        for (int y = static_cast<int>(panel.minY()) + 35; y < panel.minY() + 80; ++y)
            for (int x = static_cast<int>(panel.minX()) + 10; x < panel.minX() + 200; ++x) {
                const Rgba p = pixelAt(shot, x, y);
                // Low blue rules out white text and the grey border, and the range for green keeps
                // out pure red and bright yellow.
                orange += p.r > 180 && p.g > 100 && p.g < 190 && p.b < 100;
            }
        EXPECT_GT(orange, 30) << "the heading";
        // The inset leaves out the page's edges, so that the brightness comes from its inner part.
        EXPECT_GT(brightShare(shot, onScreen(*popups->page()).insetBy(10, 40)), 0.01) << "the page's text";
        EXPECT_GT(brightShare(shot, onScreen(*popups->closeButton())), 0.03) << "the cross";
        popups->returnFromHypExplain();
        advance(0.4);
        // Popups and host refer to views of this round's window, so they are released before it is
        // destroyed at the end of the round.
        popups.reset();
        host.reset();
    }
}

} // namespace
} // namespace rodozidi::test
