/*
 * Runs view animations as transactions. animate() pushes a transaction on a per-thread stack, runs
 * the changes so that setters can register with the innermost block, pops it and commits it. The
 * commit schedules one end task on the main run loop, which clears the view slots the transaction
 * still owns and finishes it; if every entry is interrupted before that, it finishes early.
 * Completions are posted, not called directly, and the running count is held until they return.
 * The curve and interpolation functions turn a time fraction into the value to show.
 */
#include "platform/Animation.h"

#include "platform/core/Clock.h"
#include "platform/View.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

// Innermost block last; a null entry turns animation off for nested setters.
thread_local std::vector<AnimationTransaction*> tStack;
// Transactions, zero-length animate() calls with a completion and noteAnimationRunning() share
// this one count, so each increment needs exactly one matching decrement.
int gRunning = 0;

// One coordinate of a cubic Bezier curve from 0 to 1; p1 and p2 are that coordinate of the two
// control points. With p1 = 0, p2 = 1 and s = 0.5 it gives 0.375 + 0.125 = 0.5.
double bezier(double p1, double p2, double s)
{
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// The curve's progress at time fraction t: solve x(s) = t, return y(s).
double cubicTiming(double x1, double y1, double x2, double y2, double t)
{
    double lo = 0, hi = 1, s = t;
    // Halving works because x(s) never falls while x1 and x2 lie in [0, 1], as they do for the
    // curves below. Sixty rounds narrow s to about the precision of a double, so no tolerance test
    // is needed.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (bezier(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(y1, y2, s);
}

struct Decomposed {
    double tx, ty, angle, sx, sy, shear;
};

// A = rotation(angle) * [sx shear; 0 sy] on the axis images (a, b) and (c, d).
Decomposed decompose(const AffineTransform& m)
{
    Decomposed r {};
    r.tx = m.tx;
    r.ty = m.ty;
    r.sx = std::hypot(m.a, m.b);
    // A first axis shrunk to nothing has no direction, so its angle is taken as 0.
    r.angle = r.sx > 0 ? std::atan2(m.b, m.a) : 0;
    const double cs = std::cos(r.angle), sn = std::sin(r.angle);
    // Shear and sy are the second axis image turned back by the angle. A quarter turn (0, 1, -1,
    // 0) gives sx = 1, shear = 0, sy = 1; a mirrored matrix gives a negative sy.
    r.shear = m.c * cs + m.d * sn;
    r.sy = m.d * cs - m.c * sn;
    return r;
}

AffineTransform recompose(const Decomposed& d)
{
    const double cs = std::cos(d.angle), sn = std::sin(d.angle);
    return { d.sx * cs, d.sx * sn, d.shear * cs - d.sy * sn, d.shear * sn + d.sy * cs, d.tx, d.ty };
}

double lerp(double a, double b, double f) { return a + (b - a) * f; }

struct Interpolator {
    double f;
    AnimatedValue operator()(double a, double b) const { return lerp(a, b, f); }
    AnimatedValue operator()(Point a, Point b) const { return Point { lerp(a.x, b.x, f), lerp(a.y, b.y, f) }; }
    AnimatedValue operator()(const Rect& a, const Rect& b) const
    {
        return Rect { lerp(a.origin.x, b.origin.x, f), lerp(a.origin.y, b.origin.y, f),
                      lerp(a.size.width, b.size.width, f), lerp(a.size.height, b.size.height, f) };
    }
    AnimatedValue operator()(const AffineTransform& a, const AffineTransform& b) const
    {
        // Through rotation and scale, not entry by entry: a quarter turn stays
        // the same size all the way.
        Decomposed da = decompose(a), db = decompose(b);
        // Take the shorter way round: from 170 to -170 degrees the difference is -340, which
        // becomes +20, so the turn passes through 180 instead of spinning back through 0.
        double turn = db.angle - da.angle;
        while (turn > std::numbers::pi)
            turn -= 2 * std::numbers::pi;
        while (turn < -std::numbers::pi)
            turn += 2 * std::numbers::pi;
        Decomposed d {};
        d.tx = lerp(da.tx, db.tx, f);
        d.ty = lerp(da.ty, db.ty, f);
        d.angle = da.angle + turn * f;
        d.sx = lerp(da.sx, db.sx, f);
        d.sy = lerp(da.sy, db.sy, f);
        d.shear = lerp(da.shear, db.shear, f);
        return recompose(d);
    }
    AnimatedValue operator()(const Color& a, const Color& b) const
    {
        const auto l = [this](float x, float y) { return static_cast<float>(lerp(x, y, f)); };
        return Color { l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a) };
    }
    // Two different kinds cannot be blended, so the end value is returned whatever f is. For equal
    // kinds the plain overloads above are preferred to this template.
    template<class A, class B>
    AnimatedValue operator()(const A&, const B& b) const
    {
        return b;
    }
};

} // namespace

double animationCurveValue(AnimationCurve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseIn:
        return cubicTiming(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut:
        return cubicTiming(0, 0, 0.58, 1, t);
    case AnimationCurve::EaseInOut:
        break;
    }
    return cubicTiming(0.42, 0, 0.58, 1, t);
}

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double f)
{
    return std::visit(Interpolator { f }, from, to);
}

double PropertyAnimation::progress(double now) const
{
    // A block with a delay but no duration still gets here: the value jumps at begin, and the
    // division by zero is avoided.
    if (duration <= 0)
        return now >= begin ? 1 : 0;
    return std::clamp((now - begin) / duration, 0.0, 1.0);
}

AnimationTransaction* AnimationTransaction::current() { return tStack.empty() ? nullptr : tStack.back(); }

// The start time is fixed here, before the changes run, so the block's properties share one begin
// however long the changes take. A negative delay counts as none.
AnimationTransaction::AnimationTransaction(double duration, double delay, AnimationCurve curve,
                                           AnimationCompletion completion)
    : m_duration(duration)
    , m_begin(Clock::current().now() + std::max(0.0, delay))
    , m_curve(curve)
    , m_completion(std::move(completion))
{
}

AnimationTransaction::~AnimationTransaction()
{
    if (m_endTask)
        RunLoop::main().cancel(m_endTask);
    // Dropped without finishing (the run loop was emptied): no longer running.
    if (m_counted)
        --gRunning;
}

void AnimationTransaction::addAnimation(View& view, AnimatedProperty property)
{
    // The weak reference lets a view go away during its animation; the end task then skips the
    // entry.
    m_entries.push_back({ view.weak_from_this(), property });
    ++m_pending;
}

void AnimationTransaction::animationInterrupted()
{
    // One interrupted property is enough for the completion to get false, even if the others run
    // to their end. While the changes are still running this only counts down, and commit() does
    // the finishing.
    m_interrupted = true;
    --m_pending;
    if (m_committed && m_pending <= 0)
        finish();
}

void AnimationTransaction::commit()
{
    m_committed = true;
    // Nothing was animated, or all of it was already interrupted: the completion is posted now,
    // without waiting for the duration.
    if (m_pending <= 0) {
        finish();
        return;
    }
    ++gRunning;
    m_counted = true;
    // The task's shared pointer keeps the transaction alive until its end, even if no view slot
    // refers to it any more.
    m_endTask = RunLoop::main().schedule(m_begin + m_duration, [self = shared_from_this()] {
        // Cleared first, so that finish() does not cancel the task that is running.
        self->m_endTask = 0;
        for (const Entry& entry : self->m_entries) {
            if (auto view = entry.view.lock()) {
                auto& slot = view->animationSlot(entry.property);
                // A later animation may have taken over the slot; clearing that one would cut it
                // short.
                if (slot && slot->transaction == self)
                    slot.reset();
            }
        }
        View::markChanged();
        self->finish();
    });
}

void AnimationTransaction::finish()
{
    if (m_done)
        return;
    m_done = true;
    if (m_endTask) {
        RunLoop::main().cancel(m_endTask);
        m_endTask = 0;
    }
    if (m_completion) {
        // Still counted until the completion has run: it often starts the
        // next animation, and in between nothing may look settled.
        RunLoop::main().post([completion = std::move(m_completion), finished = !m_interrupted, counted = m_counted] {
            completion(finished);
            if (counted)
                --gRunning;
        });
        m_completion = nullptr;
    } else if (m_counted) {
        --gRunning;
    }
    // The count has been given back or now belongs to the posted task. Clearing the flag keeps the
    // destructor from subtracting it a second time.
    m_counted = false;
}

void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
             AnimationCompletion completion)
{
    if (duration <= 0 && delay <= 0) {
        // Nothing to animate: apply at once and complete on the next turn.
        performWithoutAnimation(changes);
        if (completion) {
            ++gRunning;
            RunLoop::main().post([completion = std::move(completion)] {
                completion(true);
                --gRunning;
            });
        }
        return;
    }
    auto transaction = std::make_shared<AnimationTransaction>(std::max(0.0, duration), delay, curve,
                                                              std::move(completion));
    // The stack holds a plain pointer; the local shared pointer keeps the transaction alive while
    // the changes run.
    tStack.push_back(transaction.get());
    if (changes)
        changes();
    tStack.pop_back();
    transaction->commit();
}

void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion)
{
    animate(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes)
{
    tStack.push_back(nullptr);
    if (changes)
        changes();
    tStack.pop_back();
}

bool animationsRunning() { return gRunning > 0; }

void noteAnimationRunning(bool running) { gRunning += running ? 1 : -1; }

} // namespace rodozidi
