/*
 * Checks how the pen state turns slider positions and a chosen palette slot into the colour, size
 * and opacity that the pen uses, and which views are asked to redraw on the way. The selected slot
 * picks both a palette entry and a row of hue factors; penFColor then mixes that entry with
 * saturation and darkness on each call, unless the master reports the eraser. The first tests run
 * on a MyControls wired to fakes, while the phone tests build their own object, because device
 * flags decide its table and number of dots. Free functions for colour classes and symmetry group
 * names are checked with plain numbers.
 */
#include "pen/GroupNames.h"
#include "pen/MyControls.h"
#include "pen/MyControlsIPhone.h"
#include "support/PenFakeMaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rodozidi {
namespace {

using test::PenFakeMaster;
using test::PenFakeRedrawTarget;

// The controls hold plain pointers to one fake master and two fake redraw targets, so a test can
// flip a flag on a fake or read its counters without a real view. The phone tests further down do
// without this fixture, since their object takes device flags when it is built.
class PenStateTest : public ::testing::Test {
protected:
    PenStateTest()
    {
        controls.master = &master;
        controls.panel = &panel;
        controls.colorController = &colorMenu;
    }

    // Declared ahead of controls on purpose: members are destroyed in reverse order, so the fakes
    // outlive the object that holds their addresses.
    PenFakeMaster master;
    PenFakeRedrawTarget panel;
    PenFakeRedrawTarget colorMenu;
    MyControls controls;
};

// The tolerance covers rounding in the mixed channels only. Alpha is compared exactly, because a
// pen colour is expected to be fully opaque whatever the sliders say.
void expectColor(const Color& actual, float r, float g, float b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.r, r, tolerance) << what;
    EXPECT_NEAR(actual.g, g, tolerance) << what;
    EXPECT_NEAR(actual.b, b, tolerance) << what;
    EXPECT_EQ(actual.a, 1.0f) << what;
}

TEST_F(PenStateTest, PenColourMixesSaturationAndDarkness)
{
    struct Case {
        int slot;
        float sat, dark;
        float r, g, b;
    };
    // Each channel follows dark * ((1 - sat) + sat * entry). For slot 2, whose entry is (1, 0.9,
    // 0), saturation 0.5 and darkness 0.8 give 0.8 * (0.5 + 0.45) = 0.76 for green and 0.8 * 0.5 =
    // 0.4 for blue.
    const std::vector<Case> cases {
        { 0, 1, 1, 1, 0, 0 }, // palette colour as it stands
        { 1, 1, 0.5f, 0.5f, 0.25f, 0 }, // scaled by darkness
        { 2, 0.5f, 0.8f, 0.8f, 0.76f, 0.4f }, // half way to the grey of 0.8
        { 6, 0.25f, 1, 0.75f, 0.75f, 1 },
        { 10, 0.7f, 0.3f, 0.3f, 0.3f, 0.3f }, // white only darkens
        { 7, 0, 1, 1, 1, 1 }, // no saturation: white
    };
    for (const auto& c : cases) {
        controls.setSelectedCol(c.slot);
        controls.changeSat(c.sat);
        controls.changeDark(c.dark);
        expectColor(controls.penFColor(), c.r, c.g, c.b, 1e-6f, "slot " + std::to_string(c.slot));
    }
}

TEST_F(PenStateTest, NoSaturationGivesTheGreyOfTheDarknessAndNoDarknessBlack)
{
    // With saturation 0 the entry drops out of the mix and only the darkness is left, so the slots
    // agree, except the black one, which is not mixed at all.
    for (int slot = 0; slot < kPenPaletteSlots; ++slot) {
        controls.setSelectedCol(slot);
        controls.changeSat(0);
        controls.changeDark(0.4f);
        const Color grey = controls.penFColor();
        if (slot == kBlackSlot) {
            EXPECT_EQ(grey, Color::black());
        } else {
            // The grey term is formed in single precision: exactly 0.4f.
            EXPECT_EQ(grey, Color(0.4f, 0.4f, 0.4f)) << slot;
        }
        // Saturation is raised again so that black can only come from the darkness of 0, which
        // multiplies the whole mix.
        controls.changeSat(0.6f);
        controls.changeDark(0);
        EXPECT_EQ(controls.penFColor(), Color::black()) << slot;
    }
}

TEST_F(PenStateTest, CustomColourComesBackExactlyAtFullSaturationAndDarkness)
{
    // Both sliders must be at 1, where the mix reduces to the entry itself; any other setting
    // would hide whether the colour was stored exactly.
    controls.changeSat(1);
    controls.changeDark(1);
    // Besides storing the colour, this call selects the custom slot, so no setSelectedCol is
    // needed before reading the pen colour.
    controls.setColorR(0.2, 0.4, 0.6);
    EXPECT_EQ(controls.selectedCol(), kCustomSlot);
    EXPECT_EQ(controls.penFColor(), Color(0.2f, 0.4f, 0.6f));
    // The custom slot has a factor row of its own.
    controls.setSelectedCol(3);
    // Written while slot 3 is selected, so the 0.15 lands in row 3 and the custom row must still
    // read 1.0 afterwards.
    controls.setCurrentShiftAt(2, 0.15);
    controls.setSelectedCol(kCustomSlot);
    EXPECT_EQ(controls.getCurrentShiftAt(2), 1.0);
}

TEST_F(PenStateTest, BlackSlotIsBlackWhateverItsEntryAndAsksNothing)
{
    // A bright entry in the black slot proves that penFColor decides by slot number and does not
    // read the entry.
    controls.setColAt(kBlackSlot, RGBA(1, 0.5, 0.25));
    controls.changeSat(1);
    controls.changeDark(1);
    controls.setColorBlack();
    EXPECT_EQ(controls.selectedCol(), kBlackSlot);
    // Cleared here so that queries made by the setup calls above are not counted against
    // penFColor.
    master.eraseModeQueries = 0;
    EXPECT_EQ(controls.penFColor(), Color::black());
    EXPECT_EQ(master.eraseModeQueries, 0);
    // The entry itself is kept for the colour menu.
    EXPECT_EQ(controls.getColAt(kBlackSlot), RGBA(1, 0.5, 0.25, 1));
}

TEST_F(PenStateTest, EraserMakesEverySlotBlackUntilItIsSwitchedOff)
{
    controls.changeSat(1);
    controls.changeDark(1);
    master.eraser = true;
    for (int slot = 0; slot < kPenPaletteSlots; ++slot) {
        controls.setSelectedCol(slot);
        EXPECT_EQ(controls.penFColor(), Color::black()) << slot;
    }
    // The eraser is looked up when the colour is asked for. Nothing is overwritten while it is on,
    // so slot 4 gives its cyan again as soon as the flag drops.
    master.eraser = false;
    controls.setSelectedCol(4);
    EXPECT_EQ(controls.penFColor(), Color(0, 1, 1));
}

TEST_F(PenStateTest, PenColourWritesNothing)
{
    controls.changeSat(0.3f);
    controls.changeDark(0.9f);
    controls.setSelectedCol(5);
    const MyControls& reader = controls; // callable on a const pen state
    const Color first = reader.penFColor();
    EXPECT_EQ(reader.penFColor(), first);
    EXPECT_EQ(controls.sat, 0.3f);
    EXPECT_EQ(controls.dark, 0.9f);
    EXPECT_EQ(controls.selectedCol(), 5);
}

TEST_F(PenStateTest, SizeBlurAndOpacityAreSquaredSaturationAndDarknessAreNot)
{
    // Pointers to members let one loop drive each slider method and then read the field it stores
    // into.
    struct Case {
        void (MyControls::*change)(float);
        float MyControls::*read;
        float slider;
        float stored;
        const char* name;
    };
    // The squares are written as float products, such as 0.1f * 0.1f, so that they round just as
    // the stored value does and can be compared with EXPECT_EQ. Opacity at 1 is the fixed point of
    // squaring.
    const std::vector<Case> cases {
        { &MyControls::changeSize, &MyControls::size, 0.5f, 0.25f, "size" },
        { &MyControls::changeBlur, &MyControls::blur, 0.1f, 0.1f * 0.1f, "blur" },
        { &MyControls::changeAlpha, &MyControls::alp, 0.8f, 0.8f * 0.8f, "opacity" },
        { &MyControls::changeAlpha, &MyControls::alp, 1, 1, "opacity" },
        { &MyControls::changeSat, &MyControls::sat, 0.5f, 0.5f, "saturation" },
        { &MyControls::changeDark, &MyControls::dark, 0.3f, 0.3f, "darkness" },
    };
    for (const auto& c : cases) {
        (controls.*c.change)(c.slider);
        EXPECT_EQ(controls.*c.read, c.stored) << c.name;
    }
}

TEST_F(PenStateTest, ChangesAskTheRightViewsToRedraw)
{
    // Saturation changes the look of the colour swatches, so one call asks for a full redraw of
    // the panel and of the colour menu, plus one rectangle of the panel.
    controls.changeSat(0.5f);
    EXPECT_EQ(panel.fullRedraws, 1);
    EXPECT_EQ(colorMenu.fullRedraws, 1);
    ASSERT_EQ(panel.rectRedraws.size(), 1u);
    EXPECT_EQ(panel.rectRedraws[0], Rect(260, 230, 60, 200));

    panel.clear();
    colorMenu.clear();
    // An inactive colour menu is left out, while the panel still gets its full redraw.
    colorMenu.isActive = false;
    controls.changeDark(0.5f);
    EXPECT_EQ(panel.fullRedraws, 1);
    EXPECT_EQ(colorMenu.fullRedraws, 0);

    panel.clear();
    // Size does not affect any colour, so the rectangle alone is enough and a full redraw here
    // would be wasted work.
    controls.changeSize(0.5f);
    EXPECT_EQ(panel.fullRedraws, 0);
    EXPECT_EQ(panel.rectRedraws.size(), 1u);

    // The phone layout shows no numbers.
    panel.clear();
    master.phone = true;
    controls.changeAlpha(0.5f);
    EXPECT_TRUE(panel.rectRedraws.empty());

    // Without any views nothing breaks.
    MyControls bare;
    // A fresh MyControls has no master, panel or colour menu set, so the change methods have to
    // cope with null pointers and still store their values.
    bare.changeSat(0.5f);
    bare.changeSize(0.5f);
    bare.setColorAtIndex(3, 0.1, 0.2, 0.3);
    EXPECT_EQ(bare.getColAt(3), RGBA(0.1, 0.2, 0.3, 1));
}

TEST_F(PenStateTest, SelectedSlotStaysInsideThePalette)
{
    // Out of range slots are clamped to the nearer end, not ignored: 13 and 99 become 12, and -1
    // becomes 0.
    const std::vector<std::pair<int, int>> cases { { 0, 0 }, { 12, 12 }, { 13, 12 }, { 99, 12 }, { -1, 0 } };
    for (const auto& [asked, kept] : cases) {
        controls.setSelectedCol(asked);
        EXPECT_EQ(controls.selectedCol(), kept) << asked;
    }
}

TEST_F(PenStateTest, PaletteStartsFromTheStartTable)
{
    EXPECT_EQ(controls.getColAt(0), RGBA(1, 0, 0, 1));
    EXPECT_EQ(controls.getColAt(2), RGBA(1, 0.9, 0, 1));
    EXPECT_EQ(controls.getColAt(9), RGBA(1, 0, 0.5, 1));
    EXPECT_EQ(controls.getColAt(10), RGBA(1, 1, 1, 1));
    // A read past the palette yields opaque black instead of touching memory outside the table.
    EXPECT_EQ(controls.getColAt(99), RGBA(0, 0, 0, 1));
    EXPECT_EQ(controls.maxCol(), 12);
}

TEST_F(PenStateTest, ShiftTableRowsBelongToTheSelectedSlot)
{
    for (int row = 0; row < ColorShiftTable::kRows; ++row)
        for (int c = 0; c < ColorShiftTable::kClasses; ++c)
            EXPECT_EQ(controls.shifts().at(row, c), 1.0);

    controls.changeSat(0.7f);
    controls.changeDark(0.6f);
    controls.setSelectedCol(kCustomSlot);
    // The setter takes only a class; the row comes from the slot selected above. That is why the
    // loop below expects class 1 to be untouched in the other rows.
    controls.setCurrentShiftAt(1, 0.5);
    controls.setCurrentShiftAt(3, 0.25);
    EXPECT_EQ(controls.getCurrentShiftAt(1), 0.5);
    EXPECT_EQ(controls.getCurrentShiftAt(3), 0.25);
    for (int row = 0; row < ColorShiftTable::kRows; ++row) {
        if (row != kCustomSlot) {
            EXPECT_EQ(controls.shifts().at(row, 1), 1.0) << row;
        }
    }
    // Saturation and darkness are shared by the slots, so neither selecting a slot nor editing its
    // factors may move them.
    EXPECT_EQ(controls.sat, 0.7f);
    EXPECT_EQ(controls.dark, 0.6f);

    controls.setSpread(0.15);
    // Slots stop at 12 here, so a value found in row 13 shows that setSpread is not confined to
    // the row of the selected slot.
    EXPECT_EQ(controls.shifts().at(13, 3), 0.15);
    controls.initialize();
    for (int row = 0; row < ColorShiftTable::kRows; ++row)
        for (int c = 0; c < ColorShiftTable::kClasses; ++c)
            EXPECT_EQ(controls.shifts().at(row, c), 1.0);

    // Classes outside 0..3 neither crash nor write.
    controls.setCurrentShiftAt(4, 9);
    controls.setCurrentShiftAt(-1, 9);
    EXPECT_EQ(controls.getCurrentShiftAt(4), 1.0);
    // Comparing with a default table covers each cell at once, so a stray write to a neighbouring
    // class or row would be noticed. It relies on initialize having put the factors back to 1.0
    // above.
    EXPECT_EQ(controls.shifts(), ColorShiftTable());
}

TEST_F(PenStateTest, ColourClassesFollowTheShiftIndex)
{
    controls.numberSymColors = 3;
    controls.shiftindex = 1;
    // The class is (index + shiftindex) modulo the number of colours: copy 0 gives 1, copy 1 gives
    // 2, and copy 2 gives 3 mod 3 = 0, after which the pattern repeats.
    const std::vector<int> expected { 1, 2, 0, 1, 2, 0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(controls.colorClassOf(i), expected[static_cast<std::size_t>(i)]) << i;

    controls.setSelectedCol(4);
    controls.numberSymColors = 4;
    controls.setCurrentShiftAt(2, 0.15);
    // The shift is class / count times the factor of that class in the selected row: 2 / 4 * 0.15
    // = 0.075. Class 3 still has factor 1.0 and gives 3 / 4, and class 0 gives 0 for any factor.
    EXPECT_DOUBLE_EQ(controls.classHueShift(2), 2.0 / 4 * 0.15);
    EXPECT_EQ(controls.classHueShift(0), 0.0);
    EXPECT_DOUBLE_EQ(controls.classHueShift(3), 0.75);
}

TEST(ColourClasses, StayInRangeBeforeTheFirstGroupAndForNegativeIndices)
{
    // Before any group is set up the class count is 0: one class.
    EXPECT_EQ(colorClassOfCopy(5, 2, 0), 0);
    EXPECT_EQ(colorClassHueShift(0, 0, 1.0), 0.0);
    // The remainder has to be brought back into 0..count-1, as the % operator in C++ keeps the
    // sign: 0 - 1 = -1 becomes 2 for three classes, and 1 - 7 = -6 becomes 2 for four.
    EXPECT_EQ(colorClassOfCopy(0, -1, 3), 2);
    EXPECT_EQ(colorClassOfCopy(1, -7, 4), 2);
}

TEST(GroupNames, NamesAndOrbifoldSymbolsByGroupNumber)
{
    // The order of the rows is the group number itself, so a row moved here or in the tables under
    // test breaks the match.
    const std::vector<std::pair<const char*, const char*>> table {
        { "P1", "o" }, { "P2", "2222" }, { "Pm", "✱✱" }, { "Pg", "xx" }, { "Cm", "✱x" },
        { "Pmg", "22✱" }, { "Pmm", "✱2222" }, { "Pgg", "22x" }, { "Cmm", "2✱22" },
        { "P4", "442" }, { "P4m", "✱442" }, { "P4g", "4✱2" }, { "P3", "333" },
        { "P3m1", "✱333" }, { "P31m", "3✱3" }, { "P6", "632" }, { "P6m", "✱632" },
    };
    ASSERT_EQ(table.size(), 17u);
    for (int g = 0; g < 17; ++g) {
        EXPECT_EQ(groupName(g), table[static_cast<std::size_t>(g)].first) << g;
        EXPECT_EQ(orbifoldSymbol(g), table[static_cast<std::size_t>(g)].second) << g;
    }
    // The star is U+2731 HEAVY ASTERISK.
    EXPECT_EQ(orbifoldSymbol(2), "\xE2\x9C\xB1\xE2\x9C\xB1");
    // Numbers on both sides of 0..16 give an empty string, so a caller can show the result without
    // checking the group first.
    for (int g : { -1, 17, 20, 1000 }) {
        EXPECT_EQ(groupName(g), "") << g;
        EXPECT_EQ(orbifoldSymbol(g), "") << g;
    }
}

TEST_F(PenStateTest, GroupNameOfTheSelectedGroup)
{
    controls.selectedGroup = 5;
    EXPECT_EQ(controls.groupName(), "Pmg");
    EXPECT_EQ(controls.orbifoldSymbol(), "22✱");
    controls.selectedGroup = 20;
    EXPECT_EQ(controls.groupName(), "");
}

// Phone layout.

TEST(PhonePenState, DotCountFollowsTheDeviceFlags)
{
    struct Case {
        bool faceID, iPhone5;
        int dots, maxCol;
    };
    // The flags act separately: faceID alone fixes the bar at 14 dots, and without it iPhone5
    // chooses between 12 and 10. maxCol looks at iPhone5 only, which is why the two numbers can
    // differ.
    const std::vector<Case> cases {
        { false, false, 10, 10 },
        { false, true, 12, 12 },
        { true, true, 14, 12 }, // the colour menu still shows 10 chromatic slots
        { true, false, 14, 10 },
    };
    for (const auto& c : cases) {
        MyControlsIPhone phone(c.faceID, c.iPhone5);
        EXPECT_EQ(phone.dotCount(), c.dots);
        EXPECT_EQ(phone.slotCount(), c.dots);
        EXPECT_EQ(phone.maxCol(), c.maxCol);
    }
}

TEST(PhonePenState, LastDotIsBlackAndTheTablesDiffer)
{
    struct Case {
        bool faceID, iPhone5;
        int dot;
        Color expected;
    };
    // The same dot number can mean another colour on another bar. Dot 4 is cyan with 12 dots but
    // (0, 0.65, 1) with 10, so a dot is only meaningful together with the device flags.
    const std::vector<Case> cases {
        { false, true, 11, Color::black() },
        { false, true, 10, Color::white() },
        { false, true, 4, Color(0, 1, 1) },
        { false, false, 9, Color::black() },
        { false, false, 8, Color::white() },
        { false, false, 4, Color(0, 0.65f, 1) },
        { true, true, 13, Color::black() },
        { true, true, 10, Color(1, 0, 1) },
        { true, true, 3, Color(0.7f, 1, 0) },
    };
    for (const auto& c : cases) {
        MyControlsIPhone phone(c.faceID, c.iPhone5);
        phone.changeSat(1);
        phone.changeDark(1);
        phone.setSelectedCol(c.dot);
        EXPECT_EQ(phone.penFColor(), c.expected) << phone.dotCount() << " dots, dot " << c.dot;
    }
}

TEST(PhonePenState, StartSlotPastTheEndOfAShortBarStaysOffTheBar)
{
    // The start slot 10 lies past the 10-dot bar: it is kept (no dot shows it
    // chosen), the pen is white, and its factor row is its own.
    MyControlsIPhone phone(false, false);
    phone.changeSat(1);
    phone.changeDark(1);
    phone.setSelectedCol(kWhiteSlot);
    EXPECT_EQ(phone.selectedCol(), kWhiteSlot);
    // Selected and visible are separate questions on the phone: selectedCol may return a slot for
    // which onBar is false, so code that marks the chosen dot has to ask both.
    EXPECT_FALSE(phone.onBar(phone.selectedCol()));
    EXPECT_EQ(phone.penFColor(), Color::white());
    EXPECT_EQ(phone.getCurrentShiftAt(1), 1.0);
    phone.setCurrentShiftAt(1, 0.5);
    // Row 10 takes the write although no dot stands for it. Had the row been clamped to the last
    // dot, row 9 would have changed instead.
    EXPECT_EQ(phone.shifts().at(kWhiteSlot, 1), 0.5);
    EXPECT_EQ(phone.shifts().at(9, 1), 1.0);

    // Slots stay within the factor table's rows.
    phone.setSelectedCol(99);
    EXPECT_EQ(phone.selectedCol(), ColorShiftTable::kRows - 1);
    // A bar that shrinks under the selection reads no entry past its table.
    MyControlsIPhone big(true, true);
    big.changeSat(1);
    big.changeDark(1);
    big.setSelectedCol(12);
    // The bar goes from 14 dots to 12, leaving 0..11 as valid dots. The selection of 12 is not
    // moved, and the pen falls back to white as for the start slot.
    big.setDeviceFlags(false, true);
    EXPECT_EQ(big.selectedCol(), 12);
    EXPECT_FALSE(big.onBar(12));
    EXPECT_EQ(big.penFColor(), Color::white());
}

TEST_F(PenStateTest, GroupChangeMarksTheColourMenuActiveOrNot)
{
    // The symmetry engine marks the colour menu through this display after a
    // group change, whether the menu is shown or not.
    colorMenu.isActive = false;
    ASSERT_NE(controls.colorMenuDisplay(), nullptr);
    // Called directly on the display, so the isActive test that changeDark makes does not apply
    // and the redraw is counted for a hidden menu too.
    controls.colorMenuDisplay()->setNeedsDisplay();
    EXPECT_EQ(colorMenu.fullRedraws, 1);
    MyControls bare;
    EXPECT_EQ(bare.colorMenuDisplay(), nullptr);
}

TEST(PhonePenState, EraserBlackensEveryDot)
{
    PenFakeMaster master;
    master.eraser = true;
    MyControlsIPhone phone(false, true);
    // The phone object starts without a master here, so it has to be connected before the eraser
    // flag can have an effect.
    phone.master = &master;
    phone.changeSat(1);
    phone.changeDark(1);
    for (int dot = 0; dot < 12; ++dot) {
        phone.setSelectedCol(dot);
        EXPECT_EQ(phone.penFColor(), Color::black()) << dot;
    }
    // mixedColorAt leaves the eraser out of account; only penFColor turns black.
    EXPECT_EQ(phone.mixedColorAt(0), Color(1, 0, 0)); // the bar still shows its colours
}

TEST(PhonePenState, ColourMenuEditsTheTableInUse)
{
    MyControlsIPhone phone(false, false);
    EXPECT_EQ(phone.getColAt(4), RGBA(0, 0.65, 1, 1));
    // The alpha of 0.5 is not kept: entries are stored opaque, so the value read back has alpha 1.
    phone.setColAt(4, RGBA(0.1, 0.2, 0.3, 0.5));
    EXPECT_EQ(phone.getColAt(4), RGBA(0.1, 0.2, 0.3, 1));
    // Dots outside the bar neither read nor write past the table.
    phone.setColAt(10, RGBA(1, 1, 1));
    // Dot 10 is one past a 10-dot bar. The write above is dropped, and the read gives the same
    // opaque black as on the larger palette.
    EXPECT_EQ(phone.getColAt(10), RGBA(0, 0, 0, 1));
    // The 12-dot table is untouched.
    phone.setDeviceFlags(false, true);
    EXPECT_EQ(phone.getColAt(4), RGBA(0, 1, 1, 1));
}

} // namespace
} // namespace rodozidi
