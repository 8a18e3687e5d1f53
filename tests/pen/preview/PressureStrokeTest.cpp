// A tablet pen with the "pressurePen" start-up: pressing harder along a
// stroke makes it wider, on both engines, through the stroke input as the
// platform delivers pencil touches.
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/RenderTestKit.h"
#include "pen/DynamicPen.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenPagesMaster.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "support/InputFakes.h"
#include "support/InputTouchScript.h"
#include "support/PenFakeMaster.h"
#include "support/PlatformTestSupport.h"
#include "support/QuietMasters.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

namespace rodozidi::test {
namespace {

// Hands the stroke input the controls and the pen of the engine rig. It keeps references, not
// copies, so the rig has to outlive it; the fixture declares rig above master, and members are
// destroyed in reverse order.
class PenMaster final : public QuietStrokeInputMaster {
public:
    PenMaster(MyControls& controls, DynamicPen& pen) : m_controls(controls), m_pen(pen) {}
    MyControls* myControls() override { return &m_controls; }
    DynamicPen* dynamicPen() override { return &m_pen; }

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
};

// Wires a touch view through a StrokeInput and a PaintViewInputEngine to the engine named by the
// test parameter, so a scripted touch ends as pixels in a layer.
class PressureStroke : public VirtualTimeTest, public ::testing::WithParamInterface<EngineKind> {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        rig = std::make_unique<EngineRig>(GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a rig
        // without an engine.
        ASSERT_TRUE(rig->ok) << "the engine could not be set up (no OpenGL ES context?)";
        rig->group(0);
        rig->ctrs.changeBlur(0.1f);
        rig->ctrs.changeSize(0.4f);
        // The pen's start-up as the application makes it, with a pressure pen.
        UserDefaults::standard().setBool("pressurePen", true);
        pages = View::make<DynamicPenControl>(rig->master.pen);
        // The pen reads its start-up settings here, which is why the flag is set before this call;
        // the first test asserts that the size then follows pressure.
        pages->setup(nullptr, &rig->ctrs, nullptr, &pagesMaster);
        master = std::make_unique<PenMaster>(rig->ctrs, rig->master.pen);
        engine = std::make_unique<PaintViewInputEngine>(*rig->view);
        input = std::make_unique<StrokeInput>(*engine);
        input->setMaster(master.get());
        input->setDocument(&document);
        touchView->setInput(input.get());
    }
    Point at(Point drawing) const
    {
        // The transform gives y counted from the bottom while touches count it from the top, so y
        // is turned over within the view height of 768: 100 becomes 668.
        const Point v = rig->view->symmetry().globalTrafo.apply(drawing);
        return { v.x, 768 - v.y };
    }
    // Pixels across the stroke (alpha above a quarter) in layer column x.
    int widthAt(const RGBAImage& layer, int x) const
    {
        // Counts the whole column, gaps included, so the result is a width only while a single
        // stroke crosses it. The caller keeps x inside the layer.
        int n = 0;
        for (int y = 0; y < layer.height; ++y)
            n += layer.pixels[(static_cast<std::size_t>(y) * layer.width + x) * 4 + 3] > 64;
        return n;
    }

    std::unique_ptr<EngineRig> rig;
    PagesFakeMaster pagesMaster;
    std::shared_ptr<DynamicPenControl> pages;
    std::unique_ptr<PenMaster> master;
    InputFakeDocument document;
    std::unique_ptr<PaintViewInputEngine> engine;
    std::unique_ptr<StrokeInput> input;
    std::shared_ptr<PaintTouchView> touchView { View::make<PaintTouchView>(Rect { 0, 0, 1024, 768 }) };
    // Members are initialised in the order of declaration, so touchView must stay above this one,
    // which dereferences it.
    InputTouchScript script { *touchView };
};

INSTANTIATE_TEST_SUITE_P(Engines, PressureStroke, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);

TEST_P(PressureStroke, PressingHarderMakesTheStrokeWider)
{
    ASSERT_EQ(rig->master.pen.settings.sizetype, DynamicInputPressure) << "the start-up puts size on pressure";
    // Left to right across the cell, the pressure rising from light to full.
    constexpr int kSteps = 60;
    std::vector<InputStep> steps { down(1, at({ 30, 128 }), TouchType::Pencil, 0.05) };
    for (int i = 1; i <= kSteps; ++i) {
        // The force climbs evenly from 0.05 at x = 30 to 1.0 at x = 222; the first move already
        // has about 0.066.
        const double force = 0.05 + 0.95 * i / kSteps;
        steps.push_back(move(1, at({ 30.0 + 3.2 * i, 128 }), {}, force));
    }
    steps.push_back(up(1));
    script.run(steps);
    ASSERT_EQ(document.strokes.size(), 1u);
    EXPECT_EQ(document.strokes[0][StrokeField::PenFlag], 1);

    const RGBAImage layer = rig->view->layerImage(0);
    const double unitsToPixels = 1 / rig->unitsPerPixel();
    // Both columns lie well inside the stroke, away from its round ends. At x = 60 the force is
    // about 0.20, at x = 200 about 0.89.
    const int early = static_cast<int>(60 * unitsToPixels), late = static_cast<int>(200 * unitsToPixels);
    const int thin = widthAt(layer, early), wide = widthAt(layer, late);
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "pen";
    std::filesystem::create_directories(dir);
    // The QImage only wraps the layer's pixels, so the layer must stay alive until the save. The
    // rows run upwards in the drawing, hence the mirroring.
    QImage(layer.pixels.data(), layer.width, layer.height, layer.width * 4, QImage::Format_RGBA8888_Premultiplied)
        .mirrored()
        .save(QString::fromStdString((dir / (std::string("pressure-stroke-") + engineName({ GetParam(), 0 }) + ".png")).string()));
    EXPECT_GT(thin, 0) << "the light start still draws";
    EXPECT_GT(wide, 2 * thin) << "early " << thin << " px, late " << wide << " px";
    // Each step wider or about as wide as the one before.
    int last = 0;
    for (int x = early; x <= late; x += 8) {
        const int w = widthAt(layer, x);
        // Two pixels of slack absorb rounding at the stroke's edges; a larger drop between columns
        // 8 pixels apart fails.
        EXPECT_GE(w, last - 2) << "column " << x;
        last = w;
    }
}

// Sends the same path and the same forces as the pencil test, but as a direct touch. The pen still
// has size on pressure, so an even width shows that the touch type decides.
TEST_P(PressureStroke, AFingerIgnoresPressure)
{
    std::vector<InputStep> steps { down(1, at({ 30, 128 }), TouchType::Direct, 0.05) };
    for (int i = 1; i <= 60; ++i)
        steps.push_back(move(1, at({ 30.0 + 3.2 * i, 128 }), {}, 0.05 + 0.95 * i / 60));
    steps.push_back(up(1));
    script.run(steps);
    const RGBAImage layer = rig->view->layerImage(0);
    const double unitsToPixels = 1 / rig->unitsPerPixel();
    const int early = widthAt(layer, static_cast<int>(60 * unitsToPixels));
    const int late = widthAt(layer, static_cast<int>(200 * unitsToPixels));
    EXPECT_GT(early, 0);
    // The force differs more than fourfold between the two columns, yet the widths may differ by 2
    // pixels at most.
    EXPECT_NEAR(late, early, 2);
}

} // namespace
} // namespace rodozidi::test
