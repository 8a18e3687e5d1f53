/*
 * Keeps the ball's orientation, size and spin, draws frames through the host and maps touches back
 * to the plane pattern. One orientation and one mesh exist per engine. A pinch turns the ball and
 * leaves a speed in sx and sy; tick turns elapsed time into spin steps, and drawFrameMesh applies
 * and damps them until the speed is low enough to stop. For a touch, ballCoordinates goes from
 * view to ball, localTrafoMT undoes the rotation and one method per solid finds the pattern point.
 * Drawing on Metal writes the placement that touch mapping reads.
 */
#include "symmetry/SphereView.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace rodozidi {

namespace {

// The display link's grid: a spin step a frame.
constexpr double kDisplayFrameRate = 60;
constexpr double hexH = 0.86602540378443864676; // sqrt(3) / 2
constexpr double eggAcross = 0.95;
// Rounded like the 0.86602 in the egg mesh's texture corners, so touch and texture use the same
// triangle height.
constexpr double eggTriangleH = 0.86602;

double floatLength(double dx, double dy)
{
    // The differences and the root are taken in single precision; only the result is widened.
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    return std::sqrt(fx * fx + fy * fy);
}

} // namespace

// ---------------------------------------------------------------- orientation

void SphereOrientation::rotX(double angle)
{
    // Multiplies a rotation onto the left of the row-major matrix, mixing rows 1 and 2. The turn
    // is therefore about the screen's x axis, however the ball already lies.
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (int k = 0; k < 3; ++k) {
        // Both old values are read first, because each new row needs the other one unmodified.
        const double r1 = m[3 + k], r2 = m[6 + k];
        m[3 + k] = static_cast<float>(cs * r1 + sn * r2);
        m[6 + k] = static_cast<float>(-sn * r1 + cs * r2);
    }
}

// The counterpart about the screen's y axis, mixing rows 0 and 2. The two turns do not commute,
// and the callers apply rotX first.
void SphereOrientation::rotY(double angle)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (int k = 0; k < 3; ++k) {
        const double r0 = m[k], r2 = m[6 + k];
        m[6 + k] = static_cast<float>(cs * r2 + sn * r0);
        m[k] = static_cast<float>(-sn * r2 + cs * r0);
    }
}

// For a rotation the transpose is the inverse. Calling it twice restores the matrix, which
// drawFrameMesh relies on.
void SphereOrientation::transp()
{
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

// The model's y axis is flipped before the rotation. localTrafoMT undoes the two steps in reverse
// order, so a change of sign here has to be made there as well.
MeshVec3 SphereOrientation::toScreen(MeshVec3 q) const
{
    const double x = q.x, y = -q.y, z = q.z;
    return { m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z, m[6] * x + m[7] * y + m[8] * z };
}

// ---------------------------------------------------------------- set-up

SphereView::SphereView(MeshEngine engine, SphereViewHost* host)
    : m_engine(engine)
    , m_host(host)
{
}

// Function statics, so views of the same engine show the same orientation and it outlives each of
// them.
SphereOrientation& SphereView::sharedOrientation(MeshEngine engine)
{
    static SphereOrientation metal, legacy;
    return engine == MeshEngine::Metal ? metal : legacy;
}

SolidMesh& SphereView::sharedMesh(MeshEngine engine)
{
    static std::unique_ptr<SolidMesh> metal, legacy;
    std::unique_ptr<SolidMesh>& slot = engine == MeshEngine::Metal ? metal : legacy;
    // Created on first use, so the large arrays of an engine that is never used are not allocated.
    if (!slot)
        slot = std::make_unique<SolidMesh>(engine);
    return *slot;
}

void SphereView::explicitInitSphereGeometry(double screenScale)
{
    // The flags are shared by all views of an engine. Only the first call picks the icosahedron
    // and asks for the mesh; later calls reset size and damping but keep the current solid.
    static bool metalDone = false, legacyDone = false;
    bool& done = m_engine == MeshEngine::Metal ? metalDone : legacyDone;
    sphereScaleRetina = screenScale;
    rendering = false;
    sphereScale = eggActive() ? 0.65 : 0.8;
    damp = 0.95f;
    if (!done) {
        done = true;
        sphereType = 2;
        logDebug("INITING MESHES\n");
        (void)mesh();
    }
    animationFrameInterval = 1;
}

MeshSettings SphereView::meshSettings() const
{
    MeshSettings s;
    s.reallyEgg = reallyEgg;
    s.eggDoubleDense = eggDoubleDense;
    s.eggRodureN = eggRodureN;
    s.group = group;
    return s;
}

void SphereView::initGeometry()
{
    if (showHyperbolic) {
        if (m_host)
            m_host->initGeometryHyp();
        return;
    }
    // The result is ignored: for a type that builds nothing the previous mesh stays, and the host
    // is told about it all the same.
    mesh().build(sphereType, meshSettings());
    if (m_host)
        m_host->meshChanged(mesh());
}

// ---------------------------------------------------------------- frames

void SphereView::startRendering()
{
    animationFrameInterval = 1;
    drawFrame();
}

void SphereView::drawFrame()
{
    // A drawing call may lead back here through the host; the nested request is dropped, not
    // queued.
    if (rendering)
        return;
    rendering = true;
    // Exceptions end here so that the flag below is cleared in every case. Otherwise one failed
    // frame would block all later ones.
    try {
        if (!blockSphere)
            drawFrameMesh();
    } catch (const std::exception&) {
        logWarning("Something went wrong in sphere drawing\n");
    } catch (...) {
        logWarning("Something went wrong in sphere drawing\n");
    }
    rendering = false;
}

void SphereView::drawFrameMesh(bool screen, bool transparent)
{
    if (showHyperbolic) {
        if (m_host)
            m_host->drawHyperbolicFrame(screen, transparent);
        return;
    }
    // Stops below a speed of 0.0001 per step. With damping 0.95 a speed of 0.01 gets there after
    // 90 steps, about 1.5 seconds at 60 steps a second. Stopping zeroes sx and sy, so the steps
    // below then turn nothing.
    if (sx * sx + sy * sy < 1e-8)
        stopAnimation();

    if (m_engine == MeshEngine::Metal) {
        shift = screen ? -0.1f : 0.0f;
        shifty = 0;
        sc = 1;
        if (iPhone) {
            // Width over height, so the ball is fitted to the narrow side of a portrait screen. A
            // ratio of 0.5 gives shift -0.5 and shifty 1 - 0.6 = 0.4.
            sc = static_cast<float>(mainScreenBounds.width / mainScreenBounds.height);
            shifty = 1 - 1.2f * sc;
            shift = sc - 1;
            if (reallyEgg)
                shifty -= 0.1f;
        }
    }
    // The OpenGL ES pass writes its own placement (in points) into shift, shifty,
    // sc and phoneAdjy.

    SphereOrientation& o = orientation();
    // Each step turns first and damps afterwards. Replaying missed steps one by one gives a late
    // frame the same path and slowdown as punctual frames would have had.
    for (std::int64_t step = 0; step < m_spinSteps; ++step) {
        o.rotX(sy);
        o.rotY(sx);
        sx *= damp;
        sy *= damp;
    }

    SphereFrame frame;
    // The frame carries the transposed matrix. It is transposed in place for the copy and back
    // again, since the shared orientation must stay as it was.
    o.transp();
    std::copy(o.m, o.m + 9, frame.rotation);
    o.transp();
    frame.scale = sphereScale * sc;
    frame.shift = shift;
    frame.shifty = shifty;
    frame.mode = eggActive() ? (isPortrait ? 4 : 3) : 1;
    frame.screen = screen;
    frame.transparent = transparent;
    ++framesDrawn;
    if (m_host)
        m_host->drawSphereFrame(frame);
}

void SphereView::startAnimation()
{
    animationFrameInterval = 1;
    if (animating)
        return;
    // Set before the first frame so that gestures no longer draw by themselves while the link
    // runs.
    fullBlock = true;
    drawFrame();
    m_ticksSinceFrame = 0;
    // A negative value tells tick that there is no earlier timestamp, so the first tick counts as
    // one frame and not as the whole pause before it.
    m_spinFrom = -1;
    if (m_host)
        m_host->startDisplayLink(animationFrameInterval);
    animating = true;
}

void SphereView::stopAnimation()
{
    // Speed and damping are reset even when no animation runs; the link and the block are touched
    // only if one does.
    sx = 0;
    sy = 0;
    damp = 0.95f;
    if (animating) {
        if (m_host)
            m_host->stopDisplayLink();
        animating = false;
        fullBlock = false;
    }
}

void SphereView::setAnimationFrameInterval(std::int64_t n)
{
    // tick divides by the interval, so zero and negative values are ignored.
    if (n <= 0)
        return;
    animationFrameInterval = n;
    if (animating) {
        stopAnimation();
        startAnimation();
    }
}

void SphereView::tick(double timestamp)
{
    m_lastTick = timestamp;
    if (!animating)
        return;
    // Display frames since the last tick: more than one when a slow frame came late.
    std::int64_t frames = 1;
    // The gap is rounded to whole display frames: 0.05 seconds at 60 a second make 3. Early or
    // repeated timestamps still count as one.
    if (m_spinFrom >= 0 && timestamp > m_spinFrom)
        frames = std::max<std::int64_t>(1, std::llround((timestamp - m_spinFrom) * kDisplayFrameRate));
    m_spinFrom = timestamp;
    m_ticksSinceFrame += frames;
    if (m_ticksSinceFrame >= animationFrameInterval) {
        // With an interval of 2, five waiting frames give two steps. The odd frame is dropped when
        // the counter goes back to zero.
        m_spinSteps = m_ticksSinceFrame / animationFrameInterval;
        m_ticksSinceFrame = 0;
        drawFrame();
        // Frames drawn outside tick, such as those of a gesture, then advance the spin by a single
        // step.
        m_spinSteps = 1;
    }
}

void SphereView::tick()
{
    tick(Clock::current().now());
}

// ---------------------------------------------------------------- gesture

void SphereView::handlePinchSphere(Point previousLocation, Point location)
{
    if (m_host)
        m_host->setDidRotate();
    // Half the finger distance at the start and now, measured from the midpoints; their ratio is
    // the zoom.
    const Point m0 = (firstPosStart + secondPosStart) * 0.5;
    const Point m1 = (firstPosAct + secondPosAct) * 0.5;
    const double D = floatLength(firstPosStart.x - m0.x, firstPosStart.y - m0.y);
    const double E = floatLength(firstPosAct.x - m1.x, firstPosAct.y - m1.y);
    const double r = E / D;
    // Ratios from 0.7 to 1.3 leave the size alone so that a plain turn does not zoom. Subtracting
    // the margin outside avoids a jump: 1.3 gives 1, 1.5 gives 1.2 and 0.5 gives 0.8.
    double f = 1;
    if (r < 0.7)
        f = r + 0.3;
    if (r > 1.3)
        f = r - 0.3;
    // Worked out from the stored sphereLastscale and not from the current size, so repeated calls
    // during one gesture do not compound.
    sphereScale = std::max(0.1, std::min(20.0, sphereLastscale * f));

    // Dividing by the size makes an enlarged ball turn through a smaller angle, so its surface
    // keeps pace with the finger.
    sx = (previousLocation.x - location.x) / sphereScale;
    sy = (previousLocation.y - location.y) / sphereScale;
    // The portrait egg lies on its side, so the finger's two directions change places, one with
    // its sign reversed.
    if (eggActive() && isPortrait) {
        const double oldX = sx;
        sx = -sy;
        sy = oldX;
    }
    sx *= 0.003;
    sy *= 0.003;
    // The ball follows the finger at once, before any frame is drawn: 10 points at size 1 are 0.03
    // radians.
    orientation().rotX(sy);
    orientation().rotY(sx);
    // A zoom ends the spin and shows the new size in one frame, or leaves that to the running
    // animation. A plain turn goes on with three times the speed just applied.
    if (f != 1) {
        sx = 0;
        sy = 0;
        if (!fullBlock)
            drawFrame();
    } else {
        sx *= 3;
        sy *= 3;
        if (!fullBlock)
            startAnimation();
    }
}

// ---------------------------------------------------------------- touch mapping

void SphereView::ballCoordinates(Point p, double& X, double& Y) const
{
    // Gives coordinates relative to the ball's centre with y downwards, in which the ball has
    // radius sphereScale. viewPointForBall is the exact inverse, so the two must change together.
    const double s = sphereScale;
    if (m_engine == MeshEngine::Metal) {
        const double k = 384.0 / correcturescale;
        X = (p.x - k) / k / sc - shift / sc;
        Y = (p.y - k) / k / sc + shifty / sc;
        if (reallyEgg) {
            if (isPortrait) {
                const double oldX = X;
                X = -Y;
                Y = oldX;
            }
            // Undoes the egg's lengthwise stretch. The ball's ends at -s and s are shown at -1.2 s
            // and 1.2 s and its middle at 0.2 s. Beyond 2 s the root is NaN, and the comparisons
            // in insphere and localTrafoMT then treat the point as outside.
            Y = -(std::sqrt(5 * (2 - Y / s)) - 3) * s;
            X = X / eggAcross;
        }
    } else {
        X = (p.x - 384 - shift) / 384 / sc;
        Y = (p.y - 384 - shifty + phoneAdjy) / 384 / sc;
    }
}

Point SphereView::viewPointForBall(double X, double Y) const
{
    const double s = sphereScale;
    if (m_engine == MeshEngine::Metal) {
        if (reallyEgg) {
            const double across = X * eggAcross;
            // For Y = s this gives 2 - 4 / 5 = 1.2 times s, and ballCoordinates leads back from
            // there to s.
            const double along = s * (2 - (3 - Y / s) * (3 - Y / s) / 5);
            X = across;
            Y = along;
            if (isPortrait) {
                X = along;
                Y = -across;
            }
        }
        const double k = 384.0 / correcturescale;
        return { k + k * (X * sc + shift), k + k * (Y * sc - shifty) };
    }
    return { X * sc * 384 + 384 + shift, Y * sc * 384 + 384 + shifty - phoneAdjy };
}

std::optional<Point> SphereView::projectModelPoint(MeshVec3 q)
{
    const MeshVec3 P = orientation().toScreen(q);
    const double len = P.length();
    // Points on the far half or on the rim have no visible place, so the caller gets no value.
    if (!(P.z > 0) || len == 0)
        return std::nullopt;
    // The length is scaled to the ball's radius, so a point of a flat face lands where it appears
    // on the round ball. The sign of y changes because the view counts downwards.
    const double s = sphereScale / len;
    return viewPointForBall(P.x * s, -P.y * s);
}

bool SphereView::insphere(Point p) const
{
    double X, Y;
    ballCoordinates(p, X, Y);
    return X * X + Y * Y < sphereScale * sphereScale;
}

Point SphereView::localTrafoMT(Point p)
{
    double X, Y;
    ballCoordinates(p, X, Y);
    const double s = sphereScale;
    // A touch outside returns unchanged, still in view coordinates. Written as a negation so that
    // NaN ends here too.
    if (!(X * X + Y * Y < s * s))
        return p;
    // The touch fixes X and Y; the visible point is the one with positive depth. The next lines
    // multiply by the transposed matrix, which turns it back into the model's own direction.
    const double Z = std::sqrt(s * s - X * X - Y * Y);
    const float* m = orientation().m;
    const double dx = m[0] * X - m[3] * Y + m[6] * Z;
    const double dy = -(m[1] * X - m[4] * Y + m[7] * Z);
    const double dz = m[2] * X - m[5] * Y + m[8] * Z;
    Point result = p;
    switch (sphereType) {
    case 0: result = localTrafoMTCube(dx, dy, dz); break;
    case 1: result = localTrafoMTTetra(dx, dy, dz); break;
    case 2: result = localTrafoMTIco(dx, dy, dz); break;
    case 3: result = localTrafoMTMir(dx, dy, dz); break;
    case 4:
        if (m_engine == MeshEngine::Metal)
            result = localTrafoMTRodure(dx, dy, dz);
        break;
    default: break;
    }
    if (m_engine == MeshEngine::Metal && m_host)
        m_host->resendMesh();
    return result;
}

namespace {

// Picks the face by the largest coordinate and gives two values from -1 to 1 on it. On a tie the
// later test wins, so y goes before x and x before z. The first m may divide by zero, but then z
// is not the largest and m is replaced.
void cubeCoordinates(double x, double y, double z, double& m, double& g)
{
    g = 0;
    m = x / z;
    if (std::fabs(z) >= std::fabs(x) && std::fabs(z) >= std::fabs(y))
        g = y / std::fabs(z);
    if (std::fabs(x) >= std::fabs(y) && std::fabs(x) >= std::fabs(z)) {
        g = z / std::fabs(x);
        m = y / x;
    }
    if (std::fabs(y) >= std::fabs(x) && std::fabs(y) >= std::fabs(z)) {
        g = x / std::fabs(y);
        m = z / y;
    }
}

} // namespace

// The direction (1, 0.5, 0.25) hits the face x = 1 with m = 0.5 and g = 0.25, which gives (192,
// 96). The mesh has texture (0.75, 0.625) there, and texturePatternPoint turns that into the same
// point.
Point SphereView::localTrafoMTCube(double x, double y, double z) const
{
    double m, g;
    cubeCoordinates(x, y, z, m, g);
    const double k = densityFactor();
    return { (m + 1) * 128 * k, (1 - g) * 128 * k };
}

// Uses the cube's face values turned by 45 degrees. The corner m = g = -1 falls on (0, 0), and m =
// 1, g = -1 on (128, 128).
Point SphereView::localTrafoMTTetra(double x, double y, double z) const
{
    double m, g;
    cubeCoordinates(x, y, z, m, g);
    const double k = densityFactor();
    return { ((m + g) * 64 + 128) * k, (m - g) * 64 * k };
}

Point SphereView::localTrafoMTMir(double x, double y, double z) const
{
    // Absolute values fold the eight faces onto one, and dividing by the sum gives the weights of
    // its corners. The x axis goes to (0, 0) and the y axis to about (128, 73.9), as in the mesh.
    const double a = std::fabs(x), b = std::fabs(y), c = std::fabs(z);
    const double t = a + b + c;
    return { 0.5 * b / t * 256, (b / t * hexH / 3 + c / t * 2 * hexH / 3) * 256 };
}

Point SphereView::localTrafoMTIco(double x, double y, double z) const
{
    const double P = (3 - std::sqrt(5.0)) / 2;
    const double Q = (std::sqrt(5.0) - 1) / 2;
    const double R = std::sqrt(5.0) - 1;
    const double k = densityFactor();
    double a = x, b = y, c = z;
    // The first two steps are half turns, which keep the sense of rotation. The third is a
    // reflection, and f remembers it so that the result can swap two corners and keep the pattern
    // from being mirrored.
    if (a < 0) {
        a = -a;
        b = -b;
    }
    if (b < 0) {
        b = -b;
        c = -c;
    }
    double f = 1;
    if (c < 0) {
        c = -c;
        f = -1;
    }
    // Corner weights for the face that fills the positive octant: each is zero on two of its
    // corners and positive at the third. If all are positive the direction passes through this
    // face.
    const double l = P * a + b - Q * c;
    const double m = a - Q * b + P * c;
    const double o = -Q * a + P * b + c;
    const double t = l + m + o;
    if (l / t > 0 && m / t > 0 && o / t > 0)
        return { (l / t * (1 - f) / 2 + m / t * (1 + f) / 2 + o / t * 0.5) * 256 * k, o / t * hexH * 256 * k };

    auto rotate = [&]() {
        const double na = c, nb = a, nc = b;
        a = na;
        b = nb;
        c = nc;
    };
    // Renames the axes cyclically, a symmetry of the solid, until c is the largest. If a was
    // largest the first turn moves it to b and the second to c.
    if (a >= b && a >= c)
        rotate();
    if (b >= c && b >= a)
        rotate();
    // Weights for a face that straddles a coordinate plane. A negative one means the neighbouring
    // face is hit, and the same formulas are tried with the axes renamed once more.
    double w = Q * c - P * a;
    double u = w - b;
    double e = 0;
    bool negative = u < 0;
    if (!negative) {
        e = R * a;
        negative = e < 0;
    }
    if (!negative) {
        w = w + b;
        negative = w < 0;
    }
    if (negative) {
        w = Q * a - P * b;
        u = w - c;
        w = w + c;
        e = R * b;
        const double na = b, nb = c, nc = a;
        a = na;
        b = nb;
        c = nc;
    }
    // The last candidate is accepted without a further test.
    if (u < 0 || e < 0 || w < 0) {
        w = Q * a - P * b;
        u = w - c;
        w = w + c;
        e = R * b;
    }
    const double v = e + u + w;
    return { (e / v * (1 - f) / 2 + u / v * (1 + f) / 2 + w / v * 0.5) * 256 * k, w / v * hexH * 256 * k };
}

// Searches the cells for the triangle that the direction passes through. Clamping, ring heights
// and the half-cell shift are those of the mesh builders and must stay so, or touches would land
// beside the drawn pattern.
Point SphereView::localTrafoMTRodure(double x, double y, double z) const
{
    const MeshVec3 d = MeshVec3(x, y, z).normalized();
    const int n = SolidMesh::clampEggDensity(eggRodureN);
    const bool triangular = group > 11;
    double h[SolidMesh::eggRingCount];
    SolidMesh::eggRingHeights(n, triangular, h);
    const double delta = 3.14159265358979323846 / (n / 2.0);
    auto ring = [](double angle, double height) { return MeshVec3(std::sin(angle), height, std::cos(angle)).normalized(); };

    // A direction on the shared edge of two triangles can miss both strict tests by
    // a rounding error; it then takes the triangle it misses by the least.
    constexpr double edgeTolerance = 1e-9;
    double nearMiss = -edgeTolerance;
    Point nearMissResult { 0, 0 };
    // Accepts a triangle at once if all weights are positive, otherwise remembers the closest miss
    // within the tolerance. A clear hit found later still takes precedence.
    auto consider = [&](double w0, double w1, double w2, Point result) {
        const double least = std::min(w0, std::min(w1, w2));
        if (least > 0)
            return true;
        if (least > nearMiss) {
            nearMiss = least;
            nearMissResult = result;
        }
        return false;
    };

    for (int j = 0; j < n; ++j) {
        for (int i = 0; i <= 36; ++i) {
            // These rings are so close to the poles that their cells are skipped.
            if (std::fabs(h[i + 1]) >= 50)
                continue;
            const double t = (i % 2 == 1) ? j + 0.5 : j;
            const double a0 = t * delta, am = (t + 0.5) * delta, a1 = (t + 1) * delta;
            const MeshVec3 B = ring(am, h[i]);
            const MeshVec3 R = ring(a1, h[i + 1]);
            const MeshVec3 L = ring(a0, h[i + 1]);
            const MeshVec3 T = ring(am, h[i + 2]);

            // Each product is positive on the inner side of one edge, seen from the centre.
            // Divided by their sum they are the weights of the three corners.
            double wT = d.dot(L.cross(R)), wR = d.dot(T.cross(L)), wL = d.dot(R.cross(T));
            // The absolute value keeps the signs, so a triangle on the opposite side of the egg
            // stays negative and is refused.
            double sum = std::fabs(wT + wR + wL);
            wT /= sum;
            wR /= sum;
            wL /= sum;
            // On the square grid R, L and T get (256, 0), (0, 256) and (0, 0), the pattern points
            // of their texture corners.
            const Point upper = group > 11 ? Point((0.5 * wT + 1 * wL) * 256, eggTriangleH * wT * 256)
                                           : Point(wR * 256, wL * 256);
            if (consider(wT, wR, wL, upper))
                return upper;

            double wB = d.dot(R.cross(L));
            wL = d.dot(B.cross(R));
            wR = d.dot(L.cross(B));
            sum = std::fabs(wB + wL + wR);
            wB /= sum;
            wL /= sum;
            wR /= sum;
            // The formulas differ because the groups continue the pattern differently across the
            // edge between L and R. On the square grid both halves give R and L the same points.
            std::optional<Point> lower;
            if (group < 12)
                lower = Point((wB + wR) * 256, (wB + wL) * 256);
            else if (group == 15 || group == 16)
                lower = Point((0.5 * wB + wR) * 256, eggTriangleH * wB * 256);
            else if (group == 14)
                lower = Point((0.5 * wB + wL) * 256, eggTriangleH * wB * 256);
            else if (group == 12 || group == 13)
                lower = Point((wB + 1.5 * wL + 0.5 * wR) * 256, eggTriangleH * (wL + wR) * 256);
            if (lower && consider(wB, wL, wR, *lower))
                return *lower;
        }
    }
    // Without even a near miss this is (0, 0).
    return nearMissResult;
}

Point SphereView::findNextPos(Point p, const std::vector<AffineTransform>& rottransformations,
    const std::vector<Point>& shiftpoints3) const
{
    auto dist2 = [this](Point q) {
        const Point d = q - presentPos;
        return d.x * d.x + d.y * d.y;
    };
    // p itself is the first candidate, so empty lists return it unchanged. Only a strictly smaller
    // distance replaces the best, which keeps the earliest of equally near images; squares are
    // enough for comparing.
    Point best = p;
    double bestDist = dist2(p);
    for (const AffineTransform& t : rottransformations) {
        const Point tp = t.apply(p);
        for (const Point& v : shiftpoints3) {
            const Point candidate = tp + v;
            const double dd = dist2(candidate);
            if (dd < bestDist) {
                bestDist = dd;
                best = candidate;
            }
        }
    }
    return best;
}

} // namespace rodozidi
