// The widget makers the tools, effects and background pages build with, in
// the looks the menu pages share: white labels, grey-tinted switches, the
// -1..1 slider of the tools page, bordered colour and image buttons.
#pragma once

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Switch.h"

#include <memory>
#include <string>

namespace rodozidi::ToolControllerMakers {

// White text, system font 16 (12 for the tiny one), left aligned, clear.
std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in);
std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in);
// The on/off switch with a clear ground and a grey on-tint.
std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in);
// A continuous slider from -1 to 1 starting at 0, with the pages' dark look.
std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in);
// A custom button filled with the colour: 1 point grey 0.5 border, corner
// radius 5, glowing while touched.
std::shared_ptr<Button> createColorButtonAtPos(const Rect& at, const Color& colour, View* in);
// A custom button holding an image view with the named image; 4 point grey
// 0.5 border, corner radius 10, clipped, alpha 0.8, glowing while touched.
std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& at, View* in);

// The point marker of a wheel: black, a 2 point white ring, taking no touches.
std::shared_ptr<View> createMarker(const Rect& at, View* in);

} // namespace rodozidi::ToolControllerMakers
