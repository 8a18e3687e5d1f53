#include "help/TipArrow.h"

#include "help/TipHost.h"
#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/View.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {
// Where the column's edge is in landscape: the arrow never goes further left.
constexpr double kLandscapeMinX = 645;
// The tool column pushes what points at the screen's right side this far left.
constexpr double kColumnShift = 40;
} // namespace

TipArrow::TipArrow(TipHost& host, bool phone) : m_host(host), m_phone(phone) {}

TipArrow::~TipArrow() { stopAnimation(); }

AffineTransform TipArrow::transformFor(const Pose& pose)
{
    return AffineTransform::makeRotation(pose.angle).concat(AffineTransform::makeTranslation(pose.x, pose.y));
}

void TipArrow::makeViews()
{
    if (m_phone)
        return;
    removeViews();
    m_container = View::make<View>(Rect { 0, 0, 60, 60 });
    m_container->setTransform(AffineTransform::makeTranslation(680, 90));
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
    // The rows were made for the tablet's screen: on a phone they point nowhere.
    if (m_phone)
        return;
    const TipArrowRows& rows = TipArrowTable::rows(tip);
    const auto actOnColumn = [this](const TipArrowRow& row) {
        if (row.opensColumn() && !m_host.proButtonSelected())
            m_host.showProMenu();
    };
    TipArrowRow row = rows.landscape;
    actOnColumn(row);
    Pose pose { row.x, row.y, row.angle };
    if (m_host.proActive())
        pose.x -= kColumnShift;
    pose.x = std::max(pose.x, kLandscapeMinX);
    if (m_host.portrait()) {
        row = rows.portrait;
        actOnColumn(row);
        pose = { row.x, row.y, row.angle };
        if (m_host.proActive())
            pose.x -= kColumnShift;
    }
    const bool shown = row.shown();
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

void TipArrow::animatedMove(double x, double y, double angle)
{
    m_target = { x, y, angle };
    m_progress = 0;
}

void TipArrow::startAnimation()
{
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
    for (int i = 0; i < std::max(ticks, 1) && m_progress < 1; ++i)
        m_progress += kStep;
    const double s = 0.5 - 0.5 * std::cos(std::numbers::pi * m_progress);
    const auto mix = [s](double from, double to) { return (1 - s) * from + s * to; };
    setPoseOn({ mix(m_current.x, m_target.x), mix(m_current.y, m_target.y), mix(m_current.angle, m_target.angle) });
    if (m_progress >= 1)
        m_current = m_target;
}

} // namespace rodozidi
