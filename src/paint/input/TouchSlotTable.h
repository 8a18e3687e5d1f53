// The three entries of active touches: entry 0 draws (and is the first
// finger of a pinch), entry 1 is the second finger, entry 2 a third finger
// that is otherwise ignored. A touch keeps its entry, and so its role, for
// its whole life; touches are compared by identity.
#pragma once

#include "platform/Touch.h"

#include <array>
#include <memory>

namespace rodozidi {

class TouchSlotTable {
public:
    static constexpr int kSlots = 3;

    // The entry holding the touch, or -1.
    int findTouchSlot(const Touch* touch) const;
    // Stores the touch in the first empty entry; -1 when all are taken.
    int claimTouchSlot(const std::shared_ptr<Touch>& touch);
    int countTouchSlots() const;
    void release(int slot);
    void clear();
    const std::shared_ptr<Touch>& at(int slot) const { return m_slots[static_cast<size_t>(slot)]; }

private:
    std::array<std::shared_ptr<Touch>, kSlots> m_slots;
};

} // namespace rodozidi
