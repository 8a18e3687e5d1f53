// Two-finger gestures made with a wheel, a touchpad or the right mouse
// button, through the window like real input: the view under the pointer
// sees two fingers that move by the zoom, turn or move asked for, about the
// pointer, and lift when the gesture ends.
#include "support/PlatformTestSupport.h"

#include "platform/DesktopGestures.h"
#include "platform/Event.h"
#include "platform/View.h"
#include "platform/Window.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <complex>
#include <map>
#include <numbers>
#include <string>

using namespace rodozidi;

namespace {

using Complex = std::complex<double>;

Complex z(Point p) { return { p.x, p.y }; }

// Reads two fingers as a touch screen's view would: the similarity that
// carries where they came down to where they are (z -> a z + b, y down).
struct TwoFingerPad : View {
    using View::View;
    std::string phases;
    std::map<const Touch*, Point> start;
    std::map<const Touch*, Point> now;
    int mostFingers { 0 };

    void touchesBegan(const TouchSet& touches, const Event&) override
    {
        phases += 'b' + std::to_string(touches.size());
        for (const auto& t : touches)
            start[t.get()] = now[t.get()] = t->locationInView(this);
        mostFingers = std::max(mostFingers, static_cast<int>(now.size()));
    }
    void touchesMoved(const TouchSet& touches, const Event&) override
    {
        phases += 'm';
        for (const auto& t : touches)
            now[t.get()] = t->locationInView(this);
    }
    void touchesEnded(const TouchSet& touches, const Event&) override
    {
        phases += 'e' + std::to_string(touches.size());
        last = map();
        for (const auto& t : touches) {
            start.erase(t.get());
            now.erase(t.get());
        }
    }
    void touchesCancelled(const TouchSet& touches, const Event& event) override
    {
        phases += 'c';
        touchesEnded(touches, event);
    }
    // The map of the two fingers down now, or of the last two that lifted.
    std::pair<Complex, Complex> map() const
    {
        if (now.size() != 2)
            return last;
        auto i = start.begin(), j = std::next(start.begin());
        const Complex z0 = z(i->second), z1 = z(j->second);
        const Complex w0 = z(now.at(i->first)), w1 = z(now.at(j->first));
        const Complex a = (w1 - w0) / (z1 - z0);
        return { a, w0 - a * z0 };
    }
    std::pair<Complex, Complex> last { 1, 0 };
};

class DesktopGesturesTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        pad = View::make<TwoFingerPad>(Rect { 100, 50, 600, 500 });
        pad->multipleTouchEnabled = true;
        window->rootView()->addSubview(pad);
    }
    // The pad's point under window point p.
    Point inPad(Point p) const { return pad->convertPointFrom(p, nullptr); }
    std::shared_ptr<TwoFingerPad> pad;
};

Complex turn(double degrees) { return std::polar(1.0, degrees * std::numbers::pi / 180); }

TEST_F(DesktopGesturesTest, EachWayMovesTheTwoFingersAboutThePointer)
{
    struct Case {
        const char* what;
        Point at; // window points
        std::function<void(test::TouchScript&, Point)> act;
        Complex a; // zoom and turn
        Point move; // of the point under the pointer
    };
    const Point mid { 400, 300 };
    const Case cases[] = {
        { "four notches double", mid, [](auto& s, Point p) { s.wheel(p, 0, 4); }, 2, {} },
        { "Ctrl and the wheel zoom alike", mid, [](auto& s, Point p) { s.wheel(p, 0, 4, Qt::ControlModifier); }, 2,
          {} },
        { "a notch back: a fourth root of two smaller", mid, [](auto& s, Point p) { s.wheel(p, 0, -1); },
          std::pow(2.0, -0.25), {} },
        { "Shift and two notches turn 30 degrees", mid,
          [](auto& s, Point p) { s.wheel(p, 0, 2, Qt::ShiftModifier); }, turn(30), {} },
        { "sideways: 15 degrees a notch", mid, [](auto& s, Point p) { s.wheel(p, -1, 0); }, turn(-15), {} },
        { "near the pad's corner, still about the pointer", { 697, 547 }, [](auto& s, Point p) { s.wheel(p, 0, 4); },
          2, {} },
        { "touchpad pinch and turn", mid,
          [](auto& s, Point p) {
              s.touchpadZoom(p, Qt::BeginNativeGesture);
              s.touchpadZoom(p, Qt::ZoomNativeGesture, 0.5);
              s.touchpadZoom(p, Qt::RotateNativeGesture, 90);
              s.touchpadZoom(p, Qt::EndNativeGesture);
          },
          Complex(0, 1.5), {} },
        { "right-button drag moves", mid, [](auto& s, Point p) { s.rightDrag(p, p + Point { 30, -20 }); }, 1,
          { 30, -20 } },
    };
    for (const Case& k : cases) {
        pad->phases.clear();
        pad->last = { 1, 0 };
        k.act(*script, k.at);
        advance(DesktopGestures::kWheelPause + 0.01);
        const auto [a, b] = pad->map();
        EXPECT_NEAR(std::abs(a - k.a), 0, 1e-9) << k.what << ": " << a;
        // The point under the pointer stays under it (or moves with a drag).
        const Complex p = z(inPad(k.at));
        EXPECT_NEAR(std::abs(a * p + b - p - z(k.move)), 0, 1e-6) << k.what;
        // Two fingers down one after the other, both lifted at the end.
        EXPECT_EQ(pad->phases.substr(0, 4), "b1b1") << k.what;
        EXPECT_EQ(pad->phases.substr(pad->phases.size() - 2), "e2") << k.what << ": " << pad->phases;
        EXPECT_TRUE(pad->now.empty()) << k.what;
        EXPECT_TRUE(window->dispatcher().activeTouches().empty()) << k.what;
    }
}

TEST_F(DesktopGesturesTest, WheelNotchesInARowAreOneGestureThatLiftsAfterAPause)
{
    script->wheel({ 400, 300 }, 0, 2);
    advance(DesktopGestures::kWheelPause / 2);
    script->wheel({ 400, 300 }, 0, 2);
    advance(DesktopGestures::kWheelPause / 2);
    EXPECT_EQ(pad->now.size(), 2u) << "still down between notches";
    EXPECT_NEAR(std::abs(pad->map().first - Complex(2)), 0, 1e-9);
    advance(DesktopGestures::kWheelPause);
    EXPECT_TRUE(pad->now.empty());
    EXPECT_EQ(pad->phases, "b1b1mmmme2");
}

TEST_F(DesktopGesturesTest, AClickDuringAWheelGestureLiftsItsFingersFirst)
{
    script->wheel({ 400, 300 }, 0, 1);
    script->mouseDown({ 420, 300 });
    EXPECT_EQ(pad->phases, "b1b1mme2b1");
    EXPECT_EQ(pad->now.size(), 1u) << "the mouse is the one finger down";
    script->mouseUp({ 420, 300 });
}

TEST_F(DesktopGesturesTest, AViewThatTakesOneTouchGetsNoFingers)
{
    pad->multipleTouchEnabled = false;
    const QPointF q(400, 300);
    QWheelEvent wheel(q, q, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_FALSE(window->handleEvent(wheel));
    QMouseEvent press(QEvent::MouseButtonPress, q, q, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    window->handleEvent(press);
    EXPECT_EQ(pad->phases, "");
    EXPECT_TRUE(window->dispatcher().activeTouches().empty());
}

TEST_F(DesktopGesturesTest, LostFocusEndsTheGestureQuietly)
{
    script->rightDrag({ 400, 300 }, { 420, 300 }, 1);
    script->wheel({ 400, 300 }, 0, 1);
    QFocusEvent out(QEvent::FocusOut);
    window->handleEvent(out);
    EXPECT_TRUE(pad->now.empty());
    // The next notch starts again from fingers of its own.
    pad->phases.clear();
    script->wheel({ 400, 300 }, 0, 4);
    EXPECT_EQ(pad->phases.substr(0, 4), "b1b1");
    EXPECT_NEAR(std::abs(pad->map().first - Complex(2)), 0, 1e-9);
    advance(1);
}

} // namespace
