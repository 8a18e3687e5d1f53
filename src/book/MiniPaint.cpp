/*
 * Repeats finger strokes by symmetry and lets two fingers move, turn and scale the result. A
 * segment is sampled in pattern coordinates, the samples go through transformations and symRender
 * into a point buffer, flushToBackBuffer blends the brush into m_pattern at those points, and
 * drawRect lays copies of m_pattern at shiftpoints through globalTrafo. Strokes are kept as point
 * pairs, so redraw can rebuild the picture after a new group or layout. explicitInit has to run
 * first: without its pattern image, flushToBackBuffer and drawRect return early.
 */
#include "book/MiniPaint.h"

#include "book/PageDevice.h"
#include "platform/Event.h"
#include "platform/Touch.h"
#include "platform/core/Log.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

// Size limits below which createBrushSize halves its bitmap, once for each limit passed.
constexpr std::array<double, 7> kHalvings { 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125 };

// The brush's two pictures, white on clear: a soft halo and a firmer core.
QImage drawBrushPicture(bool core)
{
    QImage image(MiniPaint::kBrushPicture, MiniPaint::kBrushPicture, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = MiniPaint::kBrushPicture / 2.0;
    QRadialGradient g(r, r, r);
    g.setColorAt(0, QColor(255, 255, 255, 255));
    // The core stays opaque out to 60% of the radius; the halo is down to alpha 160 at 20%. Both
    // then fade to nothing at the rim.
    g.setColorAt(core ? 0.6 : 0.2, QColor(255, 255, 255, core ? 255 : 160));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0, 0, 2 * r, 2 * r));
    return image;
}

// Each picture is drawn once, on first use; a change of brush size only scales it.
const QImage& brushPicture(bool core)
{
    static const QImage halo = drawBrushPicture(false);
    static const QImage firm = drawBrushPicture(true);
    return core ? firm : halo;
}

} // namespace

MiniPaint::MiniPaint(const Rect& frame) : View(frame) {}

bool MiniPaint::explicitInit()
{
    backsize = kBacksize;
    iPad = PageDevice::current().iPad;
    iPhone = !iPad;
    strokes.clear();
    tmpstroke.clear();
    minscale = kMinScale;
    maxscale = kMaxScale;
    inPinch = false;
    opaque = true;
    // This format stores the bytes in the order red, green, blue, alpha, the order of m_colour,
    // which flushToBackBuffer relies on when it writes channels by index.
    m_pattern = QImage(kBacksize, kBacksize, QImage::Format_RGBA8888_Premultiplied);
    clearBack();
    needsErase = true;
    frameSize = bounds().size;
    personalInit();
    const double s0 = iPhone ? 0.7 : 1;
    setViewTransform(AffineTransform::makeScale(s0, s0));
    // handlePinch builds on oldglobalTrafo, so it has to start out equal to the view transform
    // just set.
    oldglobalTrafo = globalTrafo;
    createBrush();
    return true;
}

// The inverse is kept in step here because patternPoint depends on it; setting globalTrafo alone
// would draw strokes away from the finger. The transform must be invertible.
void MiniPaint::setViewTransform(const AffineTransform& t)
{
    globalTrafo = t;
    iglobalTrafo = t.inverted();
}

void MiniPaint::setGroup(int value)
{
    // Only the plane groups have a set-up here.
    if (value == group || value < 0 || value >= kGroupCount)
        return;
    // The stored strokes are replayed after initGroup, so what was drawn under the old group
    // reappears under the new one.
    group = value;
    initGroup();
    redraw();
}

void MiniPaint::clearBack()
{
    if (!m_pattern.isNull())
        m_pattern.fill(QColor(0, 0, 0, 255));
}

// Until the next relayout drawRect paints plain black. The strokes are not dropped, so a redraw
// brings them back.
void MiniPaint::erase()
{
    clearBack();
    m_showsPattern = false;
    setNeedsDisplay();
}

void MiniPaint::relayout()
{
    m_showsPattern = true;
    setNeedsDisplay();
}

void MiniPaint::layoutSubviews()
{
    frameSize = bounds().size;
    calculateGridData();
    clearBack();
    if (needsErase) {
        erase();
        needsErase = false;
    }
    // The pattern was emptied; the strokes are data and come back.
    if (!strokes.empty())
        redraw();
}

// Points come in pairs, from and to: a stroke of four points is the segments 0–1 and 2–3, and a
// lone last point would be skipped. The segments use the variant without relayout, so the view is
// marked for repainting once at the end.
void MiniPaint::redraw()
{
    clearBack();
    for (const auto& stroke : strokes) {
        createBrush();
        setBrushColorWithRed(1, 0, 0, 1);
        for (std::size_t i = 0; i + 1 < stroke.size(); i += 2)
            renderLineFromPointNR(stroke[i], stroke[i + 1]);
    }
    relayout();
}

// Small brushes get a smaller bitmap that they fill better. Size 0.2 is below 0.5 and 0.25, so w
// is quartered, e = 4 and k = 0.8: the core is drawn 0.8 of the bitmap wide and the halo half of
// that, both centred. blur divides the opacity between them and should lie in 0 to 1; at 1 only
// the core is left.
void MiniPaint::createBrushSize(double size, double blur)
{
    mysize = std::max(size, 0.02);
    myblur = blur;
    int w = kBrushPicture;
    double e = 1;
    for (double threshold : kHalvings)
        if (mysize < threshold) {
            w /= 2;
            e *= 2;
        }
    QImage bitmap(w, w, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read back below.
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double k = mysize * e;
        p.setOpacity(1 - blur);
        p.drawImage(QRectF(w / 2.0 * (1 - k / 2), w / 2.0 * (1 - k / 2), w * k / 2, w * k / 2), brushPicture(false));
        p.setOpacity(blur);
        p.drawImage(QRectF(w / 2.0 * (1 - k), w / 2.0 * (1 - k), w * k, w * k), brushPicture(true));
    }
    m_brushSide = w;
    m_brush.assign(static_cast<std::size_t>(w * w), 0);
    // Only the alpha is kept, as 0 to 1; the colour comes in when the brush is blended.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            m_brush[static_cast<std::size_t>(y * w + x)] = float(qAlpha(bitmap.pixel(x, y))) / 255.f;
    // The brush is stamped at half its bitmap's side, in pattern pixels.
    mypointsize = w / 2;
}

// The channels are stored multiplied by alpha, which the blend in flushToBackBuffer and the
// premultiplied pattern both expect.
void MiniPaint::setBrushColorWithRed(double r, double g, double b, double a)
{
    m_colour = { float(r * a), float(g * a), float(b * a), float(a) };
}

// Samples lie at most 3 · mysize apart: a length of 10 with mysize 0.2 gives 10 / 0.6, rounded up
// to 17. A segment of no length still gets one, so a tap leaves a dot.
int MiniPaint::samplesFor(Point p0, Point p1) const
{
    const float dx = float(p1.x - p0.x), dy = float(p1.y - p0.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    return std::max(1, static_cast<int>(std::ceil(length / (3 * float(mysize)))));
}

void MiniPaint::segmentInto(Point p0, Point p1, std::vector<PatternPoint>& buffer) const
{
    buffer.clear();
    const int n = samplesFor(p0, p1);
    // f runs from 0 to just below 1, so p1 itself is left out; the next segment of the stroke
    // starts there, and the joint is not stamped twice.
    for (int i = 0; i < n; ++i) {
        const double f = double(i) / n;
        const Point q { p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f };
        for (const AffineTransform& t : transformations) {
            const Point r = t.apply(q);
            symRender(float(r.x), float(r.y), buffer);
        }
    }
}

void MiniPaint::renderLineFromPoint(Point p0, Point p1)
{
    segmentInto(p0, p1, m_live);
    setBrushColorWithRed(1, 0, 0);
    flushToBackBuffer(m_live);
    relayout();
}

void MiniPaint::renderLineFromPointNR(Point p0, Point p1)
{
    segmentInto(p0, p1, m_replay);
    flushToBackBuffer(m_replay);
}

// Stamps the brush as a square centred on each point, in the order given, so overlapping stamps
// build up. Parts outside the pattern are cut off, not wrapped round.
void MiniPaint::flushToBackBuffer(const std::vector<PatternPoint>& points)
{
    if (m_pattern.isNull() || m_brushSide == 0)
        return;
    const float size = float(mypointsize);
    const int w = m_brushSide;
    // One linear-filter tap of the brush along one axis.
    struct Tap {
        int lo, hi;
        float f;
    };
    // Turns a position of 0 to 1 across the stamp into two neighbouring brush cells and a weight.
    // With w = 8 and a stamp 4 wide, the first pixel has t = 0.125, so x = 0.5: cells 0 and 1,
    // half each. At the rim the position is clamped and does not read past the brush.
    const auto tapAt = [&](float t) {
        const float x = std::clamp(t * float(w) - 0.5f, 0.f, float(w - 1));
        const int lo = int(x);
        return Tap { lo, std::min(lo + 1, w - 1), x - float(lo) };
    };
    std::vector<Tap> columns, rows;
    uchar* bits = m_pattern.bits();
    const qsizetype stride = m_pattern.bytesPerLine();
    const float* brush = m_brush.data();
    for (const PatternPoint& p : points) {
        const float left = p.x - size / 2, bottom = p.y - size / 2;
        // A pixel belongs to the stamp if its centre does: p.x = 10 and size 4 give left = 8 and
        // pixels 8 to 11, while p.x = 1 gives left = −1 and, cut at 0, pixels 0 to 2.
        const int i0 = std::max(0, int(std::ceil(left - 0.5f)));
        const int i1 = std::min(kBacksize, int(std::ceil(left + size - 0.5f)));
        const int j0 = std::max(0, int(std::ceil(bottom - 0.5f)));
        const int j1 = std::min(kBacksize, int(std::ceil(bottom + size - 0.5f)));
        if (i0 >= i1 || j0 >= j1)
            continue;
        // The taps depend on one axis each, so they are worked out once per stamp and shared by
        // its rows and columns.
        columns.clear();
        for (int i = i0; i < i1; ++i)
            columns.push_back(tapAt((float(i) + 0.5f - left) / size));
        rows.clear();
        for (int j = j0; j < j1; ++j)
            rows.push_back(tapAt((float(j) + 0.5f - bottom) / size));
        for (int j = j0; j < j1; ++j) {
            const Tap& r = rows[static_cast<std::size_t>(j - j0)];
            const float* lo = brush + r.lo * w;
            const float* hi = brush + r.hi * w;
            uchar* row = bits + j * stride;
            for (int i = i0; i < i1; ++i) {
                const Tap& c = columns[static_cast<std::size_t>(i - i0)];
                const float a = (lo[c.lo] * (1 - c.f) + lo[c.hi] * c.f) * (1 - r.f) + (hi[c.lo] * (1 - c.f) + hi[c.hi] * c.f) * r.f;
                if (a <= 0)
                    continue;
                uchar* px = row + 4 * i;
                // Source over destination with premultiplied colours. Opaque red at a = 0.25 on
                // black gives red 63.75, stored as 64, and alpha 63.75 + 255 · 0.75 = 255, so the
                // pattern stays opaque.
                const float keep = 1 - m_colour[3] * a;
                for (std::size_t ch = 0; ch < 4; ++ch) {
                    const float value = m_colour[ch] * a * 255.f + float(px[ch]) * keep;
                    px[ch] = static_cast<uchar>(std::min(255, int(value + 0.5f)));
                }
            }
        }
    }
}

void MiniPaint::drawRect(QPainter& painter, const Rect& rect)
{
    const Rect b = bounds();
    painter.fillRect(QRectF(b.minX(), b.minY(), b.width(), b.height()), Qt::black);
    if (!m_showsPattern || m_pattern.isNull())
        return;
    (void)rect;
    const double h = b.height();
    const AffineTransform& g = globalTrafo;
    // Pattern space to this view: the view transform, then y downwards.
    const QTransform toView(g.a, -g.b, g.c, -g.d, g.tx + b.minX(), h - g.ty + b.minY());
    painter.save();
    painter.setClipRect(QRectF(b.minX(), b.minY(), b.width(), b.height()), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // setTransform replaces what the painter had, so the incoming transform is saved and
    // multiplied back in for each copy.
    const QTransform base = painter.transform();
    for (const Point& p : shiftpoints) {
        // Qt applies the left factor first: the copy is shifted in pattern space, then taken to
        // the view. The flipped y puts the pattern's row 0 at the bottom, in agreement with
        // patternPoint.
        painter.setTransform(QTransform::fromTranslate(p.x, p.y) * toView * base);
        painter.drawImage(QRectF(0, 0, kBacksize, kBacksize), m_pattern);
    }
    painter.restore();
}

Point MiniPaint::patternPoint(Point view) const
{
    // With a plain scale of 0.7 and a height of 400, the view point (70, 330) becomes (70, 70)
    // with y upwards and then (100, 100) in the pattern.
    return iglobalTrafo.apply(Point { view.x, bounds().height() - view.y });
}

// Touches are told apart by address, which stays unique because the slot owns the touch. A null
// pointer would match an empty slot, so pass a real touch.
int MiniPaint::slotOf(const Touch* touch) const
{
    for (int i = 0; i < 3; ++i)
        if (m_slots[static_cast<std::size_t>(i)].get() == touch)
            return i;
    return -1;
}

// Takes the lowest free slot. Slot 0 draws, slots 0 and 1 pinch, and slot 2 merely counts as a
// finger still down; a fourth finger gets −1 and is ignored.
int MiniPaint::claimSlot(const std::shared_ptr<Touch>& touch)
{
    for (int i = 0; i < 3; ++i)
        if (!m_slots[static_cast<std::size_t>(i)]) {
            m_slots[static_cast<std::size_t>(i)] = touch;
            return i;
        }
    return -1;
}

int MiniPaint::occupiedSlots() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const auto& s) { return s != nullptr; }));
}

void MiniPaint::storeStroke()
{
    if (!tmpstroke.empty())
        strokes.push_back(tmpstroke);
    tmpstroke.clear();
}

void MiniPaint::willMoveToSuperview(View* newSuperview)
{
    // Fingers on a canvas that goes away never come back to it.
    if (!newSuperview) {
        m_slots = {};
        inPinch = false;
    }
}

void MiniPaint::touchesBegan(const TouchSet& touches, const Event&)
{
    for (const auto& touch : touches) {
        if (slotOf(touch.get()) >= 0)
            continue;
        const int slot = claimSlot(touch);
        const Point at = touch->locationInView(this);
        // A finger that returns to slot 0 during a pinch does not start a stroke.
        if (slot == 0 && !inPinch) {
            logDebug("FIRST_START");
            firstPosStart = firstPosAct = at;
            setBrushColorWithRed(1, 0, 0);
            location = patternPoint(at);
            createBrush();
            tmpstroke.clear();
        } else if (slot == 1 && !inPinch) {
            logDebug("SECOND_START");
            inPinch = true;
            secondPosStart = secondPosAct = at;
            // What the first finger drew so far stays, as a stroke.
            storeStroke();
        }
    }
}

void MiniPaint::touchesMoved(const TouchSet& touches, const Event&)
{
    for (const auto& touch : touches) {
        const int slot = slotOf(touch.get());
        if (slot < 0)
            continue;
        const Point at = touch->locationInView(this);
        if (inPinch) {
            // One moving finger updates its own position and the pinch. When two move in one
            // event, the pinch is worked out once, at the second finger's turn.
            if (touches.size() == 1 && (slot == 0 || slot == 1)) {
                (slot == 0 ? firstPosAct : secondPosAct) = at;
                handlePinch();
            } else if (touches.size() == 2) {
                if (slot == 0)
                    firstPosAct = at;
                if (slot == 1) {
                    secondPosAct = at;
                    handlePinch();
                }
            }
        } else if (slot == 0) {
            // The start position follows the drawing finger, so a pinch that begins later measures
            // from where the finger is then.
            firstPosStart = firstPosAct = at;
            location = patternPoint(at);
            previousLocation = patternPoint(touch->previousLocationInView(this));
            renderLineFromPoint(previousLocation, location);
            tmpstroke.push_back(previousLocation);
            tmpstroke.push_back(location);
        }
    }
}

void MiniPaint::touchesEnded(const TouchSet& touches, const Event&)
{
    for (const auto& touch : touches) {
        const int slot = slotOf(touch.get());
        if (slot < 0)
            continue;
        m_slots[static_cast<std::size_t>(slot)].reset();
        if (slot == 0 && !inPinch) {
            previousLocation = patternPoint(touch->previousLocationInView(this));
            // A tap without a move also stores its pair here, so it survives a redraw.
            renderLineFromPoint(previousLocation, location);
            tmpstroke.push_back(previousLocation);
            tmpstroke.push_back(location);
            storeStroke();
        }
    }
    // The pinch lasts until the last finger is up; ending it at the first would let the remaining
    // finger draw.
    if (occupiedSlots() == 0 && inPinch) {
        endPinch();
        inPinch = false;
    }
}

void MiniPaint::touchesCancelled(const TouchSet& touches, const Event&)
{
    for (const auto& touch : touches) {
        const int slot = slotOf(touch.get());
        if (slot < 0)
            continue;
        m_slots[static_cast<std::size_t>(slot)].reset();
        // What was drawn stays in the picture, so it stays in the data.
        if (slot == 0 && !inPinch)
            storeStroke();
    }
    if (inPinch)
        endPinch();
    inPinch = false;
}

// Derives move, turn and scale from the fingers' start and current positions and applies them to
// oldglobalTrafo, not to the last result, so the steps of one pinch do not pile up. w0 and w1
// point from the midpoint to the first finger; b and c are half the finger distances.
void MiniPaint::handlePinch()
{
    const double h = bounds().height();
    const Point m0 { (firstPosStart.x + secondPosStart.x) / 2, (firstPosStart.y + secondPosStart.y) / 2 };
    const Point m1 { (firstPosAct.x + secondPosAct.x) / 2, (firstPosAct.y + secondPosAct.y) / 2 };
    const Point w0 = firstPosStart - m0;
    const Point w1 = firstPosAct - m1;
    const float b = std::sqrt(float(w0.x * w0.x + w0.y * w0.y));
    const float c = std::sqrt(float(w1.x * w1.x + w1.y * w1.y));
    // Fingers on one spot give no direction and no distance to scale by.
    if (!(b > 0) || !(c > 0))
        return;
    const double cs = (w0.x * w1.x + w0.y * w1.y) / (double(b) * c);
    const double sn = (w0.x * w1.y - w0.y * w1.x) / (double(b) * c);
    // The scale before the pinch. The root needs a positive determinant, which scales by k, turns
    // and moves preserve.
    const float f = std::sqrt(float(oldglobalTrafo.determinant()));
    double k = double(c) / b;
    // The new scale would be f · c / b. If f = 2, b = 50, c = 100 and maxscale were 3, then 4 is
    // too much, and k becomes 3 / 2 instead of 2.
    if (minscale * b > double(c) * f)
        k = minscale / f;
    if (maxscale * b < double(c) * f)
        k = maxscale / f;
    // Moves the old midpoint to the origin, scales, turns and moves to the new midpoint, so the
    // pattern stays under the fingers. y runs upwards here, hence h − y and the reversed sign of
    // sn.
    const AffineTransform x = AffineTransform::makeTranslation(-m0.x, m0.y - h)
                                  .concat(AffineTransform::makeScale(k, k))
                                  .concat(AffineTransform { cs, -sn, sn, cs, 0, 0 })
                                  .concat(AffineTransform::makeTranslation(m1.x, h - m1.y));
    setViewTransform(oldglobalTrafo.concat(x));
    calculateGridData();
    // The pattern's pixels do not change with the view, so a repaint is enough and no stroke is
    // replayed.
    relayout();
}

} // namespace rodozidi
