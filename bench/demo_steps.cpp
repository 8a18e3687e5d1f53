// The book's demo animations on Mesa's software renderer, on the real clock
// and the real run loop, as they run in the program: an axes turn (the
// cube's edge axis, 157 frames), a tile rotation and a mirror fold (200
// timer steps of 10 ms) and a glide with its fold (400 steps, three a frame).
//
// The first argument 0 steps them as they were stepped before: one step a delivered
// frame or tick, however late it came, so a slow renderer stretches them.
// 1 steps them on the clock: a late frame takes the steps of every frame
// that passed. The second is the screen's density (pixels a point); at 60
// frames a second the view and its overlay are drawn as the window shows
// them. Counters: wall and nominal seconds, their ratio
// (goal: within 20 %), frames drawn, CPU milliseconds a drawn frame (all
// threads, llvmpipe's included). Run pinned to two cores, e.g.
// `taskset -c 6,7 build/release/bench/demo_steps_bench`.
#include "book/gl/AxesDemo.h"
#include "book/gl/SymInQila2.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/ViewRenderer.h"
#include "platform/core/Clock.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>

#include <functional>
#include <memory>

using namespace rodozidi;

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void setUp()
{
    static int argc = 1;
    static char name[] = "demo_steps_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    setLogSink([](const std::string&) {});
    UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    Clock::install(nullptr);
}

// Runs the main loop on the real clock until `done`; the wall time it took.
// The window's share: the view drawn at 60 frames a second while `done` is not.
double runUntilDone(View& view, double scale, const std::function<bool()>& done)
{
    auto window = DisplayLink::create([&view, scale](DisplayLink&) {
        const QImage shown = renderToImage(view, scale);
        benchmark::DoNotOptimize(shown.constBits());
    });
    window->addToRunLoop();
    const double start = Clock::current().now();
    while (!done() && Clock::current().now() - start < 60)
        RunLoop::main().runUntil(Clock::current().now() + 0.002);
    window->invalidate();
    return Clock::current().now() - start;
}

GLDemoView::Environment atScale(double scale)
{
    GLDemoView::Environment env;
    env.contentScale = scale;
    return env;
}

void report(benchmark::State& state, double wall, double nominal, double cpu, int frames)
{
    state.SetIterationTime(wall);
    state.counters["wall_s"] = wall;
    state.counters["nominal_s"] = nominal;
    state.counters["ratio"] = wall / nominal;
    state.counters["frames"] = frames;
    state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000 * cpu / frames : 0;
}

void AxesTurn(benchmark::State& state)
{
    setUp();
    const bool onTheClock = state.range(0) != 0;
    for (auto _ : state) {
        const double scale = static_cast<double>(state.range(1));
        auto view = View::make<AxesDemo>(Rect { 0, 0, 450, 450 }, false, atScale(scale));
        if (view->failed()) {
            state.SkipWithError("no GL context");
            return;
        }
        view->setAxes(AxesSolids::EdgeAxes);
        view->render(); // llvmpipe's shader variants are compiled before the clock runs
        const double nominal = AxesDemo::turnFrames(view->solid.current.angle) / DisplayLink::kFrameRate;
        const int before = view->framesPresented();
        const double cpu = cpuSeconds();
        view->triggerRotation();
        std::shared_ptr<DisplayLink> counted;
        if (!onTheClock) {
            // The view's own link replaced by one that draws a step a frame.
            view->stopAnimation();
            counted = DisplayLink::create([view](DisplayLink&) { view->render(); });
            counted->addToRunLoop();
        }
        const double wall = runUntilDone(*view, scale, [&] { return view->axesangle == 0; });
        if (counted)
            counted->invalidate();
        view->shutdown();
        report(state, wall, nominal, cpuSeconds() - cpu, view->framesPresented() - before);
    }
}

enum class TileRun { Rotation, MirrorFold, Glide };

void Tile(benchmark::State& state, TileRun run)
{
    setUp();
    const bool onTheClock = state.range(0) != 0;
    for (auto _ : state) {
        const double scale = static_cast<double>(state.range(1));
        auto view = View::make<SymInQila2>(Rect { 0, 0, 450, 450 }, atScale(scale));
        if (view->failed()) {
            state.SkipWithError("no GL context");
            return;
        }
        view->timeframe = 200;
        view->centerx = view->centery = 150;
        view->ind = 4;
        view->p1 = { -3000, 150 };
        view->p2 = { 3000, 150 };
        view->shiftp = 75;
        view->render();
        const int before = view->framesPresented();
        const double cpu = cpuSeconds();
        double nominal = 2.0;
        std::shared_ptr<Timer> ticks;
        std::shared_ptr<DisplayLink> frames;
        switch (run) {
        case TileRun::Rotation:
        case TileRun::MirrorFold: {
            const bool rotation = run == TileRun::Rotation;
            rotation ? view->startRotAnimation() : view->startRefAnimation();
            if (!onTheClock) {
                // The view's timer replaced by one that draws a step a tick.
                view->animationTimer->invalidate();
                const auto step = rotation ? &SymInQila2::anim : &SymInQila2::animref;
                ticks = Timer::scheduled(0.01, true, [view, step](Timer&) { ((*view).*step)(1); });
            }
            break;
        }
        case TileRun::Glide:
            nominal = 2.0 * view->timeframe / SymInQila2::kGlideStepsPerFrame / DisplayLink::kFrameRate;
            if (onTheClock) {
                view->startGlideAnimation();
            } else {
                // Three steps a frame, each drawn.
                view->block = true;
                view->count = 0;
                frames = DisplayLink::create([view](DisplayLink&) {
                    for (int i = 0; i < SymInQila2::kGlideStepsPerFrame && view->block; ++i)
                        view->animglide();
                });
                frames->addToRunLoop();
            }
            break;
        }
        const double wall = runUntilDone(*view, scale, [&] { return !view->running(); });
        if (ticks)
            ticks->invalidate();
        if (frames)
            frames->invalidate();
        view->shutdown();
        report(state, wall, nominal, cpuSeconds() - cpu, view->framesPresented() - before);
    }
}

void TileRotation(benchmark::State& state) { Tile(state, TileRun::Rotation); }
void MirrorFold(benchmark::State& state) { Tile(state, TileRun::MirrorFold); }
void GlideAndFold(benchmark::State& state) { Tile(state, TileRun::Glide); }

// 0: a step a delivered frame (before), 1: on the clock (after), side by
// side; at one and two pixels a point.
BENCHMARK(AxesTurn)->ArgsProduct({ { 0, 1 }, { 1, 2 } })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(TileRotation)->ArgsProduct({ { 0, 1 }, { 1, 2 } })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(MirrorFold)->ArgsProduct({ { 0, 1 }, { 1, 2 } })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(GlideAndFold)->ArgsProduct({ { 0, 1 }, { 1, 2 } })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
