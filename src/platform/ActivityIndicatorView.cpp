/*
 * Draws twelve spokes whose brightness trails off behind a leading one, chosen from the clock at
 * each paint. No animation position is stored: while spinning, a display link just marks the views
 * changed, and drawRect() works out the lead anew. Starting and stopping create and drop that link
 * and, depending on m_hidesWhenStopped, show or hide the view.
 */
#include "platform/ActivityIndicatorView.h"

#include "platform/core/Clock.h"
#include "platform/QtConvert.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace rodozidi {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(style == ActivityIndicatorStyle::WhiteLarge ? Rect { 0, 0, 37, 37 } : Rect { 0, 0, 20, 20 })
    , m_style(style)
    , m_color(style == ActivityIndicatorStyle::Gray ? Color::grey(0.5f) : Color::white())
{
    userInteractionEnabled = false;
    opaque = false;
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    if (m_link)
        m_link->invalidate();
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    // Redraw every frame while spinning.
    m_link = DisplayLink::create([](DisplayLink&) { View::markChangedFromOutside(); });
    m_link->addToRunLoop();
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    if (m_link) {
        m_link->invalidate();
        m_link.reset();
    }
    if (m_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(Color color)
{
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // With hiding off, a stopped indicator stays visible as still spokes, led by spoke 0.
    setHidden(hides && !m_animating);
}

int ActivityIndicatorView::leadingSpoke(double time)
{
    // The fraction of the current second, also for negative times: 2.5 gives 0.5 and spoke 6,
    // −0.25 gives 0.75 and spoke 9. The final remainder catches a fraction rounded up to 1.
    const double turns = time - std::floor(time);
    return static_cast<int>(std::floor(turns * 12)) % 12;
}

void ActivityIndicatorView::drawRect(QPainter& painter, const Rect& rect)
{
    const double radius = std::min(rect.width(), rect.height()) / 2;
    const int lead = m_animating ? leadingSpoke(Clock::current().now()) : 0;
    QColor base = toQColor(m_color);
    painter.translate(toQPointF(rect.center()));
    for (int i = 0; i < 12; ++i) {
        // How many steps a spoke lies behind the lead: with lead 2, spoke 11 has age 3 and keeps
        // 0.79 of the alpha. The oldest, age 11, keeps 0.23.
        const int age = (lead - i + 12) % 12;
        QColor c = base;
        c.setAlphaF(base.alphaF() * (1.0f - 0.07f * static_cast<float>(age)));
        QPen pen(c, radius * 0.22, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // The quarter turn back puts spoke 0 at the top; y grows downwards, so the numbers run
        // clockwise.
        const double angle = i * std::numbers::pi / 6 - std::numbers::pi / 2;
        painter.drawLine(QPointF(std::cos(angle) * radius * 0.45, std::sin(angle) * radius * 0.45),
                         QPointF(std::cos(angle) * radius * 0.85, std::sin(angle) * radius * 0.85));
    }
}

} // namespace rodozidi
