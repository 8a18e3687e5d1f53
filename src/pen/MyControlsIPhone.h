// The pen state of the phone layout: a bar of 10, 12 or 14 dots with its own
// colour tables, chosen by the device flags; the last dot is black.
#pragma once

#include "pen/MyControls.h"

#include <vector>

namespace rodozidi {

class MyControlsIPhone : public MyControls {
public:
    MyControlsIPhone(bool faceID, bool iPhone5);

    // The device flags as the bar reads them again; the selected dot stays
    // on the bar.
    void setDeviceFlags(bool faceID, bool iPhone5);
    int dotCount() const { return m_dotCount; }

    Color mixedColorAt(int slot) const override;
    RGBA getColAt(int slot) const override;
    void setColAt(int slot, const RGBA& color) override;
    int maxCol() const override { return m_iPhone5 ? 12 : 10; }
    int slotCount() const override { return m_dotCount; }

private:
    std::vector<PaletteEntry>& tableInUse();
    const std::vector<PaletteEntry>& tableInUse() const;

    std::vector<PaletteEntry> m_table10, m_table12, m_table14;
    bool m_iPhone5 { false };
    int m_dotCount { 10 };
};

} // namespace rodozidi
