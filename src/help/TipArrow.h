// The small pulsing arrow that points, outside the tip panel, at the control
// the current tip talks about. It glides between places in 25 ticks of a
// 30 Hz timer, eased in and out, and fades out on tips without an arrow.
// Phones have no rows of their own: there the arrow points from above at
// the control a page names, when the screen shows it.
#pragma once

#include "help/TipArrowTable.h"
#include "platform/core/Geometry.h"

#include <memory>
#include <optional>

namespace rodozidi {

class ImageView;
class TipHost;
class Timer;
class View;

class TipArrow {
public:
    struct Pose {
        double x { 0 }, y { 0 }, angle { 0 };
        bool operator==(const Pose&) const = default;
    };
    static constexpr double kTickInterval = 1.0 / 30;
    static constexpr double kStep = 0.04;

    TipArrow(TipHost& host, bool phone);
    ~TipArrow();
    TipArrow(const TipArrow&) = delete;
    TipArrow& operator=(const TipArrow&) = delete;

    // The container and icon, added to the host's noRotateWrapper.
    void makeViews();
    // Removes the container and forgets both views.
    void removeViews();
    View* container() const;
    ImageView* icon() const { return m_icon.get(); }

    // To the row of tip n: placed, glided, faded out, and the tool column
    // opened where the row says so.
    void moveTipArrow(int tip);
    // What an arrow that had to be moved keeps off, in window points (the tip panel).
    void setKeepClear(std::optional<Rect> inWindow) { m_keepClear = inWindow; }
    // The next ticks glide to (x, y, angle).
    void animatedMove(double x, double y, double angle);
    void startAnimation();
    void stopAnimation();
    // `ticks`: the timer's ticks since the last, so a slow frame does not slow the move.
    void tick(int ticks = 1);
    void moveBlinky(int ticks = 1);

    const Pose& current() const { return m_current; }
    const Pose& target() const { return m_target; }
    double progress() const { return m_progress; }
    bool timerRunning() const;
    // The container's transform for a pose: the turn, then the translation.
    static AffineTransform transformFor(const Pose& pose);
    // Where the arrowhead's point is for a pose, in the container's superview.
    static Point headOf(const Pose& pose);
    // The pose at `angle` whose arrowhead's point is `head`.
    static Pose poseWithHeadAt(Point head, double angle);
    // The pose of a row: the row's own where its point lies on the control,
    // else one at the row's angle that points at the control's frame (given
    // in the container's superview).
    static Pose aimedAt(const Pose& row, const std::optional<Rect>& control);

private:
    void setPoseOn(const Pose& pose);
    void moveOnPhone(int tip);
    // Fades in at the pose, glides there, or fades out.
    void showAt(bool shown, const Pose& pose);
    // The control's frame in the arrow's superview, when the screen shows it.
    std::optional<Rect> controlFrameInWrapper(HelpControl control) const;
    // The window-to-superview map of the arrow, when it has one.
    std::optional<AffineTransform> fromWindow() const;
    // An aimed pose turned, a quarter at a time, until the arrow's body keeps
    // off the other controls, the panel and the screen's edges.
    Pose clearOfOthers(const Pose& aimed, HelpControl target, const Rect& frame) const;

    TipHost& m_host;
    bool m_phone;
    std::shared_ptr<View> m_container;
    std::shared_ptr<ImageView> m_icon;
    Pose m_current, m_target;
    double m_progress { 0 };
    std::shared_ptr<Timer> m_timer;
    std::optional<Rect> m_keepClear;
    double m_startTime { 0 };
    // Fades that end after this arrow has gone do nothing.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
