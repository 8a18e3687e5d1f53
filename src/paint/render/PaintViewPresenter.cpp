#include "paint/render/PaintViewPresenter.h"

#include "paint/render/PaintViewEngine.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <cstring>

namespace rodozidi {

namespace {

// A frame drawn for framePoints, fitted to a view of size points: scaled to
// the view's height with the top-left corners together, the rest black.
struct Fit {
    double perPoint; // pixels of the fitted image per point
    double scale;    // pixels of the fitted image per frame pixel
    int width, height;

    Fit(int frameWidth, Size framePoints, Size size)
        : perPoint(frameWidth / framePoints.width)
        , scale(size.height / framePoints.height)
        , width(static_cast<int>(std::ceil(size.width * perPoint)))
        , height(static_cast<int>(std::ceil(size.height * perPoint)))
    {
    }
};

// The fitted frame into out inside area (pixels of out), or all of it when
// area is empty. out keeps its pixels when it has the size and nobody else
// holds it.
void fitInto(QImage& out, const QImage& frame, const Fit& fit, const QRegion& area = {})
{
    if (out.width() != fit.width || out.height() != fit.height || out.format() != QImage::Format_RGBA8888_Premultiplied)
        out = QImage(fit.width, fit.height, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&out);
    if (area.isEmpty()) {
        out.fill(Qt::black);
    } else {
        painter.setClipRegion(area);
        painter.fillRect(area.boundingRect(), Qt::black);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, frame.width() * fit.scale, frame.height() * fit.scale), frame);
    painter.end();
}

// The frame, bottom row first, top row first into the image, which keeps
// its pixels when it has the frame's size and nobody else holds it.
void uprightInto(QImage& image, const RGBAImage& frame)
{
    if (image.width() != frame.width || image.height() != frame.height
        || image.format() != QImage::Format_RGBA8888_Premultiplied)
        image = QImage(frame.width, frame.height, QImage::Format_RGBA8888_Premultiplied);
    const size_t row = static_cast<size_t>(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(image.scanLine(frame.height - 1 - y), frame.pixels.data() + static_cast<size_t>(y) * row, row);
}

// One box of the frame, upright, into an image of the frame's size.
void uprightBoxInto(QImage& image, const RGBAImage& frame, const FrameBox& box)
{
    const size_t bytes = static_cast<size_t>(box.x1 - box.x0) * 4;
    for (int y = box.y0; y < box.y1; ++y)
        std::memcpy(image.scanLine(frame.height - 1 - y) + static_cast<size_t>(box.x0) * 4,
            frame.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(box.x0)) * 4,
            bytes);
}

// A box of frame pixels as the upright rectangle it covers, scaled by s.
QRectF uprightRect(const FrameBox& box, int frameHeight, double s)
{
    return { box.x0 * s, (frameHeight - box.y1) * s, (box.x1 - box.x0) * s, (box.y1 - box.y0) * s };
}

} // namespace

PaintViewPresenter::PaintViewPresenter(PaintViewEngine& engine) : m_engine(engine) {}

PaintViewPresenter::~PaintViewPresenter()
{
    if (m_spinLink)
        m_spinLink->invalidate();
}

ScreenState PaintViewPresenter::screenState() const
{
    const SymmetryEngine& sym = m_engine.symmetry();
    const PaintViewProperties& p = m_engine.properties();
    const RenderMaster* master = m_engine.master();
    ScreenState s;
    s.shiftpoints = sym.shiftpoints;
    s.shiftpointsindex = sym.shiftpointsindex;
    s.globalTrafo = sym.globalTrafo;
    s.expand = sym.expand;
    s.group = sym.group;
    s.rodozidiScale = sym.rodozidiScale;
    s.bas1 = sym.bas1;
    s.bas2 = sym.bas2;
    s.exporttype = sym.exporttype;
    s.rosetteMode = sym.rosetteMode;
    s.squeeze = sym.squeeze;
    s.emboss = p.emboss;
    s.embossSensivity = p.embossSensivity;
    s.embossDepth = p.embossDepth;
    s.embossSource = p.embossSource;
    s.embossPhong = p.embossPhong;
    s.embossX = p.embossX;
    s.embossY = p.embossY;
    s.bred = m_engine.bred;
    s.bgreen = m_engine.bgreen;
    s.bblue = m_engine.bblue;
    s.showSphere = p.showSphere;
    s.showHyperbolic = p.showHyperbolic;
    s.animating = p.animating;
    s.fullBlock = p.fullBlock;
    s.sphereType = p.sphereType;
    s.egg = p.showSphere && master && master->reallyEgg();
    s.eggRodureN = master ? master->eggRodureN() : 10;
    s.eggDoubleDense = master && master->eggDoubleDense();
    s.portrait = master && master->isPortrait();
    s.geomode = p.geomode;
    s.nibble1 = p.nibble1;
    s.nibble2 = p.nibble2;
    s.nibble3 = p.nibble3;
    s.nibble4 = p.nibble4;
    s.localSymPosSub = p.localSymPosSub;
    s.localSymMode = p.localSymMode;
    s.localSymEdit = p.localSymEdit;
    s.localSymFaint = p.localSymFaint;
    s.localSymMir = p.localSymMir;
    s.localSymN = p.localSymN;
    s.localSymSubN = p.localSymSubN;
    s.localSymSubR = p.localSymSubR;
    s.localSymAng = p.localSymAng;
    s.iPhone = p.iPhone;
    s.iPhone5 = p.iPhone5;
    s.iPhoneX = p.iPhoneX;
    return s;
}

// ---------------------------------------------------------------- frames

void PaintViewPresenter::showFrame(const SharedFrame& shared, std::uint64_t serial, std::uint64_t changedSince,
    const std::vector<FrameBox>& changes)
{
    if (!shared || !shared->valid())
        return;
    const RGBAImage& frame = *shared;
    const Size size = m_engine.bounds().size;
    const RenderBackend* backend = m_engine.backend();
    const std::optional<Size> points = backend ? backend->framePoints() : std::nullopt;
    const bool fit = points && size.height > 0 && size.width > 0 && size != *points;
    const Size drawnFor = points.value_or(size);
    const bool mainThread = RunLoop::main().isLoopThread();
    if (mainThread) {
        // The shown image is written again in place: the view lets go of
        // it first, so no new image (and no fresh pages) per frame.
        const bool stillShown = m_engine.takeContents().constBits() == m_shown.constBits() && !m_shown.isNull();
        const QImage& source = fit ? m_upright : m_shown;
        const bool again = serial != 0 && serial == m_shownSerial;
        const bool follows = stillShown && size == m_shownSize && source.width() == frame.width
            && source.height() == frame.height && (again || (changedSince != 0 && changedSince == m_shownSerial));
        m_shownSerial = serial;
        m_shownSize = size;
        ++m_framesShown;
        if (!follows) {
            if (fit) {
                uprightInto(m_upright, frame);
                fitInto(m_shown, m_upright, Fit(frame.width, drawnFor, size));
            } else {
                uprightInto(m_shown, frame);
            }
            m_engine.setContents(m_shown);
            return;
        }
        // The same frame again changes nothing; the next one only its boxes.
        std::vector<Rect> changed;
        if (!again) {
            if (fit) {
                const Fit f(frame.width, drawnFor, size);
                // The smoothing reaches a frame pixel further.
                // Whole rows: Qt's smoothing steps along a row from where
                // it starts, so a row begun elsewhere comes out a little
                // different.
                const int reach = static_cast<int>(std::ceil(f.scale)) + 1;
                QRegion area;
                for (const FrameBox& box : changes) {
                    uprightBoxInto(m_upright, frame, box);
                    const QRect r = uprightRect(box, frame.height, f.scale).toAlignedRect();
                    area += QRect(0, r.y() - reach, m_shown.width(), r.height() + 2 * reach).intersected(m_shown.rect());
                }
                if (!area.isEmpty())
                    fitInto(m_shown, m_upright, f, area);
                for (const QRect& r : area)
                    changed.push_back(Rect(r.x() / f.perPoint, r.y() / f.perPoint, r.width() / f.perPoint, r.height() / f.perPoint));
            } else {
                const double pointsPerPixel = size.width / frame.width;
                for (const FrameBox& box : changes) {
                    uprightBoxInto(m_shown, frame, box);
                    const QRectF r = uprightRect(box, frame.height, pointsPerPixel);
                    changed.push_back(Rect(r.x(), r.y(), r.width(), r.height()));
                }
            }
        }
        m_engine.setContents(m_shown, changed);
        return;
    }
    const QImage image(frame.pixels.data(), frame.width, frame.height, frame.width * 4,
        QImage::Format_RGBA8888_Premultiplied);
    // Frames keep the drawing's bottom row first (drawing y points up).
    QImage upright = image.mirrored(false, true);
    if (fit) {
        QImage out;
        fitInto(out, upright, Fit(frame.width, drawnFor, size));
        upright = out;
    }
    // A frame drawn on the engine's queue (a film) is shown by the main
    // thread, which owns the view tree.
    std::weak_ptr<View> view = m_engine.weak_from_this();
    DispatchQueue::main().async([this, view, upright] {
        if (auto alive = view.lock()) {
            alive->setContents(upright);
            m_shownSerial = 0;
            ++m_framesShown;
        }
    });
}

void PaintViewPresenter::relayout()
{
    RenderBackend* backend = m_engine.backend();
    if (!backend)
        return;
    const double h = m_engine.bounds().size.height;
    if (const std::optional<Size> points = backend->framePoints(); points && h > 0)
        m_correcturescale = static_cast<float>(1 / (h / points->height));
    presentFrame(true);
}

void PaintViewPresenter::smrelayout()
{
    if (m_engine.backend())
        presentFrame(false);
}

void PaintViewPresenter::weakRelayout()
{
    if (RenderBackend* backend = m_engine.backend())
        backend->layoutTiles(screenState());
}

void PaintViewPresenter::presentFrame(bool compose)
{
    RenderBackend& backend = *m_engine.backend();
    const ScreenState s = screenState();
    const PresentResult shown = compose ? backend.present(s) : backend.weakPresent(s);
    if (shown.secondaryCentre) {
        PaintViewProperties& p = m_engine.properties();
        p.nibble4 = *shown.secondaryCentre;
        p.localSymPosSub = *shown.secondaryCentre;
    }
    showFrame(shown.frame, shown.serial, shown.changedSince, shown.changes);
}

void PaintViewPresenter::showPresentedFrame()
{
    if (RenderBackend* backend = m_engine.backend())
        showFrame(backend->presentedFrame(), 0, 0, {});
}

// ---------------------------------------------------------------- solid and disc views

SphereView* PaintViewPresenter::sphereView()
{
    RenderBackend* backend = m_engine.backend();
    SphereView* s = backend ? backend->sphereView() : nullptr;
    if (s) {
        s->fullBlock = m_engine.properties().fullBlock;
        s->correcturescale = m_correcturescale;
    }
    return s;
}

HyperbolicTiling* PaintViewPresenter::hyperbolicTiling()
{
    RenderBackend* backend = m_engine.backend();
    HyperbolicTiling* d = backend ? backend->hyperbolicTiling() : nullptr;
    if (d) {
        d->fullBlock = m_engine.properties().fullBlock;
        d->group = m_engine.symmetry().group;
    }
    return d;
}

void PaintViewPresenter::performOnBackend(const std::function<void()>& job)
{
    if (RenderBackend* backend = m_engine.backend())
        backend->perform(job);
}

void PaintViewPresenter::initGeometry()
{
    // The disc view takes the tiling of the current group again.
    if (!m_engine.properties().showHyperbolic)
        return;
    if (HyperbolicTiling* d = hyperbolicTiling())
        performOnBackend([&] { d->setHypMode(d->hypVar, m_engine.symmetry().group); });
}

void PaintViewPresenter::setHypMode(int variant, int group)
{
    PaintViewProperties& p = m_engine.properties();
    p.hypVar = variant;
    if (HyperbolicTiling* d = hyperbolicTiling()) {
        performOnBackend([&] { d->setHypMode(variant, group); });
        p.hypType = d->hypType;
        p.hypGroup = d->hypGroup;
    }
}

// ---------------------------------------------------------------- the solid's spin

void PaintViewPresenter::spin(bool run)
{
    PaintViewProperties& p = m_engine.properties();
    p.animating = run;
    p.fullBlock = run;
    if (!run) {
        // Paused, not invalidated: this may run inside the link's own frame.
        if (m_spinLink)
            m_spinLink->setPaused(true);
        return;
    }
    if (!m_spinLink) {
        m_spinLink = DisplayLink::create([this](DisplayLink& link) { spinFrame(link.timestamp()); });
        m_spinLink->addToRunLoop();
    } else {
        m_spinLink->setPaused(false);
    }
}

void PaintViewPresenter::spinFrame(double timestamp)
{
    RenderBackend* backend = m_engine.backend();
    SphereView* s = backend ? backend->sphereView() : nullptr;
    if (!s || !s->isAnimating())
        return;
    const PaintViewProperties& p = m_engine.properties();
    if (!p.showSphere || p.showHyperbolic) {
        // The solid view was left while the ball spun.
        stopAnimation();
        m_engine.relayout();
        return;
    }
    backend->perform([&] { s->tick(timestamp); });
    showPresentedFrame();
}

std::weak_ptr<DisplayLink> PaintViewPresenter::displayLink() const
{
    if (!m_engine.properties().animating)
        return {};
    return m_spinLink;
}

void PaintViewPresenter::stopAnimation()
{
    RenderBackend* backend = m_engine.backend();
    if (SphereView* s = backend ? backend->sphereView() : nullptr)
        backend->perform([&] { s->stopAnimation(); });
}

} // namespace rodozidi
