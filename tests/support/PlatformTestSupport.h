// Helpers for tests of the view layer: a Qt GUI application, a virtual
// clock with a clean main run loop, and a script of synthetic input that
// goes through the same Qt event -> touch translation as real input.
#pragma once

#include "platform/core/Geometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyCombination>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QPointingDevice;

namespace rodozidi {
class VirtualClock;
class Window;
}

namespace rodozidi::test {

// Creates the process's QGuiApplication once (offscreen in tests).
void ensureGuiApp();

// Installs a VirtualClock at t = 100 s and empties the main run loop; undone
// after each test.
class VirtualTimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    double now() const;
    // Steps the main run loop to now + seconds.
    void advance(double seconds);

    std::shared_ptr<VirtualClock> clock;
};

class TouchScript;

// A virtual-time test with a 1024 x 768 window (one Qt pixel per point) and
// a script of input for it.
class WindowTest : public VirtualTimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Window> window;
    std::unique_ptr<TouchScript> script;
};

// Synthetic Qt input for a Window. Positions are in window points (the root
// view's superview space) and are mapped to Qt pixels by the root transform.
class TouchScript {
public:
    explicit TouchScript(Window& window) : m_window(window) {}

    void mouseDown(Point p);
    void mouseMove(Point p);
    void mouseUp(Point p);
    // A tap: down and up at one place.
    void tap(Point p);
    // Down at `from`, `steps` moves to `to`, up at `to`.
    void drag(Point from, Point to, int steps = 4);

    void pencilDown(Point p, double pressure, double xTilt = 0, double yTilt = 0);
    void pencilMove(Point p, double pressure, double xTilt = 0, double yTilt = 0);
    void pencilUp(Point p);

    // One finger of a touch screen; id tells fingers apart.
    void fingerDown(int id, Point p);
    void fingerMove(int id, Point p);
    void fingerUp(int id, Point p);

    // A key press (with its modifiers) as the window receives it.
    void key(QKeyCombination combination);
    // A mouse wheel turned by `notches` (positive: away from the user) at p.
    void wheel(Point p, double notchesX, double notchesY, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A drag with the right mouse button.
    void rightDrag(Point from, Point to, int steps = 4);
    // A touchpad scroll step of `pixels` (Qt pixels) at p, in a phase.
    void touchpadScroll(Point p, Point pixels, Qt::ScrollPhase phase);
    // A touchpad gesture step at p: begin, a zoom by the factor `1 + delta`,
    // a turn by `delta` degrees, end.
    void touchpadZoom(Point p, Qt::NativeGestureType type, double delta = 0);
    // The pen's side button, pressed and released while the pen hovers at p.
    void penSideButton(Point p);

    static const QPointingDevice* stylus();
    static const QPointingDevice* touchScreen();

private:
    void send(const QEvent& event);
    Point toQt(Point p) const;
    Window& m_window;
};

// Two-finger gestures of a desktop and the touch gesture each stands for: a
// zoom and a turn (degrees, y down) about the pointer, and a move.
struct DesktopGestureCase {
    std::string what;
    std::function<void(TouchScript&, Point)> act;
    double zoom { 1 };
    double degrees { 0 };
    Point move;
    // Where a finger at `from` goes in this gesture made at `at`.
    Point carry(Point at, Point from) const;
};
// The wheel's zoom, Shift and the wheel's turn, a touchpad pinch with a turn,
// a right-button drag. Each ends its gesture (a test advances the clock by
// DesktopGestures::kWheelPause after the wheel).
std::vector<DesktopGestureCase> desktopGestureCases();
// Two touch-screen fingers at `at` -/+ the desktop's finger spread, moved
// (one after the other) as `gesture` carries them, then lifted.
void touchGestureFor(TouchScript& script, const DesktopGestureCase& gesture, Point at);

// Two affine maps alike: their linear parts within `linear`, their moves within `move`.
::testing::AssertionResult sameTransform(const AffineTransform& t, const AffineTransform& u, double linear = 1e-9,
                                         double move = 1e-6);

// Pixel colour at a point (x, y in image pixels) as 0..255 components.
struct Rgba {
    int r, g, b, a;
};
Rgba pixelAt(const QImage& image, double x, double y);
// Components within `tolerance` of the expected ones.
::testing::AssertionResult colorNear(const QImage& image, double x, double y, Rgba expected, int tolerance = 8);

} // namespace rodozidi::test
