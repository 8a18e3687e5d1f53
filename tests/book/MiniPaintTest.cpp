/*
 * Plays fingers on a painting canvas and checks the strokes it stores, the pattern it draws and
 * the transform a pinch leaves behind. Finger holds one touch and hands it straight to the
 * canvas's handlers, phase by phase, while moveBoth puts two touches into one event. The tests
 * compare a copy of the pattern with the pattern after a replay, or measure its symmetry with
 * mismatch, which reads the image through redAt. Strokes, transform and touch slots last from one
 * event to the next, so a test that needs a clean start makes a new canvas or empties the old one.
 */
#include "BookTestKit.h"

#include "book/MiniPaint.h"
#include "platform/Event.h"
#include "platform/Touch.h"

#include <cmath>

namespace rodozidi::test {
namespace {

// A finger that stays the same touch from touch-down to lift-off.
class Finger {
public:
    Finger(MiniPaint& view, Point at) : m_view(view)
    {
        m_touch = std::make_shared<Touch>();
        // Both locations start equal, so the touch-down carries no movement.
        m_touch->windowLocation = m_touch->previousWindowLocation = view.convertPoint(at, nullptr);
        m_touch->phase = TouchPhase::Began;
        view.touchesBegan({ m_touch }, event());
    }
    void moveTo(Point at)
    {
        step(at, TouchPhase::Moved);
        m_view.touchesMoved({ m_touch }, event());
    }
    void lift()
    {
        // The touch's own place is turned into window coordinates here, so step gets window = true
        // and does not convert it a second time. The lift therefore happens where the finger last
        // was.
        step(m_view.convertPoint(m_touch->locationInView(&m_view), nullptr), TouchPhase::Ended, true);
        m_view.touchesEnded({ m_touch }, event());
    }
    const std::shared_ptr<Touch>& touch() const { return m_touch; }
    // Shifts the current location into the previous one before overwriting it; the other order
    // would lose the movement. `at` is in the view's coordinates unless `window` is set. Nothing
    // is sent, which lets moveBoth update two touches first.
    void step(Point at, TouchPhase phase, bool window = false)
    {
        m_touch->previousWindowLocation = m_touch->windowLocation;
        m_touch->windowLocation = window ? at : m_view.convertPoint(at, nullptr);
        m_touch->phase = phase;
    }

private:
    // Lists this finger alone, even while another is down, so a canvas can find a pinch only by
    // remembering the earlier touch.
    Event event() const
    {
        Event e;
        e.setAllTouches({ m_touch });
        return e;
    }
    // A reference, so the canvas has to outlive the finger.
    MiniPaint& m_view;
    std::shared_ptr<Touch> m_touch;
};

// Both fingers move in one event.
void moveBoth(MiniPaint& view, Finger& a, Point pa, Finger& b, Point pb)
{
    // Both touches are updated before the one call, so the handler sees both new places at once.
    // Two moveTo calls would pass through a state with only one finger moved.
    a.step(pa, TouchPhase::Moved);
    b.step(pb, TouchPhase::Moved);
    Event e;
    e.setAllTouches({ a.touch(), b.touch() });
    view.touchesMoved({ a.touch(), b.touch() }, e);
}

class MiniPaintTest : public BookTest {
protected:
    std::shared_ptr<MiniPaint> canvas(double side = 200)
    {
        auto c = View::make<MiniPaint>(Rect { 0, 0, side, side });
        c->explicitInit();
        c->calculateGridData();
        c->relayout();
        c->multipleTouchEnabled = true;
        c->layoutIfNeeded();
        return c;
    }
    static void drawSquiggle(MiniPaint& c)
    {
        Finger f(c, { 30, 40 });
        for (Point p : { Point { 60, 55 }, Point { 95, 50 }, Point { 110, 90 }, Point { 90, 120 } })
            f.moveTo(p);
        f.lift();
    }
};

// Counts the pixels whose red is above 60 of 255, so faint brush edges are left out.
int redPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qRed(image.pixel(x, y)) > 60;
    return n;
}

// Blends the four pixels around a point. For x = 10.75, y = 20.5 the left column is 10 with ax =
// 0.25 and ay = 0, giving 0.75 of pixel 10 plus 0.25 of pixel 11 in row 20. It also reads x0 + 1
// and y0 + 1, so the point must keep clear of the image's border.
double redAt(const QImage& image, double x, double y)
{
    // Pixel centres at whole + 0.5, linearly filtered.
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    const auto r = [&](int xx, int yy) { return double(qRed(image.pixel(xx, yy))); };
    return (r(x0, y0) * (1 - ax) + r(x0 + 1, y0) * ax) * (1 - ay) + (r(x0, y0 + 1) * (1 - ax) + r(x0 + 1, y0 + 1) * ax) * ay;
}

// How far the pattern differs from itself moved by t (0 the same, about 2
// for unrelated red areas), as a share of its red.
double mismatch(const MiniPaint& c, const QImage& image, const AffineTransform& t)
{
    double diff = 0, sum = 0;
    for (int y = 20; y < 236; y += 3)
        for (int x = 20; x < 236; x += 3) {
            Point q = t.apply(Point { x + 0.5, y + 0.5 });
            // Back into the texture's inner part by whole lattice steps.
            std::vector<PatternPoint> copies;
            c.symRender(float(q.x), float(q.y), copies);
            for (const PatternPoint& p : copies)
                if (p.x > 4 && p.x < 251 && p.y > 4 && p.y < 251) {
                    q = { p.x, p.y };
                    break;
                }
            const double a = qRed(image.pixel(x, y));
            diff += std::abs(a - redAt(image, q.x, q.y));
            sum += a;
        }
    // A picture without red gives 0, the same as a perfect match, so callers have to check
    // separately that something was drawn.
    return sum > 0 ? diff / sum : 0;
}

TEST_F(MiniPaintTest, BrushSizeRulesAndSamplesPerSegment)
{
    auto c = canvas();
    // For example, 0.1 is halved four times, 64 to 4. Sizes under 0.02 are kept as 0.02 and end at
    // one pixel.
    struct Brush {
        double size;
        int pointSize;
        double kept;
    };
    // Each threshold the size lies below halves the 64-pixel picture.
    const Brush brushes[] = { { 0.6, 32, 0.6 }, { 0.3, 16, 0.3 }, { 0.2, 8, 0.2 }, { 0.1, 4, 0.1 },
                              { 0.01, 1, 0.02 }, { -1, 1, 0.02 } };
    for (const Brush& b : brushes) {
        c->createBrushSize(b.size, 0.3);
        EXPECT_EQ(c->mypointsize, b.pointSize) << b.size;
        EXPECT_DOUBLE_EQ(c->mysize, b.kept) << b.size;
    }
    // The loop left the smallest brush in place; the counts below hold for the page's brush.
    // Length 50 over 0.6 is 83.3, rounded up to 84.
    c->createBrush();
    struct Segment {
        Point to;
        int samples;
    };
    // Samples 0.6 apart with the page's brush; a segment of length 0 is one dot.
    const Segment segments[] = { { { 0, 0 }, 1 }, { { 0.6, 0 }, 1 }, { { 0.61, 0 }, 2 }, { { 6, 0 }, 10 },
                                 { { 30, 40 }, 84 } };
    for (const Segment& s : segments)
        EXPECT_EQ(c->samplesFor({ 0, 0 }, s.to), s.samples) << s.to.x << "," << s.to.y;
}

// The pattern drawn live equals its replay from the stored strokes, and it
// looks the same after every map of its group, as the group promises.
TEST_F(MiniPaintTest, LivePatternEqualsItsReplayAndIsInvariantUnderItsGroup)
{
    auto c = canvas();
    for (int group = 0; group < 17; ++group) {
        c->setGroup(group);
        // Erasing keeps the stored strokes, so the buffer is emptied as well; otherwise the count
        // of one stroke would fail from the second group on.
        c->erase();
        c->emptyBuffer();
        drawSquiggle(*c);
        ASSERT_EQ(c->strokes.size(), 1u);
        const QImage live = c->pattern().copy();
        ASSERT_EQ(live.size(), QSize(256, 256));
        const int red = redPixels(live);
        EXPECT_GT(red, 800) << "group " << group << " fills the pattern";
        c->redraw();
        EXPECT_TRUE(live == c->pattern()) << "group " << group << ": the replay draws what the finger drew";

        for (std::size_t ti = 0; ti < c->transformations.size(); ++ti)
            EXPECT_LT(mismatch(*c, live, c->transformations[ti]), 0.12) << "group " << group << " map " << ti;
        if (group == 0) {
            // Shows that mismatch does report a symmetry that is absent, which gives the low
            // values above their meaning.
            EXPECT_GT(mismatch(*c, live, { -1, 0, 0, -1, 0, 0 }), 0.5) << "a squiggle alone has no half-turn";
        }
    }
}

TEST_F(MiniPaintTest, LayoutPassDrawsTheStoredStrokesAgain)
{
    auto c = canvas();
    c->setGroup(10);
    drawSquiggle(*c);
    const QImage before = c->pattern().copy();
    c->setFrame({ 0, 0, 220, 220 });
    c->layoutIfNeeded();
    EXPECT_TRUE(before == c->pattern());
    EXPECT_TRUE(c->showsPattern());
    // Erasing keeps the strokes until the buffer is emptied.
    c->erase();
    EXPECT_EQ(redPixels(c->pattern()), 0);
    EXPECT_FALSE(c->showsPattern());
    EXPECT_EQ(c->strokes.size(), 1u);
    c->emptyBuffer();
    c->setGroup(11);
    EXPECT_EQ(redPixels(c->pattern()), 0);
}

TEST_F(MiniPaintTest, TapDrawsOneDotAndStoresTwoEqualPoints)
{
    auto c = canvas();
    Finger f(*c, { 70, 80 });
    f.lift();
    ASSERT_EQ(c->strokes.size(), 1u);
    ASSERT_EQ(c->strokes[0].size(), 2u);
    // The lift adds a second point even without a move. A segment of length 0 counts as one
    // sample, hence the single dot.
    EXPECT_EQ(c->strokes[0][0], c->strokes[0][1]);
    EXPECT_GT(redPixels(c->pattern()), 10);
    EXPECT_EQ(c->occupiedSlots(), 0);
}

TEST_F(MiniPaintTest, StrokeInterruptedByAPinchIsKeptAsFarAsDrawn)
{
    auto c = canvas();
    c->setGroup(15);
    Finger first(*c, { 30, 40 });
    first.moveTo({ 60, 70 });
    first.moveTo({ 90, 60 });
    // Copied before the second finger lands, so a later move of the first finger that got into the
    // stroke would show up in the replay.
    const QImage drawn = c->pattern().copy();
    Finger second(*c, { 150, 150 });
    EXPECT_TRUE(c->inPinch);
    ASSERT_EQ(c->strokes.size(), 1u);
    // Touch-down and two moves give three points; ending the stroke adds the fourth, as a lift
    // does for a tap.
    EXPECT_EQ(c->strokes[0].size(), 4u);
    first.moveTo({ 100, 70 });
    first.lift();
    second.lift();
    EXPECT_FALSE(c->inPinch);
    EXPECT_EQ(c->strokes.size(), 1u) << "the lift inside the pinch adds nothing";
    c->redraw();
    EXPECT_TRUE(drawn == c->pattern()) << "the drawn part comes back on replay";
}

TEST_F(MiniPaintTest, PinchMovesTurnsAndZoomsWithinItsLimits)
{
    struct Case {
        const char* what;
        Point firstTo, secondTo;
        double scale;
        double angle; // of the pattern on the screen, y down
    };
    // The second finger starts at (150, 100), the first at (50, 100).
    const Case cases[] = {
        { "apart: twice as far", { 0, 100 }, { 200, 100 }, 2, 0 },
        { "far apart: stops at 2", { -200, 100 }, { 400, 100 }, 2, 0 },
        { "together: half", { 75, 100 }, { 125, 100 }, 0.5, 0 },
        { "nearly on one spot: stops at 0.5", { 99, 100 }, { 101, 100 }, 0.5, 0 },
        { "a quarter turn", { 100, 50 }, { 100, 150 }, 1, 90 },
    };
    for (const Case& k : cases) {
        auto c = canvas();
        Finger a(*c, { 50, 100 });
        Finger b(*c, { 150, 100 });
        moveBoth(*c, a, k.firstTo, b, k.secondTo);
        const AffineTransform& g = c->globalTrafo;
        // For a turn with an even zoom the determinant is the zoom squared, so its root is the
        // scale whatever the angle.
        EXPECT_NEAR(std::sqrt(g.determinant()), k.scale, 1e-5) << k.what;
        // A pattern direction along x, seen on the screen (y down).
        const double turned = std::atan2(-g.b, g.a) * 180 / 3.141592653589793;
        EXPECT_NEAR(turned, k.angle, 1e-3) << k.what;
        a.lift();
        b.lift();
        EXPECT_EQ(c->oldglobalTrafo, c->globalTrafo) << k.what << ": the next pinch goes on from here";
        // The first finger had not moved when the second landed, so no dot is stored, unlike for a
        // tap.
        EXPECT_TRUE(c->strokes.empty()) << k.what;
    }
    // Fingers on one spot change nothing, however they move.
    auto c = canvas();
    const AffineTransform start = c->globalTrafo;
    Finger a(*c, { 80, 80 });
    Finger b(*c, { 80, 80 });
    // The starting distance is 0, so there is no ratio or angle to work from; the transform must
    // stay exactly equal.
    moveBoth(*c, a, { 90, 90 }, b, { 95, 70 });
    EXPECT_EQ(c->globalTrafo, start);
    moveBoth(*c, a, { 60, 60 }, b, { 60, 60 });
    EXPECT_EQ(c->globalTrafo, start);
}

TEST_F(MiniPaintTest, PhoneCanvasStartsAtSevenTenths)
{
    // Chosen before canvas(), because the starting zoom is already set when that returns.
    useDevice({ .phone = true });
    auto c = canvas(320);
    EXPECT_NEAR(c->globalTrafo.a, 0.7, 1e-12);
    EXPECT_EQ(c->shiftpoints.size(), 49u);
}

TEST_F(MiniPaintTest, GroupValuesOutsideThePlaneGroupsAreIgnored)
{
    auto c = canvas();
    c->setGroup(13);
    drawSquiggle(*c);
    const QImage before = c->pattern().copy();
    // Groups run from 0 to 16, so 17 tests the first value past the end and -1 the last before the
    // start.
    for (int value : { 20, -1, 17 }) {
        c->setGroup(value);
        EXPECT_EQ(c->group, 13) << value;
        EXPECT_EQ(c->transformations.size(), 6u) << value;
        EXPECT_TRUE(before == c->pattern()) << value;
    }
}

TEST_F(MiniPaintTest, TouchSlotsBelongToEachCanvasAndGoWithIt)
{
    auto parent = View::make<View>(Rect { 0, 0, 600, 300 });
    auto one = canvas();
    auto two = canvas();
    // Both canvases get a finger at their own (50, 50), but the second one's lies 300 further
    // right in the window.
    two->setFrame({ 300, 0, 200, 200 });
    parent->addSubview(one);
    parent->addSubview(two);
    Finger a(*one, { 50, 50 });
    Finger b(*two, { 50, 50 });
    EXPECT_FALSE(two->inPinch) << "a finger on another canvas does not pinch this one";
    b.moveTo({ 80, 60 });
    b.lift();
    EXPECT_EQ(two->strokes.size(), 1u);
    EXPECT_EQ(one->occupiedSlots(), 1);
    // Finger a is never lifted; leaving the superview is what frees its slot.
    one->removeFromSuperview();
    EXPECT_EQ(one->occupiedSlots(), 0);
    // Four fingers: the fourth finds no slot and changes nothing.
    Finger f1(*two, { 10, 10 }), f2(*two, { 20, 20 }), f3(*two, { 30, 30 }), f4(*two, { 40, 40 });
    EXPECT_EQ(two->occupiedSlots(), 3);
    f4.lift();
    EXPECT_EQ(two->occupiedSlots(), 3);
}

} // namespace
} // namespace rodozidi::test
