// The main view controller's makers: the shared widget makers, plus the ones
// that build the controller's own kinds (portrait-aware buttons and text
// views, the refining slider) and its PDF figures.
#pragma once

#include "app/DeviceProfile.h"
#include "pen/pages/WidgetFactory.h"

#include <memory>
#include <string>

namespace rodozidi {

class ImageView;
class PLUIButton;
class PLUITextView;
class RefiningSlider;

namespace WidgetMakers {

using WidgetFactory::addText;
using WidgetFactory::addTextB;
using WidgetFactory::createButton;
using WidgetFactory::createButtonSp;
using WidgetFactory::createLabel;
using WidgetFactory::createSwitchAt;
using WidgetFactory::createTinyLabel;
using WidgetFactory::imageButtonFrom;
using WidgetFactory::imageFromColor;
using WidgetFactory::kStandardGrey;
using WidgetFactory::measureText;
using WidgetFactory::prepareSlider;
using WidgetFactory::SliderRange;

static_assert(WidgetFactory::kSystemVersion == kPlatformSystemVersion);

// The controller's sliders run from -1 to 1 unless asked otherwise.
inline std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in, SliderRange range = SliderRange::Symmetric)
{
    return WidgetFactory::createSliderAt(at, in, range);
}

std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        View* in);
std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        double gray, View* in);
std::shared_ptr<PLUIButton> imagePLButtonFrom(const std::string& image);
std::shared_ptr<RefiningSlider> createRefiningSliderAt(const Rect& at, View* in);
// Page 1 of the bundle PDF `name`, drawn into the image view at twice its
// size; a missing file or page leaves the view as it was.
void pdfToImg(ImageView& view, const std::string& name);

// The dark rounded ground of a button that stands alone on the drawing
// (the phone's book, pattern book and usage buttons): seen on any picture.
void aloneOnDrawing(View& button);

} // namespace WidgetMakers
} // namespace rodozidi
