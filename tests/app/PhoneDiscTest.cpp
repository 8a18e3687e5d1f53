// Where the disc and the rosette stand on the running main screen: centred and
// whole on the phone, on both engines; the tablet's as they always were.
#include "MainScreenFixture.h"

#include "app/MainToolColumn.h"
#include "modes/ModeControls.h"
#include "modes/ToolColumn.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/render/RenderBackend.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "pen/pages/PhoneColourBar.h"
#include "platform/Button.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rodozidi::test {
namespace {

// The pixels that differ between two frames of the same screen, as rows of
// extents; a disc shows as the rows of a circle.
struct ChangedArea {
    struct Row {
        int y, minX, maxX;
    };
    std::vector<Row> rows;

    static ChangedArea between(const QImage& a, const QImage& b)
    {
        ChangedArea area;
        const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
        for (int j = 0; j < std::min(x.height(), y.height()); ++j) {
            int lo = -1, hi = -1;
            for (int i = 0; i < std::min(x.width(), y.width()); ++i) {
                const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
                const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                if (d > 30) {
                    if (lo < 0)
                        lo = i;
                    hi = i;
                }
            }
            if (lo >= 0)
                area.rows.push_back({ j, lo, hi });
        }
        return area;
    }
    bool empty() const { return rows.empty(); }
    int top() const { return rows.front().y; }
    int bottom() const { return rows.back().y; }
    int left() const
    {
        int v = rows.front().minX;
        for (const Row& r : rows)
            v = std::min(v, r.minX);
        return v;
    }
    int right() const
    {
        int v = rows.front().maxX;
        for (const Row& r : rows)
            v = std::max(v, r.maxX);
        return v;
    }
    // The middle of the rows' extents, over the rows that lie between from and to.
    double middleX(int from, int to) const
    {
        std::vector<double> mids;
        for (const Row& r : rows)
            if (r.minX > from && r.maxX < to)
                mids.push_back((r.minX + r.maxX) / 2.0);
        if (mids.empty())
            return -1;
        std::nth_element(mids.begin(), mids.begin() + std::ptrdiff_t(mids.size() / 2), mids.end());
        return mids[mids.size() / 2];
    }
};

// Pixels of a frame's lowest rows (row 0 is the bottom one) unlike the pixel
// of their column a few rows above the band.
int bottomBandUnlikeAbove(const RGBAImage& frame, int rows)
{
    const int above = rows + 8;
    int unlike = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.pixels.data() + (size_t(y) * size_t(frame.width) + size_t(x)) * 4;
            const uint8_t* q = frame.pixels.data() + (size_t(above) * size_t(frame.width) + size_t(x)) * 4;
            unlike += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 6;
        }
    return unlike;
}

class PhoneDiscTest : public MainScreenTest {
protected:
    AppLauncher& start(AppLauncher::Layout layout, int engine)
    {
        UserDefaults::standard().setInteger("startMode", engine);
        AppLauncher& a = launchAndSettle(AppLauncher::canvasFor(layout), layout);
        // The phone's welcome texts are gone by then.
        advance(6.5);
        return a;
    }
    void tapView(const std::shared_ptr<View>& v)
    {
        ASSERT_TRUE(v);
        TouchScript script(app->window());
        script.tap(v->convertRect(v->bounds(), nullptr).center());
        app->store().waitUntilIdle();
        advance(0.8);
    }
    QImage settledFrame()
    {
        app->store().waitUntilIdle();
        advance(2);
        return app->window().renderFrame();
    }
    // A few strokes over the canvas, so that the drawing shows a pattern.
    void drawSomething(bool phone)
    {
        // The strokes are what is measured: no hint bubble comes up over them.
        for (const char* seen : { "didPinch", "didGlow", "didShowDynamicHint" })
            UserDefaults::standard().setBool(seen, true);
        TouchScript script(app->window());
        const double w = phone ? 320 : 660, h = phone ? 560 : 700;
        for (int k = 0; k < 5; ++k) {
            const double t = (k + 1) / 6.0;
            fingerStroke(script, { 70 + (w - 90) * t, 60 }, { 70 + (w - 90) * (1 - t), h }, 12);
        }
    }
};

struct PlacementCase {
    const char* name;
    AppLauncher::Layout layout;
    int engine; // 1 the Metal engine, 2 OpenGL ES
    // Where each engine puts the disc's middle (and the ball's), in points from the top.
    // Metal on a phone: the centre at 1 - 1.2 W / H of the half height up
    // from the middle, that is 0.6 W = 192. OpenGL ES: the 768-point square's
    // lower edge 20 points above the 667-point screen's bottom, its middle
    // 667 - 20 - 384 = 263. Tablets: the screen's middle.
    double discMiddleY;
};

const PlacementCase kCases[] = {
    { "phone-metal", AppLauncher::Layout::Phone, 1, 192 },
    { "phone-gles", AppLauncher::Layout::Phone, 2, 263 },
    { "tablet-metal", AppLauncher::Layout::Tablet, 1, 384 },
    { "tablet-gles", AppLauncher::Layout::Tablet, 2, 384 },
};

class Placement : public PhoneDiscTest, public ::testing::WithParamInterface<PlacementCase> {
protected:
    bool phone() const { return GetParam().layout == AppLauncher::Layout::Phone; }
    // The phone's canvas ends where its tool bar begins.
    double visibleBottom()
    {
        const auto bar = c().iPhoneToolbar.lock();
        return bar ? bar->convertRect(bar->bounds(), nullptr).minY() : app->window().size().height;
    }
};

// A drag on the disc turns its pattern and nothing else: the pixels that
// change are the disc. On the phone it is whole, as wide as the screen, in its
// middle and clear of the tool bar; the tablet's fills the screen's height.
TEST_P(Placement, TheDiscStandsWhole)
{
    const PlacementCase& d = GetParam();
    start(d.layout, d.engine);
    drawSomething(phone());
    ModeControls& modes = *c().modeControls;
    if (phone()) {
        // The disc button is in the group box; the phone starts with its tool panel on.
        ASSERT_TRUE(c().proActive);
        tapView(c().symBut.lock());
        tapView(modes.hyperbolicButton());
        tapView(c().symBut.lock());
    } else {
        // The tablet's drawing with a disc, as the loader hands it over.
        modes.setGroupColorSphere(15, 0, 102, false, 6, false, 3);
    }
    ASSERT_TRUE(app->paintView().properties().showHyperbolic);
    const QImage before = settledFrame();
    TouchScript script(app->window());
    fingerStroke(script, { 150, 300 }, { 190, 330 }, 6);
    const QImage after = settledFrame();
    EXPECT_TRUE(after.save(QString::fromStdString(mainScreenshot(std::string("phone-disc-") + d.name + ".png"))));
    const ChangedArea disc = ChangedArea::between(before, after);
    ASSERT_FALSE(disc.empty()) << "the drag turned the disc";
    const int width = disc.right() - disc.left() + 1, height = disc.bottom() - disc.top() + 1;
    if (phone()) {
        const double w = app->window().size().width;
        EXPECT_NEAR(width, height, 4) << "a whole circle, not cut off";
        EXPECT_NEAR(width, w, 4) << "as wide as the phone";
        EXPECT_NEAR(disc.middleX(-1, int(w)), w / 2, 2) << "in the middle";
        EXPECT_NEAR((disc.left() + disc.right()) / 2.0, w / 2, 2) << "in the middle";
        EXPECT_NEAR((disc.top() + disc.bottom()) / 2.0, d.discMiddleY, 3) << "at the engine's own height";
        EXPECT_GE(disc.top(), 8) << "below the screen's top";
        EXPECT_LT(disc.bottom(), visibleBottom()) << "above the tool bar";
    } else {
        EXPECT_LE(disc.top(), 2);
        EXPECT_GE(disc.bottom(), 765);
        EXPECT_NEAR((disc.top() + disc.bottom()) / 2.0, d.discMiddleY, 3);
    }
}

// The solid is placed as the disc is: a drag turns it, and the pixels that
// change are the ball, whole and in the phone's middle; a stroke on it
// paints where the finger is.
class PhonePlacement : public Placement {};

TEST_P(PhonePlacement, TheSolidStandsWhole)
{
    const PlacementCase& d = GetParam();
    start(d.layout, d.engine);
    drawSomething(true);
    ASSERT_TRUE(c().proActive) << "the phone starts with its tool panel";
    tapView(c().symBut.lock());
    tapView(c().toolColumn->buttons().sphere);
    tapView(c().symBut.lock());
    ASSERT_TRUE(app->paintView().properties().showSphere);
    const QImage before = settledFrame();
    TouchScript script(app->window());
    fingerStroke(script, { 150, 200 }, { 190, 230 }, 6);
    const QImage after = settledFrame();
    EXPECT_TRUE(after.save(QString::fromStdString(mainScreenshot(std::string("phone-solid-") + d.name + ".png"))));
    const ChangedArea ball = ChangedArea::between(before, after);
    ASSERT_FALSE(ball.empty()) << "the drag turned the solid";
    const double w = app->window().size().width;
    EXPECT_NEAR((ball.left() + ball.right()) / 2.0, w / 2, 3) << "in the middle";
    EXPECT_LE(ball.right() - ball.left() + 1, w) << "no wider than the phone";
    EXPECT_LT(ball.bottom(), visibleBottom()) << "above the tool bar";
    // The OpenGL ES frame is the phone's screen: its backdrop reaches the
    // bottom edge, and the lowest 20 points (under the tool bar) hold
    // nothing left from the plane view. (The Metal view is the tablet's
    // 1024 x 768 scaled onto the phone; its own passes fill it.)
    if (d.engine == 2) {
        const SharedFrame shown = app->paintView().backend()->presentedFrame();
        ASSERT_TRUE(shown && shown->valid());
        EXPECT_EQ(bottomBandUnlikeAbove(*shown, shown->height * 20 / 667 + 1), 0)
            << "pixels of the bottom band unlike the backdrop above it";
    }
    // The colours stand as a grid under the ball, every dot on the screen
    // and clear of the tool bar; a tap on the first picks red.
    auto* bar = dynamic_cast<PhoneColourBar*>(c().controlsPanel.lock().get());
    ASSERT_TRUE(bar);
    const QImage shown = after.convertToFormat(QImage::Format_RGB32);
    const int dots = c().myControls->slotCount();
    for (int i = 0; i < dots; ++i) {
        const Point dot = bar->convertPoint(bar->colsPos()[size_t(i)], nullptr);
        EXPECT_TRUE(dot.x > 15 && dot.x < w - 15 && dot.y > ball.bottom() && dot.y < visibleBottom() - 15)
            << "dot " << i << " at " << dot.x << "," << dot.y;
    }
    const Point red = bar->convertPoint(bar->colsPos()[0], nullptr);
    EXPECT_TRUE(colorNear(shown, red.x, red.y, { 255, 0, 0, 255 }, 40)) << "the red dot shows";
    script.tap(red);
    advance(0.5);
    ASSERT_EQ(c().myControls->selectedCol(), 0);
    // A stroke on the ball, off its middle, paints under the finger (in red,
    // which shows on the white and the black of the pattern).
    const Point at { w / 2 - 50, d.discMiddleY + 40 };
    fingerStroke(script, at - Point { 6, 0 }, at + Point { 6, 0 }, 4);
    const QImage painted = settledFrame().convertToFormat(QImage::Format_RGB32);
    const QImage unpainted = after.convertToFormat(QImage::Format_RGB32);
    double nearest = 1e9;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (std::abs(qGray(unpainted.pixel(x, y)) - qGray(painted.pixel(x, y))) > 40)
                nearest = std::min(nearest, std::hypot(x - at.x, y - at.y));
    EXPECT_LT(nearest, 3) << "paint under the finger at " << at.x << "," << at.y;
}

// Strokes in the rosette are copied about its centre and kept in its square:
// on the phone the square stands whole in the middle.
TEST_P(Placement, TheRosetteSquareStandsInTheMiddle)
{
    const PlacementCase& d = GetParam();
    start(d.layout, d.engine);
    if (phone()) {
        tapView(c().symBut.lock());
        tapView(c().rosetteSwitch.lock());
        if (c().switchBox.lock()->alpha() > 0.01 && !c().switchBox.lock()->isHidden())
            tapView(c().symBut.lock());
    } else {
        tapView(c().rosetteSwitch.lock());
    }
    advance(ModeControls::kRosetteSwapDuration + 0.2);
    ASSERT_TRUE(c().modeControls->rosetteOn());
    const QImage before = settledFrame();
    drawSomething(phone());
    const QImage after = settledFrame();
    EXPECT_TRUE(after.save(QString::fromStdString(mainScreenshot(std::string("phone-rosette-") + d.name + ".png"))));
    const ChangedArea drawn = ChangedArea::between(before, after);
    ASSERT_FALSE(drawn.empty()) << "the strokes show";
    const int width = drawn.right() - drawn.left() + 1, height = drawn.bottom() - drawn.top() + 1;
    if (phone()) {
        const double w = app->window().size().width;
        EXPECT_GE(drawn.left(), 2) << "the square's left side on the screen";
        EXPECT_LE(drawn.right(), w - 3) << "the square's right side on the screen";
        EXPECT_NEAR((drawn.left() + drawn.right()) / 2.0, w / 2, 3) << "in the middle";
        EXPECT_NEAR(width, height, 6) << "a whole square";
        EXPECT_LT(drawn.bottom(), visibleBottom()) << "above the tool bar";
    } else {
        // The tablet's rosette is larger than the screen, about (367, 384).
        EXPECT_NEAR((drawn.top() + drawn.bottom()) / 2.0, 384, 3);
    }
}

std::string caseName(const ::testing::TestParamInfo<PlacementCase>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndEngines, Placement, ::testing::ValuesIn(kCases), caseName);
// The first two cases are the phone's.
INSTANTIATE_TEST_SUITE_P(Engines, PhonePlacement, ::testing::ValuesIn(kCases, kCases + 2), caseName);

} // namespace
} // namespace rodozidi::test
