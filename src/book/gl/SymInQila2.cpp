/*
 * Works out which symmetry of the tiled pattern a tap or swipe means and plays it as a timed
 * motion of the copy. The gesture is snapped to a centre or axis, the geometry is stored in
 * members, and a start method resets count and hands a step method to a clock. The steps derive
 * refl and globalTrafo from count, then render. Gestures come in view points with y down, while
 * globalTrafo works in tile units with y up, so angles change sign between them.
 */
#include "book/gl/SymInQila2.h"

#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGrid = 75;
constexpr double kFar = 3000;

// Tile units upwards from the bottom-left corner.
Point toTile(Point p) { return { p.x / TileView::kUnit, (TileView::kSize - p.y) / TileView::kUnit }; }

AffineTransform about(Point c, const AffineTransform& t)
{
    return AffineTransform::makeTranslation(-c.x, -c.y).concat(t).concat(AffineTransform::makeTranslation(c.x, c.y));
}

} // namespace

SymInQila2::SymInQila2(const Rect& frame, Environment environment)
    : TileView(GLDemoClass::symInQila2(), frame, std::move(environment))
{
    addPresenter();
    inited = true;
    const auto& defaults = UserDefaults::standard();
    timeframe = timeframeFor(defaults.boolForKey("iPhone"), defaults.boolForKey("iPhone5"));
    setType(2, "P4GKachel.png");
    render();
}

void SymInQila2::setIm(const std::string& name)
{
    m_picture = name;
    setPicture(name);
}

void SymInQila2::setType(int, const std::string& name) { setIm(name); }

void SymInQila2::drawFrame()
{
    // Texture (0, 0) at the bottom left: the picture's first row lies at the bottom.
    static constexpr std::array<float, 8> kCorners { -1, -1, 1, -1, -1, 1, 1, 1 };
    static constexpr std::array<float, 8> kTex { 0, 0, 1, 0, 0, 1, 1, 1 };
    // The fourth root of |refl| by square roots, so that a fold through zero stays finite.
    const double root = std::sqrt(std::sqrt(std::sqrt(refl * refl)));
    // For refl = 0.0625 the root is 0.5 and the value passed is 0.2; unfolded, at refl 1 or -1, it
    // is 0.4.
    drawTiles(kCorners, kTex, AffineTransform {}, 0.4 * root);
}

// A tap at (80, 160) gives i = 1 and j = 2, so the centre (75, 150) with order 4. Comparing with 0
// also covers negative odd sums, whose remainder is -1.
SymInQila2::Centre SymInQila2::snapCentre(Point tap)
{
    const long i = std::lround(tap.x / kGrid);
    const long j = std::lround(tap.y / kGrid);
    return { { kGrid * double(i), kGrid * double(j) }, (i + j) % 2 != 0 ? 4 : 2 };
}

bool SymInQila2::near(Point tap, const Centre& c)
{
    const double dx = c.at.x - tap.x, dy = c.at.y - tap.y;
    return dx * dx + dy * dy < 400;
}

// Rounds the swipe's direction to a multiple of 45 degrees, then its mean distance from the origin
// to an axis of that direction. From (50, 110) to (200, 110), h is 0, mean about -1.47 and k -1.5,
// which gives the horizontal axis y = 112.5.
std::optional<SymInQila2::Axis> SymInQila2::findAxis(Point a, Point b)
{
    const double g = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
    const double h = 45 * std::round(g / 45);
    if (std::abs(std::trunc(g - h)) >= 5)
        return std::nullopt;
    const long hi = std::lround(h);
    const bool straight = hi % 90 == 0;
    // Parallel axes lie 75 points apart when straight and about 53 when diagonal; f puts the
    // straight ones at half multiples, such as 37.5 and 112.5.
    const double e = straight ? kGrid : kGrid * std::sqrt(0.5);
    const double f = straight ? 0.5 : 0;
    const double hr = h * kPi / 180;
    const Point n { std::sin(hr), -std::cos(hr) };
    const double mean = ((a.x * n.x + a.y * n.y) / e + (b.x * n.x + b.y * n.y) / e) / 2;
    const double k = std::round(f + mean) - f;
    if (std::abs(k - mean) >= 0.3)
        return std::nullopt;
    const Point foot { e * k * n.x, e * k * n.y };
    const Point t { std::cos(hr), std::sin(hr) };
    Axis axis;
    axis.p1 = { foot.x + kFar * t.x, foot.y + kFar * t.y };
    axis.p2 = { foot.x - kFar * t.x, foot.y - kFar * t.y };
    // Straight axes count as glides throughout; diagonal ones alternate, mirrors at even k and
    // glides at odd k.
    axis.glide = straight || std::lround(k) % 2 != 0;
    axis.shift = straight ? kGrid : 2 * e;
    return axis;
}

void SymInQila2::rotateAction(Point tap)
{
    const Centre c = snapCentre(tap);
    ind = c.order;
    centerx = c.at.x;
    centery = c.at.y;
    logDebug("%f %f", centerx, centery);
    if (near(tap, c))
        startRotAnimation();
}

void SymInQila2::axesAction(Point from, Point to)
{
    const auto axis = findAxis(from, to);
    if (!axis)
        return;
    // Stored before the animation starts, because its steps read them; a swipe that meets no axis
    // leaves the old values.
    p1 = axis->p1;
    p2 = axis->p2;
    shiftp = axis->shift;
    if (axis->glide) {
        sp->addGlideFrom(p1, p2);
        startGlideAnimation();
    } else {
        sp->addLineFrom(p1, p2);
        startRefAnimation();
    }
    sp->setNeedsDisplay();
    sp->show();
}

void SymInQila2::startRotAnimation()
{
    block = true;
    count = 0;
    runTimer(0.01, [](TileView& v, int ticks) { static_cast<SymInQila2&>(v).anim(ticks); });
    sp->addCenter({ centerx, centery });
    sp->setNeedsDisplay();
    sp->show();
}

void SymInQila2::startRefAnimation()
{
    block = true;
    count = 0;
    runTimer(0.01, [](TileView& v, int ticks) { static_cast<SymInQila2&>(v).animref(ticks); });
}

void SymInQila2::startGlideAnimation()
{
    block = true;
    count = 0;
    // On the display's clock: a few steps per frame, however fast the renders go.
    runOnFrames([](TileView& v, int frames) { static_cast<SymInQila2&>(v).animglide(kGlideStepsPerFrame * frames); });
}

// Eases the angle from 0 to 2 pi / ind: 90 degrees for order 4, 180 for order 2. With a timeframe
// of 100, 5 steps from count 97 stop at 100, so the turn ends exactly.
void SymInQila2::anim(int steps)
{
    // Late ticks are caught up, not drawn.
    count = std::min(count + std::max(steps, 1), std::max(timeframe, count + 1));
    const double T = timeframe;
    refl = 1;
    angle = (1 - std::cos(kPi * count / T)) * kPi / ind;
    globalTrafo = about(toTile({ centerx, centery }), AffineTransform::makeRotation(angle));
    if (count >= timeframe)
        stopAnimation();
    render();
}

// Turns the axis onto the x axis, scales across it and turns back. theta is measured with y down,
// so in tile units the axis lies at -theta and a turn by +theta levels it.
AffineTransform SymInQila2::foldTransform() const
{
    const Point c = toTile(p1);
    const double theta = std::atan2(p1.y - p2.y, p1.x - p2.x);
    return about(c, AffineTransform::makeRotation(theta)
                        .concat(AffineTransform::makeScale(1, 1 / refl))
                        .concat(AffineTransform::makeRotation(-theta)));
}

void SymInQila2::animref(int steps)
{
    count = std::min(count + std::max(steps, 1), std::max(timeframe, count + 1));
    // Runs from 1 through the edge-on middle to -1, the full mirror image.
    refl = std::cos(kPi * count / timeframe);
    globalTrafo = foldTransform();
    if (count >= timeframe)
        stopAnimation();
    render();
}

// Slides the copy by shiftp up to timeframe, then unfolds it from refl = -1 to 1. On a glide axis
// the slid pattern matches the mirrored one, so the switch does not show and the copy ends where
// it began.
void SymInQila2::animglide(int steps)
{
    count = std::min(count + std::max(steps, 1), std::max(2 * timeframe, count + 1));
    const double T = timeframe;
    if (count < timeframe) {
        refl = 1;
        const double s = (1 - std::cos(kPi * count / T)) / 2;
        const double theta = std::atan2(p1.y - p2.y, p1.x - p2.x);
        // This vector points against the direction from p2 to p1, which in tile units is (cos
        // theta, -sin theta).
        globalTrafo = AffineTransform::makeTranslation(s * -std::cos(theta) * shiftp / kUnit,
                                                       s * std::sin(theta) * shiftp / kUnit);
    } else {
        refl = std::cos(kPi * count / T);
        globalTrafo = foldTransform();
    }
    render();
    if (count >= 2 * timeframe)
        stopAnimation();
}

} // namespace rodozidi
