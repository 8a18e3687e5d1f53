// Set-up start values, the resolution rule, and the canvas operations:
// background colour, paper, the clears and their guards.
#include "RenderTestKit.h"

#include <numbers>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Covers the canvas from set-up to clearing in three ways. The parameterised pixel test paints on
// both real engines and reads the layers back; the set-up tests build views on a recording back
// end and compare start values and resolutions; the CanvasRecorded tests add fake controls, master
// and document store and count the calls that reach them. Settings are read from the installed
// UserDefaults during set-up, so a test must install and fill them before explicitInit.
class CanvasPixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, CanvasPixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);

TEST_P(CanvasPixels, BackColourFillsLayerThreeAndClearsWipeThePaintLayers)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.view->setBackColor({ 0.2f, 0.4f, 0.6f, 0.1f });
    Picture back = rig.layer(3);
    // 0.2 x 255 = 51 and 0.6 x 255 = 153; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(back.at(10, 10, 0), 51, 1);
    EXPECT_NEAR(back.at(200, 100, 2), 153, 1);
    EXPECT_EQ(back.alpha(30, 30), 255) << "the colour's own alpha is ignored";

    rig.group(9);
    // Selected before the stroke, so that the paint lands on layer 2 and not on the default layer.
    rig.master.selectedLayer = 2;
    rig.stroke({ { 40, 128 }, { 100, 128 }, { 160, 128 } });
    // The layer must hold paint first, or finding it empty after the clear would prove nothing.
    ASSERT_FALSE(rig.layer(2).empty());
    // clearBack refills layer 3 from the master's page colour, not from the colour given to
    // setBackColor: yellow shows as red 255 and blue 0.
    rig.master.pageColour = Color { 1, 1, 0, 1 };
    rig.view->clearBack();
    EXPECT_TRUE(rig.layer(2).empty());
    back = rig.layer(3);
    EXPECT_EQ(back.at(5, 5, 0), 255);
    EXPECT_EQ(back.at(5, 5, 2), 0);
}

TEST(CanvasLifecycle, SetUpGivesTheStartValues)
{
    UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    // Starts out true so that the check further down proves set-up switches it off.
    UserDefaults::standard().setBool("squareRosettes", true);
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    PaintViewOptions options;
    options.backendFactory = [](double) { return std::make_unique<RenderRecordingBackend>(); };
    MyPaintView view(options);
    ASSERT_TRUE(view.explicitInit());
    // This is three quarters of pi.
    EXPECT_FLOAT_EQ(view.properties().kalialpha, 2.3561945f);
    EXPECT_EQ(view.symmetry().rosetteN, 7);
    EXPECT_TRUE(view.symmetry().rosetteMir);
    EXPECT_EQ(view.symmetry().group, 0) << "the main view controller selects P4g afterwards";
    EXPECT_EQ(view.transformationCount(), 8) << "but the list is P4g's already";
    EXPECT_EQ(view.symmetry().rodozidiScale, 1.0);
    EXPECT_EQ(view.layerNumber(), 0);
    EXPECT_EQ(view.properties().localSymN, 7);
    EXPECT_EQ(view.properties().localSymSubR, 50);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("squareRosettes"));
    EXPECT_EQ(view.properties().brushDensity, 0) << "no brush composed yet";
    EXPECT_EQ(view.resolution(), 2.0f) << "\"highres\" off";
    EXPECT_EQ(view.getTexture(), 0);
    EXPECT_EQ(view.bounds().size.width, 1024);
    EXPECT_EQ(view.bounds().size.height, 768);
    EXPECT_TRUE(view.multipleTouchEnabled);
}

TEST(CanvasLifecycle, ResolutionRule)
{
    struct Case {
        bool ultra, high, phone, phone5, ipad1;
        float metal, gles;
    };
    // "highres" alone gives 4 and "ultraHigh" on top doubles it to 8, but "ultraHigh" without
    // "highres" stays at 2, the value with both off. A phone drops to 1 unless it is also flagged
    // iPhone5. The iPad1 flag lowers just the OpenGL ES engine, from 4 to 1.
    const Case cases[] = {
        { false, true, false, false, false, 4, 4 },
        { true, true, false, false, false, 8, 8 },
        { true, false, false, false, false, 2, 2 },
        { false, true, true, false, false, 1, 1 },
        { false, true, true, true, false, 4, 4 },
        { false, true, false, false, true, 4, 1 },
    };
    for (const Case& c : cases) {
        for (bool metal : { true, false }) {
            // A new store for every combination, so no flag of the previous one survives.
            auto defaults = std::make_shared<MemoryUserDefaults>();
            defaults->setBool("ultraHigh", c.ultra);
            defaults->setBool("highres", c.high);
            defaults->setBool("iPhone", c.phone);
            defaults->setBool("iPhone5", c.phone5);
            defaults->setBool("iPad1", c.ipad1);
            UserDefaults::installStandard(defaults);
            PaintViewOptions options;
            options.backendFactory = [](double) { return std::make_unique<RenderRecordingBackend>(); };
            std::unique_ptr<PaintViewEngine> view;
            if (metal)
                view = std::make_unique<MyPaintView>(options);
            else
                view = std::make_unique<MyPaintViewLegacy>(options);
            // The OpenGL ES engine takes the phone flag from the main view controller.
            view->properties().iPhone = c.phone;
            ASSERT_TRUE(view->explicitInit());
            EXPECT_EQ(view->resolution(), metal ? c.metal : c.gles)
                << c.ultra << c.high << c.phone << c.phone5 << c.ipad1 << (metal ? " metal" : " gles");
        }
    }
}

// Fixture for tests that need the call counts of a recording back end. The view gets the addresses
// of the fixture's fakes before set-up, so a test can steer it through them, for example by
// setting store.strokes.
class CanvasRecorded : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        PaintViewOptions options;
        options.resolution = 0.5;
        options.backendFactory = [this](double) {
            auto b = std::make_unique<RenderRecordingBackend>();
            backend = b.get();
            return b;
        };
        view = std::make_unique<MyPaintView>(options);
        view->setControls(&ctrs);
        view->setMaster(&master);
        view->setDocumentStore(&store);
        ASSERT_TRUE(view->explicitInit());
        view->layoutSubviews();
    }
    std::unique_ptr<MyPaintView> view;
    RenderRecordingBackend* backend { nullptr };
    MyControls ctrs;
    RenderFakeMaster master;
    RenderFakeDocumentStore store;
};

TEST_F(CanvasRecorded, ExternalClearIsGuarded)
{
    view->lastAnnotatedSym = 5;
    view->properties().geomode = true;
    // Noted after set-up, so backups made there do not enter the comparison.
    const int backups = backend->backups;
    view->externalClear();
    EXPECT_EQ(view->lastAnnotatedSym, 5) << "geometry mode: nothing at all";
    EXPECT_EQ(backend->backups, backups);

    view->properties().geomode = false;
    // The order of the guards shows here. Geometry mode returns before anything happens, whereas a
    // touch still lets lastAnnotatedSym fall to -1 and stops just the backup and the clear.
    view->activeTouches = 1;
    view->externalClear();
    EXPECT_EQ(view->lastAnnotatedSym, -1);
    EXPECT_EQ(backend->backups, backups) << "a finger on the canvas: no backup, no clear";

    view->activeTouches = 0;
    // With strokes present and no guard in the way, the call makes one backup, resets the file
    // once and empties the store once.
    store.strokes = 3;
    const int resets = store.resetFiles;
    view->externalClear();
    EXPECT_EQ(backend->backups, backups + 1);
    EXPECT_EQ(store.resetFiles, resets + 1);
    EXPECT_EQ(store.emptied, 1);
}

TEST_F(CanvasRecorded, ConditionalClearOnlyWithoutStrokesAndOnce)
{
    store.strokes = 1;
    const int resets = store.resetFiles;
    view->conditionalClear();
    EXPECT_EQ(store.resetFiles, resets);
    store.strokes = 0;
    // A non-zero grid shows that the clear resets it, while the group read on the next line has to
    // survive.
    view->symmetry().designGrid = 3;
    const int group = view->symmetry().group;
    view->conditionalClear();
    EXPECT_EQ(store.resetFiles, resets + 1) << "erase runs once although it calls back";
    EXPECT_EQ(view->symmetry().designGrid, 0);
    EXPECT_EQ(view->symmetry().group, group);
    // The flag must be down again when the call returns, the nested call included.
    EXPECT_FALSE(view->redrawInProcess);
}

TEST_F(CanvasRecorded, PaperCodes)
{
    view->setTexture(3);
    EXPECT_EQ(backend->paper, "Silver1.png");
    view->setTexture(4);
    EXPECT_EQ(backend->paper, "Linnen3.png");
    view->setTexture(9);
    EXPECT_EQ(backend->paper, "Linnen3.png") << "an unknown code keeps the texture";
    // The unknown code is still remembered, although the paper itself stays the one of code 4.
    EXPECT_EQ(view->getTexture(), 9);
}

TEST_F(CanvasRecorded, ClearBackFullEmptiesTheUndoRing)
{
    const int start = view->undocount;
    view->createBackup();
    view->createBackup();
    // The count stops at 5, and set-up may already have made some backups, hence the minimum.
    EXPECT_EQ(view->undocount, std::min(start + 2, 5));
    const int clears = backend->clearAlls;
    view->clearBackFull();
    EXPECT_EQ(view->undocount, 0);
    EXPECT_EQ(view->lastAnnotatedSym, -1);
    EXPECT_EQ(backend->clearAlls, clears + 1);
    // Seven backups from an empty ring go past the limit, so the count must stay at 5 and not
    // reach 7.
    for (int i = 0; i < 7; ++i)
        view->createBackup();
    EXPECT_EQ(view->undocount, 5);
}

} // namespace
