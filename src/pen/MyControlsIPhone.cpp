/*
 * Replaces the base palette with three phone tables, one for each bar length, and picks one by the
 * dot count on every access. The device flags set that count, so changing them switches tables
 * while colours edited in the others stay in place. Drawing goes through entryFor, which also
 * covers slots outside the bar; getColAt and setColAt reach only the table itself.
 */
#include "pen/MyControlsIPhone.h"

namespace rodozidi {

namespace {

std::vector<PaletteEntry> startTable(int dots)
{
    const auto start = phonePaletteStart(dots);
    return { start.begin(), start.end() };
}

} // namespace

MyControlsIPhone::MyControlsIPhone(bool faceID, bool iPhone5)
    : m_table10(startTable(10))
    , m_table12(startTable(12))
    , m_table14(startTable(14))
{
    setDeviceFlags(faceID, iPhone5);
}

void MyControlsIPhone::setDeviceFlags(bool faceID, bool iPhone5)
{
    m_iPhone5 = iPhone5;
    m_dotCount = phoneDotCount(faceID, iPhone5);
}

std::vector<PaletteEntry>& MyControlsIPhone::tableInUse()
{
    return m_dotCount == 14 ? m_table14 : m_dotCount == 12 ? m_table12 : m_table10;
}

const std::vector<PaletteEntry>& MyControlsIPhone::tableInUse() const
{
    return m_dotCount == 14 ? m_table14 : m_dotCount == 12 ? m_table12 : m_table10;
}

PaletteEntry MyControlsIPhone::entryFor(int slot) const
{
    if (slot == m_dotCount - 1 || slot < 0)
        return { 0, 0, 0 };
    // With 10 dots, slot 9 is black and slot 10 lands here. White mixes to sat × dark + (1 − sat)
    // × dark = dark, so such a pen still follows the darkness slider.
    if (slot >= m_dotCount)
        return { 1, 1, 1 };
    return tableInUse()[static_cast<std::size_t>(slot)];
}

Color MyControlsIPhone::mixedColorAt(int slot) const
{
    // Black has to skip the mix, which would turn a zero entry into the grey (1 − sat) × dark.
    if (slot == m_dotCount - 1 || slot < 0)
        return Color::black();
    return mixPenColor(entryFor(slot), sat, dark);
}

RGBA MyControlsIPhone::displayColorAt(int slot) const
{
    if (slot == m_dotCount - 1 || slot < 0)
        return { 0, 0, 0, 1 };
    const PaletteEntry e = entryFor(slot);
    return displayMix({ e.red, e.green, e.blue, 1 }, sat, dark);
}

RGBA MyControlsIPhone::getColAt(int slot) const
{
    if (slot < 0 || slot >= m_dotCount)
        return { 0, 0, 0, 1 };
    const auto& e = tableInUse()[static_cast<std::size_t>(slot)];
    return { e.red, e.green, e.blue, 1.0 };
}

void MyControlsIPhone::setColAt(int slot, const RGBA& color)
{
    if (slot < 0 || slot >= m_dotCount)
        return;
    tableInUse()[static_cast<std::size_t>(slot)] = { color.r, color.g, color.b };
}

} // namespace rodozidi
