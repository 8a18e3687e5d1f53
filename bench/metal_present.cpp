// The Metal view's frame of a 1024 x 768 plane view at resolution 2 (a
// 2048 x 1536 drawable, 2048 x 2048 layers): present (composition, mips,
// tiles and markers), weakpresent alone, with and without relief, and the
// full-size image export.
#include "gpu/ScreenLayout.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace rodozidi;
using namespace rodozidi::mtl;

// The generator starts from the fixed seed 5, so each run composes the same noise and timings of
// different thread counts compare like with like.
std::unique_ptr<MBEMetalView> makeView(int threads)
{
    MBEMetalViewSettings s;
    s.device = Device::create({ threads, true });
    s.screenScale = 2;
    auto view = std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), s);
    std::mt19937 rng(5);
    const int S = view->layerSide();
    std::vector<uint8_t> data(static_cast<size_t>(S) * static_cast<size_t>(S) * 4);
    for (int layer = 0; layer < 4; ++layer) {
        for (size_t i = 0; i < data.size(); i += 4) {
            // Layer 3 is opaque, the other three get a random alpha. Colours are drawn from 0 to
            // a, which keeps the pixels premultiplied: a = 0 gives rng() % 1 = 0, and a = 255
            // allows the full range. The + 1u also rules out a modulo by zero.
            const uint8_t a = static_cast<uint8_t>(layer == 3 ? 255 : rng() % 256);
            for (size_t c = 0; c < 3; ++c) data[i + c] = static_cast<uint8_t>(rng() % (a + 1u));
            data[i + 3] = a;
        }
        view->layerTexture(layer)->replaceRegion(Region::make2D(0, 0, S, S), 0, data.data(), static_cast<size_t>(S) * 4);
    }
    return view;
}

// The P4 cells of a slightly zoomed and turned view, as the engine lays them out.
void layout(MBEMetalView& view, bool relief)
{
    const AffineTransform g = AffineTransform::makeScale(0.9, 0.9).concat(AffineTransform::makeRotation(0.1));
    std::vector<Point> cells, index;
    for (int i = -40; i < 40; ++i)
        for (int j = -40; j < 40; ++j) {
            const Point p { 256.0 * j, 256.0 * i };
            // The test uses the cell's centre, 128 in from its corner. Scaled by 0.9, a cell
            // reaches about 163 from its centre, so the margin of 720 keeps each cell that touches
            // the screen and a wide ring around it.
            const Point q = g.apply(Point { p.x + 128, p.y + 128 });
            if (q.x > -720 && q.x < 1024 + 720 && q.y > -720 && q.y < 768 + 720) {
                cells.push_back(p);
                // Column first, then row, and pushed together with the corner: layoutQuads gets
                // both lists, so entry n of each must mean the same cell.
                index.push_back({ double(j), double(i) });
            }
        }
    const layout::Relief r = layout::reliefFromEngine(relief, 0.5, 0, 1, 0.2, -0.7, 0.7);
    view.resetLayout();
    for (const auto& q : layout::layoutQuads(cells, index, g, 2.0, 9)) {
        // Filter, ff and shift change from quad to quad while the relief values are shared, so the
        // filter is set again before each push.
        view.setFilter(q.filter, q.ff, q.shift, r.emboss, r.sensitivity, r.depth, r.source, r.phong, r.x, r.y);
        view.pushQuad(q.corners.data());
    }
    view.exitDraw();
    view.setMode(0);
}

void BM_PresentPlane(benchmark::State& state)
{
    auto view = makeView(static_cast<int>(state.range(1)));
    const bool relief = state.range(0) != 0;
    for (auto _ : state) {
        // Laid out again for each frame inside the timed loop, so the result is the cost of layout
        // and present together.
        layout(*view, relief);
        view->present();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time, because the work may run on worker threads that the calling thread's CPU time would
// not count.
BENCHMARK(BM_PresentPlane)->ArgNames({ "relief", "threads" })->ArgsProduct({ { 0, 1 }, { 1, 8 } })
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WeakPresentPlane(benchmark::State& state)
{
    auto view = makeView(8);
    layout(*view, false);
    // One full present before the loop, so that the timed weak presents follow a finished frame.
    view->present();
    for (auto _ : state) {
        layout(*view, false);
        view->weakpresent();
    }
}
BENCHMARK(BM_WeakPresentPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullImage(benchmark::State& state)
{
    auto view = makeView(8);
    for (auto _ : state) {
        layout(*view, false);
        view->present();
        // The export is timed together with its layout and present; BM_PresentPlane with relief 0
        // and 8 threads gives the share to subtract.
        benchmark::DoNotOptimize(view->fullImage(0.2f));
    }
}
BENCHMARK(BM_FullImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

