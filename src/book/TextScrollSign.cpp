/*
 * Paints a fading strip with a chevron over the lower edge of a web view while its scroll view can
 * still move down. attach builds the strip and makes it the scroll view's delegate, so a scroll
 * callback asks for a redraw, and drawRect lets moreBelow decide whether to paint. The scroll view
 * is held weakly; once it is gone, nothing is painted.
 */
#include "book/TextScrollSign.h"

#include "platform/WebView.h"

#include <QLinearGradient>
#include <QPainter>

namespace rodozidi {

TextScrollSign::TextScrollSign(const Rect& frame) : View(frame)
{
    opaque = false;
    userInteractionEnabled = false;
    setBackgroundColor(Color { 0, 0, 0, 0 });
}

std::shared_ptr<TextScrollSign> TextScrollSign::attach(WebView& text)
{
    View* parent = text.superview();
    if (!parent)
        return nullptr;
    const Rect f = text.frame();
    auto sign = View::make<TextScrollSign>(Rect { f.minX(), f.maxY() - kHeight, f.width(), kHeight });
    sign->m_scroll = text.scrollView();
    text.scrollView()->setDelegate(std::static_pointer_cast<TextScrollSign>(sign));
    parent->addSubview(sign);
    return sign;
}

bool TextScrollSign::moreBelow() const
{
    const auto scroll = m_scroll.lock();
    if (!scroll)
        return false;
    // Pending layout could still change the extent, so it is settled before the offsets are read.
    auto owner = scroll->superview();
    if (owner)
        owner->layoutIfNeeded();
    // One point of slack lets a fractional offset count as the end: with a maximum of 200 the sign
    // is gone from 199 on.
    return scroll->contentOffset().y < scroll->maximumContentOffset().y - 1;
}

void TextScrollSign::drawRect(QPainter& painter, const Rect& rect)
{
    if (!moreBelow())
        return;
    const Rect b = bounds();
    QLinearGradient fade(0, b.minY(), 0, b.maxY());
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.7, QColor(0, 0, 0, 235));
    fade.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(QRectF(b.minX(), b.minY(), b.width(), b.height()), fade);
    // A chevron at the right, where the thumb scrolls.
    const double cx = b.maxX() - 22, cy = b.maxY() - 14;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 184, 141), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF chevron[] = { { cx - 8, cy - 5 }, { cx, cy + 3 }, { cx + 8, cy - 5 } };
    painter.drawPolyline(chevron, 3);
    (void)rect;
}

} // namespace rodozidi
