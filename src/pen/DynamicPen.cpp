/*
 * Turns the running signals of a stroke into factors for size, saturation, darkness and opacity,
 * and into offsets for hue and nib. The resets prepare the signals, tick advances them step by
 * step, and the dynamic functions read them without changing them, so they answer for the latest
 * tick. The settings choose each property's input, sensitivity and direction. Size, saturation,
 * darkness and opacity go through genericControl, while hue and nib have formulas of their own.
 */
#include "pen/DynamicPen.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace rodozidi {

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

// Sensitivity curve: 0.5 gives 1, 0 about 0.223, 1 about 4.482.
double sensitivityCurve(double x)
{
    return std::exp((x - 0.5) * 3);
}

// Signals from stored strokes may be negative or not numbers; they read 0.
double rootOfSignal(float signal)
{
    return signal > 0 ? std::sqrt(static_cast<double>(signal)) : 0.0;
}

// Factors go straight into stamp sizes and colours: never NaN or infinite.
float finiteFactor(double v)
{
    // NaN becomes the neutral factor 1. The upper limit is tested before the cast, because
    // converting a double beyond float's range is undefined.
    if (std::isnan(v))
        return 1.0f;
    if (v >= kFloatMax)
        return kFloatMax;
    return static_cast<float>(v);
}

float finiteOffset(double v)
{
    if (std::isnan(v))
        return 0.0f;
    if (v >= kFloatMax)
        return kFloatMax;
    if (v <= -kFloatMax)
        return -kFloatMax;
    return static_cast<float>(v);
}

} // namespace

DynamicPen DynamicPen::forReplay(const PenRecord& record, int formatVersion, bool stylus)
{
    DynamicPen pen(DynamicPenSettings::forStoredStroke(record, formatVersion));
    pen.setIsPen(stylus);
    return pen;
}

void DynamicPen::restore()
{
    if (m_backupData)
        setFromData(*m_backupData);
}

void DynamicPen::resetForStroke()
{
    // Clears just the two growing signals; the smoothed force and angle keep their values until
    // resetForce and resetAngle are called.
    m_signals.internalLength = 0;
    m_signals.internalTime = 0;
}

void DynamicPen::resetForce(float /*ignored*/)
{
    // Smoothing starts from 0: the first sample never enters it directly.
    m_signals.force = 0;
    m_signals.currentforce = 0;
}

void DynamicPen::resetAngle(float altitude)
{
    m_signals.angle = static_cast<float>(altitude / 1.6);
    // The smoothed value starts at the real tilt, so the stroke does not glide in from an older
    // one. setAngle moves only the target that tick then follows.
    m_signals.currentangle = m_signals.angle;
}

void DynamicPen::setAngle(float altitude)
{
    m_signals.angle = static_cast<float>(altitude / 1.6);
}

void DynamicPen::setManualFromSlider()
{
    // The directly held slider wins over the weakly held one. With neither available, manualval
    // keeps its last value.
    if (m_manualSlider)
        m_signals.manualval = m_manualSlider->manualSliderValue();
    else if (const auto slider = m_weakManualSlider.lock())
        m_signals.manualval = slider->manualSliderValue();
}

void DynamicPen::tick(float distance, bool pen, float /*pendim*/)
{
    auto& s = m_signals;
    s.internalLength += distance;
    // Smoothing counts ticks, not distance or time, so the number of calls shapes the stroke: a
    // steady force of 1 reads 0.03 after one tick and 0.0591 after two.
    s.currentforce = static_cast<float>(0.97 * s.currentforce + 0.03 * s.force);
    s.currentangle = static_cast<float>(0.95 * s.currentangle + 0.05 * s.angle);
    s.internalTime += pen ? 0.5f : 1.0f;
}

namespace {

// Response of one input before the output guards; +∞ possible.
float rawResponse(const DynamicPenSignals& s, int input, float sensitivity, int incDec)
{
    const double x = sensitivity;
    float v;
    switch (input) {
    case DynamicInputTime:
        // Starts at 1 and decays: at sensitivity 0.5, time 100 gives exp(−1), about 0.37. There is
        // no floor, so a very long stroke can reach 0, and its inverse infinity.
        v = static_cast<float>(std::exp(-static_cast<double>(s.internalTime) * 0.01 * sensitivityCurve(x)));
        break;
    case DynamicInputPressure:
        // Without a stylus pressure is neutral in both directions, as this returns before the
        // inversion below.
        if (!s.isPen)
            return 1.0f;
        v = static_cast<float>(std::exp((rootOfSignal(s.currentforce) - 0.35) * 10 * x));
        // The floor is applied before the inversion, so it also caps the inverted response at 50;
        // the tilt floor of 0.05 caps it at 20.
        if (v < 0.02)
            v = 0.02f;
        break;
    case DynamicInputTilt:
        v = static_cast<float>(std::exp((0.65 - rootOfSignal(s.currentangle)) * 5 * sensitivityCurve(x)));
        if (v < 0.05)
            v = 0.05f;
        break;
    case DynamicInputLength:
        v = static_cast<float>(std::exp(-static_cast<double>(s.internalLength) * 0.05 * sensitivityCurve(x)));
        break;
    case DynamicInputManual:
        v = static_cast<float>(std::exp((static_cast<double>(s.manualval) - 0.5) * 3 * std::exp(x - 0.5)));
        break;
    default:
        return 1.0f;
    }
    if (incDec == 1)
        return static_cast<float>(1.0 / v);
    return v;
}

} // namespace

float DynamicPen::genericControl(int input, float sensitivity, int incDec) const
{
    return finiteFactor(rawResponse(m_signals, input, sensitivity, incDec));
}

float DynamicPen::dynamicSize() const
{
    const auto& c = settings;
    return genericControl(c.sizetype, c.sizecontrol, c.sizeIncDec);
}

float DynamicPen::dynamicSat() const
{
    const auto& c = settings;
    // The square root softens the response: a factor of 4 changes saturation by 2.
    return std::sqrt(genericControl(c.sattype, c.satcontrol, c.satIncDec));
}

float DynamicPen::dynamicDark() const
{
    const auto& c = settings;
    return std::sqrt(genericControl(c.darktype, c.darkcontrol, c.darkIncDec));
}

float DynamicPen::dynamicAlpha() const
{
    const auto& c = settings;
    if (c.alphatype == DynamicInputNone)
        return 1.0f;
    double v;
    if (c.alphatype == DynamicInputTilt) {
        // Tilt acts the other way round on opacity, and much stronger.
        const int reversed = c.alphaIncDec == -1 ? 1 : -1;
        const double r = genericControl(DynamicInputTilt, c.alphacontrol, reversed);
        // The fourth power turns 0.5 into 0.0625. It is computed in double, where even the largest
        // float stays finite until finiteFactor caps it.
        v = r * r * r * r;
    } else {
        v = genericControl(c.alphatype, c.alphacontrol, c.alphaIncDec);
    }
    if (v < 0.0005)
        v = 0.0005;
    return finiteFactor(v);
}

float DynamicPen::dynamicHue() const
{
    const auto& c = settings;
    const auto& s = m_signals;
    float w;
    // Growing inputs use huestrength as well and start from w = 1; the other inputs ignore it.
    if (c.huetype == DynamicInputTime || c.huetype == DynamicInputLength) {
        const double strength = std::exp((static_cast<double>(c.huestrength) - 0.5) * 3);
        const double signal = c.huetype == DynamicInputTime ? s.internalTime * 0.01 : s.internalLength * 0.05;
        w = static_cast<float>(std::exp(strength * signal * sensitivityCurve(c.huecontrol)));
    } else {
        // The unguarded response is fine here, since an infinite w still gives a finite arctangent
        // below.
        w = rawResponse(s, c.huetype, c.huecontrol, 1);
    }
    // A neutral w of 1 has logarithm 0 and shifts nothing. The arctangent bounds the shift to π/4
    // turns times huecontrol, and hueIncDec picks the direction.
    const double turns = std::atan(0.2 * std::log(static_cast<double>(w))) / 2 * c.huecontrol * c.hueIncDec;
    return finiteOffset(turns);
}

float DynamicPen::dynamicNib() const
{
    const auto& c = settings;
    const auto& s = m_signals;
    const double control = c.nibcontrol;
    double v;
    switch (c.nibtype) {
    case DynamicInputTime:
        v = s.internalTime * 0.01 * control;
        break;
    case DynamicInputPressure:
        if (!s.isPen)
            return 0.0f;
        v = rootOfSignal(s.currentforce) * control * 5;
        if (v < 0.02)
            v = 0.02;
        break;
    case DynamicInputTilt:
        v = rootOfSignal(s.currentangle) * control * 5;
        if (v < 0.05)
            v = 0.05;
        break;
    case DynamicInputLength:
        v = s.internalLength * control * 0.05;
        break;
    case DynamicInputManual:
        // At control 0.5 the slider's middle, 0.5, gives 0, and its ends 0 and 1 give −π and π.
        v = (2 * static_cast<double>(s.manualval) * control - 0.5) * 2 * std::numbers::pi;
        break;
    default:
        return 0.0f;
    }
    // Neutral is 0 for an offset, so direction flips the sign instead of taking the inverse.
    return finiteOffset(c.nibIncDec == 1 ? -v : v);
}

float DynamicPen::getRangeType(int input, float sensitivity, int incDec, int side)
{
    switch (input) {
    case DynamicInputPressure:
    case DynamicInputTilt:
    case DynamicInputManual:
        return sensitivity;
    case DynamicInputTime:
    case DynamicInputLength:
        // These only grow during a stroke: one side only.
        return incDec == side ? sensitivity : 0.0f;
    default:
        return 0.0f;
    }
}

float DynamicPen::getLeftRange(int property) const
{
    // Properties outside size to alpha have no range to show, so the settings are not asked for
    // their channel.
    if (property < DynamicPropertySize || property > DynamicPropertyAlpha)
        return 0.0f;
    const DynamicChannel c = settings.channel(property);
    return getRangeType(c.type, c.control, c.incDec, -1);
}

float DynamicPen::getRightRange(int property) const
{
    if (property < DynamicPropertySize || property > DynamicPropertyAlpha)
        return 0.0f;
    const DynamicChannel c = settings.channel(property);
    return getRangeType(c.type, c.control, c.incDec, 1);
}

} // namespace rodozidi
