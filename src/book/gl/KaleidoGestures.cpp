/*
 * Turns touch events into changes of a MovedTransform. A finger gets its slot and start place in
 * began; moved looks the slot up and either appends a one-finger drag or goes through handlePinch,
 * where twoFingerMap works out the pinch from its start and set stores the result with a fresh
 * inverse. The base of that pinch is `old`: drags keep it current, pinch steps leave it alone, and
 * ended commits to it when the last finger lifts. The slots are shared by the process, while
 * places and the pinch flag belong to one KaleidoGestures.
 */
#include "book/gl/KaleidoGestures.h"

#include <cmath>

namespace rodozidi {

KaleidoTouchSlots& KaleidoTouchSlots::shared()
{
    static KaleidoTouchSlots slots;
    return slots;
}

int KaleidoTouchSlots::find(const Touch* touch) const
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        // An empty slot locks to null as well, so without the test of `touch` a null argument
        // would match the first empty slot.
        if (touch && m_slots[i].lock().get() == touch)
            return static_cast<int>(i);
    }
    return -1;
}

// Does not look whether the touch already has a slot; began asks find first, so that one finger
// cannot take two.
int KaleidoTouchSlots::add(const std::shared_ptr<Touch>& touch)
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].expired()) {
            m_slots[i] = touch;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void KaleidoTouchSlots::remove(int slot)
{
    if (slot >= 0 && slot < static_cast<int>(m_slots.size()))
        m_slots[static_cast<size_t>(slot)].reset();
}

int KaleidoTouchSlots::count() const
{
    int n = 0;
    for (const auto& s : m_slots)
        n += !s.expired();
    return n;
}

void KaleidoTouchSlots::clear() { m_slots = {}; }

MovedTransform::MovedTransform(const AffineTransform& start, double minimum, double maximum)
    : trafo(start)
    , inverse(start.inverted())
    , old(start)
    , minScale(minimum)
    , maxScale(maximum)
{
}

// Both members change together because readers take the inverse as it stands. `old` is left alone:
// a pinch computes each step from it.
void MovedTransform::set(const AffineTransform& t)
{
    trafo = t;
    inverse = t.inverted();
}

double MovedTransform::scaleOf(const AffineTransform& t)
{
    // A uniform scale s has determinant s * s whatever the turn or move: scale 3 gives 9, and the
    // root is 3 again. The absolute value keeps the root real for a mirrored transform.
    return std::sqrt(static_cast<float>(std::abs(t.determinant())));
}

std::optional<AffineTransform> twoFingerMap(Point firstStart, Point secondStart, Point firstNow, Point secondNow,
                                            double oldScale, double minScale, double maxScale)
{
    // Example: fingers at (0,0) and (100,0) spread to (0,0) and (200,0). The midpoints are (50,0)
    // and (100,0), the half distances 50 and 100, so f is 2 and the first finger maps to (0 - 50)
    // * 2 + 100 = 0, still under itself.
    const Point m0 = (firstStart + secondStart) * 0.5;
    const Point m1 = (firstNow + secondNow) * 0.5;
    const Point r0 = firstStart - m0;
    const Point r1 = firstNow - m1;
    const double l0 = std::sqrt(static_cast<float>(r0.x * r0.x + r0.y * r0.y));
    const double l1 = std::sqrt(static_cast<float>(r1.x * r1.x + r1.y * r1.y));
    // Fingers (nearly) on top of each other have no direction to turn by.
    if (!(l0 >= 1) || !(l1 >= 1))
        return std::nullopt;
    const Point u0 = r0 * (1 / l0);
    const Point u1 = r1 * (1 / l1);
    // Dot and cross product of the two unit vectors are the cosine and sine of the turn, so no
    // angle is needed: from (1,0) to (0,1) they give 0 and 1.
    const double cs = u0.x * u1.x + u0.y * u1.y;
    const double sn = u0.x * u1.y - u0.y * u1.x;
    double f = l1 / l0;
    // The bound applies to the total scale, not to this step: with oldScale 2, maxScale 3 and f 2,
    // f becomes 1.5. A scale of 0 skips this, as it could not be divided by.
    if (oldScale > 0) {
        if (oldScale * f < minScale)
            f = minScale / oldScale;
        if (oldScale * f > maxScale)
            f = maxScale / oldScale;
    }
    // The order matters: the start midpoint goes to the origin first, so that scale and turn act
    // about it, and only then moves to the current midpoint.
    return AffineTransform::makeTranslation(-m0.x, -m0.y)
        .concat(AffineTransform::makeScale(f, f))
        .concat(AffineTransform(cs, sn, -sn, cs, 0, 0))
        .concat(AffineTransform::makeTranslation(m1.x, m1.y));
}

bool KaleidoGestures::began(const TouchSet& touches, const View* view)
{
    KaleidoTouchSlots& slots = KaleidoTouchSlots::shared();
    for (const auto& touch : touches) {
        if (slots.find(touch.get()) >= 0)
            continue;
        const int s = slots.add(touch);
        const Point loc = touch->locationInView(view) * modelPerPoint;
        if (s == 0 && !inPinch) {
            firstPosStart = firstPosAct = loc;
        } else if (s == 1 && !inPinch) {
            inPinch = true;
            secondPosStart = secondPosAct = loc;
        }
    }
    return false;
}

bool KaleidoGestures::moved(const TouchSet& touches, const View* view, MovedTransform& moved)
{
    KaleidoTouchSlots& slots = KaleidoTouchSlots::shared();
    bool changed = false;
    for (const auto& touch : touches) {
        const int s = slots.find(touch.get());
        if (s < 0)
            continue;
        const Point loc = touch->locationInView(view) * modelPerPoint;
        if (s == 0 && !inPinch) {
            const Point step = loc - touch->previousLocationInView(view) * modelPerPoint;
            // The start follows the drag, so a second finger landing later measures the pinch from
            // where the first one is now.
            firstPosStart = firstPosAct = loc;
            moved.set(moved.trafo.concat(AffineTransform::makeTranslation(step.x, step.y)));
            moved.old = moved.trafo;
            changed = true;
        }
        if (!inPinch)
            continue;
        // When both fingers move in one event, one step follows the second.
        if (touches.size() == 1) {
            if (s == 0) {
                firstPosAct = loc;
                changed |= handlePinch(moved);
            } else if (s == 1) {
                secondPosAct = loc;
                changed |= handlePinch(moved);
            }
        } else if (touches.size() == 2) {
            if (s == 0) {
                firstPosAct = loc;
            } else if (s == 1) {
                secondPosAct = loc;
                changed |= handlePinch(moved);
            }
        }
    }
    return changed;
}

bool KaleidoGestures::handlePinch(MovedTransform& moved)
{
    const std::optional<AffineTransform> map = twoFingerMap(firstPosStart, secondPosStart, firstPosAct, secondPosAct,
                                                            MovedTransform::scaleOf(moved.old), moved.minScale,
                                                            moved.maxScale);
    if (!map)
        return false;
    // Starting from `old` instead of the last step keeps rounding errors and clamped scales from
    // adding up over a long pinch.
    moved.set(moved.old.concat(*map));
    return true;
}

void KaleidoGestures::ended(const TouchSet& touches, MovedTransform& moved)
{
    KaleidoTouchSlots& slots = KaleidoTouchSlots::shared();
    for (const auto& touch : touches) {
        const int s = slots.find(touch.get());
        if (s < 0)
            continue;
        slots.remove(s);
        // The slot is freed before counting, so 0 means the last finger has lifted. Until then the
        // pinch goes on: a remaining finger in slot 0 or 1 still turns and scales against the
        // lifted one's last place.
        if (inPinch && slots.count() == 0) {
            endPinch(moved);
            inPinch = false;
        }
    }
}

void KaleidoGestures::cancelled(const TouchSet& touches)
{
    KaleidoTouchSlots& slots = KaleidoTouchSlots::shared();
    for (const auto& touch : touches) {
        const int s = slots.find(touch.get());
        if (s < 0)
            continue;
        slots.remove(s);
        inPinch = false;
    }
}

} // namespace rodozidi
