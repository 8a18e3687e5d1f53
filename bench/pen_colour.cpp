// The colour of one colour copy of one stamp: dynamic pen outputs and the
// hue shift, as the renderer asks for them per copy.
#include "pen/DynamicPen.h"
#include "pen/HueShift.h"
#include "pen/MyControls.h"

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

} // namespace
