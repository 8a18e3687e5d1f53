// Where the gallery's buttons stand: the newest slot first, row by row, in
// five columns (tablet landscape), four (tablet portrait) or three (phone);
// the height of the scrolling area, which always keeps one spare row; and
// the delays of the ripple that moves the slots after a save or a delete.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

enum class GalleryLayout { TabletLandscape, TabletPortrait, Phone };

struct SlotGrid {
    GalleryLayout layout { GalleryLayout::TabletLandscape };
    // The main screen is in portrait (a tablet gallery follows it with 183
    // points between columns instead of 195).
    bool screenPortrait { false };
    // Tablets whose landscape gallery is 60 points lower.
    bool shortScreen { false };

    static constexpr double kRowPitchTablet = 150;
    static constexpr double kPitchPhone = 100;
    static constexpr Size kSlotSizeTablet { 160, 120 };
    static constexpr Size kSlotSizePhone { 90, 90 };
    static constexpr double kDeleteSize = 40;
    // The ripple: each slot one step later than the one before, never later than this.
    static constexpr double kRippleStart = 0.2;
    static constexpr double kRippleStep = 0.05;
    static constexpr double kRippleCap = 1.3;

    bool phone() const { return layout == GalleryLayout::Phone; }
    int columns() const;
    double columnPitch() const;
    double rowPitch() const { return phone() ? kPitchPhone : kRowPitchTablet; }
    Size slotSize() const { return phone() ? kSlotSizePhone : kSlotSizeTablet; }

    // Slot n of `count` slots stands at position count - 1 - n (newest first).
    static int position(int slot, int count) { return count - 1 - slot; }
    // The translation of a slot button at a position (-1: left of the first place).
    Point slotOrigin(int position) const;
    // The delete button's, at its corner of the slot; `settle` is the place
    // the move after a delete gives it on tablets (3 points further right).
    Point deleteOrigin(int position, bool settle = false) const;
    // The slot area's size for `count` slots.
    Size contentSize(int count) const;
    // Seconds before a slot `steps` places down the ripple starts to move.
    static double rippleDelay(int steps);
};

} // namespace rodozidi
