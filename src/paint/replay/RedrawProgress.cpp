#include "paint/replay/RedrawProgress.h"

#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentMaster.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Animation.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

#include <algorithm>

namespace rodozidi {

namespace {

// Frames of the progress views on tablets and phones; d moves the phone's
// film panel below the sensor housing. The phone's stands between the
// colour bar at the left edge and the book's buttons at the right.
struct ProgressFrames {
    Rect spinner, panel, slider, label;
};

ProgressFrames framesFor(const PaintViewProperties& p, bool upright)
{
    if (p.iPhone && !p.iPad) {
        const double d = p.iPhoneX ? 30 : 0;
        return { { 120, 60, 80, 80 }, { 52, 20 + d, 222, 60 }, { 62, 30 + d, 180, 20 }, { 62, 50 + d, 200, 20 } };
    }
    // A tablet held upright has its pen panel across the screen's bottom,
    // from y 658 with the tool row open: the film panel stands on the
    // canvas above it.
    const double up = upright ? -110 : 0;
    return { { 344, 344, 80, 80 }, { 210, 668 + up, 320, 60 }, { 220, 678 + up, 300, 30 }, { 230, 703 + up, 300, 20 } };
}

bool upright(const View* v) { return v && v->bounds().height() > v->bounds().width(); }

} // namespace

RedrawProgress::RedrawProgress(PaintViewEngine& engine, DocumentMaster* master)
    : m_engine(engine)
    , m_master(master)
    , m_alive(std::make_shared<RedrawProgress*>(this))
{
}

RedrawProgress::~RedrawProgress()
{
    if (m_watchman)
        m_watchman->invalidate();
}

double RedrawProgress::storedFilmSpeed()
{
    return static_cast<float>(UserDefaults::standard().doubleForKey("filmSpeed"));
}

void RedrawProgress::storeFilmSpeed(float speed) { UserDefaults::standard().setDouble("filmSpeed", speed); }

View* RedrawProgress::parentView() const { return m_engine.superview(); }

View* RedrawProgress::grandParentView() const
{
    View* parent = parentView();
    View* grand = parent ? parent->superview() : nullptr;
    // The paint view of the launcher sits right under the window's root.
    return grand ? grand : parent;
}

void RedrawProgress::add(View& parent, const std::shared_ptr<View>& view)
{
    parent.addSubview(view);
    m_popovers.push_back(view);
}

void RedrawProgress::showSpinner()
{
    View* parent = parentView();
    if (!parent)
        return;
    m_indicator = View::make<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
    m_indicator->setFrame(framesFor(m_engine.properties(), upright(parent)).spinner);
    m_indicator->startAnimating();
    m_indicator->setHidden(false);
    m_indicator->setBackgroundColor(Color::grey(0.3f, 0.5f));
    m_indicator->setCornerRadius(5);
    // It lingers for the fade over a canvas that takes touches again.
    m_indicator->userInteractionEnabled = false;
    add(*parent, m_indicator);
}

void RedrawProgress::showFilmPanel(double speed, std::function<void(float)> speedChanged)
{
    View* parent = grandParentView();
    if (!parent)
        return;
    const ProgressFrames frames = framesFor(m_engine.properties(), upright(parent));
    auto panel = View::make<View>(frames.panel);
    panel->setBackgroundColor(Color::grey(0.2f, 0.7f));
    panel->setCornerRadius(5);
    add(*parent, panel);

    logDebug("READ SPEED: %f", speed);
    m_speedChanged = std::move(speedChanged);
    m_slider = View::make<Slider>(frames.slider);
    m_slider->setThumbTintColor(Color::black());
    m_slider->setMaximumTrackTintColor(Color::black());
    m_slider->setMinimumTrackTintColor(Color::grey(0.5f));
    if (m_master)
        m_master->prepareSlider(*m_slider);
    add(*parent, m_slider);
    m_slider->setValue(static_cast<float>(speed));
    std::weak_ptr<RedrawProgress*> alive = m_alive;
    m_slider->addAction(
        [alive](Control& sender) {
            auto self = alive.lock();
            if (self && (*self)->m_speedChanged)
                (*self)->m_speedChanged(static_cast<Slider&>(sender).value());
        },
        ControlEvent::ValueChanged);

    auto label = View::make<Label>(frames.label);
    label->setText(LocalizedStrings::localized("AnimSpeed"));
    label->setFont(Font::systemFont(12));
    label->setTextColor(Color::grey(0.7f, 1.0f));
    label->setBackgroundColor(Color::clear());
    add(*parent, label);
}

void RedrawProgress::watch(std::function<bool()> busy)
{
    m_busy = std::move(busy);
    if (m_watchman)
        m_watchman->invalidate();
    std::weak_ptr<RedrawProgress*> alive = m_alive;
    m_watchman = Timer::scheduled(0.1, true, [alive](Timer&) {
        if (auto self = alive.lock())
            (*self)->tick();
    });
}

void RedrawProgress::tick()
{
    if (m_busy && m_busy())
        return;
    if (m_watchman) {
        m_watchman->invalidate();
        m_watchman = nullptr;
    }
    if (m_slider && std::find(m_popovers.begin(), m_popovers.end(), m_slider) != m_popovers.end()) {
        logDebug("WRITE SPEED: %f", static_cast<double>(m_slider->value()));
        storeFilmSpeed(m_slider->value());
        logDebug("READIT AGAIN SPEED: %f", storedFilmSpeed());
    }
    // Only the views of this request fade: a new request may already be shown.
    std::vector<std::shared_ptr<View>> fading = std::move(m_popovers);
    m_popovers.clear();
    std::weak_ptr<RedrawProgress*> alive = m_alive;
    // The views keep their animation, so its completion holds them weakly: a
    // fade still running when the screen goes frees them with it.
    std::vector<std::weak_ptr<View>> faded(fading.begin(), fading.end());
    animate(
        0.5,
        [&] {
            for (const auto& v : fading)
                v->setAlpha(0);
        },
        [alive, faded = std::move(faded)](bool) {
            for (const auto& weak : faded)
                if (auto v = weak.lock())
                    v->removeFromSuperview();
            if (auto self = alive.lock())
                if (View* parent = (*self)->parentView())
                    parent->setNeedsDisplay();
        });
}

} // namespace rodozidi
