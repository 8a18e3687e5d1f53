/*
 * Turns the dynamic pen's settings into the flat number record that travels with a stroke and back
 * again, and gives access to one property's three values by its code. penData writes the record
 * and setFromData reads it; forStoredStroke uses the same reader but starts from a fresh object,
 * so nothing of a pen in use reaches the replayed stroke. Values are copied field by field without
 * clamping, so a new setting has to be added to both the writer and the reader.
 */
#include "pen/DynamicPenSettings.h"

namespace rodozidi {

namespace {

// Holds the record by reference, so a reader must not outlive the record it was made from.
struct RecordReader {
    const PenRecord& record;
    int integer(PenRecordField f) const { return record.integerAt(f); }
    float number(PenRecordField f) const { return record.floatAt(f); }
};

} // namespace

DynamicPenSettings DynamicPenSettings::startup(bool pressurePen)
{
    DynamicPenSettings settings;
    if (pressurePen)
        settings.sizetype = DynamicInputPressure;
    return settings;
}

PenRecord DynamicPenSettings::penData() const
{
    // The numbers have no labels, so their order here must agree with PenRecordField, which the
    // loading side reads by. Hue comes before opacity, although the property codes put Alpha (4)
    // before Hue (5).
    return PenRecord({
        static_cast<float>(sizetype), static_cast<float>(sizeIncDec), sizecontrol,
        static_cast<float>(sattype), static_cast<float>(satIncDec), satcontrol,
        static_cast<float>(darktype), static_cast<float>(darkIncDec), darkcontrol,
        static_cast<float>(huetype), static_cast<float>(hueIncDec), huecontrol,
        static_cast<float>(alphatype), static_cast<float>(alphaIncDec), alphacontrol,
        static_cast<float>(nibtype), static_cast<float>(nibIncDec), nibcontrol,
        huestrength,
    });
}

bool DynamicPenSettings::setFromData(const PenRecord& record)
{
    // Tested before the first assignment, so a refused record leaves no half-loaded pen.
    if (!record.isLoadable())
        return false;
    using F = PenRecordField;
    const RecordReader r { record };
    sizetype = r.integer(F::SizeType);
    sizeIncDec = r.integer(F::SizeIncDec);
    sizecontrol = r.number(F::SizeControl);
    sattype = r.integer(F::SatType);
    satIncDec = r.integer(F::SatIncDec);
    satcontrol = r.number(F::SatControl);
    darktype = r.integer(F::DarkType);
    darkIncDec = r.integer(F::DarkIncDec);
    darkcontrol = r.number(F::DarkControl);
    huetype = r.integer(F::HueType);
    hueIncDec = r.integer(F::HueIncDec);
    huecontrol = r.number(F::HueControl);
    alphatype = r.integer(F::AlphaType);
    alphaIncDec = r.integer(F::AlphaIncDec);
    alphacontrol = r.number(F::AlphaControl);
    if (record.hasNib()) {
        nibtype = r.integer(F::NibType);
        nibIncDec = r.integer(F::NibIncDec);
        nibcontrol = r.number(F::NibControl);
    } else {
        // A fresh object supplies the nib values, so the pen's earlier nib does not survive:
        // nibtype 3 becomes 0, with direction -1 and sensitivity 0.5.
        const DynamicPenSettings reset;
        nibtype = reset.nibtype;
        nibIncDec = reset.nibIncDec;
        nibcontrol = reset.nibcontrol;
    }
    // There is no else branch: without this number the object keeps the hue strength it already
    // had.
    if (record.hasHueStrength())
        huestrength = r.number(F::HueStrength);
    return true;
}

DynamicPenSettings DynamicPenSettings::forStoredStroke(const PenRecord& record, int formatVersion)
{
    DynamicPenSettings settings;
    // The answer of setFromData can be ignored, because a refused record leaves the reset values
    // in place, and those are the wanted result.
    if (formatVersion > 0)
        settings.setFromData(record);
    return settings;
}

DynamicChannel DynamicPenSettings::channel(int property) const
{
    switch (property) {
    case DynamicPropertySize: return { sizetype, sizeIncDec, sizecontrol };
    case DynamicPropertySat: return { sattype, satIncDec, satcontrol };
    case DynamicPropertyDark: return { darktype, darkIncDec, darkcontrol };
    case DynamicPropertyAlpha: return { alphatype, alphaIncDec, alphacontrol };
    case DynamicPropertyHue: return { huetype, hueIncDec, huecontrol };
    case DynamicPropertyNib: return { nibtype, nibIncDec, nibcontrol };
    // The sensitivity is 0 here, not the 0.5 a default DynamicChannel would carry.
    default: return { DynamicInputNone, -1, 0 };
    }
}

void DynamicPenSettings::setChannel(int property, const DynamicChannel& c)
{
    auto assign = [&c](int& type, int& incDec, float& control) {
        type = c.type;
        incDec = c.incDec;
        control = c.control;
    };
    switch (property) {
    case DynamicPropertySize: assign(sizetype, sizeIncDec, sizecontrol); break;
    case DynamicPropertySat: assign(sattype, satIncDec, satcontrol); break;
    case DynamicPropertyDark: assign(darktype, darkIncDec, darkcontrol); break;
    case DynamicPropertyAlpha: assign(alphatype, alphaIncDec, alphacontrol); break;
    case DynamicPropertyHue: assign(huetype, hueIncDec, huecontrol); break;
    case DynamicPropertyNib: assign(nibtype, nibIncDec, nibcontrol); break;
    default: break;
    }
}

} // namespace rodozidi
