// The mode controls on a real paint view, and their screens written as PNG
// under the build folder (screenshots/modes/): the group buttons under each
// lattice filter, the variant buttons of a group of each lattice, the
// rosette panel and the disc in each of its twelve tilings.
#include "ModeEngineRig.h"

#include "paint/document/DocumentJournal.h"
#include "paint/replay/ReplayTestKit.h"
#include "platform/Label.h"
#include "symmetry/HyperbolicTiling.h"

#include <gtest/gtest.h>

#include <set>

namespace rodozidi::test {
namespace {

// The brightest pixel (0..255) of a rectangle of an image.
double peak(const QImage& image, const Rect& r)
{
    double most = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            const QColor c = image.pixelColor(x, y);
            most = std::max(most, (c.red() + c.green() + c.blue()) / 3.0);
        }
    return most;
}

// Mean brightness (0..255) of a rectangle of an image.
double brightness(const QImage& image, const Rect& r)
{
    double sum = 0;
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += (c.red() + c.green() + c.blue()) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

class ModeScreens : public ModeControlsTest {};

TEST_F(ModeScreens, GroupButtonsUnderEachLatticeFilter)
{
    build();
    host->groupView->setBackgroundColor(Color::grey(0.05f));
    const char* names[7] = { "all", "square", "triangle", "squeezableP", "shearable", "squeezableC", "hyperbolic" };
    // A group of each filter's family is the current one.
    const int current[7] = { 11, 9, 16, 6, 1, 5, 11 };
    for (int filter = 0; filter < 7; ++filter) {
        engine.grid = filter < 6 ? filter : 0;
        controls->showNonHyperbolicGroups();
        groupAt(current[filter]).sendActionsForControlEvents(ControlEvent::TouchUpInside);
        if (filter < 6)
            controls->designGroupFilter(filter);
        else
            controls->hideNonHyperbolicGroups();
        const QImage image = renderToImage(*host->groupView, 2);
        saveShot(image, std::string("groups_") + names[filter] + ".png");
        // Every usable button shows brighter than every dimmed one.
        double dimmest = 255, brightest = 0;
        for (int p = 0; p < kGroupButtonCount; ++p) {
            const Rect f = groupAt(p).frame();
            const double b = peak(image, { 2 * f.minX() + 6, 2 * f.minY() + 6, 2 * f.width() - 12, 2 * f.height() - 12 });
            if (groupAt(p).isSelected())
                continue; // drawn in blue
            if (groupAt(p).isEnabled())
                dimmest = std::min(dimmest, b);
            else
                brightest = std::max(brightest, b);
        }
        EXPECT_GT(dimmest, brightest * 1.5) << names[filter];
    }
}

TEST_F(ModeScreens, VariantButtonsForAGroupOfEachLattice)
{
    build();
    tools->setBackgroundColor(Color::grey(0.1f));
    const struct {
        const char* name;
        int position;
    } groups[] = { { "oblique_P2", 1 }, { "rectangular_Pmg", 7 }, { "centred_Cmm", 5 }, { "square_P4m", 10 },
                   { "hexagonal_P6m", 16 }, { "triangle_P3", 12 } };
    std::set<QByteArray> seen;
    for (const auto& g : groups) {
        groupAt(g.position).sendActionsForControlEvents(ControlEvent::TouchUpInside);
        const QImage image = renderToImage(*tools, 2);
        saveShot(image, std::string("variants_") + g.name + ".png");
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
        // var0 is always offered: its icon is drawn.
        EXPECT_GT(brightness(image, { 20, 20, 88, 88 }), 20) << g.name;
    }
    // P4m and Pmg share a row of icons; the disc button tells them apart.
    EXPECT_EQ(seen.size(), 6u);

    controls->switchRosette();
    controls->rosetteOrderSlider()->setValue(6);
    controls->submit();
    saveShot(renderToImage(*tools, 2), "variants_rosette_6_mirrors.png");
    controls->switchRosette();
    advance(1);
    groupAt(9).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    controls->hyperbolic();
    const QImage disc = renderToImage(*tools, 2);
    saveShot(disc, "variants_disc.png");
    EXPECT_TRUE(controls->variantButton(3)->isEnabled());
}

TEST_F(ModeScreens, RosettePanelOnTabletAndPhone)
{
    build();
    host->panelParent->setBackgroundColor(Color::grey(0.12f));
    controls->switchRosette();
    advance(0.6);
    controls->rosetteOrderSlider()->setValue(12);
    controls->rosN();
    // Placed at the panel parent's origin, as the layout would place it.
    controls->rosetteButtons()->setTransform({});
    controls->rosetteButtons()->setFrame({ 0, 0, 260, 200 });
    host->panelParent->setFrame({ 0, 0, 270, 200 });
    const QImage tablet = renderToImage(*host->panelParent, 2);
    saveShot(tablet, "rosette_panel_tablet.png");
    // The chosen mirror button (alpha 0.8) shows brighter than the other (0.2).
    EXPECT_GT(brightness(tablet, { 40, 60, 120, 80 }), brightness(tablet, { 240, 60, 120, 80 }));
    EXPECT_GT(peak(tablet, { 20, 260, 200, 40 }), 200) << "the order label";

    build(true);
    host->groupView->setBackgroundColor(Color::grey(0.12f));
    const QImage groups = renderToImage(*host->groupView, 2);
    saveShot(groups, "groups_phone.png");
    controls->switchRosette();
    advance(0.6);
    controls->rosRotate();
    const QImage phone = renderToImage(*host->groupView, 2);
    saveShot(phone, "rosette_panel_phone.png");
    EXPECT_EQ(controls->rosetteOrderLabel()->text(), "# = 7");
    for (int p = 0; p < kGroupButtonCount; ++p)
        EXPECT_EQ(groupAt(p).presentedAlpha(), 0.0);
}

// A loaded disc drawing, while the load blocks input, keeps its variant and
// turns local symmetry off; the rosette switch changes the engine at the tap.
class RealEngine : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
    }
};

TEST_F(RealEngine, ALoadedDiscKeepsItsVariantAndLocalSymmetryGoes)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    rig.controls->groupButton(15)->sendActionsForControlEvents(ControlEvent::TouchUpInside); // P6
    rig.settle();
    rig.stroke({ { 40, 40 }, { 200, 90 }, { 120, 220 } });
    rig.controls->hyperbolic();
    rig.controls->variantButton(2)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    rig.settle();
    ASSERT_EQ(rig.props().hypVar, 2);
    rig.store->journal().writeFullData();
    const std::string groupText = rig.file(DocumentJournal::kGroupFile);
    const std::string strokeText = rig.file(DocumentJournal::kStrokeFile);
    ASSERT_NE(groupText.find("Sphere!103"), std::string::npos) << groupText;

    // Another state, then the load under a block (an import or the recovery offer).
    rig.controls->hyperbolic();
    rig.settle();
    ASSERT_FALSE(rig.props().showHyperbolic);
    rig.props().localSymMode = true;
    rig.props().fullBlock = true;
    rig.log.clear();
    rig.store->reconstructFromBothFiles(groupText, strokeText);
    EXPECT_TRUE(rig.props().showHyperbolic);
    EXPECT_EQ(rig.props().hypVar, 2);
    EXPECT_TRUE(rig.controls->hyperbolicButton()->isSelected());
    EXPECT_EQ(rig.controls->selectedVariant(), 2);
    EXPECT_FALSE(rig.props().localSymMode);
    EXPECT_EQ(countOf(rig.log, "removeLocalSymmetryPanel"), 2) << "likeADaisy's and the load's own";
    EXPECT_TRUE(rig.controls->groupButton(15)->isSelected());
    rig.props().fullBlock = false;
}

TEST_F(RealEngine, TheRosetteSwitchChangesTheEngineAtTheTap)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    rig.controls->groupButton(13)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    rig.settle();
    rig.controls->switchRosette();
    EXPECT_EQ(rig.sym().group, 20);
    EXPECT_TRUE(rig.sym().rosetteMode);
    rig.settle();
    advance(0.6);
    rig.controls->switchRosette();
    rig.settle();
    EXPECT_EQ(rig.sym().group, 13) << "the engine's restoreFromRosette reached the controls through the store";
    EXPECT_FALSE(rig.sym().rosetteMode);
    EXPECT_TRUE(rig.controls->groupButton(13)->isSelected());
}

// Attached straight to the engine's port, the controls take the engine's
// callbacks themselves: leaving a rosette, the design filters, the return to
// the last stroke's group.
TEST_F(RealEngine, AttachedToTheEnginesPort)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    rig.master.controls = nullptr; // nothing through the store's master
    rig.view->modeControlsPort().attach(rig.controls.get());
    rig.controls->groupButton(14)->sendActionsForControlEvents(ControlEvent::TouchUpInside); // P31m
    rig.settle();
    rig.controls->switchRosette();
    rig.settle();
    rig.controls->switchRosette();
    rig.settle();
    EXPECT_EQ(rig.sym().group, 14);
    EXPECT_EQ(rig.host->pen.selectedGroup, 14);

    rig.store->addStroke(replayStroke(10, 14));
    rig.sym().designGrid = 2;
    UserDefaults::standard().setBool("design", true);
    rig.sym().setDesignMode();
    EXPECT_FALSE(rig.controls->groupButton(2)->isEnabled()) << "the triangle lock reached the buttons";
    EXPECT_TRUE(rig.controls->groupButton(16)->isEnabled());
    rig.sym().designGrid = 0;
    UserDefaults::standard().setBool("design", false);
    rig.sym().setDesignMode();
    EXPECT_TRUE(rig.controls->groupButton(2)->isEnabled());
    rig.view->modeControlsPort().detach(rig.controls.get());
}

TEST_F(RealEngine, TheDiscInEachOfItsTwelveTilings)
{
    ModeEngineRig rig;
    ASSERT_TRUE(rig.ok);
    rig.view->setFrame({ 0, 0, 1024, 768 });
    const struct {
        int position;
        const char* family;
    } families[3] = { { 9, "p4" }, { 15, "p6" }, { 12, "p3" } };
    std::set<std::string> masks;
    std::set<QByteArray> frames;
    bool on = false;
    for (const auto& family : families) {
        rig.controls->groupButton(family.position)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        rig.settle();
        // Something to see: live strokes across the tile (the group change redrew the stored ones, none).
        rig.stroke({ { 20, 30 }, { 240, 80 }, { 60, 230 }, { 200, 200 } });
        rig.stroke({ { 128, 10 }, { 140, 250 } });
        if (!on) {
            rig.controls->hyperbolic();
            rig.settle();
            on = true;
        }
        for (int v = 0; v < 4; ++v) {
            rig.controls->variantButton(v)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            rig.settle();
            const HypVariant* row = hypVariantFor(rig.sym().group, v);
            ASSERT_TRUE(row);
            EXPECT_EQ(HyperbolicTiling::loadedHypMaskName(MeshEngine::Metal), row->mask);
            masks.insert(row->mask);
            rig.view->relayout();
            const QImage image = renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
            std::string name = row->mask;
            name = "disc_" + name.substr(8, name.size() - 12) + ".png";
            saveShot(image, name);
            frames.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
            // The disc shows the drawing: coloured pixels inside it.
            int coloured = 0;
            for (int y = 100; y < 668; y += 8)
                for (int x = 200; x < 800; x += 8) {
                    const QColor c = image.pixelColor(x, y);
                    coloured += c.red() > 100 && c.blue() < 80;
                }
            EXPECT_GT(coloured, 20) << name;
        }
    }
    EXPECT_EQ(masks.size(), 12u);
    EXPECT_EQ(frames.size(), 12u) << "every tiling looks different";
}

} // namespace
} // namespace rodozidi::test
