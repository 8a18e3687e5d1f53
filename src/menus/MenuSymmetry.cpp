/*
 * Builds four pages in one place under a segmented control and cross-fades between them. The
 * controls keep their state in the widgets themselves: selected flags and opacities for the
 * buttons, the slider's value for the rosette count. Button and slider actions end in a few shared
 * helpers, rosPair for two-way choices, rosStep and rosN for the count, and switchToPage for the
 * pages. The handlers rely on widgets made by setup and mostly return early while these are null.
 */
#include "menus/MenuSymmetry.h"

#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/ScrollView.h"
#include "platform/SegmentedControl.h"
#include "platform/Slider.h"

#include <cmath>
#include <cstdio>

namespace rodozidi {

// The order fixes both the place of a button in the grid and its image files: "p4m" stands at
// index 10 and gives "dp4m.png" and "qp4m.png".
const std::array<const char*, 17>& MenuSymmetry::groupNames()
{
    static const std::array<const char*, 17> names { "p1",  "p2",  "pm",  "pg",   "cm",   "cmm", "pmm", "pgg", "pmg",
                                                     "p4",  "p4m", "p4g", "p3",   "p3m1", "p31m", "p6", "p6m" };
    return names;
}

MenuSymmetry::MenuSymmetry() : MenuBox(kFrame) {}

// Meant to run once: each call adds a new set of subviews and replaces the pointers to the earlier
// ones. The segments stand in the order of pages(), because the selected index is used directly as
// the page number.
void MenuSymmetry::setup(ViewController* controller)
{
    master = controller;
    setFrame(kFrame);

    auto strip = View::make<ScrollView>(Rect { 0, 0, 320, 50 });
    strip->setContentSize({ 320, 50 });
    strip->showsHorizontalScrollIndicator = true;
    addSubview(strip);
    segments = View::make<SegmentedControl>(
        std::vector<std::string> { localized("SymPlanar"), localized("SymRosette"), localized("SymSphere"),
                                   localized("SymHyper") },
        Rect { 10, 10, 240, 30 });
    segments->setTintColor(Color::grey(0.7f));
    segments->setSelectedSegmentIndex(0);
    segments->addTarget(this, &MenuSymmetry::MySegmentControlAction, ControlEvent::ValueChanged);
    strip->addSubview(segments);

    extend = Button::create(ButtonType::Custom);
    extend->setFrame({ 115, 265, 40, 30 });
    extend->setImage(Image::named("QuickAccess.png"), ControlState::Normal);
    extend->setAlpha(0.5);
    extend->addTarget(this, &MenuSymmetry::toggleExtend, ControlEvent::TouchUpInside);
    addSubview(extend);

    planarButtons = View::make<View>(Rect { 10, 60, 250, 200 });
    addSubview(planarButtons);
    for (std::size_t i = 0; i < groupButtons.size(); ++i) {
        const std::string name = groupNames()[i];
        // Five columns at a pitch of 50, leaving gaps of 6 between buttons of 44. Index 7 gives
        // column 2, row 1, so the origin is (100, 50); the last, 16, gives (50, 150) and ends at
        // 194, inside the page's height of 200.
        const Rect frame { 50.0 * double(i % 5), 50.0 * double(i / 5), 44, 44 };
        // No toggling by the button itself: radioSel sets the selection for the whole group, and a
        // second inversion would undo it.
        auto button = imageButtonAt(frame, "d" + name + ".png", "q" + name + ".png", *planarButtons, false);
        button->addTarget(this, &MenuSymmetry::radioSel, ControlEvent::TouchUpInside);
        groupButtons[i] = button;
    }

    buildRosettePage();
    sphereButtons = View::make<View>(Rect { 10, 60, 250, 200 });
    sphereButtons->setBackgroundColor(Color(0, 0, 1));
    // Pages other than the planar one start hidden, matching segment 0 selected above.
    sphereButtons->setHidden(true);
    addSubview(sphereButtons);
    hyperbolicButtons = View::make<View>(Rect { 10, 60, 250, 200 });
    hyperbolicButtons->setBackgroundColor(Color(1, 0, 0));
    hyperbolicButtons->setHidden(true);
    addSubview(hyperbolicButtons);
}

void MenuSymmetry::buildRosettePage()
{
    rosetteButtons = View::make<View>(Rect { 5, 60, 250, 200 });
    rosetteButtons->setHidden(true);
    addSubview(rosetteButtons);
    View& page = *rosetteButtons;

    rossli = createSliderAt({ 10, 170, 175, 20 }, page);
    // The maker's slider runs from -1 to 1, so both limits are replaced before the value 7 is set,
    // which lies outside the old range.
    rossli->setMinimumValue(1);
    rossli->setMaximumValue(64);
    rossli->setValue(7);
    // Reports the value when the finger lifts instead of throughout the drag, so rosN rounds a
    // finished choice.
    rossli->continuous = false;
    rossli->addAction([this](Control&) { rosN(); }, ControlEvent::ValueChanged);
    // Both touch-up events are needed, since a drag may end with the finger off the slider.
    rossli->addAction([this](Control&) { submit(); }, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);

    const auto button = [&page](const Rect& frame, const char* image, const char* title, double alpha) {
        auto b = Button::create(ButtonType::Custom);
        b->setFrame(frame);
        b->setImage(Image::named(image), ControlState::Normal);
        if (title)
            b->setTitle(title, ControlState::Normal);
        b->setAlpha(alpha);
        page.addSubview(b);
        return b;
    };
    rosbut1 = button({ 5, 10, 100, 60 }, "RosBut2.png", localized("RosMirrors").c_str(), 0.8);
    // Each pair starts with one button selected at 0.8 and its partner at 0.2, the same look
    // rosPair gives later. The label below likewise repeats the slider's first value, because rosN
    // has not run yet.
    rosbut1->setSelected(true);
    rosbut1->addTarget(this, &MenuSymmetry::rosMirror, ControlEvent::TouchUpInside);
    rosbut2 = button({ 105, 10, 100, 60 }, "RosBut1.png", localized("RosRotate").c_str(), 0.2);
    rosbut2->addTarget(this, &MenuSymmetry::rosRotate, ControlEvent::TouchUpInside);
    rossquare = button({ 205, 20, 40, 40 }, "RosSquare.png", nullptr, 0.2);
    rossquare->addTarget(this, &MenuSymmetry::rosSquare, ControlEvent::TouchUpInside);
    rosround = button({ 205, 70, 40, 40 }, "RosRound.png", nullptr, 0.8);
    rosround->setSelected(true);
    rosround->addTarget(this, &MenuSymmetry::rosRound, ControlEvent::TouchUpInside);
    rosminus = button({ 105, 126, 30, 30 }, "ButMinus.png", nullptr, 0.5);
    rosminus->addTarget(this, &MenuSymmetry::rosMinus, ControlEvent::TouchUpInside);
    rosplus = button({ 155, 126, 30, 30 }, "ButPlus.png", nullptr, 0.5);
    rosplus->addTarget(this, &MenuSymmetry::rosPlus, ControlEvent::TouchUpInside);
    roslab = createLabel("# = 7", { 10, 130, 140, 20 }, page, 24);
}

std::array<std::shared_ptr<View>, 4> MenuSymmetry::pages() const
{
    return { planarButtons, rosetteButtons, sphereButtons, hyperbolicButtons };
}

void MenuSymmetry::MySegmentControlAction(SegmentedControl* control)
{
    if (control)
        switchToPage(control->selectedSegmentIndex());
}

// Ignores an index outside 0 to 3, such as that of a control with no selection, and a page not
// built yet. The wanted page is unhidden before the fade, as a hidden view would not be seen
// fading in; the others are hidden only once it ends, so they stay visible while fading out.
void MenuSymmetry::switchToPage(int page)
{
    const auto all = pages();
    if (page < 0 || page >= int(all.size()) || !all[std::size_t(page)])
        return;
    all[std::size_t(page)]->setHidden(false);
    animate(
        kFadeDuration,
        [all, page] {
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i])
                    all[i]->setAlpha(int(i) == page ? 1 : 0);
        },
        [weak = std::array<std::weak_ptr<View>, 4> { all[0], all[1], all[2], all[3] }, page](bool) {
            for (std::size_t i = 0; i < weak.size(); ++i)
                if (auto v = weak[i].lock(); v && int(i) != page)
                    v->setHidden(true);
        });
}

// Clears the whole group first, then marks the touched button, so at most one stays selected. Null
// leaves none selected.
void MenuSymmetry::radioSel(Button* touched)
{
    for (const auto& button : groupButtons)
        if (button) {
            button->setSelected(false);
            button->setAlpha(0.5);
        }
    if (touched) {
        touched->setSelected(true);
        touched->setAlpha(1.0);
    }
}

// Sets both states outright instead of inverting them, so pressing the chosen button again changes
// nothing in the pair.
void MenuSymmetry::rosPair(const std::shared_ptr<Button>& on, const std::shared_ptr<Button>& off, bool submits)
{
    if (!on || !off)
        return;
    on->setSelected(true);
    on->setAlpha(0.8);
    off->setSelected(false);
    off->setAlpha(0.2);
    if (submits)
        submit();
}

void MenuSymmetry::rosStep(int by)
{
    if (!rossli)
        return;
    // The count is read back from the slider in rosN, so the label shows what the slider holds.
    // From 7, a step of +1 gives 8 and the text "# = 8".
    rossli->setValue(rossli->value() + float(by));
    rosN();
    submit();
}

void MenuSymmetry::rosN()
{
    if (!rossli)
        return;
    // Rounds to the nearest whole number and puts it back, so knob and label agree: 7.4 becomes 7,
    // 7.5 becomes 8.
    const int n = int(std::lround(rossli->value()));
    rossli->setValue(float(n));
    if (roslab) {
        char text[32];
        std::snprintf(text, sizeof text, "# = %i", n);
        roslab->setText(text);
    }
}

// The selected flag records whether the box is extended and is inverted before the animation,
// which captures the new direction by value.
void MenuSymmetry::toggleExtend(Button* button)
{
    if (!button)
        return;
    button->setSelected(!button->isSelected());
    const bool grow = button->isSelected();
    animate(kFadeDuration, [this, button, grow] {
        Rect f = frame();
        // A change relative to the current height: 290 grows to 440 and returns to 290, with the
        // position kept. This holds only while growing and shrinking alternate.
        f.size.height += grow ? kExtension : -kExtension;
        setFrame(f);
        // Turns the button half round and moves it down by 145, from y 265 to 410, so its 30
        // points end at the new bottom edge, 440. The identity transform brings it back, as its
        // frame was never changed.
        button->setTransform(grow ? AffineTransform::makeRotation(3.141592653589793).concat(AffineTransform::makeTranslation(0, 145))
                                  : AffineTransform::identity());
    });
}

} // namespace rodozidi
