// The gallery's grid: where each slot and its delete button stand for a
// count, the height of the scrolling area, and the ripple's delays.
#include "paint/gallery/SlotGrid.h"

#include <gtest/gtest.h>

using namespace rodozidi;

namespace {

// Checks SlotGrid's arithmetic with no view involved: a layout and two screen flags describe a
// grid, a slot number and a count become a position, and the position gives the origins of the
// slot and its delete button. Content size takes the count directly, and the ripple delay is
// static and needs no grid. The expected numbers are written out, so a changed pitch or column
// count fails by name.
SlotGrid gridOf(GalleryLayout layout, bool screenPortrait = false, bool shortScreen = false)
{
    SlotGrid g;
    g.layout = layout;
    g.screenPortrait = screenPortrait;
    g.shortScreen = shortScreen;
    return g;
}

// Slot n of count slots, newest first.
TEST(SlotGrid, PlacesOfSlotsAndDeleteButtons)
{
    struct Case {
        const char* name;
        SlotGrid grid;
        int slot, count;
        Point slotAt, deleteAt;
    };
    const SlotGrid land = gridOf(GalleryLayout::TabletLandscape);
    const SlotGrid portrait = gridOf(GalleryLayout::TabletPortrait, true);
    const SlotGrid phone = gridOf(GalleryLayout::Phone);
    const Case cases[] = {
        { "newest of 7 first", land, 6, 7, { 30, 20 }, { 167, 0 } },
        { "slot 2 of 7 ends row 1", land, 2, 7, { 810, 20 }, { 947, 0 } },
        { "slot 1 of 7 opens row 2", land, 1, 7, { 30, 170 }, { 167, 150 } },
        { "oldest of 7", land, 0, 7, { 225, 170 }, { 362, 150 } },
        { "portrait: four columns, pitch 183", portrait, 2, 7, { 30, 170 }, { 167, 150 } },
        { "portrait: column 3", portrait, 3, 7, { 579, 20 }, { 716, 0 } },
        { "phone: three columns", phone, 3, 7, { 15, 140 }, { 70, 135 } },
        { "phone: column 2", phone, 4, 7, { 215, 40 }, { 270, 35 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Positions count back from the newest slot: slot 2 of 7 is position 4, at x = 30 + 4 *
        // 195 = 810; slot 1 is position 5 and wraps to x = 30, y = 20 + 150.
        const int k = SlotGrid::position(c.slot, c.count);
        EXPECT_EQ(c.grid.slotOrigin(k), c.slotAt);
        EXPECT_EQ(c.grid.deleteOrigin(k), c.deleteAt);
        // Each delete button stands at the slot's top right corner.
        if (!c.grid.phone()) {
            // Phones are left out, as their offset differs: 70 - 15 = 55 across and 135 - 140 = -5
            // down.
            EXPECT_EQ(c.deleteAt.x - c.slotAt.x, 137);
            EXPECT_EQ(c.deleteAt.y - c.slotAt.y, -20);
        }
    }
}

// A new slot appears left of the first place; a moved tablet delete button
// settles 3 points further right than a placed one.
TEST(SlotGrid, TheNewSlotsPlaceAndTheSettledDeleteButton)
{
    // Position -1 stays on the first row, one pitch to the left: 30 - 195, 30 - 183 and, on
    // phones, 15 - 100.
    EXPECT_EQ(gridOf(GalleryLayout::TabletLandscape).slotOrigin(-1), (Point { -165, 20 }));
    EXPECT_EQ(gridOf(GalleryLayout::TabletPortrait, true).slotOrigin(-1), (Point { -153, 20 }));
    EXPECT_EQ(gridOf(GalleryLayout::Phone).slotOrigin(-1), (Point { -85, 40 }));
    EXPECT_EQ(gridOf(GalleryLayout::TabletLandscape).deleteOrigin(6, true), (Point { 365, 150 }));
    EXPECT_EQ(gridOf(GalleryLayout::Phone).deleteOrigin(6, true), (Point { 70, 235 }));
}

// Always one spare row.
TEST(SlotGrid, ContentSize)
{
    struct Case {
        SlotGrid grid;
        int count;
        Size size;
    };
    // The number of rows is count / columns rounded down, plus one, so a full row opens another:
    // in five columns 4 slots give 150 + 30 = 180, and 5 give 2 * 150 + 30 = 330.
    const Case cases[] = {
        { gridOf(GalleryLayout::TabletLandscape), 0, { 1004, 180 } },
        { gridOf(GalleryLayout::TabletLandscape), 4, { 1004, 180 } },
        { gridOf(GalleryLayout::TabletLandscape), 5, { 1004, 330 } },
        { gridOf(GalleryLayout::TabletLandscape), 7, { 1004, 330 } },
        { gridOf(GalleryLayout::TabletLandscape, false, true), 7, { 1004, 270 } },
        { gridOf(GalleryLayout::TabletPortrait), 7, { 748, 330 } },
        { gridOf(GalleryLayout::TabletPortrait), 8, { 748, 480 } },
        { gridOf(GalleryLayout::Phone), 0, { 320, 130 } },
        { gridOf(GalleryLayout::Phone), 7, { 320, 330 } },
        { gridOf(GalleryLayout::TabletLandscape), 1500, { 1004, 150 * 301 + 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(c.grid.contentSize(c.count), c.size);
    }
}

TEST(SlotGrid, RippleDelaysGrowByAStepUpToTheCap)
{
    // The delay is 0.2 + 0.05 * n until it reaches 1.3 at 22; 23 would give 1.35 and is held at
    // the cap.
    EXPECT_DOUBLE_EQ(SlotGrid::rippleDelay(1), 0.25);
    EXPECT_DOUBLE_EQ(SlotGrid::rippleDelay(8), 0.6);
    EXPECT_DOUBLE_EQ(SlotGrid::rippleDelay(22), 1.3);
    EXPECT_DOUBLE_EQ(SlotGrid::rippleDelay(23), 1.3);
    EXPECT_DOUBLE_EQ(SlotGrid::rippleDelay(1499), 1.3);
}

} // namespace
