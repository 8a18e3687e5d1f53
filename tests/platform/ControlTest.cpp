/*
 * Plays scripted mouse input at controls through a window in virtual time, then checks which
 * control events come out, in what order, and what state is left. The fixture builds a fresh
 * window and touch script for each test. A typical test adds a control to the root view, attaches
 * an EventLog, plays taps or drags and compares the collected names. Points given to the script
 * are in root view coordinates, although the window is half that size. Taps close together count
 * as repeats, so the clock is advanced wherever a repeat would spoil the expected sequence.
 */
#include "support/PlatformTestSupport.h"

#include "platform/Button.h"
#include "platform/SegmentedControl.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rodozidi;

namespace {

// Records every control event as a name, in order.
struct EventLog {
    std::vector<std::string> names;
    // The actions keep a pointer to this log, so it must stay at the same address for as long as
    // the control can send events.
    void watch(Control& control)
    {
        const std::pair<ControlEvents, const char*> kinds[] = {
            { ControlEvent::TouchDown, "down" },         { ControlEvent::TouchDownRepeat, "repeat" },
            { ControlEvent::TouchDragInside, "in" },     { ControlEvent::TouchDragOutside, "out" },
            { ControlEvent::TouchDragEnter, "enter" },   { ControlEvent::TouchDragExit, "exit" },
            { ControlEvent::TouchUpInside, "upInside" }, { ControlEvent::TouchUpOutside, "upOutside" },
            { ControlEvent::TouchCancel, "cancel" },     { ControlEvent::ValueChanged, "value" },
        };
        // One action is added per event kind, so a single move can log two names, such as "out"
        // and then "exit". The name is copied into a string that the action owns.
        for (auto [events, name] : kinds)
            control.addAction([this, n = std::string(name)](Control&) { names.push_back(n); }, events);
    }
    // Leaves the log empty, so the next check sees only what happened after this call.
    std::vector<std::string> take() { return std::exchange(names, {}); }
};

using Names = std::vector<std::string>;

class Controls : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        window = std::make_unique<Window>(Size { 1024, 768 });
        // A window half the canvas size: input goes through the root transform.
        window->resize(512, 384);
        script = std::make_unique<test::TouchScript>(*window);
    }
    void TearDown() override
    {
        // The script was built on the window, so it goes first, and both go before the base
        // fixture is torn down.
        script.reset();
        window.reset();
        VirtualTimeTest::TearDown();
    }
    std::shared_ptr<View> root() { return window->rootView(); }

    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
};

// The two methods differ in signature on purpose: addTarget accepts one that takes the sender and
// one that takes nothing.
struct Target {
    int taps = 0;
    int values = 0;
    Control* lastSender = nullptr;
    void tapped(Button* sender)
    {
        ++taps;
        lastSender = sender;
    }
    void changed() { ++values; }
};

} // namespace

TEST_F(Controls, ButtonEventSequences)
{
    struct Case {
        const char* what;
        Point from, to;
        Names expected;
    };
    // Button at (100, 100, 100, 40); the slop around it is 70 points.
    const Case cases[] = {
        { "tap", { 150, 120 }, { 150, 120 }, { "down", "upInside" } },
        { "drag inside", { 150, 120 }, { 190, 130 }, { "down", "in", "in", "upInside" } },
        { "drag just outside stays inside", { 150, 120 }, { 250, 120 }, { "down", "in", "in", "upInside" } },
        { "drag far out", { 150, 120 }, { 150, 400 }, { "down", "out", "exit", "out", "upOutside" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
        root()->addSubview(button);
        EventLog log;
        log.watch(*button);
        if (c.from == c.to)
            script->tap(c.from);
        else
            script->drag(c.from, c.to, 2);
        advance(1); // no double taps between cases
        auto names = log.take();
        // Drag-exit comes with the first move outside, after its drag-outside.
        EXPECT_EQ(names, c.expected);
        EXPECT_FALSE(button->isHighlighted());
        // The next case puts its own button at the same place, so this one must not stay there to
        // take the touch.
        button->removeFromSuperview();
    }
}

TEST_F(Controls, LeavingAndComingBackHighlightsAgain)
{
    auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
    root()->addSubview(button);
    EventLog log;
    log.watch(*button);
    script->mouseDown({ 150, 120 });
    EXPECT_TRUE(button->isHighlighted());
    // 500 is well past the slop, which ends at 140 + 70 = 210. The touch stays with the button all
    // the same, so moving back highlights it again and the release counts as inside.
    script->mouseMove({ 150, 500 });
    EXPECT_FALSE(button->isHighlighted());
    script->mouseMove({ 150, 125 });
    EXPECT_TRUE(button->isHighlighted());
    script->mouseUp({ 150, 125 });
    EXPECT_EQ(log.take(), (Names { "down", "out", "exit", "in", "enter", "upInside" }));
}

TEST_F(Controls, TargetsAreDeduplicatedAndRemovable)
{
    auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
    root()->addSubview(button);
    Target target;
    button->addTarget(&target, &Target::tapped, ControlEvent::TouchUpInside);
    // The same target and method for the same event is not a second entry, so the count below is
    // 2: tapped and changed.
    button->addTarget(&target, &Target::tapped, ControlEvent::TouchUpInside);
    button->addTarget(&target, &Target::changed, ControlEvent::TouchUpInside);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 2);
    script->tap({ 150, 120 });
    EXPECT_EQ(target.taps, 1);
    EXPECT_EQ(target.values, 1);
    EXPECT_EQ(target.lastSender, button.get());
    // Adding again for another event widens the one entry.
    button->addTarget(&target, &Target::tapped, ControlEvent::TouchDown);
    // This tap calls tapped twice, on the down and on the up, so taps goes from 1 to 3, while
    // changed runs once and values becomes 2.
    script->tap({ 150, 120 });
    EXPECT_EQ(target.taps, 3);
    // Taking both events away removes tapped but leaves changed in place, so the next tap raises
    // only values, to 3.
    button->removeTarget(&target, &Target::tapped, ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    script->tap({ 150, 120 });
    EXPECT_EQ(target.taps, 3);
    EXPECT_EQ(target.values, 3);
    // Without a method or events, whatever is left for this target is removed.
    button->removeTarget(&target);
    EXPECT_EQ(button->actionCount(ControlEvent::AllEvents), 0);
}

TEST_F(Controls, ATargetHeldWeaklyMayGoAway)
{
    auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
    root()->addSubview(button);
    auto target = std::make_shared<Target>();
    // Passing the shared pointer, not a raw one, is what selects the weak hold. The last tap needs
    // no check after it: it is enough that it returns once the target is gone.
    button->addTarget(target, &Target::tapped, ControlEvent::TouchUpInside);
    script->tap({ 150, 120 });
    EXPECT_EQ(target->taps, 1);
    target.reset();
    script->tap({ 150, 120 }); // must not touch the dead target
}

TEST_F(Controls, DisabledControlsSendNothing)
{
    auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
    root()->addSubview(button);
    EventLog log;
    log.watch(*button);
    button->setEnabled(false);
    script->tap({ 150, 120 });
    EXPECT_TRUE(log.take().empty());
    // The state is compared as a whole, so a highlight left by the tap would fail here too.
    EXPECT_EQ(button->state(), ControlState::Disabled);
}

TEST_F(Controls, ADisabledControlPassesTheWholeTouchOn)
{
    // Notes the touch phases that reach the view behind the button. One drag step should give
    // exactly one 'm' between 'b' and 'e', which shows that the moves and the end follow the began
    // to the parent.
    struct Parent : View {
        using View::View;
        std::string phases;
        void touchesBegan(const TouchSet&, const Event&) override { phases += 'b'; }
        void touchesMoved(const TouchSet&, const Event&) override { phases += 'm'; }
        void touchesEnded(const TouchSet&, const Event&) override { phases += 'e'; }
    };
    auto parent = std::make_shared<Parent>(Rect { 0, 0, 400, 400 });
    auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
    parent->addSubview(button);
    root()->addSubview(parent);
    button->setEnabled(false);
    script->drag({ 150, 120 }, { 160, 120 }, 1);
    EXPECT_EQ(parent->phases, "bme");
}

TEST_F(Controls, ButtonStateLookupFallsBack)
{
    Button button;
    button.setTitle("normal", ControlState::Normal);
    button.setTitle("selected", ControlState::Selected);
    // A state without its own title uses the normal one. With Selected and Highlighted together,
    // the title for Selected is found before falling back that far.
    EXPECT_EQ(button.title(ControlState::Highlighted), "normal");
    EXPECT_EQ(button.title(ControlState::Selected | ControlState::Highlighted), "selected");
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "selected");
    EXPECT_TRUE(button.currentImage().isNull());
    const Image grey = Image::fromColor(Color::grey(0.6f));
    button.setBackgroundImage(grey, ControlState::Highlighted);
    // The fallback runs towards Normal only: an image set for Highlighted does not appear in the
    // normal state.
    EXPECT_TRUE(button.backgroundImage(ControlState::Normal).isNull());
    EXPECT_FALSE(button.backgroundImage(ControlState::Highlighted).isNull());
}

TEST_F(Controls, SliderValueChangesOnlyFromTheUser)
{
    auto slider = std::make_shared<Slider>(Rect { 100, 300, 228, 30 });
    root()->addSubview(slider);
    EventLog log;
    log.watch(*slider);
    slider->setMinimumValue(-1);
    slider->setMaximumValue(1);
    slider->setValue(0);
    slider->setValue(5); // clamped, and silent
    EXPECT_EQ(slider->value(), 1);
    // Back to the middle of the range, so the drag below starts from a known thumb position.
    slider->setValue(0);
    EXPECT_TRUE(log.take().empty());

    // The thumb travels 228 - 28 = 200 points for the range of 2.
    const Rect thumb = slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 0);
    // The thumb is 28 wide, so its centre runs from 14 to 214. Value 0 is halfway through -1..1,
    // which gives 14 + 100 = 114.
    EXPECT_DOUBLE_EQ(thumb.midX(), 114);
    const Point grab = slider->convertPoint(thumb.center(), root().get());
    // 50 of the 200 points of travel is a quarter of the range of 2, so the value rises by 0.5.
    // Each of the five moves reports a change.
    script->drag(grab, grab + Point { 50, 0 }, 5);
    EXPECT_NEAR(slider->value(), 0.5, 1e-6);
    const auto names = log.take();
    EXPECT_EQ(std::count(names.begin(), names.end(), "value"), 5);
    EXPECT_EQ(names.front(), "down");
    EXPECT_EQ(names.back(), "upInside");

    // Past the end: clamped to the maximum.
    const Point at = slider->convertPoint(
        slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), slider->value()).center(),
        root().get());
    // At 0.5 the thumb's centre is at 164 in the slider, so the first of the two moves, 200
    // points, already passes the end at 214.
    script->drag(at, at + Point { 400, 0 }, 2);
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(Controls, SliderIgnoresTheBareTrackAndMayReportOnlyAtTheEnd)
{
    auto slider = std::make_shared<Slider>(Rect { 100, 300, 228, 30 });
    root()->addSubview(slider);
    EventLog log;
    log.watch(*slider);
    // Far from the thumb (at value 0, x = 114 in the slider).
    script->drag({ 300, 315 }, { 250, 315 }, 3);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "value"), 0);
    log.take();

    slider->continuous = false;
    // The slider starts at x = 100, so at value 0 the thumb's centre is at 114 in the root. A drag
    // of 100 points is half the travel, hence 0.5, and the four moves together give a single value
    // event.
    script->drag({ 114, 315 }, { 214, 315 }, 4);
    EXPECT_NEAR(slider->value(), 0.5, 1e-6);
    const auto names = log.take();
    EXPECT_EQ(std::count(names.begin(), names.end(), "value"), 1);
    EXPECT_EQ(names.back(), "upInside");
    EXPECT_EQ(names[names.size() - 2], "value"); // at the end of tracking, before touch-up
}

TEST_F(Controls, SwitchTogglesOnTapOnly)
{
    auto toggle = std::make_shared<Switch>(Rect { 100, 500, 200, 200 });
    root()->addSubview(toggle);
    // The switch keeps its own size whatever frame it is given. The taps below must therefore fall
    // within x 100 to 151 and y 500 to 531, not the 200 by 200 asked for.
    EXPECT_EQ(toggle->frame().size, (Size { 51, 31 }));
    EventLog log;
    log.watch(*toggle);
    toggle->setOn(true);
    EXPECT_TRUE(log.take().empty());
    script->tap({ 120, 510 });
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(log.take(), (Names { "down", "value", "upInside" }));
    // The switch is off by now, so a toggle on this release would show as on.
    script->drag({ 120, 510 }, { 120, 700 }, 1); // released far away: no toggle
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(Controls, SegmentedControlSelectsTheTappedSegment)
{
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string> { "A", "B", "C" }, Rect { 100, 600, 300, 30 });
    root()->addSubview(segments);
    EventLog log;
    log.watch(*segments);
    segments->setSelectedSegmentIndex(0);
    EXPECT_TRUE(log.take().empty());
    // Each segment is 300 / 3 = 100 wide, and (350 - 100) / 100 = 2.5 falls in index 2.
    script->tap({ 350, 615 });
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(log.take(), (Names { "down", "value", "upInside" }));
    // Without this pause the next tap would log "repeat" as well.
    advance(1);
    script->tap({ 350, 615 }); // already selected: no value change
    EXPECT_EQ(log.take(), (Names { "down", "upInside" }));
    segments->setEnabledForSegment(false, 1);
    // x = 250 lies in the disabled middle segment, so the selection stays at 2.
    script->tap({ 250, 615 });
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    // An index past the last segment clears the selection; it is not clamped to 2.
    segments->setSelectedSegmentIndex(7);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment);
}

TEST_F(Controls, RepeatedTapsCountUp)
{
    auto button = std::make_shared<Button>(Rect { 100, 100, 100, 40 });
    root()->addSubview(button);
    EventLog log;
    log.watch(*button);
    script->tap({ 150, 120 });
    advance(0.1);
    // A second tap soon after and close by sends "repeat" in addition to "down", not in its place.
    // After a full second the count starts over.
    script->tap({ 152, 121 });
    EXPECT_EQ(log.take(), (Names { "down", "upInside", "down", "repeat", "upInside" }));
    advance(1);
    script->tap({ 150, 120 });
    EXPECT_EQ(log.take(), (Names { "down", "upInside" }));
}
