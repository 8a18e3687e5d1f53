// The brush, nib, eraser and layer commands: the nib angle and its snapping,
// the brush menu's mapping, the toggling slots, the nib drag, the eraser and
// the layer cycling with communicateLayer.
#include "ModeFakes.h"

#include "modes/PenToolCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

constexpr double kPi = std::numbers::pi;

class PenTools : public ModeControlsTest {
protected:
    void buildTools(bool phone = false)
    {
        build(phone);
        tools().makeBrushButton(1, column.get(), { 0, 0, 40, 40 }, "NibIcon1.png", "NibIcon1Bl.png");
        tools().makeBrushButton(2, column.get(), { 0, 45, 40, 40 }, "NibIcon2.png", "NibIcon2Bl.png");
        tools().makeNibButton(column.get(), { 0, 90, 40, 40 });
        tools().makeEraserButton(column.get(), { 0, 135, 40, 40 });
        for (int l = phone ? 2 : 1; l <= (phone ? 2 : 3); ++l)
            tools().makeLayerSlot(l, column.get(), { 0, 140.0 + 45 * l, 40, 40 });
        if (!phone)
            tools().makeLayerButton(column.get(), { 0, 340, 43, 43 });
        log.clear();
    }
    PenToolCommands& tools() { return controls->penTools(); }
    // The selected brush slots, as a number with one digit per slot.
    int selectedSlots()
    {
        int out = 0;
        for (int s = 1; s <= 4; ++s)
            if (auto b = tools().brushSlot(s); b && b->isSelected())
                out = out * 10 + s;
        return out;
    }

    std::shared_ptr<View> column = View::make(Rect { 0, 0, 50, 400 });
};

TEST(NibAngle, AnglesAndLabelsOfTheDrag)
{
    const auto degrees = [](double d) { return float(d / 180 * kPi); };
    const struct {
        double dx, dy;
        bool turns;
        float angle;
        int label;
    } cases[] = {
        { 0, 80, true, float(kPi / 2), 90 },                        // down, near: 15-degree steps
        { 100 * std::cos(degrees(7)), 100 * std::sin(degrees(7)), true, degrees(7), 173 }, // far: whole degrees
        { -100, 0, true, float(kPi), 0 },                           // left
        { 100, 0, true, 0, 180 },                                   // right
        { 0, -100, true, float(-kPi / 2), -90 },                    // up
        { 10, 0, false, 0, 0 },                                     // d2 exactly 100: no turn
        { 10.01, 0, true, 0, 180 },
        { 60 * std::cos(degrees(37)), 60 * std::sin(degrees(37)), true, degrees(30), 150 }, // snaps to 30
        { 83.6 * std::cos(degrees(37)), 83.6 * std::sin(degrees(37)), true, degrees(30), 150 }, // d2 6989
        { 83.7 * std::cos(degrees(37)), 83.7 * std::sin(degrees(37)), true, degrees(37), 143 }, // d2 7006
    };
    for (const auto& c : cases) {
        const NibAngle a = PenToolCommands::nibAngle(c.dx, c.dy);
        EXPECT_EQ(a.turns, c.turns) << c.dx << " " << c.dy;
        if (!c.turns)
            continue;
        EXPECT_NEAR(a.angle, c.angle, 1e-6) << c.dx << " " << c.dy;
        EXPECT_EQ(a.label, c.label) << c.dx << " " << c.dy;
    }
}

TEST_F(PenTools, TheBrushMenuMapsEveryBrushNumber)
{
    const struct {
        int brush;
        int engineBrush;
        int slots;
        int nib;
        const char* presets;
    } cases[] = { { 0, 0, 0, 1, "presets.brush 0" }, { 1, 1, 1, 1, "presets.brush 1" },
                  { 2, 2, 2, 1, "presets.brush 2" }, { 3, 3, 3, 1, "presets.brush 3" },
                  { 5, 5, 3, 3, "presets.brush 3" }, { 10, 10, 3, 8, "presets.brush 3" },
                  { 11, 11, 0, 1, "presets.brush 4" }, { 12, 0, 0, 1, "presets.brush 0" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brush);
        buildTools();
        tools().setBrushType(c.brush);
        EXPECT_EQ(engine.brush, c.engineBrush);
        EXPECT_EQ(selectedSlots(), c.slots) << "slot 4 is never made";
        EXPECT_EQ(tools().nibType(), c.nib);
        EXPECT_EQ(log.back(), c.presets);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(tools().brushSlot(s)->alpha(), s == c.slots ? 1.0 : 0.5);
    }
    EXPECT_EQ(PenToolCommands::nibIconName(3), "NibIcon3.png");
    EXPECT_EQ(PenToolCommands::nibIconNameBl(9), "NibIcon1Bl.png");
}

TEST_F(PenTools, SlotsToggleAndHardBrushesDoNot)
{
    buildTools();
    tools().brush1();
    EXPECT_EQ(engine.brush, 1);
    tools().brush1();
    EXPECT_EQ(engine.brush, 0);
    tools().hardbrush2();
    tools().hardbrush2();
    EXPECT_EQ(engine.brush, 2);
    EXPECT_EQ(selectedSlots(), 2);
    // A nib chosen while the nib slot is selected turns the brush off.
    tools().nib(2);
    EXPECT_EQ(engine.brush, 4);
    tools().nib(4);
    EXPECT_EQ(tools().nibType(), 4);
    EXPECT_EQ(engine.brush, 0);
    EXPECT_EQ(countOf(log, "redrawGeoMode"), countOf(log, "brushMenu.update"));
}

TEST_F(PenTools, TheNibDragTurnsTheNibAndATapChoosesIt)
{
    buildTools();
    // A tap on the unselected nib button chooses the current nib.
    tools().dragBegan({ 100, 100 });
    ASSERT_TRUE(tools().nibPreview());
    EXPECT_EQ(tools().nibButton()->size, PenToolCommands::kDragHitGrowth);
    tools().dragEnded({ 103, 100 });
    EXPECT_EQ(engine.brush, 3);
    EXPECT_FALSE(tools().nibPreview());
    EXPECT_EQ(tools().nibButton()->size, 0);
    // A drag from the selected nib turns it and keeps it.
    tools().dragBegan({ 100, 100 });
    tools().dragMoving({ 100, 105 }); // within 10 points: nothing
    EXPECT_EQ(engine.nibAngle, 0);
    tools().dragMoving({ 100, 180 });
    EXPECT_NEAR(engine.nibAngle, kPi / 2, 1e-6);
    EXPECT_EQ(tools().nibPreview()->superview(), column.get());
    // Wandering back to the start counts as a tap: the brush goes, the angle stays.
    tools().dragEnded({ 104, 103 });
    EXPECT_EQ(engine.brush, 0);
    EXPECT_NEAR(tools().kalialpha(), kPi / 2, 1e-6);
    // Through the button's own touches, grown while the drag runs.
    auto& nib = *tools().nibButton();
    EXPECT_TRUE(nib.pointInside({ -300, 20 }) == false);
}

TEST_F(PenTools, TheEraserTogglesAndLeavesTheBrush)
{
    buildTools();
    tools().brush2();
    tools().eraser();
    EXPECT_TRUE(tools().eraseMode());
    EXPECT_EQ(tools().eraserButton()->alpha(), 1.0);
    EXPECT_TRUE(engine.erasing);
    tools().eraser();
    EXPECT_FALSE(tools().eraseMode());
    EXPECT_EQ(tools().eraserButton()->alpha(), 0.5);
    EXPECT_FALSE(engine.erasing);
    EXPECT_EQ(engine.brush, 2);
    EXPECT_EQ(countOf(log, "presets.eraser YES"), 1);
    EXPECT_EQ(countOf(log, "presets.eraser NO"), 1);
}

TEST_F(PenTools, LayersCycleAndCommunicateLayerFollowsTheSlots)
{
    buildTools();
    const int expected[] = { 3, 1, 2, 3 };
    for (int layer : expected) {
        tools().rotateLayerChoice();
        EXPECT_EQ(tools().layerCounter(), layer);
        EXPECT_EQ(engine.layer, layer - 1);
        EXPECT_TRUE(tools().layerSlot(layer)->isSelected());
        EXPECT_EQ(log.back(), "presets.layer " + std::to_string(layer));
        engine.layer = -1;
        tools().communicateLayer(); // the next stroke's start
        EXPECT_EQ(engine.layer, layer - 1);
    }
    // No slot selected: layer 1; slots 1 and 3 both selected: the first.
    for (int l = 1; l <= 3; ++l)
        tools().layerSlot(l)->setSelected(false);
    tools().communicateLayer();
    EXPECT_EQ(engine.layer, 1);
    tools().layerSlot(1)->setSelected(true);
    tools().layerSlot(3)->setSelected(true);
    tools().communicateLayer();
    EXPECT_EQ(engine.layer, 0);

    // The phone cycles its one button without the presets mirror.
    buildTools(true);
    tools().layer2iPhone();
    tools().layer2iPhone();
    EXPECT_EQ(engine.layer, 0);
    EXPECT_EQ(countOf(log, "presets.layer 1"), 0);
    tools().communicateLayer();
    EXPECT_EQ(engine.layer, 1) << "slots 1 and 3 do not exist on the phone";
}

} // namespace
} // namespace rodozidi::test
