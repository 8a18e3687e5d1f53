// The live path as the app runs it on a move of the pen: one P6m segment in
// a 1024 x 768 view (and in a 1280 x 800 one, the frame fitted to it), the
// present that follows it (relayout) and the window's paint of the view, or
// of a 1280 x 800 window holding the view, as the screen repaints it;
// per-frame times as p50 and p99, with relief off and on,
// at resolution 2 (1024 x 1024 layers) and at resolution 4 (2048 x 2048
// layers, what a desktop runs). Pin it to cores with taskset; the raster
// threads follow the allotment.
#include "paint/render/MyPaintView.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "P6mBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

using namespace rodozidi;

namespace {

// A circling stroke of short moves, as a hand draws it.
class CirclingStroke {
public:
    // The next point, not timed: a new stroke every 60 moves.
    void next(MyPaintView& view)
    {
        if (m_moves % 60 == 0) {
            view.beginStroke(false);
            m_points.clear();
        }
        const double t = 0.15 * m_moves;
        m_points.push_back(Point { 128 + 60 * std::cos(t) + 0.3 * m_moves, 128 + 60 * std::sin(t) });
        ++m_moves;
    }
    // The segment to the newest point, as the pen's move draws it.
    void draw(MyPaintView& view) const
    {
        const auto& p = m_points;
        const size_t n = p.size();
        if (n >= 2)
            view.renderLineFromPointCoalExp(p[n >= 4 ? n - 4 : 0], p[n >= 3 ? n - 3 : 0], p[n - 2], p[n - 1], n == 2,
                false);
    }
    int moves() const { return m_moves; }

private:
    int m_moves { 0 };
    std::vector<Point> m_points;
};

void livePresentPaint(benchmark::State& state, Size viewSize)
{
    bench::quietProgram();
    PaintViewOptions options;
    options.resolution = static_cast<double>(state.range(1));
    options.frame = Rect(0, 0, viewSize.width, viewSize.height);
    MyPaintView view(options);
    MyControls ctrs;
    bench::BenchMaster master;
    if (!bench::joinAndInit(view, ctrs, master, state))
        return;
    view.layoutSubviews();
    view.symmetry().setGroup(16);
    bench::opaquePen(ctrs);
    ctrs.changeSize(0.35f);
    ctrs.changeBlur(0.5f);
    ctrs.setColorR(0.8, 0.3, 0.2);
    if (state.range(0) != 0) {
        auto& p = view.properties();
        p.emboss = true;
        p.embossSensivity = 0.8;
        p.embossDepth = 0.3;
        p.embossSource = 0.5;
        p.embossPhong = 0.5;
    }
    view.relayout();
    std::vector<double> ms;
    CirclingStroke stroke;
    for (auto _ : state) {
        stroke.next(view);
        const auto start = std::chrono::steady_clock::now();
        stroke.draw(view);
        view.relayout();
        const QImage window = renderToImage(view);
        benchmark::DoNotOptimize(window.constBits());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Blank layers mean the brushes were missing: the times say nothing.
    bool painted = false;
    for (int l = 0; l < 3 && !painted; ++l) {
        const RGBAImage layer = view.layerImage(l);
        for (size_t i = 3; i < layer.pixels.size() && !painted; i += 4)
            painted = layer.pixels[i] != 0;
    }
    if (!painted)
        state.SkipWithError("the strokes painted nothing (no brushes in the bundle?)");
    state.counters["p50_ms"] = bench::percentile(ms, 0.5);
    state.counters["p99_ms"] = bench::percentile(ms, 0.99);
    setLogSink(nullptr);
}

// The program's setting: the paint view of 1024 x 768 points in a window of
// 1280 x 800 pixels, scaled to its height and centred, repainted as the
// screen is: all of the window every frame (changes 0) or what changed
// (changes 1) into a picture kept from frame to frame. Counters: the share
// of the window repainted, on average.
void liveWindow(benchmark::State& state)
{
    bench::quietProgram();
    PaintViewOptions options;
    options.resolution = static_cast<double>(state.range(1));
    auto view = std::make_shared<MyPaintView>(options);
    MyControls ctrs;
    bench::BenchMaster master;
    if (!bench::joinAndInit(*view, ctrs, master, state))
        return;
    view->layoutSubviews();
    view->symmetry().setGroup(16);
    bench::opaquePen(ctrs);
    ctrs.changeSize(0.35f);
    ctrs.changeBlur(0.5f);
    ctrs.setColorR(0.8, 0.3, 0.2);
    if (state.range(0) != 0) {
        auto& p = view->properties();
        p.emboss = true;
        p.embossSensivity = 0.8;
        p.embossDepth = 0.3;
        p.embossSource = 0.5;
        p.embossPhong = 0.5;
    }
    Window window(Size { 1024, 768 });
    window.resize(1280, 800);
    window.rootView()->addSubview(view);
    view->relayout();
    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const bool changesOnly = state.range(2) != 0;
    const auto repaint = [&] {
        QPainter painter(&screen);
        if (changesOnly) {
            const QRegion changed = window.takeChanges();
            window.paintRegion(painter, changed);
            return static_cast<double>(std::accumulate(changed.begin(), changed.end(), 0.0,
                [](double a, const QRect& r) { return a + double(r.width()) * r.height(); }));
        }
        window.paintRegion(painter, QRect(0, 0, 1280, 800));
        return 1280.0 * 800;
    };
    repaint();
    std::vector<double> ms, paintMs;
    double painted = 0;
    CirclingStroke stroke;
    for (auto _ : state) {
        stroke.next(*view);
        const auto start = std::chrono::steady_clock::now();
        stroke.draw(*view);
        view->relayout();
        const auto shown = std::chrono::steady_clock::now();
        painted += repaint();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        paintMs.push_back(std::chrono::duration<double, std::milli>(end - shown).count());
    }
    state.counters["p50_ms"] = bench::percentile(ms, 0.5);
    state.counters["p99_ms"] = bench::percentile(ms, 0.99);
    // The window's own part of it.
    state.counters["paint_p50_ms"] = bench::percentile(paintMs, 0.5);
    state.counters["repainted"] = painted / std::max(1, stroke.moves()) / (1280.0 * 800);
    view->removeFromSuperview();
    setLogSink(nullptr);
}

void LiveSegmentPresentPaint(benchmark::State& state) { livePresentPaint(state, Size { 1024, 768 }); }

// The same in a 1280 x 800 view, as a desktop window shows it: each frame is
// fitted to the view's size.
void LiveSegmentPresentPaintFitted(benchmark::State& state) { livePresentPaint(state, Size { 1280, 800 }); }

BENCHMARK(LiveSegmentPresentPaint)
    ->ArgNames({ "relief", "resolution" })
    ->ArgsProduct({ { 0, 1 }, { 2, 4 } })
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(liveWindow)
    ->Name("LiveWindow1280x800")
    ->ArgNames({ "relief", "resolution", "changes" })
    ->ArgsProduct({ { 0, 1 }, { 2, 4 }, { 0, 1 } })
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LiveSegmentPresentPaintFitted)
    ->ArgNames({ "relief", "resolution" })
    ->ArgsProduct({ { 0, 1 }, { 4 } })
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
