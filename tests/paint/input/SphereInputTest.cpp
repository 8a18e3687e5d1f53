// Touches on the solid and disc views of both engines: a stroke on the ball
// lands where the solid's texture shows that part of the pattern, two fingers
// zoom and turn the ball (and set it spinning on the display link), and one
// finger drags the hyperbolic disc.
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/RenderTestKit.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ViewRenderer.h"
#include "support/InputFakes.h"
#include "support/InputTouchScript.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"
#include "support/QuietMasters.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace rodozidi::test {
namespace {

class SphereMaster : public QuietStrokeInputMaster {
public:
    SphereMaster(MyControls& controls, DynamicPen& pen) : m_controls(controls), m_pen(pen) {}
    MyControls* myControls() override { return &m_controls; }
    DynamicPen* dynamicPen() override { return &m_pen; }

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
};

bool isRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// Red within two pixels of a view position.
bool redNear(const QImage& image, Point at)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = int(at.x) + dx, y = int(at.y) + dy;
            if (image.valid(x, y) && isRed(image.pixel(x, y)))
                return true;
        }
    return false;
}

class SphereInput : public ::testing::TestWithParam<EngineKind> {
protected:
    SphereInput()
    {
        if (!rig.ok)
            return;
        rig.group(9);
        input.setMaster(&master);
        input.setDocument(&document);
        touchView->setInput(&input);
    }
    ~SphereInput() override { Clock::install(nullptr); }

    SphereView& sphere() { return *rig.view->sphereView(); }

    // The solid view with the ball unturned and at its start size.
    void enterSolid(int sphereType)
    {
        PaintViewProperties& p = rig.view->properties();
        p.showSphere = true;
        p.showHyperbolic = false;
        p.sphereType = sphereType;
        SphereView& s = sphere();
        rig.view->performOnBackend([&] {
            s.orientation() = SphereOrientation {};
            s.sx = s.sy = 0;
            s.sphereScale = s.sphereLastscale = 0.8;
        });
        rig.view->relayout();
    }

    // The view position of ball coordinates (X right, Y down, radius sphereScale).
    Point ball(double X, double Y) { return sphere().viewPointForBall(X, Y); }

    // The pattern point (256 units a cell) under a view position.
    Point patternUnder(Point view)
    {
        Point out;
        rig.view->performOnBackend([&] { out = sphere().localTrafoMT(view); });
        return out;
    }

    QImage shown() { return renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32); }

    std::shared_ptr<VirtualClock> clock { std::make_shared<VirtualClock>(50) };
    bool clockInstalled { (Clock::install(clock), true) };
    EngineRig rig { GetParam() };
    PaintViewInputEngine engine { *rig.view };
    StrokeInput input { engine };
    SphereMaster master { rig.ctrs, rig.master.pen };
    InputFakeDocument document;
    std::shared_ptr<PaintTouchView> touchView { View::make<PaintTouchView>(Rect { 0, 0, 1024, 768 }) };
    InputTouchScript script { *touchView };
};

INSTANTIATE_TEST_SUITE_P(Engines, SphereInput, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);

// With the cube unturned, the ball's centre shows the middle of the cell.
// A stroke along the face's middle row stays on that row, moves the way the
// finger does, and paints it with its three quarter turns about the P4 cell's
// 4-fold centre.
TEST_P(SphereInput, StrokeOnTheCubesFaceLandsWhereTheTextureShowsIt)
{
    ASSERT_TRUE(rig.ok);
    enterSolid(0);
    const double scale = rig.sym().rodozidiScale;
    const long mid = std::lround(128 * scale * 100);

    script.run({ down(1, ball(0, 0)), up(1) });
    ASSERT_EQ(document.strokes.size(), 1u);
    for (const auto& s : document.strokes[0].samples) {
        EXPECT_EQ(s.x, mid);
        EXPECT_EQ(s.y, mid);
    }

    rig.clearPaint();
    std::vector<InputStep> steps { down(2, ball(-0.3, 0)) };
    for (int i = 1; i <= 12; ++i)
        steps.push_back(move(2, ball(-0.3 + 0.02 * i, 0)));
    steps.push_back(up(2));
    script.run(steps);
    ASSERT_EQ(document.strokes.size(), 2u);
    const auto& samples = document.strokes[1].samples;
    ASSERT_GE(samples.size(), 8u);
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].y, mid, 1) << i;
        if (i >= 3) {
            EXPECT_GT(samples[i].x, samples[i - 1].x) << i;
        }
    }
    // The stroke starts at its first move: X = -0.28 and -0.06 on the ball of
    // radius 0.8 show x = 80.2 and 118.4.
    EXPECT_NEAR(samples.front().x, 8017 * scale, 100 * scale);
    EXPECT_NEAR(samples.back().x, 11837 * scale, 100 * scale);

    const Picture layer = Picture::of(rig.view->layerImage(rig.view->layerNumber()));
    ASSERT_EQ(layer.side, 256);
    for (const auto& [x, y] : { std::pair { 100, 128 }, { 156, 128 }, { 128, 100 }, { 128, 156 } })
        EXPECT_GT(layer.alpha(x, y), 100) << x << ", " << y;
    for (const auto& [x, y] : { std::pair { 128, 128 }, { 40, 40 }, { 200, 60 }, { 60, 200 } })
        EXPECT_EQ(layer.alpha(x, y), 0) << x << ", " << y;

    // The ball shows the stroke under the finger.
    rig.view->relayout();
    const QImage frame = shown();
    const Point under = ball(-0.2, 0), away = ball(0, -0.5);
    EXPECT_TRUE(redNear(frame, under));
    EXPECT_FALSE(isRed(frame.pixel(int(away.x), int(away.y))));
}

// Off the ball (left of x = 700) one finger neither paints nor turns the
// ball, and leaves no record and no backup: a replay would draw its samples,
// which lie beside the ball, where nothing was painted. Right of 700 the
// touch maps like one on the plane.
TEST_P(SphereInput, OneFingerOffTheBallPaintsNothingAndRightOf700IsThePlane)
{
    ASSERT_TRUE(rig.ok);
    enterSolid(0);
    const SphereOrientation before = sphere().orientation();
    const int backups = rig.view->undocount;
    script.run({ down(1, { 20, 40 }), move(1, { 40, 40 }), move(1, { 60, 45 }), move(1, { 80, 50 }), up(1) });
    script.run({ down(3, { 30, 700 }), up(3) });
    EXPECT_TRUE(sphere().orientation() == before);
    EXPECT_TRUE(Picture::of(rig.view->layerImage(rig.view->layerNumber())).empty());
    EXPECT_TRUE(document.strokes.empty());
    EXPECT_EQ(rig.view->undocount, backups);

    script.run({ down(2, { 800, 300 }), up(2) });
    ASSERT_EQ(document.strokes.size(), 1u);
    EXPECT_EQ(rig.view->undocount, backups + 1);
    const auto& s = document.strokes.back().samples.front();
    const Point expected = input.documentPosition({ 800, 300 });
    EXPECT_EQ(s.x, std::lround(expected.x * 100));
    EXPECT_EQ(s.y, std::lround(expected.y * 100));
}

// On every solid, turned any way, a tap shows its dot under the finger: the
// touch mapping and the engine's solid pass agree.
TEST_P(SphereInput, TapOnATurnedSolidShowsItsDotUnderTheFinger)
{
    ASSERT_TRUE(rig.ok);
    rig.ctrs.changeSize(1);
    int id = 1;
    // The icosahedron shows the triangle groups.
    for (const auto& [type, group] : { std::pair { 0, 9 }, { 1, 9 }, { 2, 15 }, { 2, 12 }, { 3, 9 } }) {
        rig.group(group);
        enterSolid(type);
        rig.view->performOnBackend([&] {
            sphere().orientation().rotX(0.5);
            sphere().orientation().rotY(0.8);
        });
        for (const auto& [X, Y] : { std::pair { 0.0, 0.0 }, { 0.3, -0.4 }, { -0.5, 0.2 } }) {
            rig.clearPaint();
            const Point at = ball(X, Y);
            script.run({ down(id, at), up(id) });
            ++id;
            rig.view->relayout();
            EXPECT_TRUE(redNear(shown(), at)) << "solid " << type << " at " << X << ", " << Y;
        }
    }
    EXPECT_EQ(document.strokes.size(), 15u);
}

// A stroke that comes onto the ball from beside it starts where it reaches
// the ball: no sample holds the touch-down point beside the ball, so a replay
// draws no line in from there.
TEST_P(SphereInput, StrokeComingOntoTheBallStartsOnIt)
{
    ASSERT_TRUE(rig.ok);
    enterSolid(0);
    const double scale = rig.sym().rodozidiScale;
    const int backups = rig.view->undocount;
    std::vector<InputStep> steps { down(1, ball(-0.9, 0)), move(1, ball(-0.85, 0)) };
    for (int i = 0; i <= 10; ++i)
        steps.push_back(move(1, ball(-0.35 + 0.02 * i, 0)));
    steps.push_back(up(1));
    script.run(steps);
    ASSERT_EQ(document.strokes.size(), 1u);
    const auto& samples = document.strokes[0].samples;
    ASSERT_GE(samples.size(), 8u);
    for (const auto& sample : samples) {
        EXPECT_NEAR(sample.y, 12800 * scale, 1);
        EXPECT_GT(sample.x, 6000 * scale);
        EXPECT_LT(sample.x, 12800 * scale);
    }
    EXPECT_EQ(samples[0], samples[1]);
    EXPECT_EQ(samples[1], samples[2]);
    EXPECT_EQ(rig.view->undocount, backups + 1);
    EXPECT_FALSE(Picture::of(rig.view->layerImage(rig.view->layerNumber())).empty());
}

// Fingers spread apart zoom the ball (no zoom inside the dead zone of 0.7 to
// 1.3, then the ratio less 0.3), never past 20 or below 0.1; the plane's view
// transform stays as it was.
TEST_P(SphereInput, TwoFingerSpreadZoomsTheBallWithinItsClamps)
{
    ASSERT_TRUE(rig.ok);
    rig.view->backend()->fillLayer(rig.view->layerNumber(), 1, 0, 0, 1);
    enterSolid(0);
    const AffineTransform plane = rig.sym().globalTrafo;
    const Point centre = ball(0, 0);
    const Point probe = centre + Point { 0.8 * 384 + 40, 0 };
    EXPECT_TRUE(isRed(shown().pixel(int(centre.x), int(centre.y))));
    EXPECT_FALSE(isRed(shown().pixel(int(probe.x), int(probe.y)))) << "just beyond the ball";

    struct Case {
        double from, to; // half the fingers' distance
        double zoom;
    };
    const Case cases[] = {
        { 100, 200, 0.8 * 1.7 }, // ratio 2
        { 100, 120, 0.8 * 1.7 }, // ratio 1.2: dead zone, the zoom stays (the ball spins)
        { 1, 60, 20 }, // ratio 60: the upper clamp
        { 200, 20, 20 * 0.4 }, // ratio 0.1
        { 200, 20, 8 * 0.4 },
        { 200, 20, 3.2 * 0.4 },
        { 200, 20, 1.28 * 0.4 },
        { 200, 20, 0.512 * 0.4 },
        { 200, 20, 0.1 }, // the lower clamp
    };
    for (const Case& c : cases) {
        const Point m { 350, 384 };
        script.run({ down(1, m - Point { c.from, 0 }), down(2, m + Point { c.from, 0 }),
            move(2, m + Point { 2 * c.to - c.from, 0 }), up(2), up(1) });
        EXPECT_NEAR(sphere().sphereScale, c.zoom, 1e-9) << c.from << " -> " << c.to;
        if (c.zoom == 0.8 * 1.7 && c.to == 200) {
            EXPECT_TRUE(isRed(shown().pixel(int(probe.x), int(probe.y)))) << "the grown ball covers the probe";
        }
    }
    EXPECT_TRUE(rig.sym().globalTrafo == plane);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("didPinch"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didRotate"));
    EXPECT_TRUE(document.strokes.empty());
}

// Two fingers dragged down without spreading roll the ball towards them: what
// was above the centre comes to it. Lifted, the ball spins on the display
// link, slowing down, with the engine blocked until it stops.
TEST_P(SphereInput, TwoFingerDragTurnsTheBallAndItSpinsOnUntilItStops)
{
    ASSERT_TRUE(rig.ok);
    enterSolid(0);
    const Point centre = ball(0, 0);
    ASSERT_EQ(patternUnder(centre), Point(128, 128));
    const Point above = patternUnder(ball(0, -0.1));
    ASSERT_GT(above.y, 128);

    script.run({ down(1, { 250, 384 }), down(2, { 450, 384 }), move(2, { 450, 392 }) });
    const Point turned = patternUnder(centre);
    EXPECT_NEAR(turned.x, 128, 1e-6);
    EXPECT_GT(turned.y, 128) << "the upper part came down to the centre";
    EXPECT_TRUE(sphere().isAnimating());
    EXPECT_TRUE(rig.view->properties().animating);
    EXPECT_TRUE(rig.view->properties().fullBlock);
    script.run({ up(2), up(1) });
    EXPECT_TRUE(document.strokes.empty());

    // The spin goes on, in the same sense, one frame per display refresh.
    const int framesBefore = rig.view->framesShown();
    double t = clock->now();
    RunLoop::main().runUntil(t += 0.1);
    const Point spun = patternUnder(centre);
    EXPECT_GT(spun.y, turned.y);
    EXPECT_GE(rig.view->framesShown(), framesBefore + 5);

    // A finger on the canvas meanwhile paints nothing but slows the ball.
    script.run({ down(3, { 900, 100 }), up(3) });
    EXPECT_TRUE(document.strokes.empty());
    for (int i = 0; i < 200 && sphere().isAnimating(); ++i)
        RunLoop::main().runUntil(t += 1.0 / 60);
    EXPECT_FALSE(sphere().isAnimating());
    EXPECT_FALSE(rig.view->properties().animating);
    EXPECT_FALSE(rig.view->properties().fullBlock);
    const Point rest = patternUnder(centre);
    RunLoop::main().runUntil(t += 0.5);
    EXPECT_EQ(patternUnder(centre), rest) << "no frames after the stop";

    script.run({ down(4, ball(0, 0)), up(4) });
    EXPECT_EQ(document.strokes.size(), 1u) << "drawing works again";
}

// Leaving the solid view while the ball spins ends the spin and unblocks the
// engine at the next display refresh.
TEST_P(SphereInput, LeavingTheSolidViewEndsTheSpin)
{
    ASSERT_TRUE(rig.ok);
    enterSolid(0);
    script.run({ down(1, { 250, 384 }), down(2, { 450, 384 }), move(2, { 450, 400 }), up(2), up(1) });
    ASSERT_TRUE(sphere().isAnimating());
    rig.view->properties().showSphere = false;
    RunLoop::main().runUntil(clock->now() + 0.05);
    EXPECT_FALSE(sphere().isAnimating());
    EXPECT_FALSE(rig.view->properties().animating);
    EXPECT_FALSE(rig.view->properties().fullBlock);
    script.run({ down(3, { 300, 300 }), up(3) });
    EXPECT_EQ(document.strokes.size(), 1u);
}

// A finger on the disc (left of x = 700) drags the tiling: the disc's map
// moves with the finger and stays normalised, the touch paints nothing, and
// the shown frame changes. A touch at x >= 700 leaves the disc alone.
TEST_P(SphereInput, OneFingerDragsTheHyperbolicDisc)
{
    ASSERT_TRUE(rig.ok);
    PaintViewProperties& p = rig.view->properties();
    p.showSphere = true;
    p.showHyperbolic = true;
    rig.sym().setHypMode(2);
    HyperbolicTiling& disc = *rig.view->hyperbolicTiling();
    disc.setMap({});
    rig.ctrs.changeSize(1);
    rig.stroke({ { 20, 20 }, { 230, 60 }, { 60, 230 }, { 200, 200 } });
    rig.view->relayout();
    ASSERT_EQ(disc.hypPolyN, 4);
    const QImage before = shown();

    script.run({ down(1, { 300, 384 }), move(1, { 310, 384 }), move(1, { 320, 384 }) });
    EXPECT_EQ(disc.hypQuality, 0);
    const HypMap right = disc.map();
    EXPECT_LT(right.c, -0.01);
    EXPECT_NEAR(right.d, 0, 1e-12);
    EXPECT_NEAR(right.normSquared(), 1, 1e-12);
    script.run({ move(1, { 320, 404 }), up(1) });
    EXPECT_EQ(disc.hypQuality, 1);
    EXPECT_GT(disc.map().d, 0.01);
    EXPECT_NEAR(disc.map().normSquared(), 1, 1e-12);
    EXPECT_TRUE(document.strokes.empty());
    EXPECT_FALSE(input.hypStroke);

    const QImage after = shown();
    long changed = 0;
    for (int y = 100; y < 668; y += 4)
        for (int x = 100; x < 600; x += 4)
            changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 100) << "the dragged disc is shown";

    // A long drag keeps re-centring: the view centre never leaves the
    // tiling's central polygon for far away.
    std::vector<InputStep> steps { down(2, { 100, 300 }) };
    for (int i = 1; i <= 15; ++i)
        steps.push_back(move(2, { 100.0 + 40 * i, 300 }));
    steps.push_back(up(2));
    script.run(steps);
    EXPECT_LT(disc.map().centreMeasure(), 0.5);

    const HypMap kept = disc.map();
    script.run({ down(3, { 750, 300 }), move(3, { 790, 300 }), move(3, { 830, 300 }), up(3) });
    EXPECT_EQ(disc.map().c, kept.c);
    EXPECT_EQ(disc.map().d, kept.d);
    EXPECT_EQ(document.strokes.size(), 1u) << "right of 700 the touch draws";
}

class EggMaster : public RenderFakeMaster {
public:
    bool reallyEgg() const override { return true; }
};

class EggInput : public SphereInput {
protected:
    EggInput()
    {
        egg.view = rig.view.get();
        if (rig.ok)
            rig.view->setMaster(&egg);
    }
    ~EggInput() override
    {
        if (rig.view)
            rig.view->setMaster(&rig.master);
    }
    EggMaster egg;
};

// Only the Metal engine has the egg.
INSTANTIATE_TEST_SUITE_P(Engines, EggInput, ::testing::Values(EngineKind::Metal), engineName);

// The egg is drawn stretched along its axis; a tap anywhere on it paints the
// pattern point that the egg's texture shows under the finger, so the dot
// appears there.
TEST_P(EggInput, TapOnTheEggPaintsWhereItsTextureShowsThePattern)
{
    ASSERT_TRUE(rig.ok);
    enterSolid(4);
    ASSERT_TRUE(sphere().eggActive());
    const double scale = rig.sym().rodozidiScale;
    rig.ctrs.changeSize(1);
    int id = 1;
    for (const auto& [X, Y] : { std::pair { 0.0, 0.0 }, { 0.25, -0.3 }, { -0.3, 0.4 }, { 0.1, 0.6 } }) {
        rig.clearPaint();
        const Point at = ball(X, Y);
        ASSERT_TRUE(sphere().insphere(at)) << X << ", " << Y;
        script.run({ down(id, at), up(id) });
        ++id;
        ASSERT_FALSE(document.strokes.empty());
        const auto& sample = document.strokes.back().samples.front();
        const double x = sample.x / 100.0 / scale, y = sample.y / 100.0 / scale;
        // A point of the cell (its edges belong to both sides).
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 256);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 256);
        const Picture layer = Picture::of(rig.view->layerImage(rig.view->layerNumber()));
        const int px = int(x) % 256, py = int(y) % 256;
        EXPECT_GT(std::max(layer.alpha(px, py), layer.alpha(px, 255 - py)), 100) << X << ", " << Y;
        // The egg shows the dot under the finger (where the egg is squeezed
        // the dot is a few pixels small).
        rig.view->relayout();
EXPECT_TRUE(redNear(shown(), at)) << X << ", " << Y;
    }
}

} // namespace
} // namespace rodozidi::test
