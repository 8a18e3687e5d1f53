// The current pen: palette slot, saturation, darkness, opacity, blur, size,
// colour-symmetry state and the hue-spread factors. Both engines, the menus
// and the stroke preview read it; the pen panels draw it.
#pragma once

#include "pen/ColorShiftTable.h"
#include "pen/HueShift.h"
#include "pen/PenMaster.h"
#include "pen/PenPalette.h"
#include "pen/PenRedrawTarget.h"
#include "platform/core/Color.h"
#include "symmetry/SymmetryPorts.h"

#include <array>
#include <memory>
#include <string_view>

namespace rodozidi {

class MyControls {
public:
    MyControls();
    virtual ~MyControls() = default;
    MyControls(const MyControls&) = delete;
    MyControls& operator=(const MyControls&) = delete;

    // Pen slider values. Darkness and saturation keep the slider value;
    // opacity, blur and size take its square. Each asks for a redraw.
    void changeDark(float v);
    void changeSat(float v);
    void changeAlpha(float v);
    void changeBlur(float v);
    void changeSize(float v);

    // The pen colour of the selected slot with saturation and darkness
    // applied; black for the black slot and while the eraser is selected.
    // Writes nothing, so the redraw queue may call it beside the main thread.
    Color penFColor() const;
    // The same mix for any slot, as the panels colour their dots (no eraser).
    virtual Color mixedColorAt(int slot) const;
    // The mix itself: sat × P × dark (double) + (1 − sat) × dark (float),
    // rounded to float.
    static Color mixPenColor(const PaletteEntry& entry, float sat, float dark);

    // How the pages colour a slot's dot: sat × P × dark + (1 − sat) × dark in
    // double precision; black for the black slot, no eraser.
    virtual RGBA displayColorAt(int slot) const;
    static RGBA displayMix(const RGBA& entry, double sat, double dark);

    // Palette entries without saturation or darkness; alpha 1. Slots outside
    // the layout's palette read black and ignore writes.
    virtual RGBA getColAt(int slot) const;
    virtual void setColAt(int slot, const RGBA& color);
    void setColorAtIndex(int slot, double r, double g, double b); // and redraws the panel
    void setColorR(double r, double g, double b); // the custom slot, selected
    void setColorBlack();

    int selectedCol() const { return m_selectedCol; }
    // Kept inside the selectable slots: a slot past the end selects the last.
    void setSelectedCol(int slot);
    // Dots of the panel (the colour menu shows maxCol − 2 chromatic slots).
    virtual int maxCol() const { return 12; }
    // Slots of the layout's palette: 13 on tablets, the dot count on phones.
    virtual int slotCount() const { return kPenPaletteSlots; }
    // Slots the pen may hold: the palette's, and on phones any row of the
    // factor table (the start slot may lie past a short bar).
    virtual int selectableSlots() const { return slotCount(); }

    // Factors of the selected slot's row; classes outside 0..3 read 1.0
    // and ignore writes.
    double getCurrentShiftAt(int colorClass) const;
    void setCurrentShiftAt(int colorClass, double factor);
    void initialize() { m_shifts.initialize(); }
    void setSpread(double factor) { m_shifts.setSpread(factor); }
    const ColorShiftTable& shifts() const { return m_shifts; }
    // Class of the copy made by group transformation i, and the hue shift in
    // turns of a class, both from numberSymColors and shiftindex.
    int colorClassOf(int copyIndex) const;
    double classHueShift(int colorClass) const;

    // Names of selectedGroup; "" for a rosette.
    std::string_view groupName() const;
    std::string_view orbifoldSymbol() const;

    // The colour menu as a group change marks it for redrawing, active or
    // not (it draws the classes of the new group when next shown); null
    // while no colour menu is linked.
    SymmetryDisplay* colorMenuDisplay() { return colorController ? &m_colorMenuDisplay : nullptr; }

    // Redraw requests to the panel (and the colour menu while it is active).
    void triggerRedraw();
    void triggerRedrawNumb();
    static constexpr Rect kNumbersRect { 260, 230, 60, 200 };

    // Plain properties.
    bool sphereMode { false }; // a solid or the egg is shown: the panel names no plane group
    bool showNames { false }; // group name and orbifold symbol on the panel
    bool on { false }; // the tablet panel is slid in
    float dark { 0 }; // 1 full brightness, 0 black
    float sat { 0 }; // 1 full colour, 0 grey
    float blur { 0 };
    float alp { 0 };
    float size { 0 };
    int numberSymColors { 0 }; // colour classes, 1 to 4; 0 before the first group
    int shiftindex { 0 }; // the class that receives the unshifted pen colour
    int selectedGroup { 0 }; // GroupNumber, 20 for a rosette

    // Views that link themselves here (panel, colour menu) check this before
    // they unlink: the pen state may go first when the program ends.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Links; none is owned and any may stay empty.
    PenMaster* master { nullptr };
    PenRedrawTarget* panel { nullptr };
    ColourMenuTarget* colorController { nullptr };

protected:
    // Slot clamped into the layout's palette.
    int validSlot(int slot) const;

private:
    class ColorMenuDisplay final : public SymmetryDisplay {
    public:
        explicit ColorMenuDisplay(MyControls& owner) : m_owner(owner) {}
        void setNeedsDisplay() override
        {
            if (m_owner.colorController)
                m_owner.colorController->setNeedsDisplay();
        }

    private:
        MyControls& m_owner;
    };

    std::array<PaletteEntry, kPenPaletteSlots> m_palette;
    ColorMenuDisplay m_colorMenuDisplay { *this };
    std::shared_ptr<const void> m_lifetime { std::make_shared<int>(0) };
    ColorShiftTable m_shifts;
    int m_selectedCol { 0 };
};

} // namespace rodozidi
