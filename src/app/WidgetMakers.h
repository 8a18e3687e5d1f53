// The makers the screens build their controls with: each makes one widget
// with a fixed look, adds it to the parent when one is given, and returns it.
// A null parent leaves the widget unattached. The main view controller, the
// menu pages and the book share these, so one look serves everywhere.
#pragma once

#include "app/DeviceProfile.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/Image.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class ImageView;
class Label;
class PLUIButton;
class PLUITextView;
class RefiningSlider;
class Slider;
class Switch;
class TextView;
class View;

namespace WidgetMakers {

// Text views: clear, not editable, taking no touches (they pass to what lies
// behind), in the named font at `size` points.
std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size,
                                  View* in);
std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size,
                                  double gray, View* in);
std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        View* in);
std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        double gray, View* in);
std::shared_ptr<TextView> addTextB(const std::string& text, const Rect& at, const std::string& name, int size,
                                   View* in);
// The width of the text on one line.
double measureText(const std::string& text, const std::string& name, int size);

// 1 x 1 point at scale 1: the background of the titled buttons.
Image imageFromColor(const Color& color);
// Page 1 of the bundle PDF `name`, drawn into the image view at twice its
// size; a missing file or page leaves the view as it was.
void pdfToImg(ImageView& view, const std::string& name);

// The grey titled button; it sits 10 below the given frame's top and is 20
// lower than the frame.
std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View* to);
// A bordered image button at the frame's origin, 10 lower, half its image's
// size; the frame's size and the title are not used.
std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, const std::string& image, View* to);
// The same image button, plain, at exactly the given frame.
std::shared_ptr<Button> createButtonSp(const std::string& title, const Rect& at, const std::string& image, View* to);
// A button showing the image; no frame, in no view.
std::shared_ptr<Button> imageButtonFrom(const std::string& image);
std::shared_ptr<PLUIButton> imagePLButtonFrom(const std::string& image);

std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in);
std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in);

// The two ranges the screens' sliders come in.
enum class SliderRange {
    Symmetric, // -1 to 1, starting at 0
    Unit,      // 0 to 1, starting at 0.5
};
std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in, SliderRange range = SliderRange::Symmetric);
std::shared_ptr<RefiningSlider> createRefiningSliderAt(const Rect& at, View* in);
// The dark tracks and the "Sli.png" thumb; systems before 7.0 keep their look.
void prepareSlider(Slider& slider, double systemVersion = kPlatformSystemVersion);

std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in);

// The platform's standard grey, which the switches and sliders use.
inline constexpr Color kStandardGrey = Color::grey(0.5f);

} // namespace WidgetMakers
} // namespace rodozidi
