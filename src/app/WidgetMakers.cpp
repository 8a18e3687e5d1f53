/*
 * Builds the main controller's own widgets on top of the shared WidgetFactory styling and draws
 * PDF figures into image views. The text and slider makers add the new view to a parent when one
 * is given and otherwise leave that to the caller. pdfToImg works out where the whole page would
 * land, renders just the part that meets the view's picture, and hands the view the finished
 * image.
 */
#include "app/WidgetMakers.h"

#include "app/PLUIButton.h"
#include "app/PLUITextView.h"
#include "app/RefiningSlider.h"
#include "platform/Bundle.h"
#include "platform/ImageView.h"
#include "platform/core/Log.h"

#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace rodozidi::WidgetMakers {

namespace {

std::shared_ptr<PLUITextView> makePLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                         double gray, View* in)
{
    auto view = std::make_shared<PLUITextView>(at);
    WidgetFactory::styleText(*view, text, name, size, gray);
    if (in)
        in->addSubview(view);
    return view;
}

// Where page 1 lands: fitted into the view's frame (aspect kept, centred,
// y up as PDF pages are), then scaled by 2.584 and moved by (-116, -680)
// into the picture, whose y runs down.
constexpr double kPdfScale = 2.584;
constexpr double kPdfShiftX = -116, kPdfShiftY = -680;

} // namespace

std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        View* in)
{
    // Without a gray of its own the text takes the factory's standard one.
    return makePLText(text, at, name, size, WidgetFactory::kTextGray, in);
}

std::shared_ptr<PLUITextView> addPLText(const std::string& text, const Rect& at, const std::string& name, int size,
                                        double gray, View* in)
{
    return makePLText(text, at, name, size, gray, in);
}

std::shared_ptr<PLUIButton> imagePLButtonFrom(const std::string& image)
{
    // The button starts with a default frame and no parent, so the caller has to place and add it.
    auto button = std::make_shared<PLUIButton>(Rect {}, ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->opaque = true;
    return button;
}

std::shared_ptr<RefiningSlider> createRefiningSliderAt(const Rect& at, View* in)
{
    auto slider = std::make_shared<RefiningSlider>(at);
    WidgetFactory::styleSlider(*slider, SliderRange::Symmetric);
    if (in)
        in->addSubview(slider);
    prepareSlider(*slider);
    return slider;
}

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
    // An empty page would make the fit below divide by zero, and a picture under one pixel could
    // not be painted on.
    if (page.isEmpty() || out.width < 1 || out.height < 1)
        return;

    // The frame is used here rather than the bounds, so the view's position in its parent takes
    // part in choosing which piece of the page shows.
    const Rect frame = view.frame();
    const double fit = std::min(frame.width() / page.width(), frame.height() / page.height());
    const double left = frame.minX() + (frame.width() - fit * page.width()) / 2;
    const double bottom = frame.minY() + (frame.height() - fit * page.height()) / 2;
    const double k = fit * kPdfScale; // picture pixels per page point
    // The vertical position starts from the page's top edge, bottom + fit * height, and changes
    // sign because the picture's y runs down. For a 600 by 800 page in a frame of that size at the
    // origin, fit is 1, so x is -116 * 2.584 = -299.7, y is -(800 - 680) * 2.584 = -310.1, and the
    // page measures 1550.4 by 2067.2 in a picture of 1200 by 1600.
    const QRectF place((left + kPdfShiftX) * kPdfScale, -(bottom + fit * page.height() + kPdfShiftY) * kPdfScale,
                       page.width() * k, page.height() * k);

    QImage picture(static_cast<int>(out.width), static_cast<int>(out.height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRectF visible = place.intersected(QRectF(picture.rect()));
    // If page and picture do not meet, the view still receives a picture, wholly transparent.
    if (!visible.isEmpty()) {
        // Only the part of the page that falls into the picture is rendered.
        const QSize full(static_cast<int>(std::ceil(place.width())), static_cast<int>(std::ceil(place.height())));
        // Moves the visible part into the page's own pixels and rounds it outwards to whole ones.
        // In the example above the clip starts at (299, 310).
        const QRect clip = visible.translated(-place.topLeft()).toAlignedRect();
        QPdfDocumentRenderOptions options;
        options.setScaledClipRect(clip);
        options.setScaledSize(full);
        const QImage part = document.render(0, clip.size(), options);
        QPainter painter(&picture);
        // Adding the rounded clip corner back to the unrounded page corner keeps the placement
        // exact: the part is drawn at about (-0.7, -0.1), and the overhang is cut off by the
        // picture's edge.
        painter.drawImage(place.topLeft() + QPointF(clip.topLeft()), part);
    }
    view.setImage(Image(std::move(picture), 1));
}

void aloneOnDrawing(View& button)
{
    button.setBackgroundColor(Color::grey(0.1f, 0.85f));
    button.setCornerRadius(7);
}

} // namespace rodozidi::WidgetMakers
