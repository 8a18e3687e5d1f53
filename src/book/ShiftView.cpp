/*
 * Paints a 5 by 5 block of lattice copies into a canvas twice the picture's size and lays it over
 * the picture. A drag adds up in shift, and shiftIt turns the sum into a translation of that
 * canvas. The basis vectors must be in place before setIm, which bakes them into the tiles.
 */
#include "book/ShiftView.h"

#include "book/ShiftIntro.h"
#include "platform/ImageContext.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"

namespace rodozidi {

ShiftView::ShiftView(const Rect& frame) : View(frame) {}

void ShiftView::setIm(const Image& picture)
{
    image = picture;
    const Size s = picture ? picture.size() : Size { 0, 0 };
    if (s.width > 0 && s.height > 0) {
        ImageContext context({ 2 * s.width, 2 * s.height }, false, 1);
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                picture.drawInRect(context.painter(),
                                   { i * bas1.x + j * bas2.x, i * bas1.y + j * bas2.y, s.width, s.height });
        shiftImg = context.image();
    }
    img2 = View::make<ImageView>(Rect { 0, 0, s.width, s.height });
    img2->setImage(picture);
    addSubview(img2);
    img = View::make<ImageView>(Rect { 0, 0, 2 * s.width, 2 * s.height });
    img->setImage(shiftImg);
    img->setAlpha(0.5);
    addSubview(img);
    setClipsToBounds(true);
}

void ShiftView::shiftIt()
{
    if (!img)
        return;
    // With bas1 (100, 0) and bas2 (0, 100), a shift of (130, -20) gives (-70, -20). The offset
    // points back by at most one cell, so the oversized canvas is drawn from its spare right and
    // lower part.
    if (const auto offset = latticeReducedOffset(shift, bas1, bas2))
        img->setTransform(AffineTransform::makeTranslation(offset->x, offset->y));
}

// Only the drag moves the copy.
void ShiftView::touchesBegan(const TouchSet&, const Event&) {}

void ShiftView::touchesMoved(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Touch& touch = *touches.front();
    const Point now = touch.locationInView(this);
    const Point before = touch.previousLocationInView(this);
    shift.x += now.x - before.x;
    shift.y += now.y - before.y;
    shiftIt();
}

void ShiftView::touchesEnded(const TouchSet&, const Event&) {}
void ShiftView::touchesCancelled(const TouchSet&, const Event&) {}

} // namespace rodozidi
