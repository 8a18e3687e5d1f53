// The current pen: palette slot, saturation, darkness, opacity, blur, size,
// colour-symmetry state and the hue-spread factors. Both engines, the menus
// and the stroke preview read it; the pen panels draw it.
#pragma once

#include "pen/ColorShiftTable.h"
#include "pen/HueShift.h"
#include "pen/PenMaster.h"
#include "pen/PenPalette.h"
#include "platform/Color.h"

#include <array>
#include <string_view>
#include <vector>

namespace rodozidi {

class MyControls {
public:
    MyControls();
    virtual ~MyControls() = default;
    MyControls(const MyControls&) = delete;
    MyControls& operator=(const MyControls&) = delete;

    // Links (not owned; any may stay empty).
    void setMaster(PenMaster* master) { m_master = master; }
    PenMaster* master() const { return m_master; }
    void setPanel(PenRedrawTarget* panel) { m_panel = panel; }
    PenRedrawTarget* panel() const { return m_panel; }
    void setColorController(PenRedrawTarget* colorMenu) { m_colorController = colorMenu; }
    PenRedrawTarget* colorController() const { return m_colorController; }

    // Pen slider values. Darkness and saturation are kept as given; opacity,
    // blur and size take the square of the slider value.
    void changeDark(float v);
    void changeSat(float v);
    void changeAlpha(float v);
    void changeBlur(float v);
    void changeSize(float v);
    float dark() const { return m_dark; }
    float sat() const { return m_sat; }
    float alp() const { return m_alp; }
    float blur() const { return m_blur; }
    float size() const { return m_size; }

    // The pen colour of the selected slot with saturation and darkness
    // applied; black for the black slot and while the eraser is selected.
    // Writes nothing, so the redraw queue may call it beside the main thread.
    Color penFColor() const;
    // The same mix for any slot, as the panels colour their dots (no eraser).
    virtual Color mixedColorAt(int slot) const;
    // The mix itself: sat × P × dark (double) + (1 − sat) × dark (float),
    // rounded to float.
    static Color mixPenColor(const PaletteEntry& entry, float sat, float dark);

    // Palette entries without saturation or darkness; alpha 1. Slots outside
    // the layout's palette read black and ignore writes.
    virtual RGBA getColAt(int slot) const;
    virtual void setColAt(int slot, const RGBA& color);
    void setColorAtIndex(int slot, double r, double g, double b); // and redraws the panel
    void setColorRGB(double r, double g, double b); // custom slot, selected
    void setColorBlack();

    int selectedCol() const { return m_selectedCol; }
    // Kept inside the layout's palette: a slot past the end selects the last.
    void setSelectedCol(int slot);
    // Dots of the panel (the colour menu shows maxCol − 2 chromatic slots).
    virtual int maxCol() const { return 12; }
    // Slots of the layout's palette: 13 on tablets, the dot count on phones.
    virtual int slotCount() const { return kPenPaletteSlots; }

    // Colour symmetry.
    int numberSymColors() const { return m_numberSymColors; }
    void setNumberSymColors(int n) { m_numberSymColors = n; }
    int shiftindex() const { return m_shiftindex; }
    void setShiftindex(int index) { m_shiftindex = index; }
    double getCurrentShiftAt(int colourClass) const;
    void setCurrentShiftAt(int colourClass, double factor);
    void initialize() { m_shifts.initialize(); }
    void setSpread(double factor) { m_shifts.setSpread(factor); }
    const ColorShiftTable& shifts() const { return m_shifts; }
    // Class of the copy of group transformation i and its hue shift in turns.
    int colourClassOf(int copyIndex) const;
    double classHueShift(int colourClass) const;

    // Names.
    int selectedGroup() const { return m_selectedGroup; }
    void setSelectedGroup(int groupNumber) { m_selectedGroup = groupNumber; }
    std::string_view groupName() const;
    std::string_view orbifoldSymbol() const;

    // Flags.
    bool showNames() const { return m_showNames; }
    void setShowNames(bool on) { m_showNames = on; }
    bool sphereMode() const { return m_sphereMode; }
    void setSphereMode(bool on) { m_sphereMode = on; }
    bool on() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // Redraw requests to the panel (and the colour menu while it is active).
    void triggerRedraw();
    void triggerRedrawNumb();
    static constexpr Rect kNumbersRect { 260, 230, 60, 200 };

protected:
    // Slot clamped into the layout's palette.
    int validSlot(int slot) const;
    bool eraserOn() const { return m_master && m_master->eraseMode(); }

private:
    std::array<PaletteEntry, kPenPaletteSlots> m_palette;
    ColorShiftTable m_shifts;
    bool m_sphereMode { false };
    bool m_showNames { false };
    bool m_on { false };
    float m_dark { 0 };
    float m_sat { 0 };
    float m_blur { 0 };
    float m_alp { 0 };
    float m_size { 0 };
    int m_numberSymColors { 0 };
    int m_shiftindex { 0 };
    int m_selectedCol { 0 };
    int m_selectedGroup { 0 };
    PenMaster* m_master { nullptr };
    PenRedrawTarget* m_panel { nullptr };
    PenRedrawTarget* m_colorController { nullptr };
};

// The phone layout: a bar of 10, 12 or 14 dots with its own colour tables.
class MyControlsIPhone : public MyControls {
public:
    MyControlsIPhone(bool faceID, bool iPhone5);

    // The device flags as the panel reads them again; the selected dot stays
    // inside the bar.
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
    bool m_faceID { false };
    bool m_iPhone5 { false };
    int m_dotCount { 10 };
};

} // namespace rodozidi
