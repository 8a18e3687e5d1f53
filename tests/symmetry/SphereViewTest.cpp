/*
 * Checks how a ball view turns two-finger gestures into spins or zooms, maps screen points back to
 * the plane pattern, and paces its frames. A recording host takes the place of the screen, and the
 * tests read its records beside the view's public fields. Spins run on a virtual clock that a test
 * advances by hand before it calls tick(), so frames can be counted exactly. The mapping test goes
 * from mesh point to screen and back to the pattern, then compares both ends modulo the symmetry
 * group. The installed clock and the class-wide first set-up outlast a single view, so tests must
 * restore or allow for them.
 */
#include "symmetry/SphereView.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace rodozidi;

namespace {

// Tests declare the host before the view that receives its address, so the host is destroyed after
// the view.
class RecordingHost : public SphereViewHost {
public:
    std::vector<SphereFrame> frames;
    int hypFrames { 0 };
    int linkStarts { 0 };
    int linkStops { 0 };
    int didRotate { 0 };
    int resends { 0 };
    // Follows the latest start or stop, while the two counters keep totals, so a test can tell one
    // stop from two.
    bool linkRunning { false };
    bool throwOnDraw { false };

    void drawSphereFrame(const SphereFrame& frame) override
    {
        // Throws before the frame is stored, so a failed draw leaves frames.size() as it was and
        // the count covers completed draws alone.
        if (throwOnDraw)
            throw std::runtime_error("lost device");
        frames.push_back(frame);
    }
    void drawHyperbolicFrame(bool, bool) override { ++hypFrames; }
    void startDisplayLink(std::int64_t) override
    {
        ++linkStarts;
        linkRunning = true;
    }
    void stopDisplayLink() override
    {
        ++linkStops;
        linkRunning = false;
    }
    void setDidRotate() override { ++didRotate; }
    void resendMesh() override { ++resends; }
    // No disc program or mesh upload behind this host.
    void initGeometryHyp() override {}
    void meshChanged(const SolidMesh&) override {}
};

// The plane groups that the solids and the egg are shown with, as the plane engine
// lists them: rotations Rk about the origin turn bas1 toward bas2, Mk reflects in
// the line through the origin at k degrees.
AffineTransform R(double degrees)
{
    // The first two entries are the image of the x axis: R(90) gives (0, 1) and sends square1
    // (256, 0) to square2 (0, 256).
    const double a = degrees * std::numbers::pi / 180;
    return { std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0 };
}

AffineTransform M(double degrees)
{
    // Reflecting in a line at k degrees sends the x axis to 2k degrees, hence the doubling. M(30)
    // takes hex1 (256, 0) to (128, 221.7), which is hex2.
    const double a = 2 * degrees * std::numbers::pi / 180;
    return { std::cos(a), std::sin(a), std::sin(a), -std::cos(a), 0, 0 };
}

struct PlaneGroup {
    const char* name;
    Point bas1, bas2;
    // Holds the turns and mirrors without lattice translations, because distanceModuloGroup
    // removes those by rounding.
    std::vector<AffineTransform> transformations;
};

const Point square1 { 256, 0 }, square2 { 0, 256 };
// hex2 is about (128, 221.7), as long as hex1 and 60 degrees from it, so turns by multiples of 60
// degrees map the lattice to itself.
const Point hex1 { 256, 0 }, hex2 { 128, 256 * std::sin(std::numbers::pi / 3) };

PlaneGroup groupP1() { return { "P1", square1, square2, { R(0) } }; }
PlaneGroup groupP4() { return { "P4", square1, square2, { R(0), R(90), R(180), R(270) } }; }
PlaneGroup groupP3() { return { "P3", hex1, hex2, { R(0), R(120), R(240) } }; }
// The mirrors lie halfway between the shortest lattice vectors, which point at multiples of 60
// degrees. In P31m they lie along those vectors. Lattice and rotations are the same, so the mirror
// angles are all that separates the two groups.
PlaneGroup groupP3M1() { return { "P3m1", hex1, hex2, { R(0), R(120), R(240), M(30), M(90), M(150) } }; }
PlaneGroup groupP31M() { return { "P31m", hex1, hex2, { R(0), R(120), R(240), M(60), M(120), M(0) } }; }
PlaneGroup groupP6() { return { "P6", hex1, hex2, { R(0), R(60), R(120), R(180), R(240), R(300) } }; }

// Whether b is a copy of a under the group: T(a) + lattice vector.
double distanceModuloGroup(Point a, Point b, const PlaneGroup& g)
{
    // The basis vectors must not be parallel, or this is zero and the divisions below fail.
    const double det = g.bas1.x * g.bas2.y - g.bas1.y * g.bas2.x;
    double best = 1e300;
    for (const AffineTransform& t : g.transformations) {
        const Point w = b - t.apply(a);
        // Cramer's rule for w = u bas1 + v bas2, so u and v are whole numbers exactly when w is a
        // lattice vector.
        const double u = (w.x * g.bas2.y - w.y * g.bas2.x) / det;
        const double v = (g.bas1.x * w.y - g.bas1.y * w.x) / det;
        // Takes off the nearest whole steps. On the square lattice w = (510, 3) has u = 1.99 and v
        // = 0.01, which leaves (-2, 3), a distance of 3.6. On the slanted hex basis rounding can
        // miss the nearest lattice point when the remainder is large, so the result may be too big
        // there but never too small.
        const Point rest = w - (g.bas1 * std::round(u) + g.bas2 * std::round(v));
        best = std::min(best, rest.length());
    }
    return best;
}

} // namespace

TEST(SphereView, ProjectedMeshPointsMapBackToTheirTexturePointModuloTheGroup)
{
    test::LogCapture quiet;
    struct Case {
        MeshEngine engine;
        int type;
        int groupNumber;
        PlaneGroup group;
        bool doubleDense;
        bool portrait;
    };
    const MeshEngine metal = MeshEngine::Metal, legacy = MeshEngine::Legacy;
    const Case cases[] = {
        { metal, 0, 9, groupP4(), false, false },
        { metal, 1, 9, groupP4(), false, false },
        { metal, 2, 15, groupP6(), false, false },
        { metal, 3, 13, groupP3M1(), false, false },
        { legacy, 0, 9, groupP4(), false, false },
        { legacy, 1, 9, groupP4(), false, false },
        { legacy, 2, 15, groupP6(), false, false },
        { legacy, 3, 13, groupP3M1(), false, false },
        // The solids drawn on the egg shape, with and without double density.
        { metal, 0, 9, groupP4(), true, false },
        { metal, 1, 9, groupP4(), true, false },
        { metal, 2, 15, groupP6(), true, false },
        { metal, 3, 13, groupP3M1(), true, true },
        // The egg itself, with any group.
        { metal, 4, 0, groupP1(), false, false },
        { metal, 4, 9, groupP4(), false, true },
        { metal, 4, 12, groupP3(), false, false },
        { metal, 4, 13, groupP3M1(), false, true },
        { metal, 4, 14, groupP31M(), false, false },
        { metal, 4, 15, groupP6(), false, false },
    };
    // Angles about x and y in radians. The first pair leaves the ball unturned.
    const double turns[][2] = { { 0, 0 }, { 0.3, 0.5 }, { 2.0, -1.1 }, { -0.7, 2.9 } };
    // Each row sums to 1: the three corners of a triangle, then two points inside it.
    const double weights[][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0.2, 0.3, 0.5 }, { 0.6, 0.1, 0.3 } };
    for (const Case& c : cases) {
        const bool eggShape = c.type == 4 || c.doubleDense;
        SphereView view(c.engine);
        // These settings must match the ones given to the mesh below, or the view would place
        // touches on a different surface from the one sampled.
        view.sphereType = c.type;
        view.group = c.groupNumber;
        view.reallyEgg = eggShape;
        view.eggDoubleDense = c.doubleDense;
        view.isPortrait = c.portrait;
        view.correcturescale = 768.0f / 700.0f;
        // Placement values away from zero make the test fail if the way to the screen and the way
        // back treat an offset differently.
        view.shift = -0.1f;
        view.sc = 1;
        view.sphereScale = 0.7;
        if (c.engine == legacy) {
            view.shift = -33;
            view.shifty = 20;
            view.phoneAdjy = 7;
            view.sc = 0.9f;
        }
        SolidMesh mesh(c.engine);
        MeshSettings settings;
        settings.reallyEgg = eggShape;
        settings.eggDoubleDense = c.doubleDense;
        settings.group = c.groupNumber;
        ASSERT_TRUE(mesh.build(c.type, settings));
        const int k = view.densityFactor();
        double worst = 0;
        int checked = 0;
        for (const auto& turn : turns) {
            // Starts from the identity for each pair, since rotX and rotY add to the turn already
            // there.
            view.orientation() = SphereOrientation {};
            view.orientation().rotX(turn[0]);
            view.orientation().rotY(turn[1]);
            for (int t = 0; t < mesh.triangleCount(); ++t) {
                for (const auto& w : weights) {
                    MeshVec3 q;
                    MeshPoint2 tex;
                    for (int i = 0; i < 3; ++i) {
                        // Position and texture coordinate get the same weights, because a texture
                        // runs linearly across a flat triangle. That makes tex the true pattern
                        // coordinate at q.
                        q = q + MeshVec3(mesh.position(3 * t + i)) * w[i];
                        tex.u += static_cast<float>(w[i]) * mesh.texCoord(3 * t + i).u;
                        tex.v += static_cast<float>(w[i]) * mesh.texCoord(3 * t + i).v;
                    }
                    // Keep clear of the rim, where a touch cannot be placed precisely,
                    // and of the egg's polar caps, which the touch mapping leaves out.
                    if (view.orientation().toScreen(q).normalized().z < 0.25 || std::fabs(q.normalized().y) > 0.9)
                        continue;
                    const auto onScreen = view.projectModelPoint(q);
                    ASSERT_TRUE(onScreen.has_value());
                    // Has to hold before the mapping is judged: localTrafoMT returns a point off
                    // the ball unchanged, and the comparison would then mean nothing.
                    ASSERT_TRUE(view.insphere(*onScreen));
                    const Point got = view.localTrafoMT(*onScreen);
                    const Point expected = SolidMesh::texturePatternPoint(c.type, c.groupNumber, k, tex);
                    // The touch mapping may land in another cell or on a turned copy, so the
                    // points are compared as group copies rather than by coordinates.
                    worst = std::max(worst, distanceModuloGroup(expected, got, c.group));
                    ++checked;
                }
            }
        }
        // Guards against the filter above skipping nearly everything, which would leave worst at 0
        // and pass.
        EXPECT_GT(checked, 1000);
        EXPECT_LT(worst, 0.02) << "type " << c.type << " group " << c.group.name << " dense " << c.doubleDense
                               << " portrait " << c.portrait << (c.engine == legacy ? " legacy" : " metal");
    }
}

namespace {

// Two fingers moved 8 points without spreading: a fling of 0.09 radians per frame.
void flingTheBall(SphereView& view)
{
    view.orientation() = SphereOrientation {};
    view.sphereScale = 0.8;
    view.sphereLastscale = 0.8;
    // The fingers are 100 apart before and after the move, so the spread ratio is 1 and the
    // gesture counts as a spin, not a zoom.
    view.firstPosStart = { 100, 100 };
    view.secondPosStart = { 200, 100 };
    view.firstPosAct = { 92, 100 };
    view.secondPosAct = { 192, 100 };
    view.handlePinchSphere({ 100, 100 }, { 92, 100 });
}

// A ball flung on a virtual clock, with the host that records its frames.
struct FlungBall {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(100.0);
    // Members are built in the order they are declared, so the comma expression installs the clock
    // before the view exists. The tests also unpack the members in this order, so moving one
    // breaks their bindings.
    bool installed = (Clock::install(clock), true);
    RecordingHost host;
    SphereView view { MeshEngine::Metal, &host };
    FlungBall() { flingTheBall(view); }
    // Also runs when a failed ASSERT leaves the test early, so later tests do not inherit the
    // stopped clock.
    ~FlungBall() { Clock::install(nullptr); }
};

} // namespace

TEST(SphereView, FlingStopsAfterTheStatedNumberOfFrames)
{
    FlungBall ball;
    auto& [clock, installed, host, view] = ball;
    EXPECT_NEAR(view.sx, 0.09 * 0.95, 1e-8); // the first frame is drawn by the start itself
    EXPECT_TRUE(view.isAnimating());
    EXPECT_TRUE(view.fullBlock);
    EXPECT_EQ(host.linkStarts, 1);
    EXPECT_EQ(host.didRotate, 1);

    int ticks = 0;
    // The cap ends the loop if the spin never dies, so the test fails instead of hanging.
    while (view.isAnimating() && ticks < 1000) {
        clock->advance(1.0 / 60);
        view.tick();
        ++ticks;
    }
    EXPECT_DOUBLE_EQ(view.lastTickTimestamp(), clock->now());
    EXPECT_FALSE(view.isAnimating());
    EXPECT_FALSE(view.fullBlock);
    EXPECT_EQ(host.linkStops, 1);
    EXPECT_FALSE(host.linkRunning);
    // 133 frames turned the ball; the next one found the speed below the threshold.
    int turning = 0;
    // Counts frames whose matrix differs from the one before. With 0.95 damping the speed is about
    // 0.000103 after 132 frames and 0.000098 after 133.
    for (size_t i = 1; i < host.frames.size(); ++i)
        turning += !std::equal(host.frames[i].rotation, host.frames[i].rotation + 9, host.frames[i - 1].rotation);
    EXPECT_EQ(turning + 1, 133); // the first frame turned from the identity
    // The 133 turned frames and a last one at rest.
    EXPECT_EQ(host.frames.size(), 134u);
    EXPECT_EQ(view.sx, 0);
    Clock::install(nullptr);
}

TEST(SphereView, SpinOrZoomDecisionAndScaleClamps)
{
    RecordingHost host;
    SphereView view(MeshEngine::Metal, &host);
    // Plays one whole gesture. The fingers start 100 apart around x = 350 and end 100 * ratio
    // apart, so ratio is the spread the view measures.
    auto pinch = [&](double ratio, double lastScale, Point move) {
        view.stopAnimation();
        // A spin from the previous case leaves fullBlock set, and a blocked view would ignore this
        // gesture.
        view.fullBlock = false;
        host.frames.clear();
        view.sphereLastscale = lastScale;
        view.firstPosStart = { 300, 300 };
        view.secondPosStart = { 400, 300 };
        view.firstPosAct = { 350 - 50 * ratio, 300 };
        view.secondPosAct = { 350 + 50 * ratio, 300 };
        view.handlePinchSphere({ 300, 300 }, Point(300, 300) + move);
    };
    struct Case {
        double ratio;
        double lastScale;
        double scale;
        bool spins;
    };
    // Ratios near 1 spin and keep the scale. Beyond that 0.3 of the change is taken off: 1.5 zooms
    // by 1.2 (0.8 to 0.96) and 0.5 by 0.8 (0.8 to 0.64). The last two rows hit the limits: 0.15 *
    // 0.5 = 0.075 is raised to 0.1, and 29.7 is cut to 20.
    const Case cases[] = {
        { 1.0, 0.8, 0.8, true },
        { 1.2, 0.8, 0.8, true },
        { 0.75, 0.8, 0.8, true },
        { 1.5, 0.8, 0.96, false },
        { 0.5, 0.8, 0.64, false },
        { 0.2, 0.15, 0.1, false },
        { 30, 1.0, 20, false },
    };
    for (const Case& c : cases) {
        pinch(c.ratio, c.lastScale, { 5, 3 });
        EXPECT_NEAR(view.sphereScale, c.scale, 1e-6) << c.ratio;
        EXPECT_EQ(view.isAnimating(), c.spins) << c.ratio;
        if (!c.spins) {
            EXPECT_EQ(host.frames.size(), 1u) << c.ratio;
            EXPECT_EQ(view.sx, 0);
            EXPECT_EQ(view.sy, 0);
        }
    }
    // Fingers that started at one point: the zoom goes to its limit.
    view.stopAnimation();
    view.fullBlock = false;
    view.sphereLastscale = 0.8;
    // The starting spread is zero, so no finite ratio exists and the upper limit has to catch the
    // result.
    view.firstPosStart = view.secondPosStart = { 300, 300 };
    view.firstPosAct = { 250, 300 };
    view.secondPosAct = { 350, 300 };
    view.handlePinchSphere({ 300, 300 }, { 300, 300 });
    EXPECT_EQ(view.sphereScale, 20);
    // While blocked nothing is drawn and no spin starts.
    view.stopAnimation();
    view.fullBlock = true;
    host.frames.clear();
    // An unchanged spread would start a spin if the view were not blocked.
    view.firstPosStart = view.firstPosAct = { 300, 300 };
    view.secondPosStart = view.secondPosAct = { 400, 300 };
    view.handlePinchSphere({ 300, 300 }, { 305, 303 });
    EXPECT_FALSE(view.isAnimating());
    // Now the spread goes from 100 to 150, which would otherwise zoom and draw a frame.
    view.firstPosAct = { 250, 300 };
    view.handlePinchSphere({ 300, 300 }, { 305, 303 });
    EXPECT_TRUE(host.frames.empty());
}

TEST(SphereView, EggInPortraitTurnsAboutTheRotatedAxes)
{
    RecordingHost host;
    SphereView view(MeshEngine::Metal, &host);
    view.reallyEgg = true;
    view.isPortrait = true;
    view.fullBlock = true; // keep the spin from starting: only the gesture's own turn
    view.orientation() = SphereOrientation {};
    view.sphereLastscale = view.sphereScale = 1;
    view.firstPosStart = view.firstPosAct = { 100, 100 };
    view.secondPosStart = view.secondPosAct = { 200, 100 };
    view.handlePinchSphere({ 100, 100 }, { 90, 100 }); // a horizontal drag
    // Row r, column c is at m[3 * r + c], so m[4] is the cosine of a turn about x and drops below
    // 1 once the ball has turned.
    const float* m = view.orientation().m;
    // A turn about the x axis leaves the first row alone.
    EXPECT_FLOAT_EQ(m[0], 1);
    EXPECT_FLOAT_EQ(m[1], 0);
    EXPECT_FLOAT_EQ(m[2], 0);
    EXPECT_LT(m[4], 1);
}

TEST(SphereView, TouchesOnTheCube)
{
    for (MeshEngine engine : { MeshEngine::Metal, MeshEngine::Legacy }) {
        SphereView view(engine);
        view.orientation() = SphereOrientation {};
        view.sphereType = 0;
        view.sphereScale = 0.8;
        const Point centre = view.viewPointForBall(0, 0);
        // The ball's radius equals sphereScale, so this point lies a hair inside the left rim.
        const Point leftEdge = view.viewPointForBall(-0.8 * (1 - 1e-9), 0);
        EXPECT_TRUE(view.insphere(centre));
        const Point a = view.localTrafoMT(centre);
        const Point b = view.localTrafoMT(leftEdge);
        // The middle of the front face and the middle of the left face both map to the centre of a
        // 256 wide cell. The rim point gets the looser tolerance, as the surface is seen edge-on
        // there.
        EXPECT_NEAR(a.x, 128, 1e-9);
        EXPECT_NEAR(a.y, 128, 1e-9);
        EXPECT_NEAR(b.x, 128, 0.01);
        EXPECT_NEAR(b.y, 128, 0.01);
        // Off the ball a point maps to itself.
        const Point outside = view.viewPointForBall(0.81, 0);
        EXPECT_FALSE(view.insphere(outside));
        EXPECT_EQ(view.localTrafoMT(outside), outside);
    }
    // The Metal mapping of a view point: ball centre at 384 / correcturescale.
    SphereView metal(MeshEngine::Metal);
    metal.correcturescale = 2;
    metal.shift = -0.1f;
    const Point c = metal.viewPointForBall(0, 0);
    // Half the width is 384 / 2 = 192, and a shift of -0.1 moves the centre by a tenth of that,
    // 19.2. The float shift is why x has a wider tolerance than y.
    EXPECT_NEAR(c.x, 192 - 19.2, 1e-4);
    EXPECT_NEAR(c.y, 192, 1e-9);
}

TEST(SphereView, FindNextPosPicksTheNearestCopy)
{
    SphereView view(MeshEngine::Metal);
    const std::vector<AffineTransform> rotations { R(0), R(90), R(180), R(270) };
    std::vector<Point> shifts;
    for (int n = -4; n <= 4; ++n)
        for (int k = -4; k <= 4; ++k)
            shifts.push_back(square1 * n + square2 * k);
    view.presentPos = { 10, 20 };
    EXPECT_EQ(view.findNextPos({ 10, 20 }, rotations, shifts), Point(10, 20));
    view.presentPos = { 250, 20 };
    // The copy one cell to the right, (266, 20), is 16 away from presentPos. The quarter turn
    // gives (-20, 10), shifted to (236, 10) and 17.2 away, so it loses narrowly. The point itself
    // is 240 away.
    const Point next = view.findNextPos({ 10, 20 }, rotations, shifts);
    EXPECT_NEAR(next.x, 266, 1e-9);
    EXPECT_NEAR(next.y, 20, 1e-9);
    // Ties keep the point itself.
    view.presentPos = { 0, 0 };
    EXPECT_EQ(view.findNextPos({ 0, 0 }, rotations, shifts), Point(0, 0));
}

TEST(SphereView, FrameDriver)
{
    test::LogCapture quiet;
    RecordingHost host;
    SphereView view(MeshEngine::Metal, &host);
    view.orientation() = SphereOrientation {};
    view.sx = 0.1;
    view.drawFrame();
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(host.frames[0].mode, 1);
    EXPECT_FLOAT_EQ(host.frames[0].shift, -0.1f);
    EXPECT_DOUBLE_EQ(host.frames[0].scale, 0.8);

    // Skipped while the renderer is busy or a frame is in progress.
    view.blockSphere = true;
    view.drawFrame();
    view.blockSphere = false;
    view.rendering = true;
    view.drawFrame();
    view.rendering = false;
    EXPECT_EQ(host.frames.size(), 1u);

    // A failing frame is logged and the next one is drawn normally.
    host.throwOnDraw = true;
    view.drawFrame();
    // The flag must be cleared on the failing path too, or every later frame would be skipped as
    // still in progress.
    EXPECT_FALSE(view.rendering);
    ASSERT_FALSE(quiet.lines().empty());
    EXPECT_EQ(quiet.lines().back(), "Something went wrong in sphere drawing\n");
    host.throwOnDraw = false;
    view.drawFrame();
    // One frame from the start and one from the retry: the skipped and failed draws added none.
    EXPECT_EQ(host.frames.size(), 2u);

    // Egg modes and the read-back placement.
    view.reallyEgg = true;
    view.isPortrait = true;
    view.drawFrameMesh(false, false);
    EXPECT_EQ(host.frames.back().mode, 4);
    // The on-screen shift of -0.1 is dropped for a read-back.
    EXPECT_EQ(host.frames.back().shift, 0);
    view.isPortrait = false;
    view.drawFrame();
    EXPECT_EQ(host.frames.back().mode, 3);

    // The disc view draws disc frames.
    view.showHyperbolic = true;
    view.drawFrame();
    EXPECT_EQ(host.hypFrames, 1);

    // Frame interval: non-positive values are ignored.
    view.setAnimationFrameInterval(0);
    EXPECT_EQ(view.animationFrameInterval, 1);
    view.setAnimationFrameInterval(2);
    EXPECT_EQ(view.animationFrameInterval, 2);
}

TEST(SphereView, OrientationStaysARotation)
{
    SphereOrientation o;
    // A thousand small turns of changing size let float rounding build up, which would show as
    // rows that are no longer unit length and perpendicular.
    for (int i = 0; i < 500; ++i) {
        o.rotX(0.013 * (i % 7));
        o.rotY(-0.021 * (i % 5));
    }
    const float* m = o.m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Dot product of rows r and c: 1 for a row with itself, 0 for two different rows.
            const double dot = m[3 * r] * m[3 * c] + m[3 * r + 1] * m[3 * c + 1] + m[3 * r + 2] * m[3 * c + 2];
            EXPECT_NEAR(dot, r == c ? 1.0 : 0.0, 1e-4);
        }
    SphereOrientation t = o;
    t.transp();
    t.transp();
    EXPECT_EQ(t, o);
}

TEST(SphereView, SetUpAndMeshBuild)
{
    test::LogCapture quiet;
    // Overrides the two empty upload hooks to count builds and keep the size of the last mesh.
    struct MeshHost : RecordingHost {
        int built { 0 };
        int hyp { 0 };
        int triangles { 0 };
        void meshChanged(const SolidMesh& mesh) override
        {
            ++built;
            triangles = mesh.triangleCount();
        }
        void initGeometryHyp() override { ++hyp; }
    } host;
    SphereView view(MeshEngine::Metal, &host);
    view.reallyEgg = true;
    view.sphereType = 0;
    view.explicitInitSphereGeometry(2.0);
    EXPECT_DOUBLE_EQ(view.sphereScale, 0.65);
    EXPECT_DOUBLE_EQ(view.sphereScaleRetina, 2.0);
    EXPECT_FLOAT_EQ(view.damp, 0.95f);
    // The class-wide first set-up picks the icosahedron, once.
    const bool firstTime = !quiet.lines().empty();
    if (firstTime) {
        EXPECT_EQ(quiet.lines().back(), "INITING MESHES\n");
        EXPECT_EQ(view.sphereType, 2);
    }
    view.sphereType = 3;
    // The first set-up is certainly done by now, so the chosen type must survive this call.
    view.explicitInitSphereGeometry(1.0);
    EXPECT_EQ(view.sphereType, 3);

    view.initGeometry();
    EXPECT_EQ(host.built, 1);
    EXPECT_EQ(host.triangles, 800);
    view.sphereType = 4;
    view.group = 12;
    view.initGeometry();
    EXPECT_EQ(host.triangles, 2120);
    view.showHyperbolic = true;
    view.initGeometry();
    EXPECT_EQ(host.hyp, 1);
    // Still two, because in the disc view initGeometry calls the disc hook instead of building a
    // solid.
    EXPECT_EQ(host.built, 2);
}

// On a slow screen the ticks come a tenth of a second apart: each frame
// takes the spin steps of the six display frames that passed, so the ball
// comes to rest in the fling's time (134 frames, 2.2 s), not six times later.
TEST(SphereView, AFlingOnSlowFramesKeepsItsTime)
{
    FlungBall ball;
    auto& [clock, installed, host, view] = ball;
    ASSERT_TRUE(view.isAnimating());
    int ticks = 0;
    while (view.isAnimating() && ticks < 1000) {
        // A tenth of a second is six frames at 60 per second, so the 134 frames need about 134 / 6
        // = 22.3 ticks. The bounds of 21 and 24 leave room for rounding at either end.
        clock->advance(0.1);
        view.tick();
        ++ticks;
    }
    EXPECT_FALSE(view.isAnimating());
    EXPECT_LE(ticks, 24) << "at rest after about 2.2 s";
    EXPECT_GE(ticks, 21);
    Clock::install(nullptr);
}
