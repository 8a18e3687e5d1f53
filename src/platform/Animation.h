// View animations: animate() sets model values at once and lets the presented
// values follow over time on the clock. Nested calls inside the changes make
// their own animations; a property animated again starts from what is shown
// at that moment, and the interrupted block's completion runs with
// finished = false. Completions run on the main run loop, never inside a setter.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/RunLoop.h"

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace rodozidi {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Progress through the curve for time fraction t in [0, 1].
double animationCurveValue(AnimationCurve curve, double t);

using AnimationCompletion = std::function<void(bool finished)>;

void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
             AnimationCompletion completion = {});
void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion = {});
// Changes inside run without animation even within an animate() block.
void performWithoutAnimation(const std::function<void()>& changes);

// True while any animation block is still running (the window keeps drawing).
bool animationsRunning();
// Layer animations and scrolling count themselves in and out here, so that
// the window keeps drawing while they run.
void noteAnimationRunning(bool running);

// --- used by View ------------------------------------------------------------

enum class AnimatedProperty { Alpha, Center, Bounds, Transform, BackgroundColor, Count };
using AnimatedValue = std::variant<double, Point, Rect, AffineTransform, Color>;

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double f);

class AnimationTransaction;

struct PropertyAnimation {
    AnimatedValue from;
    AnimatedValue to;
    double begin { 0 };
    double duration { 0 };
    AnimationCurve curve { AnimationCurve::EaseInOut };
    std::shared_ptr<AnimationTransaction> transaction;

    // Fraction of the way shown at `now` (0 before the delay ends).
    double progress(double now) const;
};

class AnimationTransaction : public std::enable_shared_from_this<AnimationTransaction> {
public:
    // The innermost animate() block on this thread, or null.
    static AnimationTransaction* current();

    AnimationTransaction(double duration, double delay, AnimationCurve curve, AnimationCompletion completion);
    ~AnimationTransaction();

    double duration() const { return m_duration; }
    double begin() const { return m_begin; }
    AnimationCurve curve() const { return m_curve; }

    void addAnimation(View& view, AnimatedProperty property);
    void animationInterrupted();
    // Called once the changes block has run.
    void commit();

private:
    void finish();

    double m_duration;
    double m_begin;
    AnimationCurve m_curve;
    AnimationCompletion m_completion;
    struct Entry {
        std::weak_ptr<View> view;
        AnimatedProperty property;
    };
    std::vector<Entry> m_entries;
    int m_pending { 0 };
    bool m_interrupted { false };
    bool m_committed { false };
    bool m_done { false };
    bool m_counted { false };
    RunLoop::TaskId m_endTask { 0 };

    friend void animate(double, double, AnimationCurve, const std::function<void()>&, AnimationCompletion);
    friend void performWithoutAnimation(const std::function<void()>&);
};

} // namespace rodozidi
