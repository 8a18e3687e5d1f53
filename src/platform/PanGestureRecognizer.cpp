/*
 * Turns finger movement into a translation and a speed. The translation is the centroid's distance
 * from m_start plus m_carry, held in window coordinates and converted for a view when asked. When
 * fingers join or leave, the distance so far moves into m_carry and m_start becomes the new
 * centroid, so the total does not jump. Timed samples of the translation give the speed.
 */
#include "platform/PanGestureRecognizer.h"

#include "platform/core/Clock.h"
#include "platform/View.h"

#include <algorithm>

namespace rodozidi {

namespace {
// The speed is measured over this much of the latest movement.
constexpr double kVelocityWindow = 0.1;
}

Point PanGestureRecognizer::translation() const
{
    // With m_start at x = 100, a carry of 20 and the fingers at 130, the result is 50.
    return activeTouches().empty() ? m_carry : centroid(activeTouches()) - m_start + m_carry;
}

Point PanGestureRecognizer::translationInView(const View* view) const { return vectorInView(translation(), view); }

void PanGestureRecognizer::setTranslation(Point t, const View* view)
{
    const Point inWindow = view ? view->transformToWindow().applyToVector(t) : t;
    m_carry = inWindow;
    // From here the translation equals the given one, and further movement adds to it.
    if (!activeTouches().empty())
        m_start = centroid(activeTouches());
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    if (m_samples.size() < 2)
        return {};
    const double now = Clock::current().now();
    const Sample& last = m_samples.back();
    if (now - last.time > kVelocityWindow)
        return {}; // the fingers rested before lifting
    const Sample& first = m_samples.front();
    const double dt = last.time - first.time;
    // Samples at practically the same time give no usable speed. Otherwise 40 moved in 0.08
    // seconds gives 500 per second.
    if (dt <= 1e-6)
        return {};
    return vectorInView((last.location - first.location) * (1 / dt), view);
}

void PanGestureRecognizer::sample()
{
    const double now = Clock::current().now();
    m_samples.push_back({ now, translation() });
    // Keeps one sample at or beyond the window's edge: with times 0, 0.05, 0.12 and 0.16, only 0
    // is dropped at 0.16. Two samples remain at least, as a speed needs both.
    while (m_samples.size() > 2 && now - m_samples[1].time >= kVelocityWindow)
        m_samples.pop_front();
}

void PanGestureRecognizer::rebase(const TouchSet& remaining)
{
    // Must come first, as translation still reads the old m_start.
    m_carry = translation();
    m_start = centroid(remaining);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    TouchSet before = activeTouches();
    // The active touches already include the new ones; without them we have the fingers that were
    // down before.
    std::erase_if(before, [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
    if (before.empty()) {
        m_start = centroid(activeTouches());
        m_carry = {};
    } else {
        // Keep the translation across the change of fingers.
        const Point carried = centroid(before) - m_start + m_carry;
        m_carry = carried;
        m_start = centroid(activeTouches());
    }
    if (numberOfTouches() > maximumNumberOfTouches)
        setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    if (numberOfTouches() < minimumNumberOfTouches)
        return;
    if (!isActive()) {
        if (translation().length() < kHysteresis)
            return;
        // Count from here, so the content does not jump by the hysteresis.
        m_start = centroid(activeTouches());
        // Cleared before sampling, so the first sample and the Began state both see a translation
        // of zero.
        m_carry = {};
        m_samples.clear();
        sample();
        setState(GestureState::Began);
        return;
    }
    sample();
    setState(GestureState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    TouchSet remaining = activeTouches();
    // The lifted fingers still count as active here, so they are taken out by hand.
    std::erase_if(remaining, [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
    // With a minimum of 1, lifting one of two fingers lets the pan go on with the other.
    if (static_cast<int>(remaining.size()) >= std::max(1, minimumNumberOfTouches)) {
        rebase(remaining);
        return;
    }
    if (!isActive()) {
        setState(GestureState::Failed);
        return;
    }
    setState(GestureState::Ended);
}

void PanGestureRecognizer::reset()
{
    m_start = m_carry = {};
    m_samples.clear();
}

} // namespace rodozidi
