// The drawing-mode controls on the running main screen: taps on the group
// buttons reach the engine, and a loaded drawing's rosette or disc shows its
// controls, though the load blocks input.
#include "MainScreenFixture.h"

#include "app/MainToolColumn.h"
#include "modes/GroupAvailability.h"
#include "modes/ModeControls.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Window.h"
#include "symmetry/SymmetryEngine.h"

#include <QImage>

namespace rodozidi::test {
namespace {

// The centre of a view in window points, where a finger would tap it.
Point centreOnScreen(const View& view) { return view.convertRect(view.bounds(), nullptr).center(); }

class MainModeControlsTest : public MainScreenTest {};

TEST_F(MainModeControlsTest, TappingAGroupButtonChangesTheEngineGroup)
{
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    TouchScript script(a.window());
    for (int position : { 0, 4, 5, 9, 13, 16, 11 }) {
        const int group = kGroupAtPosition[std::size_t(position)];
        SCOPED_TRACE(groupButtonTitle(position));
        script.tap(centreOnScreen(*modes.groupButton(position)));
        a.store().waitUntilIdle();
        advance(0.5);
        EXPECT_EQ(a.paintView().symmetry().group, group);
        EXPECT_EQ(a.controls().selectedGroup, group);
        for (int p = 0; p < kGroupButtonCount; ++p)
            EXPECT_EQ(modes.groupButton(p)->isSelected(), p == position) << groupButtonTitle(p);
    }
    // While the engine is blocked a tap changes nothing.
    a.paintView().properties().fullBlock = true;
    script.tap(centreOnScreen(*modes.groupButton(0)));
    EXPECT_EQ(a.paintView().symmetry().group, 11);
    EXPECT_TRUE(modes.groupButton(11)->isSelected());
    a.paintView().properties().fullBlock = false;
}

TEST_F(MainModeControlsTest, TheRosetteSwitchTapSwapsGroupsForTheRosettePanel)
{
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    TouchScript script(a.window());
    script.tap(centreOnScreen(*c().rosetteSwitch.lock()));
    EXPECT_EQ(a.paintView().symmetry().group, 20) << "the engine changes at the tap";
    a.store().waitUntilIdle();
    advance(ModeControls::kRosetteSwapDuration + 0.1);
    EXPECT_TRUE(modes.rosetteOn());
    EXPECT_EQ(c().rosetteButtons->alpha(), 1);
    EXPECT_TRUE(c().SymmetryButtons.lock()->isHidden() || c().SymmetryButtons.lock()->alpha() == 0);
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot("main-modes-rosette-tap.png"))));
    script.tap(centreOnScreen(*c().rosetteSwitch.lock()));
    a.store().waitUntilIdle();
    advance(ModeControls::kRosetteSwapDuration + 0.1);
    EXPECT_FALSE(modes.rosetteOn());
    EXPECT_EQ(a.paintView().symmetry().group, 11) << "back to the group before the rosette";
}

struct LoadedCase {
    const char* name;
    const char* groupText;
    int group;
    bool rosette, disc;
    int variant;
};

class LoadedDocument : public MainModeControlsTest, public ::testing::WithParamInterface<LoadedCase> {};

TEST_P(LoadedDocument, ShowsItsControls)
{
    const LoadedCase& d = GetParam();
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    // A load runs with input blocked, as the recovery offer and the gallery do.
    a.paintView().properties().fullBlock = true;
    a.store().reconstructFromBothFiles(std::string(d.groupText), "WendeloData:\n");
    a.store().waitUntilIdle();
    a.paintView().properties().fullBlock = false;
    advance(1);
    EXPECT_EQ(a.paintView().symmetry().group, d.group);
    EXPECT_EQ(modes.rosetteOn(), d.rosette);
    EXPECT_EQ(c().rosetteButtons->alpha(), d.rosette ? 1 : 0);
    EXPECT_EQ(modes.hyperbolicButton()->isSelected(), d.disc);
    EXPECT_EQ(a.paintView().properties().showHyperbolic, d.disc);
    EXPECT_EQ(modes.selectedVariant(), d.variant);
    if (d.rosette) {
        EXPECT_EQ(modes.rosetteOrderLabel()->text(), "# = 9");
        EXPECT_EQ(modes.rosetteOrderSlider()->value(), 9);
        EXPECT_FALSE(modes.rosetteMirrorButton()->isSelected());
    } else {
        EXPECT_TRUE(modes.groupButton(positionOfGroup(d.group))->isSelected());
    }
    if (d.disc) {
        EXPECT_TRUE(c().proActive) << "the tool column with the disc's buttons opens";
        ToolColumn& column = c().toolColumn->column();
        EXPECT_EQ(c().toolColumn->columnView()->alpha(), 1);
        EXPECT_NEAR(c().toolColumn->columnView()->transform().tx, column.columnShown().tx, 1e-9) << "slid in";
        EXPECT_EQ(a.paintView().properties().hypVar, d.variant);
    }
    const QImage shot = a.window().renderFrame();
    EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot(std::string("main-modes-") + d.name + ".png"))));
}

INSTANTIATE_TEST_SUITE_P(Documents, LoadedDocument,
    ::testing::Values(
        LoadedCase { "rosette", "StorageVersion!4\nGroup!20\nVar!0\nRosetteN!9\nRosetteMir!0\nSphere!-1\n", 20, true,
                     false, 0 },
        LoadedCase { "disc", "StorageVersion!4\nGroup!15\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!102\n", 15, false,
                     true, 1 },
        LoadedCase { "plane", "StorageVersion!4\nGroup!13\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!-1\n", 13, false,
                     false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rodozidi::test
