// The stages of one OpenGL ES plane frame on Mesa llvmpipe, each finished
// with glFinish so that its cost can be read apart: the layer composition,
// the tile pass over the screen (composition included) and the read-back of
// the presented frame. Same scene as gles_cross (resolution 4, a 2048 x 1536
// screen, 30 cells with relief).
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesView.h"
#include "platform/Bundle.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace rodozidi;

namespace {

struct Scene {
    std::shared_ptr<GlesContext> context = GlesContext::create();
    ShaderManager shaders { GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); } };
    std::unique_ptr<GlesView> view;

    explicit Scene(bool relief)
    {
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        setLogSink([](const std::string&) {});
        if (!context->makeCurrent() || !registerEnginePrograms(shaders))
            std::abort();
        view = std::make_unique<GlesView>(context, shaders, 4.0, Size { 1024, 768 }, 2.0,
                                          [](const std::string&) { return std::optional<GlesImage>(GlesImage { 1, 1, { 0, 0, 0, 0 } }); });
        if (!view->start())
            std::abort();
        view->layers.clearBackAlpX(view->layers.backFBL3, 0.9, 0.9, 0.8);
        setLogSink(nullptr);
        GlesViewState& s = view->state;
        s.group = 9;
        for (int i = -1; i <= 3; ++i)
            for (int j = -1; j <= 4; ++j) {
                s.shiftpoints.push_back({ j * 256.0, i * 256.0 });
                s.shiftpointsindex.push_back({ double(j), double(i) });
            }
        s.emboss = relief;
        // The first frame compiles llvmpipe's shader variants: not part of a frame's cost.
        view->relayout();
        glFinish();
    }
};

void BM_Compose(benchmark::State& state)
{
    Scene g(true);
    for (auto _ : state) {
        g.view->screen.flushToBuffer();
        glFinish();
    }
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TilePass(benchmark::State& state)
{
    Scene g(state.range(0) != 0);
    for (auto _ : state) {
        g.view->layout.weakRelayout();
        glFinish();
    }
}
BENCHMARK(BM_TilePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBack(benchmark::State& state)
{
    Scene g(true);
    g.view->layout.weakRelayout();
    glFinish();
    for (auto _ : state)
        g.view->screen.presentFramebuffer();
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneFrame(benchmark::State& state)
{
    Scene g(state.range(0) != 0);
    for (auto _ : state)
        g.view->relayout();
}
BENCHMARK(BM_PlaneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
