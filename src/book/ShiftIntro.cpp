/*
 * Lets a finger drag an endless pattern behind a mask and glide on after release. Moves add to an
 * unreduced shift, and moveMe() displays it reduced by whole lattice steps, so a finite picture is
 * enough. The last drag step becomes the glide's direction; a repeating timer calls tick(), which
 * moves by that step times a fading speed until it stops itself. Touching down or pausing also
 * stops the timer, but only a pause remembers to resume.
 */
#include "book/ShiftIntro.h"

#include "platform/Image.h"
#include "platform/ImageContext.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/core/Timer.h"

#include <QPainter>

#include <cmath>

namespace rodozidi {

namespace {

constexpr Rect kImgFrame { 0, -180, 1088, 1536 };
constexpr Rect kMaskFrame { 0, 0, 544, 768 };
constexpr double kGlideStep = 1.0 / 60;
constexpr double kGlideDecay = 0.98;
constexpr double kGlideEnd = 0.01;

} // namespace

std::optional<Point> latticeReducedOffset(Point shift, Point bas1, Point bas2)
{
    const double det = bas1.x * bas2.y - bas1.y * bas2.x;
    // A basis that spans (almost) no area has no cells to reduce into.
    const double scale = std::hypot(bas1.x, bas1.y) * std::hypot(bas2.x, bas2.y);
    // Comparing with the product of the lengths makes the test independent of the basis's size.
    // The negated form also rejects NaN and a zero basis.
    if (!(std::abs(det) > 1e-9 * scale) || !std::isfinite(det))
        return std::nullopt;
    const double a = (bas2.y * shift.x - bas2.x * shift.y) / det;
    const double b = (bas1.x * shift.y - bas1.y * shift.x) / det;
    // Taking one more than the floor leaves both coefficients from -1 up to, but not including, 0.
    // With basis (100, 0), (0, 100) and shift (250, -30), a = 2.5 and b = -0.3 give k = 3, l = 0
    // and the offset (-50, -30).
    const double k = std::floor(a) + 1;
    const double l = std::floor(b) + 1;
    return Point { shift.x - k * bas1.x - l * bas2.x, shift.y - k * bas1.y - l * bas2.y };
}

ShiftIntro::ShiftIntro(const Rect& frame, Tag) : View(frame) {}

ShiftIntro::ShiftIntro(const Rect& frame) : View(frame)
{
    bas1 = { 248, 71 };
    bas2 = { 186, -180 };
    img = View::make<ImageView>(kImgFrame);
    const Image picture = Image::named("QilaRosette.jpg");
    if (picture) {
        const Size s = picture.size();
        ImageContext context({ 2 * s.width, 2 * s.height }, false, 1);
        for (int i = -5; i <= 4; ++i)
            for (int j = -5; j <= 4; ++j)
                picture.drawInRect(context.painter(), { i * bas1.x + j * bas2.x, i * bas1.y + j * bas2.y, s.width, s.height });
        img->setImage(context.image());
    }
    img->setContentMode(ContentMode::ScaleToFill);
    addSubview(img);
    addMask();
    speed = 1;
}

ShiftIntro2::ShiftIntro2(const Rect& frame) : ShiftIntro(frame, Tag {})
{
    const Image picture = Image::named("ColorQilaKachel7a.jpg");
    const Size s = picture ? picture.size() : Size { 0, 0 };
    bas1 = { 0.7 * s.width, 0 };
    bas2 = { 0, 0.7 * s.height };
    img = View::make<ImageView>(kImgFrame);
    const double tw = std::round(0.7 * s.width);
    const double th = std::round(0.7 * s.height);
    // A zero tile side would keep the loops below from ending. A missing picture also leaves a
    // zero basis, for which moveMe() keeps the transform unchanged.
    if (picture && tw > 0 && th > 0) {
        // The tile, scaled, repeated over the view from its top left corner.
        ImageContext context(kImgFrame.size, false, 1);
        for (double y = 0; y < kImgFrame.height(); y += th)
            for (double x = 0; x < kImgFrame.width(); x += tw)
                picture.drawInRect(context.painter(), { x, y, tw, th });
        img->setImage(context.image());
    }
    addSubview(img);
    addMask();
    speed = 1;
}

void ShiftIntro::addMask()
{
    auto mask = View::make<ImageView>(kMaskFrame);
    mask->setImage(Image::named("AlphaMask.png"));
    mask->opaque = false;
    addSubview(mask);
}

void ShiftIntro::moveMe(double dx, double dy)
{
    shift.x += dx;
    shift.y += dy;
    if (const auto t = latticeReducedOffset(shift, bas1, bas2))
        img->setTransform(AffineTransform::makeTranslation(t->x, t->y));
    setNeedsDisplay();
}

void ShiftIntro::tick()
{
    moveMe(dir.x * speed, dir.y * speed);
    speed *= kGlideDecay;
    // From speed 1 this takes 228 ticks, about 3.8 seconds, and covers roughly 49.5 times the last
    // drag step.
    if (speed < kGlideEnd)
        stopAnimation();
}

void ShiftIntro::startAnimation()
{
    // A second running timer would make the glide tick twice as often.
    if (animationTimer)
        animationTimer->invalidate();
    // The weak pointer keeps the timer from holding the view alive; once the view is gone, the
    // timer ends itself.
    std::weak_ptr<ShiftIntro> self = std::static_pointer_cast<ShiftIntro>(shared_from_this());
    animationTimer = Timer::scheduled(kGlideStep, true, [self](Timer& timer) {
        if (auto demo = self.lock()) {
            // Ticks a slow frame held up are caught up, so the glide keeps its time.
            const int ticks = timer.ticksElapsed();
            for (int i = 0; i < ticks && demo->gliding(); ++i)
                demo->tick();
        } else
            timer.invalidate();
    });
}

void ShiftIntro::stopAnimation()
{
    if (animationTimer)
        animationTimer->invalidate();
    animationTimer.reset();
}

void ShiftIntro::setPaused(bool paused)
{
    // Without this check a repeated pause would find the glide already stopped and forget to
    // resume it.
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused) {
        m_resumeGlide = gliding();
        stopAnimation();
    } else if (m_resumeGlide) {
        m_resumeGlide = false;
        startAnimation();
    }
}

void ShiftIntro::touchesBegan(const TouchSet&, const Event&)
{
    stopAnimation();
    m_resumeGlide = false;
    // A touch without movement leaves this false, so a tap stops the glide and starts no new one.
    m_dragged = false;
}

void ShiftIntro::touchesMoved(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Touch& t = *touches.front();
    const Point now = t.locationInView(this);
    const Point before = t.previousLocationInView(this);
    dir = { now.x - before.x, now.y - before.y };
    m_dragged = true;
    moveMe(dir.x, dir.y);
}

void ShiftIntro::touchesEnded(const TouchSet&, const Event&)
{
    if (m_dragged) {
        speed = 1;
        startAnimation();
    }
    m_dragged = false;
}

void ShiftIntro::touchesCancelled(const TouchSet&, const Event&)
{
    // The drag flag stays; the next touch-down clears it.
}

} // namespace rodozidi
