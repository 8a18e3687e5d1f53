/*
 * Shows one motif in a clipping square and deforms it by an affine transform taken from two
 * sliders. A slider change goes through pos, which snaps the sliders and sets the transform on
 * img; a button press goes through selectBut, which fades in a new view already deformed the same
 * way. selector and img change together in selectBut, so pos applies the factor that belongs to
 * the motif it deforms.
 */
#include "book/Page_SqueezeShear.h"

#include "book/LatticeDeformation.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/core/Log.h"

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

std::shared_ptr<ImageView> Page_SqueezeShear::makeMotifView(int index) const
{
    auto view = View::make<ImageView>(Rect { 0, 0, 450, 450 });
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
    window = View::make<View>(Rect { 550 + dx, 50, 450, 450 });
    window->setClipsToBounds(true);
    window->opaque = false;
    addSubview(window);
    img = makeMotifView(0);
    window->addSubview(img);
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
        // The six buttons fit the demo's width: the last starts at 550 + 5 * 76 = 930 and ends at
        // 998, inside 1000.
        auto b = qilaButton(*this, int(550 + 76 * k + dx), 580, SqueezeMotifTable()[size_t(k)].image, k);
        b->addTarget(this, &Page_SqueezeShear::selectBut, ControlEvent::TouchUpInside);
        buttonssqueeze.push_back(b);
    }
    buttonssqueeze[0]->setSelected(true);
    addText(localized("Math_7a_T1"), { 540 + dx, 660 });
}

// The index is not checked here: pos passes selector, and selectBut a tag it has checked. A slider
// not yet made counts as 0.
AffineTransform Page_SqueezeShear::motifTransform(int index) const
{
    const double s = slider1 ? slider1->value() : 0.0;
    const double h = slider2 ? slider2->value() : 0.0;
    return LatticeDeformation::motifTransform(s, h, SqueezeMotifTable()[size_t(index)].factor);
}

void Page_SqueezeShear::pos()
{
    // Snaps before the transform is taken, since motifTransform reads the sliders again. The
    // second test leaves a slider already at 0 alone.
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
    // pos changes img alone, so the incoming view needs the sliders' current deformation before it
    // shows.
    next->setTransform(motifTransform(t));
    selector = t;
    if (img)
        window->insertSubviewAbove(next, img);
    else
        window->addSubview(next);
    // The new view is the motif at once, so a second press or a slider
    // during the fade works on what will stay.
    auto old = img;
    img = next;
    // Each press fades out the view it replaced: with A shown, quick presses for B and C remove A,
    // then B, and C stays. The lambdas hold shared pointers, so the old view lives until its
    // removal.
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
