// Alerts, action sheets and popovers: where they stand, what a tap, Return
// or Escape does, and that a handler runs only after the dialog has gone.
#include "support/PlatformTestSupport.h"

#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/PopoverController.h"
#include "platform/PresentationOverlay.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rodozidi;

namespace {

// Tests present dialogs on the root view, act on them through script, let virtual time pass with
// advance, and then read ran, the log that the actions' handlers write to. Expected places such as
// 512 and 384 come from a window of 1024 by 768 points.
class Dialogs : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The button covers x 900 to 960 and y 700 to 740, close to the bottom right corner. The
        // popover test and the tap at (930, 720) rely on this place.
        exportButton = std::make_shared<Button>(Rect { 900, 700, 60, 40 });
        window->rootView()->addSubview(exportButton);
    }
    // Actions are numbered in the order they are added: 0 to 2 are the three titles and 3 is the
    // cancel. Tests pass these numbers to centreOf, buttonForAction and setPreferredAction, so a
    // new action belongs at the end or the numbers shift.
    std::shared_ptr<AlertController> exportMenu(bool tablet)
    {
        auto menu = AlertController::create("Export", "", AlertStyle::ActionSheet);
        // The handlers run long after this loop. Capturing the pointer by value is enough because
        // it points to a string literal, which lives as long as the program.
        for (const char* title : { "Share picture", "Share tile", "Preferences" })
            menu->addAction({ title, AlertActionStyle::Default, [this, title] { ran.push_back(title); } });
        menu->addAction({ "Cancel", AlertActionStyle::Cancel, [this] { ran.push_back("cancel"); } });
        // The anchor alone decides the form: with it the sheet is a popover at the button, without
        // it a sheet at the bottom of the window.
        if (tablet)
            menu->setPopoverAnchor(exportButton, exportButton->bounds());
        return menu;
    }
    // The centre of an action's button in window points.
    Point centreOf(const AlertController& dialog, int index)
    {
        // An action may have no button, as the cancel in a popover. The result is then (-1, -1),
        // which lies outside the window, so a tap there cannot hit another button by chance.
        auto button = dialog.buttonForAction(index);
        return button ? button->convertPoint(button->bounds().center(), nullptr) : Point { -1, -1 };
    }
    int overlays() const
    {
        // Only direct subviews of the root view are counted. The cast gives null for other views,
        // such as exportButton, and they add nothing.
        int n = 0;
        for (const auto& v : window->rootView()->subviews())
            n += dynamic_cast<PresentationOverlay*>(v.get()) != nullptr;
        return n;
    }

    std::shared_ptr<Button> exportButton;
    std::vector<std::string> ran;
};

} // namespace

TEST_F(Dialogs, AnAlertAnswersItsButtonsReturnAndEscape)
{
    // A dialog is used up by its answer here, so each round makes and presents a new one. Cancel
    // is action 0 and Retry action 1, and the two handlers log different words to tell them apart.
    const auto make = [this] {
        auto alert = AlertController::create("Photo failed", "The picture could not be saved.", AlertStyle::Alert);
        alert->addAction({ "Cancel", AlertActionStyle::Cancel, [this] { ran.push_back("cancel"); } });
        alert->addAction({ "Retry", AlertActionStyle::Default, [this] { ran.push_back("retry"); } });
        alert->present(*window->rootView(), true);
        return alert;
    };
    auto alert = make();
    EXPECT_TRUE(alert->isPresented());
    const Rect panel = alert->panelView()->frame();
    EXPECT_NEAR(panel.midX(), 512, 1e-9);
    EXPECT_NEAR(panel.midY(), 384, 1e-9);
    EXPECT_EQ(panel.width(), AlertController::kAlertWidth);
    // Two buttons side by side, the cancel on the left.
    EXPECT_LT(centreOf(*alert, 0).x, centreOf(*alert, 1).x);
    EXPECT_EQ(centreOf(*alert, 0).y, centreOf(*alert, 1).y);

    script->tap(centreOf(*alert, 1));
    // The tap has chosen the action, but its handler runs only once the animated dismissal is
    // over. The half second that follows covers that time.
    EXPECT_TRUE(ran.empty()) << "the handler waits for the alert to go";
    advance(0.5);
    EXPECT_EQ(ran, std::vector<std::string> { "retry" });
    EXPECT_EQ(overlays(), 0);

    alert = make();
    script->key(QKeyCombination(Qt::Key_Return));
    advance(0.5);
    // No preferred action was set, yet Return picks the one with the default style and not the
    // cancel. In the popover menu below, with three default actions, Return picks none.
    EXPECT_EQ(ran.back(), "retry");
    alert = make();
    script->key(QKeyCombination(Qt::Key_Escape));
    advance(0.5);
    EXPECT_EQ(ran.back(), "cancel");
    // A single OK answers both keys.
    auto ok = AlertController::create("NoSphereTitle", "NoSphereText", AlertStyle::Alert);
    // There is no action with the cancel style here, so Escape has to fall back on the only
    // action.
    ok->addAction({ "OK", AlertActionStyle::Default, [this] { ran.push_back("ok"); } });
    ok->present(*window->rootView(), false);
    script->key(QKeyCombination(Qt::Key_Escape));
    advance(0.5);
    EXPECT_EQ(ran.back(), "ok");
    // The log is retry, retry, cancel, ok: four answers and four entries, so no answer ran a
    // handler twice.
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(Dialogs, AlertsTakeTurnsOnTheScreenInTheOrderTheyCame)
{
    // The title is captured by value because the handler outlives this call and its reference
    // parameter.
    const auto make = [this](const std::string& title) {
        auto alert = AlertController::create(title, "", AlertStyle::Alert);
        alert->addAction({ "OK", AlertActionStyle::Default, [this, title] { ran.push_back(title); } });
        alert->present(*window->rootView(), true);
        return alert;
    };
    // The order of the present calls is the order of the queue. Withdrawn stands between Failed
    // and the menu, so taking it out must still leave the menu next after Failed.
    auto saved = make("Saved");
    auto failed = make("Failed");
    auto withdrawn = make("Withdrawn");
    auto menu = exportMenu(true);
    menu->present(*window->rootView(), true);
    advance(0.5);
    EXPECT_TRUE(saved->isPresented());
    EXPECT_FALSE(failed->isPresented());
    EXPECT_TRUE(failed->isWaiting());
    EXPECT_FALSE(menu->isPresented());
    EXPECT_EQ(overlays(), 1) << "only the first is on the screen";
    // A waiting one can be taken back; it never shows.
    withdrawn->dismiss(false);
    EXPECT_FALSE(withdrawn->isWaiting());

    script->tap(centreOf(*saved, 0));
    advance(0.5);
    EXPECT_EQ(ran, std::vector<std::string> { "Saved" });
    EXPECT_TRUE(failed->isPresented()) << "the next one shows when the first has gone";
    EXPECT_EQ(overlays(), 1);
    // Return answers Failed. Within the same half second its handler runs, the withdrawn alert is
    // passed over and the menu appears.
    script->key(QKeyCombination(Qt::Key_Return));
    advance(0.5);
    EXPECT_FALSE(withdrawn->isPresented());
    EXPECT_TRUE(menu->isPresented()) << "a sheet waits its turn as well";
    EXPECT_EQ(overlays(), 1);
    // This point is outside the popover, which answers a sheet with its cancel action and adds
    // "cancel" to the log.
    script->tap({ 10, 10 });
    advance(0.5);
    EXPECT_EQ(ran, (std::vector<std::string> { "Saved", "Failed", "cancel" }));
    EXPECT_EQ(overlays(), 0);
    // The screen is free again: the next alert shows at once.
    auto later = make("Later");
    EXPECT_TRUE(later->isPresented());
    // choose answers the alert without any input event, and the wait after it lets the dismissal
    // finish before the test ends.
    later->choose(0);
    advance(0.5);
}

// An alert taken off the screen without being answered (its overlay removed
// with the views it lay over) does not keep the next one waiting for ever.
TEST_F(Dialogs, AnAlertTakenAwayWithoutADismissLetsTheNextOneShow)
{
    auto first = AlertController::create("First", "", AlertStyle::Alert);
    first->addAction({ "OK", AlertActionStyle::Default, {} });
    first->present(*window->rootView(), false);
    auto second = AlertController::create("Second", "", AlertStyle::Alert);
    second->addAction({ "OK", AlertActionStyle::Default, {} });
    second->present(*window->rootView(), false);
    // If the second alert were already showing, the removal below would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(second->isWaiting());
    // The frontmost overlay belongs to the first alert, since the second is still waiting. No time
    // passes before the next check: removing the overlay itself must bring up the next alert.
    PresentationOverlay::frontmost(*window->rootView())->removeFromSuperview();
    EXPECT_TRUE(second->isPresented());
    second->choose(0);
    advance(0.5);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(Dialogs, AnAlertKeepsKeysAndTouchesFromWhatLiesBeneath)
{
    int swipes = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++swipes; });
    // The recogniser sits on the root view, beneath the alert's overlay, and a key press is enough
    // to fire it.
    swipe->keyEquivalents = { QKeyCombination(Qt::ControlModifier, Qt::Key_Z) };
    window->rootView()->addGestureRecognizer(swipe);
    int taps = 0;
    exportButton->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    auto alert = AlertController::create("Title", "Message", AlertStyle::Alert);
    alert->addAction({ "OK", AlertActionStyle::Default, {} });
    alert->present(*window->rootView(), false);
    script->key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    // This is the middle of exportButton, so without the alert the tap would count.
    script->tap({ 930, 720 });
    EXPECT_EQ(swipes, 0);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(alert->isPresented()) << "a tap outside an alert does not close it";
    alert->choose(0);
    advance(0.5);
    script->key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    // The same key works once the alert has gone, which shows that the alert was what held it back
    // before.
    EXPECT_EQ(swipes, 1);
}

TEST_F(Dialogs, ThePhoneActionSheetRisesAtTheBottomWithItsCancelApart)
{
    auto menu = exportMenu(false);
    menu->present(*window->rootView(), true);
    advance(0.5);
    const Rect sheet = menu->panelView()->frame();
    // The sheet keeps 8 points from the bottom edge, so it ends at y 760.
    EXPECT_NEAR(sheet.maxY(), 768 - 8, 1e-9);
    EXPECT_NEAR(sheet.midX(), 512, 1e-9);
    // The cancel stands below the others, in its own group.
    EXPECT_GT(centreOf(*menu, 3).y, centreOf(*menu, 2).y + AlertController::kSheetRowHeight);
    script->tap({ 512, 100 }); // outside: the cancel
    advance(0.5);
    EXPECT_EQ(ran, std::vector<std::string> { "cancel" });

    menu = exportMenu(false);
    menu->present(*window->rootView(), false);
    // The sheet was presented without animation, so its buttons can be tapped with no wait in
    // between.
    script->tap(centreOf(*menu, 1));
    advance(0.5);
    EXPECT_EQ(ran.back(), "Share tile");
}

TEST_F(Dialogs, TheTabletActionSheetIsAPopoverAtItsButton)
{
    auto menu = exportMenu(true);
    menu->present(*window->rootView(), true);
    advance(0.5);
    EXPECT_EQ(menu->buttonForAction(3), nullptr) << "no cancel button in a popover";
    // A frame is relative to the superview. Converting the bounds gives window points, which can
    // be compared with the button's top edge at 700.
    const Rect panel = menu->panelView()->convertRect(menu->panelView()->bounds(), nullptr);
    // The button is near the bottom: the popover stands above it, arrow down.
    EXPECT_NEAR(panel.maxY(), 700 - PopoverController::kArrowLength, 1e-9);
    // The button's middle is at x 930, only 94 points from the right edge. A panel wider than 188
    // points centred there would leave the window, so it has to move left.
    EXPECT_LE(panel.maxX(), 1024 - PopoverController::kMargin);
    script->key(QKeyCombination(Qt::Key_Return));
    EXPECT_TRUE(menu->isPresented()) << "nothing preferred: Return does nothing";
    script->tap({ 100, 100 });
    advance(0.5);
    // The cancel has no button here, but its handler still runs for a tap outside.
    EXPECT_EQ(ran, std::vector<std::string> { "cancel" });
    menu = exportMenu(true);
    // Action 2 is "Preferences". Naming it as preferred gives Return something to choose.
    menu->setPreferredAction(2);
    menu->present(*window->rootView(), false);
    script->key(QKeyCombination(Qt::Key_Return));
    advance(0.5);
    EXPECT_EQ(ran.back(), "Preferences");
}

TEST_F(Dialogs, APopoverAsksBeforeATapOutsideClosesIt)
{
    struct Delegate : PopoverControllerDelegate {
        // Refusing is the starting answer, so the first tap outside must leave the popover open.
        bool allow = false;
        int asked = 0, dismissed = 0;
        bool popoverControllerShouldDismissPopover(PopoverController&) override
        {
            ++asked;
            return allow;
        }
        void popoverControllerDidDismissPopover(PopoverController&) override { ++dismissed; }
    };
    auto delegate = std::make_shared<Delegate>();
    auto content = View::make(Rect { 0, 0, 320, 200 });
    auto popover = PopoverController::create(content);
    popover->setDelegate(delegate);
    const Rect anchor { 100, 100, 60, 40 };
    popover->presentFromRect(anchor, *window->rootView(), PopoverArrow::Any, true);
    EXPECT_EQ(popover->arrowDirection(), PopoverArrow::Up) << "room below the anchor";
    // The panel begins right at the anchor's lower edge, y 140, with no arrow length between them.
    // The menu's panel above ends one arrow length short of its button.
    EXPECT_NEAR(popover->panelView()->frame().minY(), anchor.maxY(), 1e-9);
    // A tap on the content stays there.
    script->tap(content->convertPoint({ 100, 100 }, nullptr));
    EXPECT_EQ(delegate->asked, 0);
    script->tap({ 900, 600 });
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_TRUE(popover->isPopoverVisible());
    delegate->allow = true;
    // Escape asks the delegate just as a tap outside does. Now that it agrees, the popover stops
    // being visible at once, but the delegate hears of it only after the fade.
    script->key(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(delegate->dismissed, 0) << "told once the fade is over";
    advance(0.5);
    EXPECT_EQ(delegate->dismissed, 1);
    EXPECT_EQ(overlays(), 0);
    // Closed in code: nobody is asked or told.
    popover->presentFromRect(anchor, *window->rootView(), PopoverArrow::Any, false);
    // The delegate would still allow closing, so unchanged counts of 2 and 1 mean that it was not
    // called at all.
    popover->dismiss(true);
    advance(0.5);
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_EQ(delegate->dismissed, 1);
}

TEST(PopoverPlacements, TheArrowPointsAtTheAnchorFromTheSideWithRoom)
{
    const Rect screen { 0, 0, 1024, 768 };
    struct Case {
        const char* name;
        Rect anchor;
        PopoverArrowDirections allowed;
        PopoverArrowDirections arrow;
    };
    const Case cases[] = {
        { "top left: below", { 20, 20, 40, 40 }, PopoverArrow::Any, PopoverArrow::Up },
        { "bottom: above", { 500, 700, 40, 40 }, PopoverArrow::Any, PopoverArrow::Down },
        { "only sideways, at the left: to the right", { 20, 300, 40, 40 }, PopoverArrow::Left | PopoverArrow::Right,
          PopoverArrow::Left },
        { "only sideways, at the right: to the left", { 960, 300, 40, 40 }, PopoverArrow::Left | PopoverArrow::Right,
          PopoverArrow::Right },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placement is plain geometry on rectangles, so no window is needed. The content is 300 by
        // 200 points in each case.
        const PopoverPlacement p = placePopover(c.anchor, { 300, 200 }, screen, c.allowed);
        EXPECT_EQ(p.arrow, c.arrow);
        // Inside the margins, the tip on the anchor's edge.
        EXPECT_GE(p.panel.minX(), PopoverController::kMargin);
        EXPECT_LE(p.panel.maxX(), 1024 - PopoverController::kMargin);
        // An arrow pointing up or down slides along x, so its tip is compared with the anchor's
        // middle in x. A sideways arrow is compared in y, where both such anchors have their
        // middle at 320.
        const bool vertical = c.arrow == PopoverArrow::Up || c.arrow == PopoverArrow::Down;
        // The tip may miss the anchor's middle by this much. Near a screen edge the panel stops at
        // the margin and the arrow must stay clear of its rounded corner: the first anchor has its
        // middle at x 40, close to that corner.
        EXPECT_NEAR(vertical ? p.arrowTip.x : p.arrowTip.y, vertical ? c.anchor.midX() : c.anchor.midY(),
                    PopoverController::kCornerRadius + 13);
    }
}
