// What the engine, the document store and the gallery tell the running main
// screen reaches its controls: an egg drawing is saved and loaded with its
// density, a loaded drawing's relief and shear show on the menu pages, the
// local-symmetry count follows the group, and the gallery opened from the
// export menu is laid out for the window, fades the pen panel and closes
// the menu.
#include "MainScreenFixture.h"

#include "app/MainExport.h"
#include "app/MainMenuPages.h"
#include "app/MainHelp.h"
#include "menus/EffectsController.h"
#include "menus/MyMenuContainer.h"
#include "menus/ToolController.h"
#include "modes/GeometryButtons.h"
#include "modes/LocalSymmetryPanel.h"
#include "modes/ModeControls.h"
#include "modes/SphereMode.h"
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/gallery/GalleryController.h"
#include "paint/gallery/SlotButton.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/PresentationOverlay.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/Window.h"
#include "symmetry/SymmetryEngine.h"

#include <QImage>

#include <functional>
#include <string>

namespace rodozidi::test {
namespace {

std::string groupFileText()
{
    return AtomicFile::read(Paths::documentsFolder() + "/" + DocumentJournal::kGroupFile).value_or("(missing)");
}

class MainScreenLinksTest : public MainScreenTest {
protected:
    // A group change redraws the drawing; input waits for it.
    void settle()
    {
        advance(0.5);
        c().store->waitUntilIdle();
        advance(0.5);
    }
};

// The egg button and its density button (the tool column's commands): the
// saved group file names the egg and its density, and loading it gives the
// egg buttons the drawing's density back.
TEST_F(MainScreenLinksTest, AnEggDrawingIsSavedAndLoadedWithItsDensity)
{
    launchAndSettle();
    ASSERT_TRUE(c().myPaintView->isMetal()) << "the egg view is the Metal-like engine's";
    TouchScript script(app->window());
    fingerStroke(script, { 300, 200 }, { 420, 520 });
    settle();
    SphereMode& sphere = c().modeControls->sphereMode();
    sphere.egg();
    advance(0.5);
    ASSERT_TRUE(sphere.reallyEgg());
    // The egg's first use explains it; the pop-up's close button puts it away.
    ASSERT_TRUE(c().help->explanations().inHypExplain());
    c().help->explanations().returnFromHypExplain();
    advance(0.5);
    sphere.eggGrid(); // density 10 -> 11
    advance(0.5);
    ASSERT_EQ(sphere.eggRodureN(), 11);
    const QImage dense11 = app->window().renderFrame().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(dense11.save(QString::fromStdString(mainScreenshot("main-egg-density-11.png"))));

    c().store->writeGroup();
    const std::string saved = groupFileText();
    EXPECT_NE(saved.find("Sphere!204\nRodureN!11\nEggDD!0\n"), std::string::npos) << saved;

    // Another density, then the saved drawing loaded back.
    sphere.eggGrid();
    ASSERT_EQ(sphere.eggRodureN(), 12);
    advance(0.5);
    // The egg on screen follows its density: the pattern's lines move.
    const QImage dense12 = app->window().renderFrame().convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    for (int y = 100; y < 700; y += 2)
        for (int x = 100; x < 600; x += 2)
            changed += dense11.pixel(x, y) != dense12.pixel(x, y);
    EXPECT_GT(changed, 2000) << "the egg looks the same at densities 11 and 12";
    c().store->reconstructFromBothFiles(saved, "WendeloData:\n");
    advance(1.0);
    EXPECT_TRUE(sphere.reallyEgg());
    EXPECT_EQ(sphere.eggRodureN(), 11);
    EXPECT_TRUE(c().myPaintView->properties().showSphere);
    EXPECT_EQ(c().myPaintView->properties().sphereType, 4);
    c().store->writeGroup();
    EXPECT_NE(groupFileText().find("Sphere!204\nRodureN!11\nEggDD!0\n"), std::string::npos) << groupFileText();
}

// A loaded drawing's relief and lattice values show on the effects and
// tools pages, as when the user had set them there.
TEST_F(MainScreenLinksTest, ALoadedDrawingShowsItsReliefAndShearOnThePages)
{
    launchAndSettle();
    ASSERT_TRUE(c().menuPages);
    EffectsController* effects = c().menuPages->effects();
    ToolController* tools = c().menuPages->tools();
    ASSERT_TRUE(effects && effects->embossSwitch() && effects->depthSlider());
    ASSERT_TRUE(tools && tools->slider2());
    ASSERT_FALSE(effects->embossSwitch()->isOn());

    const std::string group = "StorageVersion!4\nGroup!11\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!-1\n"
                              "Shear!0.250000\nEmboss!1.000000\nEmbossDepth!0.300000\n";
    c().store->reconstructFromBothFiles(group, "WendeloData:\n");
    advance(1.0);
    EXPECT_TRUE(effects->embossSwitch()->isOn());
    EXPECT_NEAR(effects->depthSlider()->value(), 0.3, 1e-4);
    EXPECT_NEAR(tools->slider2()->value(), 0.25, 1e-4);
}

// With the local-symmetry panel open, its count of copies per stroke follows
// a change of the group (the group's own copies multiply it).
TEST_F(MainScreenLinksTest, TheLocalSymmetryCountFollowsTheGroup)
{
    launchAndSettle();
    ModeControls& modes = *c().modeControls;
    modes.selGroupNr(0); // p1: one copy
    settle();
    // The local-symmetry button sits in the tool column.
    c().proButton.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.5);
    LocalSymmetryPanel& local = modes.localSymmetry();
    ASSERT_TRUE(local.localSymmetryButton());
    local.localSymmetryButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.0);
    ASSERT_TRUE(local.isOn());
    ASSERT_TRUE(local.localSymWarning());
    const std::string before = local.localSymWarning()->text();

    modes.selGroupNr(11); // p6m
    settle();
    const int transformations = c().myPaintView->transformationCount();
    ASSERT_GT(transformations, 1);
    const auto mirror = local.localSymMir();
    const LocalSymmetrySettings& s = local.settings();
    const std::string expected = LocalSymmetryPanel::repetitionText(
        LocalSymmetryPanel::repetitionCount(s.n, s.subN, mirror && mirror->isSelected(), transformations));
    EXPECT_EQ(local.localSymWarning()->text(), expected);
    EXPECT_NE(local.localSymWarning()->text(), before);
}

// The geometry button's long press turns the last stroke into a shape to
// edit, and the open tool menu makes way for it.
TEST_F(MainScreenLinksTest, ARecognisedShapeClosesTheToolMenu)
{
    launchAndSettle();
    TouchScript script(app->window());
    fingerStroke(script, { 600, 200 }, { 640, 560 }, 16);
    settle();
    ASSERT_EQ(c().store->strokeCount(), 1);
    ASSERT_TRUE(c().menuContainer);
    c().menuContainer->showMe();
    advance(1.0);
    ASSERT_TRUE(c().menuContainer->superview());

    c().modeControls->geometryButtons().geoTimerEvent();
    advance(1.0);
    EXPECT_TRUE(c().myPaintView->properties().geomode) << "the line is edited as a shape";
    EXPECT_FALSE(c().menuContainer->superview()) << "the tool menu has closed";
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("main-geometry-shape.png"))));
}

// The export menu's gallery entry on a tablet in both orientations and on
// the phone: the gallery covers the window in its orientation, the pen
// panel fades out, the menu closes and the export button is no longer
// selected.
TEST_F(MainScreenLinksTest, TheGalleryFromTheExportMenuFitsTheWindow)
{
    struct Case {
        const char* name;
        Size window;
        AppLauncher::Layout layout;
        Size panel;
    };
    const Case cases[] = {
        { "landscape", { 1024, 768 }, AppLauncher::Layout::Tablet, { 1024, 768 } },
        { "portrait", { 768, 1024 }, AppLauncher::Layout::Tablet, { 768, 1024 } },
        { "phone", { 320, 667 }, AppLauncher::Layout::Phone, { 320, 667 } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        launchAndSettle(k.window, k.layout);
        ASSERT_TRUE(c().gallery && c().exportParts);
        View& root = *app->window().rootView();
        TouchScript script(app->window());
        auto exportButton = c().ExportButton.lock();
        if (exportButton) {
            script.tap(centreOnScreen(*exportButton));
        } else {
            // The phone's tool bar opens the menu through its own hook.
            ASSERT_EQ(k.layout, AppLauncher::Layout::Phone);
            c().exportParts->takePictureiPhone(c().iPhoneToolbar.lock());
        }
        advance(0.5);
        auto entry = overlayButton(root, LocalizedStrings::localized("SaveLoad"));
        ASSERT_TRUE(entry);
        script.tap(centreOnScreen(*entry));
        advance(1.0);

        const auto& panel = c().gallery->panel();
        ASSERT_TRUE(panel) << "the gallery is open";
        EXPECT_EQ(panel->frame().size, k.panel);
        EXPECT_FALSE(overlayButton(root, LocalizedStrings::localized("SaveLoad"))) << "the menu has closed";
        if (exportButton) {
            EXPECT_FALSE(exportButton->isSelected());
        }
        auto pen = c().controlsPanel.lock();
        ASSERT_TRUE(pen);
        EXPECT_DOUBLE_EQ(pen->alpha(), 0.0);

        const QImage shot = app->window().renderFrame();
        EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot(std::string("main-gallery-") + k.name + ".png"))));
        app.reset();
    }
}

// A drawing loaded from the gallery while a solid is shown opens in its own
// view: the solid is turned off first, its buttons with it.
TEST_F(MainScreenLinksTest, LoadingFromTheGalleryTurnsTheSolidOff)
{
    launchAndSettle();
    TouchScript script(app->window());
    fingerStroke(script, { 500, 200 }, { 560, 500 });
    settle();
    GalleryController& gallery = *c().gallery;
    gallery.takePicture6();
    advance(1.0);
    ASSERT_TRUE(gallery.saveButton());
    gallery.saveButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(2.0);
    ASSERT_FALSE(gallery.buttons().empty()) << "the drawing was saved";
    gallery.closeButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.0);

    SphereMode& sphere = c().modeControls->sphereMode();
    sphere.sphere();
    advance(1.0);
    ASSERT_TRUE(sphere.sphereActive());
    gallery.takePicture6();
    advance(1.0);
    ASSERT_FALSE(gallery.buttons().empty());
    gallery.buttons().front()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(2.0);
    settle();
    EXPECT_FALSE(sphere.sphereActive());
    EXPECT_FALSE(c().myPaintView->properties().showSphere);
    EXPECT_EQ(c().store->strokeCount(), 1);
}

} // namespace
} // namespace rodozidi::test
