// The gallery's two kinds of button, in the look of the main screen's
// captioned and image buttons (the gallery lies below the main screen's
// layer and cannot use its makers).
#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class View;

namespace GalleryWidgets {

// A grey captioned button 10 points below the frame's top and 20 points lower
// than the frame; added to `to` when given.
std::shared_ptr<Button> captionButton(const std::string& title, const Rect& at, View* to);
// A button showing the bundle image at the frame.
std::shared_ptr<Button> imageButton(const std::string& image, const Rect& at, View* to);

} // namespace GalleryWidgets
} // namespace rodozidi
