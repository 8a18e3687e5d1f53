// What the paint view shows in the view tree: relayout presents the composed
// layers tiled over the canvas, with relief and markers, on both engines.
#include "RenderTestKit.h"

#include "gpu/ScreenLayout.h"
#include "paint/render/AnnotationPens.h"
#include "paint/render/ImageGrabbing.h"
#include "platform/ViewRenderer.h"

#include <QImage>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class Presentation : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, Presentation, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);

bool isRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// The counts nest: red is at least shifted, and shifted at least repeated. The share of repeated
// in shifted is what the stroke test judges.
struct RedStats {
    int red { 0 };
    int shifted { 0 };  // red pixels whose translate is inside the picture
    int repeated { 0 }; // ... and red as well
};

// The red pixels and how many of them recur one screen cell (dx, dy) away.
RedStats redRepeats(const QImage& image, int dx, int dy)
{
    RedStats s;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!isRed(image.pixel(x, y)))
                continue;
            ++s.red;
            const int X = x + dx, Y = y + dy;
            // A pixel whose partner lies outside cannot be judged: with dx = 256 and a width of
            // 1024, x = 800 would need column 1056, so it counts as red but not as shifted.
            if (X < 0 || Y < 0 || X >= image.width() || Y >= image.height())
                continue;
            ++s.shifted;
            s.repeated += isRed(image.pixel(X, Y));
        }
    return s;
}

// A pixel counts once however many of its channels differ. b is read at a's coordinates, so it has
// to be at least as large.
int differing(const QImage& a, const QImage& b, int threshold)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > threshold || std::abs(qGreen(p) - qGreen(q)) > threshold
                || std::abs(qBlue(p) - qBlue(q)) > threshold;
        }
    return n;
}

TEST_P(Presentation, StrokeRepeatsOverTheScreenAndReliefChangesIt)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    rig.stroke({ { 40, 60 }, { 90, 70 }, { 140, 90 } });
    const int before = rig.view->framesShown();
    rig.view->relayout();
    EXPECT_EQ(rig.view->framesShown(), before + 1) << "relayout shows a frame";

    const QImage plain = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(plain.width(), 1024);
    ASSERT_EQ(plain.height(), 768);
    // One screen cell is 256 canvas points (512 / expand) both ways.
    const RedStats across = redRepeats(plain, 256, 0), down = redRepeats(plain, 0, 256);
    EXPECT_GT(across.red, 2000) << "the stroke shows";
    ASSERT_GT(across.shifted, 0);
    // Nine tenths in whole numbers: of 1500 shifted pixels, more than 1350 must recur. The margin
    // leaves room for edges that fall differently on the pixel grid.
    EXPECT_GT(across.repeated, across.shifted * 9 / 10) << "each cell shows the same pattern";
    ASSERT_GT(down.shifted, 0);
    EXPECT_GT(down.repeated, down.shifted * 9 / 10);
    int redLeft = 0, redRight = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 256; ++x) {
            redLeft += isRed(plain.pixel(x, y));
            redRight += isRed(plain.pixel(1023 - x, y));
        }
    EXPECT_GT(redLeft, 500) << "copies at the left edge";
    EXPECT_GT(redRight, 500) << "and at the right edge";

    rig.view->properties().emboss = true;
    rig.view->properties().embossSensivity = 0.8;
    rig.view->properties().embossDepth = 0.3;
    rig.view->properties().embossSource = 0.5;
    rig.view->properties().embossPhong = 0.5;
    rig.view->properties().embossX = 0.2;
    rig.view->properties().embossY = 0.8;
    // No new stroke is drawn in between, so whatever differs from the plain frame comes from the
    // relief settings.
    rig.view->relayout();
    const QImage relief = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(differing(plain, relief, 8), 1000) << "relief lights the stroke's slopes";
}

// A pinch step moves the view and shows the last composition again; a
// stroke since then shows at the next relayout.
TEST_P(Presentation, PinchStepShowsTheMovedView)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    rig.stroke({ { 40, 60 }, { 90, 70 }, { 140, 90 } });
    rig.view->relayout();
    const QImage before = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    SymmetryEngine& sym = rig.sym();
    sym.globalTrafo = sym.globalTrafo.concat(AffineTransform::makeTranslation(64, 0));
    // The inverse is a field of its own and must be renewed with the transform, before the grid
    // data are worked out again.
    sym.iglobalTrafo = sym.globalTrafo.inverted();
    sym.calculateGridData();
    const int shown = rig.view->framesShown();
    rig.view->smrelayout();
    EXPECT_EQ(rig.view->framesShown(), shown + 1);
    const QImage moved = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    long same = 0, red = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x + 64 < 1024; x += 2)
            if (isRed(before.pixel(x, y))) {
                ++red;
                // A point of the old frame is looked up 64 columns to the right, the distance of
                // the translation. The loop's bound x + 64 < 1024 keeps that lookup inside the
                // picture.
                same += isRed(moved.pixel(x + 64, y));
            }
    ASSERT_GT(red, 0);
    EXPECT_GT(same, red * 9 / 10) << "the pattern moved with the view";
}

TEST_P(Presentation, PaperGrainShowsInTheFrame)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    rig.view->setBackColor({ 0.8f, 0.8f, 0.8f, 1 });
    rig.stroke({ { 40, 60 }, { 90, 70 }, { 140, 90 } });
    rig.view->setTexture(0);
    const QImage white = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    // The test calls no relayout after the texture changes; setTexture has to be enough for the
    // new paper to show.
    rig.view->setTexture(5);
    const QImage gold = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    // The frame has 786,432 pixels, so 10,000 is little more than one in a hundred.
    EXPECT_GT(differing(white, gold, 8), 10000) << "the gold paper tints the page";
}

TEST_P(Presentation, LocalSymmetryMarkersShowOnlyWhileEdited)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    PaintViewProperties& p = rig.view->properties();
    p.localSymMode = true;
    p.localSymEdit = false;
    p.localSymFaint = false;
    p.localSymN = 5;
    p.localSymSubN = 3;
    p.nibble3 = { 100, 100 };
    rig.view->relayout();
    const QImage without = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);

    // Only this flag changes between the two frames, so the marker accounts for the difference.
    p.localSymEdit = true;
    rig.view->relayout();
    const QImage with = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(differing(without, with, 16), 500) << "the centre's marker is drawn";
    // The test calls the layout function with the same inputs, so the checks below ask whether
    // relayout stores its result in both fields, with one coordinate read from each.
    const Point expected = layout::secondaryCentre({ 100, 100 }, p.localSymSubR, p.localSymAng);
    EXPECT_DOUBLE_EQ(p.nibble4.x, expected.x) << "relayout places the secondary centre";
    EXPECT_DOUBLE_EQ(p.localSymPosSub.y, expected.y);
}

TEST_P(Presentation, SymmetryOverlayShowsInTheFrameAndClearsAskForARedraw)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    rig.view->relayout();
    const QImage without = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);

    rig.view->properties().showSymmetries = true;
    const int before = rig.view->framesShown();
    rig.view->redrawAnnotations();
    EXPECT_EQ(rig.view->framesShown(), before + 1) << "the tools page's switch shows a new frame";
    const QImage with = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(differing(without, with, 16), 2000) << "rotation centres and mirror lines on every cell";
    EXPECT_EQ(rig.view->lastAnnotatedSym, 0);

    // Pointers to member functions let one body test both ways of clearing. Each pass first draws
    // the overlays, bringing lastAnnotatedSym back to 0 after the previous pass left it at -1.
    for (auto clear : { &PaintViewEngine::clearBack, &PaintViewEngine::resetBackground }) {
        rig.view->drawAnnotations();
        // Without this the check for -1 could pass on a leftover value.
        ASSERT_EQ(rig.view->lastAnnotatedSym, 0);
        (rig.view.get()->*clear)();
        EXPECT_EQ(rig.view->lastAnnotatedSym, -1) << "layer 3 was refilled: the overlays must be drawn again";
    }
}

TEST_P(Presentation, TileOfTheStrokeThroughTheEngine)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    rig.stroke({ { 40, 60 }, { 90, 70 }, { 140, 90 } });
    const GrabResult tile = rig.view->glToUIImageTile();
    ASSERT_TRUE(tile.ok()) << tile.error;
    int red = 0;
    for (size_t i = 0; i < tile.image.pixels.size(); i += 4)
        red += tile.image.pixels[i] > 150 && tile.image.pixels[i + 1] < 90;
    EXPECT_GT(red, 100);
    // The text holds two vectors, (256, 0) and (0, 256), with six decimals, and has to match to
    // the character.
    EXPECT_EQ(rig.view->postitionData(), "256.000000,0.000000,0.000000,256.000000");
}

} // namespace

namespace {

// The ball of the solid view: its middle lies at clip (-0.325, 0), canvas
// (345.6, 384), on both engines.
constexpr int kBallX = 345, kBallY = 384;

// A zigzag over the cell, or over one quarter of it.
QImage solidFrame(EngineRig& rig, bool painted, int sphereType = 0, double extent = 256)
{
    // The switches stay on in the rig after the call, and so does the paint: a later call with
    // painted false shows the earlier zigzag again.
    PaintViewProperties& p = rig.view->properties();
    p.showSphere = true;
    p.sphereType = sphereType;
    if (painted) {
        rig.ctrs.changeSize(1);
        std::vector<Point> zigzag;
        // Odd points go to the far side and even ones to 6, making 17 points. With an extent of
        // 256 they run from y = 6 to 250 in steps of 15.25; with 180, from 6 to 174 in steps of
        // 10.5.
        for (int i = 0; i <= 16; ++i)
            zigzag.push_back({ i % 2 ? extent - 6 : 6.0, 6.0 + (extent - 12) / 16 * i });
        rig.stroke(zigzag);
    }
    rig.view->relayout();
    return renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
}

// Each engine converts its solid's texture coordinates to its pass's.
TEST_P(Presentation, SolidShowsThePatternAtItsCentre)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    // Taken before painting, so the red found later at this pixel must come from the stroke.
    const QImage empty = solidFrame(rig, false);
    EXPECT_FALSE(isRed(empty.pixel(kBallX, kBallY)));
    const QImage painted = solidFrame(rig, true);
    EXPECT_TRUE(isRed(painted.pixel(kBallX, kBallY))) << "the cube's front face shows the stroke";
    EXPECT_FALSE(isRed(painted.pixel(kBallX, 30))) << "above the ball: the backdrop";
}

TEST(PresentationAgreement, BothEnginesShowTheSameSolids)
{
    EngineRig metal(EngineKind::Metal), gles(EngineKind::Legacy);
    ASSERT_TRUE(metal.ok && gles.ok);
    // P1 and a stroke in one quarter of the cell: any flip or shift of the
    // texture coordinates shows elsewhere.
    metal.group(0);
    gles.group(0);
    // The returned frames are dropped; the calls are made for the stroke, which stays on the
    // layers for the solids compared below.
    solidFrame(metal, true, 0, 180);
    solidFrame(gles, true, 0, 180);
    for (int type : { 0, 1, 2, 3 }) {
        const QImage a = solidFrame(metal, false, type), b = solidFrame(gles, false, type);
        // Mean red of 40 x 40 blocks: the engines place the ball a few pixels apart.
        long differ = 0, red = 0, total = 0, blocks = 0;
        // The window of 560 by 560 round the ball gives 14 by 14 blocks, 196 in all, and lies
        // inside the canvas: x from 65 to 624, y from 104 to 663.
        for (int by = kBallY - 280; by < kBallY + 280; by += 40)
            for (int bx = kBallX - 280; bx < kBallX + 280; bx += 40) {
                double ma = 0, mb = 0;
                for (int y = by; y < by + 40; y += 2)
                    for (int x = bx; x < bx + 40; x += 2) {
                        ++total;
                        red += isRed(a.pixel(x, y));
                        ma += qRed(a.pixel(x, y));
                        mb += qRed(b.pixel(x, y));
                    }
                ++blocks;
                // Each block holds 20 by 20 samples, hence the 400. Comparing means lets a shift
                // of a few pixels pass, where a test pixel by pixel would count the edges of the
                // stroke.
                differ += std::abs(ma - mb) / 400 > 40;
            }
        // Red is counted in the first engine's picture alone. Of 78,400 samples more than 1,568
        // must be red, which keeps two empty pictures from passing as alike.
        EXPECT_GT(red, total / 50) << "solid " << type;
        // 196 / 20 is 9 in whole numbers, so at most 8 blocks may differ.
        EXPECT_LT(differ, blocks / 20) << "solid " << type << ": the faces carry the same part of the pattern";
    }
}

} // namespace
