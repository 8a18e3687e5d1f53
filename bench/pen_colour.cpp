// The colour of one colour copy of one stamp: dynamic pen outputs and the
// hue shift, as the renderer asks for them per copy. And the pen pages' work
// on a slider move or a drag: the stroke preview's redraw (both back buffers)
// and the colour wheel's re-spacing.
#include "pen/ColourWheel.h"
#include "pen/DynamicPen.h"
#include "pen/HueShift.h"
#include "pen/MyControls.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Paths.h"

#include <random>

#include <benchmark/benchmark.h>

namespace {

using namespace rodozidi;

void BM_CopyColour(benchmark::State& state)
{
    MyControls controls;
    controls.changeSat(0.8f);
    controls.changeDark(0.9f);
    controls.setSelectedCol(3);
    controls.numberSymColors = 4;
    DynamicPen pen;
    pen.settings.setChannel(DynamicPropertyHue, { DynamicInputTime, 1, 0.6f });
    pen.settings.setChannel(DynamicPropertySat, { DynamicInputTilt, -1, 0.5f });
    pen.settings.setChannel(DynamicPropertyDark, { DynamicInputManual, 1, 0.5f });
    pen.settings.setChannel(DynamicPropertyAlpha, { DynamicInputLength, -1, 0.5f });
    pen.resetAngle(1.2f);
    int copy = 0;
    for (auto _ : state) {
        pen.tick(0.5f, true);
        const RGBA base(controls.penFColor());
        const int c = controls.colorClassOf(copy++);
        const RGBA colour = shiftRGBColor(base, controls.classHueShift(c), pen.dynamicSat(), pen.dynamicDark(),
            pen.dynamicHue(), 1);
        benchmark::DoNotOptimize(colour);
        benchmark::DoNotOptimize(pen.mixDynamicAlpha(0.7f));
    }
}
BENCHMARK(BM_CopyColour);

// One redraw of the preview as a pen slider asks for it (the rate limit is
// lifted for the measurement). Argument: 1 OpenGL ES 1.1, 0 software; the
// particle brush at the start size, and a nib of density 4.
void BM_PreviewRedraw(benchmark::State& state)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    MyControls controls;
    controls.setColorR(1, 0.5, 0);
    controls.changeSat(1);
    controls.changeDark(1);
    controls.changeSize(0.5f);
    controls.changeBlur(0.1f);
    controls.changeAlpha(0.8f);
    struct Brush : PenPaintView {
        int n { 0 };
        float nib { 0 };
        int numberOfColors() const override { return 1; }
        int brushType() const override { return n; }
        float kalialpha() const override { return nib; }
        void setKalialpha(float a) override { nib = a; }
        bool fullBlock() const override { return false; }
        double rodozidiScale() const override { return 1; }
        double scalefactor() const override { return 1; }
    } paintView;
    paintView.n = static_cast<int>(state.range(1));
    StrokePreview preview(Rect { 0, 0, 230, 210 });
    preview.setControls(&controls);
    preview.setPv(&paintView);
    preview.explicitInit(state.range(0) ? StrokePreview::Backend::Automatic : StrokePreview::Backend::Software);
    if (state.range(0) && preview.backBuffer()->kind() == "software") {
        state.SkipWithError("no OpenGL ES 1.1");
        return;
    }
    for (auto _ : state) {
        StrokePreview::resetRateLimit();
        preview.redraw();
    }
    state.counters["stamps"] = preview.stats().stamps;
}
BENCHMARK(BM_PreviewRedraw)->Args({ 1, 0 })->Args({ 0, 0 })->Args({ 1, 5 })->Args({ 0, 5 })->Unit(benchmark::kMillisecond);

// One move of a slot drag on the colour wheel, the slot taken a short and a
// long way.
void BM_AdjustCols(benchmark::State& state)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> hue(0, 1);
    std::vector<double> hues { 0.0, 0.083, 0.15, 0.33, 0.5, 0.58, 0.67, 0.75, 0.83, 0.92 };
    const double step = static_cast<double>(state.range(0)) / 100;
    int slot = 0;
    for (auto _ : state) {
        slot = (slot + 3) % kWheelSlots;
        const double from = hues[static_cast<std::size_t>(slot)];
        hues[static_cast<std::size_t>(slot)] = wrapHue(from + step * (hue(rng) - 0.5));
        hues = adjustColsAlong(std::move(hues), slot, from);
        benchmark::DoNotOptimize(hues.data());
    }
}
BENCHMARK(BM_AdjustCols)->Arg(2)->Arg(60);

} // namespace
