#include "book/Page_SqueezeShear.h"

#include "book/LatticeDeformation.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/core/Log.h"

#include <QImage>

#include <algorithm>

namespace rodozidi {

const std::array<Page_SqueezeShear::Motif, 6>& Page_SqueezeShear::SqueezeMotifTable()
{
    static const std::array<Motif, 6> table { {
        { "Smiley.png", 1.0 },
        { "Butterfly.png", 1.3 },
        { "RTwoFold.png", 1.3 },
        { "Legs.png", 1.3 },
        { "RThreeFold.png", 1.2 },
        { "RFourFold.png", 1.1 },
    } };
    return table;
}

std::string Page_SqueezeShear::headLine() const { return localized("Math_7a_Head"); }

Rect Page_SqueezeShear::motifFrame() const { return { 550.0 + (zoll11 ? 45 : 0), 50, 450, 450 }; }

std::shared_ptr<ImageView> Page_SqueezeShear::makeMotifView(int index) const
{
    auto view = View::make<ImageView>(motifFrame());
    view->setImage(Image::named(SqueezeMotifTable()[size_t(index)].image));
    view->setContentMode(ContentMode::ScaleToFill);
    view->opaque = false;
    return view;
}

void Page_SqueezeShear::buildView()
{
    Page::buildView();
    const double dx = zoll11 ? 45 : 0;
    selector = 0;
    img = makeMotifView(0);
    addSubview(img);
    addText(localized("Math_7a_T2"), { 550 + dx, 535 });
    addText(localized("Math_7a_T3"), { 800 + dx, 535 });
    slider1 = createSliderAt({ 550 + dx, 520, 200, 20 }, *this);
    slider2 = createSliderAt({ 800 + dx, 520, 200, 20 }, *this);
    slider1->addTarget(this, &Page_SqueezeShear::pos, ControlEvent::ValueChanged);
    slider2->addTarget(this, &Page_SqueezeShear::pos, ControlEvent::ValueChanged);
    pos();
    butsize = 68;
    buttonssqueeze.clear();
    for (int k = 0; k < 6; ++k) {
        auto b = qilaButton(*this, int(550 + 76 * k + dx), 580, SqueezeMotifTable()[size_t(k)].image, k);
        b->addTarget(this, &Page_SqueezeShear::selectBut, ControlEvent::TouchUpInside);
        buttonssqueeze.push_back(b);
    }
    buttonssqueeze[0]->setSelected(true);
    addText(localized("Math_7a_T1"), { 540 + dx, 660 });
}

Rect Page_SqueezeShear::motifContent(int index) const
{
    auto& cached = m_content[size_t(index)];
    if (cached)
        return *cached;
    const Rect frame = motifFrame();
    const QImage pixels = Image::named(SqueezeMotifTable()[size_t(index)].image).qimage().convertToFormat(QImage::Format_ARGB32);
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // A missing picture: the whole square.
    if (right < 0) {
        left = top = 0;
        right = pixels.width() - 1;
        bottom = pixels.height() - 1;
    }
    const double sx = pixels.width() > 0 ? frame.width() / pixels.width() : 1;
    const double sy = pixels.height() > 0 ? frame.height() / pixels.height() : 1;
    cached = Rect { left * sx - frame.width() / 2, top * sy - frame.height() / 2, (right + 1 - left) * sx,
                    (bottom + 1 - top) * sy };
    return *cached;
}

AffineTransform Page_SqueezeShear::motifTransform(int index) const
{
    const double s = slider1 ? slider1->value() : 0.0;
    const double h = slider2 ? slider2->value() : 0.0;
    const AffineTransform t = LatticeDeformation::motifTransform(s, h, SqueezeMotifTable()[size_t(index)].factor);
    const double fit = LatticeDeformation::fitScale(t, motifContent(index), motifFrame().width() / 2);
    return t.concat(AffineTransform::makeScale(fit, fit));
}

void Page_SqueezeShear::pos()
{
    for (Slider* slider : { slider1.get(), slider2.get() })
        if (slider && LatticeDeformation::snapped(slider->value()) == 0 && slider->value() != 0)
            slider->setValue(0);
    logDebug("%i,%f\n", selector, SqueezeMotifTable()[size_t(selector)].factor);
    if (img)
        img->setTransform(motifTransform(selector));
}

void Page_SqueezeShear::selectBut(Button* sender)
{
    if (!sender || sender->tag < 0 || sender->tag >= int(SqueezeMotifTable().size()))
        return;
    for (const auto& b : buttonssqueeze)
        b->setSelected(false);
    sender->setSelected(true);
    const int t = sender->tag;
    auto next = makeMotifView(t);
    next->setAlpha(0);
    next->setTransform(motifTransform(t));
    selector = t;
    if (img)
        insertSubviewAbove(next, img);
    else
        addSubview(next);
    // The new view is the motif at once, so a second press or a slider
    // during the fade works on what will stay.
    auto old = img;
    img = next;
    animate(0.3, [old, next] {
        if (old)
            old->setAlpha(0);
        next->setAlpha(1);
    }, [old](bool) {
        if (old)
            old->removeFromSuperview();
    });
}

} // namespace rodozidi
