/*
 * Keeps active touches in fixed slots: a claim fills the lowest empty one, and a release empties a
 * slot without shifting the others.
 */
#include "paint/input/TouchSlotTable.h"

namespace rodozidi {

int TouchSlotTable::findTouchSlot(const Touch* touch) const
{
    // A null pointer would otherwise match the first empty slot.
    if (!touch)
        return -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[static_cast<size_t>(i)].get() == touch)
            return i;
    return -1;
}

// Does not look for the touch first, so claiming it twice takes two slots.
int TouchSlotTable::claimTouchSlot(const std::shared_ptr<Touch>& touch)
{
    for (int i = 0; i < kSlots; ++i)
        if (!m_slots[static_cast<size_t>(i)]) {
            m_slots[static_cast<size_t>(i)] = touch;
            return i;
        }
    return -1;
}

int TouchSlotTable::countTouchSlots() const
{
    int n = 0;
    for (const auto& s : m_slots)
        n += s != nullptr;
    return n;
}

void TouchSlotTable::release(int slot)
{
    if (slot >= 0 && slot < kSlots)
        m_slots[static_cast<size_t>(slot)].reset();
}

void TouchSlotTable::clear()
{
    for (auto& s : m_slots)
        s.reset();
}

} // namespace rodozidi
