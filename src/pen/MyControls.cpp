#include "pen/MyControls.h"

#include "pen/GroupNames.h"

#include <algorithm>

namespace rodozidi {

MyControls::MyControls() : m_palette(penPaletteStart()) {}

void MyControls::changeDark(float v)
{
    m_dark = v;
    triggerRedraw();
    triggerRedrawNumb();
}

void MyControls::changeSat(float v)
{
    m_sat = v;
    triggerRedraw();
    triggerRedrawNumb();
}

void MyControls::changeAlpha(float v)
{
    m_alp = v * v;
    triggerRedrawNumb();
}

void MyControls::changeBlur(float v)
{
    m_blur = v * v;
    triggerRedrawNumb();
}

void MyControls::changeSize(float v)
{
    m_size = v * v;
    triggerRedrawNumb();
}

Color MyControls::mixPenColor(const PaletteEntry& entry, float sat, float dark)
{
    const double s = sat, d = dark;
    const float grey = (1.0f - sat) * dark;
    return {
        static_cast<float>(s * entry.red * d + grey),
        static_cast<float>(s * entry.green * d + grey),
        static_cast<float>(s * entry.blue * d + grey),
        1.0f,
    };
}

Color MyControls::mixedColorAt(int slot) const
{
    if (slot == kBlackSlot)
        return Color::black();
    if (slot < 0 || slot >= kPenPaletteSlots)
        return Color::black();
    return mixPenColor(m_palette[static_cast<std::size_t>(slot)], m_sat, m_dark);
}

Color MyControls::penFColor() const
{
    const int slot = validSlot(m_selectedCol);
    const Color mixed = mixedColorAt(slot);
    // The black slot needs no answer from the main view controller.
    if (mixed == Color::black())
        return mixed;
    return eraserOn() ? Color::black() : mixed;
}

RGBA MyControls::getColAt(int slot) const
{
    if (slot < 0 || slot >= kPenPaletteSlots)
        return { 0, 0, 0, 1 };
    const auto& e = m_palette[static_cast<std::size_t>(slot)];
    return { e.red, e.green, e.blue, 1.0 };
}

void MyControls::setColAt(int slot, const RGBA& color)
{
    if (slot < 0 || slot >= kPenPaletteSlots)
        return;
    m_palette[static_cast<std::size_t>(slot)] = { color.r, color.g, color.b };
}

void MyControls::setColorAtIndex(int slot, double r, double g, double b)
{
    if (slot >= 0 && slot < kPenPaletteSlots)
        m_palette[static_cast<std::size_t>(slot)] = { r, g, b };
    if (m_panel)
        m_panel->setNeedsDisplay();
}

void MyControls::setColorRGB(double r, double g, double b)
{
    m_palette[kCustomSlot] = { r, g, b };
    setSelectedCol(kCustomSlot);
}

void MyControls::setColorBlack()
{
    setSelectedCol(kBlackSlot);
}

int MyControls::validSlot(int slot) const
{
    return std::clamp(slot, 0, slotCount() - 1);
}

void MyControls::setSelectedCol(int slot)
{
    m_selectedCol = validSlot(slot);
}

double MyControls::getCurrentShiftAt(int colourClass) const
{
    return m_shifts.at(validSlot(m_selectedCol), colourClass);
}

void MyControls::setCurrentShiftAt(int colourClass, double factor)
{
    m_shifts.set(validSlot(m_selectedCol), colourClass, factor);
}

int MyControls::colourClassOf(int copyIndex) const
{
    return colourClassOfCopy(copyIndex, m_shiftindex, m_numberSymColors);
}

double MyControls::classHueShift(int colourClass) const
{
    return colourClassHueShift(colourClass, m_numberSymColors, getCurrentShiftAt(colourClass));
}

std::string_view MyControls::groupName() const
{
    return rodozidi::groupName(m_selectedGroup);
}

std::string_view MyControls::orbifoldSymbol() const
{
    return rodozidi::orbifoldSymbol(m_selectedGroup);
}

void MyControls::triggerRedraw()
{
    if (m_panel)
        m_panel->setNeedsDisplay();
    if (m_colorController && m_colorController->active())
        m_colorController->setNeedsDisplay();
}

void MyControls::triggerRedrawNumb()
{
    if (m_master && m_master->iPhone())
        return;
    if (m_panel)
        m_panel->setNeedsDisplayInRect(kNumbersRect);
}

// Phone layout.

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
    m_faceID = faceID;
    m_iPhone5 = iPhone5;
    m_dotCount = phoneDotCount(faceID, iPhone5);
    setSelectedCol(selectedCol());
}

std::vector<PaletteEntry>& MyControlsIPhone::tableInUse()
{
    return m_dotCount == 14 ? m_table14 : m_dotCount == 12 ? m_table12 : m_table10;
}

const std::vector<PaletteEntry>& MyControlsIPhone::tableInUse() const
{
    return m_dotCount == 14 ? m_table14 : m_dotCount == 12 ? m_table12 : m_table10;
}

Color MyControlsIPhone::mixedColorAt(int slot) const
{
    if (slot < 0 || slot >= m_dotCount - 1)
        return Color::black(); // the last dot, or no dot at all
    return mixPenColor(tableInUse()[static_cast<std::size_t>(slot)], sat(), dark());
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
