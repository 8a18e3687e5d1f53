/*
 * Builds a paint view from its parts and keeps the state they share: the back end, the resolution,
 * the symmetry engine and the pointers to outside neighbours. Set-up runs through explicitInit,
 * which picks a resolution, makes the back end for it and only then touches layers and paper. Most
 * protocol calls are passed straight to the strokes, canvas, presenter, annotation or grabbing
 * part. The symmetry engine reaches the outside through Links, which looks up the view's
 * neighbours at each call, so these can be set or changed after construction.
 */
#include "paint/render/PaintViewEngine.h"

#include "paint/render/AnnotationPens.h"
#include "paint/render/MainThreadRelay.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/PaintViewCanvas.h"
#include "paint/render/PaintViewPresenter.h"
#include "paint/render/PaintViewStrokes.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"

#include <numbers>

namespace rodozidi {

// The symmetry engine's neighbours, forwarded to the paint view's.
class PaintViewEngine::Links final : public SymmetryPenState, public SymmetryDocumentStore, public SymmetryMaster {
public:
    explicit Links(PaintViewEngine& view) : m_view(view) {}

    SymmetryStrokeInputRelay strokeInput;
    SymmetryStrokeStoreRelay strokeStore;
    SymmetryModeControlsRelay modeControls;
    // A replay on the engine's queue reaches the pen panel and the main view
    // controller on the main thread.
    SymmetryMainThreadRelay mainThread { this, this };

    SymmetryNeighbours neighbours()
    {
        // Pen state and master go through the main thread relay, while the document store is
        // called directly on whatever thread the symmetry engine runs.
        return { .ctrs = &mainThread, .paintView = &m_view, .documentStore = this, .master = &mainThread,
            .strokeStore = &strokeStore, .strokeInput = &strokeInput, .modeControls = &modeControls };
    }

    void setNeedsDisplay() override
    {
        // The controls are null until setControls, and a redraw request before that is dropped.
        if (m_view.m_ctrs)
            m_view.m_ctrs->triggerRedraw();
    }
    void setNumberSymColors(int n) override
    {
        if (m_view.m_ctrs)
            m_view.m_ctrs->numberSymColors = n;
    }
    // The colour menu redraws when the group changes its colour classes.
    SymmetryDisplay* colorController() override { return m_view.m_ctrs ? m_view.m_ctrs->colorMenuDisplay() : nullptr; }

    void writeGroup() override
    {
        // Without a document store the group is not written and nothing is kept for later.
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

    // Without a master the answer is false.
    bool reallyEgg() const override { return m_view.m_master && m_view.m_master->reallyEgg(); }
    void updateInfoForLocalSym() override
    {
        if (m_view.m_master)
            m_view.m_master->updateInfoForLocalSym();
    }

private:
    PaintViewEngine& m_view;
};

namespace {

BrushImageLoader imagesOrBundle(BrushImageLoader images) { return images ? images : bundleBrushImages(); }

} // namespace

// Members are built in the order of their declaration. The strokes part comes first because the
// four references after it bind into its record, and Links comes before the symmetry engine that
// takes its neighbours. The options are moved only once frame and images have been read from them.
// The parts receive the view while later members do not exist yet, so their constructors must not
// use those.
PaintViewEngine::PaintViewEngine(SymmetryEngine::Kind kind, PaintViewOptions options)
    : View(options.frame)
    , m_strokes(std::make_unique<PaintViewStrokes>(*this, imagesOrBundle(options.images)))
    , oldsize(m_strokes->record().size)
    , oldblur(m_strokes->record().blur)
    , oldtype(m_strokes->record().type)
    , compositions(m_strokes->record().compositions)
    , m_options(std::move(options))
    , m_links(std::make_unique<Links>(*this))
    , m_sym(kind, m_links->neighbours())
    , m_renderer(m_props, m_sym)
    , m_annotations(std::make_unique<AnnotationPens>(*this))
    , m_canvas(std::make_unique<PaintViewCanvas>(*this))
    , m_presenter(std::make_unique<PaintViewPresenter>(*this))
{
    // Lets the renderer ask for a new frame without knowing the view.
    m_renderer.onRelayout = [this] { relayout(); };
    multipleTouchEnabled = true;
    // A live frame changes a little of a large picture.
    keepsScaledContents = true;
}

// The three relays live as long as the view, so they can be handed out before their targets exist.
SymmetryStrokeInputRelay& PaintViewEngine::strokeInputPort() { return m_links->strokeInput; }
SymmetryStrokeStoreRelay& PaintViewEngine::strokeStorePort() { return m_links->strokeStore; }
SymmetryModeControlsRelay& PaintViewEngine::modeControlsPort() { return m_links->modeControls; }

PaintViewEngine::~PaintViewEngine()
{
    // The callback captures this view and uses the presenter. The presenter is declared after the
    // back end and so is destroyed before it; a spin request during the back end's own teardown
    // would otherwise reach a dead object.
    if (m_backend)
        m_backend->onSpin = nullptr;
}

const char* PaintViewEngine::paperImage(int code) { return PaintViewCanvas::paperImage(code); }

// ---------------------------------------------------------------- set-up

bool PaintViewEngine::explicitInit()
{
    // These values must be in place before the resolution rule runs, since the rule can return
    // m_iPhoneRes, which is set here.
    startValues();
    logDebug("*********** EXPLICIT INIT ************");
    readStartDefaults();
    // The flag skips the wake-up for one set-up only, as it is cleared right after.
    if (!m_props.noWakeup)
        recoverFromSleep();
    m_props.noWakeup = false;
    m_sym.backsize = 512;
    minscale = 0.3;
    maxscale = 30.0;
    maxscale_rosette = 20.0;
    undocount = 0;
    m_props.glow = false;
    // On failure the set-up stops before the layers and the local symmetry are given their start
    // values.
    if (!makeDrawable())
        return false;
    startViewAndLayers();
    startLocalSymmetry();
    // The sphere set-up's solid: the icosahedron until a mode chooses one.
    m_props.sphereType = 2;
    return true;
}

void PaintViewEngine::startValues()
{
    m_sym.hypType = 1;
    m_renderer.black = false;
    m_iPhoneRes = 1.0;
    m_resolution = 1.0;
    m_sym.nColors = 1;
    m_sym.expand = 2.0;
}

void PaintViewEngine::readStartDefaults()
{
    UserDefaults& defaults = UserDefaults::standard();
    m_props.touch3D = defaults.boolForKey("touch3D");
    // The stored setting has the opposite sense: "highperformance" off means lowperf on.
    lowperf = !defaults.boolForKey("highperformance");
    m_props.geomode = false;
    m_sym.squareRosettes = false;
    // Written back as well, so the stored setting is off after each set-up and not just the field.
    defaults.setBool("squareRosettes", false);
    compatibilityFactor = 1.0f;
    m_props.brushType = 0;
    m_props.internalBrushType = 0;
    m_sym.rodozidiScale = 1.0;
    m_props.kalialpha = 2.3561945f;
}

// The resolution rule, the back end and the renderer's buffers; false when
// the back end cannot draw.
bool PaintViewEngine::makeDrawable()
{
    // Asks the rule again, because the wake-up may have put back the resolution of the existing
    // layers. With layers made at 2 and a rule that now gives 4, createBack sees the difference
    // and makes a new back end.
    m_resolution = ruleResolution();
    if ((m_props.iPhone && !m_props.iPhone5) || m_props.iPad1) {
        logDebug("USE SMALL RES");
        logDebug("iPhone Size %f %f", 2 * m_options.frame.width(), 2 * m_options.frame.height());
    }
    logDebug(">>>>>>>>>> INTERNAL RESOLUTION: %f", m_resolution);
    createBack();
    // Both checks are needed: a factory may return null, or a back end that exists but cannot
    // draw.
    if (!m_backend || !m_backend->usable())
        return false;
    logDebug("********************");
    m_renderer.allocateBuffers();
    m_props.fullBlock = false;
    // Only marks the erase; layoutSubviews carries it out at the next layout pass.
    m_needsErase = true;
    return true;
}

void PaintViewEngine::startViewAndLayers()
{
    // A phone starts with the pattern scaled to 0.7 about the origin, other devices with it moved
    // by (367, 384) at full size.
    if (m_props.iPhone) {
        m_sym.globalTrafo = m_sym.oldglobalTrafo = AffineTransform::makeScale(0.7, 0.7);
    } else {
        m_sym.globalTrafo = m_sym.oldglobalTrafo = AffineTransform::makeTranslation(367, 384);
    }
    // The inverse is stored separately, so it has to be computed again whenever globalTrafo
    // changes. For the phone's scale of 0.7 it is a scale of about 1.43.
    m_sym.iglobalTrafo = m_sym.oldiglobalTrafo = m_sym.globalTrafo.inverted();
    m_sym.personalInit();
    // Set after personalInit, so these values hold whatever that call leaves in the fields.
    m_sym.rosetteMir = true;
    m_sym.rosetteN = 7;
    m_sym.iPhone = m_props.iPhone;
    m_layerNumber = 1;
    m_props.eraseMode = false;
    backtexturenumb = 0;
    // Also fills the page and shows a frame, so the back end and the transforms must be ready by
    // now.
    setTexture(0);
    // The overlay pass ends on the stored active layer, empty at set-up: layer 0.
    setLayer(m_renderer.activelayer);
}

void PaintViewEngine::startLocalSymmetry()
{
    // The two handles agree with the values below: from (0, 0) to (0, 50) the distance is 50, as
    // in localSymSubR, and the direction is pi/2, as in localSymAng.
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
}

double PaintViewEngine::ruleResolution()
{
    UserDefaults& defaults = UserDefaults::standard();
    // Later rules override earlier ones. The start value is 4, "ultraHigh" raises it to 8, and
    // "highres" off brings it down to 2 even when "ultraHigh" is on. A small device then takes
    // m_iPhoneRes, and a positive resolution in the options beats them all.
    double resolution = 4;
    if (defaults.boolForKey("ultraHigh"))
        resolution = 8;
    if (!defaults.boolForKey("highres"))
        resolution = 2;
    // Logged before the device and option rules, so the value returned can differ from this one.
    logDebug("USING RESOLUTION: %f", resolution);
    // The rule also refreshes the device flags, which makeDrawable reads after calling it.
    m_props.iPhone5 = defaults.boolForKey("iPhone5");
    // An engine that does not run on the first tablet keeps this flag false whatever the user
    // default says.
    m_props.iPad1 = runsOnFirstTablet() && defaults.boolForKey("iPad1");
    if ((m_props.iPhone && !m_props.iPhone5) || m_props.iPad1)
        resolution = m_iPhoneRes;
    if (m_options.resolution > 0)
        resolution = m_options.resolution;
    return resolution;
}

void PaintViewEngine::recoverFromSleep()
{
    logDebug("Recover From sleep");
    // A stroke cut off by the sleep must not count as still running.
    m_props.inStroke = false;
    m_props.iPhoneX = UserDefaults::standard().boolForKey("iPhoneX");
    // Called for the device flags too, even when the result is replaced just below by the size of
    // the existing layers.
    m_resolution = ruleResolution();
    // The layers keep the size they were made with.
    if (m_backend && m_backendResolution > 0)
        m_resolution = m_backendResolution;
    logDebug(">>>>>>>>>> INTERNAL RESOLUTION: %f", m_resolution);
    m_renderer.resolution = m_resolution;
}

void PaintViewEngine::setResolution(float value)
{
    // The renderer holds its own copy, and the two must stay equal. The layers are not made again
    // here; that happens when createBack next finds the resolution changed.
    m_resolution = value;
    m_renderer.resolution = value;
}

void PaintViewEngine::createBack()
{
    // Reset even when the back end below is kept.
    undocount = 0;
    // A back end is kept as long as its resolution is exactly the wanted one, so a repeated set-up
    // at the same resolution makes no new layers.
    if (!m_backend || m_backendResolution != m_resolution) {
        // The new back end is made before the assignment destroys the old one, so for a moment
        // both exist. If making it fails, the old one is gone as well.
        m_backend = m_options.backendFactory ? m_options.backendFactory(m_resolution) : makeBackend(m_resolution);
        // 0 marks that there are no layers, and recoverFromSleep then keeps the resolution of the
        // rule.
        m_backendResolution = m_backend ? m_resolution : 0;
        if (m_backend)
            m_backend->onSpin = [this](bool run) { m_presenter->spin(run); };
    }
    // The renderer holds a plain pointer, which must be renewed each time because the old back end
    // may just have been destroyed.
    m_renderer.backend = m_backend.get();
    m_renderer.resolution = m_resolution;
}

void PaintViewEngine::setControls(MyControls* controls)
{
    // The view does not own the controls. The renderer keeps a second pointer, so change them only
    // through this setter.
    m_ctrs = controls;
    m_renderer.ctrs = controls;
}

void PaintViewEngine::setMaster(RenderMaster* master)
{
    m_master = master;
    // Same pairing as for the controls: both pointers have to change together.
    m_renderer.master = master;
}

// The renderer gets no copy of the store; Links and the canvas read it from the view.
void PaintViewEngine::setDocumentStore(RenderDocumentStore* store) { m_store = store; }

void PaintViewEngine::layoutSubviews()
{
    // The flag starts true and is set again by makeDrawable, so the first layout after each
    // successful set-up erases once. Later layouts leave the picture alone.
    if (m_needsErase) {
        erase();
        m_needsErase = false;
    }
}

void PaintViewEngine::setLayer(int layer)
{
    // A number outside 0 to 3 is ignored and the former layer stays selected.
    if (layer < 0 || layer > 3)
        return;
    // Recorded even without a back end, so layerNumber still answers with the last valid choice.
    m_layerNumber = layer;
    layerSelected(layer);
    if (m_backend)
        m_backend->setLayer(layer);
}

// ---------------------------------------------------------------- strokes (PaintViewStrokes)

void PaintViewEngine::createBrush() { m_strokes->createBrush(); }

void PaintViewEngine::createBrushSize(double size, double blur) { m_strokes->createBrushSize(size, blur); }

void PaintViewEngine::beginStroke(bool isPen) { m_strokes->beginStroke(isPen); }

void PaintViewEngine::renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton)
{
    m_strokes->renderLineFromPointCoalExp(p1, p2, p3, p4, first, singleton);
}

void PaintViewEngine::renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote,
    const StrokeRecord* stroke, bool first, bool singleton, bool layout, bool geo)
{
    m_strokes->renderLineFromPointPlainExp(p1, p2, p3, p4, remote, stroke, first, singleton, layout, geo);
}

void PaintViewEngine::renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first)
{
    m_strokes->renderLineFromPointNR(a, b, stroke, first);
}

void PaintViewEngine::renderStoredStroke(const StrokeRecord& stroke, bool film)
{
    m_strokes->renderStoredStroke(stroke, film);
}

void PaintViewEngine::setBrushColorWith(const Color& colour, double dense, bool glow, float alpha)
{
    // Brush colours go directly to the renderer and do not pass through the strokes part.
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

// ---------------------------------------------------------------- canvas (PaintViewCanvas)

void PaintViewEngine::setBackColor(const Color& colour) { m_canvas->setBackColor(colour); }
void PaintViewEngine::restoreBackColor() { m_canvas->restoreBackColor(); }
void PaintViewEngine::resetBackground() { m_canvas->resetBackground(); }
void PaintViewEngine::clearBack() { m_canvas->clearBack(); }
void PaintViewEngine::clearBackFull() { m_canvas->clearBackFull(); }
void PaintViewEngine::externalClear() { m_canvas->externalClear(); }
void PaintViewEngine::conditionalClear() { m_canvas->conditionalClear(); }
void PaintViewEngine::setTexture(int code) { m_canvas->setTexture(code); }
void PaintViewEngine::createBackup() { m_canvas->createBackup(); }
// Gives an empty image when there is no back end or the layer is not 0 to 3.
RGBAImage PaintViewEngine::layerImage(int layer) { return m_canvas->layerImage(layer); }

// ---------------------------------------------------------------- presentation (PaintViewPresenter)

ScreenState PaintViewEngine::screenState() const { return m_presenter->screenState(); }
int PaintViewEngine::framesShown() const { return m_presenter->framesShown(); }
void PaintViewEngine::relayout() { m_presenter->relayout(); }
void PaintViewEngine::smrelayout() { m_presenter->smrelayout(); }
void PaintViewEngine::weakRelayout() { m_presenter->weakRelayout(); }
SphereView* PaintViewEngine::sphereView() { return m_presenter->sphereView(); }
HyperbolicTiling* PaintViewEngine::hyperbolicTiling() { return m_presenter->hyperbolicTiling(); }
void PaintViewEngine::performOnBackend(const std::function<void()>& job) { m_presenter->performOnBackend(job); }
void PaintViewEngine::showPresentedFrame() { m_presenter->showPresentedFrame(); }
void PaintViewEngine::initGeometry() { m_presenter->initGeometry(); }
void PaintViewEngine::setHypMode(int variant, int group) { m_presenter->setHypMode(variant, group); }
void PaintViewEngine::spinFrame(double timestamp) { m_presenter->spinFrame(timestamp); }
void PaintViewEngine::stopAnimation() { m_presenter->stopAnimation(); }
std::weak_ptr<DisplayLink> PaintViewEngine::displayLink() const { return m_presenter->displayLink(); }

// ---------------------------------------------------------------- overlays (AnnotationPens)

void PaintViewEngine::renderLineFromPointAnnot(Point from, Point to) { m_annotations->renderLineFromPointAnnot(from, to); }

void PaintViewEngine::renderLineFromPointDotted(Point from, Point to)
{
    m_annotations->renderLineFromPointDotted(from, to);
}

void PaintViewEngine::drawAnnotations() { m_annotations->drawAnnotations(); }
void PaintViewEngine::forceDrawAnnotations() { m_annotations->forceDrawAnnotations(); }
void PaintViewEngine::redrawAnnotations() { m_annotations->redrawAnnotations(); }

// ---------------------------------------------------------------- images (ImageGrabbing)

std::unique_ptr<ImageGrabPort> PaintViewEngine::makeGrabPort() { return std::make_unique<LayerReadbackGrabPort>(*this); }

ImageGrabbing& PaintViewEngine::grabbing()
{
    // Made on first use and not in the constructor, where the virtual makeGrabPort would not yet
    // reach the derived engine's version. The first grab should come after the back end is made,
    // since the OpenGL ES engine chooses its port by the type of back end it finds at that moment,
    // and the port is then reused.
    if (!m_grabbing) {
        m_grabPort = makeGrabPort();
        // The resolution is passed as a callback, so a later change is seen without making the
        // grabber again. The grabber refers to the port and is declared after it, so it is
        // destroyed first.
        m_grabbing = std::make_unique<ImageGrabbing>(*m_grabPort, m_sym, [this] { return m_resolution; });
    }
    return *m_grabbing;
}

// Each grab goes through grabbing(), so whichever is called first builds the port and the grabber
// for the rest.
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

} // namespace rodozidi
