/*
 * Paints a tapering finger trail and soft white symmetry marks over a view. The add methods store
 * points and flags, which drawRect turns into strokes when the view is next painted. The trail is
 * stroked afresh at each paint, while the marks go through an image kept under a key of their
 * geometry and device placement. Adding a mark clears the trail, but earlier marks stay until
 * makeEmpty().
 */
#include "book/gl/SwipePresenter.h"

#include "platform/Animation.h"
#include "platform/core/Log.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace rodozidi {

namespace {

constexpr double kFade = 0.5;

std::shared_ptr<SwipePresenter::Trail>& sharedTrail()
{
    static std::shared_ptr<SwipePresenter::Trail> trail = std::make_shared<SwipePresenter::Trail>();
    return trail;
}

QPointF q(Point p) { return { p.x, p.y }; }

// Five passes of a light white: the overlaps make the mark denser inside.
void softLine(QPainter& painter, Point a, Point b, bool dashed)
{
    // The widths 5 down to 1 share one centre line, so at the 0.2 opacity set by drawMarks the
    // middle is covered five times, 1 - 0.8^5 = 0.67, and the rim once.
    for (int r = 5; r >= 1; --r) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(q(a), r, r);
        QPen pen(Qt::white, r, Qt::SolidLine, Qt::RoundCap);
        if (dashed) {
            // The pattern is in units of the pen width: 8 points on, 8 off.
            pen.setDashPattern({ 8.0 / r, 8.0 / r });
            pen.setDashOffset(2.0 / r);
            // Round caps would lengthen a dash by half the pen width at both ends: at r = 5,
            // dashes of 13 points and gaps of 3.
            pen.setCapStyle(Qt::FlatCap);
        }
        painter.setPen(pen);
        painter.drawLine(q(a), q(b));
    }
}

} // namespace

// Replaces the shared list instead of clearing it, so a reference taken from trail() earlier must
// not be used after this.
SwipePresenter::SwipePresenter(const Rect& frame) : View(frame)
{
    sharedTrail() = std::make_shared<Trail>();
}

const SwipePresenter::Trail& SwipePresenter::trail() { return *sharedTrail(); }

// The alpha is set outright because dim() may have taken it to 0. The newest point goes in front,
// so trimming at the back drops the oldest.
void SwipePresenter::addPoint(Point p)
{
    performWithoutAnimation([this] { setAlpha(0.6); });
    Trail& t = *sharedTrail();
    t.push_front(p);
    while (t.size() > kTrailLength)
        t.pop_back();
}

void SwipePresenter::addCenter(Point p)
{
    center = true;
    x = p.x;
    y = p.y;
    sharedTrail()->clear();
}

void SwipePresenter::addLineFrom(Point a, Point b)
{
    reflection = true;
    x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    sharedTrail()->clear();
}

void SwipePresenter::addGlideFrom(Point a, Point b)
{
    glide = true;
    x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    sharedTrail()->clear();
}

void SwipePresenter::makeEmpty()
{
    center = reflection = glide = false;
    sharedTrail()->clear();
}

void SwipePresenter::show()
{
    animate(kFade, [this] { setAlpha(0.7); });
}

void SwipePresenter::dim()
{
    animate(kFade, [this] { setAlpha(0); });
}

void SwipePresenter::drawRect(QPainter& painter, const Rect&)
{
    logDebug("SWIPE");
    const Trail& t = trail();
    const bool marks = center || reflection || glide;
    if (t.empty() && !marks)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The soft halo of the platform's shadow: a wider, faint bluish copy below.
    const auto halo = [&](const std::function<void(double)>& draw) {
        painter.setOpacity(0.25);
        draw(5);
        painter.setOpacity(1);
        draw(0);
    };
    if (!t.empty()) {
        halo([&](double grow) {
            // The width restarts here so that halo and stroke taper alike. The newest point is
            // joined to itself, a round dot of width 10; a tenth point gets 10 * 0.9^9, about 3.9.
            double w = 10;
            Point last = t.front();
            const QColor colour = grow > 0 ? QColor::fromRgbF(0.7, 0.7, 1.0) : QColor(0, 0, 255);
            for (const Point& p : t) {
                painter.setPen(QPen(colour, w + grow, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(q(p), q(last));
                last = p;
                w *= 0.9;
            }
        });
    }
    if (!marks) {
        painter.restore();
        return;
    }
    // The marks over the view, drawn once for the device pixels they cover
    // and copied while they stay; the tile view clips them to its bounds.
    const QTransform device = painter.deviceTransform();
    const QRect pixels = device.mapRect(QRectF(bounds().minX(), bounds().minY(), bounds().width(),
                                               bounds().height())).toAlignedRect();
    if (pixels.isEmpty()) {
        painter.restore();
        return;
    }
    const MarksKey key { center, reflection, glide, x, y, x1, y1, x2, y2, device, pixels };
    // An unset key differs from any key, so the first paint draws the marks too.
    if (m_marksKey != key) {
        m_marksKey = key;
        m_marks = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_marks.fill(Qt::transparent);
        QPainter layer(&m_marks);
        layer.setRenderHint(QPainter::Antialiasing);
        // The device mapping comes first, then a shift that takes the rectangle's corner to the
        // image's (0, 0). The new image still has ratio 1, so one unit is one pixel.
        layer.setTransform(device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        drawMarks(layer);
        layer.end();
        ++m_marksDrawn;
    }
    QPaintDevice* paintDevice = painter.device();
    const double ratio = paintDevice ? paintDevice->devicePixelRatioF() : 1;
    if (m_marks.devicePixelRatio() != ratio)
        m_marks.setDevicePixelRatio(ratio);
    // Without the view's transform the painter still scales by the device pixel ratio, hence the
    // division: at ratio 2, pixel 300 is drawn at 150 and the image is copied one to one.
    painter.setWorldTransform(QTransform());
    painter.setOpacity(1);
    painter.drawImage(QPointF(pixels.x() / ratio, pixels.y() / ratio), m_marks);
    painter.restore();
}

void SwipePresenter::drawMarks(QPainter& painter) const
{
    painter.setOpacity(0.2);
    if (center) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (int r = 10; r >= 6; --r)
            painter.drawEllipse(QPointF(x, y), r, r);
    }
    if (reflection)
        softLine(painter, { x1, y1 }, { x2, y2 }, false);
    if (glide)
        softLine(painter, { x1, y1 }, { x2, y2 }, true);
}

} // namespace rodozidi
