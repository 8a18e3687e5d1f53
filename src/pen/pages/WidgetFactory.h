// The widget makers the pen pages share: image buttons, the 0..1 slider and
// its look, and captions under buttons. The tool menus will carry the same
// makers; until they exist, the pen pages keep these.
#pragma once

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"

#include <memory>
#include <string>

namespace rodozidi {

// An image button with a caption under it. The caption is the button's
// sibling, not its subview: a translucent view is drawn as one picture the
// size of its bounds, which would cut off a caption hanging below. So the
// caption follows the button's opacity and moves through these helpers.
class CaptionedButton : public Button {
public:
    using Button::Button;
    std::weak_ptr<Label> caption;
};

// Sets a button's opacity and its caption's, if it has one.
void setAlphaWithCaption(Button& button, double alpha);
// Moves a button and its caption.
void moveWithCaption(Button& button, Point by);

namespace WidgetFactory {

// A custom, opaque button showing the named image.
std::shared_ptr<Button> imageButtonFrom(const std::string& imageName);
// A continuous 0..1 slider at 0.5 with the pages' look, added to parent.
std::shared_ptr<Slider> createSliderAt(const Rect& frame, View& parent);
// Track tints white 0.2 / 0.4 and the thumb image "Sli.png".
void prepareSlider(Slider& slider);
// White centred text on a clear ground ("HelveticaNeue").
std::shared_ptr<Label> caption(const std::string& text, const Rect& frame, double fontSize = 14);
// A header label: white "HelveticaNeue" 20 on a clear ground.
std::shared_ptr<Label> header(const std::string& text, const Rect& frame);

// An image button with a caption label under it, added to parent at
// opacity 0.7. captionFrame is relative to the button.
std::shared_ptr<CaptionedButton> captionedButton(View& parent, const std::string& imageName, const std::string& text,
                                                 const Rect& frame, const Rect& captionFrame);

} // namespace WidgetFactory

} // namespace rodozidi
