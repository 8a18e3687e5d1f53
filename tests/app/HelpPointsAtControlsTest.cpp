// The help points at what it names, on the running main screen: the tip
// arrow's point lies on the control each tip talks about, the hint overlay's
// hot spots are the tools and glow buttons and no other control, and each
// bubble's tail ends on its control. Landscape and portrait, with the tool
// column shown and hidden; frames come from the laid-out screen.
#include "MainScreenFixture.h"

#include "app/MainHelp.h"
#include "app/MainToolColumn.h"
#include "help/HintBubbles.h"
#include "help/TipArrowTable.h"
#include "help/TipPageTable.h"
#include "pen/pages/PenColourPanel.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Slider.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

// What each tip talks about, by the screen's names for its controls.
const std::map<int, std::string> kTipControls = {
    { 0, "colour dots" },     { 1, "group buttons" },  { 3, "SliderGroup" },    { 4, "rosetteSwitch" },
    { 5, "proButton" },       { 6, "brushes" },        { 7, "alphaSLider" },    { 8, "blurSlider" },
    { 9, "sizeSlider" },      { 10, "UndoButton" },    { 11, "RedoButton" },    { 12, "colorSwitch" },
    { 13, "group buttons" },  { 14, "layerButton" },   { 15, "layerButton" },   { 18, "eraser" },
    { 19, "nib" },            { 20, "glowButton" },    { 21, "satSlider" },     { 22, "group buttons" },
    { 24, "TrashButton" },    { 25, "symmetriesButton" }, { 26, "GearButton" }, { 28, "saveLoadDeleteButton" },
    { 29, "ExportButton" },   { 31, "DynSizeButton" }, { 32, "DynSizeButton" }, { 43, "sphere" },
    { 44, "GearButton" },     { 45, "sphere" },        { 46, "brushes" },       { 47, "grid" },
    { 48, "variants" },       { 49, "variants" },      { 50, "variants" },      { 51, "variants" },
    { 52, "HomeButton" },     { 53, "tipButton" },
};

// The helpers feed one comparison. views() turns a control's name into views, frameOf() unites
// their frames in window points, and a test asks whether arrowHead(), or a bubble's tail, lies in
// the result. setColumn() and turn() change the layout first and run the clock on, so frames have
// to be asked for afresh after either. All of them reach through c() to the main screen, so a test
// launches before it calls them.
class HelpPointsAtControlsTest : public MainScreenTest {
protected:
    // The views a control name stands for; their frames are united.
    std::vector<View*> views(const std::string& name)
    {
        // The tool column is dereferenced before the name is looked at, so a lookup needs the
        // column to exist even for a control outside it.
        ToolButtons& tools = c().toolColumn->buttons();
        // The shared pointer from lock() ends with the expression, so the raw pointer keeps
        // nothing alive and is meant for immediate use. An expired outlet gives null, which
        // frameOf() skips.
        const auto lock = [](const auto& weak) -> View* { return weak.lock().get(); };
        // For the colour dots this is the whole panel; frameOf() narrows it to the ring.
        if (name == "colour dots" || name == "group buttons")
            return { name == "group buttons" ? lock(c().SymmetryButtons) : lock(c().controlsPanel) };
        if (name == "brushes")
            return { tools.brushes[0].get(), tools.brushes[1].get(), tools.brushes[2].get() };
        if (name == "nib")
            return { tools.brushes[2].get() };
        if (name == "eraser")
            return { tools.eraser.get() };
        if (name == "sphere")
            return { tools.sphere.get() };
        if (name == "grid")
            return { tools.grid.get() };
        if (name == "variants") {
            // Empty variant places are left out. With none filled the list is empty, frameOf()
            // returns no frame, and the arrow test stops at its assertion with the name
            // "variants".
            std::vector<View*> all;
            for (const auto& v : tools.variants)
                if (v)
                    all.push_back(v.get());
            return all;
        }
        if (name == "layerButton")
            return { c().layerButton.get() };
        // The map holds the addresses of the outlets, so an outlet is locked when its name is
        // looked up and not while the map is built.
        const std::map<std::string, std::weak_ptr<Button>*> buttons = {
            { "rosetteSwitch", &c().rosetteSwitch }, { "proButton", &c().proButton },
            { "UndoButton", &c().UndoButton },       { "RedoButton", &c().RedoButton },
            { "colorSwitch", &c().colorSwitch },     { "glowButton", &c().glowButton },
            { "TrashButton", &c().TrashButton },     { "symmetriesButton", &c().symmetriesButton },
            { "GearButton", &c().GearButton },       { "saveLoadDeleteButton", &c().saveLoadDeleteButton },
            { "ExportButton", &c().ExportButton },   { "DynSizeButton", &c().DynSizeButton },
            { "HomeButton", &c().HomeButton },       { "tipButton", &c().tipButton },
        };
        // The phone's toolbar stands in for the tablet's buttons.
        const std::map<std::string, std::weak_ptr<Button>*> phone = {
            { "UndoButton", &c().undoBut },   { "RedoButton", &c().redoBut },      { "TrashButton", &c().trashBut },
            { "proButton", &c().bulbBut },    { "tipButton", &c().tipBut },        { "colorSwitch", &c().colorBut },
            { "GearButton", &c().controlsBut },
        };
        // The tablet's outlet wins when it is alive. Otherwise the search goes on, so "UndoButton"
        // ends at undoBut on a phone, while "rosetteSwitch", which has no phone entry, falls
        // through to the empty list at the end.
        if (const auto it = buttons.find(name); it != buttons.end() && lock(*it->second))
            return { lock(*it->second) };
        if (const auto it = phone.find(name); it != phone.end())
            return { lock(*it->second) };
        const std::map<std::string, std::weak_ptr<Slider>*> sliders = {
            { "sizeSlider", &c().sizeSlider }, { "satSlider", &c().satSlider },
            { "alphaSLider", &c().alphaSLider }, { "blurSlider", &c().blurSlider },
        };
        if (const auto it = sliders.find(name); it != sliders.end())
            return { lock(*it->second) };
        if (name == "SliderGroup")
            return { lock(c().SliderGroup) };
        // An unknown name is no error here: it becomes a missing frame, which the arrow tests
        // assert against and the bubble test takes as a reason to skip.
        return {};
    }
    // The control's frame in window points; the colour dots are a ring drawn in the pen panel.
    std::optional<Rect> frameOf(const std::string& name)
    {
        // Empty until a view is found, so that "no such control" stays distinct from a control
        // with an empty frame.
        std::optional<Rect> united;
        for (View* view : views(name)) {
            if (!view)
                continue;
            Rect frame = view->convertRect(view->bounds(), nullptr);
            // Each dot counts as a 28-point square around its centre: a dot at (100, 50) covers
            // (86, 36) to (114, 64). The squares are united in the panel's own coordinates and
            // converted once. A panel of another class keeps its full frame.
            if (name == "colour dots")
                if (auto* pen = dynamic_cast<PenColourPanel*>(view)) {
                    Rect dots;
                    for (const Point& p : pen->colsPos())
                        dots = dots.united({ p.x - 14, p.y - 14, 28, 28 });
                    frame = view->convertRect(dots, nullptr);
                }
            // The union is one box and includes the gaps between views. Brushes spanning x 0 to 40
            // and 60 to 100 would give 0 to 100, so an arrow at x 50 counts as pointing at them.
            united = united ? united->united(frame) : frame;
        }
        return united;
    }
    void setColumn(bool shown)
    {
        // The same tap both shows and hides the column, so it is sent only when the state differs;
        // without the check a repeated request would undo itself. The 1.5 seconds let the change
        // finish before frames are read.
        if (c().proActive != shown) {
            c().proButton.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            advance(1.5);
        }
    }
    void turn(bool portrait)
    {
        // Nothing is resized when the orientation already fits. The flag is not set here: the
        // screen has to derive it from the new window size, which the arrow test asserts after the
        // call.
        if (c().portrait == portrait)
            return;
        app->window().resize(portrait ? 768 : 1024, portrait ? 1024 : 768);
        advance(1.5);
    }
    // The arrowhead's point as the screen shows it: the icon points right from its middle.
    Point arrowHead()
    {
        // The point is fixed in the holder's own coordinates, so the conversion supplies wherever
        // the current tip has put the holder. Read it after the tip has settled, since the next
        // tip moves it.
        View* container = c().help->tipArrowHolder();
        return container->convertPoint({ 56, 30 }, nullptr);
    }
};

TEST_F(HelpPointsAtControlsTest, EveryTipArrowPointsAtItsControlInEveryLayoutState)
{
    launchAndSettle();
    advance(6.5);
    struct State {
        bool portrait, column;
    };
    // Both column states are walked in landscape before portrait, so the window turns at most once
    // after the first state.
    for (const State state : { State { false, false }, State { false, true }, State { true, false }, State { true, true } }) {
        SCOPED_TRACE(testing::Message() << (state.portrait ? "portrait" : "landscape") << ", tool column "
                                        << (state.column ? "shown" : "hidden as far as the tip allows"));
        turn(state.portrait);
        ASSERT_EQ(c().portrait, state.portrait);
        // The same number is stored before each opening, so a state's walk does not depend on
        // where the previous one stopped. The 54 steps below match the tip numbers 0 to 53.
        UserDefaults::standard().setInteger("tipNumber", 53);
        setColumn(state.column);
        c().help->showTip(c().tipButton.lock().get());
        advance(2.5);
        TipCarousel& tips = c().help->carousel();
        ASSERT_TRUE(tips.shown());
        for (int n = 0; n < 54; ++n) {
            // The column as the state asks, unless the coming tip opens it.
            const int next = tips.nextTipNumb(tips.currentTip());
            // The landscape row counts in both orientations, the portrait row in portrait alone.
            // For a tip that opens the column, the column is left as it is, so the tip's own
            // opening is what gets tested. It may then stay open in a "hidden" state until the
            // next tip that does not open it, before which it is put back.
            const bool opens = TipArrowTable::rows(next).landscape.opensColumn()
                || (state.portrait && TipArrowTable::rows(next).portrait.opensColumn());
            if (!opens)
                setColumn(state.column);
            tips.tipForward();
            advance(2);
            const int tip = tips.currentTip();
            // The column was prepared for the predicted tip, so the rest of the step holds only if
            // that tip is the one now showing.
            ASSERT_EQ(tip, next);
            const TipArrowRows& rows = TipArrowTable::rows(tip);
            const bool arrowed = state.portrait ? rows.portrait.shown() : rows.landscape.shown();
            View* container = c().help->tipArrowHolder();
            ASSERT_TRUE(container);
            // The holder exists whether or not there is an arrow, so its opacity tells the two
            // apart. The two seconds above let a fade pass the halfway mark first.
            EXPECT_EQ(container->alpha() > 0.5, arrowed) << "tip " << tip;
            // Tips without an arrow in this orientation need no entry in kTipControls; one that
            // gains an arrow fails at the lookup below until its control is listed.
            if (!arrowed)
                continue;
            const auto control = kTipControls.find(tip);
            ASSERT_NE(control, kTipControls.end()) << "tip " << tip << " has an arrow and a control";
            const std::optional<Rect> frame = frameOf(control->second);
            ASSERT_TRUE(frame) << control->second;
            const Point head = arrowHead();
            // The pictures are saved before the check, so they exist for a failing tip too. Tip 5
            // in portrait gives "tip-arrow-portrait-column-5.png" with the column and
            // "tip-arrow-portrait-5.png" without.
            if (tip == 1 || tip == 5 || tip == 6 || tip == 8 || tip == 12 || tip == 20 || tip == 21 || tip == 28
                || tip == 47 || tip == 53)
                app->window().renderFrame().save(QString::fromStdString(mainScreenshot(
                    "tip-arrow-" + std::string(state.portrait ? "portrait" : "landscape")
                    + (state.column ? "-column-" : "-") + std::to_string(tip) + ".png")));
            EXPECT_TRUE(frame->contains(head)) << "tip " << tip << " (" << tips.tipContent(tip) << ") points at ("
                                               << head.x << ", " << head.y << "), not into " << control->second << " at ("
                                               << frame->minX() << ", " << frame->minY() << ", " << frame->width()
                                               << ", " << frame->height() << ")";
        }
        // A second showTip closes the tips, so the next state changes the layout with them closed
        // and its own showTip opens them again.
        c().help->showTip(c().tipButton.lock().get());
        advance(1);
    }
}

TEST_F(HelpPointsAtControlsTest, TheLampLooksSelectedWhileTheTipsAreOpen)
{
    launchAndSettle();
    advance(6.5);
    const auto lamp = c().tipButton.lock();
    ASSERT_TRUE(lamp);
    // Taken before the tips open, as the look the lamp must differ from while they are open and
    // return to afterwards.
    const std::string closed = Image::bundleNameOf(lamp->currentImage());
    c().help->showTip(lamp.get());
    advance(2.5);
    EXPECT_TRUE(lamp->isSelected());
    const std::string open = Image::bundleNameOf(lamp->currentImage());
    EXPECT_NE(open, closed) << "the lamp shows a look of its own while the tips are open";
    // An empty name would also differ from the closed one, so the comparison above could pass with
    // no named image at all.
    EXPECT_FALSE(open.empty());
    c().help->showTip(lamp.get());
    advance(1);
    EXPECT_EQ(Image::bundleNameOf(lamp->currentImage()), closed);
}

TEST_F(HelpPointsAtControlsTest, OnAPhoneEachArrowPointsAtItsToolbarButton)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    // The walk starts from a stored number as on the tablet, here with 51 steps.
    UserDefaults::standard().setInteger("tipNumber", 50);
    c().help->showTip(c().tipBut.lock().get());
    advance(2.5);
    TipCarousel& tips = c().help->carousel();
    ASSERT_TRUE(tips.shown());
    int arrows = 0;
    for (int n = 0; n < 51; ++n) {
        tips.tipForward();
        advance(2);
        const int tip = tips.currentTip();
        View* container = c().help->tipArrowHolder();
        ASSERT_TRUE(container);
        // Arrowless tips are passed over without checking whether they should have one; the
        // minimum count after the loop keeps the test from passing with all arrows hidden.
        if (container->alpha() < 0.5)
            continue;
        ++arrows;
        // The phone's page, as the tablet numbers it.
        int tabletTip = -1;
        // Phone and tablet number the same page differently, so the page itself is the link. If
        // phone tip 9 held the page of tablet tip 10, the control would be "UndoButton", which
        // views() resolves to the phone's undoBut. With no match the number stays -1 and the
        // lookup below fails.
        for (std::size_t i = 0; i < kTabletTipPages.size(); ++i)
            if (kTabletTipPages[i] == kPhoneTipPages[static_cast<std::size_t>(tip)])
                tabletTip = static_cast<int>(i);
        const auto control = kTipControls.find(tabletTip);
        ASSERT_NE(control, kTipControls.end()) << "phone tip " << tip << " shows an arrow for a page with a control";
        const std::optional<Rect> frame = frameOf(control->second);
        ASSERT_TRUE(frame) << control->second;
        const Point head = arrowHead();
        EXPECT_TRUE(frame->contains(head)) << "phone tip " << tip << " (" << tips.tipContent(tip) << ") points at ("
                                           << head.x << ", " << head.y << "), not into " << control->second;
        // The choice goes by the tablet's number, but the file name carries the phone's.
        if (tabletTip == 10 || tabletTip == 53)
            app->window().renderFrame().save(
                QString::fromStdString(mainScreenshot("tip-arrow-phone-" + std::to_string(tip) + ".png")));
    }
    EXPECT_GE(arrows, 6) << "undo, redo, the bin, the tools, the colours, the tool menu and the lamp have arrows";
}

// Every control a person can tap on the screen now, in window points.
std::vector<std::pair<View*, Rect>> tappable(View& root)
{
    std::vector<std::pair<View*, Rect>> found;
    // A std::function, because the lambda calls itself by name. A parent is visited before its
    // children, and a control inside another control is listed as well.
    const std::function<void(View&)> walk = [&](View& v) {
        // Returning here drops the whole subtree: a button that is itself visible cannot be tapped
        // inside a hidden, transparent or disabled parent.
        if (v.isHidden() || v.alpha() < 0.01 || !v.userInteractionEnabled)
            return;
        if (dynamic_cast<Control*>(&v))
            found.emplace_back(&v, v.convertRect(v.bounds(), nullptr));
        for (const auto& sub : v.subviews())
            walk(*sub);
    };
    walk(root);
    return found;
}

TEST_F(HelpPointsAtControlsTest, HotSpotsAreTheirButtonsAndNoOtherControl)
{
    launchAndSettle();
    advance(6.5);
    HintBubbles& hints = c().help->hints();
    struct State {
        bool portrait, column;
    };
    for (const State state : { State { false, false }, State { false, true }, State { true, false }, State { true, true } }) {
        SCOPED_TRACE(testing::Message() << (state.portrait ? "portrait" : "landscape") << ", column "
                                        << (state.column ? "shown" : "hidden"));
        turn(state.portrait);
        setColumn(state.column);
        // The frames are copies taken at this moment, so the list is gathered again after each
        // change of orientation or column.
        const auto controls = tappable(*c().view());
        // The pairs hold locked outlets, which keeps both buttons alive while their raw pointers
        // are compared below.
        for (const auto& [spot, outlet] : { std::pair { HintHotSpot::ToolColumn, c().proButton.lock() },
                                            std::pair { HintHotSpot::Glow, c().glowButton.lock() } }) {
            ASSERT_TRUE(outlet);
            const std::optional<Rect> hot = hints.hotSpotFrame(spot);
            ASSERT_TRUE(hot);
            const Rect button = outlet->convertRect(outlet->bounds(), nullptr);
            // The far corner is tested half a point inside: for a button from x 100 with width 40
            // that is 139.5, so an edge that is merely shared or rounded does not fail.
            EXPECT_TRUE(hot->contains(button.origin) && hot->contains({ button.maxX() - 0.5, button.maxY() - 0.5 }))
                << "the hot spot holds its button";
            for (const auto& [view, frame] : controls) {
                // The button, its parents and its children overlap the hot spot by their nature,
                // so they do not count as other controls.
                if (view == outlet.get() || view->isDescendantOf(outlet.get()) || outlet->isDescendantOf(view))
                    continue;
                // Both sides of the overlap must exceed half a point. Neighbours sharing a 0.3 by
                // 40 sliver pass; an overlap of 2 by 40 fails.
                EXPECT_FALSE(hot->intersection(frame).width() > 0.5 && hot->intersection(frame).height() > 0.5)
                    << "the hot spot reaches into a " << typeid(*view).name() << " at (" << frame.minX() << ", "
                    << frame.minY() << ")";
            }
        }
    }
}

TEST_F(HelpPointsAtControlsTest, TapsOnTheRealButtonsActAndOnOthersOnlyClose)
{
    launchAndSettle();
    advance(6.5);
    HintBubbles& hints = c().help->hints();
    const auto glow = c().glowButton.lock();
    const auto exportButton = c().ExportButton.lock();
    ASSERT_TRUE(glow && exportButton);
    // Scripted taps go to the window at a position, so the open hint takes part in deciding what
    // they do; sending a button its action directly would bypass that.
    TouchScript script(app->window());

    // "Tap the glow button": a tap on it turns glow on and closes the bubble.
    ASSERT_TRUE(hints.showGlowHint());
    advance(1);
    // Glow has to be off before the tap, or finding it on afterwards would prove nothing.
    ASSERT_FALSE(glow->isSelected());
    script.tap(centreOnScreen(*glow));
    advance(1);
    EXPECT_TRUE(glow->isSelected()) << "glow is on";
    EXPECT_FALSE(hints.hasHint());

    // The version-2 hint: a tap on Export only closes it.
    c().glowButton.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The action sent above has switched glow off again, so if it is on after the Export tap, that
    // tap turned it on.
    ASSERT_FALSE(glow->isSelected());
    ASSERT_TRUE(hints.showVers2TipHint());
    advance(1);
    script.tap(centreOnScreen(*exportButton));
    advance(1);
    EXPECT_FALSE(glow->isSelected()) << "a tap on Export does not turn glow on";
    EXPECT_FALSE(hints.hasHint());
}

TEST_F(HelpPointsAtControlsTest, EachBubblesTailEndsOnItsControl)
{
    launchAndSettle();
    advance(6.5);
    HintBubbles& hints = c().help->hints();
    struct Bubble {
        HintBubble bubble;
        const char* control;
    };
    // The last two names are unknown to views() and are resolved in the loop instead.
    const Bubble bubbles[] = {
        { HintBubble::Glow, "glowButton" },  { HintBubble::Dynamic, "DynSizeButton" },
        { HintBubble::Design, "GearButton" }, { HintBubble::Vers2Tip, "tipButton" },
        { HintBubble::Preset, "presetViewButton" }, { HintBubble::Geometry, "geo" },
    };
    for (const bool portrait : { false, true }) {
        turn(portrait);
        setColumn(true);
        for (const Bubble& b : bubbles) {
            SCOPED_TRACE(testing::Message() << (portrait ? "portrait " : "landscape ") << hintBubbleName(b.bubble));
            const std::string name = b.control;
            std::optional<Rect> frame;
            View* control = name == "presetViewButton" ? c().presetViewButton.get()
                : name == "geo"                       ? c().geo.get()
                                                      : nullptr;
            // A control that exists but is not showing leaves the frame empty, and so does a
            // missing one, whose name frameOf() does not know. Either way the bubble is skipped
            // for this orientation.
            if (!control)
                frame = frameOf(name);
            else if (showing(control))
                frame = control->convertRect(control->bounds(), nullptr);
            if (!frame)
                continue;
            ASSERT_TRUE(hints.show(b.bubble));
            advance(1);
            View* hint = hints.hint();
            ASSERT_TRUE(hint && !hint->subviews().empty());
            // The bubble's picture has to be the hint's first subview; another view put in front
            // of it fails the cast.
            auto* picture = dynamic_cast<ImageView*>(hint->subviews().front().get());
            ASSERT_TRUE(picture);
            const std::string image = Image::bundleNameOf(picture->image());
            const Size size = picture->bounds().size;
            const Point design = image == "BubbleL.png" ? kTailTipLeft : kTailTipRight;
            // The tail tips are given on a 440 by 300 design and scaled to the picture's real
            // size. On a 220 by 150 picture, a design point (400, 280) becomes (200, 140) before
            // the conversion to window points.
            const Point tail = picture->convertPoint({ design.x * size.width / 440, design.y * size.height / 300 }, nullptr);
            EXPECT_TRUE(frame->contains(tail)) << "the tail ends at (" << tail.x << ", " << tail.y << "), not on "
                                               << name << " at (" << frame->minX() << ", " << frame->minY() << ")";
            app->window().renderFrame().save(QString::fromStdString(mainScreenshot(
                "bubble-" + std::string(portrait ? "portrait-" : "landscape-") + std::string(hintBubbleName(b.bubble)) + ".png")));
            const Rect screen = c().view()->convertRect(c().view()->bounds(), nullptr);
            const Rect shown = hint->convertRect(hint->bounds(), nullptr);
            // The negative inset grows the screen by a point on each side. A bubble at x -0.5 is
            // left whole by the intersection and passes; one at x -3 is clipped, no longer equals
            // itself and fails.
            EXPECT_TRUE(screen.insetBy(-1, -1).intersection(shown) == shown) << "the bubble stays on the screen";
            // Hidden before the next round, so that hint() there returns the new bubble and the
            // window turns with none open.
            hints.hideHint();
            advance(1);
        }
    }
}

} // namespace
} // namespace rodozidi::test
