/*
 * Computes button places, scroll area sizes and animation delays purely from the grid's fields and
 * the arguments; both button origins split a position into column and row the same way.
 */
#include "paint/gallery/SlotGrid.h"

#include <algorithm>

namespace rodozidi {

int SlotGrid::columns() const
{
    switch (layout) {
    case GalleryLayout::TabletLandscape:
        return 5;
    case GalleryLayout::TabletPortrait:
        return 4;
    case GalleryLayout::Phone:
        break;
    }
    return 3;
}

double SlotGrid::columnPitch() const
{
    if (phone())
        return kPitchPhone;
    return screenPortrait ? 183 : 195;
}

// Floor division, so that position -1 lands in column -1 of the first row.
static void cell(int position, int columns, int& column, int& row)
{
    row = position >= 0 ? position / columns : 0;
    column = position >= 0 ? position % columns : position;
}

Point SlotGrid::slotOrigin(int position) const
{
    int column = 0, row = 0;
    cell(position, columns(), column, row);
    if (phone())
        return { kPitchPhone * column + 15, kPitchPhone * row + 40 };
    // In landscape, position 7 is column 2 of row 1 and lands at (420, 170). Position -1 gives x
    // -165, so a slot 160 wide starts fully outside the left edge.
    return { columnPitch() * column + 30, kRowPitchTablet * row + 20 };
}

Point SlotGrid::deleteOrigin(int position, bool settle) const
{
    int column = 0, row = 0;
    cell(position, columns(), column, row);
    if (phone())
        return { kPitchPhone * column + 70, kPitchPhone * row + 35 };
    return { columnPitch() * column + (settle ? 170 : 167), kRowPitchTablet * row };
}

Size SlotGrid::contentSize(int count) const
{
    // With five columns, 4 slots give one row and 5 give two, so a full last row is followed by an
    // empty one. A negative count is treated as zero.
    const int rows = std::max(count, 0) / columns() + 1;
    switch (layout) {
    case GalleryLayout::TabletLandscape:
        return { 1004, kRowPitchTablet * rows + 30 - (shortScreen ? 60 : 0) };
    case GalleryLayout::TabletPortrait:
        return { 748, kRowPitchTablet * rows + 30 };
    case GalleryLayout::Phone:
        break;
    }
    return { 320, kPitchPhone * rows + 30 };
}

// The cap is reached at 22 steps (0.2 + 0.05 * 22 = 1.3); slots further down all start together.
double SlotGrid::rippleDelay(int steps) { return std::min(kRippleStart + kRippleStep * steps, kRippleCap); }

} // namespace rodozidi
