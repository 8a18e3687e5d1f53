#include "app/WidgetMakers.h"

#include "app/PLUIButton.h"
#include "app/PLUITextView.h"
#include "app/RefiningSlider.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/TextView.h"
#include "platform/core/Log.h"

#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace rodozidi::WidgetMakers {

namespace {

constexpr double kTextGray = 0.85;
constexpr double kTextGrayBright = 0.95;

void attach(const std::shared_ptr<View>& view, View* parent)
{
    if (parent)
        parent->addSubview(view);
}

template<class T>
std::shared_ptr<T> makeText(const std::string& text, const Rect& at, const std::string& name, int size, double gray,
                            View* in)
{
    auto view = std::make_shared<T>(at);
    view->setText(text);
    view->setTextColor(Color::grey(static_cast<float>(gray)));
    view->setFont(Font::named(name, size));
    view->setBackgroundColor(Color::clear());
    view->editable = false;
    view->userInteractionEnabled = false;
    attach(view, in);
    return view;
}

// The three states an image button shows its background in.
void setBackgroundForAllStates(Button& button, const Image& image)
{
    for (ControlStates state : { ControlState::Normal, ControlState::Highlighted, ControlState::Selected })
        button.setBackgroundImage(image, state);
}

void finishButton(const std::shared_ptr<Button>& button, View* to)
{
    button->opaque = true;
    button->setAlpha(1);
    button->showsTouchWhenHighlighted = true;
    attach(button, to);
}

std::shared_ptr<Label> makeLabel(const std::string& text, const Rect& at, double fontSize, View* in)
{
    auto label = std::make_shared<Label>(at);
    label->setFont(Font::systemFont(fontSize));
    label->setTextAlignment(TextAlignment::Left);
    label->setText(text);
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    attach(label, in);
    return label;
}

template<class T>
std::shared_ptr<T> makeSlider(const Rect& at, View* in, SliderRange range)
{
    auto slider = std::make_shared<T>(at);
    slider->setBackgroundColor(Color::clear());
    const bool symmetric = range == SliderRange::Symmetric;
    slider->setMinimumValue(symmetric ? -1.0f : 0.0f);
    slider->setMaximumValue(1.0f);
    slider->continuous = true;
    slider->setValue(symmetric ? 0.0f : 0.5f);
    slider->setThumbTintColor(Color::black());
    slider->setMaximumTrackTintColor(Color::black());
    slider->setMinimumTrackTintColor(kStandardGrey);
    attach(slider, in);
    prepareSlider(*slider);
    return slider;
}

// Where page 1 lands: fitted into the view's frame (aspect kept, centred,
// y up as PDF pages are), then scaled by 2.584 and moved by (-116, -680)
// into the picture, whose y runs down.
constexpr double kPdfScale = 2.584;
constexpr double kPdfShiftX = -116, kPdfShiftY = -680;

} // namespace

std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size, View* in)
{
    return makeText<TextView>(text, at, name, size, kTextGray, in);
}

std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size,
                                  double gray, View* in)
{
    return makeText<TextView>(text, at, name, size, gray, in);
}

std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        View* in)
{
    return makeText<PLUITextView>(text, at, name, size, kTextGray, in);
}

std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        double gray, View* in)
{
    return makeText<PLUITextView>(text, at, name, size, gray, in);
}

std::shared_ptr<TextView> addTextB(const std::string& text, const Rect& at, const std::string& name, int size,
                                   View* in)
{
    return makeText<TextView>(text, at, name, size, kTextGrayBright, in);
}

double measureText(const std::string& text, const std::string& name, int size)
{
    return Font::named(name, size).widthOfText(text);
}

Image imageFromColor(const Color& color) { return Image::fromColor(color); }

void pdfToImg(ImageView& view, const std::string& name)
{
    const std::string path = Bundle::pathForResource(name, "pdf");
    if (path.empty()) {
        logWarning("Figure %s.pdf is not in the bundle", name.c_str());
        return;
    }
    QPdfDocument document;
    if (document.load(QString::fromStdString(path)) != QPdfDocument::Error::None || document.pageCount() < 1) {
        logWarning("Figure %s.pdf has no page to show", name.c_str());
        return;
    }
    const QSizeF page = document.pagePointSize(0);
    const Size out { std::round(view.bounds().width() * 2), std::round(view.bounds().height() * 2) };
    if (page.isEmpty() || out.width < 1 || out.height < 1)
        return;

    const Rect frame = view.frame();
    const double fit = std::min(frame.width() / page.width(), frame.height() / page.height());
    const double left = frame.minX() + (frame.width() - fit * page.width()) / 2;
    const double bottom = frame.minY() + (frame.height() - fit * page.height()) / 2;
    const double k = fit * kPdfScale; // picture pixels per page point
    const QRectF place((left + kPdfShiftX) * kPdfScale, -(bottom + fit * page.height() + kPdfShiftY) * kPdfScale,
                       page.width() * k, page.height() * k);

    QImage picture(static_cast<int>(out.width), static_cast<int>(out.height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRectF visible = place.intersected(QRectF(picture.rect()));
    if (!visible.isEmpty()) {
        // Only the part of the page that falls into the picture is rendered.
        const QSize full(static_cast<int>(std::ceil(place.width())), static_cast<int>(std::ceil(place.height())));
        const QRect clip = visible.translated(-place.topLeft()).toAlignedRect();
        QPdfDocumentRenderOptions options;
        options.setScaledClipRect(clip);
        options.setScaledSize(full);
        const QImage part = document.render(0, clip.size(), options);
        QPainter painter(&picture);
        painter.drawImage(place.topLeft() + QPointF(clip.topLeft()), part);
    }
    view.setImage(Image(std::move(picture), 1));
}

std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View* to)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    button->setBackgroundImage(imageFromColor(Color::grey(0.3f)), ControlState::Normal);
    button->setBackgroundImage(imageFromColor(Color::grey(0.6f)), ControlState::Highlighted);
    button->setBackgroundImage(imageFromColor(Color::grey(0.6f)), ControlState::Selected);
    button->setCornerRadius(8);
    button->setClipsToBounds(true);
    button->setBorderColor(Color::grey(0.2f));
    button->setBorderWidth(3);
    button->setTitle(title, ControlState::Normal);
    button->setFrame({ at.minX(), at.minY() + 10, at.width(), at.height() - 20 });
    finishButton(button, to);
    return button;
}

std::shared_ptr<Button> createButton(const std::string&, const Rect& at, const std::string& image, View* to)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    const Image picture = Image::named(image);
    setBackgroundForAllStates(*button, picture);
    button->setCornerRadius(8);
    button->setClipsToBounds(true);
    button->setBorderColor(Color::grey(0.6f));
    button->setBorderWidth(2);
    button->setFrame({ at.minX(), at.minY() + 10, picture.size().width / 2, picture.size().height / 2 });
    finishButton(button, to);
    return button;
}

std::shared_ptr<Button> createButtonSp(const std::string&, const Rect& at, const std::string& image, View* to)
{
    auto button = std::make_shared<Button>(at, ButtonType::Custom);
    setBackgroundForAllStates(*button, Image::named(image));
    finishButton(button, to);
    return button;
}

std::shared_ptr<Button> imageButtonFrom(const std::string& image)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->opaque = true;
    return button;
}

std::shared_ptr<PLUIButton> imagePLButtonFrom(const std::string& image)
{
    auto button = std::make_shared<PLUIButton>(Rect {}, ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->opaque = true;
    return button;
}

std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in)
{
    return makeLabel(text, at, 16, in);
}

std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in)
{
    return makeLabel(text, at, 12, in);
}

std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in, SliderRange range)
{
    return makeSlider<Slider>(at, in, range);
}

std::shared_ptr<RefiningSlider> createRefiningSliderAt(const Rect& at, View* in)
{
    return makeSlider<RefiningSlider>(at, in, SliderRange::Symmetric);
}

void prepareSlider(Slider& slider, double systemVersion)
{
    if (systemVersion < 7.0)
        return;
    slider.setMaximumTrackTintColor(Color::grey(0.2f));
    slider.setMinimumTrackTintColor(Color::grey(0.4f));
    const Image thumb = Image::named("Sli.png");
    slider.setThumbImage(thumb, ControlState::Normal);
    slider.setThumbImage(thumb, ControlState::Highlighted);
}

std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in)
{
    auto toggle = std::make_shared<Switch>(at);
    toggle->setBackgroundColor(Color::clear());
    toggle->setOnTintColor(kStandardGrey);
    attach(toggle, in);
    return toggle;
}

} // namespace rodozidi::WidgetMakers
