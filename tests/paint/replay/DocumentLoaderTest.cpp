// Loading a drawing into the engine: the loader's order and defaults, the
// settings that take effect while input is blocked, and the group file the
// store writes with every setting it keeps.
#include "ReplayTestKit.h"

#include "paint/document/DocumentWriter.h"

#include <cmath>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class DocumentLoaderTest : public VirtualTimeTest {
protected:
    StoreRig rig;
};

// Defaults first, the group text, the stroke text, then the checks; a group
// text without relief, background or version lines loads the defaults and
// scales the strokes by 1.28.
TEST_F(DocumentLoaderTest, CallOrderAndDefaults)
{
    PaintViewProperties& p = rig.props();
    p.emboss = true;
    p.embossDepth = 3;
    p.embossX = p.embossY = 0.5;
    p.localSymMode = true;
    rig.view->bred = rig.view->bgreen = rig.view->bblue = 0.5f;
    rig.view->backtexturenumb = 4;
    rig.defaults->setBool("design", true);
    const std::string group = "Group!15\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!-1\n";
    StrokeRecord stroke = replayStroke(5);
    stroke[StrokeField::Size] = 10;
    stroke.samples[0].x = 1000;
    stroke.samples[0].y = 2000;
    rig.master.calls.clear();
    rig.store->reconstructFromBothFiles(group, DocumentWriter::strokeText({ stroke }));

    EXPECT_EQ(rig.master.calls,
        (std::vector<std::string> { "likeADaisy", "setGroup 15", "designGroupFilter 0", "adaptToData",
            "updateGravityAnimation", "turnOffLocalSym" }));
    EXPECT_FALSE(p.emboss);
    EXPECT_DOUBLE_EQ(p.embossSensivity, 0.5);
    EXPECT_DOUBLE_EQ(p.embossDepth, 0);
    EXPECT_DOUBLE_EQ(p.embossPhong, 0.2);
    EXPECT_DOUBLE_EQ(p.embossSource, 1.0);
    EXPECT_DOUBLE_EQ(p.embossX, -1 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(p.embossY, 1 / std::sqrt(2.0));
    EXPECT_EQ(rig.view->bred + rig.view->bgreen + rig.view->bblue, 0.0f);
    EXPECT_EQ(rig.view->backtexturenumb, 0);
    EXPECT_FALSE(p.localSymMode);
    EXPECT_FALSE(rig.defaults->boolForKey("design"));
    EXPECT_EQ(rig.sym().group, 15);
    EXPECT_EQ(rig.store->storageVersion, 1);
    ASSERT_EQ(rig.lists().strokes.size(), 1u);
    EXPECT_FLOAT_EQ(rig.lists().strokes[0][StrokeField::Size], 12.8f);
    EXPECT_DOUBLE_EQ(rig.lists().strokes[0].samples[0].x, 1280);
    EXPECT_DOUBLE_EQ(rig.lists().strokes[0].samples[0].y, 2560);
    EXPECT_FLOAT_EQ(rig.view->compatibilityFactor, 1.28f) << "until the replay that follows has run";
}

// The recovery offer keeps input blocked while it loads: the group, the
// hyperbolic variant and local symmetry off still take effect.
TEST_F(DocumentLoaderTest, SettingsTakeEffectWhileInputIsBlocked)
{
    struct Case {
        int sphere;
        bool showSphere, hyperbolic;
        int hypVar, sphereType;
    };
    const Case cases[] = { { 102, true, true, 1, 0 }, { 104, true, true, 3, 0 }, { 2, true, false, 0, 2 },
        { -1, false, false, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sphere);
        rig.props().fullBlock = true;
        rig.props().localSymMode = true;
        rig.sym().setGroup(0);
        const std::string group = "StorageVersion!4\nGroup!15\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!"
            + std::to_string(c.sphere) + "\n";
        rig.store->reconstructFromBothFiles(group, "WendeloData:\n");
        EXPECT_EQ(rig.sym().group, 15);
        EXPECT_EQ(rig.props().showSphere, c.showSphere);
        EXPECT_EQ(rig.props().showHyperbolic, c.hyperbolic);
        if (c.hyperbolic) {
            EXPECT_EQ(rig.props().hypVar, c.hypVar);
        }
        if (c.showSphere && !c.hyperbolic) {
            EXPECT_EQ(rig.props().sphereType, c.sphereType);
        }
        EXPECT_FALSE(rig.props().localSymMode);
        EXPECT_TRUE(rig.props().fullBlock) << "the load does not unblock";
    }
}

// Everything the group file keeps is written from the engine and reads back
// the same: square rosettes, design grid, sphere code, egg values.
TEST_F(DocumentLoaderTest, TheGroupFileKeepsEverySetting)
{
    struct Case {
        const char* name;
        std::function<void(StoreRig&)> arrange;
        std::string line;
    };
    const Case cases[] = {
        { "square rosettes", [](StoreRig& r) { r.sym().squareRosettes = true; }, "SquareRosettes!1.000000" },
        { "design grid", [](StoreRig& r) { r.sym().designGrid = 3; }, "DesignGrid!3" },
        { "solid", [](StoreRig& r) {
              r.props().showSphere = true;
              r.props().sphereType = 2;
          }, "Sphere!2" },
        { "hyperbolic", [](StoreRig& r) {
              r.props().showSphere = r.props().showHyperbolic = true;
              r.props().hypVar = 2;
          }, "Sphere!103" },
        { "egg", [](StoreRig& r) {
              r.props().showSphere = true;
              r.props().sphereType = 4;
              r.master.egg = true;
              r.master.rodureN = 7;
              r.master.doubleDense = true;
          }, "Sphere!204\nRodureN!7\nEggDD!1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRig fresh;
        c.arrange(fresh);
        fresh.store->writeGroup();
        const std::string text = StoreRig::AtomicFileText(fresh.folder.file(DocumentJournal::kGroupFile));
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

// An egg drawing keeps the egg and the density the controller holds, over
// the egg's own mesh and over the cube alike, and hands both back on load.
TEST_F(DocumentLoaderTest, AnEggDrawingLoadsBackAsTheSameEgg)
{
    struct Case {
        const char* name;
        int sphereType;
        int rodureN;
        bool doubleDense;
        std::string lines;
    };
    const Case cases[] = {
        { "egg", 4, 7, true, "Sphere!204\nRodureN!7\nEggDD!1\n" },
        { "egg over the cube", 0, 12, false, "Sphere!200\nRodureN!12\nEggDD!0\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRig saved;
        saved.props().showSphere = true;
        saved.props().sphereType = c.sphereType;
        saved.master.egg = true;
        saved.master.rodureN = c.rodureN;
        saved.master.doubleDense = c.doubleDense;
        saved.store->eggRodureN = 10; // what no drawing loaded yet says
        saved.store->writeGroup();
        const std::string group = StoreRig::AtomicFileText(saved.folder.file(DocumentJournal::kGroupFile));
        EXPECT_NE(group.find(c.lines), std::string::npos) << group;

        StoreRig loaded;
        loaded.store->reconstructFromBothFiles(group, "WendeloData:\n");
        EXPECT_TRUE(loaded.master.egg);
        EXPECT_EQ(loaded.master.rodureN, c.rodureN);
        EXPECT_EQ(loaded.master.doubleDense, c.doubleDense);
        EXPECT_TRUE(loaded.props().showSphere);
        EXPECT_FALSE(loaded.props().showHyperbolic);
        EXPECT_EQ(loaded.props().sphereType, c.sphereType);
        ASSERT_FALSE(loaded.master.handOffs.empty());
        EXPECT_EQ(loaded.master.handOffs.back().sphere, 200 + c.sphereType);

        // Saved again, the file says the same.
        loaded.store->writeGroup();
        const std::string again = StoreRig::AtomicFileText(loaded.folder.file(DocumentJournal::kGroupFile));
        EXPECT_NE(again.find(c.lines), std::string::npos) << again;
    }
}

TEST_F(DocumentLoaderTest, ASavedDocumentLoadsBackTheSame)
{
    rig.sym().setGroup(16);
    rig.view->bred = 0.25f;
    rig.props().emboss = true;
    rig.props().embossDepth = 0.5;
    rig.addStroke(replayStroke(6, 16));
    rig.addStroke(replayStroke(9, 16));
    rig.store->journal().writeFullData();
    const std::string group = StoreRig::AtomicFileText(rig.folder.file(DocumentJournal::kGroupFile));
    const std::string strokes = rig.journalText();
    const auto before = rig.lists().strokes;

    StoreRig other;
    other.store->doRecoverFromGroup(group, strokes);
    other.settle();
    EXPECT_EQ(other.lists().strokes, before);
    EXPECT_EQ(other.sym().group, 16);
    EXPECT_FLOAT_EQ(other.view->bred, 0.25f);
    EXPECT_TRUE(other.props().emboss);
    EXPECT_DOUBLE_EQ(other.props().embossDepth, 0.5);
    EXPECT_EQ(other.master.calls.front(), "emptyTrashSymbol");
    EXPECT_EQ(other.journalText(), strokes);
}

} // namespace
