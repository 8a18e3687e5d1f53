// Screens of the second set of mode controls, written as PNG under the build
// folder (screenshots/modes/): the local-symmetry panel, the sphere panel
// with each solid shown by the engine, the egg at several densities, and the
// layer and nib controls during a nib drag. The real engine's mends are held
// here too: the egg's density reaching the mesh, the sphere set-up's start
// values, and the local panel's changes during a replay.
#include "ModeEngineRig.h"

#include "paint/render/ImageGrabbing.h"
#include "paint/replay/ReplayTestKit.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "symmetry/SolidMeshes.h"
#include "symmetry/SphereView.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <set>

namespace rodozidi::test {
namespace {

// Pixels of a rectangle whose colour is mostly red (the warning's, the pen's).
int reddish(const QImage& image, const Rect& r)
{
    // The rectangle is in image pixels: for a picture rendered at scale 2 it is twice the view's
    // points. The right and bottom edges are not included.
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 for a match and 0 otherwise. A pixel of 120, 80, 80 counts; 120, 95, 80 does
            // not, since green is within 30 of red. Greys and white never count, because their
            // channels are equal.
            n += c.red() > 90 && c.red() > c.green() + 30 && c.red() > c.blue() + 30;
        }
    return n;
}

int brightPixels(const QImage& image, const Rect& r, int level = 150)
{
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The average is a whole-number division and must be above the level: a channel sum of
            // 453 gives 151 and counts at level 150, while 452 gives 150 and does not.
            n += (c.red() + c.green() + c.blue()) / 3 > level;
        }
    return n;
}

QByteArray bytesOf(const QImage& image)
{
    // Copies the pixels, so the result outlives the image and can serve as a key in a set.
    // Comparing two of them makes sense only for images of the same size and format.
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
}

class ScreensII : public ModeControlsTest {};

// The rotation hint comes from the second start on, counted by the launch
// counter the sphere's hint reads, until the user has turned a solid.
TEST_F(ScreensII, TheRotationHintFollowsTheProLaunchCounterAndDidRotate)
{
    build();
    struct Case {
        int proLaunches;
        int launches;
        bool didRotate;
        int hints;
    };
    // The first two cases set the counters against each other. One pro launch with five launches
    // gives no hint, two pro launches with one launch gives a hint, so only numberOfProLaunches
    // can be the one that is read. The third has enough starts but didRotate holds the hint back.
    for (const Case& c : { Case { 1, 5, false, 0 }, Case { 2, 1, false, 1 }, Case { 3, 3, true, 0 } }) {
        UserDefaults::standard().setInteger("numberOfProLaunches", c.proLaunches);
        UserDefaults::standard().setInteger("numberOfLaunches", c.launches);
        UserDefaults::standard().setBool("didRotate", c.didRotate);
        log.clear();
        controls->sphereMode().setSphereWithType(2, 0, nullptr, nullptr);
        EXPECT_EQ(countOf(log, "showRotateHint"), c.hints) << c.proLaunches << " starts, didRotate " << c.didRotate;
    }
}

TEST_F(ScreensII, TheLocalSymmetryPanelOnTabletAndPhone)
{
    build();
    host->special = true;
    controls->localSymmetry().makeLocalSymmetryButton(tools.get(), { 0, 0, 42, 42 });
    auto& local = controls->localSymmetry();
    local.activateLocalSym();
    // The slider comes first because localN() takes the order from it; here the test makes the
    // call that a user's drag would cause.
    local.localSymSlider()->setValue(32);
    local.localN();
    local.localMir();
    View& panel = *local.localSymView();
    // Moves the panel to the origin with a height of 60, keeping its width. The picture at scale 2
    // is then 120 pixels high, and the rectangles below are measured in it.
    panel.setFrame({ 0, 0, panel.frame().width(), 60 });
    const QImage tablet = renderToImage(panel, 2);
    saveShot(tablet, "local_panel_tablet.png");
    // The number is 12 x 32 x 2: the fake engine's 12 transformations, the order 32 from the
    // slider, and a doubling for the mirrors.
    EXPECT_EQ(local.localSymWarning()->text(), "768 repetitions (may be slow)");
    // In points this is x 295 to 445 and y 37 to 57 of the panel.
    EXPECT_GT(reddish(tablet, { 590, 74, 300, 40 }), 40) << "the warning's red text";
    EXPECT_GT(brightPixels(tablet, { 520, 30, 100, 50 }), 30) << "the order label";
    EXPECT_GT(brightPixels(tablet, { 980, 0, 80, 70 }, 90), 10) << "the close cross";

    // From here on local and panel belong to controls that have been replaced, so the phone half
    // asks controls->localSymmetry() again each time.
    build(true);
    host->tallPhone = true;
    controls->localSymmetry().makeLocalSymmetryButton(tools.get(), { 0, 0, 42, 42 });
    controls->localSymmetry().activateLocalSymiP();
    const QImage phone = renderToImage(*controls->localSymmetry().localSymView(), 2);
    saveShot(phone, "local_panel_phone.png");
    // 90 points at scale 2.
    EXPECT_EQ(phone.height(), 180);
    EXPECT_GT(brightPixels(phone, { 460, 80, 80, 80 }, 90), 10) << "the phone's close cross";
    // The top 25 points over a width of 320 have to stay nearly dark; a few stray pixels are
    // allowed.
    EXPECT_LT(brightPixels(phone, { 0, 0, 640, 50 }), 5) << "the controls sit below the tall phone's notch";
}

TEST_F(ScreensII, TheLayerAndNibControlsDuringANibDrag)
{
    build();
    auto column = View::make(Rect { 0, 0, 240, 110 });
    column->setBackgroundColor(Color::grey(0.1f));
    auto& pen = controls->penTools();
    pen.makeBrushButton(1, column.get(), { 5, 5, 45, 45 }, "NibIcon5.png", "NibIcon5Bl.png");
    pen.makeNibButton(column.get(), { 55, 5, 45, 45 });
    pen.makeEraserButton(column.get(), { 105, 5, 45, 45 });
    for (int l = 1; l <= 3; ++l)
        pen.makeLayerSlot(l, column.get(), { 5.0 + 50 * (l - 1), 60, 43, 43 });
    pen.makeLayerButton(column.get(), { 160, 60, 43, 43 });
    pen.nib(6);
    pen.rotateLayerChoice(); // layer 3
    // Serves as the baseline twice: the picture during the drag must differ from it, and the
    // picture after the drag must equal it byte for byte.
    const QImage before = renderToImage(*column, 2);
    saveShot(before, "pen_controls.png");
    pen.dragBegan({ 100, 100 });
    pen.dragMoving({ 140, 130 }); // 50 points away: 15-degree steps, 45 degrees
    // An ASSERT, because the next line dereferences the preview.
    ASSERT_TRUE(pen.nibPreview());
    EXPECT_EQ(pen.nibPreview()->superview(), column.get());
    const QImage dragging = renderToImage(*column, 2);
    saveShot(dragging, "pen_controls_nib_drag.png");
    EXPECT_NEAR(engine.nibAngle, std::numbers::pi / 6, 1e-6);
    EXPECT_NE(bytesOf(before), bytesOf(dragging)) << "the preview covers the nib button";
    // At scale 2 this is x 57 to 77 and y 7 to 17 in points, inside the nib button that starts at
    // 55, 5.
    EXPECT_GT(brightPixels(dragging, { 114, 14, 40, 20 }, 120), 5) << "the degree label";
    // The chosen layer slot is drawn fully, the others faded.
    EXPECT_GT(brightPixels(before, { 210, 130, 86, 86 }), brightPixels(before, { 10, 130, 86, 86 }));
    // Ends at the last moved point, so ending the drag adds no movement of its own.
    pen.dragEnded({ 140, 130 });
    EXPECT_EQ(bytesOf(renderToImage(*column, 2)), bytesOf(before)) << "the preview goes with the drag";
}

// The sphere part on the real engine.
class RealSphere : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
    }
    static void buildSphere(ModeEngineRig& rig, View& panel)
    {
        // eggFeature() answers from this field, so it is set before the egg's buttons are made.
        rig.host->eggs = true;
        SphereMode& s = rig.controls->sphereMode();
        s.makeSphereButton(rig.tools.get(), { 270, 8, 44, 44 });
        s.makeEggButton(rig.tools.get(), { 320, 8, 44, 44 });
        s.makeEggGridButton(rig.tools.get(), { 370, 8, 44, 44 });
        s.buildSphereGroupButtons(&panel);
        // Gives the view the 1024 x 768 size that colouredInside() and the combined screenshot
        // count on.
        rig.view->setFrame({ 0, 0, 1024, 768 });
    }
    static void drawSomething(ModeEngineRig& rig)
    {
        rig.stroke({ { 20, 30 }, { 240, 80 }, { 60, 230 }, { 200, 200 } });
        rig.stroke({ { 128, 10 }, { 140, 250 } });
    }
    static QImage frame(ModeEngineRig& rig)
    {
        // Laid out again just before grabbing, so the picture shows the present state. The fixed
        // format keeps the bytes of different frames comparable.
        rig.view->relayout();
        return renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
    }
    static int colouredInside(const QImage& image)
    {
        int n = 0;
        // Samples every eighth pixel of the middle of the view, 75 columns by 71 rows or 5325
        // points, so the limit of 20 used by the tests is a small share. The test for strong red
        // and little blue fits the rig's pen colour of 1, 0.2, 0.
        for (int y = 100; y < 668; y += 8)
            for (int x = 200; x < 800; x += 8) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 100 && c.blue() < 80;
            }
        return n;
    }
};

TEST_F(RealSphere, TheSphereRowWithEachSolidShown)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    auto panel = View::make(Rect { 0, 0, 270, 140 });
    panel->setBackgroundColor(Color::grey(0.1f));
    buildSphere(rig, *panel);
    // Goes through the button's own event, so the group change takes the path of a user's tap
    // through controls, engine and store.
    rig.controls->groupButton(positionOfGroup(9))->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    rig.settle();
    drawSomething(rig);
    rig.controls->sphereMode().sphere();
    // settle() waits for the store's work and advance() moves the virtual clock. Neither does the
    // other's part, so both come before the picture.
    rig.settle();
    advance(1);
    std::set<QByteArray> solids;
    for (int row = 0; row < 8; ++row) {
        rig.controls->sphereMode().panelCommand(row);
        // The group is read right below, so the work that panelCommand() queued in the store has
        // to be finished first.
        rig.settle();
        drawSomething(rig);
        advance(1);
        const SphereMode::SolidRow& r = SphereMode::kRows[size_t(row)];
        EXPECT_EQ(rig.props().sphereType, r.sphereType);
        EXPECT_EQ(rig.sym().group, r.group);
        const QImage solid = frame(rig);
        const QImage buttons = renderToImage(*panel, 2);
        // One picture: the panel above the engine's solid.
        QImage shot(1024, 768 + buttons.height(), QImage::Format_RGB32);
        shot.fill(Qt::black);
        QPainter painter(&shot);
        painter.drawImage(0, 0, buttons);
        painter.drawImage(0, buttons.height(), solid);
        // Painting has to be finished before the image is read for saving.
        painter.end();
        saveShot(shot, "sphere_row_" + std::to_string(row) + ".png");
        solids.insert(bytesOf(solid));
        EXPECT_GT(colouredInside(solid), 20) << "the drawing on the solid, row " << row;
        // The chosen row's button shows fully, the others at half.
        const Rect f = rig.controls->sphereMode().sphereGroupButton(row)->frame();
        // Button frames are in points and the panel's picture is at scale 2, hence the doubling of
        // all four values.
        EXPECT_GT(brightPixels(buttons, { 2 * f.minX(), 2 * f.minY(), 2 * f.width(), 2 * f.height() }), 40) << row;
    }
    // A set keeps equal pictures once, so two rows that looked alike would leave 7 entries.
    EXPECT_EQ(solids.size(), 8u) << "every solid and group looks different";
}

TEST_F(RealSphere, TheEggsDensityAndDoublingReachTheMesh)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    auto panel = View::make(Rect { 0, 0, 270, 140 });
    buildSphere(rig, *panel);
    drawSomething(rig);
    SphereMode& s = rig.controls->sphereMode();
    s.egg();
    EXPECT_EQ(rig.props().sphereType, 4);
    std::set<QByteArray> eggs;
    // Starts with the default of 10 and includes the neighbours 13 and 14, so a density that was
    // rounded or clamped to the next one would show up as a repeated picture.
    for (int n : { 10, 4, 13, 14 }) {
        s.setEggRodureN(n);
        // Called by hand after the change, so that the mesh is set up with the new density before
        // the frame is taken.
        rig.engine->initGeometry();
        const QImage egg = frame(rig);
        saveShot(egg, "egg_density_" + std::to_string(n) + ".png");
        eggs.insert(bytesOf(egg));
        EXPECT_GT(colouredInside(egg), 20) << n;
        EXPECT_EQ(rig.view->sphereView()->eggRodureN, n);
    }
    EXPECT_EQ(eggs.size(), 4u) << "each density has a mesh of its own";
    // The egg on a solid, plain and doubled.
    s.egg();
    // The steps build on each other: out of the first egg, group 16 by its button, then the
    // sphere, and from there the egg again.
    rig.controls->groupButton(positionOfGroup(16))->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    rig.settle();
    drawSomething(rig);
    s.sphere();
    rig.settle();
    s.egg();
    drawSomething(rig);
    const QImage plain = frame(rig);
    s.eggGrid();
    drawSomething(rig);
    const QImage doubled = frame(rig);
    saveShot(plain, "egg_on_icosahedron.png");
    saveShot(doubled, "egg_on_icosahedron_doubled.png");
    EXPECT_TRUE(rig.view->sphereView()->eggDoubleDense);
    EXPECT_NE(bytesOf(plain), bytesOf(doubled));
}

TEST_F(RealSphere, TheSphereSetUpsStartValues)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    EXPECT_EQ(rig.props().sphereType, 2) << "the icosahedron until a mode chooses";
    PaintViewOptions options;
    options.resolution = 0.5;
    options.screenScale = 2;
    // Shares the rig's resolution and differs in screenScale, so the 2.0 checked below comes from
    // the screen scale. It has no store or controls, as only its own start-up is looked at.
    MyPaintView retina(options);
    ASSERT_TRUE(retina.explicitInit());
    EXPECT_EQ(retina.sphereView()->sphereScaleRetina, 2.0);
    // The view hands out a weak reference, and an expired one means that no display link is alive.
    EXPECT_TRUE(rig.view->displayLink().expired()) << "no spin, no link";
}

TEST_F(RealSphere, ALocalPanelChangeDuringAReplaySurvivesIt)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    auto& local = rig.controls->localSymmetry();
    local.makeLocalSymmetryButton(rig.tools.get(), { 0, 0, 42, 42 });
    local.activateLocalSym();
    // Thirty strokes give the replay work to do while the panel is being changed.
    for (int i = 0; i < 30; ++i)
        rig.store->addStroke(replayStroke(10 + i, 11));
    rig.store->redraw(); // replays on the engine's queue, each stroke with its own figure
    // There is deliberately no settle() after redraw(): the change has to arrive while the replay
    // may still be running, which is the case under test.
    local.localSymSlider()->setValue(12);
    local.localN();
    rig.settle();
    // The live order has to be the panel's 12 once the replay has ended. Had the replay put back
    // its saved 7, or left a stroke's own figure behind, this would fail.
    EXPECT_EQ(rig.props().localSymN, 12);
    EXPECT_TRUE(rig.props().localSymMode);
    EXPECT_EQ(rig.props().localSymNBck, 7) << "the replay's saved copy of the user's figure";
}

} // namespace
} // namespace rodozidi::test
