// The colour-variant buttons: the 25-row table, how the buttons follow a
// group change, design mode and the disc, and the variant commands.
#include "ModeFakes.h"

#include "platform/Image.h"
#include "platform/Paths.h"
#include "symmetry/PlaneGroupLists.h"

#include <gtest/gtest.h>

#include <string_view>

namespace rodozidi::test {
namespace {

// One expected row: the arguments of the lookup, the icon for each of variants 1 to 3, the mask of
// those not offered, and the variant to select when the current one is missing.
struct TableRow {
    const char* name;
    int group, n;
    bool mirrors;
    const char* images[3];
    unsigned disabled;
    int moveTo;
};

// Fills an icon slot without a variant. In every row below it appears exactly where the matching
// bit is set in the mask.
constexpr const char* Z = "AlphaZero.png";
// Bit v belongs to variant v, so variants 2 and 3 together give 4 + 8 = 12. Bit 0 would be the
// plain colouring, which no row takes away.
constexpr unsigned V1 = 2, V2 = 4, V3 = 8;

// The target is 1 when some variant is missing but the first remains, and 0 when all are offered
// or none is. Groups 0 to 16 have one row each. Group 20 has eight, split by mirrors, by odd or
// even order, and by whether 3 divides it: order 9 with mirrors is odd and divisible, so only
// variant 3 is missing.
const TableRow kRows[25] = {
    { "P1", 0, 7, true, { "CS2.png", "CS3.png", Z }, V3, 1 },
    { "P2", 1, 7, true, { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },
    { "Pm", 2, 7, true, { "CS2_1.png", "CS2_2.png", "CS2_3.png" }, 0, 0 },
    { "Pg", 3, 7, true, { "CS2.png", Z, Z }, V2 | V3, 1 },
    { "Cm", 4, 7, true, { "CS2.png", Z, Z }, V2 | V3, 1 },
    { "Pmg", 5, 7, true, { "CS2_1.png", "CS2_2.png", "CS2_3.png" }, 0, 0 },
    { "Pmm", 6, 7, true, { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },
    { "Pgg", 7, 7, true, { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },
    { "Cmm", 8, 7, true, { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },
    { "P4", 9, 7, true, { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },
    { "P4m", 10, 7, true, { "CS2_1.png", "CS2_2.png", "CS2_3.png" }, 0, 0 },
    { "P4g", 11, 7, true, { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },
    { "P3", 12, 7, true, { "CS3_1.png", "CS3_2.png", Z }, V3, 1 },
    { "P3m1", 13, 7, true, { "CS2.png", "CS3_1.png", "CS3_2.png" }, 0, 0 },
    { "P31m", 14, 7, true, { "CS3_1.png", "CS3_2.png", Z }, V3, 1 },
    { "P6", 15, 7, true, { "CS2.png", "CS3_1.png", "CS3_2.png" }, 0, 0 },
    { "P6m", 16, 7, true, { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },
    { "mirrors odd", 20, 5, true, { "CS2.png", Z, Z }, V2 | V3, 1 },
    { "mirrors even", 20, 4, true, { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },
    { "mirrors odd by 3", 20, 9, true, { "CS2.png", "CS3.png", Z }, V3, 1 },
    { "mirrors even by 3", 20, 6, true, { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },
    { "rotations odd", 20, 5, false, { Z, Z, Z }, V1 | V2 | V3, 0 },
    { "rotations even", 20, 4, false, { "CS2.png", Z, Z }, V2 | V3, 1 },
    { "rotations odd by 3", 20, 9, false, { "CS3.png", Z, Z }, V2 | V3, 1 },
    { "rotations even by 3", 20, 6, false, { "CS2.png", "CS3.png", Z }, V3, 1 },
};

TEST(ColorVariationTable, TwentyFiveRows)
{
    for (const TableRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const ColorVariationRow got = colorVariationRow(row.group, row.n, row.mirrors);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(got.images[size_t(i)], row.images[i]) << "var" << i + 1;
        // The mask is compared whole, then bit by bit with the engine's answer. For 12, shifting
        // by 1 leaves an even number, so variant 1 is offered; shifting by 2 or 3 leaves an odd
        // one, so those are not.
        EXPECT_EQ(got.disabled, row.disabled);
        EXPECT_EQ(got.moveTo, row.moveTo);
        // The buttons offer what the engine's dispatchers offer.
        for (int v = 1; v < 4; ++v)
            EXPECT_EQ((got.disabled >> v) & 1u, offersColorVariant(row.group, v, row.n, row.mirrors) ? 0u : 1u);
    }
    // Other orders fall into the same eight rosette rows.
    for (int n = 1; n <= 64; ++n)
        for (bool mirrors : { false, true })
            for (int v = 1; v < 4; ++v)
                EXPECT_EQ((colorVariationRow(20, n, mirrors).disabled >> v) & 1u,
                          offersColorVariant(20, v, n, mirrors) ? 0u : 1u);
}

TEST(ColorVariationTable, EveryIconIsInTheBundle)
{
    // Has to precede the lookups, which find images by name in this folder.
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    for (const TableRow& row : kRows)
        for (const char* image : row.images)
            if (std::string_view(image) != Z) {
                // Slots without a variant are passed over, so this covers just the icons that a
                // usable button shows.
                EXPECT_FALSE(Image::named(image).isNull()) << image;
            }
    for (const char* image : { "CS1.png", "digit1.png", "digit2.png", "digit3.png", "digit4.png", "Hyp.png", "HypBl.png",
                               "RosBut1.png", "RosBut2.png", "RosSquare.png", "RosRound.png", "ButPlus.png",
                               "ButMinus.png", "RosetteSwitch.png", "RosetteSwitchB.png" })
        EXPECT_FALSE(Image::named(image).isNull()) << image;
}

TEST(ColorVariationTable, RosetteOrderRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(rosetteOrderOf(6.5f), 7);
    // Just below the half it must still go down, so the rounding is not simply upwards.
    EXPECT_EQ(rosetteOrderOf(6.49f), 6);
    EXPECT_EQ(rosetteOrderOf(1.0f), 1);
}

// Adds shortcuts for pressing group buttons and reaching variant buttons; number 0 is the plain
// colouring.
class VariantButtons : public ModeControlsTest {
protected:
    Button& varButton(int v) { return *controls->variantButton(v); }
    // Takes the button's place on screen, not the group number of the table: position 5 is Cmm,
    // which is group 8, and position 7 is Pmg, group 5.
    void select(int position) { groupAt(position).sendActionsForControlEvents(ControlEvent::TouchUpInside); }
};

TEST_F(VariantButtons, ASelectionTheNewGroupLacksMovesToItsRowsTarget)
{
    build();
    select(2); // Pm
    // Pm offers all three variants, so the second one can be chosen before moving on.
    varButton(2).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(engine.variant, 2);
    // Pg lacks variants 2 and 3 and its row names 1 as the target, so the selection moves there
    // and the engine is told as well.
    select(3); // Pg
    EXPECT_EQ(controls->selectedVariant(), 1);
    EXPECT_EQ(engine.variant, 1);
    EXPECT_FALSE(varButton(2).isEnabled());
    EXPECT_FALSE(varButton(3).isEnabled());
    // The selected button is opaque; one that is available but not selected is at half strength.
    EXPECT_EQ(varButton(1).alpha(), 1.0);
    EXPECT_EQ(varButton(0).alpha(), 0.5);

    select(7); // Pmg
    // The same with the third variant: Pmg has it, Cmm has only two.
    varButton(3).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    select(5); // Cmm
    EXPECT_EQ(controls->selectedVariant(), 1);
}

TEST_F(VariantButtons, RosetteOrderAndMirrorsDecideTheRow)
{
    build();
    controls->switchRosette();
    advance(0.6);
    // Moving the slider is not enough; submit makes the order take effect. Six with mirrors is the
    // one rosette row that offers all three variants.
    controls->rosetteOrderSlider()->setValue(6);
    controls->submit();
    varButton(3).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(controls->selectedVariant(), 3);
    // Seven is odd and not divisible by 3, so variant 2 is unavailable as well and the selection
    // goes to 1, not to the next lower number.
    controls->rosPlus(); // 7 with mirrors: var3 goes
    EXPECT_EQ(controls->selectedVariant(), 1);
    controls->rosetteOrderSlider()->setValue(5);
    controls->rosRotate(); // 5, rotations only: the plain colouring only
    // This row's mask has all three bits set and its target is 0, so not even variant 1 is left to
    // fall back on.
    EXPECT_EQ(controls->selectedVariant(), 0);
    for (int v = 1; v < 4; ++v)
        EXPECT_FALSE(varButton(v).isEnabled());
}

TEST_F(VariantButtons, VariantsChangeTheHyperbolicAndDesignAvailability)
{
    build();
    EXPECT_TRUE(controls->hyperbolicButton()->isEnabled()) << "P4g, plain";
    // Drops the calls made while building, so the comparison below sees this press alone.
    log.clear();
    varButton(1).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_FALSE(controls->hyperbolicButton()->isEnabled());
    EXPECT_EQ(controls->hyperbolicButton()->alpha(), 0.3);
    // The order counts: design mode is withdrawn before the engine receives the new colouring.
    EXPECT_EQ(log, (Log { "tools.disableDesignMode", "setColorMode 1" }));
    log.clear();
    varButton(0).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(controls->hyperbolicButton()->isEnabled());
    // Available but not in use shows as 0.7, unavailable as 0.3.
    EXPECT_EQ(controls->hyperbolicButton()->alpha(), 0.7);
    EXPECT_EQ(log, (Log { "tools.enableDesignMode", "setColorMode 0" }));

    // Blocked: the user's button does nothing.
    log.clear();
    engine.isBlocked = true;
    // P4g does offer variant 2, so it is the block and not a missing variant that stops this
    // press.
    varButton(2).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controls->selectedVariant(), 0);
}

TEST_F(VariantButtons, DesignModeOffersThePlainColouringOnly)
{
    build();
    // Begins away from the plain colouring, so that entering design mode has a selection to reset.
    varButton(2).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    controls->switchToDesignMode();
    EXPECT_EQ(controls->selectedVariant(), 0);
    // Counts from 0: the plain button is locked too, although it is the one selected.
    for (int v = 0; v < 4; ++v)
        EXPECT_FALSE(varButton(v).isEnabled()) << v;
}

} // namespace
} // namespace rodozidi::test
