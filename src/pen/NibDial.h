// The brush page's nib-angle dial: which touches grab it, how a drag snaps,
// and the angle text. Touch offsets are from the dial centre, y down.
#pragma once

#include <string>

namespace rodozidi {

namespace NibDial {

inline constexpr float kCenterX = 80;
inline constexpr float kCenterY = 190;
inline constexpr float kRadius = 50;
inline constexpr float kStartAngle = 0.053051647f;

// A touch grabs the dial when it begins less than 100 points from the centre.
bool grabs(float dx, float dy);
// The first angle of a grab: not snapped.
float beginAngle(float dx, float dy);
// An angle while dragging: 15° steps within about 77.5 points, 1° steps
// further out, unsnapped within about 3.16 points of the centre.
float dragAngle(float dx, float dy);
// The text under the dial: 180° for a knob right of the centre, 90° below,
// 0° left, −90° above.
int angleDegrees(float angle);
std::string angleText(float angle);

} // namespace NibDial

} // namespace rodozidi
