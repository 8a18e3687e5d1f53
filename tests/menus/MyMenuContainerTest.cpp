// The six-tab tool menu: its build and look (with and without reduced
// transparency, on pixels), the entry operations' end states, the tab
// transitions over time, and the order of the messages each page receives.
#include "menus/MyMenuContainer.h"

#include "platform/Paths.h"
#include "platform/ViewRenderer.h"
#include "platform/VisualEffectView.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

void saveShot(const QImage& image, const std::string& name)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "menus";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(image.save(QString::fromStdString((dir / name).string())));
}

// Indexed by tab number, with pen at 1 and effects at 6; the names also begin the log lines.
const char* const kTabNames[] = { "none", "pen", "color", "back", "tools", "brush", "effects" };

class MenuContainerTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        VisualEffectView::setReduceTransparency(false);
        reset();
    }
    // A fresh main view and closed menu with recording pages.
    void reset()
    {
        log.clear();
        root = View::make<View>(Rect { 0, 0, 1024, 768 });
        root->setBackgroundColor(Color::white());
        menu = View::make<MyMenuContainer>(Rect { 267, 5, 450, 550 });
        // A closed menu is transparent; a show has to fade it up from here.
        menu->setAlpha(0);
        menu->setMasterView(root);
        // New and opaque for each reset, so an opacity of 0 later on comes from the menu fading
        // the pointer.
        arrow = View::make<View>(Rect { 0, 0, 20, 20 });
        arrow->setAlpha(1);
        for (int tab = MenuTabPen; tab <= MenuTabEffects; ++tab)
            menu->installPage(tab, recordingPage(tab));
    }
    void TearDown() override
    {
        VisualEffectView::setReduceTransparency(false);
        VirtualTimeTest::TearDown();
    }

    // A page that writes every message it gets, with its own model opacity
    // at that moment, to the log.
    MenuContainerPage recordingPage(int tab)
    {
        MenuContainerPage page;
        page.view = View::make<View>();
        // The hooks hold the view weakly, so they do not keep it alive; if it is gone, the line
        // ends in @-1.
        std::weak_ptr<View> view = page.view;
        const std::string name = kTabNames[tab];
        const auto note = [this, name, view](const std::string& what) {
            const auto v = view.lock();
            // int() drops the fraction, so @1 means full opacity and 0.7 would be logged as @0.
            log.push_back(name + "." + what + "@" + std::to_string(int(v ? v->alpha() : -1)));
        };
        page.setActive = [note](bool on) { note(on ? "setActive:YES" : "setActive:NO"); };
        page.setPenControls = [note] { note("setPenControls"); };
        page.update = [note] { note("update"); };
        // The arrow is looked up at the call, and every page gives the same one; the log shows
        // which page the menu asked.
        page.dynArrow = [this, note] {
            note("dynArrow");
            return arrow;
        };
        page.refreshArrowSilent = [note] { note("refreshArrowSilent"); };
        page.becameActive = [note] { note("becameActive"); };
        return page;
    }

    // The tab whose page and mark show; -1 when not exactly one does.
    int shownTab() const
    {
        // -1 stands for none so far and -2 for more than one. With pen and colour both showing,
        // shown goes from -1 to 1 to -2, stays there for the other tabs, and is returned as -1.
        int shown = -1;
        for (int tab = MenuTabPen; tab <= MenuTabEffects; ++tab) {
            const bool page = menu->page(tab).view->alpha() == 1;
            const bool mark = menu->mark(tab)->alpha() == 1;
            EXPECT_EQ(page, mark) << kTabNames[tab];
            if (page)
                shown = shown == -1 ? tab : -2;
        }
        return shown == -2 ? -1 : shown;
    }
    bool inMaster() const { return menu->superview() == root.get(); }

    std::shared_ptr<View> root, arrow;
    std::shared_ptr<MyMenuContainer> menu;
    std::vector<std::string> log;
};

// --- build ---------------------------------------------------------------

TEST_F(MenuContainerTest, BuildsSixTabsWithMarksBehindThemAndAClosedMenu)
{
    const Rect buttons[6] = { { 10, 10, 50, 40 }, { 80, 10, 40, 40 }, { 140, 10, 40, 40 },
                              { 200, 10, 40, 40 }, { 260, 10, 40, 40 }, { 320, 10, 40, 40 } };
    const Rect marks[6] = { { 0, 0, 70, 60 }, { 70, 0, 60, 60 }, { 130, 0, 60, 60 },
                            { 190, 0, 60, 60 }, { 250, 0, 60, 60 }, { 310, 0, 60, 60 } };
    // Subviews are ordered from back to front, so a lower index lies further behind.
    const auto& subviews = menu->subviews();
    const auto index = [&](const std::shared_ptr<View>& v) {
        return std::find(subviews.begin(), subviews.end(), v) - subviews.begin();
    };
    for (int tab = MenuTabPen; tab <= MenuTabEffects; ++tab) {
        SCOPED_TRACE(kTabNames[tab]);
        EXPECT_EQ(menu->tabButton(tab)->frame(), buttons[tab - 1]);
        EXPECT_DOUBLE_EQ(menu->tabButton(tab)->alpha(), 0.7);
        EXPECT_EQ(menu->mark(tab)->frame(), marks[tab - 1]);
        EXPECT_DOUBLE_EQ(menu->mark(tab)->alpha(), 0);
        EXPECT_LT(index(menu->mark(tab)), index(menu->tabButton(tab))) << "the mark lies below its button";
    }
    EXPECT_EQ(menu->closeButton()->frame(), (Rect { 400, 10, 40, 40 }));
    EXPECT_GT(index(menu->closeButton()), index(menu->tabButton(MenuTabEffects))) << "made last";
    EXPECT_EQ(menu->currentActive, MenuTabNone);
    EXPECT_TRUE(menu->clipsToBounds());
    ASSERT_TRUE(menu->blur());
    // First of the subviews, so the blur lies behind marks, buttons and pages.
    EXPECT_EQ(subviews.front(), menu->blur());
    EXPECT_FALSE(menu->backgroundColor());

    // The tab buttons switch with a cross-fade; the close button hides.
    menu->showMe();
    menu->tabButton(MenuTabEffects)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.4);
    EXPECT_EQ(menu->currentActive, MenuTabEffects);
    EXPECT_EQ(shownTab(), MenuTabEffects);
    menu->closeButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.6);
    EXPECT_FALSE(inMaster());
}

// The panel behind the tabs over two different backdrops: with reduced
// transparency it is opaque very dark grey, otherwise the backdrop shows
// through the blur.
TEST_F(MenuContainerTest, ReduceTransparencyMakesAnOpaqueDarkPanelWithoutBlur)
{
    for (const bool reduce : { false, true }) {
        SCOPED_TRACE(reduce ? "reduced" : "blurred");
        VisualEffectView::setReduceTransparency(reduce);
        auto panel = View::make<MyMenuContainer>(Rect { 20, 20, 450, 550 });
        EXPECT_EQ(bool(panel->blur()), !reduce);
        // The white backdrop's pixel first, then the red one's. With the panel at (20, 20) the
        // sample is its own point (385, 30), between the effects mark, which ends at 310 + 60 =
        // 370, and the close button, which starts at 400.
        std::vector<Rgba> seen;
        for (const Color backdrop : { Color(1, 1, 1), Color(1, 0, 0) }) {
            auto stage = View::make<View>(Rect { 0, 0, 490, 590 });
            stage->setBackgroundColor(backdrop);
            stage->addSubview(panel);
            panel->setAlpha(1);
            const QImage image = renderToImage(*stage, 1);
            // Both backdrops save under one name, so the file left over shows the red one.
            saveShot(image, std::string("panel_") + (reduce ? "reduced" : "blurred") + ".png");
            // Between the effects mark and the close button, in the tab row.
            seen.push_back(pixelAt(image, 20 + 385, 20 + 30));
        }
        if (reduce) {
            for (const Rgba& p : seen) {
                // 13 of 255 is about 0.05 grey; the same bounds for both backdrops mean nothing
                // shines through.
                EXPECT_NEAR(p.r, 13, 3);
                EXPECT_NEAR(p.g, 13, 3);
                EXPECT_NEAR(p.b, 13, 3);
            }
        } else {
            // White and red differ in green and blue but not in red, so the drop in green between
            // the two pictures has to come from the backdrop.
            EXPECT_GT(seen[0].g, seen[1].g + 20) << "the red backdrop shows through";
            EXPECT_GT(seen[1].r, seen[1].g + 20);
        }
    }
}

// --- entry operations ----------------------------------------------------

struct EntryCase {
    const char* name;
    // Operations pressed in turn; a word other than "color" and "pen" counts as tools.
    std::vector<const char*> presses;
    int active;
    bool open;
};

TEST_F(MenuContainerTest, EntryOperationsEndStates)
{
    // Colour and tools act as toggles on their own tab, while pen keeps an open pen tab open; over
    // another tab each of the three switches.
    const EntryCase cases[] = {
        { "colour opens", { "color" }, MenuTabColor, true },
        { "colour twice closes", { "color", "color" }, MenuTabNone, false },
        { "pen twice stays open", { "pen", "pen" }, MenuTabPen, true },
        { "tools twice closes", { "tools", "tools" }, MenuTabNone, false },
        { "tools over colour", { "color", "tools" }, MenuTabTools, true },
        { "colour over pen", { "pen", "color" }, MenuTabColor, true },
        { "pen over tools", { "tools", "pen" }, MenuTabPen, true },
        { "close then pen", { "color", "color", "pen" }, MenuTabPen, true },
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const char* press : c.presses) {
            const std::string p = press;
            if (p == "color")
                menu->colorPressed();
            else if (p == "pen")
                menu->penPressed();
            else
                menu->toolsPressed();
            // Lets the fade finish, so the next press meets a settled menu; presses during a fade
            // are tested further down.
            advance(0.6);
        }
        EXPECT_EQ(menu->currentActive, c.active);
        EXPECT_EQ(inMaster(), c.open);
        EXPECT_DOUBLE_EQ(menu->presentedAlpha(), c.open ? 1 : 0);
        if (c.open) {
            EXPECT_EQ(shownTab(), c.active);
        }
    }
}

TEST_F(MenuContainerTest, AClosedMenuFadesInAlreadyShowingTheRequestedPage)
{
    menu->toolsPressed();
    // Very early in the fade: the panel is almost transparent while page and mark are already at
    // 1, which shows that the page change is not animated here.
    advance(0.02);
    EXPECT_GT(menu->presentedAlpha(), 0);
    EXPECT_LT(menu->presentedAlpha(), 0.2);
    EXPECT_DOUBLE_EQ(menu->page(MenuTabTools).view->presentedAlpha(), 1);
    EXPECT_DOUBLE_EQ(menu->mark(MenuTabTools)->presentedAlpha(), 1);

    // Another entry while open: the page changes at once, the panel stays.
    advance(0.6);
    menu->colorPressed();
    EXPECT_DOUBLE_EQ(menu->page(MenuTabColor).view->presentedAlpha(), 1);
    EXPECT_DOUBLE_EQ(menu->page(MenuTabTools).view->presentedAlpha(), 0);
    EXPECT_DOUBLE_EQ(menu->presentedAlpha(), 1);
}

TEST_F(MenuContainerTest, TabButtonsCrossFadeOverAThirdOfASecond)
{
    menu->penPressed();
    advance(0.6);
    menu->switchToBrush();
    EXPECT_EQ(menu->currentActive, MenuTabBrush);
    advance(0.15);
    const double incoming = menu->page(MenuTabBrush).view->presentedAlpha();
    const double outgoing = menu->page(MenuTabPen).view->presentedAlpha();
    EXPECT_GT(incoming, 0.1);
    EXPECT_LT(incoming, 0.9);
    // Both pages run on the same curve, one up and one down, so at this moment their opacities add
    // up to 1.
    EXPECT_NEAR(incoming + outgoing, 1, 0.01);
    EXPECT_GT(menu->mark(MenuTabBrush)->presentedAlpha(), 0.1);
    // 0.15 + 0.2 = 0.35 seconds, just past the end of the cross-fade.
    advance(0.2);
    EXPECT_EQ(shownTab(), MenuTabBrush);
    EXPECT_DOUBLE_EQ(menu->page(MenuTabBrush).view->presentedAlpha(), 1);
    EXPECT_DOUBLE_EQ(menu->page(MenuTabPen).view->presentedAlpha(), 0);
    EXPECT_DOUBLE_EQ(arrow->alpha(), 0) << "leaving the pen tab fades its pointer";
}

// --- hide and show -------------------------------------------------------

TEST_F(MenuContainerTest, HideEmptiesTheTabAtOnceAndRemovesThePanelAfterTheFade)
{
    menu->colorPressed();
    advance(0.6);
    menu->hideMe();
    // Cleared by the call itself, so an entry operation during the fade-out already finds no
    // active tab.
    EXPECT_EQ(menu->currentActive, MenuTabNone);
    // The panel must stay in the main view while it is still visible; by 0.25 + 0.3 = 0.55 seconds
    // it is out.
    advance(0.25);
    EXPECT_TRUE(inMaster());
    EXPECT_GT(menu->presentedAlpha(), 0);
    advance(0.3);
    EXPECT_FALSE(inMaster());
    EXPECT_DOUBLE_EQ(arrow->alpha(), 0);
}

TEST_F(MenuContainerTest, AShowDuringTheFadeOutKeepsThePanel)
{
    // The same instant, early, and close to the end of the fade-out. The gaps share one menu, and
    // each pass leaves it closed for the next.
    for (const double gap : { 0.0, 0.1, 0.45 }) {
        SCOPED_TRACE(gap);
        menu->colorPressed();
        advance(0.6);
        menu->hideMe();
        advance(gap);
        menu->penPressed();
        // Long enough for the end of the interrupted fade-out to have come; its removal step must
        // not act on a panel that was shown again.
        advance(1.0);
        EXPECT_TRUE(inMaster()) << "the fade's end must not take the shown panel away";
        EXPECT_DOUBLE_EQ(menu->presentedAlpha(), 1);
        EXPECT_EQ(menu->currentActive, MenuTabPen);
        menu->hideMe();
        advance(0.6);
        EXPECT_FALSE(inMaster());
    }
}

TEST_F(MenuContainerTest, ShowingTwiceBringsThePanelToTheFrontOnce)
{
    auto other = View::make<View>(Rect { 0, 0, 10, 10 });
    menu->colorPressed();
    // Puts another view above the menu, so being last again is the work of the calls below.
    root->addSubview(other);
    menu->switchToColorImmediate();
    menu->showMe();
    EXPECT_EQ(root->subviews().back(), menu);
    EXPECT_EQ(std::count(root->subviews().begin(), root->subviews().end(), menu), 1);
}

TEST_F(MenuContainerTest, WithoutAMasterViewOrPagesNothingBreaks)
{
    auto bare = View::make<MyMenuContainer>(Rect { 0, 0, 450, 550 });
    bare->penPressed();
    bare->colorPressed();
    bare->toolsPressed();
    // hideMe comes last, so the expected MenuTabNone holds whatever the switches before it did.
    for (auto op : { &MyMenuContainer::switchToPen, &MyMenuContainer::switchToColor, &MyMenuContainer::switchToBack,
                     &MyMenuContainer::switchToTools, &MyMenuContainer::switchToBrush, &MyMenuContainer::switchToEffects,
                     &MyMenuContainer::hideMe })
        ((*bare).*op)();
    advance(1);
    EXPECT_EQ(bare->currentActive, MenuTabNone);
    EXPECT_FALSE(bare->superview());
    // A page whose view is unset takes no messages, even with hooks.
    MenuContainerPage hooksOnly = recordingPage(MenuTabTools);
    // The hooks stay set, so an empty log proves that the menu goes by the view and not by the
    // hooks. The fixture's own menu is not used here and adds no lines.
    hooksOnly.view = nullptr;
    bare->setPage(MenuTabTools, hooksOnly);
    bare->switchToTools();
    EXPECT_TRUE(log.empty());
}

// --- messages to the pages -----------------------------------------------

struct MessageCase {
    const char* name;
    // Brings the menu to its starting tab; what it logs is thrown away.
    std::function<void(MyMenuContainer&)> before;
    std::function<void(MyMenuContainer&)> operation;
    std::vector<std::string> expected;
};

TEST_F(MenuContainerTest, PagesReceiveTheirMessagesInOrder)
{
    const auto none = [](MyMenuContainer&) {};
    const auto onPen = [](MyMenuContainer& m) { m.penPressed(); };
    // The number after @ tells where a message falls relative to the opacity change: in the first
    // case setActive:YES@0 comes before the page is shown and refreshArrowSilent@1 after. It is
    // the model opacity, so refreshArrowSilent@1 appears in switchToPen although the fade has only
    // begun.
    const MessageCase cases[] = {
        { "penPressed, closed", none, [](MyMenuContainer& m) { m.penPressed(); },
          { "color.setActive:NO@0", "pen.setActive:YES@0", "pen.refreshArrowSilent@1" } },
        { "penPressed on the pen tab", onPen, [](MyMenuContainer& m) { m.penPressed(); },
          { "color.setActive:NO@0", "pen.setActive:YES@1" } },
        { "colorPressed: pen controls before any opacity change", none, [](MyMenuContainer& m) { m.colorPressed(); },
          { "color.setPenControls@0", "color.setActive:YES@0", "pen.setActive:NO@0", "pen.dynArrow@0" } },
        { "toolsPressed: update after the page shows", onPen, [](MyMenuContainer& m) { m.toolsPressed(); },
          { "color.setActive:NO@0", "pen.setActive:NO@1", "tools.update@1", "pen.dynArrow@0" } },
        { "toolsPressed on the tools tab closes", [](MyMenuContainer& m) { m.toolsPressed(); },
          [](MyMenuContainer& m) { m.toolsPressed(); },
          { "color.setActive:NO@0", "pen.setActive:NO@0", "pen.dynArrow@0" } },
        { "switchToColor", onPen, [](MyMenuContainer& m) { m.switchToColor(); },
          { "color.setPenControls@0", "color.setActive:YES@0", "pen.setActive:NO@1", "pen.dynArrow@0" } },
        { "switchToTools: update before the fade", onPen, [](MyMenuContainer& m) { m.switchToTools(); },
          { "tools.update@0", "pen.dynArrow@0" } },
        { "switchToPen: pointer inside, becameActive at the end", [](MyMenuContainer& m) { m.colorPressed(); },
          [](MyMenuContainer& m) { m.switchToPen(); }, { "pen.refreshArrowSilent@1", "pen.becameActive@1" } },
        { "switchToBack", onPen, [](MyMenuContainer& m) { m.switchToBack(); }, { "pen.dynArrow@0" } },
        { "switchToBrush", onPen, [](MyMenuContainer& m) { m.switchToBrush(); }, { "pen.dynArrow@0" } },
        { "switchToEffects", onPen, [](MyMenuContainer& m) { m.switchToEffects(); }, { "pen.dynArrow@0" } },
        { "hideMe", onPen, [](MyMenuContainer& m) { m.hideMe(); }, { "pen.dynArrow@1" } },
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.before(*menu);
        // Finishes the setup's fades first, so that no late message of theirs lands in the cleared
        // log.
        advance(0.6);
        log.clear();
        c.operation(*menu);
        advance(0.6);
        // Whole lists are compared, so an extra, missing or swapped message fails the case.
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MenuContainerTest, BecameActiveComesOnlyWhenTheAnimatedPenSwitchEnds)
{
    menu->colorPressed();
    advance(0.6);
    log.clear();
    menu->switchToPen();
    advance(0.2);
    // 0.2 seconds in, the switch is still running; at 0.2 + 0.15 = 0.35 it has ended.
    EXPECT_EQ(log, (std::vector<std::string> { "pen.refreshArrowSilent@1" }));
    advance(0.15);
    EXPECT_EQ(log.back(), "pen.becameActive@1");
}

} // namespace
} // namespace rodozidi::test
