// OpenGL ES layer work on Mesa llvmpipe at the engine's usual resolution 4
// (2048 x 2048 pictures): ring push and pop, a full erase, a brush batch.
#include "gpu/gles/GlesLayers.h"
#include "gpu/gles/GlesPrograms.h"
#include "platform/Bundle.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace rodozidi;

namespace {

// Times single operations of GlesLayers without a view or a screen. Each benchmark builds its own
// Stack, which makes the context current, registers the programs, creates the layers and loads a
// white one-pixel brush, all before the timed loop. Every iteration ends with glFinish, so the
// drawing itself is measured and not just the queueing of commands.
struct Stack {
    std::shared_ptr<GlesContext> context = GlesContext::create();
    ShaderManager shaders { GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); } };
    std::unique_ptr<GlesLayers> layers;

    explicit Stack(double resolution)
    {
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        setLogSink([](const std::string&) {});
        if (!context->makeCurrent() || !registerEnginePrograms(shaders))
            std::abort();
        layers = std::make_unique<GlesLayers>(context, shaders, resolution, [](const std::string&) {
            return std::optional<GlesImage>(GlesImage { 1, 1, { 255, 255, 255, 255 } });
        });
        layers->createBack();
        layers->brushTexture = layers->loadTextureWithName("Brush");
    }
};

void BM_BackupAndRestore(benchmark::State& state)
{
    Stack s(4.0);
    for (auto _ : state) {
        // Each push is undone by a pop in the same iteration, so backups do not pile up however
        // many iterations run.
        s.layers->createBackup();
        s.layers->restoreBackup();
        glFinish();
    }
}
BENCHMARK(BM_BackupAndRestore)->Unit(benchmark::kMillisecond);

void BM_ClearBackFull(benchmark::State& state)
{
    Stack s(4.0);
    for (auto _ : state) {
        s.layers->clearBackFull(Color(1, 1, 1, 1));
        glFinish();
    }
}
BENCHMARK(BM_ClearBackFull)->Unit(benchmark::kMillisecond);

// A batch of 416 stamps of 24 pixels (2,496 vertices, the renderer's batch).
void BM_BrushFlush(benchmark::State& state)
{
    Stack s(4.0);
    std::vector<float> batch;
    for (int i = 0; i < 416; ++i) {
        // Positions are scattered but repeatable: stamp 55 starts at (2035 mod 2000, 2915 mod
        // 2000) = (35, 915). The largest start is 1999, so stamps end at 2023 at most and stay
        // inside the 2048-pixel layer.
        const float x0 = float((i * 37) % 2000), y0 = float((i * 53) % 2000), x1 = x0 + 24, y1 = y0 + 24;
        batch.insert(batch.end(), { x0, y0, x1, y0, x0, y1, x0, y1, x1, y0, x1, y1 });
    }
    std::vector<float> work(batch.size());
    auto brush = s.shaders.useShader("BrushShader");
    glUniform1f(brush->uniformLocation("red"), 0.5f);
    glUniform1f(brush->uniformLocation("alpha"), 0.5f);
    GlesLayers::setBrushBlending(false, false);
    for (auto _ : state) {
        // The flush gets a writable copy, so the batch itself stays as built; the copying is part
        // of the time.
        work = batch;
        s.layers->bindtextures();
        // The count is in vertices, two floats each: 4992 / 2 = 2496.
        s.layers->flushToBackBufferBrush(work.data(), int(work.size() / 2));
        glFinish();
    }
}
BENCHMARK(BM_BrushFlush)->Unit(benchmark::kMicrosecond);

} // namespace
