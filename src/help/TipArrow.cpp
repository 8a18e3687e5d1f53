/*
 * Chooses where the tip arrow stands, then fades, glides and pulses it there. moveTipArrow() takes
 * a pose from the table, or on a phone from the control's frame, corrects it with aimedAt() and
 * clearOfOthers(), and hands it to showAt(). That either fades the arrow in or out or sets a new
 * m_target; the timer's ticks then ease the container from m_current to m_target. The end of a
 * fade-in starts the timer and the end of a fade-out stops it, so a glide advances by itself only
 * while the arrow is showing.
 */
#include "help/TipArrow.h"

#include "help/TipHost.h"
#include "help/TipPageTable.h"
#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/View.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace rodozidi {

namespace {
// Where the column's edge is in landscape: the arrow never goes further left.
constexpr double kLandscapeMinX = 645;
// The tool column pushes what points at the screen's right side this far left.
constexpr double kColumnShift = 40;
// The icon is a square of this side; its point lies this far right of its centre.
constexpr double kIconSide = 60;
constexpr double kHeadReach = 26;
} // namespace

TipArrow::TipArrow(TipHost& host, bool phone) : m_host(host), m_phone(phone) {}

// The timer's callback holds a bare this, so it must be stopped before the members go. The endings
// of the fades check m_alive instead.
TipArrow::~TipArrow() { stopAnimation(); }

AffineTransform TipArrow::transformFor(const Pose& pose)
{
    return AffineTransform::makeRotation(pose.angle).concat(AffineTransform::makeTranslation(pose.x, pose.y));
}

// With y downwards, angle 0 points right and -pi / 2 points up. The pose (680, 90, 0) has its
// point at (680 + 30 + 26, 90 + 30) = (736, 120).
Point TipArrow::headOf(const Pose& pose)
{
    // The transform turns about the container's centre.
    return { pose.x + kIconSide / 2 + kHeadReach * std::cos(pose.angle),
             pose.y + kIconSide / 2 + kHeadReach * std::sin(pose.angle) };
}

// The inverse of headOf(). To point down at (500, 300), with the angle pi / 2, the pose is (470,
// 244): the body stands above the point.
TipArrow::Pose TipArrow::poseWithHeadAt(Point head, double angle)
{
    return { head.x - kIconSide / 2 - kHeadReach * std::cos(angle), head.y - kIconSide / 2 - kHeadReach * std::sin(angle),
             angle };
}

// A row that already hits its control comes back unchanged, and moveTipArrow() compares the result
// with the row to see that.
TipArrow::Pose TipArrow::aimedAt(const Pose& row, const std::optional<Rect>& control)
{
    if (!control || control->contains(headOf(row)))
        return row;
    return poseWithHeadAt(aimPointOn(*control, row.angle), row.angle);
}

// Old views are removed first, so calling this again leaves one arrow. Two views share the work:
// the container carries the pose and the fades, the icon inside it the pulse, so the two alphas do
// not disturb each other.
void TipArrow::makeViews()
{
    removeViews();
    m_container = View::make<View>(Rect { 0, 0, 60, 60 });
    m_container->setTransform(AffineTransform::makeTranslation(680, 90));
    // Starting hidden makes the first shown tip fade in at its place instead of gliding there.
    m_container->setAlpha(0);
    m_container->userInteractionEnabled = false;
    m_icon = View::make<ImageView>(Rect { 0, 0, 60, 60 });
    m_icon->setImage(Image::named("TipArrow.png"));
    m_icon->setAlpha(1);
    m_container->addSubview(m_icon);
    if (View* wrapper = m_host.noRotateWrapper())
        wrapper->addSubview(m_container);
}

void TipArrow::removeViews()
{
    if (m_container)
        m_container->removeFromSuperview();
    m_container.reset();
    m_icon.reset();
}

View* TipArrow::container() const { return m_container.get(); }

void TipArrow::setPoseOn(const Pose& pose)
{
    if (m_container)
        m_container->setTransform(transformFor(pose));
}

void TipArrow::moveTipArrow(int tip)
{
    if (m_phone) {
        moveOnPhone(tip);
        return;
    }
    const TipArrowRows& rows = TipArrowTable::rows(tip);
    const auto actOnColumn = [this](const TipArrowRow& row) {
        if (row.opensColumn() && !m_host.proButtonSelected())
            m_host.showProMenu();
    };
    TipArrowRow row = rows.landscape;
    // This comes before proActive() is asked below, so that the shift takes account of a column
    // opened for this tip. The landscape row is acted on in portrait as well.
    actOnColumn(row);
    Pose pose { row.x, row.y, row.angle };
    if (m_host.proActive())
        pose.x -= kColumnShift;
    // With the column active a row at 680 would move to 640 and is held at 645, while one at 700
    // moves freely to 660. Portrait poses have no such limit.
    pose.x = std::max(pose.x, kLandscapeMinX);
    if (m_host.portrait()) {
        row = rows.portrait;
        actOnColumn(row);
        pose = { row.x, row.y, row.angle };
        if (m_host.proActive())
            pose.x -= kColumnShift;
    }
    const bool shown = row.shown();
    if (shown) {
        const HelpControl control = TipArrowTable::control(tip);
        const std::optional<Rect> frame = controlFrameInWrapper(control);
        const Pose aimed = aimedAt(pose, frame);
        // A row that was right as measured is kept without looking for crowding. An arrow that had
        // to be moved to reach its control may also be turned.
        pose = aimed == pose || !frame ? aimed : clearOfOthers(aimed, control, *frame);
    }
    showAt(shown, pose);
}

void TipArrow::moveOnPhone(int tip)
{
    // The rows were measured on the tablet's screen and the phone's pages are
    // numbered apart: a phone's arrow points, from above, at the control its
    // page talks about when the screen shows it (the toolbar's buttons; the
    // pen panel is faded out), and the tool panel stays as it is.
    HelpControl control = HelpControl::None;
    // Finds the tablet page with the same entry as this phone page and takes its control. A tip
    // out of range or a page without a match keeps None, which hides the arrow.
    if (tip >= 0 && static_cast<std::size_t>(tip) < kPhoneTipPages.size())
        for (std::size_t i = 0; i < kTabletTipPages.size(); ++i)
            if (kTabletTipPages[i] == kPhoneTipPages[static_cast<std::size_t>(tip)])
                control = TipArrowTable::control(static_cast<int>(i));
    const std::optional<Rect> frame = controlFrameInWrapper(control);
    // A hidden arrow keeps its last goal.
    Pose pose = m_target;
    if (frame) {
        constexpr double kDown = std::numbers::pi / 2;
        pose = clearOfOthers(poseWithHeadAt(aimPointOn(*frame, kDown), kDown), control, *frame);
    }
    showAt(frame.has_value(), pose);
}

// Chooses by what is wanted and what is on screen now. Visible but unwanted fades out; wanted but
// hidden is put straight at the pose and fades in; otherwise only the goal changes.
void TipArrow::showAt(bool shown, const Pose& pose)
{
    std::weak_ptr<bool> alive = m_alive;
    // A missing container reads as hidden, as it is before the panel has faded in.
    const double alpha = m_container ? m_container->alpha() : 0;
    if (!shown && alpha != 0) {
        animate(0.5, [this] {
            if (m_container)
                m_container->setAlpha(0);
        }, [this, alive](bool) {
            if (!alive.expired())
                stopAnimation();
        });
    } else if (shown && alpha == 0) {
        setPoseOn(pose);
        // Start and goal are made equal, so that the first ticks do not glide in from an older
        // place.
        m_current = m_target = pose;
        if (m_container)
            m_container->setAlpha(0);
        if (m_icon)
            m_icon->setAlpha(1);
        animate(0.5, [this] {
            if (m_container)
                m_container->setAlpha(1);
        }, [this, alive](bool) {
            if (!alive.expired())
                startAnimation();
        });
    } else {
        animatedMove(pose.x, pose.y, pose.angle);
    }
}

std::optional<AffineTransform> TipArrow::fromWindow() const
{
    View* wrapper = m_container && m_container->superview() ? m_container->superview() : m_host.noRotateWrapper();
    // A map with determinant 0 squeezes the plane flat and has no inverse.
    if (!wrapper || wrapper->transformToWindow().determinant() == 0)
        return std::nullopt;
    return wrapper->transformToWindow().inverted();
}

std::optional<Rect> TipArrow::controlFrameInWrapper(HelpControl control) const
{
    if (control == HelpControl::None)
        return std::nullopt;
    const std::optional<Rect> inWindow = m_host.controlFrame(control);
    const std::optional<AffineTransform> map = fromWindow();
    if (!inWindow || !map)
        return std::nullopt;
    return map->apply(*inWindow);
}

// Tries the aimed pose, then a quarter turn each way and a half turn, each still pointing at the
// target. It keeps the one that covers least, and on a tie the one tried earlier. If none is free,
// the least bad one is returned.
TipArrow::Pose TipArrow::clearOfOthers(const Pose& aimed, HelpControl target, const Rect& frame) const
{
    const std::optional<AffineTransform> map = fromWindow();
    View* root = m_host.rootView();
    if (!map || !root)
        return aimed;
    // What the arrow's body must keep off: the other controls (not those
    // that hold the target or that it holds), the panel, the screen's edges.
    std::vector<Rect> others;
    // The loop ends at GeometryButton, so a control placed after it in the enum would not be kept
    // clear of.
    for (int c = 0; c <= static_cast<int>(HelpControl::GeometryButton); ++c) {
        const auto control = static_cast<HelpControl>(c);
        if (control == target || control == HelpControl::None)
            continue;
        const std::optional<Rect> other = controlFrameInWrapper(control);
        if (!other || other->intersection(frame) == frame || frame.intersection(*other) == *other)
            continue;
        others.push_back(*other);
    }
    if (m_keepClear)
        others.push_back(map->apply(*m_keepClear));
    const Rect screen = map->apply(root->convertRect(root->bounds(), nullptr));
    // The body of the icon, without its transparent margin.
    constexpr Rect kBody { 6, 12, 50, 36 };
    const auto overlap = [&](const Pose& pose) {
        // Does by hand what the view does with its transform: turn about the centre of the icon,
        // then translate. For the pose (680, 90, 0) the body covers 686 to 736 across and 102 to
        // 138 down before the inset, which forgives a touch of 2 points.
        const AffineTransform place = AffineTransform::makeTranslation(-kIconSide / 2, -kIconSide / 2)
                                          .concat(transformFor(pose))
                                          .concat(AffineTransform::makeTranslation(kIconSide / 2, kIconSide / 2));
        const Rect body = place.apply(kBody).insetBy(2, 2);
        double area = 0;
        for (const Rect& other : others)
            if (const Rect both = body.intersection(other); !both.isEmpty())
                area += both.width() * both.height();
        const Rect inside = body.intersection(screen);
        // Area off the screen weighs four times as much as area over another control, so covering
        // a control is preferred to being cut off.
        return area + (body.width() * body.height() - (inside.isEmpty() ? 0 : inside.width() * inside.height())) * 4;
    };
    Pose best = aimed;
    double least = overlap(aimed);
    for (const double turn : { std::numbers::pi / 2, -std::numbers::pi / 2, std::numbers::pi }) {
        if (least <= 0)
            break;
        const double angle = aimed.angle + turn;
        const Pose pose = poseWithHeadAt(aimPointOn(frame, angle), angle);
        if (const double o = overlap(pose); o < least) {
            best = pose;
            least = o;
        }
    }
    return best;
}

// Nothing moves here; moveBlinky() carries the glide out on the following ticks.
void TipArrow::animatedMove(double x, double y, double angle)
{
    m_target = { x, y, angle };
    m_progress = 0;
}

void TipArrow::startAnimation()
{
    // A second timer would double the speed of the glide.
    if (m_timer)
        return;
    m_timer = Timer::scheduled(kTickInterval, true, [this](Timer& timer) { tick(timer.ticksElapsed()); });
    m_startTime = Clock::current().wallTime();
}

void TipArrow::stopAnimation()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

bool TipArrow::timerRunning() const { return m_timer && m_timer->isValid(); }

void TipArrow::tick(int ticks)
{
    const double t = Clock::current().wallTime() - m_startTime;
    // The alpha swings between about 0.33 and 0.99, so the arrow dims but does not vanish.
    if (m_icon)
        m_icon->setAlpha(std::cos(3 * t) / 3 + 0.66);
    moveBlinky(ticks);
    if (View* root = m_host.rootView())
        root->setNeedsDisplay();
}

void TipArrow::moveBlinky(int ticks)
{
    if (m_progress >= 1)
        return;
    // Several missed ticks are made up in one call, and a count below 1 still moves one step. The
    // loop stops at the goal, whatever ticks are left.
    for (int i = 0; i < std::max(ticks, 1) && m_progress < 1; ++i)
        m_progress += kStep;
    // Eases in and out: s is 0 at the start, 0.5 halfway and 1 at the end. Halfway from x 680 to
    // 800 the arrow is at 740. Angles are mixed as plain numbers, so going from 3 pi / 4 to -pi /
    // 2 turns through 225 degrees.
    const double s = 0.5 - 0.5 * std::cos(std::numbers::pi * m_progress);
    const auto mix = [s](double from, double to) { return (1 - s) * from + s * to; };
    setPoseOn({ mix(m_current.x, m_target.x), mix(m_current.y, m_target.y), mix(m_current.angle, m_target.angle) });
    // The start stays fixed during the glide, as each step is mixed from it, and moves up only on
    // arrival.
    if (m_progress >= 1)
        m_current = m_target;
}

} // namespace rodozidi
