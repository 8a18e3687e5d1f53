#include "paint/render/PaintViewEngine.h"

#include "paint/document/StrokeRecord.h"
#include "paint/render/AnnotationPens.h"
#include "paint/render/ImageGrabbing.h"
#include "pen/MyControls.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/SphereView.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

// The symmetry engine's neighbours, forwarded to the paint view's.
class PaintViewEngine::Links final : public SymmetryPenState, public SymmetryDocumentStore, public SymmetryMaster {
public:
    explicit Links(PaintViewEngine& view) : m_view(view) {}

    SymmetryStrokeInputRelay strokeInput;

    SymmetryNeighbours neighbours()
    {
        return { .ctrs = this, .paintView = &m_view, .documentStore = this, .master = this,
            .strokeInput = &strokeInput };
    }

    void setNeedsDisplay() override
    {
        if (m_view.m_ctrs)
            m_view.m_ctrs->triggerRedraw();
    }
    void setNumberSymColors(int n) override
    {
        if (m_view.m_ctrs)
            m_view.m_ctrs->numberSymColors = n;
    }
    SymmetryDisplay* colorController() override { return nullptr; }

    void writeGroup() override
    {
        if (m_view.m_store)
            m_view.m_store->writeGroup();
    }
    void redrawIfNotDesignMode() override
    {
        if (m_view.m_store)
            m_view.m_store->redrawIfNotDesignMode();
    }
    void annotationsIfDesignMode() override
    {
        if (m_view.m_store)
            m_view.m_store->annotationsIfDesignMode();
    }

    bool reallyEgg() const override { return m_view.m_master && m_view.m_master->reallyEgg(); }
    void updateInfoForLocalSym() override
    {
        if (m_view.m_master)
            m_view.m_master->updateInfoForLocalSym();
    }

private:
    PaintViewEngine& m_view;
};

PaintViewEngine::PaintViewEngine(bool metal, PaintViewOptions options)
    : View(options.frame)
    , m_metal(metal)
    , m_options(std::move(options))
    , m_links(std::make_unique<Links>(*this))
    , m_sym(metal ? SymmetryEngine::Kind::Metal : SymmetryEngine::Kind::Legacy, m_links->neighbours())
    , m_renderer(m_props, m_sym)
    , m_annotations(std::make_unique<AnnotationPens>(*this))
{
    if (!m_options.images)
        m_options.images = bundleBrushImages();
    m_renderer.onRelayout = [this] { relayout(); };
    multipleTouchEnabled = true;
}

SymmetryStrokeInputRelay& PaintViewEngine::strokeInputPort() { return m_links->strokeInput; }

PaintViewEngine::~PaintViewEngine()
{
    if (m_spinLink)
        m_spinLink->invalidate();
    if (m_backend)
        m_backend->onSpin = nullptr;
}

const char* PaintViewEngine::paperImage(int code)
{
    static const char* const names[] = { "White.png", "Linnen.png", "Linnen2.png", "Silver1.png", "Linnen3.png",
        "Gold1.png", "Gold2.png", "Gold3.png", "Gold4.png" };
    return code >= 0 && code <= 8 ? names[code] : nullptr;
}

// ---------------------------------------------------------------- life cycle

bool PaintViewEngine::explicitInit()
{
    UserDefaults& defaults = UserDefaults::standard();
    m_sym.hypType = 1;
    m_renderer.black = false;
    iPhoneRes = 1.0;
    m_resolution = 1.0;
    m_sym.nColors = 1;
    m_sym.expand = 2.0;
    if (m_metal) {
        m_props.iPhone = defaults.boolForKey("iPhone");
        m_props.iPhoneX = defaults.boolForKey("iPhoneX");
    }
    logDebug("*********** EXPLICIT INIT ************");
    m_props.touch3D = defaults.boolForKey("touch3D");
    lowperf = !defaults.boolForKey("highperformance");
    m_props.geomode = false;
    m_sym.squareRosettes = false;
    defaults.setBool("squareRosettes", false);
    compatibilityFactor = 1.0f;
    m_props.brushType = 0;
    m_props.internalBrushType = 0;
    m_sym.rodozidiScale = 1.0;
    m_props.kalialpha = 2.3561945f;
    if (!m_props.noWakeup)
        recoverFromSleep();
    m_props.noWakeup = false;
    m_sym.backsize = 512;
    minscale = 0.3;
    maxscale = 30.0;
    maxscale_rosette = 20.0;
    undocount = 0;
    inPinch = false;
    m_props.glow = false;
    resolutionRule();
    createBack();
    if (!m_backend || !m_backend->usable())
        return false;
    logDebug("********************");
    m_renderer.allocateBuffers();
    m_props.fullBlock = false;
    needsErase = true;
    if (m_props.iPhone) {
        m_sym.globalTrafo = m_sym.oldglobalTrafo = AffineTransform::makeScale(0.7, 0.7);
    } else {
        m_sym.globalTrafo = m_sym.oldglobalTrafo = AffineTransform::makeTranslation(367, 384);
    }
    m_sym.iglobalTrafo = m_sym.oldiglobalTrafo = m_sym.globalTrafo.inverted();
    m_sym.personalInit();
    m_sym.rosetteMir = true;
    m_sym.rosetteN = 7;
    m_sym.iPhone = m_props.iPhone;
    m_layerNumber = 1;
    if (m_metal)
        m_backend->setLayer(1);
    m_props.eraseMode = false;
    backtexturenumb = 0;
    setTexture(0);
    // The overlay pass ends on the stored active layer, empty at set-up: layer 0.
    setLayer(m_renderer.activelayer);
    m_props.nibble3 = { 0, 0 };
    m_props.nibble4 = { 0, 50 };
    m_props.localSymPos = { 0, 0 };
    m_props.localSymPosSub = { 0, 0 };
    m_props.localSymAng = std::numbers::pi / 2;
    m_props.localSymN = 7;
    m_props.localSymSubN = 1;
    m_props.localSymSubR = 50;
    if (m_props.iPhone)
        m_sym.rosetteTrafo();
    return true;
}

void PaintViewEngine::resolutionRule()
{
    UserDefaults& defaults = UserDefaults::standard();
    m_resolution = 4;
    if (defaults.boolForKey("ultraHigh"))
        m_resolution = 8;
    if (!defaults.boolForKey("highres"))
        m_resolution = 2;
    logDebug("USING RESOLUTION: %f", m_resolution);
    m_props.iPhone5 = defaults.boolForKey("iPhone5");
    m_props.iPad1 = defaults.boolForKey("iPad1");
    if (m_metal)
        m_props.iPad1 = false;
    if ((m_props.iPhone && !m_props.iPhone5) || m_props.iPad1) {
        logDebug("USE SMALL RES");
        m_resolution = iPhoneRes;
        logDebug("iPhone Size %f %f", 2 * m_options.frame.width(), 2 * m_options.frame.height());
    }
    if (m_options.resolution > 0)
        m_resolution = m_options.resolution;
    logDebug(">>>>>>>>>> INTERNAL RESOLUTION: %f", m_resolution);
}

void PaintViewEngine::recoverFromSleep()
{
    UserDefaults& defaults = UserDefaults::standard();
    logDebug("Recover From sleep");
    m_props.inStroke = false;
    const double before = m_resolution;
    m_resolution = 4;
    if (defaults.boolForKey("ultraHigh"))
        m_resolution = 8;
    if (!defaults.boolForKey("highres"))
        m_resolution = 2;
    logDebug("USING RESOLUTION: %f", m_resolution);
    m_props.iPhone5 = defaults.boolForKey("iPhone5");
    m_props.iPhoneX = defaults.boolForKey("iPhoneX");
    m_props.iPad1 = defaults.boolForKey("iPad1");
    if (m_metal)
        m_props.iPad1 = false;
    logDebug(">>>>>>>>>> %f", iPhoneRes);
    if ((m_props.iPhone && !m_props.iPhone5) || m_props.iPad1)
        m_resolution = iPhoneRes;
    if (m_options.resolution > 0)
        m_resolution = m_options.resolution;
    // The layers keep the size they were made with.
    if (m_backend && m_backendResolution > 0)
        m_resolution = m_backendResolution;
    (void)before;
    logDebug(">>>>>>>>>> INTERNAL RESOLUTION: %f", m_resolution);
    m_renderer.resolution = m_resolution;
}

void PaintViewEngine::setResolution(float value)
{
    m_resolution = value;
    m_renderer.resolution = value;
}

void PaintViewEngine::createBack()
{
    undocount = 0;
    if (!m_backend || m_backendResolution != m_resolution) {
        m_backend = m_options.backendFactory ? m_options.backendFactory(m_resolution) : makeBackend(m_resolution);
        m_backendResolution = m_backend ? m_resolution : 0;
        if (m_backend)
            m_backend->onSpin = [this](bool run) { spin(run); };
    }
    m_renderer.backend = m_backend.get();
    m_renderer.resolution = m_resolution;
}

void PaintViewEngine::setControls(MyControls* controls)
{
    m_ctrs = controls;
    m_renderer.ctrs = controls;
}

void PaintViewEngine::setMaster(RenderMaster* master)
{
    m_master = master;
    m_renderer.master = master;
}

void PaintViewEngine::setDocumentStore(RenderDocumentStore* store) { m_store = store; }

void PaintViewEngine::layoutSubviews()
{
    if (needsErase) {
        erase();
        needsErase = false;
    }
}

ScreenState PaintViewEngine::screenState() const
{
    ScreenState s;
    s.shiftpoints = m_sym.shiftpoints;
    s.shiftpointsindex = m_sym.shiftpointsindex;
    s.globalTrafo = m_sym.globalTrafo;
    s.expand = m_sym.expand;
    s.group = m_sym.group;
    s.rodozidiScale = m_sym.rodozidiScale;
    s.bas1 = m_sym.bas1;
    s.bas2 = m_sym.bas2;
    s.exporttype = m_sym.exporttype;
    s.rosetteMode = m_sym.rosetteMode;
    s.squeeze = m_sym.squeeze;
    s.emboss = m_props.emboss;
    s.embossSensivity = m_props.embossSensivity;
    s.embossDepth = m_props.embossDepth;
    s.embossSource = m_props.embossSource;
    s.embossPhong = m_props.embossPhong;
    s.embossX = m_props.embossX;
    s.embossY = m_props.embossY;
    s.bred = bred;
    s.bgreen = bgreen;
    s.bblue = bblue;
    s.showSphere = m_props.showSphere;
    s.showHyperbolic = m_props.showHyperbolic;
    s.animating = m_props.animating;
    s.fullBlock = m_props.fullBlock;
    s.sphereType = m_props.sphereType;
    s.geomode = m_props.geomode;
    s.nibble1 = m_props.nibble1;
    s.nibble2 = m_props.nibble2;
    s.nibble3 = m_props.nibble3;
    s.nibble4 = m_props.nibble4;
    s.localSymPosSub = m_props.localSymPosSub;
    s.localSymMode = m_props.localSymMode;
    s.localSymEdit = m_props.localSymEdit;
    s.localSymFaint = m_props.localSymFaint;
    s.localSymMir = m_props.localSymMir;
    s.localSymN = m_props.localSymN;
    s.localSymSubN = m_props.localSymSubN;
    s.localSymSubR = m_props.localSymSubR;
    s.localSymAng = m_props.localSymAng;
    s.iPhone = m_props.iPhone;
    s.iPhone5 = m_props.iPhone5;
    s.iPhoneX = m_props.iPhoneX;
    s.egg = m_props.showSphere && m_master && m_master->reallyEgg();
    s.portrait = m_master && m_master->isPortrait();
    return s;
}

void PaintViewEngine::showFrame(const RGBAImage& frame)
{
    if (!frame.valid())
        return;
    QImage image(frame.pixels.data(), frame.width, frame.height, frame.width * 4,
        QImage::Format_RGBA8888_Premultiplied);
    // Frames keep the drawing's bottom row first (drawing y points up).
    QImage upright = image.mirrored(false, true);
    const Size size = bounds().size;
    if (m_metal && size.height > 0 && size.width > 0 && (size.width != 1024 || size.height != 768)) {
        // The Metal view is 1024 x 768 points, fitted to the paint view's
        // height with the top-left corners together (what its transform of
        // scale h / 768 and the matching translation does).
        const double perPoint = upright.width() / 1024.0;
        const double s = size.height / 768.0;
        QImage fitted(static_cast<int>(std::ceil(size.width * perPoint)), static_cast<int>(std::ceil(size.height * perPoint)),
            QImage::Format_RGBA8888_Premultiplied);
        fitted.fill(Qt::black);
        QPainter painter(&fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, upright.width() * s, upright.height() * s), upright);
        painter.end();
        upright = std::move(fitted);
    }
    setContents(upright);
    ++m_framesShown;
}

void PaintViewEngine::relayout()
{
    if (!m_backend)
        return;
    if (m_metal) {
        const double h = bounds().size.height;
        if (h > 0)
            correcturescale = static_cast<float>(1 / (h / 768));
    }
    presentFrame(true);
}

void PaintViewEngine::smrelayout()
{
    if (m_backend)
        presentFrame(false);
}

void PaintViewEngine::presentFrame(bool compose)
{
    ScreenState s = screenState();
    const RGBAImage frame = compose ? m_backend->present(s) : m_backend->weakPresent(s);
    m_props.nibble4 = s.nibble4;
    m_props.localSymPosSub = s.localSymPosSub;
    showFrame(frame);
}

// ---------------------------------------------------------------- solid and disc views

SphereView* PaintViewEngine::sphereView()
{
    SphereView* s = m_backend ? m_backend->sphereView() : nullptr;
    if (s) {
        s->fullBlock = m_props.fullBlock;
        if (m_metal)
            s->correcturescale = correcturescale;
    }
    return s;
}

HyperbolicTiling* PaintViewEngine::hyperbolicTiling()
{
    HyperbolicTiling* d = m_backend ? m_backend->hyperbolicTiling() : nullptr;
    if (d) {
        d->fullBlock = m_props.fullBlock;
        d->group = m_sym.group;
    }
    return d;
}

void PaintViewEngine::performOnBackend(const std::function<void()>& job)
{
    if (m_backend)
        m_backend->perform(job);
}

void PaintViewEngine::showPresentedFrame()
{
    if (m_backend)
        showFrame(m_backend->presentedFrame());
}

void PaintViewEngine::initGeometry()
{
    // The disc view takes the tiling of the current group again.
    if (!m_props.showHyperbolic)
        return;
    if (HyperbolicTiling* d = hyperbolicTiling())
        m_backend->perform([&] { d->setHypMode(d->hypVar, m_sym.group); });
}

void PaintViewEngine::setHypMode(int variant, int group)
{
    m_props.hypVar = variant;
    if (HyperbolicTiling* d = hyperbolicTiling()) {
        m_backend->perform([&] { d->setHypMode(variant, group); });
        m_props.hypType = d->hypType;
        m_props.hypGroup = d->hypGroup;
    }
}

void PaintViewEngine::spin(bool run)
{
    m_props.animating = run;
    m_props.fullBlock = run;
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

void PaintViewEngine::spinFrame(double timestamp)
{
    SphereView* s = m_backend ? m_backend->sphereView() : nullptr;
    if (!s || !s->isAnimating())
        return;
    if (!m_props.showSphere || m_props.showHyperbolic) {
        // The solid view was left while the ball spun.
        stopAnimation();
        relayout();
        return;
    }
    m_backend->perform([&] { s->tick(timestamp); });
    showPresentedFrame();
}

void PaintViewEngine::stopAnimation()
{
    SphereView* s = m_backend ? m_backend->sphereView() : nullptr;
    if (s)
        m_backend->perform([&] { s->stopAnimation(); });
}

void PaintViewEngine::weakRelayout()
{
    if (m_backend)
        m_backend->layoutTiles(screenState());
}

// ---------------------------------------------------------------- brushes

void PaintViewEngine::createBrush()
{
    const double size = std::max(m_ctrs ? static_cast<double>(m_ctrs->size) : 0.0, 0.01);
    createBrushSize(size, m_ctrs ? m_ctrs->blur : 0.0);
}

void PaintViewEngine::createBrushSize(double size, double blur)
{
    const int type = m_props.internalBrushType;
    if (m_metal) {
        if (static_cast<double>(oldsize) == size && static_cast<double>(oldblur) == blur && oldtype == type)
            return;
        oldsize = static_cast<float>(size);
        oldblur = static_cast<float>(blur);
        oldtype = type;
    }
    const BrushRow row = brushRow(type, blur);
    m_renderer.mysize = static_cast<float>(row.s);
    m_renderer.myblur = static_cast<float>(blur);
    m_props.brushRotateMix = row.rotateMix;
    m_props.brushTwist = row.twist;
    m_props.brushDensity = row.density;
    m_props.brushAlphaCorrect = row.alphaCorrect;
    m_renderer.mystrokescal = 1;
    const std::optional<ComposedBrush> brush = composeBrush(row, blur, m_options.images);
    if (!brush)
        return;
    ++compositions;
    if (m_backend)
        m_backend->setBrushTexture(brush->image);
    m_renderer.mypointsize = brush->pointSize;
}

// ---------------------------------------------------------------- strokes

void PaintViewEngine::beginStroke(bool isPen)
{
    m_renderer.resetStroke();
    m_renderer.isPen = isPen || m_props.touch3D;
    DynamicPen* pen = m_master ? m_master->dynamicPen() : nullptr;
    m_renderer.pen = pen;
    if (pen)
        pen->setIsPen(m_renderer.isPen);
    m_props.internalBrushType = m_props.brushType;
    createBrush();
    if (m_master)
        m_master->communicateLayer();
    if (pen)
        pen->resetForStroke();
}

void PaintViewEngine::renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton)
{
    if (singleton) {
        m_renderer.isPen = false;
        m_renderer.penalpha = 1;
    }
    renderLineFromPointPlainExp(p1, p2, p3, p4, false, nullptr, first, singleton, false, false);
}

void PaintViewEngine::renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote,
    const StrokeRecord* stroke, bool first, bool singleton, bool layout, bool geo)
{
    if (!m_backend)
        return;
    if (!remote)
        m_renderer.pen = m_master ? m_master->dynamicPen() : nullptr;
    m_backend->perform([&] {
        m_renderer.renderLineFromPointPlainExp(p1, p2, p3, p4, remote, stroke, first, singleton, layout, geo);
    });
}

void PaintViewEngine::renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first)
{
    if (!m_backend)
        return;
    m_backend->perform([&] { m_renderer.renderLineFromPointNR(a, b, stroke, first); });
}

void PaintViewEngine::renderStoredStroke(const StrokeRecord& stroke, bool film)
{
    if (!m_backend)
        return;
    const float brush = stroke[StrokeField::Brush];
    m_props.internalBrushType = std::isfinite(brush) && std::abs(brush) < 1e6f ? static_cast<int>(brush) : 0;
    createBrushSize(stroke[StrokeField::Size], stroke[StrokeField::Blur]);
    m_renderer.doglow = stroke[StrokeField::Glow] != 0;
    m_renderer.eraserActive = stroke[StrokeField::Eraser] == 1;
    const float layerField = stroke[StrokeField::Layer];
    const int layer = layerField >= 0 && layerField <= 3 ? static_cast<int>(layerField) : 0;
    m_renderer.activelayer = layer;
    setLayer(layer);
    m_renderer.resetStroke();
    const bool stylus = stroke[StrokeField::PenFlag] == 1;
    m_renderer.isPen = stylus;
    const int version = static_cast<int>(stroke.formatVersion());
    // A pen of the stroke's own: replaying never touches the user's settings.
    if (stroke.fieldCount() > StrokeRecord::kHeaderFields && version > 0)
        m_replayPen = DynamicPen::forReplay(PenRecord(stroke.penRecord), version, stylus);
    else {
        m_replayPen = DynamicPen();
        m_replayPen.setIsPen(stylus);
    }
    m_replayPen.resetForStroke();
    DynamicPen* const livePen = m_renderer.pen;
    m_renderer.pen = &m_replayPen;
    m_backend->perform([&] {
        setBrushColorWithRed(stroke[StrokeField::Red], stroke[StrokeField::Green], stroke[StrokeField::Blue],
            stroke[StrokeField::Opacity], m_renderer.doglow);
        if (stroke.isLegacy()) {
            const auto& pts = stroke.legacyPoints;
            for (size_t i = 0; i + 1 < pts.size(); i += 2)
                m_renderer.renderLineFromPointNR(pts[i], pts[i + 1], stroke, i == 0);
            return;
        }
        const auto& s = stroke.samples;
        auto point = [&](size_t i) { return Point { s[i].x / 100, s[i].y / 100 }; };
        auto feed = [&](size_t i, bool first) {
            m_replayPen.setManualFromValue(s[i].manual / 100);
            if (first) {
                m_replayPen.resetForce(s[i].force / 100);
                m_replayPen.resetAngle(s[i].angle / 100);
            } else {
                m_replayPen.setForce(s[i].force / 100);
                m_replayPen.setAngle(s[i].angle / 100);
            }
        };
        const bool geo = stroke.symmetryRecord.size() > static_cast<size_t>(StrokeSymmetryField::ShapeFlag)
            && stroke.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::ShapeFlag)] != 0;
        if (s.size() == 4) {
            feed(0, true);
            m_renderer.renderLineFromPointPlainExp(point(0), point(1), point(2), point(3), true, &stroke, true, true,
                false, geo);
            return;
        }
        for (size_t i = 1; i < s.size(); ++i) {
            feed(i, i == 1);
            const size_t a = i >= 3 ? i - 3 : 0, b = i >= 2 ? i - 2 : 0;
            m_renderer.renderLineFromPointPlainExp(point(a), point(b), point(i - 1), point(i), true, &stroke, i == 1,
                false, false, geo);
        }
    });
    m_renderer.pen = livePen;
    if (film)
        relayout();
    else
        weakRelayout();
}

void PaintViewEngine::setBrushColorWith(const Color& colour, double dense, bool glow, float alpha)
{
    m_renderer.setBrushColorWith(colour, dense, glow, alpha);
}

void PaintViewEngine::setBrushColorWithAlpha(const Color& colour, double alpha, bool glow)
{
    m_renderer.setBrushColorWithAlpha(colour, alpha, glow);
}

void PaintViewEngine::setBrushColorWithRed(double red, double green, double blue, double alpha, bool glow)
{
    m_renderer.setBrushColorWithRed(red, green, blue, alpha, glow);
}

// ---------------------------------------------------------------- canvas, background and layers

void PaintViewEngine::setLayer(int layer)
{
    if (layer < 0 || layer > 3)
        return;
    m_layerNumber = layer;
    layerSelected(layer);
    if (m_backend)
        m_backend->setLayer(layer);
}

Color PaintViewEngine::pageColour() const
{
    if (m_master)
        if (auto c = m_master->backPageColor())
            return { c->r, c->g, c->b, 1 };
    // Before the background page exists its colour is the stored one.
    return { bred, bgreen, bblue, 1 };
}

void PaintViewEngine::renderLineFromPointAnnot(Point from, Point to) { m_annotations->renderLineFromPointAnnot(from, to); }

void PaintViewEngine::renderLineFromPointDotted(Point from, Point to)
{
    m_annotations->renderLineFromPointDotted(from, to);
}

void PaintViewEngine::drawAnnotations() { m_annotations->drawAnnotations(); }

void PaintViewEngine::forceDrawAnnotations() { m_annotations->forceDrawAnnotations(); }

void PaintViewEngine::redrawAnnotations() { m_annotations->redrawAnnotations(); }

std::unique_ptr<ImageGrabPort> PaintViewEngine::makeGrabPort() { return std::make_unique<LayerReadbackGrabPort>(*this); }

ImageGrabbing& PaintViewEngine::grabbing()
{
    if (!m_grabbing) {
        m_grabPort = makeGrabPort();
        m_grabbing = std::make_unique<ImageGrabbing>(*m_grabPort, m_sym, [this] { return m_resolution; });
    }
    return *m_grabbing;
}

GrabResult PaintViewEngine::glToUIImage() { return grabbing().glToUIImage(); }
GrabResult PaintViewEngine::glToUIImageTransp() { return grabbing().glToUIImageTransp(); }
GrabResult PaintViewEngine::glToUIImageThumb() { return grabbing().glToUIImageThumb(); }
GrabResult PaintViewEngine::glToUIImageSphere() { return grabbing().glToUIImageSphere(); }
GrabResult PaintViewEngine::glToUIImageSphereTransp() { return grabbing().glToUIImageSphereTransp(); }
GrabResult PaintViewEngine::glToUIImageThumbSphere() { return grabbing().glToUIImageThumbSphere(); }
GrabResult PaintViewEngine::glToUIImageTile() { return grabbing().glToUIImageTile(); }
GrabResult PaintViewEngine::glToUIImageTileTransp() { return grabbing().glToUIImageTileTransp(); }
GrabResult PaintViewEngine::glToUIImageTileLayer(int layer) { return grabbing().glToUIImageTileLayer(layer); }
bool PaintViewEngine::takePicture() { return grabbing().takePicture(); }
std::string PaintViewEngine::postitionData() { return grabbing().postitionData(); }

void PaintViewEngine::setBackColor(const Color& colour)
{
    bred = colour.r;
    bgreen = colour.g;
    bblue = colour.b;
    if (m_backend)
        m_backend->fillLayer(3, bred, bgreen, bblue, 1);
    forceDrawAnnotations();
    relayout();
}

void PaintViewEngine::restoreBackColor()
{
    if (!m_master)
        return;
    m_master->setBackPageColor(bred, bgreen, bblue);
    m_master->setBackPagePattern(backtexturenumb);
}

void PaintViewEngine::resetBackground()
{
    lastAnnotatedSym = -1;
    const Color c = pageColour();
    if (m_backend)
        m_backend->fillLayer(3, c.r, c.g, c.b, 1);
}

void PaintViewEngine::clearBack()
{
    logDebug("clear");
    lastAnnotatedSym = -1;
    if (!m_backend)
        return;
    const Color c = pageColour();
    m_backend->fillLayer(3, c.r, c.g, c.b, 1);
    for (int layer = 2; layer >= 0; --layer)
        m_backend->fillLayer(layer, 0, 0, 0, 0);
}

void PaintViewEngine::clearBackFull()
{
    logDebug("clear full");
    lastAnnotatedSym = -1;
    const Color c = pageColour();
    if (m_backend) {
        m_backend->clearAll();
        m_backend->fillLayer(3, c.r, c.g, c.b, 1);
    }
    undocount = 0;
}

void PaintViewEngine::erase()
{
    if (m_metal) {
        if (m_backend)
            for (int layer = 0; layer < 3; ++layer)
                m_backend->fillLayer(layer, 0, 0, 0, 0);
    } else {
        clearBackFull();
    }
    const int g = m_sym.group;
    m_sym.group = kGroupNone;
    m_sym.designGrid = 0;
    m_sym.setGroup(g, false);
    m_sym.group = g;
    if (m_store)
        m_store->resetFile();
    forceDrawAnnotations();
    relayout();
    logDebug("----------------------------------");
}

void PaintViewEngine::externalClear()
{
    if (m_props.geomode)
        return;
    lastAnnotatedSym = -1;
    if (activeTouches != 0)
        return;
    createBackup();
    erase();
    if (m_store) {
        m_store->emptyBuffer();
        m_store->setDesignMode();
    }
}

void PaintViewEngine::conditionalClear()
{
    if (m_store && m_store->strokeCount() > 0)
        return;
    if (redrawInProcess)
        return;
    redrawInProcess = true;
    createBackup();
    erase();
    relayout();
    redrawInProcess = false;
}

void PaintViewEngine::setTexture(int code)
{
    if (const char* name = paperImage(code); name && m_backend)
        m_backend->setPaperTexture(name);
    backtexturenumb = code;
    if (m_backend)
        m_backend->fillLayer(3, bred, bgreen, bblue, 1);
    forceDrawAnnotations();
    relayout();
}

void PaintViewEngine::createBackup()
{
    if (m_store)
        m_store->backupTaken();
    undocount = std::min(undocount + 1, 5);
    if (m_backend)
        m_backend->createBackup();
}

RGBAImage PaintViewEngine::layerImage(int layer)
{
    if (!m_backend || layer < 0 || layer > 3)
        return {};
    m_backend->flushBrush();
    return m_backend->readLayer(layer);
}

} // namespace rodozidi
