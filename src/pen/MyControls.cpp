/*
 * Holds the current pen and derives its colour from a palette entry, the saturation and the
 * darkness. Slider changes store a value and then ask the linked panel, and for colour changes an
 * active colour menu, to redraw. The selected slot picks both the palette entry and the row of hue
 * factors, and goes through validSlot when stored and again when used. Layouts with other palettes
 * take part by overriding the virtual slot and colour methods, so shared code has to go through
 * those.
 */
#include "pen/MyControls.h"

#include "pen/GroupNames.h"

#include <algorithm>

namespace rodozidi {

MyControls::MyControls() : m_palette(penPaletteStart()) {}

void MyControls::changeDark(float v)
{
    dark = v;
    triggerRedraw();
    triggerRedrawNumb();
}

void MyControls::changeSat(float v)
{
    sat = v;
    triggerRedraw();
    triggerRedrawNumb();
}

void MyControls::changeAlpha(float v)
{
    // Squaring gives finer control at the low end: slider 0.5 stores 0.25. The mixed colour does
    // not depend on opacity, so only the numbers are redrawn.
    alp = v * v;
    triggerRedrawNumb();
}

void MyControls::changeBlur(float v)
{
    blur = v * v;
    triggerRedrawNumb();
}

void MyControls::changeSize(float v)
{
    size = v * v;
    triggerRedrawNumb();
}

Color MyControls::mixPenColor(const PaletteEntry& entry, float sat, float dark)
{
    const double s = sat, d = dark;
    // Grey is worked out in float while the products below run in double, and changing either can
    // alter the last bit of the result. With sat 0.5 and dark 0.8 grey is 0.4, so a channel of 1
    // gives 0.8 and a channel of 0 gives 0.4.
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
    if (slot == kBlackSlot || slot < 0 || slot >= kPenPaletteSlots)
        return Color::black();
    return mixPenColor(m_palette[static_cast<std::size_t>(slot)], sat, dark);
}

Color MyControls::penFColor() const
{
    // The call is virtual, so a derived layout's own table supplies the colour. A darkness of 0
    // also mixes to black and takes the early return below.
    const Color mixed = mixedColorAt(validSlot(m_selectedCol));
    // Black needs no answer from the main view controller.
    if (mixed == Color::black())
        return mixed;
    // Without a linked master the eraser counts as not selected.
    return master && master->eraseMode() ? Color::black() : mixed;
}

RGBA MyControls::displayMix(const RGBA& entry, double sat, double dark)
{
    const double grey = (1 - sat) * dark;
    return { sat * entry.r * dark + grey, sat * entry.g * dark + grey, sat * entry.b * dark + grey, 1 };
}

RGBA MyControls::displayColorAt(int slot) const
{
    if (slot == kBlackSlot)
        return { 0, 0, 0, 1 };
    // Read through the virtual getColAt, so a derived palette is mixed by the same formula.
    return displayMix(getColAt(slot), sat, dark);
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
    if (panel)
        panel->setNeedsDisplay();
}

void MyControls::setColorR(double r, double g, double b)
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
    // The limit is virtual and must be at least 1, or the clamp would get an upper bound below its
    // lower one. With 13 slots, slot 20 gives 12 and slot -3 gives 0.
    return std::clamp(slot, 0, selectableSlots() - 1);
}

void MyControls::setSelectedCol(int slot)
{
    m_selectedCol = validSlot(slot);
}

double MyControls::getCurrentShiftAt(int colorClass) const
{
    return m_shifts.at(validSlot(m_selectedCol), colorClass);
}

void MyControls::setCurrentShiftAt(int colorClass, double factor)
{
    m_shifts.set(validSlot(m_selectedCol), colorClass, factor);
}

int MyControls::colorClassOf(int copyIndex) const
{
    return colorClassOfCopy(copyIndex, shiftindex, numberSymColors);
}

double MyControls::classHueShift(int colorClass) const
{
    return colorClassHueShift(colorClass, numberSymColors, getCurrentShiftAt(colorClass));
}

std::string_view MyControls::groupName() const
{
    return rodozidi::groupName(selectedGroup);
}

std::string_view MyControls::orbifoldSymbol() const
{
    return rodozidi::orbifoldSymbol(selectedGroup);
}

void MyControls::triggerRedraw()
{
    if (panel)
        panel->setNeedsDisplay();
    // A hidden colour menu is left alone here, unlike through colorMenuDisplay, which passes the
    // request on whether it is active or not.
    if (colorController && colorController->active())
        colorController->setNeedsDisplay();
}

void MyControls::triggerRedrawNumb()
{
    // The phone panel has no numbers to refresh. With no master linked the code goes on as for a
    // tablet.
    if (master && master->iPhone())
        return;
    if (panel)
        panel->setNeedsDisplayInRect(kNumbersRect);
}

} // namespace rodozidi
