// The dynamic pen's settings: for each pen property (size, saturation,
// darkness, opacity, hue, nib angle) the input it follows, its direction and
// its sensitivity, plus the hue strength. They travel with every stroke as a
// PenRecord.
#pragma once

#include "pen/PenRecord.h"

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

} // namespace rodozidi
