/*
 * Works out the nib dial's touch test, drag snapping and angle text from offsets to its centre,
 * comparing squared distances to avoid a square root.
 */
#include "pen/NibDial.h"

#include "pen/PenNumbers.h"

#include <cmath>
#include <numbers>

namespace rodozidi::NibDial {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float squared(float dx, float dy)
{
    return dx * dx + dy * dy;
}

} // namespace

bool grabs(float dx, float dy)
{
    return squared(dx, dy) < 10000.0f;
}

float beginAngle(float dx, float dy)
{
    return std::atan2(dy, dx);
}

float dragAngle(float dx, float dy)
{
    const float d2 = squared(dx, dy);
    float ang = std::atan2(dy, dx);
    if (d2 > 10.0f) {
        // f is the number of steps in half a turn. At distance 50, an angle of 40° gives 2.67,
        // rounds to 3 and snaps to 45°.
        const float f = d2 < 6000.0f ? 12.0f : 180.0f;
        // std::round takes halves away from zero.
        ang = std::round(ang / kPi * f) / f * kPi;
    }
    return ang;
}

int angleDegrees(float angle)
{
    const double rounded = std::round(static_cast<double>(angle) * 180.0 / std::numbers::pi);
    int v = 180 - static_cast<int>(rounded);
    // Keeps the upper quarter negative: -π/2 first gives 270, then -90.
    if (v > 180)
        v -= 360;
    return v;
}

std::string angleText(float angle)
{
    return degreesText(angleDegrees(angle));
}

} // namespace rodozidi::NibDial
