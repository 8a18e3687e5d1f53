// The dynamic pen: pen properties (size, saturation, darkness, opacity, hue,
// nib angle) that follow a live signal (time, pressure, tilt, stroke length,
// a manual value) while a stroke is drawn.
//
// A DynamicPen is a plain value. Live drawing uses the user's pen, which only
// the user's controls change; a replayed stroke gets its own pen made from the
// stroke's stored record (forReplay), so replaying never touches the user's
// settings and needs no backup and restore around it.
#pragma once

#include "pen/PenRecord.h"

#include <optional>

namespace rodozidi {

// Input signal codes; any other value acts like None.
enum DynamicInput : int {
    DynamicInputNone = 0,
    DynamicInputTime = 1,
    DynamicInputPressure = 2,
    DynamicInputTilt = 3,
    DynamicInputLength = 4,
    DynamicInputManual = 5,
};

// Property codes.
enum DynamicProperty : int {
    DynamicPropertySize = 1,
    DynamicPropertySat = 2,
    DynamicPropertyDark = 3,
    DynamicPropertyAlpha = 4,
    DynamicPropertyHue = 5,
    DynamicPropertyNib = 6,
};

// One property's input, direction (+1 increase, anything else decrease) and sensitivity.
struct DynamicChannel {
    int type { DynamicInputNone };
    int incDec { -1 };
    float control { 0.5f };
    constexpr bool operator==(const DynamicChannel&) const = default;
};

// The persistent part: 19 values, stored with every stroke as a PenRecord.
struct DynamicPenSettings {
    int sizetype { 0 };
    int sizeIncDec { -1 };
    float sizecontrol { 0.5f };
    int sattype { 0 };
    int satIncDec { -1 };
    float satcontrol { 0.5f };
    int darktype { 0 };
    int darkIncDec { -1 };
    float darkcontrol { 0.5f };
    int huetype { 0 };
    int hueIncDec { -1 };
    float huecontrol { 0.5f };
    int alphatype { 0 };
    int alphaIncDec { -1 };
    float alphacontrol { 0.5f };
    int nibtype { 0 };
    int nibIncDec { -1 };
    float nibcontrol { 0.5f };
    float huestrength { 0.5f };

    bool operator==(const DynamicPenSettings&) const = default;

    static DynamicPenSettings resetValues() { return {}; }
    // Start-up: the reset values, with size on pressure for a pressure pen.
    static DynamicPenSettings startup(bool pressurePen);

    // The 19-number record.
    PenRecord penData() const;
    // Loads a record of 15, 18 or 19 numbers: 15 sets the nib to its reset
    // values, 15 and 18 keep the hue strength. Any other length changes
    // nothing and answers false.
    bool setFromData(const PenRecord& record);

    // The settings a stored stroke is replayed with: the reset values, loaded
    // from the stroke's record when its format carries one (format above 0).
    // Older records thus take the reset nib and hue strength, whatever pen
    // was in use before.
    static DynamicPenSettings forStoredStroke(const PenRecord& record, int formatVersion);

    // By property code; unknown codes read a channel of input 0 and ignore writes.
    DynamicChannel channel(int property) const;
    void setChannel(int property, const DynamicChannel& channel);
};

// The live signals of the stroke being drawn; not stored.
struct DynamicPenSignals {
    float internalTime { 0 };
    float internalLength { 0 };
    float force { 0 };
    float currentforce { 0 };
    float angle { 0 };
    float currentangle { 0 };
    float manualval { 0 };
    bool isPen { false };
    bool operator==(const DynamicPenSignals&) const = default;
};

// The manual slider of the dynamic pen panel.
class DynamicPenManualSlider {
public:
    virtual ~DynamicPenManualSlider() = default;
    virtual float manualSliderValue() const = 0;
};

class DynamicPen {
public:
    DynamicPen() = default;
    explicit DynamicPen(const DynamicPenSettings& settings) : m_settings(settings) {}

    // A pen for replaying one stored stroke: settings from the stroke
    // (DynamicPenSettings::forStoredStroke), stylus flag set, stroke signals reset.
    static DynamicPen forReplay(const PenRecord& record, int formatVersion, bool stylus);

    // Settings.
    const DynamicPenSettings& settings() const { return m_settings; }
    DynamicPenSettings& settings() { return m_settings; }
    void setSettings(const DynamicPenSettings& settings) { m_settings = settings; }

    // Record operations.
    PenRecord penData() const { return m_settings.penData(); }
    bool setFromData(const PenRecord& record) { return m_settings.setFromData(record); }
    void resetPen() { m_settings = DynamicPenSettings::resetValues(); }
    void backup() { m_backupData = penData(); }
    void restore();
    const std::optional<PenRecord>& backupData() const { return m_backupData; }

    // Live signals.
    const DynamicPenSignals& signals() const { return m_signals; }
    void setIsPen(bool pen) { m_signals.isPen = pen; }
    bool isPen() const { return m_signals.isPen; }
    void resetForStroke();
    void resetForce(float ignored);
    void setForce(float force) { m_signals.force = force; }
    void resetAngle(float altitude);
    void setAngle(float altitude);
    // Takes the linked manual slider's value; without a slider the value stays.
    void setManualSlider(const DynamicPenManualSlider* slider) { m_manualSlider = slider; }
    void setManualFromSlider();
    void setManualFromValue(float value) { m_signals.manualval = value; }
    float manualValue() const { return m_signals.manualval; }
    // What a stroke's opening samples store as their manual value.
    float manual() const { return 0; }
    float currentforce() const { return m_signals.currentforce; }
    // One step of a stroke: distance in drawing units, stylus flag; the third
    // argument is not used.
    void tick(float distance, bool pen, float pendim = 0);

    // Outputs. Factors are positive and finite; offsets are finite.
    float genericControl(int input, float sensitivity, int incDec) const;
    float dynamicSize() const;
    float dynamicSat() const;
    float dynamicDark() const;
    float dynamicAlpha() const;
    float mixDynamicAlpha(float opacity) const { return opacity * dynamicAlpha(); }
    float dynamicHue() const; // turns
    float dynamicNib() const; // radians

    // Range bars beside the pen sliders.
    static float getRangeType(int input, float sensitivity, int incDec, int side);
    float getLeftRange(int property) const;
    float getRightRange(int property) const;

private:
    DynamicPenSettings m_settings;
    DynamicPenSignals m_signals;
    std::optional<PenRecord> m_backupData;
    const DynamicPenManualSlider* m_manualSlider { nullptr };
};

} // namespace rodozidi
