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

#include <cmath>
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
BENCHMARK(BM_MainScreenFrameWhileDrawing)
    ->Args({ 1, 1 })
    ->Args({ 2, 1 })
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace
