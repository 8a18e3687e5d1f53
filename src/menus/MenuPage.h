// The base of the tool-menu pages that the pen state does not build (the
// presets panel, the effects page, the background page): a plain view that
// lends its pages the menu pages' makers. No state of its own.
#pragma once

#include "pen/pages/WidgetFactory.h"
#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class StrokeButton;
class Switch;

class MenuPage : public View {
public:
    using View::View;

    // A stroke sample button: grey 0.5 border 2, corner radius 10, clipped,
    // opacity 0.8. The caller sets its type and colour.
    std::shared_ptr<StrokeButton> createStrokeButtonAt(const Rect& at, View* in);
    // A framed image button, border 4 (small border: 2) grey 0.5, radius 10, opacity 0.8.
    std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& at, View* in);
    std::shared_ptr<Button> imageButtonSmallBorderFrom(const std::string& image, const Rect& at, View* in);
    // A colour swatch added to the page itself.
    std::shared_ptr<Button> createColorButtonAtPos(const Rect& at, const Color& color);
    // A 25 x 25 round swatch of the opaque colour (r, g, b).
    std::shared_ptr<Button> createRoundColorButtonX(double x, double y, double r, double g, double b, View* in);
    std::shared_ptr<Button> createRoundColorButton(const Rect& at, const Color& color, View* in);
    void prepareSlider(Slider& slider);
    // The pages' sliders run from 0 to 1 and start at 0.5.
    std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in);
    std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in);
    std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in);
    std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in);
};

} // namespace rodozidi
