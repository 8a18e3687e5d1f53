// The floating menu box and the alternative symmetry menu: built
// transparent, fading in and out, and its controls changing only its own
// look.
#include "menus/MenuSymmetry.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/Paths.h"
#include "platform/SegmentedControl.h"
#include "platform/Slider.h"
#include "platform/ViewRenderer.h"
#include "platform/VisualEffectView.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rodozidi::test {
namespace {

// Builds a MenuSymmetry and drives it as a user would: control events are sent to its public
// buttons and segments, then virtual time is advanced past the animation and the result read.
// alpha() and frame() give the value a change ends at, presentedAlpha() the value on screen during
// a fade, so the checks made halfway use the latter. The reduce-transparency flag is global state
// that the building of a menu depends on; SetUp sets it before the menu is made and TearDown puts
// it back.
class MenuSymmetryTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        VisualEffectView::setReduceTransparency(false);
        menu = View::make<MenuSymmetry>();
        menu->setup(nullptr);
    }
    void TearDown() override
    {
        VisualEffectView::setReduceTransparency(false);
        VirtualTimeTest::TearDown();
    }
    std::shared_ptr<MenuSymmetry> menu;
};

TEST_F(MenuSymmetryTest, BuiltTransparentWithThePlanarPageShowing)
{
    EXPECT_DOUBLE_EQ(menu->alpha(), 0);
    EXPECT_EQ(menu->frame(), MenuSymmetry::kFrame);
    EXPECT_DOUBLE_EQ(menu->cornerRadius(), 20);
    EXPECT_TRUE(menu->clipsToBounds());
    EXPECT_FALSE(menu->planarButtons->isHidden());
    for (const auto& page : { menu->rosetteButtons, menu->sphereButtons, menu->hyperbolicButtons })
        EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(menu->segments->selectedSegmentIndex(), 0);
    // Rows of five with a 50-point step: P1 P2 Pm Pg Cm / Cmm Pmm Pgg Pmg P4 / ...
    const std::pair<int, Point> places[] = { { 0, { 0, 0 } }, { 4, { 200, 0 } }, { 5, { 0, 50 } },
                                             { 11, { 50, 100 } }, { 16, { 50, 150 } } };
    // Button i sits in column i % 5 and row i / 5: 11 is column 1 of row 2, so { 50, 100 }, and 16
    // is column 1 of row 3, so { 50, 150 }.
    for (const auto& [i, origin] : places) {
        EXPECT_EQ(menu->groupButtons[size_t(i)]->frame().origin, origin) << MenuSymmetry::groupNames()[size_t(i)];
        EXPECT_DOUBLE_EQ(menu->groupButtons[size_t(i)]->alpha(), 0.5);
    }
    EXPECT_EQ(std::string(MenuSymmetry::groupNames()[11]), "p4g");
    EXPECT_EQ(menu->roslab->text(), "# = 7");
    EXPECT_TRUE(menu->rosround->isSelected());
    EXPECT_DOUBLE_EQ(menu->rosbut1->alpha(), 0.8);
    EXPECT_DOUBLE_EQ(menu->rosbut2->alpha(), 0.2);
}

// The box's makers give the controls of the other screens' makers: labels
// at 16 and 12 points, the grey switch, the -1..1 slider at 0 with the dark
// tracks and thumb image, the refining slider from the shell's maker, and
// the half-size image button.
TEST_F(MenuSymmetryTest, TheBoxMakersBuildTheSharedControls)
{
    auto parent = View::make<View>(Rect { 0, 0, 300, 300 });
    struct LabelCase {
        const char* name;
        std::shared_ptr<Label> label;
        double size;
    };
    for (const LabelCase& k : { LabelCase { "label", MenuBox::createLabel("a", { 0, 0, 50, 20 }, *parent), 16 },
                                LabelCase { "tiny", MenuBox::createTinyLabel("b", { 0, 0, 50, 20 }, *parent), 12 } }) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.label->superview(), parent.get());
        EXPECT_DOUBLE_EQ(k.label->font().pointSize(), k.size);
        EXPECT_EQ(k.label->textColor(), Color::white());
    }
    auto toggle = MenuBox::createSwitchAt({ 10, 10, 50, 30 }, *parent);
    EXPECT_EQ(toggle->superview(), parent.get());
    EXPECT_EQ(toggle->onTintColor(), Color::grey(0.5f));

    // A type of its own lets the dynamic_cast below tell a slider from the installed maker apart
    // from one built by MenuBox itself.
    struct Made : Slider {
        using Slider::Slider;
    };
    int made = 0;
    // The maker is a static member and this lambda refers to the local made, so it is taken out
    // again before the test returns; left in place, a later call would write to a dead variable.
    MenuBox::refiningSliderMaker = [&made](const Rect& frame) {
        ++made;
        return View::make<Made>(frame);
    };
    struct SliderCase {
        const char* name;
        std::shared_ptr<Slider> slider;
        bool refining;
    };
    // Both sliders are built while the braced list is set up, before the first pass of the body,
    // so the maker has to be installed by then.
    for (const SliderCase& k : { SliderCase { "slider", MenuBox::createSliderAt({ 0, 40, 200, 20 }, *parent), false },
                                 SliderCase { "refining", MenuBox::createRefiningSliderAt({ 0, 70, 200, 20 }, *parent), true } }) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.slider->superview(), parent.get());
        EXPECT_EQ(dynamic_cast<Made*>(k.slider.get()) != nullptr, k.refining);
        EXPECT_EQ(k.slider->minimumValue(), -1);
        EXPECT_EQ(k.slider->maximumValue(), 1);
        EXPECT_EQ(k.slider->value(), 0);
        EXPECT_EQ(k.slider->minimumTrackTintColor(), Color::grey(0.4f));
        EXPECT_FALSE(k.slider->thumbImage(ControlState::Normal).isNull());
    }
    EXPECT_EQ(made, 1);
    MenuBox::refiningSliderMaker = nullptr;

    const Image image = Image::named("RosBut1.png");
    ASSERT_FALSE(image.isNull());
    auto button = MenuBox::createButton("unused", { 20, 30, 500, 500 }, "RosBut1.png", *parent);
    // Of the frame passed in, x is kept, y comes out as 40 instead of 30, and the 500 by 500 size
    // gives way to half the image's size.
    EXPECT_EQ(button->frame(), (Rect { 20, 40, image.size().width / 2, image.size().height / 2 }));
    EXPECT_EQ(button->superview(), parent.get());
}

TEST_F(MenuSymmetryTest, ShowAndHideFadeOverSixTenths)
{
    auto toggle = Button::create();
    toggle->setSelected(true);
    // buttonControl() takes the direction from the button's selected state: selected shows, not
    // selected hides.
    menu->buttonControl(toggle.get());
    // Halfway through the 0.6 seconds; the wide bounds accept an eased curve as well as a straight
    // one.
    advance(0.3);
    EXPECT_GT(menu->presentedAlpha(), 0.2);
    EXPECT_LT(menu->presentedAlpha(), 0.8);
    advance(0.31);
    EXPECT_DOUBLE_EQ(menu->presentedAlpha(), 1);
    toggle->setSelected(false);
    menu->buttonControl(toggle.get());
    advance(0.61);
    EXPECT_DOUBLE_EQ(menu->presentedAlpha(), 0);
    menu->buttonControl(nullptr);
}

TEST_F(MenuSymmetryTest, RadioSelectionAndRosettePairs)
{
    // Two touches in a row, so the loop also proves that choosing 9 took the selection away from
    // 3.
    menu->groupButtons[3]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    menu->groupButtons[9]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    for (size_t i = 0; i < menu->groupButtons.size(); ++i) {
        EXPECT_EQ(menu->groupButtons[i]->isSelected(), i == 9);
        EXPECT_DOUBLE_EQ(menu->groupButtons[i]->alpha(), i == 9 ? 1.0 : 0.5);
    }
    struct Pair {
        std::shared_ptr<Button> touched, other;
    };
    // rosbut1 and rosround start selected, so in this order every touch is a real change, and both
    // directions of each pair are covered.
    for (const Pair& p : { Pair { menu->rosbut2, menu->rosbut1 }, Pair { menu->rosbut1, menu->rosbut2 },
                           Pair { menu->rossquare, menu->rosround }, Pair { menu->rosround, menu->rossquare } }) {
        p.touched->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        EXPECT_TRUE(p.touched->isSelected());
        EXPECT_DOUBLE_EQ(p.touched->alpha(), 0.8);
        EXPECT_FALSE(p.other->isSelected());
        EXPECT_DOUBLE_EQ(p.other->alpha(), 0.2);
    }
}

TEST_F(MenuSymmetryTest, RosetteOrderStaysWithinOneToSixtyFour)
{
    struct Step {
        float start;
        bool plus;
        const char* label;
    };
    // The ends hold: plus at 64 and minus at 1 change nothing. A start between two orders is
    // rounded: 9.6 with plus gives 11, where dropping the fraction would give 10.
    for (const Step& s : { Step { 7, true, "# = 8" }, Step { 7, false, "# = 6" }, Step { 64, true, "# = 64" },
                           Step { 1, false, "# = 1" }, Step { 9.6f, true, "# = 11" } }) {
        menu->rossli->setValue(s.start);
        (s.plus ? menu->rosplus : menu->rosminus)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        EXPECT_EQ(menu->roslab->text(), s.label) << s.start;
        // The slider itself must land on a whole number, not just the label's text.
        EXPECT_EQ(menu->rossli->value(), std::round(menu->rossli->value()));
    }
}

TEST_F(MenuSymmetryTest, SegmentsCrossFadeThePagesAndHideTheOthers)
{
    const std::shared_ptr<View> pages[] = { menu->planarButtons, menu->rosetteButtons, menu->sphereButtons,
                                            menu->hyperbolicButtons };
    // Starting from page 0, each entry differs from the one before, so every step is a real switch
    // and each page is shown once.
    for (int segment : { 1, 3, 2, 0 }) {
        menu->segments->setSelectedSegmentIndex(segment);
        menu->segments->sendActionsForControlEvents(ControlEvent::ValueChanged);
        // Checked before time moves: the incoming page has to be unhidden at the start, or its
        // fade could not be seen.
        EXPECT_FALSE(pages[segment]->isHidden());
        advance(0.3);
        EXPECT_GT(pages[segment]->presentedAlpha(), 0.2);
        advance(0.31);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(pages[p]->isHidden(), p != segment) << segment << " " << p;
            EXPECT_DOUBLE_EQ(pages[p]->alpha(), p == segment ? 1 : 0);
        }
    }
}

TEST_F(MenuSymmetryTest, ExtendGrowsTheMenuAndTurnsItsButton)
{
    const double height = menu->frame().height();
    menu->extend->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.61);
    EXPECT_DOUBLE_EQ(menu->frame().height(), height + 150);
    // An a of -1 is the cosine of a half turn, and ty carries the button down 145 as the menu
    // grows 150; the tolerance takes up rounding in the sine and cosine.
    EXPECT_NEAR(menu->extend->transform().ty, 145, 1e-9);
    EXPECT_NEAR(menu->extend->transform().a, -1, 1e-9);
    menu->extend->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.61);
    EXPECT_DOUBLE_EQ(menu->frame().height(), height);
    EXPECT_EQ(menu->extend->transform(), AffineTransform::identity());
}

TEST_F(MenuSymmetryTest, ScreenshotsOfThePagesAndTheReducedLook)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "menus";
    std::filesystem::create_directories(dir);
    for (const bool reduce : { false, true }) {
        // Set before make(), because whether the box gets a blur view is settled by the time
        // setup() returns.
        VisualEffectView::setReduceTransparency(reduce);
        auto box = View::make<MenuSymmetry>();
        box->setup(nullptr);
        EXPECT_EQ(bool(box->blur()), !reduce);
        auto stage = View::make<View>(Rect { 0, 0, 1024, 300 });
        stage->setBackgroundColor(Color(0.9f, 0.5f, 0.1f));
        stage->addSubview(box);
        box->setAlpha(1);
        box->groupButtons[11]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        const QImage image = renderToImage(*stage, 1);
        image.save(QString::fromStdString((dir / (reduce ? "symmetry_menu_reduced.png" : "symmetry_menu.png")).string()));
        // In the box, above the pages, right of the segments: the backdrop's
        // orange shows through the blur, never through the reduced look.
        const Rgba p = pixelAt(image, 694 + 255, 52);
        // The backdrop is 0.9 red and 0.1 blue, about 230 against 26, so what comes through lifts
        // red over blue; a neutral grey keeps the two nearly equal.
        if (reduce)
            EXPECT_LT(std::abs(p.r - p.b), 4);
        else
            EXPECT_GT(p.r, p.b + 15);
    }
}

} // namespace
} // namespace rodozidi::test
