// The dynamic pen: pen properties (size, saturation, darkness, opacity, hue,
// nib angle) that follow a live signal (time, pressure, tilt, stroke length,
// a manual value) while a stroke is drawn.
//
// A DynamicPen is a plain value. Live drawing uses the user's pen, which only
// the user's controls change; a replayed stroke gets its own pen made from the
// stroke's stored record (forReplay), so replaying never touches the user's
// settings and needs no backup and restore around it.
#pragma once

#include "pen/DynamicPenManualSlider.h"
#include "pen/DynamicPenSettings.h"
#include "pen/PenRecord.h"

#include <memory>
#include <optional>

namespace rodozidi {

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

class DynamicPen {
public:
    DynamicPen() = default;
    explicit DynamicPen(const DynamicPenSettings& s) : settings(s) {}

    // A pen for replaying one stored stroke: settings from the stroke
    // (DynamicPenSettings::forStoredStroke), stylus flag set, stroke signals reset.
    static DynamicPen forReplay(const PenRecord& record, int formatVersion, bool stylus);

    // Record operations.
    PenRecord penData() const { return settings.penData(); }
    bool setFromData(const PenRecord& record) { return settings.setFromData(record); }
    void resetPen() { settings = DynamicPenSettings::resetValues(); }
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
    // A slider that may go before the pen: held weakly.
    void setManualSlider(std::weak_ptr<const DynamicPenManualSlider> slider)
    {
        m_manualSlider = nullptr;
        m_weakManualSlider = std::move(slider);
    }
    void setManualFromSlider();
    void setManualFromValue(float value) { m_signals.manualval = value; }
    float manualValue() const { return m_signals.manualval; }
    // What a stroke's opening samples store as their manual value.
    float manual() const { return 0; }
    float currentforce() const { return m_signals.currentforce; }
    // One step of a stroke: distance in drawing units, stylus flag; the third
    // argument is not used.
    void tick(float distance, bool pen, float pendim = 0);

    // Outputs. Never NaN or infinite, whatever the signals hold.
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

    // The 19 settings; plain values, nothing is clamped.
    DynamicPenSettings settings;

private:
    DynamicPenSignals m_signals;
    std::optional<PenRecord> m_backupData;
    const DynamicPenManualSlider* m_manualSlider { nullptr };
    std::weak_ptr<const DynamicPenManualSlider> m_weakManualSlider;
};

} // namespace rodozidi
