// Portrait and landscape widgets and their registry in the main view
// controller; the button with a grown touch area and the view that swallows
// touches.
#include "app/MyBackBoxView.h"
#include "app/PLUIButton.h"
#include "app/PLUIImageView.h"
#include "app/PLUILabel.h"
#include "app/PLUITextView.h"
#include "app/PLUIView.h"
#include "app/RodozidiViewController.h"
#include "app/UIBigButton.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi {
namespace {

::testing::AssertionResult transformNear(const AffineTransform& actual, const AffineTransform& expected)
{
    // Compares the two transforms entry by entry. A mismatch prints both whole matrices, because a
    // single entry seldom shows which turn or translation went wrong.
    const double values[][2] = { { actual.a, expected.a },   { actual.b, expected.b },   { actual.c, expected.c },
                                 { actual.d, expected.d },   { actual.tx, expected.tx }, { actual.ty, expected.ty } };
    for (const auto& v : values)
        if (std::abs(v[0] - v[1]) > 1e-9)
            return ::testing::AssertionFailure()
                << "(" << actual.a << ", " << actual.b << ", " << actual.c << ", " << actual.d << ", " << actual.tx
                << ", " << actual.ty << ") instead of (" << expected.a << ", " << expected.b << ", " << expected.c
                << ", " << expected.d << ", " << expected.tx << ", " << expected.ty << ")";
    return ::testing::AssertionSuccess();
}

// A quarter turn by -pi/2 after a translation.
AffineTransform quarterBack(double tx, double ty) { return { 0, -1, 1, 0, tx, ty }; }

// Buttons and text views carry fonts: they need the GUI application.
class PLWidgets : public ::testing::Test {
protected:
    void SetUp() override { test::ensureGuiApp(); }
};

TEST_F(PLWidgets, PortraitTranslationIsTurnedWithTheWidget)
{
    RodozidiViewController controller;
    auto button = std::make_shared<PLUIButton>(Rect { 0, 0, 40, 40 });
    // The first pair of numbers is the landscape translation, the second the portrait one.
    controller.registerPLView(button, 10, 20, 30, 40);

    button->toLandscape();
    EXPECT_TRUE(transformNear(button->transform(), AffineTransform::makeTranslation(10, 20)));
    button->toPortrait();
    // The portrait translation (30, 40) moves the widget by (40, -30) in the container.
    EXPECT_TRUE(transformNear(button->transform(), quarterBack(40, -30)));
    // The registered transform is kept in the widget already turned, so switching to portrait only
    // has to apply it.
    EXPECT_TRUE(transformNear(button->posp, quarterBack(40, -30)));
    // A point of the widget at (1, 0) ends up below its centre, turned.
    const Point p = button->transform().apply(Point { 1, 0 });
    // Worked through: x is 0 * 1 + 1 * 0 + 40 = 40, and y is -1 * 1 + 0 * 0 - 30 = -31.
    EXPECT_NEAR(p.x, 40, 1e-9);
    EXPECT_NEAR(p.y, -31, 1e-9);
}

TEST_F(PLWidgets, EveryKindFlipsAlike)
{
    RodozidiViewController controller;
    // Each widget is held under both of its types: the registry takes it as a PLView, while its
    // transform is read through View. Both pointers share the same object.
    std::vector<std::pair<std::shared_ptr<PLView>, std::shared_ptr<View>>> widgets;
    auto add = [&](auto widget) { widgets.emplace_back(widget, widget); };
    add(std::make_shared<PLUIButton>());
    add(std::make_shared<PLUILabel>());
    add(std::make_shared<PLUIView>());
    add(std::make_shared<PLUITextView>());
    add(std::make_shared<PLUIImageView>());
    for (auto& [pl, view] : widgets)
        controller.registerPLView(pl, -5, 7, 100, -60);
    controller.flipPLViews(true);
    // The portrait pair (x, y) turns into the translation (y, -x), so (100, -60) becomes (-60,
    // -100).
    for (auto& [pl, view] : widgets)
        EXPECT_TRUE(transformNear(view->transform(), quarterBack(-60, -100)));
    controller.flipPLViews(false);
    for (auto& [pl, view] : widgets)
        EXPECT_TRUE(transformNear(view->transform(), AffineTransform::makeTranslation(-5, 7)));
}

TEST_F(PLWidgets, FreshWidgetsHoldZeroTransforms)
{
    // Registration without translations sets nothing: a flip before the
    // caller gives both transforms collapses the widget.
    PLUIView view(Rect { 0, 0, 10, 10 });
    EXPECT_EQ(view.posp, (AffineTransform { 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(view.posl, (AffineTransform { 0, 0, 0, 0, 0, 0 }));
    // Even a transform without a translation comes back with the quarter turn, so setPortrait does
    // the turning and callers pass an unturned transform.
    view.setPortrait(AffineTransform {});
    EXPECT_TRUE(transformNear(view.posp, quarterBack(0, 0)));
}

TEST_F(PLWidgets, RegistryKeepsDuplicatesAndDropsTheInfoScreen)
{
    RodozidiViewController controller;
    auto twice = std::make_shared<PLUIButton>();
    auto panel = std::make_shared<PLUIView>();
    auto info1 = std::make_shared<PLUITextView>();
    auto info2 = std::make_shared<PLUIImageView>();
    controller.registerPLView(twice, 1, 2, 3, 4);
    controller.registerPLView(twice);
    controller.registerPLView(panel, 0, 0, 0, 0);
    controller.registerInfoPLView(info1, 5, 6, 7, 8);
    controller.registerInfoPLView(info2, 9, 10, 11, 12);
    controller.registerPLView(nullptr);
    // Two entries for the button registered twice, one for the panel and two for the information
    // widgets make five. The null pointer is not added. The information widgets stand in a list of
    // their own as well.
    ASSERT_EQ(controller.plViews.size(), 5u);
    EXPECT_EQ(controller.infoViewViews.size(), 2u);

    // Flipped twice per switch, with the same result.
    controller.flipPLViews(true);
    // The second registration gave no translations and left the first ones alone: portrait (3, 4)
    // still gives (4, -3).
    EXPECT_TRUE(transformNear(twice->transform(), quarterBack(4, -3)));

    // One call removes both entries of the button, which takes the count from 5 to 3.
    controller.unregisterPLView(twice);
    EXPECT_EQ(controller.plViews.size(), 3u);

    // Clears the information list and takes the same widgets out of the common registry, so just
    // the panel is left.
    controller.unregisterInfoPLViews();
    EXPECT_TRUE(controller.infoViewViews.empty());
    ASSERT_EQ(controller.plViews.size(), 1u);
    EXPECT_EQ(controller.plViews.front(), panel);
    // The information screen's widgets stay where they were.
    controller.flipPLViews(false);
    // No longer registered, info1 misses the flip and keeps its portrait place, (7, 8) turned into
    // (8, -7), while the panel goes back to landscape.
    EXPECT_TRUE(transformNear(info1->transform(), quarterBack(8, -7)));
    EXPECT_TRUE(transformNear(panel->transform(), AffineTransform::makeTranslation(0, 0)));
}

class TouchAreas : public test::VirtualTimeTest { };

TEST_F(TouchAreas, BigButtonGrowsItsTouchAreaOnEverySide)
{
    UIBigButton button(Rect { 500, 300, 40, 40 });
    // The points are in the button's own coordinates, where the ungrown button covers 0 to 40 on
    // both axes.
    EXPECT_TRUE(button.pointInside({ 0, 0 }));
    EXPECT_FALSE(button.pointInside({ -1, 20 }));
    EXPECT_FALSE(button.pointInside({ 20, 41 }));
    button.setSize(350);
    // Grown by 350, the area runs from -350 to 390 on each axis, so -300 and 389 are inside and
    // -351 is outside. The size is added to the bounds and does not replace them.
    EXPECT_TRUE(button.pointInside({ -300, 20 }));
    EXPECT_TRUE(button.pointInside({ 20, 389 }));
    EXPECT_FALSE(button.pointInside({ -351, 20 }));
    // A size of 0 gives back the plain bounds, so growing the button can be undone.
    button.setSize(0);
    EXPECT_FALSE(button.pointInside({ -300, 20 }));

    // In a window, a tap 300 to the left is the button's while it is grown.
    Window window(Size { 1024, 768 });
    auto big = std::make_shared<UIBigButton>(Rect { 500, 300, 40, 40 });
    int taps = 0;
    big->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    window.rootView()->addSubview(big);
    test::TouchScript script(window);
    // In the button's coordinates this tap is at (-280, 20), outside its 40 points of width but
    // within the area grown by 350. The same tap is therefore tried before and after the change.
    script.tap({ 220, 320 });
    EXPECT_EQ(taps, 0);
    big->setSize(350);
    script.tap({ 220, 320 });
    EXPECT_EQ(taps, 1);
}

// Counts the touches that reach it.
struct Canvas final : View {
    using View::View;
    int touches { 0 };
    void touchesBegan(const TouchSet&, const Event&) override { ++touches; }
};

TEST_F(TouchAreas, BackBoxSwallowsTouchesBeforeTheCanvas)
{
    Window window(Size { 1024, 768 });
    auto canvas = std::make_shared<Canvas>(Rect { 0, 0, 1024, 768 });
    auto box = std::make_shared<MyBackBoxView>(Rect { 100, 100, 200, 200 });
    // The box is a child of the canvas, so it has to keep the touch to itself and not let it reach
    // the view it sits in.
    canvas->addSubview(box);
    window.rootView()->addSubview(canvas);
    test::TouchScript script(window);
    script.tap({ 150, 150 });
    EXPECT_EQ(canvas->touches, 0);
    // This tap misses the box, which covers 100 to 300 on both axes. It shows that the canvas does
    // count touches, so the 0 above is the box's doing.
    script.tap({ 500, 500 });
    EXPECT_EQ(canvas->touches, 1);
}

} // namespace
} // namespace rodozidi
