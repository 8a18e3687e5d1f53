// The small pulsing arrow that points, outside the tip panel, at the control
// the current tip talks about. It glides between places in 25 ticks of a
// 30 Hz timer, eased in and out, and fades out on tips without an arrow.
// Phones have no rows of their own, so they show no arrow.
#pragma once

#include "help/TipArrowTable.h"
#include "platform/core/Geometry.h"

#include <memory>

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

private:
    void setPoseOn(const Pose& pose);

    TipHost& m_host;
    bool m_phone;
    std::shared_ptr<View> m_container;
    std::shared_ptr<ImageView> m_icon;
    Pose m_current, m_target;
    double m_progress { 0 };
    std::shared_ptr<Timer> m_timer;
    double m_startTime { 0 };
    // Fades that end after this arrow has gone do nothing.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
