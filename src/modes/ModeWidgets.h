// The mode controls' widget makers.
#pragma once

#include "platform/Button.h"

#include <memory>
#include <string>

namespace rodozidi {

class View;

namespace ModeWidgets {

// The selected state of exclusive buttons: alpha 1.0, the others 0.5.
inline constexpr double kChosenAlpha = 1.0;
inline constexpr double kOtherAlpha = 0.5;

// A titled group button whose frame turns blue while it is selected.
std::shared_ptr<Button> groupButton(const std::string& title, const Rect& frame, View* parent, double fontSize = 15);
// A custom button showing a bundle image in its normal state.
std::shared_ptr<Button> imageButton(const std::string& image, const Rect& frame, View* parent);
// As createButton:At:Image:To: makes it: at the rectangle's origin (10 points
// lower), half the image's size, the image as background in every state.
std::shared_ptr<Button> pictureButton(const std::string& image, const Rect& at, View* parent);
void addTo(const std::shared_ptr<View>& view, View* parent);

} // namespace ModeWidgets
} // namespace rodozidi
