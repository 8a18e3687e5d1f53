// The tablet pen panel and the phone colour bar: where the dots are and how
// they are filled, the ring of class dots, the slider numbers, the taps and
// the slide; checked on the positions the drawing stores and on pixels.
#include "pen/MyControls.h"
#include "pen/MyControlsIPhone.h"
#include "pen/HueShift.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/pages/PenPagesTestKit.h"
#include "pen/pages/PhoneColourBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

constexpr double kPi = std::numbers::pi;

class ColourPanel : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        controls.changeSat(1);
        controls.changeDark(1);
        controls.master = &master;
        controls.numberSymColors = 1;
        panel = View::make<PenColourPanel>(controls, Rect { 0, 0, 600, 640 });
        panel->master = &master;
        root->addSubview(panel);
    }
    QImage draw() { return renderToImage(*panel); }

    MyControls controls;
    PagesFakeMaster master;
    std::shared_ptr<PenColourPanel> panel;
};

TEST_F(ColourPanel, TwelveDotsInTheirColours)
{
    controls.setSelectedCol(3);
    const QImage image = draw();
    for (int k = 0; k < 12; ++k) {
        const Point c { 60.0 + 60 * (k % 4), 65.0 + 55 * (k / 4) };
        EXPECT_EQ(panel->colsPos()[static_cast<std::size_t>(k)], c) << k;
        const Color expected = k == 11 ? Color::black() : controls.displayColorAt(k).toColor();
        EXPECT_TRUE(colorNear(image, c.x, c.y, { int(expected.r * 255 + 0.5f), int(expected.g * 255 + 0.5f),
                                                 int(expected.b * 255 + 0.5f), 255 }, 3))
            << "slot " << k;
    }
    EXPECT_TRUE(panel->ringDots().empty()) << "no ring with one colour class";
    // The selected dot has the light outline (grey 0.9 at radius 20), the others grey 0.3.
    EXPECT_TRUE(colorNear(image, 240 + 20, 65, { 230, 230, 230, 255 }, 12));
    EXPECT_TRUE(colorNear(image, 180 + 20, 65, { 77, 77, 77, 255 }, 12));
    // Saturation 0 and darkness 0.4 make every dot the same grey.
    controls.changeSat(0);
    controls.changeDark(0.4f);
    const QImage grey = draw();
    for (int k = 0; k < 11; ++k) {
        const Point c = panel->colsPos()[static_cast<std::size_t>(k)];
        EXPECT_TRUE(colorNear(grey, c.x, c.y, { 102, 102, 102, 255 }, 2)) << k;
    }
}

TEST_F(ColourPanel, ThreeClassesRingTheSelectedDot)
{
    master.paintView.colors = 3;
    controls.setSelectedCol(4); // cyan
    controls.shiftindex = 1;
    const QImage image = draw();
    EXPECT_EQ(controls.numberSymColors, 3) << "the drawing takes n from the paint view";
    ASSERT_EQ(panel->ringDots().size(), 3u);
    const Point centre = panel->colsPos()[4];
    for (const auto& dot : panel->ringDots()) {
        const double t = 2 * kPi * dot.colorClass / 3 + kPi;
        EXPECT_NEAR(dot.centre.x, centre.x + 15 * std::sin(t), 1e-9);
        EXPECT_NEAR(dot.centre.y, centre.y + 15 * std::cos(t), 1e-9);
        EXPECT_EQ(dot.light, dot.colorClass == 1);
    }
    // The class of the shift index ends on top, hue-shifted by a third; class
    // 0 keeps the plain cyan.
    const auto& top = panel->ringDots().back();
    EXPECT_EQ(top.colorClass, 1);
    const RGBA shifted = shiftRGBColor({ 0, 1, 1, 1 }, 1.0 / 3);
    EXPECT_TRUE(colorNear(image, top.centre.x, top.centre.y,
                          { int(shifted.r * 255 + 0.5), int(shifted.g * 255 + 0.5), int(shifted.b * 255 + 0.5), 255 }, 3));
    for (const auto& dot : panel->ringDots()) {
        if (dot.colorClass != 0)
            continue;
        // Look a little away from the centre, where no other class dot lies over it.
        const Point look = dot.centre + (dot.centre - centre) * 0.4;
        EXPECT_TRUE(colorNear(image, look.x, look.y, { 0, 255, 255, 255 }, 3));
    }
    // White and black show plain dots under colour symmetry.
    for (int plain : { 10, 11 }) {
        controls.setSelectedCol(plain);
        draw();
        EXPECT_TRUE(panel->ringDots().empty()) << plain;
    }
    // With the eraser on, no class dot is lit.
    controls.setSelectedCol(4);
    master.eraser = true;
    draw();
    for (const auto& dot : panel->ringDots())
        EXPECT_FALSE(dot.light);
}

TEST_F(ColourPanel, NumbersShowInGeometryModeOnly)
{
    controls.changeSize(0.5f);
    controls.changeSat(0.7f);
    controls.changeDark(0.3f);
    controls.changeAlpha(0.5f);
    controls.changeBlur(1.0f);
    EXPECT_TRUE(panel->numberTexts().empty());
    master.geo = true;
    EXPECT_EQ(panel->numberTexts(), (std::vector<std::string> { "34", "70", "30", "25", "100" }));
    master.portrait = true;
    EXPECT_TRUE(panel->numberTexts().empty());
    // Opacity, blur and size mark only the numbers' rectangle.
    master.portrait = false;
    draw();
    controls.changeAlpha(0.2f);
    ASSERT_EQ(panel->dirtyRects().size(), 1u);
    EXPECT_EQ(panel->dirtyRects()[0], MyControls::kNumbersRect);
}

TEST_F(ColourPanel, TapsPickSlotsAndMoveTheClassIndex)
{
    master.paintView.colors = 2;
    controls.setSelectedCol(0);
    draw();
    tap(*panel, { 182, 123 }); // slot 6
    EXPECT_EQ(controls.selectedCol(), 6);
    EXPECT_EQ(master.colorChanges, 1);
    EXPECT_EQ(controls.shiftindex, 0);
    tap(*panel, { 180, 120 });
    EXPECT_EQ(controls.shiftindex, 1) << "a second tap moves the class index on";
    tap(*panel, { 180, 120 });
    EXPECT_EQ(controls.shiftindex, 0);
    // With the eraser on, the same tap only switches it off.
    master.eraser = true;
    tap(*panel, { 180, 120 });
    EXPECT_EQ(controls.shiftindex, 0);
    EXPECT_FALSE(master.eraser);
    // Nothing during a stroke.
    master.stroke = true;
    tap(*panel, { 60, 65 });
    EXPECT_EQ(controls.selectedCol(), 6);
}

TEST_F(ColourPanel, EdgeTapSlidesOutAndBackIn)
{
    auto container = View::make(Rect { 0, 0, 450, 490 });
    master.container = container;
    DynamicPen pen;
    auto dyn = View::make<DynamicPenControl>(pen);
    dyn->setup(root, &controls, panel, &master);
    panel->dynamicPen = dyn.get();
    controls.on = true;
    draw();

    tap(*panel, { 20, 20 }); // far from the middle: nothing
    settle();
    EXPECT_TRUE(controls.on);
    tap(*panel, { 20, 320 });
    advance(0.1);
    EXPECT_TRUE(controls.on) << "the slide ends after 0.3 s";
    settle();
    EXPECT_FALSE(controls.on);
    EXPECT_EQ(panel->transform(), AffineTransform::makeTranslation(260, 0));
    EXPECT_EQ(panel->alpha(), 0.5);
    EXPECT_EQ(container->transform(), AffineTransform::makeTranslation(260, 0));
    EXPECT_EQ(dyn->dynArrow()->alpha(), 0);

    // Slid out, any tap at the left edge brings it back; with the extra tool
    // column 40 points further left.
    master.pro = true;
    tap(*panel, { 20, 20 });
    settle();
    EXPECT_TRUE(controls.on);
    EXPECT_EQ(panel->transform(), AffineTransform::makeTranslation(-40, 0));
    EXPECT_EQ(container->transform(), AffineTransform::makeTranslation(-40, 0));
    EXPECT_EQ(panel->alpha(), 1.0);
}

TEST_F(ColourPanel, GroupNamesOnlyWhenAsked)
{
    controls.selectedGroup = 5;
    draw();
    EXPECT_EQ(panel->labc()->text(), "");
    controls.showNames = true;
    draw();
    EXPECT_EQ(panel->labc()->text(), "Name: Pmg");
    EXPECT_EQ(panel->lab1c()->text(), "Orbifold: 22\u2731");
    controls.selectedGroup = 20;
    draw();
    EXPECT_EQ(panel->labc()->text(), "");
}

// Drawing the panel again with nothing changed changes no view: otherwise
// the window would draw a new frame for ever.
TEST_F(ColourPanel, DrawingAgainAsksForNoNewFrame)
{
    for (const bool names : { false, true }) {
        SCOPED_TRACE(names);
        controls.showNames = names;
        controls.selectedGroup = 5;
        draw();
        View::clearTreeChanged();
        draw();
        EXPECT_FALSE(View::treeChanged());
    }
}

// --- the phone bar

class ColourBar : public PagesTest {
protected:
    std::shared_ptr<PhoneColourBar> make(MyControlsIPhone& phone)
    {
        phone.changeSat(1);
        phone.changeDark(1);
        auto bar = View::make<PhoneColourBar>(phone, Rect { 0, 0, 320, 667 });
        bar->master = &master;
        root->addSubview(bar);
        return bar;
    }
    PagesFakeMaster master;
};

TEST_F(ColourBar, PalettesAndPlaces)
{
    struct Case {
        bool faceID, iPhone5;
        int dots;
        double firstY;
    };
    const Case cases[] = { { false, false, 10, 5 }, { false, true, 12, 10 }, { true, true, 14, 25 } };
    for (const Case& c : cases) {
        defaults->setBool("faceID", c.faceID);
        defaults->setBool("iPhone5", c.iPhone5);
        MyControlsIPhone phone(c.faceID, c.iPhone5);
        auto bar = make(phone);
        phone.setSelectedCol(2);
        const QImage image = renderToImage(*bar);
        EXPECT_EQ(phone.dotCount(), c.dots);
        EXPECT_EQ(bar->colsPos()[0], Point(23, c.firstY + 15));
        const Point last = bar->colsPos()[static_cast<std::size_t>(c.dots - 1)];
        EXPECT_DOUBLE_EQ(last.y - bar->colsPos()[0].y, 39.0 * (c.dots - 1));
        EXPECT_TRUE(colorNear(image, last.x, last.y, { 0, 0, 0, 255 }, 2)) << "the last dot is black";
        EXPECT_TRUE(colorNear(image, 23, c.firstY + 15, { 255, 0, 0, 255 }, 2));
        EXPECT_EQ(bar->highlightedDot(), 2);
        if (c.dots == 14) {
            EXPECT_DOUBLE_EQ(last.y + 15, 562) << "the last box ends at 562";
        }
        bar->removeFromSuperview();
    }
}

TEST_F(ColourBar, GridInSphereOrEggMode)
{
    master.sphere = true;
    struct Case {
        bool faceID, iPhone5;
        int perRow, rows;
    };
    const Case cases[] = { { true, true, 7, 2 }, { false, true, 6, 2 }, { false, false, 6, 2 } };
    for (const Case& c : cases) {
        defaults->setBool("faceID", c.faceID);
        defaults->setBool("iPhone5", c.iPhone5);
        MyControlsIPhone phone(c.faceID, c.iPhone5);
        auto bar = make(phone);
        renderToImage(*bar);
        for (int i = 0; i < phone.dotCount(); ++i)
            EXPECT_EQ(bar->colsPos()[static_cast<std::size_t>(i)],
                      Point(15.0 + 45 * (i % c.perRow) + 15, 25.0 + 45 * (i / c.perRow) + 15));
        EXPECT_EQ((phone.dotCount() - 1) / c.perRow + 1, c.rows);
        bar->removeFromSuperview();
    }
}

TEST_F(ColourBar, StartSlotPastAShortBarHighlightsNoDot)
{
    MyControlsIPhone phone(false, false);
    auto bar = make(phone);
    phone.setSelectedCol(kWhiteSlot);
    const QImage image = renderToImage(*bar);
    EXPECT_EQ(bar->highlightedDot(), -1);
    // The black dot 9 keeps its dark outline.
    const Point black = bar->colsPos()[9];
    EXPECT_TRUE(colorNear(image, black.x + 15, black.y, { 77, 77, 77, 255 }, 12));
    // A tap picks a dot; the eraser stays as it is.
    master.eraser = true;
    tap(*bar, bar->colsPos()[9]);
    EXPECT_EQ(phone.selectedCol(), 9);
    EXPECT_TRUE(master.eraser);
    renderToImage(*bar);
    EXPECT_EQ(bar->highlightedDot(), 9);
}

} // namespace
} // namespace rodozidi::test
