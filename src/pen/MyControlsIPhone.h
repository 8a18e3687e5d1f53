// The pen state of the phone layout: a bar of 10, 12 or 14 dots with its own
// colour tables, chosen by the device flags; the last dot is black. The pen
// may hold a slot past the bar (the start slot 10 on the 10-dot bar): then no
// dot is highlighted and the pen is white.
#pragma once

#include "pen/ColorShiftTable.h"
#include "pen/MyControls.h"

#include <vector>

namespace rodozidi {

class MyControlsIPhone : public MyControls {
public:
    MyControlsIPhone(bool faceID, bool iPhone5);

    // The device flags as the bar reads them again.
    void setDeviceFlags(bool faceID, bool iPhone5);
    int dotCount() const { return m_dotCount; }
    bool onBar(int slot) const { return slot >= 0 && slot < m_dotCount; }

    Color mixedColorAt(int slot) const override;
    RGBA displayColorAt(int slot) const override;
    RGBA getColAt(int slot) const override;
    void setColAt(int slot, const RGBA& color) override;
    int maxCol() const override { return m_iPhone5 ? 12 : 10; }
    int slotCount() const override { return m_dotCount; }
    int selectableSlots() const override { return ColorShiftTable::kRows; }

private:
    std::vector<PaletteEntry>& tableInUse();
    const std::vector<PaletteEntry>& tableInUse() const;
    // The entry a slot draws with: the table's, black for the last dot,
    // white past the bar.
    PaletteEntry entryFor(int slot) const;

    std::vector<PaletteEntry> m_table10, m_table12, m_table14;
    bool m_iPhone5 { false };
    int m_dotCount { 10 };
};

} // namespace rodozidi
