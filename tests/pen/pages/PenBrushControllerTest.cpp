// The brush page: choosing and clearing nib brushes, the page's look after
// the main screen's brush commands, the dial's grab, snapping and text, and
// the nib-dynamics row with its five-fold sensitivity.
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/NibDial.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenBrushController.h"
#include "pen/pages/PenPagesTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

// Checks both directions of traffic through the brush page. Taps on the nib buttons reach the fake
// master, dial touches reach its paint view, and the dynamics row writes the nib settings of the
// pen through the linked DynamicPenControl. The other way round, update() reads brush and nib from
// the master and lights the matching button. Row taps take effect only after their animation, and
// the angle text appears only with a drawing, so the tests settle or render before reading either.
constexpr float kDeg = std::numbers::pi_v<float> / 180;

class BrushPage : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        defaults->setBool("tilt", true);
        dyn = View::make<DynamicPenControl>(pen);
        dyn->setup(root, &controls, root, &master);
        page = View::make<PenBrushController>();
        // The link comes before setup, because setup already writes the nib sensitivity that the
        // first test expects in the pen's settings.
        page->dynamicPen = dyn.get();
        page->setup(root, &master);
        root->addSubview(page);
    }
    // Gives the point at a distance and angle from the dial's centre. Positive angles run
    // clockwise on screen, since y grows downwards: 90 degrees is straight below.
    Point dial(float distance, float degrees) const
    {
        return { NibDial::kCenterX + distance * std::cos(degrees * kDeg),
                 NibDial::kCenterY + distance * std::sin(degrees * kDeg) };
    }

    DynamicPen pen;
    MyControls controls;
    PagesFakeMaster master;
    std::shared_ptr<DynamicPenControl> dyn;
    std::shared_ptr<PenBrushController> page;
};

TEST_F(BrushPage, SetUpGivesTheNibItsSensitivityAndDirection)
{
    // The slider at 0.5 means 2.5, at set-up as on every move.
    EXPECT_FLOAT_EQ(pen.settings.nibcontrol, 2.5f);
    settle();
    EXPECT_EQ(pen.settings.nibIncDec, -1);
    page->row().slider()->setValue(0.4f);
    page->sliderVal(page->row().slider().get());
    // Five-fold again: 0.4 * 5 = 2.0.
    EXPECT_FLOAT_EQ(pen.settings.nibcontrol, 2.0f);
    EXPECT_EQ(page->angleText(), "");
    renderToImage(*page);
    EXPECT_EQ(page->angleText(), "177\u00B0");
}

TEST_F(BrushPage, BrushButtonsChooseAndClear)
{
    page->brushButton(2)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(master.brushTypes.back(), 5);
    EXPECT_EQ(page->selbrush(), page->brushButton(2));
    EXPECT_EQ(page->brushButton(2)->borderColor(), PenBrushController::kSelectedBorder);
    EXPECT_EQ(page->brushButton(2)->alpha(), 1.0);
    // Choosing one nib dims the others to 0.5, whereas clearing, below, leaves the tapped button
    // at 0.8 and not at 1.
    EXPECT_EQ(page->brushButton(0)->alpha(), 0.5);
    // A second tap clears the brush.
    page->brushButton(2)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(master.brushTypes.back(), 0);
    EXPECT_EQ(page->selbrush(), nullptr);
    EXPECT_EQ(page->brushButton(2)->alpha(), 0.8);
    // Nothing while the paint view is blocked.
    master.paintView.blocked = true;
    page->brushButton(4)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The count is still the two taps from before, the choice and the clearing, so the blocked tap
    // never reached the master.
    EXPECT_EQ(master.brushTypes.size(), 2u);
    EXPECT_EQ(page->selbrush(), nullptr);
}

TEST_F(BrushPage, UpdateHighlightsTheCurrentNib)
{
    struct Case {
        int brush, nib;
        int lit; // position, −1 none
    };
    // Brushes 0 and 2 light nothing even though a nib is set. Otherwise the nib decides and not
    // the brush number: brush 5 with nib 3 lights position 2, and brush 11 with nib 4 lights
    // position 3. Running the cases on one page also shows that an earlier highlight goes out.
    const Case cases[] = { { 0, 3, -1 }, { 2, 3, -1 }, { 5, 3, 2 }, { 10, 8, 7 }, { 11, 4, 3 } };
    for (const Case& c : cases) {
        master.paintView.brush = c.brush;
        master.nib = c.nib;
        master.paintView.nibAngle = 0;
        page->update();
        EXPECT_EQ(page->selbrush(), c.lit < 0 ? nullptr : page->brushButton(c.lit)) << c.brush;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(page->brushButton(k)->alpha(), k == c.lit ? 1.0 : 0.5) << c.brush << " " << k;
    }
    renderToImage(*page);
    // The text runs against the stored angle: 0 reads 180 here, while 90 reads 90 in the dial
    // test, which fits 180 less the angle.
    EXPECT_EQ(page->angleText(), "180\u00B0");
}

TEST_F(BrushPage, DialGrabsSnapsAndSetsTheNibAngle)
{
    begin(*page, dial(100, 30));
    EXPECT_FALSE(page->inDrag);
    EXPECT_TRUE(master.paintView.nibAngles.empty());
    moveTo(*page, dial(50, 20));
    EXPECT_TRUE(master.paintView.nibAngles.empty()) << "a touch that began outside leaves the dial alone";

    // The grab radius ends between 99.9 and 100 points, where the touch above was refused.
    begin(*page, dial(99.9f, 20));
    EXPECT_TRUE(page->inDrag);
    EXPECT_NEAR(master.paintView.nibAngle / kDeg, 20, 1e-3) << "the first angle is not snapped";
    // Snapping depends on the distance from the centre. At 50 points 20 degrees becomes 15, at 80
    // points 20.4 becomes 20, and at 3 points 20.4 stays as it is.
    moveTo(*page, dial(50, 20));
    EXPECT_NEAR(master.paintView.nibAngle / kDeg, 15, 1e-3);
    moveTo(*page, dial(80, 20.4f));
    EXPECT_NEAR(master.paintView.nibAngle / kDeg, 20, 1e-3);
    moveTo(*page, dial(3, 20.4f));
    EXPECT_NEAR(master.paintView.nibAngle / kDeg, 20.4, 1e-2);
    moveTo(*page, dial(50, 90));
    renderToImage(*page);
    EXPECT_EQ(page->angleText(), "90\u00B0");
    // At 90 degrees the picture turns by 90 - 90 = 0, so the matrix entry a, the cosine, is 1.
    EXPECT_NEAR(page->brushPreview()->transform().a, 1, 1e-6) << "the nib picture turns by the angle less a quarter";
}

TEST_F(BrushPage, NibRowWritesTheNib)
{
    page->toggleActive(page->row().inputButton(DynamicInputManual).get());
    // Still inside the animation: the setting must not have changed yet.
    advance(0.2);
    EXPECT_EQ(pen.settings.nibtype, DynamicInputNone);
    settle();
    EXPECT_EQ(pen.settings.nibtype, DynamicInputManual);
    EXPECT_EQ(dyn->manualSliderContainer()->alpha(), 1);
    // Tapping the active input again switches it off, and the manual sliders fade with it.
    page->toggleActive(page->row().inputButton(DynamicInputManual).get());
    settle();
    EXPECT_EQ(pen.settings.nibtype, DynamicInputNone);
    EXPECT_EQ(dyn->manualSliderContainer()->alpha(), 0);
    page->toggleIncDec(page->row().increaseButton().get());
    settle();
    EXPECT_EQ(pen.settings.nibIncDec, 1);
}

TEST_F(BrushPage, TabletWithoutTiltShiftsThreeInputs)
{
    defaults->setBool("tilt", false);
    // A new page is needed because the fixture's own was built with tilt on. This one has no
    // dynamicPen, so setup also has to work without that link.
    auto other = View::make<PenBrushController>();
    other->setup(root, &master);
    EXPECT_EQ(other->row().inputButton(DynamicInputTilt), nullptr);
    EXPECT_EQ(other->row().inputButton(DynamicInputPressure), nullptr);
    // The remaining buttons move by 20, 50 and 80 points, each 30 further than the one before, to
    // fill the places of the two left out.
    EXPECT_EQ(other->row().inputButton(DynamicInputTime)->transform(), AffineTransform::makeTranslation(20, 0));
    EXPECT_EQ(other->row().inputButton(DynamicInputLength)->transform(), AffineTransform::makeTranslation(50, 0));
    EXPECT_EQ(other->row().inputButton(DynamicInputManual)->transform(), AffineTransform::makeTranslation(80, 0));
}

} // namespace
} // namespace rodozidi::test
