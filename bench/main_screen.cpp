// The main screen: from the start to the first presented frame, and the
// frame time while a stroke is drawn (one move event and one frame), on both
// engines (argument: start mode 1 the Metal-like engine, 2 OpenGL ES).
#include "app/AppLauncher.h"
#include "app/IntroSequence.h"
#include "app/RodozidiViewController.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace rodozidi;

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "main_screen_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
    return application;
}

// A fresh home (documents, defaults) with the start mode, on a virtual clock.
struct Home {
    explicit Home(int startMode)
    {
        app();
        path = std::filesystem::temp_directory_path() / ("rodozidi-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        setenv("RODOZIDI_HOME", path.c_str(), 1);
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        auto defaults = std::make_shared<MemoryUserDefaults>();
        defaults->setInteger("startMode", startMode);
        UserDefaults::installStandard(defaults);
        clock = std::make_shared<VirtualClock>(100.0);
        Clock::install(clock);
        RunLoop::main().reset();
        RunLoop::main().bindToCurrentThread();
    }
    ~Home() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    std::shared_ptr<VirtualClock> clock;
};

void mouse(Window& window, QEvent::Type type, Point p)
{
    const Point q = window.rootTransform().apply(p);
    const bool press = type == QEvent::MouseButtonPress, release = type == QEvent::MouseButtonRelease;
    QMouseEvent event(type, QPointF(q.x, q.y), QPointF(q.x, q.y), press || release ? Qt::LeftButton : Qt::NoButton,
                      release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    window.handleEvent(event);
}

void BM_StartupToFirstPresentedMainScreen(benchmark::State& state)
{
    Home home(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto launcher = std::make_unique<AppLauncher>(AppLauncher::Layout::Tablet, AppLauncher::Shell::MainScreen,
                                                      Size { 1024, 768 });
        const QImage frame = launcher->window().renderFrame();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        launcher.reset();
        std::filesystem::remove_all(Paths::documentsFolder());
        std::filesystem::create_directories(Paths::documentsFolder());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPresentedMainScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MainScreenFrameWhileDrawing(benchmark::State& state)
{
    Home home(static_cast<int>(state.range(0)));
    // Second argument 0: the bare canvas, for the share the main screen adds.
    const auto shell = state.range(1) ? AppLauncher::Shell::MainScreen : AppLauncher::Shell::Canvas;
    AppLauncher launcher(AppLauncher::Layout::Tablet, shell, Size { 1024, 768 });
    launcher.window().resize(1024, 768);
    RunLoop::main().advance(9); // through the intro and the welcome texts
    Window& window = launcher.window();
    int step = 0;
    const auto at = [](int i) {
        const double t = i * 0.05;
        return Point { 350 + 250 * std::cos(t), 380 + 250 * std::sin(1.3 * t) };
    };
    mouse(window, QEvent::MouseButtonPress, at(0));
    for (auto _ : state) {
        // A stroke of a hundred moves, then the next one.
        if (++step % 100 == 0) {
            mouse(window, QEvent::MouseButtonRelease, at(step));
            mouse(window, QEvent::MouseButtonPress, at(step));
        } else {
            mouse(window, QEvent::MouseMove, at(step));
        }
        home.clock->advance(1.0 / 60);
        RunLoop::main().runDue();
        const QImage frame = window.renderFrame();
        benchmark::DoNotOptimize(frame.constBits());
    }
    mouse(window, QEvent::MouseButtonRelease, at(step));
}
// The main screen in a 1280 x 800 window while a stroke is drawn, repainted
// as the screen is: what changed, into a picture kept from frame to frame.
// Counters: frame time percentiles, and the share of frames that had to
// repaint the whole window (something besides the drawing changed).
void BM_MainScreenWindowWhileDrawing(benchmark::State& state)
{
    Home home(1);
    AppLauncher launcher(AppLauncher::Layout::Tablet, AppLauncher::Shell::MainScreen, Size { 1280, 800 });
    RunLoop::main().advance(9); // through the intro and the welcome texts
    Window& window = launcher.window();
    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const auto repaint = [&] {
        const QRegion changed = window.takeChanges();
        QPainter painter(&screen);
        window.paintRegion(painter, changed);
        return changed.boundingRect() == QRect(0, 0, 1280, 800);
    };
    repaint();
    int step = 0, whole = 0;
    std::vector<double> ms;
    const auto at = [](int i) {
        const double t = i * 0.05;
        return Point { 350 + 250 * std::cos(t), 380 + 250 * std::sin(1.3 * t) };
    };
    mouse(window, QEvent::MouseButtonPress, at(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (++step % 100 == 0) {
            mouse(window, QEvent::MouseButtonRelease, at(step));
            mouse(window, QEvent::MouseButtonPress, at(step));
        } else {
            mouse(window, QEvent::MouseMove, at(step));
        }
        home.clock->advance(1.0 / 60);
        RunLoop::main().runDue();
        whole += repaint();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    mouse(window, QEvent::MouseButtonRelease, at(step));
    std::sort(ms.begin(), ms.end());
    const auto percentile = [&](double p) { return ms.empty() ? 0.0 : ms[static_cast<size_t>(p * double(ms.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.5);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["whole"] = step > 0 ? double(whole) / step : 0;
}
BENCHMARK(BM_MainScreenWindowWhileDrawing)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

BENCHMARK(BM_MainScreenFrameWhileDrawing)
    ->Args({ 1, 1 })
    ->Args({ 2, 1 })
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace
