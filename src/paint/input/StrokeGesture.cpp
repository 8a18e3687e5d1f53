/*
 * Turns one touch into a recorded stroke. begin fills the record's header and start samples, move
 * thins out the touch's samples, draws them and appends them, and end adds a dot for a tap and
 * hands the record to the document. The state lives in the shared StrokeCapture, and subclasses
 * change only how positions are found, through placeStart, placeSample and settleEnd. The backup
 * has to come before the first drawing. A stroke cut short is recorded by finishInterruptedStroke,
 * after which the touch's own end records nothing more.
 */
#include "paint/input/StrokeGesture.h"

#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

// Pencil start tolerance, squared view points.
constexpr double kPenStartTolerance = 7;
// The start samples: the record begins with its first position three times.
constexpr int kStartSamples = 3;

double squaredDistance(Point a, Point b)
{
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Every how many coalesced samples one is taken: at most five a move (three
// on a slow device).
int sampleStride(int count, bool slowDevice)
{
    const int most = slowDevice ? 3 : 5;
    // With 12 samples and a limit of 5 the stride is 12 / 5 + 1 = 3, which takes samples 0, 3, 6
    // and 9.
    return count > most ? count / most + 1 : 1;
}

} // namespace

StrokeGesture::StrokeGesture(GestureContext& context, StrokeCapture& capture)
    : Gesture(context)
    , m_capture(capture)
{
}

// ---------------------------------------------------------------- begin

void StrokeGesture::begin(const TouchPtr& touch, const TouchSet&, const Event&)
{
    PaintViewProperties& p = m_context.props();
    StrokeCapture& c = m_capture;
    DynamicPen* dp = m_context.pen();
    c.touchsequencescheduled = true;
    if (dp)
        dp->resetForStroke();
    if (m_context.document)
        m_context.document->dropPreviousStrokes();
    c.firstTouch = true;
    if (p.fullBlock) {
        logDebug("I am totally blocked !!");
        return;
    }
    c.legalTouch = true;
    const float f = GestureContext::forceOf(*touch);
    const float altitude = static_cast<float>(touch->altitudeAngle);
    if (dp) {
        dp->resetForce(f);
        dp->resetAngle(altitude);
    }
    p.inStroke = true;
    const Point plain = m_context.plainLocation(*touch);
    c.literallocation = plain;
    // Cleared before placeStart, because a solid stroke that begins beside the ball sets it again
    // there.
    c.sphereStartPending = false;
    placeStart(plain);
    // The stroke draws where its samples say, so its replay draws it alike.
    c.location = StrokeSample::storedPosition(c.location);
    p.location = c.location;
    c.poscount = 0;
    // Copied before appendHeader, which writes this value into the record as the stroke's brush.
    p.internalBrushType = p.brushType;
    c.prevpoint1 = c.prevpoint2 = c.prevpoint3 = c.location;
    c.record = StrokeRecord {};
    appendHeader();
    const float manual = dp ? dp->manual() : 0.0f;
    // These stand for the touch-down point. A tap keeps them, and restartAt replaces them when the
    // stroke gets a more precise start.
    for (int i = 0; i < kStartSamples; ++i)
        c.record.storeNewSample(c.location, f, altitude, manual);
}

void StrokeGesture::placeStart(Point plain)
{
    m_capture.sphereStroke = false;
    m_capture.location = m_context.documentPosition(plain);
}

void StrokeGesture::appendHeader()
{
    // Runs once, at touch-down, so a later change of colour, layer or view rotation does not reach
    // this stroke's record.
    const PaintViewProperties& p = m_context.props();
    const SymmetryEngine& sym = m_context.engine.symmetry();
    StrokeRecord& r = m_capture.record;
    if (MyControls* c = m_context.controls()) {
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
        // Without controls only the shifts are set here; colour, size, blur and opacity keep the
        // values of a fresh record.
        r[StrokeField::Shift1] = r[StrokeField::Shift2] = r[StrokeField::Shift3] = 1;
    }
    r[StrokeField::Glow] = p.glow ? 1.0f : 0.0f;
    r[StrokeField::Brush] = static_cast<float>(p.internalBrushType);
    r[StrokeField::Layer] = static_cast<float>(m_context.engine.layerNumber());
    r[StrokeField::Eraser] = p.eraseMode ? 1.0f : 0.0f;
    double angle = std::atan2(sym.globalTrafo.b, sym.globalTrafo.a) + static_cast<double>(p.kalialpha) + 0.95
        + p.brushTwist;
    if (m_context.master && m_context.master->isPortrait())
        angle += std::numbers::pi / 2;
    r[StrokeField::Angle] = static_cast<float>(angle);
    r[StrokeField::FormatVersion] = static_cast<float>(StrokeRecord::kCurrentFormatVersion);
    r[StrokeField::PenFlag] = m_context.sequence.isPen ? 1.0f : 0.0f;
    if (DynamicPen* dp = m_context.pen())
        r.penRecord = dp->penData().values();
    const SymmetryRecord s = sym.additionalData();
    r.symmetryRecord.assign(s.begin(), s.end());
}

// ---------------------------------------------------------------- moves

void StrokeGesture::move(const TouchPtr& touch, const TouchSet& touches, const Event& event)
{
    // A solid stroke beside the ball takes its snapshot when it reaches the ball.
    if (!m_capture.sphereStartPending)
        takeSnapshotIfDue();
    // The snapshot above comes first, so it is settled even when the shape editor takes this move.
    if (m_context.shapeEditTakesMove(touches, event))
        return;
    if (m_context.props().inStroke)
        strokeMove(touch, event);
}

void StrokeGesture::takeSnapshotIfDue()
{
    if (!m_capture.touchsequencescheduled)
        return;
    // Only a stroke that will be recorded takes a backup, whatever mode came
    // on since it began: one backup per recorded stroke keeps undo in step
    // with the stroke list.
    if (recordable())
        prepareStroke();
    // Cleared so that later moves and the end take no second backup. finishInterruptedStroke also
    // reads it: while it is still set, the stroke is not recorded.
    m_capture.touchsequencescheduled = false;
}

void StrokeGesture::prepareStroke()
{
    if (MyControls* c = m_context.controls())
        (void)c->penFColor();
    // The backup must show the layer without the stroke, so this runs before any of it is drawn. A
    // new stroke also makes the undone ones impossible to redo.
    m_context.engine.createBackup();
    if (m_context.document)
        m_context.document->clearRedoStrokes();
}

void StrokeGesture::strokeMove(const std::shared_ptr<Touch>& touch, const Event& event)
{
    const Point plain = m_context.plainLocation(*touch);
    // Judged anew at each move. A finger counts as moved at once; a pencil has to leave the
    // tolerance: 2 and 1 points away give 5, still at the start, while 2 and 2 give 8, moved.
    m_context.sequence.didmove = !penStillAtStart(plain);
    if (!m_context.sequence.didmove)
        return;
    // The distance test comes first because it also updates the travel sums, which have to run on
    // even while the stroke is not recordable.
    if (passedDistanceThreshold(*touch) && recordable())
        captureSamples(touch, event);
    m_context.engine.relayout();
    // Counts the move even if it gave no sample. So a plane stroke is restarted only when its
    // first counted move is taken; otherwise it is drawn on from the touch-down point.
    ++m_capture.poscount;
}

bool StrokeGesture::penStillAtStart(Point plain) const
{
    return m_context.sequence.isPen && squaredDistance(m_capture.literallocation, plain) < kPenStartTolerance;
}

// Small moves add up: a move is taken once the travel since the last taken
// one outgrows a bound that grows by a tenth per quiet event, up to 3.
bool StrokeGesture::passedDistanceThreshold(const Touch& touch)
{
    StrokeCapture& c = m_capture;
    const Point before = m_context.previousPlainLocation(touch);
    const Point now = m_context.plainLocation(touch);
    // This adds up the path travelled, not the distance from the last taken point. With events of
    // 0.18 points, the first gives 0.18 against a bound of 0.2 and waits; the second gives 0.36
    // against 0.3 and is taken.
    c.distsum += std::sqrt(static_cast<float>(squaredDistance(before, now)));
    c.distbound = std::min(c.distbound + 0.1f, 3.0f);
    if (!(c.distsum > c.distbound))
        return false;
    c.distsum = 0;
    c.distbound = 0.1f;
    c.insphereFlag = true;
    return true;
}

void StrokeGesture::captureSamples(const std::shared_ptr<Touch>& touch, const Event& event)
{
    // One altitude, that of the event's touch, serves all its coalesced samples, while force is
    // read from each sample. An event without coalesced samples captures nothing.
    const float altitude = static_cast<float>(touch->altitudeAngle);
    if (DynamicPen* dp = m_context.pen())
        dp->setAngle(altitude);
    const TouchSet samples = event.coalescedTouchesForTouch(touch);
    const int n = static_cast<int>(samples.size());
    const int stride = sampleStride(n, m_context.engine.lowperf());
    for (int i = 0; i < n; i += stride)
        captureSample(*samples[static_cast<size_t>(i)], altitude);
}

void StrokeGesture::captureSample(const Touch& sample, float altitude)
{
    StrokeCapture& c = m_capture;
    StrokeInputEngine& engine = m_context.engine;
    DynamicPen* dp = m_context.pen();
    // While the start is pending every sample counts as first, so the one that reaches the ball
    // goes to restartAt even though poscount is already past 0.
    const bool first = c.poscount == 0 || c.sphereStartPending;
    const float f = GestureContext::forceOf(sample);
    if (dp) {
        if (first)
            dp->resetForce(f);
        else
            dp->setForce(f);
    }
    // Raises the pen's alpha by a fifth per sample up to full: 0.5 becomes 0.6, 0.72, 0.864 and
    // then 1.
    engine.setPenAlpha(std::min(engine.penAlpha() * 1.2f, 1.0f));
    // Shifted oldest first, and before placeSample overwrites location; in another order one point
    // would be copied over the others.
    c.prevpoint3 = c.prevpoint2;
    c.prevpoint2 = c.prevpoint1;
    c.prevpoint1 = c.location;
    placeSample(m_context.plainLocation(sample));
    c.location = StrokeSample::storedPosition(c.location);
    m_context.props().location = c.location;
    const float size = dp ? dp->dynamicSize() : 1.0f;
    // A sample off the ball or with almost no size still moves the position history on, but is
    // neither drawn nor stored.
    if (!offSolid() && size > 0.001f) {
        float manual = 0;
        if (dp) {
            dp->setManualFromSlider();
            manual = dp->manualValue();
        }
        if (first)
            restartAt(f, altitude, manual);
        else
            drawSegment(f, altitude, manual);
    }
    ++c.poscount;
}

void StrokeGesture::placeSample(Point plain)
{
    m_capture.location = m_context.documentPosition(plain);
    m_capture.insphereFlag = true;
}

// The stroke starts at its first precise position (on the ball): the start
// samples are replaced.
void StrokeGesture::restartAt(float force, float altitude, float manual)
{
    StrokeCapture& c = m_capture;
    if (c.sphereStartPending) {
        // move held the snapshot back while the start was pending. It is taken now, before the
        // first segment on the ball is drawn.
        c.sphereStartPending = false;
        takeSnapshotIfDue();
    }
    auto& s = c.record.samples;
    // The test keeps the unsigned subtraction from wrapping: a list shorter than three is simply
    // emptied.
    s.resize(s.size() >= kStartSamples ? s.size() - kStartSamples : 0);
    // The history collapses to this point, so the next segment starts here and not at the
    // touch-down position.
    c.prevpoint1 = c.prevpoint2 = c.prevpoint3 = c.location;
    for (int k = 0; k < kStartSamples; ++k)
        c.record.storeNewSample(c.location, force, altitude, manual);
}

void StrokeGesture::drawSegment(float force, float altitude, float manual)
{
    StrokeCapture& c = m_capture;
    // After a restart at A, samples B, C and D give the calls A A A B, then A A B C, then A B C D.
    // The same position is then stored, so the record matches what was drawn.
    m_context.engine.renderLineFromPointCoalExp(c.prevpoint3, c.prevpoint2, c.prevpoint1, c.location, false, false);
    c.record.storeNewSample(c.location, force, altitude, manual);
}

// ---------------------------------------------------------------- end

void StrokeGesture::end(const TouchPtr& touch, const TouchSet&, const Event&)
{
    StrokeCapture& c = m_capture;
    // Cleared before the test below, so it goes off even when the stroke was already recorded as
    // cut short.
    m_context.props().inStroke = false;
    // Only the stroke's first end counts (a stroke cut short was recorded then).
    if (!c.firstTouch)
        return;
    if (c.sphereStartPending) {
        // Never on the ball: it painted nothing, so it takes no backup and
        // leaves no record that a replay would draw beside the ball.
        c.firstTouch = false;
        c.touchsequencescheduled = false;
        return;
    }
    // A tap has had no move to take its snapshot, so it is taken here, before the dot is painted.
    takeSnapshotIfDue();
    c.firstTouch = false;
    StrokeInputMaster* master = m_context.master;
    // A tap that only closed a side box draws nothing.
    const bool pulledOver = !m_context.sequence.didmove && master && master->callbackForPullOver();
    if (!pulledOver && recordable())
        paintDotIfTap(*touch);
    // Comes after the dot, so that the dot's sample is part of the record.
    if (recordable())
        recordStroke(true);
}

// legalTouch is settled at touch-down, but fullBlock can change during the stroke, so this is
// asked again at each step.
bool StrokeGesture::recordable() const { return !m_context.props().fullBlock && m_capture.legalTouch; }

bool StrokeGesture::offSolid() const
{
    // A stroke that began on the plane, or whose solid view has since been left, is never off the
    // solid.
    return m_context.props().showSphere && m_capture.sphereStroke && !m_capture.insphereFlag;
}

void StrokeGesture::paintDotIfTap(const Touch& touch)
{
    const TouchSequence& seq = m_context.sequence;
    // Comes before the offSolid test, because a solid stroke refreshes its location and
    // insphereFlag here from its latest position.
    settleEnd();
    const bool penNear = penStillAtStart(m_context.plainLocation(touch));
    if ((!seq.didmove || penNear) && !seq.wasInHint && !offSolid())
        paintDot(touch);
}

void StrokeGesture::paintDot(const Touch& touch)
{
    const Point at = m_capture.location;
    // The pencil test in paintDotIfTap has already used isPen by now, and the record's pen flag
    // was written at touch-down, so clearing it changes neither.
    m_context.sequence.isPen = false;
    m_context.engine.setRendererIsPen(false);
    DynamicPen* dp = m_context.pen();
    if (dp)
        dp->setManualFromSlider();
    // Four equal points with the last argument true ask for a single dot; drawSegment passes false
    // there.
    m_context.engine.renderLineFromPointCoalExp(at, at, at, at, false, true);
    m_capture.record.storeNewSample(at, GestureContext::forceOf(touch), static_cast<float>(touch.altitudeAngle),
        dp ? dp->manualValue() : 0.0f);
}

void StrokeGesture::recordStroke(bool shapeCheck)
{
    if (StrokeInputDocument* d = m_context.document) {
        d->addStroke(m_capture.record);
        d->writeStrokeData();
        d->setDesignMode();
        d->createThmb();
    }
    // Only a normal end asks for the shape check. A stroke cut short passes false and is recorded
    // as drawn.
    if (shapeCheck && m_context.props().geometryMode && m_context.geometry)
        m_context.geometry->geometryCheck(m_capture.record);
}

// ---------------------------------------------------------------- cut short

void StrokeGesture::finishInterruptedStroke()
{
    StrokeCapture& c = m_capture;
    // Nothing is recorded if the stroke has already ended, began while blocked, or still waits for
    // its snapshot. In that last case it has drawn nothing and taken no backup, so recording it
    // would put undo out of step.
    if (!c.firstTouch || !c.legalTouch || c.touchsequencescheduled || m_context.props().fullBlock)
        return;
    // Makes the touch's later end return early, so the stroke is not recorded twice.
    c.firstTouch = false;
    recordStroke(false);
    c.legalTouch = false;
}

void StrokeGesture::stopDrawing()
{
    // Has to run while legalTouch is still set, or the stroke would be dropped unrecorded.
    // Clearing the flag afterwards stops further samples from being captured.
    finishInterruptedStroke();
    m_capture.legalTouch = false;
}

void StrokeGesture::interrupt()
{
    // Unlike cancel, this leaves inStroke alone: moves may still arrive and relayout, but capture
    // nothing.
    stopDrawing();
    m_context.engine.resetStrokeRenderState();
    m_capture.distsum = 0;
    m_capture.distbound = 0.1f;
    m_capture.sphereStroke = false;
}

void StrokeGesture::cancel()
{
    m_context.props().inStroke = false;
    stopDrawing();
    // Cleared even when nothing was recorded, so an end that still arrives does nothing but reset
    // inStroke.
    m_capture.firstTouch = false;
}

} // namespace rodozidi
