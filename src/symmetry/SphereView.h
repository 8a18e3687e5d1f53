// The sphere view's mathematics: the ball's orientation, the frame driver with its
// spin animation, the two-finger spin and zoom gesture, and the mapping of a touch
// on the ball back to the plane pattern. Drawing is left to a host (the back end).
#pragma once

#include "symmetry/MeshMath.h"
#include "symmetry/SolidMeshes.h"

#include "platform/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rodozidi {

// Rotation of the ball, rows (m0 m1 m2), (m3 m4 m5), (m6 m7 m8), single precision.
struct SphereOrientation {
    float m[9] { 1, 0, 0, 0, 1, 0, 0, 0, 1 };

    void rotX(double angle);
    void rotY(double angle);
    void transp();
    // The screen direction P = orientation * (q.x, -q.y, q.z) of a model point.
    MeshVec3 toScreen(MeshVec3 q) const;
    bool operator==(const SphereOrientation&) const = default;
};

// One frame as the back end receives it.
struct SphereFrame {
    float rotation[9]; // the orientation transposed, as the passes upload it
    double scale { 0 }; // sphereScale * sc
    float shift { 0 };
    float shifty { 0 };
    int mode { 1 }; // MetalViewMode: 1 sphere or solid, 3 egg, 4 egg in portrait
    bool screen { true };
    bool transparent { false };
};

// What the sphere view needs of the engine and its back end. The display link calls
// SphereView::tick() once per display refresh between start and stop.
class SphereViewHost {
public:
    virtual ~SphereViewHost() = default;
    virtual void drawSphereFrame(const SphereFrame& frame) = 0;
    virtual void drawHyperbolicFrame(bool screen, bool transparent) = 0;
    virtual void startDisplayLink(std::int64_t frameInterval) = 0;
    virtual void stopDisplayLink() = 0;
    // The user turned the ball with two fingers (user default "didRotate").
    virtual void setDidRotate() = 0;
    // Metal re-sends the mesh after each touch mapping.
    virtual void resendMesh() = 0;
    // OpenGL ES: prepare the disc program when the disc view builds its geometry.
    virtual void initGeometryHyp() = 0;
    // The mesh was rebuilt.
    virtual void meshChanged(const SolidMesh&) = 0;
};

class SphereView {
public:
    explicit SphereView(MeshEngine engine, SphereViewHost* host = nullptr);

    MeshEngine engine() const { return m_engine; }
    void setHost(SphereViewHost* host) { m_host = host; }

    // One matrix per engine class for the whole run, shared by every view.
    static SphereOrientation& sharedOrientation(MeshEngine engine);
    SphereOrientation& orientation() { return sharedOrientation(m_engine); }
    // The mesh arrays, likewise one per engine class, made on first use.
    static SolidMesh& sharedMesh(MeshEngine engine);
    SolidMesh& mesh() { return sharedMesh(m_engine); }

    void explicitInitSphereGeometry(double screenScale);
    void initGeometry();

    // Frame driver.
    void startRendering();
    void drawFrame();
    void drawFrameMesh(bool screen = true, bool transparent = false);
    void startAnimation();
    void stopAnimation();
    void setAnimationFrameInterval(std::int64_t n);
    bool isAnimating() const { return animating; }
    // Display-link entry: one display refresh at the given time (seconds). Without
    // an argument the platform clock is read.
    void tick(double timestamp);
    void tick();
    double lastTickTimestamp() const { return m_lastTick; }

    // Two-finger gesture; the locations are one touch's previous and current
    // location in the engine view.
    void handlePinchSphere(Point previousLocation, Point location);

    // Touch mapping.
    bool insphere(Point p) const;
    Point localTrafoMT(Point p);
    Point localTrafoMTCube(double x, double y, double z) const;
    Point localTrafoMTTetra(double x, double y, double z) const;
    Point localTrafoMTIco(double x, double y, double z) const;
    Point localTrafoMTMir(double x, double y, double z) const;
    Point localTrafoMTRodure(double x, double y, double z) const;
    // The copy of p nearest presentPos among the rotations and lattice shifts.
    Point findNextPos(Point p, const std::vector<AffineTransform>& rottransformations,
        const std::vector<Point>& shiftpoints3) const;

    // Where the passes show a model point: the view point, or nothing when the point
    // lies on the far half of the ball. The inverse of the touch mapping's geometry.
    std::optional<Point> projectModelPoint(MeshVec3 q);
    // View point of ball coordinates (X right, Y down, |(X, Y)| <= sphereScale).
    Point viewPointForBall(double X, double Y) const;
    // Ball coordinates of a view point, before the on-ball test.
    void ballCoordinates(Point p, double& X, double& Y) const;

    bool eggActive() const { return m_engine == MeshEngine::Metal && reallyEgg; }
    int densityFactor() const { return (m_engine == MeshEngine::Metal && eggDoubleDense && reallyEgg) ? 2 : 1; }

    // Spin speeds per frame about the y and the x axis.
    double sx { 0 };
    double sy { 0 };
    float damp { 0.95f };
    double sphereScale { 0.8 };
    double sphereLastscale { 0.8 };
    double sphereScaleRetina { 1 };
    float shift { 0 };
    float shifty { 0 };
    float sc { 1 };
    float phoneAdjy { 0 };
    float correcturescale { 1 };
    bool rendering { false };
    bool animating { false };
    std::int64_t animationFrameInterval { 1 };
    bool showSphere { false };
    bool showHyperbolic { false };
    bool blockSphere { false };
    bool fullBlock { false };
    Point presentPos;
    Point firstPosStart, secondPosStart, firstPosAct, secondPosAct;
    bool iPhone { false };
    bool iPhone5 { false };
    bool iPhoneX { false };
    Size mainScreenBounds { 1024, 768 };

    // Read from the engine and the main view controller.
    int sphereType { 2 };
    int group { 11 };
    bool reallyEgg { false };
    bool eggDoubleDense { false };
    int eggRodureN { 10 };
    bool isPortrait { false };

    // Frames drawn since creation (for tests and diagnostics).
    int framesDrawn { 0 };

private:
    MeshSettings meshSettings() const;

    MeshEngine m_engine;
    SphereViewHost* m_host { nullptr };
    std::int64_t m_ticksSinceFrame { 0 };
    double m_lastTick { 0 };
    // The tick a spin counts its frames from (none before the first), and
    // the spin steps the next frame takes: one a display frame that passed,
    // so a slow frame does not slow the ball.
    double m_spinFrom { -1 };
    std::int64_t m_spinSteps { 1 };
};

} // namespace rodozidi
