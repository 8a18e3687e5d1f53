/*
 * Maps a value in a range to the position of a thumb on a horizontal track, and back again while
 * the thumb is dragged. beginTracking records where the thumb was grabbed and the value at that
 * moment; continueTracking turns each new finger position into a value through valueForThumbCenter
 * and setValue. Drawing and hit testing both use thumbRectForBounds, so the thumb is grabbed where
 * it is seen.
 */
#include "platform/Slider.h"

#include "platform/QtConvert.h"
#include "platform/ThumbImage.h"
#include "platform/Touch.h"

#include <QPainter>

#include <algorithm>

namespace rodozidi {

namespace {
const Color kDefaultMinimumTrack { 0, 0.478f, 1, 1 };
const Color kDefaultMaximumTrack { 0.71f, 0.71f, 0.71f, 1 };
// How far around the thumb a touch still grabs it.
constexpr double kGrabMargin = 10;
}

Slider::Slider(const Rect& frame)
    : Control(frame)
{
    opaque = false;
}

void Slider::setValue(float value, bool)
{
    // std::clamp needs its upper bound to be no less than its lower one, which std::max
    // guarantees. The unnamed second argument has no effect: the value jumps at once.
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    setNeedsDisplay();
}

void Slider::setMinimumValue(float minimum)
{
    m_minimum = minimum;
    // The new minimum wins and pushes the maximum up: with a range of 0 to 1, a minimum of 5 gives
    // 5 to 5, and setValue then moves the value to 5.
    if (m_maximum < m_minimum)
        m_maximum = m_minimum;
    setValue(m_value);
}

void Slider::setMaximumValue(float maximum)
{
    m_maximum = maximum;
    if (m_minimum > m_maximum)
        m_minimum = m_maximum;
    setValue(m_value);
}

void Slider::setThumbImage(const Image& image, ControlStates state)
{
    m_thumbImages[state] = image;
    setNeedsDisplay();
}

Image Slider::thumbImage(ControlStates state) const
{
    // The whole state combination is the key, so a combined state without an image of its own
    // falls back to Normal, not to one of its parts.
    if (auto it = m_thumbImages.find(state); it != m_thumbImages.end())
        return it->second;
    if (auto it = m_thumbImages.find(ControlState::Normal); it != m_thumbImages.end())
        return it->second;
    return {};
}

void Slider::setThumbTintColor(std::optional<Color> color)
{
    m_thumbTint = color;
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(std::optional<Color> color)
{
    m_minimumTrackTint = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(std::optional<Color> color)
{
    m_maximumTrackTint = color;
    setNeedsDisplay();
}

Size Slider::thumbSize() const
{
    const Image image = currentThumbImage();
    return image ? image.size() : Size { kThumbSize, kThumbSize };
}

Rect Slider::trackRectForBounds(const Rect& bounds) const
{
    return { bounds.minX(), bounds.midY() - kTrackHeight / 2, bounds.width(), kTrackHeight };
}

Rect Slider::thumbRectForBounds(const Rect& bounds, const Rect& trackRect, float value) const
{
    const Size size = thumbSize();
    const double range = static_cast<double>(m_maximum) - m_minimum;
    const double fraction = range > 0 ? (static_cast<double>(value) - m_minimum) / range : 0;
    // The centre travels the track's width less one thumb, so the thumb never overhangs the ends
    // for a value in range. On a track 200 wide with a 28-wide thumb, a fraction of 0.5 gives 14 +
    // 0.5 * 172 = 100.
    const double cx = trackRect.minX() + size.width / 2 + fraction * (trackRect.width() - size.width);
    return { cx - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height };
}

float Slider::valueForThumbCenter(double x) const
{
    const Rect track = trackRectForBounds(bounds());
    const double travel = track.width() - thumbSize().width;
    if (travel <= 0)
        return m_minimum;
    // The inverse of the formula in thumbRectForBounds; change the two together. With the same
    // 200-wide track, x = 57 gives (57 - 14) / 172 = 0.25.
    const double fraction = std::clamp((x - track.minX() - thumbSize().width / 2) / travel, 0.0, 1.0);
    return static_cast<float>(m_minimum + fraction * (static_cast<double>(m_maximum) - m_minimum));
}

bool Slider::beginTracking(const Touch& touch, const Event&)
{
    const Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), m_value);
    const Point p = touch.locationInView(this);
    // Only the thumb can be grabbed; a touch on the bare track does nothing.
    if (!thumb.insetBy(-kGrabMargin, -kGrabMargin).contains(p))
        return false;
    // Keeps the thumb from jumping to centre itself under the finger when it is grabbed
    // off-centre.
    m_grabOffset = p.x - thumb.midX();
    m_valueAtBegin = m_value;
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event&)
{
    const Point p = touch.locationInView(this);
    const float old = m_value;
    setValue(valueForThumbCenter(p.x - m_grabOffset));
    // Compared after clamping, so dragging on past an end sends nothing more.
    if (continuous && m_value != old)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

void Slider::endTracking(const Touch&, const Event&)
{
    if (!continuous && m_value != m_valueAtBegin)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::drawRect(QPainter& painter, const Rect& rect)
{
    const Rect track = trackRectForBounds(rect);
    const Rect thumb = thumbRectForBounds(rect, track, m_value);
    // trackRectForBounds and thumbRectForBounds can be overridden, so the thumb's middle may lie
    // off the track; the clamp keeps the filled part within it.
    const double split = std::clamp(thumb.midX(), track.minX(), track.maxX());
    const double r = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(m_maximumTrackTint.value_or(kDefaultMaximumTrack)));
    painter.drawRoundedRect(toQRectF(track), r, r);
    painter.setBrush(toQColor(m_minimumTrackTint.value_or(kDefaultMinimumTrack)));
    painter.drawRoundedRect(QRectF(track.minX(), track.minY(), split - track.minX(), track.height()), r, r);

    if (const Image image = currentThumbImage()) {
        image.drawInRect(painter, thumb);
        return;
    }
    drawThumb(painter, thumb, m_thumbTint.value_or(Color::white()));
}

} // namespace rodozidi
