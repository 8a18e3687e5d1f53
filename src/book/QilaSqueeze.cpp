/*
 * Turns a drag into a wallpaper of stretched tiles. Each move adds to the stored shift, and show()
 * derives both scales from it, redraws the prototile at the new size and hands it to the pattern
 * view for repeating. Create the view with initWithFrame(): the constructor alone makes no pattern
 * view, and show() then paints nothing.
 */
#include "book/QilaSqueeze.h"

#include "book/LatticeDeformation.h"
#include "book/PureImage.h"
#include "platform/ImageContext.h"
#include "platform/Touch.h"

#include <QPainter>

namespace rodozidi {

QilaSqueeze::QilaSqueeze(const Rect& frame) : View(frame) {}

std::shared_ptr<QilaSqueeze> QilaSqueeze::initWithFrame(const Rect& frame)
{
    auto view = View::make<QilaSqueeze>(frame);
    view->patternView = View::make<PureImage>(Rect { 0, 0, 450, 450 });
    // Touches must reach this view, not the pattern view covering it.
    view->patternView->userInteractionEnabled = false;
    view->addSubview(view->patternView);
    view->setClipsToBounds(true);
    return view;
}

void QilaSqueeze::setIm(const Image& image)
{
    m_image = image;
    show();
}

void QilaSqueeze::show()
{
    scx = LatticeDeformation::tileScale(shift.x);
    scy = LatticeDeformation::tileScale(shift.y);
    if (!m_image || !patternView)
        return;
    const int w = LatticeDeformation::tileSide(m_image.size().width, scx);
    const int h = LatticeDeformation::tileSide(m_image.size().height, scy);
    if (w <= 0 || h <= 0)
        return;
    ImageContext context({ double(w), double(h) }, false, 1);
    context.painter().setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn afresh from the stored picture, so repeated resizing does not add up to blur.
    m_image.drawInRect(context.painter(), { 0, 0, double(w), double(h) });
    patternView->setPattern(context.image());
    setNeedsDisplay();
}

void QilaSqueeze::touchesBegan(const TouchSet&, const Event&)
{
    // The drag alone deforms; the touch stays here.
}

void QilaSqueeze::touchesMoved(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Point now = touches.front()->locationInView(this);
    const Point before = touches.front()->previousLocationInView(this);
    // The clamped value is what gets stored, so after dragging past a limit, reversing takes
    // effect at once.
    shift.x = LatticeDeformation::clampShift(shift.x + now.x - before.x);
    shift.y = LatticeDeformation::clampShift(shift.y + now.y - before.y);
    show();
}

void QilaSqueeze::touchesEnded(const TouchSet&, const Event&)
{
    // Nothing to finish: every move has been shown.
}

void QilaSqueeze::touchesCancelled(const TouchSet&, const Event&)
{
    // The deformation stays where the drag left it.
}

} // namespace rodozidi
