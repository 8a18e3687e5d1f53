// What the screen shows while a full redraw runs: a spinner, or for a film a
// small panel with the film-speed slider; a 0.1 s timer notices the end and
// fades the views out over 0.5 s. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

class ActivityIndicatorView;
class DocumentMaster;
class PaintViewEngine;
class Slider;
class Timer;
class View;

class RedrawProgress {
public:
    RedrawProgress(PaintViewEngine& engine, DocumentMaster* master);
    ~RedrawProgress();
    RedrawProgress(const RedrawProgress&) = delete;
    RedrawProgress& operator=(const RedrawProgress&) = delete;

    // The spinner; added to the paint view's parent.
    void showSpinner();
    // The film panel with the slider at `speed`; the slider's changes go to
    // `speedChanged`.
    void showFilmPanel(double speed, std::function<void(float)> speedChanged);
    // The watchman: every 0.1 s asks `busy`; once it answers false the
    // views fade (tick).
    void watch(std::function<bool()> busy);
    void tick();

    const std::vector<std::shared_ptr<View>>& activeViewPopovers() const { return m_popovers; }
    const std::shared_ptr<ActivityIndicatorView>& indicator() const { return m_indicator; }
    const std::shared_ptr<Slider>& filmSpeedSlider() const { return m_slider; }
    bool watching() const { return m_watchman != nullptr; }

    // A film speed as the user default keeps it: a float.
    static double storedFilmSpeed();
    static void storeFilmSpeed(float speed);

private:
    View* parentView() const;
    View* grandParentView() const;
    void add(View& parent, const std::shared_ptr<View>& view);

    PaintViewEngine& m_engine;
    DocumentMaster* m_master;
    std::vector<std::shared_ptr<View>> m_popovers;
    std::shared_ptr<ActivityIndicatorView> m_indicator;
    std::shared_ptr<Slider> m_slider;
    std::function<void(float)> m_speedChanged;
    std::function<bool()> m_busy;
    std::shared_ptr<Timer> m_watchman;
    std::shared_ptr<RedrawProgress*> m_alive;
};

} // namespace rodozidi
