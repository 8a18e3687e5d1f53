// The makers every screen builds its controls with: each makes one widget with
// a fixed look, places it, adds it to the parent when one is given, and
// returns it; a null parent leaves it unattached. The main view controller,
// the menu pages, the pen pages and the book all call these, so one look
// serves everywhere. Where screens differ (the slider's range, the caption
// offsets) the difference is a parameter.
#pragma once

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/Image.h"

#include <memory>
#include <string>

namespace rodozidi {

class Switch;
class TextView;
class View;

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

// The platform's standard grey, which the switches and sliders use.
inline constexpr Color kStandardGrey = Color::grey(0.5f);
// The system version the sliders' look depends on; ours is recent.
inline constexpr double kSystemVersion = 17.0;

// --- labels and text views

// White, left aligned, clear ground, system font at 16 (tiny: 12) points.
std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in);
std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in);

inline constexpr double kTextGray = 0.85;
inline constexpr double kTextGrayBright = 0.95;
// Gives a text view the makers' look: the text in grey `gray`, the named font
// at `size` points, clear, not editable and taking no touches (they pass to
// what lies behind); then adds it to `in`.
void styleText(TextView& view, const std::string& text, const std::string& name, int size, double gray);
std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size,
                                  View* in);
std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size,
                                  double gray, View* in);
std::shared_ptr<TextView> addTextB(const std::string& text, const Rect& at, const std::string& name, int size,
                                   View* in);
// The width of the text on one line.
double measureText(const std::string& text, const std::string& name, int size);

// --- sliders and switches

// The two ranges the screens' sliders come in.
enum class SliderRange {
    Symmetric, // -1 to 1, starting at 0: the main screen, tools page, menu box, book
    Unit,      // 0 to 1, starting at 0.5: the menu pages and the pen pages
};
// The made look of a slider before prepareSlider: clear, continuous, range
// and start value, black thumb and maximum track, grey minimum track.
void styleSlider(Slider& slider, SliderRange range);
std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in, SliderRange range);
// The dark tracks and the "Sli.png" thumb; systems before 7.0 keep the made look.
void prepareSlider(Slider& slider, double systemVersion = kSystemVersion);

std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in);

// --- image buttons

// A custom, opaque button showing the named image; no frame, in no view.
std::shared_ptr<Button> imageButtonFrom(const std::string& image);

// Where a caption sits under its button: (cx, height + cy, width + cw, 20)
// in the button's coordinates.
struct CaptionOffsets {
    double cx { -10 };
    double cy { 10 };
    double cw { 20 };
    constexpr bool operator==(const CaptionOffsets&) const = default;
};
namespace Captions {
// The menu container and the brush page.
inline constexpr CaptionOffsets first { -10, 10, 20 };
// The colour menu.
constexpr CaptionOffsets second(bool phone) { return { phone ? -5.0 : -10.0, 10, 20 }; }
// The dynamic pen panel.
constexpr CaptionOffsets third(bool phone) { return { phone ? -8.0 : -15.0, phone ? 15.0 : 10.0, 30 }; }
} // namespace Captions

// The caption's frame for a button frame, in the button's coordinates.
Rect captionFrame(const Rect& buttonFrame, const CaptionOffsets& offsets);

// The captioned image button: the image button at `at` in `parent`, a white
// centred "HelveticaNeue" 14 caption under it (none for an empty text), the
// whole at opacity 0.7.
std::shared_ptr<CaptionedButton> createButtonImg(View& parent, const std::string& image, const std::string& text,
                                                 const Rect& at, const CaptionOffsets& offsets);

// White centred text on a clear ground ("HelveticaNeue"), taking no touches.
std::shared_ptr<Label> caption(const std::string& text, const Rect& frame, double fontSize = 14);
// A header label: white "HelveticaNeue" 20 on a clear ground.
std::shared_ptr<Label> header(const std::string& text, const Rect& frame);

// --- grey text button and image-background buttons

// 1 x 1 point at scale 1: the background of the titled buttons.
Image imageFromColor(const Color& color);
// The grey titled button; it sits 10 below the given frame's top and is 20
// lower than the frame.
std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View* to);
// A bordered image button at the frame's origin, 10 lower, half its image's
// size; the frame's size and the title are not used.
std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, const std::string& image, View* to);
// The same image button, plain, at exactly the given frame.
std::shared_ptr<Button> createButtonSp(const std::string& title, const Rect& at, const std::string& image, View* to);

// --- the menu pages' buttons

// A framed button showing the named image over its whole frame: grey 0.5
// border of `borderWidth`, corner radius 10, clipped, opacity 0.8.
std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& at, View* in, double borderWidth = 4);
// A rectangular colour swatch: border 1 grey 0.5, corner radius 5.
std::shared_ptr<Button> createColorButton(const Rect& at, const Color& color, View* in);
// A round colour swatch: border 2 grey 0.7, corner radius half the height.
std::shared_ptr<Button> createRoundColorButton(const Rect& at, const Color& color, View* in);
// The 25 x 25 round swatch at (x, y) of the opaque colour (r, g, b).
std::shared_ptr<Button> createRoundColorButton(double x, double y, double r, double g, double b, View* in);

} // namespace WidgetFactory

} // namespace rodozidi
