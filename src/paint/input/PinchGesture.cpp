/*
 * Follows two fingers through their slots and turns their start and current positions into either
 * a new view transform or a turn of the solid. Each move is worked out from the pinch's start and
 * the transform kept in oldglobalTrafo, and endPinch then makes the result the reference for the
 * next pinch. The sequence's inPinch flag is set from begin until end or cancel.
 */
#include "paint/input/PinchGesture.h"

#include "paint/input/PinchTransform.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "symmetry/SymmetryEngine.h"

namespace rodozidi {

namespace {

constexpr double kPinchCanvasHeight = 768;
// A pinch whose start midpoint lies left of this (view points) turns the solid.
constexpr double kSolidPinchLimit = 768;

} // namespace

PinchGesture::PinchGesture(GestureContext& context, const TouchSlotTable& slots)
    : Gesture(context)
    , m_slots(slots)
{
}

// All three positions are set, so a pinch in which only the second finger moves still has a
// current position for the first.
void PinchGesture::firstFingerDown(Point plain) { m_firstPosStart = m_firstPosAct = m_firstPosPrev = plain; }

void PinchGesture::begin(const TouchPtr& touch, const TouchSet&, const Event&)
{
    m_context.sequence.inPinch = true;
    m_secondPosStart = m_secondPosAct = m_secondPosPrev = m_context.plainLocation(*touch);
}

void PinchGesture::move(const TouchPtr&, const TouchSet& touches, const Event&)
{
    // The loop only stores positions; the pinch is worked out once after it. Doing it inside would
    // pair one finger's new position with the other's old one.
    bool firstMoved = false, secondMoved = false;
    for (const auto& touch : touches) {
        const int slot = touch ? m_slots.findTouchSlot(touch.get()) : -1;
        if (slot < 0)
            continue;
        m_context.engine.setSphereDamping(0.95);
        if (slot == 0) {
            m_firstPosPrev = m_context.previousPlainLocation(*touch);
            m_firstPosAct = m_context.plainLocation(*touch);
            // The first finger drives the pinch only when it moves alone.
            firstMoved = firstMoved || touches.size() == 1;
        } else if (slot == 1) {
            m_secondPosPrev = m_context.previousPlainLocation(*touch);
            m_secondPosAct = m_context.plainLocation(*touch);
            secondMoved = true;
        }
    }
    if (firstMoved || secondMoved)
        handlePinch(secondMoved);
}

void PinchGesture::end(const TouchPtr&, const TouchSet&, const Event&)
{
    endPinch();
    m_context.sequence.inPinch = false;
}

void PinchGesture::cancel()
{
    // A cancel outside a pinch must not replace the reference transforms, so endPinch runs only
    // when one is in progress.
    if (m_context.sequence.inPinch)
        endPinch();
    m_context.sequence.inPinch = false;
}

void PinchGesture::handlePinch(bool secondMoved)
{
    PaintViewProperties& p = m_context.props();
    StrokeInputEngine& engine = m_context.engine;
    SymmetryEngine& sym = engine.symmetry();
    const Point m0 = (m_firstPosStart + m_secondPosStart) * 0.5;
    // The midpoint comes from the start positions, so the choice does not change as the fingers
    // travel. Starts at x 700 and 800 give 750, which turns a shown solid.
    if (p.showSphere && m0.x < kSolidPinchLimit) {
        engine.setPinchFingers({ m_firstPosStart, m_secondPosStart, m_firstPosAct, m_secondPosAct });
        if (secondMoved)
            engine.handlePinchSphere(m_secondPosPrev, m_secondPosAct);
        else
            engine.handlePinchSphere(m_firstPosPrev, m_firstPosAct);
        return;
    }
    UserDefaults::standard().setBool("didPinch", true);
    const StrokeInputEngine::ZoomLimits limits = engine.zoomLimits();
    PinchInput in;
    // The reference stays the same for the whole pinch, so rounding does not add up from event to
    // event, and a move never builds on the one before.
    in.reference = sym.oldglobalTrafo;
    in.firstStart = m_firstPosStart;
    in.secondStart = m_secondPosStart;
    in.firstAct = m_firstPosAct;
    in.secondAct = m_secondPosAct;
    in.viewHeight = m_context.view ? m_context.view->frame().height() : kPinchCanvasHeight;
    in.minscale = limits.minscale;
    in.maxscale = sym.rosetteMode ? limits.maxscaleRosette : limits.maxscale;
    in.snap = m_context.sequence.snapperOn;
    const auto t = pinchTransform(in);
    // With no usable transform the view keeps what the last move gave it.
    if (!t)
        return;
    sym.globalTrafo = *t;
    sym.iglobalTrafo = t->inverted();
    // The transform and its inverse are stored even while fullBlock is set; only the grid data and
    // the relayout are left out.
    if (!p.fullBlock) {
        sym.calculateGridData();
        engine.smrelayout();
    }
}

void PinchGesture::endPinch()
{
    SymmetryEngine& sym = m_context.engine.symmetry();
    // Without this step the next pinch would start from the view as it was before this one.
    sym.oldglobalTrafo = sym.globalTrafo;
    sym.oldiglobalTrafo = sym.iglobalTrafo;
    if (!m_context.props().fullBlock && !m_context.engine.lockRelayout() && m_context.document)
        m_context.document->createThmb();
}

} // namespace rodozidi
