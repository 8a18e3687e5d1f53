#include "paint/input/StrokeInput.h"

#include "paint/input/PinchTransform.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "symmetry/SymmetryEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kCanvasHeight = 768;
// Pencil start tolerance, squared view points.
constexpr double kPenStartTolerance = 7;
// Local editing: farther than this from the centre (squared) a touch turns the rosette.
constexpr float kLocalRotateDistance = 7500;

double squaredDistance(Point a, Point b)
{
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace

StrokeInput::StrokeInput(StrokeInputEngine& engine)
    : m_engine(engine)
{
    m_engine.attachStrokeInput(this);
}

StrokeInput::~StrokeInput() { m_engine.detachStrokeInput(this); }

PaintViewProperties& StrokeInput::props() const { return m_engine.properties(); }

DynamicPen* StrokeInput::pen() const { return m_master ? m_master->dynamicPen() : nullptr; }

MyControls* StrokeInput::controls() const
{
    if (m_ctrs)
        return m_ctrs;
    return m_master ? m_master->myControls() : nullptr;
}

void StrokeInput::publishTouchCount() { m_engine.setActiveTouchCount(m_slots.countTouchSlots()); }

float StrokeInput::forceOf(const Touch& touch)
{
    if (!(touch.maximumPossibleForce > 0))
        return 0;
    return static_cast<float>(touch.force / touch.maximumPossibleForce);
}

Point StrokeInput::plainLocation(const Touch& touch) const { return touch.locationInView(m_view); }

Point StrokeInput::previousPlainLocation(const Touch& touch) const { return touch.previousLocationInView(m_view); }

// ---------------------------------------------------------------- coordinates

double StrokeInput::viewHeight() const { return m_view ? m_view->bounds().height() : kCanvasHeight; }

double StrokeInput::viewCorrection() const { return m_engine.metalEngine() ? correcturescale : 1.0; }

void StrokeInput::updateViewCorrection()
{
    const double h = m_view ? m_view->frame().height() : kCanvasHeight;
    if (h > 0)
        correcturescale = static_cast<float>(1.0 / (h / kCanvasHeight));
}

Point StrokeInput::documentPosition(Point v) const
{
    const double k = viewCorrection();
    const Point P { v.x * k, (viewHeight() - v.y) * k };
    const SymmetryEngine& sym = m_engine.symmetry();
    return sym.iglobalTrafo.apply(P) * sym.rodozidiScale;
}

Point StrokeInput::viewPosition(Point doc) const
{
    const SymmetryEngine& sym = m_engine.symmetry();
    const double k = viewCorrection();
    const Point P = sym.globalTrafo.apply(doc * (1.0 / sym.rodozidiScale));
    return { P.x / k, viewHeight() - P.y / k };
}

Point StrokeInput::sphereDocumentPosition(Point plain) const
{
    return m_engine.localTrafoMT(plain) * m_engine.symmetry().rodozidiScale;
}

// ---------------------------------------------------------------- touch begin

void StrokeInput::touchesBegan(const TouchSet& touches, const Event& event)
{
    PaintViewProperties& p = props();
    if (m_engine.metalEngine())
        updateViewCorrection();
    timeCorrection = event.timestamp - Clock::current().now();
    dropLostTouches(touches, event);
    if (m_master)
        m_master->emptyTrashSymbol();
    movecounter = 0;
    snapperOn = UserDefaults::standard().boolForKey("snapper");
    // Every touch begin ends the drawing of a stroke in progress.
    finishInterruptedStroke();
    legalTouch = false;
    m_engine.resetStrokeRenderState();
    distsum = 0;
    distbound = 0.1f;
    wasInHint = m_master && m_master->hasHint();
    if (wasInHint)
        m_master->hideHint();
    sphereStroke = false;
    hypStroke = false;
    p.inStroke = false;
    if (p.showHyperbolic && !touches.empty())
        hypStroke = plainLocation(*touches.front()).x < 700;
    if (hypStroke) {
        m_engine.touchesBeganH(touches, event);
        return;
    }
    m_ctrs = m_master ? m_master->myControls() : nullptr;
    if (!m_engine.metalEngine())
        m_engine.makeContextCurrent();
    m_engine.beginSphereTouch();
    if (!p.iPhone && m_master)
        m_master->communicateLayer();

    for (const auto& touch : touches) {
        if (!touch || m_slots.findTouchSlot(touch.get()) >= 0)
            continue;
        const int slot = m_slots.claimTouchSlot(touch);
        if (slot == 0 && !inPinch)
            touchDown(*touch);
        if (slot == 1 && !inPinch && !didmove) {
            inPinch = true;
            secondPosStart = secondPosAct = secondPosPrev = plainLocation(*touch);
        }
        if (slot == 0 && !inPinch) {
            if (p.geomode) {
                publishTouchCount();
                if (m_geometry)
                    m_geometry->touchesBeganGeo(touches, event);
                return;
            }
            if (p.localSymMode && p.localSymEdit) {
                publishTouchCount();
                touchesBeganLocal(touches, event);
                return;
            }
            strokeBegin(*touch);
        }
    }
    publishTouchCount();
}

void StrokeInput::dropLostTouches(const TouchSet& began, const Event& event)
{
    const TouchSet& all = event.allTouches();
    if (all.empty())
        return; // the event does not say what is down
    (void)began;
    for (int slot = 0; slot < TouchSlotTable::kSlots; ++slot) {
        const auto& held = m_slots.at(slot);
        if (!held)
            continue;
        const bool down = std::find(all.begin(), all.end(), held) != all.end();
        const bool over = held->phase == TouchPhase::Ended || held->phase == TouchPhase::Cancelled;
        if (down && !over)
            continue;
        // Its end never arrived: forget it, as a cancel would.
        if (slot == 0) {
            finishInterruptedStroke();
            props().inStroke = false;
        }
        m_slots.release(slot);
    }
    if (inPinch && m_slots.countTouchSlots() == 0) {
        endPinch();
        inPinch = false;
    }
}

void StrokeInput::touchDown(const Touch& touch)
{
    PaintViewProperties& p = props();
    isPen = touch.type == TouchType::Pencil || p.touch3D;
    m_engine.setRendererIsPen(isPen);
    if (DynamicPen* dp = pen())
        dp->setIsPen(isPen);
    touchsequencescheduled = true;
    didmove = false;
    if (!p.fullBlock) {
        p.internalBrushType = p.brushType;
        m_engine.createBrush();
    }
    firstPosStart = firstPosAct = firstPosPrev = plainLocation(touch);
}

void StrokeInput::strokeBegin(const Touch& touch)
{
    PaintViewProperties& p = props();
    DynamicPen* dp = pen();
    if (dp)
        dp->resetForStroke();
    if (m_document)
        m_document->dropPreviousStrokes();
    firstTouch = true;
    if (p.fullBlock) {
        logDebug("I am totally blocked !!");
        return;
    }
    legalTouch = true;
    const float f = forceOf(touch);
    const float altitude = static_cast<float>(touch.altitudeAngle);
    if (dp) {
        dp->resetForce(f);
        dp->resetAngle(altitude);
    }
    p.inStroke = true;
    const Point plain = plainLocation(touch);
    sphereStroke = p.showSphere && plain.x < 700;
    literallocation = plain;
    sphereStartPending = false;
    if (sphereStroke) {
        presentPosPlain = plain;
        presentPos = sphereDocumentPosition(plain);
        location = presentPos;
        sphereStartPending = !m_engine.insphere(plain);
    } else {
        location = documentPosition(plain);
    }
    p.location = location;
    poscount = 0;
    p.internalBrushType = p.brushType;
    prevpoint1 = prevpoint2 = prevpoint3 = location;
    m_tmpstroke = StrokeRecord {};
    appendHeader();
    const float manual = dp ? dp->manual() : 0.0f;
    for (int i = 0; i < 3; ++i)
        m_tmpstroke.storeNewSample(location, f, altitude, manual);
}

void StrokeInput::appendHeader()
{
    PaintViewProperties& p = props();
    const SymmetryEngine& sym = m_engine.symmetry();
    StrokeRecord& r = m_tmpstroke;
    if (MyControls* c = controls()) {
        const Color colour = c->penFColor();
        r[StrokeField::Red] = colour.r;
        r[StrokeField::Green] = colour.g;
        r[StrokeField::Blue] = colour.b;
        r[StrokeField::Size] = c->size;
        r[StrokeField::Blur] = c->blur;
        r[StrokeField::Opacity] = c->alp;
        r[StrokeField::Shift1] = static_cast<float>(c->getCurrentShiftAt(1));
        r[StrokeField::Shift2] = static_cast<float>(c->getCurrentShiftAt(2));
        r[StrokeField::Shift3] = static_cast<float>(c->getCurrentShiftAt(3));
        r[StrokeField::ShiftIndex] = static_cast<float>(c->shiftindex);
    } else {
        r[StrokeField::Shift1] = r[StrokeField::Shift2] = r[StrokeField::Shift3] = 1;
    }
    r[StrokeField::Glow] = p.glow ? 1.0f : 0.0f;
    r[StrokeField::Brush] = static_cast<float>(p.internalBrushType);
    r[StrokeField::Layer] = static_cast<float>(m_engine.layerNumber());
    r[StrokeField::Eraser] = p.eraseMode ? 1.0f : 0.0f;
    double angle = std::atan2(sym.globalTrafo.b, sym.globalTrafo.a) + static_cast<double>(p.kalialpha) + 0.95
        + p.brushTwist;
    if (m_master && m_master->isPortrait())
        angle += std::numbers::pi / 2;
    r[StrokeField::Angle] = static_cast<float>(angle);
    r[StrokeField::FormatVersion] = static_cast<float>(StrokeRecord::kCurrentFormatVersion);
    r[StrokeField::PenFlag] = isPen ? 1.0f : 0.0f;
    if (DynamicPen* dp = pen())
        r.penRecord = dp->penData().values();
    const SymmetryRecord s = sym.additionalData();
    r.symmetryRecord.assign(s.begin(), s.end());
}

// ---------------------------------------------------------------- snapshot and recording

void StrokeInput::prepareStroke()
{
    if (MyControls* c = controls())
        (void)c->penFColor();
    m_engine.createBackup();
    if (m_document)
        m_document->clearRedoStrokes();
}

void StrokeInput::takeSnapshotIfDue(bool atMove)
{
    if (!touchsequencescheduled)
        return;
    const PaintViewProperties& p = props();
    // Only a stroke that will be recorded takes a backup: one backup per
    // recorded stroke keeps undo in step with the stroke list.
    if (!p.fullBlock && !(atMove && p.geomode) && legalTouch)
        prepareStroke();
    touchsequencescheduled = false;
}

void StrokeInput::recordStroke(bool shapeCheck)
{
    if (m_document) {
        m_document->addStroke(m_tmpstroke);
        m_document->writeStrokeData();
        m_document->setDesignMode();
        m_document->createThmb();
    }
    if (shapeCheck && props().geometryMode && m_geometry)
        m_geometry->geometryCheck(m_tmpstroke);
}

void StrokeInput::finishInterruptedStroke()
{
    if (!firstTouch || !legalTouch || touchsequencescheduled || props().fullBlock)
        return;
    firstTouch = false;
    recordStroke(false);
    legalTouch = false;
}

// ---------------------------------------------------------------- touch move

void StrokeInput::touchesMoved(const TouchSet& touches, const Event& event)
{
    PaintViewProperties& p = props();
    const double lag = (Clock::current().now() - event.timestamp) + timeCorrection;
    if (lag > 0.02 && isPen)
        return;
    if (touches.size() > 1)
        perhapsExitGeoMode = false;
    if (touches.size() > 2)
        return;
    if (touches.size() == 2 && movecounter < 4) {
        ++movecounter;
        return;
    }
    if (hypStroke) {
        m_engine.touchesMovedH(touches, event);
        return;
    }
    didmove = true;
    bool pinchFirst = false, pinchSecond = false;
    for (const auto& touch : touches) {
        const int slot = touch ? m_slots.findTouchSlot(touch.get()) : -1;
        if (slot < 0)
            continue;
        // A stroke beside the ball takes its snapshot when it reaches the ball.
        if (slot == 0 && !inPinch && touchsequencescheduled && !sphereStartPending)
            takeSnapshotIfDue(true);
        if (slot == 0 && !inPinch)
            firstPosStart = plainLocation(*touch);
        if (inPinch) {
            m_engine.setSphereDamping(0.95);
            if (slot == 0) {
                firstPosPrev = previousPlainLocation(*touch);
                firstPosAct = plainLocation(*touch);
                pinchFirst = pinchFirst || touches.size() == 1;
            } else if (slot == 1) {
                secondPosPrev = previousPlainLocation(*touch);
                secondPosAct = plainLocation(*touch);
                pinchSecond = true;
            }
        }
        if (slot == 0 && !inPinch) {
            if (pregeomode) {
                if (m_geometry)
                    m_geometry->touchesMovedGeo(touches, event);
                return;
            }
            if (p.localSymMode && p.localSymEdit) {
                touchesMovedLocal(touches, event);
                return;
            }
        }
        if (slot == 0 && !inPinch && p.inStroke) {
            bool endHandler = false;
            strokeMove(touch, event, endHandler);
            if (endHandler)
                return;
        }
    }
    // Both fingers moving in one event give one new transform.
    if (pinchFirst || pinchSecond)
        handlePinch(pinchSecond);
}

void StrokeInput::strokeMove(const std::shared_ptr<Touch>& touch, const Event& event, bool& endHandler)
{
    PaintViewProperties& p = props();
    didmove = false;
    const Point plain = plainLocation(*touch);
    if (isPen && squaredDistance(literallocation, plain) < kPenStartTolerance) {
        endHandler = true;
        return;
    }
    didmove = true;
    const Point before = previousPlainLocation(*touch);
    const float step = std::sqrt(static_cast<float>(squaredDistance(before, plain)));
    distsum += step;
    distbound += 0.1f;
    if (distbound > 3)
        distbound = 3;
    if (distsum > distbound) {
        distsum = 0;
        distbound = 0.1f;
        insphereFlag = true;
        if (!p.fullBlock && legalTouch) {
            DynamicPen* dp = pen();
            const float a = static_cast<float>(touch->altitudeAngle);
            if (dp)
                dp->setAngle(a);
            const TouchSet samples = event.coalescedTouchesForTouch(touch);
            const int n = static_cast<int>(samples.size());
            int stride = 1;
            if (m_engine.lowperf()) {
                if (n > 3)
                    stride = n / 3 + 1;
            } else if (n > 5) {
                stride = n / 5 + 1;
            }
            for (int i = 0; i < n; i += stride) {
                const Touch& t = *samples[static_cast<size_t>(i)];
                const bool first = poscount == 0 || sphereStartPending;
                const float f = forceOf(t);
                if (dp) {
                    if (first)
                        dp->resetForce(f);
                    else
                        dp->setForce(f);
                }
                m_engine.setPenAlpha(std::min(m_engine.penAlpha() * 1.2f, 1.0f));
                prevpoint3 = prevpoint2;
                prevpoint2 = prevpoint1;
                prevpoint1 = location;
                const Point tPlain = plainLocation(t);
                location = documentPosition(tPlain);
                insphereFlag = true;
                if (sphereStroke && p.showSphere) {
                    // Off the ball presentPos is no pattern point to stay near.
                    location = sphereStartPending ? sphereDocumentPosition(tPlain)
                                                  : m_engine.findNextPos(sphereDocumentPosition(tPlain), presentPos);
                    insphereFlag = m_engine.insphere(tPlain) && m_engine.insphere(presentPosPlain);
                    presentPosPlain = tPlain;
                    presentPos = location;
                }
                p.location = location;
                const float z = dp ? dp->dynamicSize() : 1.0f;
                const bool offSolid = p.showSphere && sphereStroke && !insphereFlag;
                if (!offSolid && z > 0.001f) {
                    float m = 0;
                    if (dp) {
                        dp->setManualFromSlider();
                        m = dp->manualValue();
                    }
                    if (!first) {
                        m_engine.renderLineFromPointCoalExp(prevpoint3, prevpoint2, prevpoint1, location, false, false);
                        m_tmpstroke.storeNewSample(location, f, a, m);
                    } else {
                        // The stroke starts at its first precise position (on the ball).
                        if (sphereStartPending) {
                            sphereStartPending = false;
                            takeSnapshotIfDue(true);
                        }
                        auto& s = m_tmpstroke.samples;
                        s.resize(s.size() >= 3 ? s.size() - 3 : 0);
                        prevpoint1 = prevpoint2 = prevpoint3 = location;
                        for (int k = 0; k < 3; ++k)
                            m_tmpstroke.storeNewSample(location, f, a, m);
                    }
                }
                ++poscount;
            }
        }
    }
    m_engine.relayout();
    ++poscount;
}

// ---------------------------------------------------------------- touch end and cancel

void StrokeInput::touchesEnded(const TouchSet& touches, const Event& event)
{
    PaintViewProperties& p = props();
    p.inStroke = false;
    if (hypStroke) {
        m_engine.touchesEndedH(touches, event);
        hypStroke = false;
        if (m_engine.metalEngine())
            inPinch = false;
        return;
    }
    for (const auto& touch : touches) {
        const int slot = touch ? m_slots.findTouchSlot(touch.get()) : -1;
        if (slot < 0)
            continue;
        m_slots.release(slot);
        publishTouchCount();
        if (slot == 0 && !inPinch) {
            if (p.localSymMode && p.localSymEdit) {
                touchesEndedLocal(touches, event);
                return;
            }
            if (p.geomode) {
                if (m_geometry)
                    m_geometry->touchesEndedGeo(touches, event);
                return;
            }
            strokeEnd(*touch);
        }
        if (inPinch && m_slots.countTouchSlots() == 0) {
            endPinch();
            inPinch = false;
            p.inStroke = false;
        }
    }
    if (m_master)
        m_master->checkForHints();
    // Another finger's lift ends the drawing too; the stroke keeps what it painted.
    finishInterruptedStroke();
    legalTouch = false;
}

void StrokeInput::strokeEnd(const Touch& touch)
{
    PaintViewProperties& p = props();
    p.inStroke = false;
    // Only the stroke's first end counts (a stroke cut short was recorded then).
    if (!firstTouch)
        return;
    if (sphereStartPending) {
        // Never on the ball: it painted nothing, so it takes no backup and
        // leaves no record that a replay would draw beside the ball.
        firstTouch = false;
        touchsequencescheduled = false;
        return;
    }
    takeSnapshotIfDue(false);
    firstTouch = false;
    const Point e = plainLocation(touch);
    bool pulledOver = false;
    if (!didmove && m_master)
        pulledOver = m_master->callbackForPullOver();
    if (!p.fullBlock && !pulledOver && legalTouch) {
        if (sphereStroke && p.showSphere) {
            insphereFlag = m_engine.insphere(presentPosPlain);
            location = presentPos;
        }
        const bool penNear = isPen && squaredDistance(literallocation, e) < kPenStartTolerance;
        const bool offSolid = p.showSphere && sphereStroke && !insphereFlag;
        if ((!didmove || penNear) && !wasInHint && !offSolid) {
            isPen = false;
            m_engine.setRendererIsPen(false);
            DynamicPen* dp = pen();
            if (dp)
                dp->setManualFromSlider();
            m_engine.renderLineFromPointCoalExp(location, location, location, location, false, true);
            m_tmpstroke.storeNewSample(location, forceOf(touch), static_cast<float>(touch.altitudeAngle),
                dp ? dp->manualValue() : 0.0f);
        }
    }
    if (!p.fullBlock && legalTouch)
        recordStroke(true);
}

void StrokeInput::touchesCancelled(const TouchSet& touches, const Event& event)
{
    (void)touches;
    (void)event;
    resetTouches();
}

void StrokeInput::resetTouches()
{
    props().inStroke = false;
    // What the stroke painted stays, so it joins the document.
    finishInterruptedStroke();
    firstTouch = false;
    legalTouch = false;
    hypStroke = false;
    // A cancelled pinch keeps the view the user sees.
    if (inPinch)
        endPinch();
    inPinch = false;
    m_slots.clear();
    publishTouchCount();
}

// ---------------------------------------------------------------- pinch

void StrokeInput::handlePinch(bool secondMoved)
{
    PaintViewProperties& p = props();
    SymmetryEngine& sym = m_engine.symmetry();
    const Point m0 = (firstPosStart + secondPosStart) * 0.5;
    if (p.showSphere && m0.x < 768) {
        m_engine.setPinchFingers({ firstPosStart, secondPosStart, firstPosAct, secondPosAct });
        if (secondMoved)
            m_engine.handlePinchSphere(secondPosPrev, secondPosAct);
        else
            m_engine.handlePinchSphere(firstPosPrev, firstPosAct);
        return;
    }
    UserDefaults::standard().setBool("didPinch", true);
    const StrokeInputEngine::ZoomLimits limits = m_engine.zoomLimits();
    PinchInput in;
    in.reference = sym.oldglobalTrafo;
    in.firstStart = firstPosStart;
    in.secondStart = secondPosStart;
    in.firstAct = firstPosAct;
    in.secondAct = secondPosAct;
    in.viewHeight = m_view ? m_view->frame().height() : kCanvasHeight;
    in.minscale = limits.minscale;
    in.maxscale = sym.rosetteMode ? limits.maxscaleRosette : limits.maxscale;
    in.snap = snapperOn;
    const auto t = pinchTransform(in);
    if (!t)
        return;
    sym.globalTrafo = *t;
    sym.iglobalTrafo = t->inverted();
    if (!p.fullBlock) {
        sym.calculateGridData();
        m_engine.smrelayout();
    }
}

void StrokeInput::endPinch()
{
    SymmetryEngine& sym = m_engine.symmetry();
    sym.oldglobalTrafo = sym.globalTrafo;
    sym.oldiglobalTrafo = sym.iglobalTrafo;
    if (!props().fullBlock && !m_engine.lockRelayout() && m_document)
        m_document->createThmb();
}

// ---------------------------------------------------------------- local symmetry centre

SymmetrySnapper& StrokeInput::refreshedSnapper()
{
    const PaintViewProperties& p = props();
    const SymmetryEngine& sym = m_engine.symmetry();
    m_snapper.localSymSnap = p.localSymSnap;
    m_snapper.group = sym.group;
    m_snapper.bas1 = sym.bas1;
    m_snapper.bas2 = sym.bas2;
    m_snapper.gitterdet = sym.gitterdet;
    m_snapper.globalTrafo = sym.globalTrafo;
    m_snapper.rosetteN = sym.rosetteN;
    m_snapper.rosetteMir = sym.rosetteMir;
    return m_snapper;
}

Point StrokeInput::localCentreOnScreen() const { return viewPosition(props().nibble3); }

void StrokeInput::touchesBeganLocal(const TouchSet& touches, const Event& event)
{
    (void)event;
    if (touches.empty() || !touches.front())
        return;
    PaintViewProperties& p = props();
    const Touch& t = *touches.front();
    const Point plain = plainLocation(t);
    const Point centre = localCentreOnScreen();
    const float dx = static_cast<float>(centre.x - plain.x), dy = static_cast<float>(centre.y - plain.y);
    startpos1 = p.nibble3;
    startpos = documentPosition(plain);
    geomover = 0;
    geoWasOff = false;
    localrotate = false;
    localstartangle = 0;
    localstartradiuspos = std::sqrt(dx * dx + dy * dy);
    localstartradius = p.localSymSubR;
    if (dx * dx + dy * dy > kLocalRotateDistance) {
        localrotate = true;
        localstartangle = p.localSymAng + static_cast<double>(std::atan2(dx, dy));
    } else {
        geomover = 1;
    }
}

void StrokeInput::touchesMovedLocal(const TouchSet& touches, const Event& event)
{
    (void)event;
    if (touches.empty() || !touches.front())
        return;
    PaintViewProperties& p = props();
    const Touch& t = *touches.front();
    const Point plain = plainLocation(t);
    const Point docPos = documentPosition(plain);
    if (p.localSymChangeRad) {
        const Point centre = localCentreOnScreen();
        const float r = std::sqrt(static_cast<float>(squaredDistance(centre, plain)));
        // A drag that began on the centre has no ratio to scale by.
        if (localstartradiuspos > 0)
            p.localSymSubR = static_cast<int>(std::trunc(localstartradius * r / localstartradiuspos));
    } else {
        if (geomover == 1) {
            p.nibble3 = docPos - startpos + startpos1;
            p.nibble3 = refreshedSnapper().snap(p.nibble3);
            p.localSymLineAng = m_snapper.localSymLineAng;
            p.localSymPos = p.nibble3;
        }
        if (localrotate) {
            const Point centre = localCentreOnScreen();
            const float dx = static_cast<float>(centre.x - plain.x), dy = static_cast<float>(centre.y - plain.y);
            const double phi = std::atan2(dx, dy);
            p.localSymAng = localstartangle - phi;
            p.localSymAng = refreshedSnapper().snapAngle(p.localSymAng, 4.0 * p.localSymN);
        }
    }
    m_engine.relayout();
}

void StrokeInput::touchesEndedLocal(const TouchSet&, const Event&) {}

// ---------------------------------------------------------------- SymmetryStrokeInput

bool StrokeInput::inStroke() const { return props().inStroke; }

SymmetryLocalSettings StrokeInput::localSymmetry() const
{
    const PaintViewProperties& p = props();
    SymmetryLocalSettings s;
    s.mode = p.localSymMode;
    s.order = p.localSymN;
    s.mirrors = p.localSymMir;
    s.centre = p.localSymPos;
    s.angle = p.localSymAng;
    s.subOrder = p.localSymSubN;
    s.subRadius = p.localSymSubR;
    return s;
}

} // namespace rodozidi
