// Throughput of the CPU rasterizer behind the Metal view: brush stamps of
// 16, 64 and 256 pixels onto a 2048 x 2048 layer, full-layer composition and
// the undo backup's copies, in pixels per second. The same stamps drawn by
// OpenGL ES on Mesa (llvmpipe here) and a plain copy of as many bytes as the
// stamps cover give the two yardsticks for the stamps, in the same run.
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesView.h"
#include "gpu/metal/Buffer.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/WorkerPool.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace rodozidi;
using namespace rodozidi::mtl;

std::unique_ptr<MBEMetalView> makeView(int threads)
{
    setLogSink([](const std::string&) {}); // pipelines of later passes are missing here
    MBEMetalViewSettings s;
    s.device = Device::create({ threads, true });
    auto view = std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), s);
    setLogSink(nullptr);
    return view;
}

// A soft round particle, premultiplied white.
RGBAImage particle(int side)
{
    RGBAImage img { side, side, std::vector<uint8_t>(static_cast<size_t>(side * side * 4)) };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = (x + 0.5) / side * 2 - 1, dy = (y + 0.5) / side * 2 - 1;
            const double r = std::sqrt(dx * dx + dy * dy);
            const auto a = static_cast<uint8_t>(std::lround(255 * std::clamp(1 - r, 0.0, 1.0)));
            for (int c = 0; c < 4; ++c) img.pixels[static_cast<size_t>((y * side + x) * 4 + c)] = a;
        }
    return img;
}

void fillLayers(MBEMetalView& view)
{
    std::mt19937 rng(3);
    const int S = view.layerSide();
    std::vector<uint8_t> data(static_cast<size_t>(S) * static_cast<size_t>(S) * 4);
    for (int layer = 0; layer < 4; ++layer) {
        for (size_t i = 0; i < data.size(); i += 4) {
            const uint8_t a = static_cast<uint8_t>(layer == 3 ? 255 : rng() % 256);
            for (size_t c = 0; c < 3; ++c) data[i + c] = static_cast<uint8_t>(rng() % (a + 1u));
            data[i + 3] = a;
        }
        view.layerTexture(layer)->replaceRegion(Region::make2D(0, 0, S, S), 0, data.data(), static_cast<size_t>(S) * 4);
    }
}

// The stamps of one batch: about four million stamp pixels, at most one
// ring slot, at random places and angles; corners A, B, C, C, B, D in layer
// pixels.
int stampCount(int size) { return std::min(MBEMetalView::kBrushBatchChunk / 6, std::max(16, 4 * 1024 * 1024 / (size * size))); }

std::vector<float> stampCorners(int size, int side)
{
    const int stamps = stampCount(size);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(0, static_cast<float>(side)), angle(0, 6.2831853f);
    std::vector<float> corners;
    corners.reserve(static_cast<size_t>(stamps) * 12);
    for (int i = 0; i < stamps; ++i) {
        const float cx = pos(rng), cy = pos(rng), t = angle(rng), h = size / 2.0f;
        const float ex = h * std::cos(t), ey = h * std::sin(t);
        const float c[4][2] = { { cx - ex + ey, cy - ey - ex }, { cx + ex + ey, cy + ey - ex },
            { cx - ex - ey, cy - ey + ex }, { cx + ex - ey, cy + ey + ex } };
        for (int k : { 0, 1, 2, 2, 1, 3 }) {
            corners.push_back(c[k][0]);
            corners.push_back(c[k][1]);
        }
    }
    return corners;
}

void stampCounters(benchmark::State& state, int size)
{
    const double stamps = stampCount(size);
    const double pixels = stamps * size * size;
    state.counters["pixels/s"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stamps/s"] = benchmark::Counter(stamps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BrushStamps(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    auto view = makeView(static_cast<int>(state.range(1)));
    view->changeBrushTexture(particle(128));
    view->clearAll(); // as the engine does at start; also maps the layers' pages
    const int S = view->layerSide();
    std::vector<float> vertices = stampCorners(size, S);
    for (float& v : vertices) v = 2 * v / S - 1;
    view->setR(0.3 * 0.6, 0.5 * 0.6, 0.8 * 0.6, 0.6);
    for (auto& slot : view->brushRing) std::memset(slot->contents(), 0, slot->length()); // warm, as after the first strokes
    for (auto _ : state) {
        view->initDraw();
        view->drawArr(vertices.data(), static_cast<int>(vertices.size() / 2));
        view->exitDraw();
    }
    stampCounters(state, size);
    state.counters["threads"] = view->device->threadCount();
}
// CPU: the whole process's (every thread's) processor time, which a loaded
// machine distorts far less than the wall time.
BENCHMARK(BM_BrushStamps)->ArgNames({ "px", "threads" })->ArgsProduct({ { 16, 64, 256 }, { 1, 2, 8 } })
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same stamps, brush, colour and blending on a 2048 x 2048 layer of the
// OpenGL ES engine. Mesa picks its own thread count (LP_NUM_THREADS).
void BM_BrushStampsGles(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    constexpr int kSide = 2048;
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    setLogSink([](const std::string&) {});
    auto context = GlesContext::create();
    ShaderManager shaders { GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); } };
    if (!context->makeCurrent() || !registerEnginePrograms(shaders)) {
        setLogSink(nullptr);
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    auto view = std::make_unique<GlesView>(context, shaders, kSide / 512.0, rodozidi::Size { 1024, 768 }, 1.0,
        [](const std::string& name) -> std::optional<GlesImage> {
            if (name != "Particle") return GlesImage { 1, 1, { 0, 0, 0, 0 } };
            const RGBAImage p = particle(128);
            return GlesImage { p.width, p.height, p.pixels };
        });
    if (!view->start()) {
        setLogSink(nullptr);
        state.SkipWithError("the OpenGL ES view did not start");
        return;
    }
    view->layers.brushTexture = view->layers.loadTextureWithName("Particle");
    setLogSink(nullptr);
    const std::vector<float> corners = stampCorners(size, kSide);
    std::vector<float> work(corners.size());
    auto brush = shaders.useShader("BrushShader");
    glUniform1f(brush->uniformLocation("red"), 0.3f * 0.6f);
    glUniform1f(brush->uniformLocation("green"), 0.5f * 0.6f);
    glUniform1f(brush->uniformLocation("blue"), 0.8f * 0.6f);
    glUniform1f(brush->uniformLocation("alpha"), 0.6f);
    glUniform1i(brush->uniformLocation("pointsprite"), 0);
    GlesLayers::setBrushBlending(false, false);
    // The first draw compiles llvmpipe's shader variants for this state.
    work = corners;
    view->layers.bindtextures();
    view->layers.flushToBackBufferBrush(work.data(), 6);
    glFinish();
    for (auto _ : state) {
        work = corners; // the flush turns them into clip space in place
        view->layers.bindtextures();
        view->layers.flushToBackBufferBrush(work.data(), static_cast<int>(work.size() / 2));
        glFinish();
    }
    stampCounters(state, size);
}
BENCHMARK(BM_BrushStampsGles)->ArgName("px")->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime();

// The copy bound of the stamps: as many bytes as the stamps of one batch
// cover (4 per pixel), read from one layer-sized buffer and written to
// another, in bands on the rasterizer's worker pool.
void BM_CopyBound(benchmark::State& state)
{
    constexpr size_t kLayerBytes = size_t { 2048 } * 2048 * 4;
    constexpr size_t kBytes = size_t { 4 } * 1024 * 1024 * 4;
    WorkerPool pool(static_cast<int>(state.range(0)));
    std::vector<uint8_t> from(kLayerBytes, 7), to(kLayerBytes, 0);
    constexpr size_t kBand = 64 * 1024;
    const int bands = static_cast<int>(kBytes / kBand);
    for (auto _ : state) {
        pool.parallelFor(bands, [&](int b) {
            const size_t at = static_cast<size_t>(b) * kBand % kLayerBytes;
            std::memcpy(to.data() + at, from.data() + at, kBand);
        });
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(kBytes / 4) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["threads"] = pool.threadCount();
}
BENCHMARK(BM_CopyBound)->ArgName("threads")->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime();

// The composition pass of a screen frame: four layers into the composite.
void BM_ComposeLayers(benchmark::State& state)
{
    auto view = makeView(static_cast<int>(state.range(0)));
    fillLayers(*view);
    for (auto _ : state) {
        auto commands = view->commandQueue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = view->renderTexture;
        pass.colorAttachments[0].loadAction = LoadAction::DontCare;
        auto encoder = commands->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(view->pipelineCompose);
        encoder->setVertexBuffer(view->vertexBufferFull, 0, 0);
        encoder->setFragmentTexture(view->layer0Texture, 0);
        encoder->setFragmentTexture(view->layer1Texture, 1);
        encoder->setFragmentTexture(view->layer2Texture, 2);
        encoder->setFragmentTexture(view->layer3Texture, 3);
        encoder->setFragmentSamplerState(view->samplerState, 0);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        encoder->endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
    }
    const double pixels = static_cast<double>(view->layerSide()) * view->layerSide();
    state.counters["pixels/s"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = view->device->threadCount();
}
BENCHMARK(BM_ComposeLayers)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The undo backup: five full-layer copies.
void BM_CreateBackup(benchmark::State& state)
{
    auto view = makeView(0);
    view->clearAll(); // maps the undo slots' pages, as at start-up
    fillLayers(*view);
    for (auto _ : state) view->createBackup();
    const double pixels = 5.0 * view->layerSide() * view->layerSide();
    state.counters["pixels/s"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CreateBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
