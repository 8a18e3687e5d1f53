/*
 * Keeps a table of the fingers that are down and sends their events to gestures. The touch that
 * gets slot 0 picks a gesture by the current mode, and that gesture receives the slot's moves and
 * its end. A begin resets the shared sequence flags before any routing, a move has to pass a
 * filter first, and a lift frees the slot before the gesture hears of it. Two shared flags
 * override the slot 0 route: hypStroke sends moves and ends to the disc, inPinch sends moves to
 * the pinch.
 */
#include "paint/input/StrokeInput.h"

#include "pen/DynamicPen.h"
#include "platform/core/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "symmetry/SymmetryEngine.h"

#include <algorithm>

namespace rodozidi {

namespace {

// A pencil move event later than this (seconds) is dropped.
constexpr double kLatePencilEvent = 0.02;
// Two-finger move events swallowed after a touch begin.
constexpr int kTwoFingerMovesIgnored = 4;
// On the solid view, touches left of this (view points) draw on the solid.
constexpr double kSolidRight = 700;

} // namespace

StrokeInput::StrokeInput(StrokeInputEngine& engine)
    : m_engine(engine)
    , m_context(engine, *this)
    , m_stroke(m_context, *this)
    , m_solidStroke(m_context, *this)
    , m_shapeEdit(m_context)
    , m_localCentre(m_context, *this)
    , m_pinch(m_context, m_slots)
    , m_disc(m_context)
{
    // Comes last, when all gestures are built, because from here on the engine may ask this object
    // about the stroke and the local symmetry.
    m_engine.attachStrokeInput(this);
}

StrokeInput::~StrokeInput() { m_engine.detachStrokeInput(this); }

void StrokeInput::setView(const View* view)
{
    m_context.view = view;
    m_engine.setTouchView(view);
}

void StrokeInput::publishTouchCount() { m_engine.setActiveTouchCount(m_slots.countTouchSlots()); }

// ---------------------------------------------------------------- touch begin

void StrokeInput::touchesBegan(const TouchSet& touches, const Event& event)
{
    // Must precede the disc test: it clears hypStroke, which would otherwise wipe what a gesture's
    // begin had set.
    startTouchEvent(event);
    if (m_disc.startsOn(touches)) {
        m_disc.begin(nullptr, touches, event);
        return;
    }
    prepareCanvasTouch();
    for (const auto& touch : touches) {
        // A touch that already holds a slot is skipped, so one reported twice cannot start a
        // second gesture.
        if (!touch || m_slots.findTouchSlot(touch.get()) >= 0)
            continue;
        if (claimTouch(touch, touches, event))
            break;
    }
    publishTouchCount();
}

// What every touch begin does before the touches are routed.
void StrokeInput::startTouchEvent(const Event& event)
{
    m_context.updateViewCorrection();
    timeCorrection = event.timestamp - Clock::current().now();
    // Runs before new touches claim slots, so a finger whose end got lost does not keep slot 0
    // from the next one.
    dropLostTouches(event);
    StrokeInputMaster* master = m_context.master;
    if (master)
        master->emptyTrashSymbol();
    movecounter = 0;
    snapperOn = UserDefaults::standard().boolForKey("snapper");
    // The capture is one for both stroke kinds: the plane's gesture serves.
    m_stroke.interrupt();
    wasInHint = master && master->hasHint();
    if (wasInHint)
        master->hideHint();
    hypStroke = false;
    props().inStroke = false;
}

void StrokeInput::dropLostTouches(const Event& event)
{
    const TouchSet& all = event.allTouches();
    if (all.empty())
        return; // the event does not say what is down
    for (int slot = 0; slot < TouchSlotTable::kSlots; ++slot) {
        const auto& held = m_slots.at(slot);
        if (!held)
            continue;
        // Touches are matched by object identity; one that is still listed but already ended or
        // cancelled counts as lost too.
        const bool down = std::find(all.begin(), all.end(), held) != all.end();
        const bool over = held->phase == TouchPhase::Ended || held->phase == TouchPhase::Cancelled;
        if (down && !over)
            continue;
        // Its end never arrived: forget it, as a cancel would.
        if (slot == 0)
            m_firstFinger->cancel();
        m_slots.release(slot);
    }
    if (inPinch && m_slots.countTouchSlots() == 0)
        m_pinch.cancel();
}

// A touch on the canvas (not the disc): the pen state, the drawing context,
// the solid's touch and the layer button.
void StrokeInput::prepareCanvasTouch()
{
    StrokeInputMaster* master = m_context.master;
    m_context.ctrs = master ? master->myControls() : nullptr;
    m_engine.makeContextCurrent();
    m_engine.beginSphereTouch();
    if (!props().iPhone && master)
        master->communicateLayer();
}

bool StrokeInput::claimTouch(const std::shared_ptr<Touch>& touch, const TouchSet& touches, const Event& event)
{
    // The slot is taken even during a pinch, so an extra finger has to lift as well before the
    // pinch ends.
    const int slot = m_slots.claimTouchSlot(touch);
    if (inPinch)
        return false;
    // A second finger starts a pinch only while no move has been accepted since the first came
    // down; after that it holds a slot but starts nothing.
    if (slot == 1 && !didmove) {
        m_pinch.begin(touch, touches, event);
        return false;
    }
    if (slot != 0)
        return false;
    // Pen state and brush are set before the gesture's begin, which may already draw with them.
    firstFingerDown(*touch);
    m_firstFinger = &gestureForFirstFinger(*touch);
    m_firstFinger->begin(touch, touches, event);
    return m_firstFinger->takesWholeEvent();
}

void StrokeInput::firstFingerDown(const Touch& touch)
{
    PaintViewProperties& p = props();
    isPen = touch.type == TouchType::Pencil || p.touch3D;
    m_engine.setRendererIsPen(isPen);
    if (DynamicPen* dp = m_context.pen())
        dp->setIsPen(isPen);
    didmove = false;
    // With fullBlock set, the brush in use stays as it is.
    if (!p.fullBlock) {
        p.internalBrushType = p.brushType;
        m_engine.createBrush();
    }
    // The pinch learns the first finger's position now, since its begin is called later with the
    // second touch.
    m_pinch.firstFingerDown(m_context.plainLocation(touch));
}

// The order of the tests is the priority: shape editing beats the local centre, which beats the
// solid. With the solid shown, a touch at x = 699 draws on it and one at x = 700 on the plane.
Gesture& StrokeInput::gestureForFirstFinger(const Touch& touch)
{
    const PaintViewProperties& p = props();
    if (p.geomode)
        return m_shapeEdit;
    if (p.localSymMode && p.localSymEdit)
        return m_localCentre;
    if (p.showSphere && m_context.plainLocation(touch).x < kSolidRight)
        return m_solidStroke;
    return m_stroke;
}

// ---------------------------------------------------------------- touch move

void StrokeInput::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (!acceptMoveEvent(touches, event))
        return;
    if (hypStroke) {
        m_disc.move(nullptr, touches, event);
        return;
    }
    // Set only after the filter, so a dropped move still leaves a second finger free to start a
    // pinch.
    didmove = true;
    if (inPinch) {
        m_pinch.move(nullptr, touches, event);
        return;
    }
    for (const auto& touch : touches) {
        if (touch && m_slots.findTouchSlot(touch.get()) == 0) {
            moveFirstFinger(touch, touches, event);
            return;
        }
    }
}

// Late pencil events, three-finger moves and the first few two-finger moves
// after a touch begin do nothing.
bool StrokeInput::acceptMoveEvent(const TouchSet& touches, const Event& event)
{
    // timeCorrection cancels the offset between the two clocks as measured at the last begin. A
    // begin stamped 100.00 and handled at 105.00 gives -5; a move stamped 100.10 and handled at
    // 105.13 then lags 5.03 - 5 = 0.03, too late for a pen.
    const double lag = (Clock::current().now() - event.timestamp) + timeCorrection;
    if (lag > kLatePencilEvent && isPen)
        return false;
    if (touches.size() > 1)
        perhapsExitGeoMode = false;
    if (touches.size() > 2)
        return false;
    // The counter restarts at each touch begin: four two-finger moves are swallowed and the fifth
    // goes through.
    if (touches.size() == 2 && movecounter < kTwoFingerMovesIgnored) {
        ++movecounter;
        return false;
    }
    return true;
}

void StrokeInput::moveFirstFinger(const std::shared_ptr<Touch>& touch, const TouchSet& touches, const Event& event)
{
    m_pinch.followFirstFinger(m_context.plainLocation(*touch));
    m_firstFinger->move(touch, touches, event);
}

// ---------------------------------------------------------------- touch end and cancel

void StrokeInput::touchesEnded(const TouchSet& touches, const Event& event)
{
    props().inStroke = false;
    if (hypStroke) {
        m_disc.end(nullptr, touches, event);
        return;
    }
    // A gesture that takes the whole event returns early, which skips the hint check and
    // stopDrawing below.
    for (const auto& touch : touches)
        if (liftTouch(touch, touches, event))
            return;
    if (m_context.master)
        m_context.master->checkForHints();
    // Another finger's lift ends the drawing too; the stroke keeps what it painted.
    m_stroke.stopDrawing();
}

bool StrokeInput::liftTouch(const std::shared_ptr<Touch>& touch, const TouchSet& touches, const Event& event)
{
    const int slot = touch ? m_slots.findTouchSlot(touch.get()) : -1;
    if (slot < 0)
        return false;
    // Released before the gesture ends, so the count tested below no longer includes this finger.
    m_slots.release(slot);
    publishTouchCount();
    if (slot == 0 && !inPinch) {
        m_firstFinger->end(touch, touches, event);
        if (m_firstFinger->takesWholeEvent())
            return true;
    }
    // Lifting one of two pinching fingers leaves a count of 1 and ends nothing; the second lift
    // brings it to 0 and ends the pinch.
    if (inPinch && m_slots.countTouchSlots() == 0)
        m_pinch.end(touch, touches, event);
    return false;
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
    // Called even when no gesture is running, as m_firstFinger keeps pointing to the last one
    // chosen; cancel must therefore cope with being idle.
    m_firstFinger->cancel();
    hypStroke = false;
    m_pinch.cancel();
    m_slots.clear();
    publishTouchCount();
}

// ---------------------------------------------------------------- SymmetryStrokeInput

bool StrokeInput::inStroke() const { return props().inStroke; }

// Built from the properties at each call, so a changed setting shows in the next answer.
SymmetryLocalSettings StrokeInput::localSymmetry() const
{
    const PaintViewProperties& p = props();
    return { .mode = p.localSymMode, .order = static_cast<double>(p.localSymN), .mirrors = p.localSymMir,
        .centre = p.localSymPos, .angle = p.localSymAng, .subOrder = static_cast<double>(p.localSymSubN),
        .subRadius = static_cast<double>(p.localSymSubR) };
}

} // namespace rodozidi
