/*
 * Gives tests a Qt application that needs no display, a virtual clock, and a window driven by real
 * Qt events. Set-up goes from application to clock to run loop to window, and tear-down goes back
 * the other way. The script methods convert a point to Qt's coordinates, build a mouse, pen,
 * touch, wheel or touchpad event and hand it straight to the window's handler, past Qt's event
 * queue. The remaining helpers compare pixels and transforms, and replay a desktop gesture as two
 * fingers so that both can be held against each other.
 */
#include "support/PlatformTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/DesktopGestures.h"
#include "platform/Window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace rodozidi::test {

// Qt allows one application object in a process, so calls after the first return early, as they do
// when a test program has made its own.
void ensureGuiApp()
{
    if (QGuiApplication::instance())
        return;
    // Has to be set before the application is constructed, which is when Qt picks its platform. A
    // value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps references to argc and argv, so they must live as long as the application; locals
    // would dangle after the return.
    static int argc = 1;
    static char name[] = "rodozidi_tests";
    static char* argv[] = { name, nullptr };
    // Not deleted, so the application outlasts the tests and is not torn down among other static
    // objects at exit.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

void VirtualTimeTest::SetUp()
{
    ensureGuiApp();
    // Each test starts at the same time, 100 seconds, and the clock is in place before the run
    // loop is touched.
    clock = std::make_shared<VirtualClock>(100.0);
    Clock::install(clock);
    RunLoop::main().reset();
    RunLoop::main().bindToCurrentThread();
}

void VirtualTimeTest::TearDown()
{
    RunLoop::main().reset();
    Clock::install(nullptr);
}

double VirtualTimeTest::now() const { return clock->now(); }

void VirtualTimeTest::advance(double seconds) { RunLoop::main().advance(seconds); }

void WindowTest::SetUp()
{
    // The base goes first, so that the window is made with the application and the virtual clock
    // already there.
    VirtualTimeTest::SetUp();
    window = std::make_unique<Window>(Size { 1024, 768 });
    window->resize(1024, 768);
    script = std::make_unique<TouchScript>(*window);
}

void WindowTest::TearDown()
{
    // The script was made from the window and goes before it; the clock and run loop are released
    // last.
    script.reset();
    window.reset();
    VirtualTimeTest::TearDown();
}

// --- input -------------------------------------------------------------------

const QPointingDevice* TouchScript::stylus()
{
    // Shared and kept for the whole run, because Qt events store just a pointer to their device.
    // The last two arguments are one point at a time and two buttons.
    static QPointingDevice* device = new QPointingDevice(
        "test stylus", 7001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt
            | QInputDevice::Capability::YTilt,
        1, 2);
    return device;
}

const QPointingDevice* TouchScript::touchScreen()
{
    // Up to ten points at a time and no buttons.
    static QPointingDevice* device = new QPointingDevice(
        "test touch screen", 7002, QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
        QInputDevice::Capability::Position | QInputDevice::Capability::Area, 10, 0);
    return device;
}

// Scripts give points in the window's root coordinates; events need them as Qt would report them.
// Methods convert once, just before building the event.
Point TouchScript::toQt(Point p) const { return m_window.rootTransform().apply(p); }

void TouchScript::send(const QEvent& event) { m_window.handleEvent(event); }

void TouchScript::mouseDown(Point p)
{
    const Point q = toQt(p);
    // Qt wants the button that caused the event and then the buttons held after it. A press has
    // Left in both, a move has no cause but Left held, and a release has Left as the cause and
    // nothing held.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(q.x, q.y), QPointF(q.x, q.y), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    send(e);
}

void TouchScript::mouseMove(Point p)
{
    const Point q = toQt(p);
    QMouseEvent e(QEvent::MouseMove, QPointF(q.x, q.y), QPointF(q.x, q.y), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    send(e);
}

void TouchScript::mouseUp(Point p)
{
    const Point q = toQt(p);
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(q.x, q.y), QPointF(q.x, q.y), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    send(e);
}

void TouchScript::tap(Point p)
{
    mouseDown(p);
    mouseUp(p);
}

void TouchScript::drag(Point from, Point to, int steps)
{
    mouseDown(from);
    // From (0, 0) to (8, 0) in 4 steps the moves land at x = 2, 4, 6 and 8. The last one is
    // already at the end, so the release adds no travel. With steps = 0 the loop is skipped, and
    // with it the division.
    for (int i = 1; i <= steps; ++i)
        mouseMove(from + (to - from) * (static_cast<double>(i) / steps));
    mouseUp(to);
}

namespace {
void tablet(TouchScript& script, Window& window, QEvent::Type type, Point q, double pressure, double xTilt,
            double yTilt)
{
    (void)script;
    // At release the pen has left the surface, so no button is held, though Left is still named as
    // the cause.
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent e(type, TouchScript::stylus(), QPointF(q.x, q.y), QPointF(q.x, q.y), pressure,
                   static_cast<float>(xTilt), static_cast<float>(yTilt), 0.0f, 0.0, 0.0f, Qt::NoModifier,
                   Qt::LeftButton, buttons);
    window.handleEvent(e);
}

void touch(Window& window, QEvent::Type type, int id, QEventPoint::State state, Point q)
{
    // The event carries this one point even when other fingers are down, so a second finger
    // arrives as a TouchBegin of its own and is told apart by its id.
    QEventPoint point(id, state, QPointF(q.x, q.y), QPointF(q.x, q.y));
    QTouchEvent e(type, TouchScript::touchScreen(), Qt::NoModifier, { point });
    window.handleEvent(e);
}
} // namespace

void TouchScript::pencilDown(Point p, double pressure, double xTilt, double yTilt)
{
    tablet(*this, m_window, QEvent::TabletPress, toQt(p), pressure, xTilt, yTilt);
}

void TouchScript::pencilMove(Point p, double pressure, double xTilt, double yTilt)
{
    tablet(*this, m_window, QEvent::TabletMove, toQt(p), pressure, xTilt, yTilt);
}

void TouchScript::pencilUp(Point p) { tablet(*this, m_window, QEvent::TabletRelease, toQt(p), 0, 0, 0); }

void TouchScript::fingerDown(int id, Point p)
{
    touch(m_window, QEvent::TouchBegin, id, QEventPoint::State::Pressed, toQt(p));
}

void TouchScript::fingerMove(int id, Point p)
{
    touch(m_window, QEvent::TouchUpdate, id, QEventPoint::State::Updated, toQt(p));
}

void TouchScript::fingerUp(int id, Point p)
{
    touch(m_window, QEvent::TouchEnd, id, QEventPoint::State::Released, toQt(p));
}

void TouchScript::key(QKeyCombination combination)
{
    QKeyEvent e(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    send(e);
}

void TouchScript::wheel(Point p, double notchesX, double notchesY, Qt::KeyboardModifiers modifiers)
{
    const Point q = toQt(p);
    // Qt counts a wheel notch as 120 units, so half a notch is sent as 60. The empty pixel
    // distance and the missing scroll phase mark this as a plain mouse wheel, unlike
    // touchpadScroll().
    QWheelEvent e(QPointF(q.x, q.y), QPointF(q.x, q.y), QPoint(),
                  QPoint(static_cast<int>(notchesX * 120), static_cast<int>(notchesY * 120)), Qt::NoButton,
                  modifiers, Qt::NoScrollPhase, false);
    send(e);
}

void TouchScript::rightDrag(Point from, Point to, int steps)
{
    const auto mouse = [&](QEvent::Type type, Point p, Qt::MouseButton button, Qt::MouseButtons held) {
        const Point q = toQt(p);
        QMouseEvent e(type, QPointF(q.x, q.y), QPointF(q.x, q.y), button, held, Qt::NoModifier);
        send(e);
    };
    mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    for (int i = 1; i <= steps; ++i)
        mouse(QEvent::MouseMove, from + (to - from) * (static_cast<double>(i) / steps), Qt::NoButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
}

void TouchScript::touchpadScroll(Point p, Point pixels, Qt::ScrollPhase phase)
{
    const Point q = toQt(p);
    // Fractions of a pixel are cut off towards zero: 2.7 becomes 2.
    const QPoint px(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    // Carries a pixel distance, an angle of four times that (10 pixels give 40) and a phase, which
    // together tell it from a wheel notch.
    QWheelEvent e(QPointF(q.x, q.y), QPointF(q.x, q.y), px, px * 4, Qt::NoButton, Qt::NoModifier, phase, false);
    send(e);
}

void TouchScript::touchpadZoom(Point p, Qt::NativeGestureType type, double delta)
{
    const Point q = toQt(p);
    // Two fingers. The delta is the gesture's value: for a zoom the relative change, for a turn
    // the degrees. The empty point after it is the offset, which these gestures do not use.
    QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(q.x, q.y), QPointF(q.x, q.y),
                          QPointF(q.x, q.y), delta, QPointF(), 0);
    send(e);
}

void TouchScript::penSideButton(Point p)
{
    const Point q = toQt(p);
    // One click of the middle button with zero pressure; the button is held during the press and
    // free again at the release.
    for (QEvent::Type type : { QEvent::TabletPress, QEvent::TabletRelease }) {
        QTabletEvent e(type, stylus(), QPointF(q.x, q.y), QPointF(q.x, q.y), 0, 0.0f, 0.0f, 0.0f, 0.0, 0.0f,
                       Qt::NoModifier, Qt::MiddleButton, type == QEvent::TabletPress ? Qt::MiddleButton : Qt::NoButton);
        send(e);
    }
}

// --- pixels ------------------------------------------------------------------

Rgba pixelAt(const QImage& image, double x, double y)
{
    // The casts pick the pixel that contains the point: (10.9, 3.2) reads pixel (10, 3). There is
    // no range check here; colorNear() makes its own first.
    const QColor c = image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    return { c.red(), c.green(), c.blue(), c.alpha() };
}

::testing::AssertionResult colorNear(const QImage& image, double x, double y, Rgba expected, int tolerance)
{
    // Tested before the cast to int, since -0.5 would be cut to 0 and read as a pixel of the
    // image.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the image";
    const Rgba c = pixelAt(image, x, y);
    // Each channel is judged by itself and the limit is included: 200 against 205 passes with a
    // tolerance of 5 and fails with 4.
    const bool ok = std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance
        && std::abs(c.b - expected.b) <= tolerance && std::abs(c.a - expected.a) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgba(" << c.r << ", " << c.g << ", "
                                         << c.b << ", " << c.a << "), expected rgba(" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

// --- the desktop's two fingers ---------------------------------------------------

Point DesktopGestureCase::carry(Point at, Point from) const
{
    // Zooms and turns about at, then adds the move. With at (100, 100), from (110, 100), zoom 2,
    // 90 degrees and move (5, 0), v is (20, 0), the turn makes it (0, 20), and the result is (105,
    // 120).
    const double t = degrees * std::numbers::pi / 180;
    const Point v = (from - at) * zoom;
    return at + Point { std::cos(t) * v.x - std::sin(t) * v.y, std::sin(t) * v.x + std::cos(t) * v.y } + move;
}

std::vector<DesktopGestureCase> desktopGestureCases()
{
    // After each action come the zoom, the degrees and the move it should amount to, which carry()
    // uses. A wheel notch is a factor of 2 to the power 0.25, so two give about 1.414 and one back
    // about 0.841. With Shift a notch is 15 degrees.
    return {
        { "two notches of the wheel zoom by the square root of two",
          [](TouchScript& s, Point p) { s.wheel(p, 0, 2); }, std::sqrt(2.0), 0, {} },
        { "a notch back zooms out", [](TouchScript& s, Point p) { s.wheel(p, 0, -1); }, std::pow(2.0, -0.25), 0, {} },
        { "Shift and two notches turn 30 degrees",
          [](TouchScript& s, Point p) { s.wheel(p, 0, 2, Qt::ShiftModifier); }, 1, 30, {} },
        { "a touchpad pinch and turn",
          [](TouchScript& s, Point p) {
              s.touchpadZoom(p, Qt::BeginNativeGesture);
              // The zoom value is a change relative to 1, so -0.25 gives the expected 0.75.
              s.touchpadZoom(p, Qt::ZoomNativeGesture, -0.25);
              s.touchpadZoom(p, Qt::RotateNativeGesture, -45);
              s.touchpadZoom(p, Qt::EndNativeGesture);
          },
          0.75, -45, {} },
        { "a right-button drag moves", [](TouchScript& s, Point p) { s.rightDrag(p, p + Point { 60, -25 }); }, 1, 0,
          { 60, -25 } },
    };
}

::testing::AssertionResult sameTransform(const AffineTransform& t, const AffineTransform& u, double linear, double move)
{
    // The four linear parts are factors and the other two are distances, so each group has its own
    // limit, checked against its largest difference.
    const double l = std::max({ std::abs(t.a - u.a), std::abs(t.b - u.b), std::abs(t.c - u.c), std::abs(t.d - u.d) });
    const double m = std::max(std::abs(t.tx - u.tx), std::abs(t.ty - u.ty));
    if (l <= linear && m <= move)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << t.a << " " << t.b << " " << t.c << " " << t.d << " " << t.tx << " "
                                         << t.ty << ") is not (" << u.a << " " << u.b << " " << u.c << " " << u.d
                                         << " " << u.tx << " " << u.ty << ")";
}

void touchGestureFor(TouchScript& script, const DesktopGestureCase& gesture, Point at)
{
    // The fingers start on either side of at, which is their midpoint. Two points are enough to
    // fix zoom, turn and move together.
    const Point a = at - Point { DesktopGestures::kFingerSpread, 0 };
    const Point b = at + Point { DesktopGestures::kFingerSpread, 0 };
    script.fingerDown(1, a);
    script.fingerDown(2, b);
    // The fingers move one after the other, so the pair shows the wanted transform only after the
    // second move; in between it has a passing shape.
    script.fingerMove(1, gesture.carry(at, a));
    script.fingerMove(2, gesture.carry(at, b));
    // Lifted where they already are, so the release adds no movement.
    script.fingerUp(1, gesture.carry(at, a));
    script.fingerUp(2, gesture.carry(at, b));
}

} // namespace rodozidi::test
