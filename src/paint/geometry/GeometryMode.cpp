/*
 * Replaces the last freehand stroke by a generated shape that follows two handles until editing
 * ends. geometryCheck() recognises the stroke, opens the chooser and picks a first shape; after
 * that handle drags, the slider and the shape buttons all end in generateGeoStroke(), which takes
 * the last stroke off, builds new points and puts it back. Handles, smoothness and the editing
 * flag live in the engine's properties, while pregeomode in StrokeInput holds what the flag
 * becomes when a touch ends. transformSilent() has to come before generating, which does nothing
 * while the shape type is None.
 */
#include "paint/geometry/GeometryMode.h"

#include "paint/geometry/GeoStrokeView.h"
#include "paint/geometry/GeometryMaster.h"
#include "paint/geometry/ShapeGeneration.h"
#include "paint/geometry/ShapeRecognition.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/StrokeReplay.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/PencilInteraction.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

float squaredDistance(Point a, Point b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return dx * dx + dy * dy;
}

float flag(bool on) { return on ? 1.0f : 0.0f; }

} // namespace

GeometryMode::GeometryMode(PaintViewEngine& engine, PaintDocumentStore& store, StrokeInput& input)
    : m_engine(engine)
    , m_store(store)
    , m_input(input)
{
    // Both hooks lead to this object and the destructor takes them back, so the input and the
    // store must still exist then.
    m_input.setGeometry(this);
    m_store.leaveShapeEditing = [this] { exitGeoMode(); };
}

GeometryMode::~GeometryMode()
{
    m_input.setGeometry(nullptr);
    m_store.leaveShapeEditing = nullptr;
    if (m_chooser)
        m_chooser->removeFromSuperview();
}

Point GeometryMode::nibble1() const { return m_engine.properties().nibble1; }
Point GeometryMode::nibble2() const { return m_engine.properties().nibble2; }
void GeometryMode::setNibble1(Point p) { m_engine.properties().nibble1 = p; }
void GeometryMode::setNibble2(Point p) { m_engine.properties().nibble2 = p; }
void GeometryMode::setGeoSmooth(float smoothness) { m_engine.properties().geoSmooth = smoothness; }
bool GeometryMode::isInGeoMode() const { return m_engine.properties().geomode; }

Point GeometryMode::toView(Point doc) const
{
    // Document points are divided by the scale before the canvas transform is applied: at scale 2,
    // (100, 40) enters the transform as (50, 20).
    const SymmetryEngine& sym = m_engine.symmetry();
    return sym.globalTrafo.apply(doc * (1.0 / sym.rodozidiScale));
}

float GeometryMode::manualValue() const
{
    RenderMaster* master = m_engine.master();
    DynamicPen* pen = master ? master->dynamicPen() : nullptr;
    return pen ? pen->manualValue() : 0.0f;
}

// ---------------------------------------------------------------- entry points

void GeometryMode::pencilInteractionDidTap()
{
    logDebug("GOT THE TAP\n");
    const RenderMaster* master = m_engine.master();
    if (master && (master->sphereActive() || master->reallyEgg()))
        return;
    const PaintViewProperties& p = m_engine.properties();
    if (p.geomodemodal || p.geomode) {
        // Also a shape the geometry switch started: a second recognition of
        // the generated shape would stack a chooser on the open one.
        logDebug("EXITING\n");
        endEditing();
        return;
    }
    logDebug("ENTERING\n");
    modalGeoMode();
}

void GeometryMode::installPencilInteraction(View& touchView)
{
    if (!m_engine.isMetal())
        return;
    touchView.addGestureRecognizer(std::make_shared<PencilInteraction>([this](GestureRecognizer& r) {
        if (r.state() == GestureState::Ended)
            pencilInteractionDidTap();
    }));
}

void GeometryMode::modalGeoMode()
{
    PaintViewProperties& p = m_engine.properties();
    if (p.geomode) {
        logDebug("modal geometry mode while a shape is edited: ignored");
        return;
    }
    p.geomodemodal = true;
    const auto& strokes = m_store.lists().strokes;
    if (!strokes.empty())
        geometryCheck(StrokeRecord(strokes.back()));
    // geometryCheck() reports success only through geomode, which transformSilent() sets.
    if (!p.geomode) {
        // Nothing to edit: the modal mode ends at once and leaves nothing set.
        p.geomodemodal = false;
        p.geometryMode = false;
        if (m_master)
            m_master->turnOffGeo();
    }
}

void GeometryMode::redrawGeoMode()
{
    // Rebuilds the shape at its present handles, so that pen settings changed meanwhile reach it
    // through refreshHeader().
    if (m_engine.properties().geomode)
        generateGeoStroke();
}

void GeometryMode::exitGeoMode()
{
    PaintViewProperties& p = m_engine.properties();
    // The shape is in the journal since it was made.
    if (m_chooser) {
        m_chooser->removeFromSuperview();
        m_chooser.reset();
    }
    // geomode itself is not cleared here; touchesEndedGeo() copies this value into it.
    m_input.pregeomode = false;
    m_geotype = GeoShapeType::None;
    if (p.geomodemodal) {
        p.geometryMode = false;
        if (m_master)
            m_master->turnOffGeo();
        p.geomodemodal = false;
    }
}

void GeometryMode::endEditing()
{
    // Ends editing by the same path as a touch that missed both handles: the flag makes
    // touchesEndedGeo() close the chooser, clear geomode and relayout.
    m_input.perhapsExitGeoMode = true;
    touchesEndedGeo({}, Event {});
}

// ---------------------------------------------------------------- handle touches

Point GeometryMode::touchPosition(const TouchSet& touches) const
{
    for (const auto& touch : touches)
        if (touch)
            return m_input.plainLocation(*touch);
    return {};
}

void GeometryMode::touchesBeganGeo(const TouchSet& touches, const Event&)
{
    m_input.pregeomode = true;
    m_input.perhapsExitGeoMode = false;
    const Point at = touchPosition(touches);
    // The grab distance is measured in view coordinates, while the drag is kept in document
    // coordinates. Both handles' start places are stored, so a move never builds on the one
    // before.
    const float d1 = squaredDistance(at, m_input.viewPosition(nibble1()));
    const float d2 = squaredDistance(at, m_input.viewPosition(nibble2()));
    m_startpos1 = nibble1();
    m_startpos2 = nibble2();
    m_startpos = m_input.documentPosition(at);
    geomover = 0;
    m_geoWasOff = false;
    // A touch away from both handles moves nothing and marks the editing to be closed when it
    // ends.
    if (d1 > kGrabRadiusSquared && d2 > kGrabRadiusSquared) {
        m_geoWasOff = true;
        m_input.perhapsExitGeoMode = true;
        return;
    }
    // The nearer handle; a tie takes the second.
    geomover = d1 < d2 ? 1 : 2;
}

void GeometryMode::touchesMovedGeo(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    // Measured from the start of the touch, not from the last move: a handle at (100, 100) with a
    // touch going from (103, 98) to (113, 98) ends at (110, 100).
    const Point moved = m_input.documentPosition(touchPosition(touches)) - m_startpos;
    // The handle keeps its offset from the finger.
    if (geomover == 1)
        setNibble1(m_startpos1 + moved);
    else if (geomover == 2)
        setNibble2(m_startpos2 + moved);
    if (!m_geoWasOff)
        generateGeoStroke();
}

void GeometryMode::touchesEndedGeo(const TouchSet&, const Event&)
{
    PaintViewProperties& p = m_engine.properties();
    // exitGeoMode() clears pregeomode, so it must run before the copy below; the other way round
    // geomode would stay on with the chooser gone.
    if (m_input.perhapsExitGeoMode)
        exitGeoMode();
    p.geomode = m_input.pregeomode;
    if (!p.geomode)
        m_engine.relayout();
}

// ---------------------------------------------------------------- recognition

void GeometryMode::memorizeAppearance()
{
    // A snapshot of the settings at recognition; refreshHeader() compares with it to tell what the
    // user has changed since.
    const PaintViewProperties& p = m_engine.properties();
    if (const MyControls* c = m_engine.controls()) {
        const Color colour = c->penFColor();
        m_mem.r = colour.r;
        m_mem.g = colour.g;
        m_mem.b = colour.b;
        m_mem.size = c->size;
        m_mem.blur = c->blur;
        m_mem.alp = c->alp;
    }
    m_mem.glow = flag(p.glow);
    m_mem.erase = flag(p.eraseMode);
    m_mem.brush = static_cast<float>(p.brushType);
    m_mem.ang = p.kalialpha;
}

void GeometryMode::geometryCheck(const StrokeRecord& drawn)
{
    PaintViewProperties& p = m_engine.properties();
    // A second recognition would work on the generated shape itself.
    if (p.geomode || m_chooser)
        return;
    // Generation takes the last stroke off and puts the shape on: the copy
    // outlives the list entry it may come from.
    const StrokeRecord stroke = drawn;
    m_geotype = GeoShapeType::None;
    p.geoSmooth = 0;
    geoNoRed = false;
    geocirclelike = false;
    memorizeAppearance();
    const bool penFlag = static_cast<int>(stroke[StrokeField::PenFlag]) != 0;
    // The layer before the stroke must be in the ring, or the freehand paint
    // could not be taken off.
    if (m_engine.undocount < 1 || m_store.lists().strokes.empty()) {
        logDebug("geometry: no layer backup of the last stroke, nothing recognised");
        return;
    }
    const auto view = [this](Point doc) { return toView(doc); };

    if (ShapeRecognition::checkForLine(stroke, view)) {
        // The chooser must exist before its command is called, and the handles must first come
        // from this stroke, as choose() reads them and sets them again.
        beginEditing(stroke);
        transformSilent(GeoShapeType::Line, stroke);
        m_chooser->line();
        return;
    }
    logDebug("BEGIN CIRCLE\n");
    if (const auto fit = ShapeRecognition::checkForCircle(stroke, view)) {
        // Set before transformSilent(), which reads it to pick the reference points of a
        // freestyle.
        geocirclelike = true;
        geovertcount = fit->vertexCount;
        geodiscrepancy = fit->discrepancy;
        beginEditing(stroke);
        const GeoShapeType type = ShapeRecognition::classifyClosed(*fit, penFlag);
        // A closed freestyle is set up around the fitted centre.
        const bool free = type == GeoShapeType::Freestyle || type == GeoShapeType::FreestyleUni;
        // The circle set-up puts the handles on the centre and the first point. choose() keeps
        // them there, and its own transformSilent() takes the same two points as the freestyle's
        // reference, so handles and reference coincide at the start.
        transformSilent(free ? GeoShapeType::Circle : type, stroke);
        m_chooser->choose(type);
        return;
    }
    logDebug("FREESTYLE\n");
    if (ShapeRecognition::checkForFreestlye(stroke)) {
        beginEditing(stroke);
        // The freehand paint stays until the first handle or slider move.
        geoNoRed = true;
        const GeoShapeType type = penFlag ? GeoShapeType::Freestyle : GeoShapeType::FreestyleUni;
        transformSilent(type, stroke);
        m_chooser->choose(type);
        // From here on geoundo() restores the layer and georedo() paints again; until now only the
        // list entry was exchanged.
        geoNoRed = false;
    }
}

void GeometryMode::beginEditing(const StrokeRecord& stroke)
{
    if (m_master)
        m_master->hideMenu();
    setupGeoStrokeView(stroke);
}

void GeometryMode::setupGeoStrokeView(const StrokeRecord& stroke)
{
    if (m_chooser)
        m_chooser->removeFromSuperview();
    const bool zoll11 = m_engine.isMetal() && UserDefaults::standard().boolForKey("zoll11");
    View* parent = m_panelParent ? m_panelParent : &m_engine;
    // A phone's canvas: the book's buttons stand at the top right and the
    // colours below the top left; the row keeps to the band above the colours.
    constexpr double kNarrowCanvas = 600;
    // A parent 599 wide is narrow, one of 600 is not. On a narrow one the row stays at the very
    // top whatever the setting says.
    const bool narrow = parent->bounds().size.width < kNarrowCanvas;
    m_chooser = GeoStrokeView::create(
        { 0, zoll11 && !narrow ? 25.0 : 0.0, GeoStrokeView::kWidth, GeoStrokeView::kHeight }, narrow);
    m_chooser->setBackgroundColor(Color::grey(0.05f, 0.9f));
    parent->addSubview(m_chooser);
    // Needed before a shape is chosen: without the master choose() would only mark a button.
    m_chooser->setMaster(this);
    m_chooser->setStroke(stroke);
}

// ---------------------------------------------------------------- shapes

void GeometryMode::transformSilent(GeoShapeType type, const StrokeRecord& stroke)
{
    // Sets the shape type, handles, source stroke and editing flags without painting; a stroke
    // with no points leaves all of them as they were.
    const std::vector<Point> pts = ShapeRecognition::documentPoints(stroke);
    if (pts.empty())
        return;
    const Point F = pts.front(), L = pts.back();
    // Collinear samples have no centre: their middle stands in.
    auto centre = [&] {
        if (const auto c = ShapeRecognition::calccirclecenter(stroke))
            return *c;
        return (F + L) * 0.5;
    };
    m_geotype = type;
    switch (type) {
    case GeoShapeType::Line:
    case GeoShapeType::Freestyle:
    case GeoShapeType::FreestyleUni:
        setNibble1(F);
        setNibble2(L);
        break;
    case GeoShapeType::Circle:
    case GeoShapeType::Triangle:
    case GeoShapeType::Square: {
        const Point c = centre();
        if (type == GeoShapeType::Circle)
            logDebug("MIDPOINT: %f %f \n", c.x, c.y);
        // Closed shapes are held by their centre and the stroke's first point, the other kinds by
        // its first and last point.
        setNibble1(c);
        setNibble2(F);
        break;
    }
    case GeoShapeType::None:
        return;
    }
    if (type == GeoShapeType::Freestyle || type == GeoShapeType::FreestyleUni) {
        // Where the two handles belong on the original stroke. Dragging moves the nibbles but not
        // these, so the freestyle generators get both the old places and the new ones.
        m_oldpt1 = geocirclelike ? centre() : F;
        m_oldpt2 = geocirclelike ? F : L;
    }
    m_engine.properties().geomode = true;
    m_input.pregeomode = true;
    m_oldstroke = stroke;
}

void GeometryMode::transform(GeoShapeType type, const StrokeRecord& stroke)
{
    transformSilent(type, stroke);
    generateGeoStroke(stroke);
}

void GeometryMode::generateGeoStroke()
{
    // The last stroke is the shape as it stands: its header is the starting point and its points
    // are replaced. The by-value parameter copies it before geoundo() moves the entry away.
    const auto& strokes = m_store.lists().strokes;
    if (!strokes.empty())
        generateGeoStroke(strokes.back());
}

void GeometryMode::refreshHeader(StrokeRecord& s) const
{
    const PaintViewProperties& p = m_engine.properties();
    // Only what the user changed while editing is applied; the rest keeps
    // the values the stroke was drawn with.
    if (const MyControls* c = m_engine.controls()) {
        const Color colour = c->penFColor();
        if (colour.r != m_mem.r || colour.g != m_mem.g || colour.b != m_mem.b) {
            s[StrokeField::Red] = colour.r;
            s[StrokeField::Green] = colour.g;
            s[StrokeField::Blue] = colour.b;
        }
        // The test is against the snapshot, not the record: a stroke recorded with size 12 while
        // the control stood at 10 keeps 12 until the control leaves 10.
        if (c->size != m_mem.size)
            s[StrokeField::Size] = c->size;
        if (c->blur != m_mem.blur)
            s[StrokeField::Blur] = c->blur;
        if (c->alp != m_mem.alp)
            s[StrokeField::Opacity] = c->alp;
    }
    if (flag(p.glow) != m_mem.glow)
        s[StrokeField::Glow] = flag(p.glow);
    if (static_cast<float>(p.brushType) != m_mem.brush)
        s[StrokeField::Brush] = static_cast<float>(p.brushType);
    if (flag(p.eraseMode) != m_mem.erase)
        s[StrokeField::Eraser] = flag(p.eraseMode);
    if (p.kalialpha != m_mem.ang) {
        // With an unturned canvas, kalialpha 0.3 and no twist the angle is 1.25 radians, in
        // portrait about 2.82.
        const AffineTransform& t = m_engine.symmetry().globalTrafo;
        double angle = std::atan2(t.b, t.a) + static_cast<double>(p.kalialpha) + 0.95 + p.brushTwist;
        if (const RenderMaster* master = m_engine.master(); master && master->isPortrait())
            angle += std::numbers::pi / 2;
        s[StrokeField::Angle] = static_cast<float>(angle);
    }
}

void GeometryMode::appendShape(StrokeRecord& s) const
{
    const PaintViewProperties& p = m_engine.properties();
    const Point from = p.nibble1, to = p.nibble2;
    const UniformPen pen { .manual = manualValue() };
    // The freestyles start from the kept freehand stroke, not from the last generated one, so
    // repeated changes do not add up. Smoothness becomes a whole number by truncation: 3.47 gives
    // 34, and the slider's end at 10 gives 100.
    const FreestyleSource source { &m_oldstroke, m_oldpt1, m_oldpt2, static_cast<int>(p.geoSmooth * 10) };
    switch (m_geotype) {
    case GeoShapeType::Line:
        ShapeGeneration::addLineToStroke(s, from, to, pen);
        break;
    case GeoShapeType::Circle:
        ShapeGeneration::addCircleToStroke(s, from, to, pen);
        break;
    case GeoShapeType::Triangle:
        ShapeGeneration::addPolygonToStroke(s, from, to, 3, pen);
        break;
    case GeoShapeType::Square:
        ShapeGeneration::addPolygonToStroke(s, from, to, 4, pen);
        break;
    case GeoShapeType::Freestyle:
        ShapeGeneration::addFreeStyleToStroke(s, from, to, source);
        break;
    case GeoShapeType::FreestyleUni:
        ShapeGeneration::addFreeStyleToStrokeUni(s, from, to, source, pen);
        break;
    case GeoShapeType::None:
        break;
    }
}

void GeometryMode::generateGeoStroke(StrokeRecord s)
{
    DocumentStrokes& lists = m_store.lists();
    // Without a stroke geoundo() would move nothing, and redostrokes.back() below would be another
    // stroke's entry or none at all.
    if (lists.strokes.empty() || m_geotype == GeoShapeType::None)
        return;
    // The stroke goes to the end of the redo list, is overwritten there and comes back with
    // georedo(), so the stroke count and the older redo entries stay the same.
    geoundo();
    refreshHeader(s);
    // The plain freestyle keeps the flag its record came with. choose() passes the panel's own
    // copy, so going from a line back to the freestyle finds the original flag again.
    if (m_geotype != GeoShapeType::Freestyle)
        s[StrokeField::PenFlag] = 0;
    // The former points go in both forms, so that only those from appendShape() remain.
    s.samples.clear();
    s.legacyPoints.clear();
    const bool shapeFlag = m_geotype == GeoShapeType::Circle || m_geotype == GeoShapeType::Triangle
        || m_geotype == GeoShapeType::Square;
    const SymmetryRecord sym = shapeFlag ? m_engine.symmetry().additionalDataGeo()
                                         : m_engine.symmetry().additionalData();
    s.symmetryRecord.assign(sym.begin(), sym.end());
    appendShape(s);
    lists.redostrokes.back() = std::move(s);
    georedo();
    // The journal follows at once, so what is on screen survives a crash;
    // the shape's record replaces its earlier one, so a long drag does not
    // grow the journal without bound.
    m_store.journal().replaceLastStroke();
}

void GeometryMode::geoundo()
{
    DocumentStrokes& lists = m_store.lists();
    if (lists.strokes.empty())
        return;
    lists.redostrokes.push_back(std::move(lists.strokes.back()));
    lists.strokes.pop_back();
    if (geoNoRed)
        return;
    // Brings back the layer from before the stroke; geometryCheck() starts no editing unless
    // undocount shows such a backup.
    if (RenderBackend* backend = m_engine.backend())
        backend->restoreBackup();
}

void GeometryMode::georedo()
{
    DocumentStrokes& lists = m_store.lists();
    if (lists.redostrokes.empty())
        return;
    lists.strokes.push_back(std::move(lists.redostrokes.back()));
    lists.redostrokes.pop_back();
    if (!geoNoRed) {
        RenderMaster* master = m_engine.master();
        // Redrawing goes through the engine and the pen the user is working with, so their state
        // is put aside and restored afterwards.
        ReplayStateBackup saved(m_engine, master ? master->dynamicPen() : nullptr);
        // Take-off and put-on leave as many valid backups as before.
        const int undocount = m_engine.undocount;
        m_store.strokeReplay().redrawSingleStrokeSlow(lists.strokes.back(), false);
        m_engine.undocount = undocount;
        saved.restore();
    }
    m_engine.weakRelayout();
    // The handle markers show with every relayout while a shape is edited.
    m_engine.relayout();
}

} // namespace rodozidi
