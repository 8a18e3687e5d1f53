// The same work on both engines in one run, so that their ratio can be read:
// a full-layer brush workload (random stamps covering a 2048 x 2048 layer
// about four times over) and one plane frame (composition, 12 cells without
// and with relief, presentation) on a 2048 x 1536 screen. OpenGL ES runs on Mesa
// (llvmpipe here), the Metal-like engine on its CPU rasterizer.
#include "gpu/ScreenLayout.h"
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesView.h"
#include "gpu/metal/MBEMetalView.h"
#include "platform/Bundle.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

using namespace rodozidi;

namespace {

// Runs one brush workload and one plane frame on the OpenGL ES engine and on the Metal-like one,
// with inputs built by shared helpers so that the times can be compared. The structs Gles and
// Metal each set up an engine with the same layer side, screen, brush picture and background
// numbers before timing starts. The brush pair draws the batch of workload(), in layer pixels for
// the one and converted to clip space for the other. The plane pair draws the grid of cells(),
// with relief off or on.
constexpr int kSide = 2048;
constexpr int kBrush = 64;

// A soft round particle, premultiplied white.
GlesImage particle(int side)
{
    GlesImage img { side, side, std::vector<uint8_t>(static_cast<size_t>(side * side * 4)) };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = (x + 0.5) / side * 2 - 1, dy = (y + 0.5) / side * 2 - 1;
            // Alpha falls linearly from the centre to 0 at the inscribed circle, and the clamp
            // keeps the corners at 0. With side 128, pixel (64, 64) has dx = dy = 0.0078, a
            // distance of 0.011, and so alpha 252.
            const auto a = static_cast<uint8_t>(std::lround(255 * std::clamp(1 - std::hypot(dx, dy), 0.0, 1.0)));
            for (int c = 0; c < 4; ++c)
                img.pixels[static_cast<size_t>((y * side + x) * 4 + c)] = a;
        }
    return img;
}

// Stamps of kBrush pixels, turned at random, covering the layer about four
// times: corners A, B, C, C, B, D in layer pixels.
std::vector<float> workload()
{
    // 4 x 2048 x 2048 / (64 x 64) gives 4096 stamps, or 49,152 floats at six vertices of two
    // coordinates each.
    const int stamps = 4 * kSide * kSide / (kBrush * kBrush);
    // The fixed seed gives both engines the identical batch in every run; without it their ratio
    // would also reflect different stamps.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(0, static_cast<float>(kSide)), angle(0, 6.2831853f);
    std::vector<float> v;
    v.reserve(static_cast<size_t>(stamps) * 12);
    for (int i = 0; i < stamps; ++i) {
        // Centres are drawn over the whole layer, so stamps near an edge reach partly outside it.
        const float cx = pos(rng), cy = pos(rng), t = angle(rng), h = kBrush / 2.0f;
        const float ex = h * std::cos(t), ey = h * std::sin(t);
        // (ex, ey) is half a side turned by t. At t = 0 it is (32, 0), and the corners are A (cx -
        // 32, cy - 32), B (cx + 32, cy - 32), C (cx - 32, cy + 32) and D (cx + 32, cy + 32).
        const float c[4][2] = { { cx - ex + ey, cy - ey - ex }, { cx + ex + ey, cy + ey - ex }, { cx - ex - ey, cy - ey + ex },
                                { cx + ex - ey, cy + ey + ex } };
        // Two triangles, ABC and CBD, share the diagonal BC.
        for (int k : { 0, 1, 2, 2, 1, 3 }) {
            v.push_back(c[k][0]);
            v.push_back(c[k][1]);
        }
    }
    return v;
}

// The grid has 5 rows and 6 columns, with origins from (-256, -256) to (1024, 768). Entry k of the
// result belongs to entry k of index, which is appended to and not cleared, so the caller must
// pass it empty.
std::vector<Point> cells(std::vector<Point>& index)
{
    std::vector<Point> p;
    for (int i = -1; i <= 3; ++i)
        for (int j = -1; j <= 4; ++j) {
            p.push_back({ j * 256.0, i * 256.0 });
            index.push_back({ double(j), double(i) });
        }
    return p;
}

// Members are destroyed in reverse order, so the view goes before the shaders and the context it
// was built from.
struct Gles {
    std::shared_ptr<GlesContext> context = GlesContext::create();
    ShaderManager shaders { GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); } };
    std::unique_ptr<GlesView> view;

    Gles()
    {
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        setLogSink([](const std::string&) {});
        // The bundle folder must be set by now, because the shader sources are read through
        // Bundle, and GL programs can only be built with a context current.
        if (!context->makeCurrent() || !registerEnginePrograms(shaders))
            std::abort();
        // The resolution is 2048 / 512 = 4, and 1024 x 768 points at scale 2 make the 2048 x 1536
        // screen.
        view = std::make_unique<GlesView>(context, shaders, kSide / 512.0, Size { 1024, 768 }, 2.0,
                                          [](const std::string& name) -> std::optional<GlesImage> {
                                              if (name == "Particle")
                                                  return particle(128);
                                              // Any other picture the engine asks for is one
                                              // transparent pixel.
                                              return GlesImage { 1, 1, { 0, 0, 0, 0 } };
                                          });
        if (!view->start())
            std::abort();
        view->layers.brushTexture = view->layers.loadTextureWithName("Particle");
        view->layers.clearBackAlpX(view->layers.backFBL3, 0.9, 0.9, 0.8);
        setLogSink(nullptr);
    }
};

struct Metal {
    std::unique_ptr<MBEMetalView> view;
    Metal()
    {
        setLogSink([](const std::string&) {});
        MBEMetalViewSettings s;
        s.layerSide = kSide;
        s.screenScale = 2;
        view = std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), s);
        const GlesImage p = particle(128);
        view->changeBrushTexture(RGBAImage { p.width, p.height, p.pixels });
        view->set3ToR(0.9f, 0.9f, 0.8f, 1);
        setLogSink(nullptr);
    }
};

// The argument counts floats, not vertices: 49,152 / 12 = 4096 stamps. The pixel rate uses the
// full area of each stamp, including what falls outside the layer.
void counters(benchmark::State& state, size_t vertices)
{
    const double stamps = static_cast<double>(vertices / 12);
    state.counters["stamps/s"] = benchmark::Counter(stamps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pixels/s"] = benchmark::Counter(stamps * kBrush * kBrush * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_FullLayerBrush_Gles(benchmark::State& state)
{
    Gles g;
    const std::vector<float> batch = workload();
    std::vector<float> work(batch.size());
    auto brush = g.shaders.useShader("BrushShader");
    // glUniform1f acts on the program in use, so these calls must follow useShader.
    glUniform1f(brush->uniformLocation("red"), 0.18f);
    glUniform1f(brush->uniformLocation("green"), 0.3f);
    glUniform1f(brush->uniformLocation("blue"), 0.48f);
    glUniform1f(brush->uniformLocation("alpha"), 0.6f);
    GlesLayers::setBrushBlending(false, false);
    for (auto _ : state) {
        // The flush takes a writable buffer, so it is refilled from the untouched batch each time;
        // the copy is timed too.
        work = batch;
        g.view->layers.bindtextures();
        g.view->layers.flushToBackBufferBrush(work.data(), static_cast<int>(work.size() / 2));
        // GL calls may return before the drawing is done; without glFinish the loop could time
        // little more than their submission.
        glFinish();
    }
    counters(state, batch.size());
}
// Wall time is used because the rasterizer works on threads of its own, which the main thread's
// CPU time would miss.
BENCHMARK(BM_FullLayerBrush_Gles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullLayerBrush_Metal(benchmark::State& state)
{
    Metal m;
    std::vector<float> clip = workload();
    // Layer pixels 0 to 2048 become clip coordinates -1 to 1; pixel 512, for example, becomes
    // -0.5.
    for (float& v : clip)
        v = 2 * v / kSide - 1;
    m.view->setR(0.18, 0.3, 0.48, 0.6);
    for (auto _ : state) {
        m.view->drawArr(clip.data(), static_cast<int>(clip.size() / 2));
        m.view->exitDraw();
    }
    counters(state, clip.size());
}
BENCHMARK(BM_FullLayerBrush_Metal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneFrame_Gles(benchmark::State& state)
{
    Gles g;
    GlesViewState& s = g.view->state;
    s.group = 9;
    // One call fills both lists, which keeps each shift point paired with its index.
    s.shiftpoints = cells(s.shiftpointsindex);
    s.emboss = state.range(0) != 0;
    // The first frame compiles llvmpipe's shader variants for this context.
    g.view->relayout();
    for (auto _ : state)
        g.view->relayout();
}
BENCHMARK(BM_PlaneFrame_Gles)->ArgName("relief")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneFrame_Metal(benchmark::State& state)
{
    Metal m;
    std::vector<Point> index;
    const std::vector<Point> points = cells(index);
    const layout::Relief r = layout::reliefFromEngine(state.range(0) != 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5);
    // Every frame whole, as the OpenGL ES engine draws it.
    m.view->setPresentChanges(false);
    for (auto _ : state) {
        m.view->resetLayout();
        // The quads are laid out inside the loop, so that work counts towards the frame. Each quad
        // has its filter set just before it is pushed.
        for (const auto& q : layout::layoutQuads(points, index, AffineTransform {}, 2, 9)) {
            m.view->setFilter(q.filter, q.ff, q.shift, r.emboss, r.sensitivity, r.depth, r.source, r.phong, r.x, r.y);
            m.view->pushQuad(q.corners.data());
        }
        m.view->exitDraw();
        m.view->setMode(0);
        m.view->present();
    }
}
BENCHMARK(BM_PlaneFrame_Metal)->ArgName("relief")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
