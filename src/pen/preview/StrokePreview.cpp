/*
 * Stamps a sample stroke into an off-screen back buffer and copies the scaled picture into the
 * view's contents. explicitInit() comes first: the software choice opens the buffer at once, while
 * the automatic one leaves that to the first drawRect() that touches the paint device. Later
 * requests enter through redraw(), which checks a drawing time shared by all previews and then
 * calls draw(). That composes the brush texture, sends one batch of stamps per segment through
 * renderLine() and ends in relayout(). Until both the back buffer and the controls are set, draw()
 * returns without changing anything.
 */
#include "pen/preview/StrokePreview.h"

#include "pen/MyControls.h"
#include "pen/PenPaintView.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/QtConvert.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace rodozidi {

namespace {

// The last performed drawing of any preview (clock seconds).
double gLastRedraw = 0;

} // namespace

StrokePreview::StrokePreview(const Rect& frame) : View(frame)
{
    opaque = true;
}

StrokePreview::~StrokePreview()
{
    *m_alive = false;
    // The task captures this, so it is cancelled here, and the flag cleared above makes a callback
    // that still runs return before it touches a member.
    if (m_trailing)
        RunLoop::main().cancel(m_trailing);
}

void StrokePreview::resetRateLimit()
{
    gLastRedraw = 0;
}

void StrokePreview::loadParticle()
{
    m_soft = Image::named("qParticle2.png");
    m_sharp = Image::named("Sprite2.png");
}

bool StrokePreview::explicitInit(Backend backend)
{
    loadParticle();
    m_glow = false;
    m_block = false;
    m_needsErase = true;
    m_back.reset();
    // Automatic reports success before anything is opened, so a later failure shows only as a null
    // backBuffer().
    m_opensOnShow = backend == Backend::Automatic;
    if (m_opensOnShow)
        return true;
    m_back = PreviewBackBuffer::createSoftware();
    return m_back != nullptr;
}

bool StrokePreview::openBackBuffer()
{
    // Cleared before the attempt, so a failed opening is not tried again at each paint; another
    // explicitInit() is needed for that.
    m_opensOnShow = false;
    std::string why;
    m_back = PreviewBackBuffer::create(true, &why);
    if (!m_back)
        return false;
    if (m_back->kind() == "software")
        logWarning("The stroke preview draws in software: %s", why.c_str());
    logDebug("The stroke preview opens its %s back buffer", m_back->kind().c_str());
    // Earlier layouts returned early for want of a buffer and left m_needsErase set, so the first
    // erase happens here. draw() is then called directly, which keeps the rate limit from putting
    // off the first picture.
    layoutSubviews();
    draw();
    return true;
}

void StrokePreview::drawRect(QPainter& painter, const Rect& rect)
{
    if (!m_opensOnShow)
        return;
    // Off the window's edge is not shown yet.
    const QRectF onDevice = painter.transform().mapRect(toQRectF(rect));
    // Both rectangles are in device coordinates, after the painter's transform, so a preview
    // scrolled or placed outside the device does not load the driver yet.
    const QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    if (!onDevice.intersects(device) || !openBackBuffer())
        return;
    // The contents were drawn before this call: this paint shows them too.
    painter.drawImage(toQRectF(rect), contents());
}

void StrokePreview::recoverFromSleep()
{
    loadParticle();
    m_texture = {};
}

void StrokePreview::clearBack()
{
    if (m_back)
        m_back->clearBack();
}

void StrokePreview::layoutSubviews()
{
    if (!m_back)
        return;
    clearBack();
    if (m_needsErase) {
        erase();
        m_needsErase = false;
    }
}

void StrokePreview::erase()
{
    clearBack();
    relayout();
}

QImage StrokePreview::backPicture() const
{
    return m_back ? m_back->picture() : QImage();
}

QImage StrokePreview::composeBrush(const Image& sharp, const Image& soft, const PreviewStroke::Brush& brush,
                                   float mysize, float blur)
{
    const QImage softPixels = soft.displayed();
    const PreviewStroke::TextureSize size = PreviewStroke::textureSize(softPixels.width(), softPixels.height(), mysize);
    // At least one pixel each way, because a QPainter cannot paint on an empty image.
    QImage texture(std::max(size.width, 1), std::max(size.height, 1), QImage::Format_RGBA8888_Premultiplied);
    texture.fill(Qt::transparent);
    QPainter p(&texture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const double K = size.width, L = size.height, m = mysize, c = size.factor, d = brush.sharpScale;
    // Centres a w × h rectangle in the texture: with K = 64, a width of 32 starts at (64 − 32) / 2
    // = 16.
    auto centred = [K, L](double w, double h) { return QRectF((K - w) / 2, (L - h) / 2, w, h); };
    if (!sharp.isNull()) {
        p.setOpacity(1 - blur);
        p.drawImage(centred(K * m * c * d, L * m * c * d), sharp.displayed());
    }
    // Blur 0 leaves just the sharp image and blur 1 just the soft one. Without a sharp image the
    // soft one still gets opacity blur, so it fades out as blur nears 0.
    p.setOpacity(blur);
    p.drawImage(centred(K * m * c, L * m * c), softPixels);
    return texture;
}

void StrokePreview::redraw()
{
    const double now = Clock::current().now();
    if (PreviewStroke::rateLimited(gLastRedraw, now)) {
        // Drop this request, but make sure the latest pen is shown once the
        // limit has passed.
        if (!m_trailing) {
            // The extra millisecond carries the task past the limit, so that it is not put off
            // again by rounding. With a limit of about 0.055 s and a last drawing at 10 s, it runs
            // at about 10.056 s.
            const double when = gLastRedraw + std::sqrt(PreviewStroke::kRateLimitSquared) + 1e-3;
            m_trailing = RunLoop::main().schedule(when, [this, alive = m_alive] {
                if (!*alive)
                    return;
                // Cleared before the call, because another preview may have drawn meanwhile;
                // redraw() must then be able to schedule a new task.
                m_trailing = 0;
                redraw();
            });
        }
        return;
    }
    if (m_block)
        return;
    // Keeps a redraw() reached from within draw() from starting a second drawing over the first.
    m_block = true;
    gLastRedraw = now;
    // This drawing already shows the latest pen, so a waiting task would only repeat it.
    if (m_trailing) {
        RunLoop::main().cancel(m_trailing);
        m_trailing = 0;
    }
    draw();
    m_block = false;
}

void StrokePreview::draw()
{
    if (!m_back || !m_ctrs)
        return;
    // The count of drawings survives the reset; the other figures start again from zero for this
    // drawing.
    const int redraws = m_stats.redraws + 1;
    m_stats = Stats {};
    m_stats.redraws = redraws;
    clearBack();
    const int brushNumber = m_pv ? m_pv->brushType() : 0;
    PreviewStroke::Brush brush = PreviewStroke::brush(brushNumber);
    const float mysize = PreviewStroke::brushScale(m_ctrs->size, m_pv ? m_pv->rodozidiScale() : 1.0);
    m_stats.mysize = mysize;
    // The particle keeps the images loaded at set-up; the others are read by name.
    const Image soft = brush.soft == "qParticle2.png" ? m_soft : Image::named(brush.soft);
    const Image sharp = brush.sharp == "Sprite2.png" ? m_sharp : Image::named(brush.sharp);
    // If the soft image is missing, the back buffer keeps its earlier texture and m_mypointsize
    // its earlier value.
    if (!soft.isNull()) {
        m_texture = composeBrush(sharp, soft, brush, mysize, m_ctrs->blur);
        const QImage shown = soft.displayed();
        m_stats.texture = PreviewStroke::textureSize(shown.width(), shown.height(), mysize);
        m_mypointsize = static_cast<float>(m_stats.texture.pointSize());
        m_back->setBrushTexture(m_texture);
    }
    m_stats.mypointsize = m_mypointsize;
    // Neighbouring segments share a point, so the table must hold kSegmentCount + 1 points.
    for (int k = 0; k < PreviewStroke::kSegmentCount; ++k)
        renderLine(PreviewStroke::point(k), PreviewStroke::point(k + 1), brush);
    relayout();
}

// Relies on draw() having checked m_back and m_ctrs and having set m_stats.mysize and
// m_mypointsize for this pen.
void StrokePreview::renderLine(Point from, Point to, const PreviewStroke::Brush& brush)
{
    const double phi = std::atan2(to.y - from.y, to.x - from.x);
    const Color pen = m_ctrs->penFColor();
    const int n = PreviewStroke::stampCount(from, to, m_stats.mysize, brush.density);
    // The stamps of this segment, as opaque as the engine's stamps of the
    // same stretch of stroke are together.
    const PreviewStroke::EngineStamp engine
        = PreviewStroke::engineStamp(m_ctrs->alp, m_ctrs->size, m_pv ? m_pv->rodozidiScale() : 1.0, brush);
    const float length = static_cast<float>(std::hypot(to.x - from.x, to.y - from.y));
    // The spacing is the segment's length over its stamp count; the lower bound of 1 avoids a
    // division by zero when there are no stamps.
    const float alpha = PreviewStroke::previewStampAlpha(engine, length / static_cast<float>(std::max(n, 1)));
    const PreviewStroke::StampColour colour = PreviewStroke::stampColour(pen.r, pen.g, pen.b, alpha, m_glow);
    std::vector<float> xy, uv;
    xy.reserve(static_cast<std::size_t>(n) * 12);
    for (int i = 0; i < n; ++i) {
        // Stops short of the end point, which the next segment stamps as its own start. Four
        // stamps lie at 0, 0.25, 0.5 and 0.75, so joints are not stamped twice.
        const double t = double(i) / n;
        const Point b = PreviewStroke::backBufferPoint(from + (to - from) * t);
        // A point sprite needs just its centre, so uv stays empty; other brushes add a turned quad
        // with texture coordinates.
        if (brush.pointSprite) {
            xy.push_back(static_cast<float>(b.x));
            xy.push_back(static_cast<float>(b.y));
            continue;
        }
        for (const auto& v : PreviewStroke::stampQuad(static_cast<float>(b.x), static_cast<float>(b.y),
                                                      m_mypointsize * brush.quadScale, PreviewStroke::stampAngle(phi, brush))) {
            xy.push_back(v.x);
            xy.push_back(v.y);
            uv.push_back(v.u);
            uv.push_back(v.v);
        }
    }
    m_back->drawStamps(xy, uv, m_mypointsize, colour, m_glow);
    ++m_stats.segments;
    m_stats.stamps += n;
    m_stats.colour = colour;
}

void StrokePreview::relayout()
{
    const Size size = bounds().size;
    const int w = std::max(1, static_cast<int>(std::lround(size.width)));
    const int h = std::max(1, static_cast<int>(std::lround(size.height)));
    QImage view(w, h, QImage::Format_RGBA8888_Premultiplied);
    view.fill(Qt::transparent);
    if (m_back) {
        // p ↦ (p − c − (128, 128))·s + c in y-up pixels; the picture rows
        // run top first, so y is turned on both sides.
        const double s = (m_pv ? m_pv->scalefactor() : 1.0) / 2;
        const double cx = w / 2.0, cy = h / 2.0;
        const double side = PreviewBackBuffer::kSide;
        QPainter p(&view);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // At scale factor 1, s is 0.5. A view 200 wide has cx = 100, so left = (0 − 228) · 0.5 +
        // 100 = −14 and right = (512 − 228) · 0.5 + 100 = 242: the 512-pixel side covers 256
        // pixels, and what falls outside the view is cut off.
        const double left = (0 - cx - 128) * s + cx, right = (side - cx - 128) * s + cx;
        const double bottom = (0 - cy - 128) * s + cy, top = (side - cy - 128) * s + cy;
        p.drawImage(QRectF(left, h - top, right - left, top - bottom), m_back->picture());
    }
    setContents(view);
}

} // namespace rodozidi
