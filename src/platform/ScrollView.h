// A view whose bounds origin (the content offset) moves over a larger content
// size: dragged with a finger or the mouse (a drag that starts on a button
// still scrolls; sliders and switches keep theirs), glided on after release,
// stretched past the edges when it bounces, resting on whole pages when
// paging. A mouse wheel or touchpad scrolls it too (a strip that only scrolls
// sideways takes the vertical wheel sideways). The delegate may move the
// resting place of a released drag. Indicators show while it moves.
#pragma once

#include "platform/core/ScrollPhysics.h"
#include "platform/View.h"

#include <memory>

namespace rodozidi {

class DisplayLink;
class PanGestureRecognizer;
class ScrollView;
class Timer;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `velocity` in offset points per second (positive: the offset grows);
    // `targetContentOffset` may be changed to where the glide should rest.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// Where a wheel event stands in a touchpad scroll (None: a mouse wheel notch).
enum class WheelPhase { None, Began, Changed, Ended, Momentum };

class ScrollView : public View {
public:
    // A wheel notch scrolls this far.
    static constexpr double kWheelStep = 40;
    // A mouse wheel that has been still this long has ended its "drag".
    static constexpr double kWheelIdle = 0.2;
    static constexpr double kAnimationDuration = 0.3;

    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    using View::setContentOffset;
    void setContentOffset(Point offset, bool animated);
    // The largest offset at rest (never negative).
    Point maximumContentOffset() const;

    bool scrollEnabled { true };
    bool pagingEnabled { false };
    bool bounces { true };
    bool alwaysBounceHorizontal { false };
    bool alwaysBounceVertical { false };
    bool showsHorizontalScrollIndicator { true };
    bool showsVerticalScrollIndicator { true };
    double decelerationRate { ScrollPhysics::kNormalDecelerationRate };

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_motion.has_value() && m_motion->glide; }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }
    void flashScrollIndicators();

    // Wheel input (from the window): `delta` is how far the offset should move.
    void scrollByWheel(Point delta, WheelPhase phase);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    void drawAboveSubviews(QPainter& painter, const Rect& rect) override;

private:
    struct Motion {
        Point from;
        Point to;
        double start { 0 };
        // A glide (exponential, time constant `time`) or a timed ease-out.
        bool glide { true };
        double time { 0 };
    };
    void pan();
    void beginDrag();
    void dragTo(Point translation);
    void endDrag(Point velocity);
    Point clamped(Point offset) const;
    void moveTo(Point offset);
    void startMotion(const Motion& motion);
    void stepMotion();
    void stopMotion();
    void keepIndicators();
    bool bouncesHorizontally() const;
    bool bouncesVertically() const;
    bool mayBeginDrag() const;
    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }

    Size m_contentSize;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    bool m_dragging { false };
    Point m_dragStart;
    std::optional<Motion> m_motion;
    std::shared_ptr<DisplayLink> m_frames;
    bool m_wheeling { false };
    std::shared_ptr<Timer> m_wheelIdle;
    Point m_wheelVelocity;
    double m_lastWheel { 0 };
    double m_indicatorsUntil { 0 };
};

} // namespace rodozidi
