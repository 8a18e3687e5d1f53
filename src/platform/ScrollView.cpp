/*
 * Scrolls by moving the content offset, driven by a pan recogniser, by the wheel or touchpad, and
 * by timed motions on a display link. Drags and wheel scrolls both finish in endDrag(), which
 * works out a resting place and starts a glide towards it. Their steps and the frames of a motion
 * go through moveTo(), which tells the delegate. One motion at most is held in m_motion, and a new
 * drag or wheel scroll stops it first.
 */
#include "platform/ScrollView.h"

#include "platform/core/Clock.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Timer.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/QtConvert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {
// A glide is over once it is this close to its resting place.
constexpr double kRestDistance = 0.5;
// Indicators stay this long after the content came to rest.
constexpr double kIndicatorLinger = 0.5;

} // namespace

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
{
    setClipsToBounds(true);
    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& r) {
        if (r.view()) // not while this view is being destroyed
            pan();
    });
    // (Sliders and switches inside keep their drags: the recogniser defers to them.)
    m_pan->shouldBegin = [this](GestureRecognizer& r) {
        return r.view() && mayBeginDrag();
    };
    addGestureRecognizer(m_pan);
}

ScrollView::~ScrollView()
{
    // A view that goes while it glides no longer keeps the window redrawing.
    if (m_motion)
        noteAnimationRunning(false);
    if (m_frames)
        m_frames->invalidate();
    if (m_wheelIdle)
        m_wheelIdle->invalidate();
}

// Negative sizes become zero. The present offset is not moved, even if the new size puts it past
// the end.
void ScrollView::setContentSize(Size size)
{
    m_contentSize = { std::max(0.0, size.width), std::max(0.0, size.height) };
    setNeedsDisplay();
}

// Content 500 high in a view 400 high gives 100; an axis whose content fits gives 0.
Point ScrollView::maximumContentOffset() const
{
    return { std::max(0.0, m_contentSize.width - bounds().width()),
             std::max(0.0, m_contentSize.height - bounds().height()) };
}

bool ScrollView::canScrollHorizontally() const { return m_contentSize.width > bounds().width(); }
bool ScrollView::canScrollVertically() const { return m_contentSize.height > bounds().height(); }
// The always-bounce flag lets content that fits be stretched, but only while `bounces` is on.
bool ScrollView::bouncesHorizontally() const { return bounces && (canScrollHorizontally() || alwaysBounceHorizontal); }
bool ScrollView::bouncesVertically() const { return bounces && (canScrollVertically() || alwaysBounceVertical); }

bool ScrollView::mayBeginDrag() const
{
    return scrollEnabled
        && (canScrollHorizontally() || canScrollVertically() || bouncesHorizontally() || bouncesVertically());
}

Point ScrollView::clamped(Point offset) const
{
    const Point max = maximumContentOffset();
    const Point now = contentOffset();
    return { canScrollHorizontally() ? std::clamp(offset.x, 0.0, max.x) : std::min(now.x, offset.x),
             canScrollVertically() ? std::clamp(offset.y, 0.0, max.y) : std::min(now.y, offset.y) };
}

void ScrollView::moveTo(Point offset)
{
    // An unchanged offset is not reported, so the delegate hears only of real moves.
    if (offset == contentOffset())
        return;
    performWithoutAnimation([&] { View::setContentOffset(offset); });
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // A motion cut short here does not send the delegate its end call.
    stopMotion();
    if (!animated) {
        moveTo(offset);
        return;
    }
    startMotion({ contentOffset(), offset, Clock::current().now(), false, kAnimationDuration });
}

// --- dragging ----------------------------------------------------------------

void ScrollView::pan()
{
    switch (m_pan->state()) {
    case GestureState::Began:
        beginDrag();
        break;
    case GestureState::Changed:
        dragTo(m_pan->translationInView(this));
        break;
    case GestureState::Ended: {
        // Applies the last of the movement first, so that endDrag() starts from where the finger
        // let go.
        dragTo(m_pan->translationInView(this));
        const Point v = m_pan->velocityInView(this);
        m_dragging = false;
        // The offset runs against the finger: an upward flick has a negative y velocity and makes
        // the offset grow.
        endDrag({ -v.x, -v.y });
        break;
    }
    case GestureState::Cancelled:
        m_dragging = false;
        // With no velocity the content only settles, back inside its range or onto a page.
        endDrag({});
        break;
    default:
        break;
    }
}

void ScrollView::beginDrag()
{
    stopMotion();
    // A view animation of the offset stops where it is shown now.
    if (presentedBounds().origin != contentOffset())
        performWithoutAnimation([&] { View::setContentOffset(presentedBounds().origin); });
    m_dragging = true;
    // Each step is worked out from this offset and the whole translation, so the rubber band is
    // applied once and does not build up from step to step.
    m_dragStart = contentOffset();
    if (auto d = delegate())
        d->scrollViewWillBeginDragging(*this);
    keepIndicators();
}

void ScrollView::dragTo(Point translation)
{
    const Point max = maximumContentOffset();
    // An axis that neither scrolls nor bounces stays where it is. Inside the range the raw offset
    // is used; past an end it is stretched by the rubber band or, without bouncing, held at the
    // end: with a maximum of 100, a raw 130 gives 100.
    const auto axis = [](double raw, double max, double now, bool scrolls, bool bounce, double length) {
        if (!scrolls && !bounce)
            return now;
        if (raw < 0)
            return bounce ? ScrollPhysics::rubberBand(raw, length) : 0.0;
        if (raw > max)
            return bounce ? max + ScrollPhysics::rubberBand(raw - max, length) : max;
        return raw;
    };
    // Dragging down by 30 from an offset of 50 asks for 20.
    const Point raw = m_dragStart - translation;
    const Point now = contentOffset();
    moveTo({ axis(raw.x, max.x, now.x, canScrollHorizontally(), bouncesHorizontally(), bounds().width()),
             axis(raw.y, max.y, now.y, canScrollVertically(), bouncesVertically(), bounds().height()) });
}

void ScrollView::endDrag(Point velocity)
{
    const Point now = contentOffset();
    const Point max = maximumContentOffset();
    // Let go while stretched past an end, the content returns with the paging time constant, not
    // the deceleration one.
    const bool outside = now.x < 0 || now.y < 0 || now.x > max.x || now.y > max.y;
    Point target;
    if (pagingEnabled) {
        target = { canScrollHorizontally() ? ScrollPhysics::pageOffset(now.x, velocity.x, bounds().width(), max.x) : 0,
                   canScrollVertically() ? ScrollPhysics::pageOffset(now.y, velocity.y, bounds().height(), max.y) : 0 };
    } else {
        // A flick that would come to rest at 900 with a maximum of 600 is aimed at 600. Content
        // let go past an end is brought back by the same clamp.
        target = { std::clamp(ScrollPhysics::restingOffset(now.x, velocity.x, decelerationRate), 0.0, max.x),
                   std::clamp(ScrollPhysics::restingOffset(now.y, velocity.y, decelerationRate), 0.0, max.y) };
    }
    // An axis that cannot move keeps its offset, which the lines above may have replaced with 0 or
    // a clamped value.
    if (!canScrollHorizontally() && !bouncesHorizontally())
        target.x = now.x;
    if (!canScrollVertically() && !bouncesVertically())
        target.y = now.y;
    if (auto d = delegate())
        d->scrollViewWillEndDragging(*this, velocity, target);
    // For less than half a point no motion is started: the delegate hears that no glide follows,
    // and the content is put in place at once.
    const bool glides = (target - now).length() >= kRestDistance;
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, glides);
    if (!glides) {
        moveTo(target);
        keepIndicators();
        return;
    }
    const double tau = pagingEnabled || outside ? ScrollPhysics::kPagingTimeConstant
                                                : ScrollPhysics::timeConstant(decelerationRate);
    startMotion({ now, target, Clock::current().now(), true, tau });
}

// --- motion on the display link ------------------------------------------------

void ScrollView::startMotion(const Motion& motion)
{
    // A new motion replaces one under way: it is still one running animation.
    const bool wasMoving = m_motion.has_value();
    m_motion = motion;
    if (!m_frames) {
        // The link holds the view weakly, so the two do not keep each other alive and a late
        // callback finds nothing to do. The view must already be owned by a shared pointer here,
        // or the weak one stays empty and no frame is stepped.
        std::weak_ptr<View> weak = weak_from_this();
        m_frames = DisplayLink::create([weak](DisplayLink&) {
            if (auto self = std::static_pointer_cast<ScrollView>(weak.lock()))
                self->stepMotion();
        });
        m_frames->setPaused(true);
        m_frames->addToRunLoop();
    }
    m_frames->setPaused(false);
    if (!wasMoving)
        noteAnimationRunning(true);
}

void ScrollView::stopMotion()
{
    // Returning here keeps the animation notes in pairs: one true when motion starts from rest,
    // one false when it stops.
    if (!m_motion)
        return;
    m_motion.reset();
    // Paused, not invalidated: this may run inside the link's own callback.
    m_frames->setPaused(true);
    noteAnimationRunning(false);
}

void ScrollView::stepMotion()
{
    if (!m_motion)
        return;
    // A copy, because stopMotion() empties m_motion before the kind of motion is read again below.
    const Motion m = *m_motion;
    const double t = Clock::current().now() - m.start;
    Point p;
    bool done;
    if (m.glide) {
        p = { ScrollPhysics::glide(m.from.x, m.to.x, m.time, t), ScrollPhysics::glide(m.from.y, m.to.y, m.time, t) };
        // A glide slows down as it nears its target, so being within half a point on both axes
        // counts as arrived; the offset is then set to the exact target.
        done = std::abs(p.x - m.to.x) < kRestDistance && std::abs(p.y - m.to.y) < kRestDistance;
    } else {
        // A duration of zero would be divided by, so it takes the curve's end and finishes on this
        // frame.
        const double f = animationCurveValue(AnimationCurve::EaseInOut, m.time > 0 ? t / m.time : 1);
        p = m.from + (m.to - m.from) * f;
        done = t >= m.time;
    }
    if (done)
        p = m.to;
    moveTo(p);
    if (!done)
        return;
    // Stopped before the delegate is told, so a new animated scroll started from its callback is
    // not cancelled here.
    stopMotion();
    keepIndicators();
    if (auto d = delegate()) {
        if (m.glide)
            d->scrollViewDidEndDecelerating(*this);
        else
            d->scrollViewDidEndScrollingAnimation(*this);
    }
}

// --- wheel and touchpad --------------------------------------------------------

void ScrollView::scrollByWheel(Point delta, WheelPhase phase)
{
    // A finger on the content wins over the wheel.
    if (!scrollEnabled || m_dragging)
        return;
    const auto begin = [this] {
        stopMotion();
        m_wheeling = true;
        m_wheelVelocity = {};
        m_lastWheel = Clock::current().now();
        if (auto d = delegate())
            d->scrollViewWillBeginDragging(*this);
    };
    // Reached from the Ended phase and from the idle timer. Whichever comes second finds
    // m_wheeling false, so one scroll is not ended twice.
    const auto end = [this](Point velocity) {
        if (m_wheelIdle)
            m_wheelIdle->invalidate();
        m_wheelIdle.reset();
        if (!m_wheeling)
            return;
        m_wheeling = false;
        endDrag(velocity);
    };
    switch (phase) {
    case WheelPhase::Momentum:
        return; // our own glide follows the end of the touchpad scroll
    case WheelPhase::Began:
        begin();
        return;
    case WheelPhase::Ended:
        end(m_wheelVelocity);
        return;
    case WheelPhase::None:
    case WheelPhase::Changed:
        break;
    }
    if (!m_wheeling)
        begin();
    // A strip that scrolls only sideways takes the vertical wheel sideways.
    if (!canScrollVertically() && canScrollHorizontally() && delta.x == 0)
        delta = { delta.y, 0 };
    const Point before = contentOffset();
    moveTo(clamped(before + delta));
    const double now = Clock::current().now();
    const double dt = now - m_lastWheel;
    // Velocity comes from the latest step alone: 12 points in 0.01 s are 1200 per second. It uses
    // the offset really reached, so pushing against an end gives 0. Plain wheel steps give 0 too
    // and leave no glide behind.
    m_wheelVelocity = phase == WheelPhase::Changed && dt > 0 ? (contentOffset() - before) * (1 / dt) : Point {};
    m_lastWheel = now;
    keepIndicators();
    if (phase == WheelPhase::None) {
        // A mouse wheel says nothing about its end: a pause ends it.
        if (m_wheelIdle)
            m_wheelIdle->invalidate();
        std::weak_ptr<View> weak = weak_from_this();
        // Each step replaces the timer, so only a pause of kWheelIdle ends the scroll. The copied
        // `end` uses this view directly, hence the test of the weak pointer first.
        m_wheelIdle = Timer::scheduled(kWheelIdle, false, [weak, end](Timer&) {
            if (weak.lock())
                end({});
        });
    }
}

// --- indicators ----------------------------------------------------------------

void ScrollView::flashScrollIndicators() { keepIndicators(); }

// Asks for one redraw now and one at the deadline; without the second, the bars would stay in the
// last picture. If a later call has moved the deadline, the earlier redraw simply draws them
// again.
void ScrollView::keepIndicators()
{
    m_indicatorsUntil = Clock::current().now() + kIndicatorLinger;
    setNeedsDisplay();
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().schedule(m_indicatorsUntil, [weak] {
        if (auto self = weak.lock())
            self->setNeedsDisplay();
    });
}

void ScrollView::drawAboveSubviews(QPainter& painter, const Rect& b)
{
    const bool moving = m_dragging || m_motion || m_wheeling;
    if (!moving && Clock::current().now() >= m_indicatorsUntil)
        return;
    constexpr double kInset = 3, kThickness = 2.5, kMinimumLength = 36;
    const Point max = maximumContentOffset();
    // Length and place along one edge; shorter while stretched past an end.
    const auto bar = [&](double offset, double maxOffset, double visible, double content, double track) {
        // The bar takes the visible share of its track. With a track of 394 and 400 visible,
        // content of 1600 gives 98.5; content of 16000 would give 9.85 and is raised to 36.
        double length = std::max(kMinimumLength, track * visible / content);
        if (offset < 0)
            length += offset;
        else if (offset > maxOffset)
            length -= offset - maxOffset;
        // Stretching may shrink the bar below the usual minimum, but not under 5, twice its
        // thickness.
        length = std::max(kThickness * 2, std::min(length, track));
        // The place is a share of the free track: offset 300 of 1200 puts a 98.5 bar about 73.9
        // along a track of 394. Clamping holds it at the end while stretched.
        const double f = maxOffset > 0 ? std::clamp(offset / maxOffset, 0.0, 1.0) : 0;
        return std::pair { f * (track - length), length };
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.5, 0.5, 0.5, 0.85));
    // With two bars each track is 5.5 shorter, so they do not meet in the corner.
    const bool both = canScrollHorizontally() && canScrollVertically();
    if (showsVerticalScrollIndicator && canScrollVertically()) {
        const double track = b.height() - 2 * kInset - (both ? kThickness + kInset : 0);
        const auto [at, length] = bar(b.minY(), max.y, b.height(), m_contentSize.height, track);
        // The bounds start at the content offset, so adding their origin keeps the bar in place on
        // screen while the content moves.
        painter.drawRoundedRect(QRectF(b.maxX() - kInset - kThickness, b.minY() + kInset + at, kThickness, length),
                                kThickness / 2, kThickness / 2);
    }
    if (showsHorizontalScrollIndicator && canScrollHorizontally()) {
        const double track = b.width() - 2 * kInset - (both ? kThickness + kInset : 0);
        const auto [at, length] = bar(b.minX(), max.x, b.width(), m_contentSize.width, track);
        painter.drawRoundedRect(QRectF(b.minX() + kInset + at, b.maxY() - kInset - kThickness, length, kThickness),
                                kThickness / 2, kThickness / 2);
    }
}

} // namespace rodozidi
