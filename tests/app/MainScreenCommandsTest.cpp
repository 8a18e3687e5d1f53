// The main screen's commands, sliders, panels and layouts, on the running
// program (the main screen through its intro, a virtual clock).
#include "MainScreenFixture.h"

#include "app/InstanceLock.h"
#include "app/MainCommands.h"
#include "app/ModeButtonPanels.h"
#include "app/MainViewStartup.h"
#include "app/MainToolColumn.h"
#include "modes/ModeControls.h"
#include "app/OrientationLayout.h"
#include "app/PenSliders.h"
#include "app/SideBoxes.h"
#include "paint/document/DocumentFailureReporter.h"
#include "paint/document/DocumentJournal.h"
#include "paint/gallery/GalleryController.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/KeyStandIns.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/Slider.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "symmetry/SymmetryEngine.h"

#include <QImage>

#include <filesystem>
#include <numbers>

namespace rodozidi::test {
namespace {

// These tests start the program through the fixture, act on it with scripted touches or direct
// calls to its commands and controls, and then read the effect back from the paint view, the
// store, the buttons and the user defaults. Animations move on when a test advances the clock, so
// a test steps past a fade or slide before it reads the final state. Where the store has work to
// finish, waitUntilIdle comes first and the advance after it. Guard states such as a running
// stroke are set straight on the paint view's properties and taken back after the calls under
// test. The caption and instance lock tests do not launch the program at all.
constexpr double kPi = std::numbers::pi;

// A quarter turn with negative sign, combined with an offset. The expectations for the upright
// window are written in this form, so a wrong angle and a wrong offset both show up in one
// comparison.
AffineTransform portraitT(double x, double y)
{
    return AffineTransform::makeRotation(-kPi / 2).concat(AffineTransform::makeTranslation(x, y));
}

::testing::AssertionResult near(const AffineTransform& a, const AffineTransform& b)
{
    // The six differences are summed as absolute values, so they cannot cancel out, and a small
    // sum bounds each component as well.
    const double d = std::abs(a.a - b.a) + std::abs(a.b - b.b) + std::abs(a.c - b.c) + std::abs(a.d - b.d)
                     + std::abs(a.tx - b.tx) + std::abs(a.ty - b.ty);
    // Exact equality would be too strict: the cosine of a quarter turn comes out near 6e-17 in
    // doubles, not 0. A NaN in either transform makes this comparison false and so fails the
    // check.
    if (d < 1e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.a << " " << a.b << " " << a.c << " " << a.d << " " << a.tx << " "
                                         << a.ty << ") is not (" << b.a << " " << b.b << " " << b.c << " " << b.d
                                         << " " << b.tx << " " << b.ty << ")";
}

// Compares the pixels of the bin's normal image with those of the named picture. The null test
// comes first because two null QImages compare equal, so a picture that failed to load would
// otherwise count as shown.
bool trashShows(RodozidiViewController& c, const char* image)
{
    const Image shown = c.TrashButton.lock()->image(ControlState::Normal);
    return !shown.qimage().isNull() && shown.qimage() == Image::named(image).qimage();
}

// Follows the bin button through its two meanings: the first press clears the drawing, a second
// press right after it takes the clearing back. justErased tells which of the two comes next, and
// the bin's picture has to agree with it.
TEST_F(MainScreenTest, TrashClearsTakesTheClearingBackAndRespectsItsGuards)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    fingerStroke(script, { 200, 200 }, { 330, 300 });
    ASSERT_EQ(a.store().strokeCount(), 1);
    // The number of painted pixels serves as the fingerprint of the drawing. It must not be zero,
    // or a cleared layer and a restored one would look the same to the checks below.
    const std::size_t drawn = litPixels(a.paintView().layerImage(0));
    ASSERT_GT(drawn, 0u);
    MainCommands& commands = *c().commands;

    // The layer is empty as soon as the call returns; no waiting is needed before the pixels are
    // counted.
    commands.clear();
    EXPECT_TRUE(c().justErased);
    EXPECT_TRUE(trashShows(c(), "TrashFull.png"));
    EXPECT_EQ(litPixels(a.paintView().layerImage(0)), 0u) << "cleared";
    commands.clear();
    // Taking the clearing back goes through the store, so its work must end and the clock must run
    // on before the pixels are counted.
    a.store().waitUntilIdle();
    advance(0.5);
    EXPECT_FALSE(c().justErased);
    EXPECT_TRUE(trashShows(c(), "Trash.png"));
    EXPECT_EQ(litPixels(a.paintView().layerImage(0)), drawn) << "the clearing taken back";

    // Refused while blocked or in shape editing: not even the bin changes.
    for (bool PaintViewProperties::*flag : { &PaintViewProperties::fullBlock, &PaintViewProperties::geomode,
                                             &PaintViewProperties::animating }) {
        a.paintView().properties().*flag = true;
        commands.clear();
        // Lowered again before the checks, so the next round runs with its own flag alone and a
        // refusal can be put down to that flag.
        a.paintView().properties().*flag = false;
        EXPECT_FALSE(c().justErased);
        EXPECT_EQ(litPixels(a.paintView().layerImage(0)), drawn);
    }
    // A full bin during a stroke: the bin empties, the undo is refused.
    commands.clear();
    // The part below depends on a full bin; with an empty one the next call would be a clearing
    // and not an undo.
    ASSERT_TRUE(c().justErased);
    a.paintView().properties().inStroke = true;
    commands.clear();
    a.paintView().properties().inStroke = false;
    EXPECT_FALSE(c().justErased);
    EXPECT_TRUE(trashShows(c(), "Trash.png"));
    EXPECT_EQ(litPixels(a.paintView().layerImage(0)), 0u) << "the undo was refused";
}

// Calls the commands under a guard flag first and without it afterwards. The second half matters
// as much as the first: it shows that the same calls do work, so the earlier lack of effect came
// from the flags.
TEST_F(MainScreenTest, UndoRedoGlowAndSymmetriesRefuseDuringAStrokeOrABlock)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    fingerStroke(script, { 200, 200 }, { 330, 300 });
    MainCommands& commands = *c().commands;
    // The controller holds its buttons weakly. The locked pointers keep both alive for the whole
    // test, as the commands are handed raw pointers.
    auto glow = c().glowButton.lock();
    auto symmetries = c().symmetriesButton.lock();
    ASSERT_TRUE(glow && symmetries);
    a.paintView().properties().inStroke = true;
    commands.undo();
    commands.glow(glow.get());
    commands.symmetriesOnOff(symmetries.get());
    commands.replay();
    a.paintView().properties().inStroke = false;
    EXPECT_EQ(a.store().strokeCount(), 1);
    EXPECT_FALSE(glow->isSelected());
    EXPECT_FALSE(symmetries->isSelected());
    EXPECT_FALSE(a.store().fullRedraw().inProcess()) << "no film during a stroke";
    // The second guard is tried with the symmetries and the replay only; undo and glow are not
    // called under it.
    a.paintView().properties().fullBlock = true;
    commands.symmetriesOnOff(symmetries.get());
    commands.replay();
    a.paintView().properties().fullBlock = false;
    EXPECT_FALSE(symmetries->isSelected());
    EXPECT_FALSE(a.store().fullRedraw().inProcess()) << "no film while blocked";

    commands.glow(glow.get());
    EXPECT_TRUE(glow->isSelected());
    EXPECT_TRUE(a.paintView().properties().glow);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didGlow"));
    commands.symmetriesOnOff(symmetries.get());
    EXPECT_TRUE(a.paintView().properties().showSymmetries);
    // Lets the store finish before the undo, and again after it, so that the stroke count is read
    // from a settled store.
    a.store().waitUntilIdle();
    advance(0.5);
    commands.undo();
    a.store().waitUntilIdle();
    advance(0.5);
    EXPECT_EQ(a.store().strokeCount(), 0);
}

TEST_F(MainScreenTest, RotateLayersCyclesOneTwoThree)
{
    AppLauncher& a = launchAndSettle();
    const auto& layers = c().toolColumn->buttons().layers;
    EXPECT_TRUE(layers[0]->isSelected()) << "the column shows the paint view's layer";
    // Starting from layer 0, the steps give 1, 2, then 0 again, and the fourth shows that the
    // cycle goes on after the wrap.
    const int expected[] = { 1, 2, 0, 1 };
    for (int step : expected) {
        c().commands->rotateLayers();
        EXPECT_EQ(a.paintView().layerNumber(), step);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(layers[std::size_t(i)]->isSelected(), i == step);
    }
    // With no button selected the command has no starting point. Had it counted from the paint
    // view's own layer, 1 would have become 2 here; it stays 1, so the selected button is what it
    // goes by.
    for (auto& b : layers)
        b->setSelected(false);
    c().commands->rotateLayers();
    EXPECT_EQ(a.paintView().layerNumber(), 1) << "none selected: nothing happens";
}

// One document and the look of the controls it should lead to. The cases are filled in by
// position, so the order of the fields must not change without the table below.
struct DocumentCase {
    const char* name;
    // The sphere is -1 in the cases with neither a solid nor a disc; the others use 2, 102 and
    // 204. A color of 0 skips the checks of the variant buttons.
    int group, color, sphere;
    bool mirrors;
    int order;
    bool square;
    // Not part of the document: it is written to the user defaults before the launch.
    int startMode;
    // What the controls show afterwards.
    bool rosette, sphereShown, reallyEgg, hyperbolic, toolColumn;
};

// Adds just the parameter interface, since MainScreenTest already brings in the gtest base class;
// TestWithParam would bring in a second one.
class AppliedDocument : public MainScreenTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(AppliedDocument, ControlsFollowTheDocument)
{
    const DocumentCase& d = GetParam();
    // Set before the launch so that the program finds it while it starts up.
    UserDefaults::standard().setInteger("startMode", d.startMode);
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    // What the loader hands over: the engine takes the symmetry, the controls follow.
    modes.setGroupColorSphere(d.group, d.color, d.sphere, d.mirrors, d.order, d.square, 3);
    EXPECT_EQ(c().rosetteSwitch.lock()->isSelected(), d.rosette);
    EXPECT_EQ(modes.rosetteOn(), d.rosette);
    EXPECT_EQ(a.paintView().properties().showSphere, d.sphereShown);
    EXPECT_EQ(c().reallyEgg(), d.reallyEgg);
    EXPECT_EQ(c().eggActive, d.reallyEgg);
    EXPECT_EQ(a.paintView().properties().showHyperbolic, d.hyperbolic);
    EXPECT_EQ(c().proActive, d.toolColumn);
    EXPECT_EQ(a.paintView().symmetry().group, d.group);
    EXPECT_EQ(a.controls().selectedGroup, d.group);
    // Group 20, used by the rosette case, stands for 11 among the group switches, so p4g is
    // selected there. The groups 16, 15, 9 and 10 of the other cases must leave it unselected.
    const int switchGroup = d.group == 20 ? 11 : d.group;
    EXPECT_TRUE(c().toolColumn->buttons().layers[0]);
    EXPECT_TRUE(c().p4gSwitch.lock()->isSelected() == (switchGroup == 11));
    if (d.rosette) {
        EXPECT_EQ(modes.rosetteOrderSlider()->value(), d.order);
        EXPECT_EQ(modes.rosetteMirrorButton()->isSelected(), d.mirrors);
        EXPECT_EQ(modes.rosetteSquareButton()->isSelected(), d.square);
        EXPECT_EQ(a.paintView().symmetry().rosetteN, d.order);
        // Steps just past the swap of the two panels, so that the opacities are final and not
        // halfway through the fade.
        advance(ModeControls::kRosetteSwapDuration + 0.1);
        EXPECT_EQ(c().rosetteButtons->alpha(), 1) << "the rosette panel shows";
        // Either way of being out of sight will do: hidden or fully clear.
        EXPECT_TRUE(c().SymmetryButtons.lock()->isHidden() || c().SymmetryButtons.lock()->alpha() == 0);
    }
    if (d.hyperbolic) {
        EXPECT_TRUE(modes.hyperbolicButton()->isSelected());
        // For the disc case, 102 - 101 gives variant 1.
        EXPECT_EQ(modes.selectedVariant(), d.sphere - 101) << "the disc's variant, though the load blocks input";
        EXPECT_LT(c().p1Switch.lock()->alpha(), 1) << "groups without a hyperbolic form are dimmed";
    }
    if (d.color != 0) {
        EXPECT_EQ(modes.selectedVariant(), d.color);
        // With color 2, button 2 is at full opacity and 0, 1 and 3 are at half.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(modes.variantButton(i)->alpha(), i == d.color ? 1.0 : 0.5);
    }
}

// The two egg cases hand over the same document and differ only in startMode: with 1 the egg
// shows, with 2 neither sphere nor egg does. The lambda makes the case's name part of the test's
// name, so names must be unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Documents, AppliedDocument,
    ::testing::Values(
        DocumentCase { "Rosette", 20, 0, -1, true, 9, true, 1, true, false, false, false, false },
        DocumentCase { "Solid", 16, 0, 2, false, 6, false, 1, false, true, false, false, true },
        DocumentCase { "Disc", 15, 0, 102, false, 6, false, 1, false, true, false, true, true },
        DocumentCase { "Egg", 9, 0, 204, false, 6, false, 1, false, true, true, false, false },
        DocumentCase { "EggOnOpenGLES", 9, 0, 204, false, 6, false, 2, false, false, false, false, false },
        DocumentCase { "ColourVariant", 10, 2, -1, false, 6, false, 1, false, false, false, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

// Turns the window upright and back and compares the transforms with fixed values. The flag
// changes at once while the views take time to arrive, so the transforms are read only after the
// clock has moved on.
TEST_F(MainScreenTest, PortraitAndBackMovesTheControlsToTheirTables)
{
    AppLauncher& a = launchAndSettle();
    OrientationLayout& layout = *c().orientationLayout;
    // The window turned upright: the notification starts the switch.
    a.window().resize(768, 1024);
    EXPECT_TRUE(c().portrait) << "from the first moment";
    advance(1.1);
    auto wrapper = c().noRotateWrapper.lock();
    // The wrapper turns the opposite way to the buttons and groups checked below: plus a quarter
    // here, minus a quarter there.
    EXPECT_TRUE(near(wrapper->transform(), AffineTransform::makeRotation(kPi / 2)));
    EXPECT_TRUE(near(c().TrashButton.lock()->transform(), portraitT(124, -132)));
    EXPECT_TRUE(near(c().UndoButton.lock()->transform(), portraitT(208, -41)));
    EXPECT_TRUE(near(c().SliderGroup.lock()->transform(), portraitT(0, 260)));
    EXPECT_TRUE(near(c().SymmetryButtons.lock()->transform(), portraitT(0, 265)));
    EXPECT_TRUE(near(c().toolColumn->buttons().brushes[0]->transform(), AffineTransform::makeRotation(-kPi / 2)))
        << "the column's buttons stand upright";
    EXPECT_TRUE(near(c().toolColumn->buttons().eraser->transform(), portraitT(205.5, -403.5)))
        << "the eraser in the panel's bottom row";
    // Upside down is the same layout.
    layout.orientationChanged(DeviceOrientation::PortraitUpsideDown);
    advance(1.1);
    EXPECT_TRUE(near(c().TrashButton.lock()->transform(), portraitT(124, -132)));
    // Face up changes nothing.
    layout.orientationChanged(DeviceOrientation::FaceUp);
    EXPECT_TRUE(c().portrait);

    a.window().resize(1024, 768);
    advance(1.1);
    EXPECT_FALSE(c().portrait);
    // Back in landscape the transforms must be the plain identity, with no rest of the turn or
    // offset left over.
    EXPECT_TRUE(near(wrapper->transform(), AffineTransform {}));
    for (const auto& v : { c().TrashButton.lock(), c().UndoButton.lock(), c().GearButton.lock() })
        EXPECT_TRUE(near(v->transform(), AffineTransform {}));
    EXPECT_TRUE(near(c().SymmetryButtons.lock()->transform(), AffineTransform {}));
    // With the rosette on, the groups stand 350 to the right and fade.
    c().rosetteSwitch.lock()->setSelected(true);
    // Selecting the switch by hand only marks it, so the layout is asked to read it again. The
    // values are checked without moving the clock.
    layout.adjustUI();
    EXPECT_EQ(c().SymmetryButtons.lock()->alpha(), 0);
    EXPECT_EQ(c().rosetteButtons->alpha(), 1);
    EXPECT_TRUE(near(c().SymmetryButtons.lock()->transform(), AffineTransform::makeTranslation(350, 0)));
    EXPECT_TRUE(near(c().rosetteButtons->transform(), AffineTransform::makeTranslation(0, -18)));
    QImage shot = a.window().renderFrame();
    EXPECT_EQ(shot.size(), QSize(1024, 768));
}

// Both boxes wait off the left edge at x = -300 and slide to x = 5 when opened. Opening one must
// close the other, and a tap on the canvas closes whichever is open.
TEST_F(MainScreenTest, PhoneSideBoxesExcludeEachOtherAndCloseOnATap)
{
    AppLauncher& a = launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    SideBoxes& boxes = *c().sideBoxes;
    auto ui = c().uiBox.lock();
    auto sw = c().switchBox.lock();
    auto uiButton = c().uiBoxButton.lock();
    auto swButton = c().switchBoxButton.lock();
    ASSERT_TRUE(ui && sw && uiButton && swButton);
    EXPECT_EQ(ui->frame().origin.x, -300);
    EXPECT_EQ(sw->frame().origin.x, -300);
    boxes.showUISwitches(uiButton.get());
    advance(0.4);
    EXPECT_EQ(ui->alpha(), 1);
    EXPECT_EQ(ui->frame().origin.x, 5);
    boxes.showGroupSwitches(swButton.get());
    advance(0.4);
    EXPECT_TRUE(swButton->isSelected());
    EXPECT_FALSE(uiButton->isSelected());
    EXPECT_EQ(ui->alpha(), 0);
    EXPECT_EQ(ui->frame().origin.x, -300);
    EXPECT_EQ(sw->alpha(), 1);
    EXPECT_EQ(sw->frame().origin.x, 5);
    // A tap on the canvas closes the box and draws nothing.
    TouchScript script(a.window());
    // The finger stays down for a moment, as in a real tap, and the clock then runs long enough
    // for the box to slide away.
    script.fingerDown(1, { 200, 150 });
    advance(0.05);
    script.fingerUp(1, { 200, 150 });
    advance(0.4);
    EXPECT_FALSE(swButton->isSelected());
    EXPECT_EQ(sw->alpha(), 0);
    // All three layers are looked at, so a mark on a layer other than the current one would be
    // found too.
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(litPixels(a.paintView().layerImage(layer)), 0u) << "the tap left no mark";
    EXPECT_FALSE(boxes.callbackForPullOver()) << "no box open";
    // With the sphere on, the group-switch box stands 152 lower and shorter.
    const Rect closed = c().orientationLayout->switchBoxFrame();
    // The frame is worked out anew from the flag at each call. Moving down by 152 and losing 152
    // in height leaves the bottom edge where it was.
    c().sphereActive = true;
    const Rect sphere = c().orientationLayout->switchBoxFrame();
    EXPECT_EQ(sphere.origin.y, closed.origin.y + 152);
    EXPECT_EQ(sphere.size.height, closed.size.height - 152);
}

TEST_F(MainScreenTest, TabletTapAlwaysDraws)
{
    launchAndSettle();
    // Asks the callback directly, without sending a touch. False is also its answer on the phone
    // when there is no box to close.
    EXPECT_FALSE(c().sideBoxes->callbackForPullOver());
}

struct CaptionCase {
    const char* key;
    float value;
    bool size;
    const char* text;
};

// The captions come from the localized strings, so the bundle folder and a fixed language are set
// first; otherwise the machine's own language could decide the result.
TEST(PenSliderCaption, NumbersAndSuffixes)
{
    ensureGuiApp();
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    LocalizedStrings::setLanguage("en");
    // Percentages are cut, not rounded: 0.57f is stored slightly below 0.57 and so reads 56%. The
    // sizes fit a straight line from 1 at 0.15 to 100 at 1.2, so 0.5 gives 1 + 99 * 0.35 / 1.05 =
    // 34. Size captions end in a space and have no percent sign.
    const CaptionCase cases[] = {
        { "Prev2", 0.57f, false, "Saturation: 56%" }, { "Prev2", 0.5f, false, "Saturation: 50%" },
        { "Prev5", 0.15f, true, "Size: 1 " },        { "Prev5", 0.5f, true, "Size: 34 " },
        { "Prev5", 1.0f, true, "Size: 81 " },        { "Prev5", 1.2f, true, "Size: 100 " },
        { "Prev4", 0.1f, false, "Blur: 10%" },
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(PenSliders::caption(c.key, c.value, c.size), c.text) << c.key << " " << c.value;
}

// Plays one drag of the saturation slider by hand: press, change, release. The preview box appears
// with the press and fades after the release, and the bars must follow the thumb in between.
TEST_F(MainScreenTest, PenSlidersSetThePenCaptionThePreviewAndPlaceTheBars)
{
    AppLauncher& a = launchAndSettle();
    PenSliders& sliders = *c().penSliders;
    auto sat = c().satSlider.lock();
    ASSERT_TRUE(sat);
    EXPECT_EQ(c().sizeSlider.lock()->value(), 0.5f);
    EXPECT_EQ(c().blurSlider.lock()->value(), 0.1f);
    EXPECT_EQ(c().alphaSLider.lock()->value(), 1.0f);
    // The bars exist, hidden, in the slider group, until activated.
    for (const auto& bar : { c().sizeBar1, c().sizeBar2, c().satBar1, c().darkBar2, c().alphaBar1 }) {
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->superview(), c().SliderGroup.lock().get());
        EXPECT_EQ(bar->alpha(), 0);
    }
    sliders.activateSizeBars();
    EXPECT_EQ(c().satBar1->alpha(), 1);

    sliders.sliderDown();
    advance(0.4);
    EXPECT_EQ(c().previewBox->alpha(), 1);
    sat->setValue(0.57f);
    // Setting the value does not stand in for the user's action, so the handler is called with the
    // slider as its sender.
    sliders.satChanged(sat.get());
    EXPECT_FLOAT_EQ(a.controls().sat, 0.57f);
    EXPECT_EQ(c().previewStrokeText.lock()->text(), "Saturation: 56%");
    // No dynamic range: both bars have no length, either side of the thumb.
    EXPECT_EQ(c().satBar1->frame().size.width, 0);
    EXPECT_EQ(c().satBar2->frame().size.width, 0);
    const Rect f = sat->frame();
    // W is the slider's width less 20, and p is how far the value lies along the slider's range. A
    // slider 220 wide with a range of 0 to 1 would give W = 200 and p = 0.57, which puts the thumb
    // at 114.
    const double W = f.size.width - 20, p = (0.57 - sat->minimumValue()) / (sat->maximumValue() - sat->minimumValue());
    // With W * p = 114 the first bar stands at 9 + 114 - 6 = 117 from the slider's left edge and
    // the second at 11 + 114 + 6 = 131. The gap of 14 between them is the same at any value.
    EXPECT_NEAR(c().satBar1->frame().origin.x, f.origin.x + 9 + W * p - 6, 1e-3);
    EXPECT_NEAR(c().satBar2->frame().origin.x, f.origin.x + 11 + W * p + 6, 1e-3);
    EXPECT_EQ(c().satBar1->frame().origin.y, f.origin.y + 14);
    sliders.sliderUp();
    advance(0.4);
    EXPECT_EQ(c().previewBox->alpha(), 0);
}

TEST_F(MainScreenTest, PhoneBarsNeverShow)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    ASSERT_TRUE(c().sizeBar1);
    // On the phone the bars are made but have no parent view, and activating them must not give
    // them one.
    EXPECT_EQ(c().sizeBar1->superview(), nullptr);
    c().penSliders->activateSizeBars();
    EXPECT_EQ(c().sizeBar1->superview(), nullptr);
}

TEST_F(MainScreenTest, ClosingTheWindowSavesLikeTheBackground)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    fingerStroke(script, { 200, 200 }, { 330, 300 });
    const std::string thumb = Paths::documentsFolder() + "/Thmb.png";
    // An older thumbnail would make the check below pass by itself. Removing a file that does not
    // exist is no error here.
    std::filesystem::remove(thumb);
    // Put in by hand, so that its absence afterwards shows that closing the window removed it.
    UserDefaults::standard().setString("CrashDetector", "HERE");
    a.windowClosed();
    a.store().waitUntilIdle();
    advance(0.5);
    EXPECT_TRUE(std::filesystem::exists(thumb)) << "the thumbnail is written";
    EXPECT_FALSE(UserDefaults::standard().hasKey("CrashDetector")) << "an orderly end";
}

// The picture's flash and the failure alert of the snapshot and the store.
TEST_F(MainScreenTest, PictureFlashAndFailureAlertShowOnTheMainScreen)
{
    AppLauncher& a = launchAndSettle();
    SnapshotHost* host = a.paintView().grabbing().host;
    ASSERT_TRUE(host);
    View& container = *a.paintView().superview();
    const std::size_t before = container.subviews().size();
    host->flash();
    // Checked with ASSERT because the next step reads the second subview by index.
    ASSERT_EQ(container.subviews().size(), before + 1);
    const auto white = container.subviews()[1];
    EXPECT_EQ(white->backgroundColor(), Color::white()) << "right above the paint view";
    advance(0.35);
    EXPECT_EQ(container.subviews().size(), before) << "faded out and gone";

    // The same host object is expected to report failures too; the cast gives null if it does not.
    auto* reporter = dynamic_cast<DocumentFailureReporter*>(a.paintView().grabbing().host);
    ASSERT_TRUE(reporter);
    const std::size_t rootViews = c().view()->subviews().size();
    reporter->documentFailed({ DocumentFailureKeys::kNotSavedHead, DocumentFailureKeys::kDrawingNotSaved, "disk full" });
    EXPECT_EQ(log.count("disk full"), 1);
    advance(0.5);
    // The check asks for more views than before, not for an exact number, so it does not depend on
    // how the alert is built.
    EXPECT_GT(c().view()->subviews().size(), rootViews) << "the alert is shown";
    const QImage shot = a.window().renderFrame();
    shot.save(QString::fromStdString(mainScreenshot("failure-alert.png")));
}

TEST_F(MainScreenTest, SecondStartOnTheSameDocumentsIsRefused)
{
    const std::string folder = Paths::documentsFolder();
    // The first lock stays alive to the end of the test, so the second is tried while the folder
    // is held. Both are in one process, so the refusal must work there too.
    InstanceLock first(folder);
    ASSERT_TRUE(first.acquired());
    InstanceLock second(folder);
    EXPECT_FALSE(second.acquired());
    // The refusal has to name the reason and the folder, not just say no.
    EXPECT_NE(second.refusal().find("already running"), std::string::npos) << second.refusal();
    EXPECT_NE(second.refusal().find(folder), std::string::npos);
}

// Start, three strokes in P6m with synthetic touches, quit, start again,
// accept the recovery offer: the main screen looks as it did before quitting.
TEST_F(MainScreenTest, RestartWithRecoveryShowsTheSameMainScreen)
{
    QImage before;
    {
        AppLauncher& a = launchAndSettle();
        advance(6.5); // the welcome texts are gone
        TouchScript script(a.window());
        // Runs the button's action without a touch on the screen.
        c().p6mSwitch.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        // The new group redraws the canvas first; strokes wait for it.
        a.store().waitUntilIdle();
        advance(0.5);
        EXPECT_TRUE(c().p6mSwitch.lock()->isSelected());
        // The first run's pinch bubble would come up at the third stroke.
        UserDefaults::standard().setBool("didPinch", true);
        fingerStroke(script, { 150, 150 }, { 300, 260 });
        fingerStroke(script, { 200, 500 }, { 420, 380 });
        fingerStroke(script, { 500, 300 }, { 600, 600 });
        ASSERT_EQ(a.store().strokeCount(), 3);
        advance(1);
        // Both shots are converted to the same format without alpha, so that the colours can be
        // compared pixel by pixel.
        before = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);
        before.save(QString::fromStdString(mainScreenshot("restart-before.png")));
        // Ends the first run inside the block, where its references end too. The scratch home
        // stays, so the second launch finds what this one left behind.
        app.reset();
    }
    AppLauncher& a = launch();
    advance(2.6);
    // Recovering makes sense only while the offer is open, so the test stops here if it is not.
    ASSERT_TRUE(a.store().recoveryOffer().isOpen());
    a.store().doRecover();
    // The offer fades, the replay runs, its progress fades.
    advance(0.6);
    a.store().waitUntilIdle();
    advance(3);
    EXPECT_EQ(a.store().strokeCount(), 3);
    EXPECT_EQ(a.paintView().symmetry().group, 16);
    EXPECT_TRUE(c().p6mSwitch.lock()->isSelected()) << "the controls follow the recovered drawing";
    const QImage after = a.window().renderFrame().convertToFormat(QImage::Format_RGB32);
    after.save(QString::fromStdString(mainScreenshot("restart-after.png")));
    // The loop reads both images at the same positions, which would be out of range in the smaller
    // one if the sizes differed.
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb p = before.pixel(x, y), q = after.pixel(x, y);
            // The comparison binds tighter than the addition, so a pixel adds 1 or 0. Channel
            // differences of 10, 8 and 6 make 24 and do not count; one more would.
            differing += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    // For 1024 by 768 the limit is 786432 / 1000 = 786 in whole numbers, so at most 785 pixels may
    // differ.
    EXPECT_LT(differing, after.width() * after.height() / 1000) << "the screen after the recovery is the one before";
}

TEST_F(MainScreenTest, CtrlGTurnsTheLastStrokeIntoAShapeAndTheSlidersRedrawIt)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    // Twenty steps of 15 by 11 points, 0.016 seconds apart, make a slower and finer stroke than
    // the default eight.
    fingerStroke(script, { 200, 200 }, { 500, 420 }, 20);
    ASSERT_EQ(a.store().strokeCount(), 1);
    // A reference and not a copy, so the checks below see the flag as it changes.
    const PaintViewProperties& props = a.paintView().properties();
    script.key(KeyStandIns::pencilDoubleTap.front());
    EXPECT_TRUE(props.geomodemodal);
    EXPECT_TRUE(a.startup()->geometry().isInGeoMode());
    // The shape replaced the freehand stroke; nothing else was added.
    EXPECT_EQ(a.store().strokeCount(), 1);
    // The counter is read first, so the check covers exactly the one redraw asked for here,
    // whatever happened on entering the mode.
    const int redraws = a.startup()->geometry().redraws;
    a.startup()->geometry().redrawGeoMode();
    EXPECT_EQ(a.startup()->geometry().redraws, redraws + 1);
    // The same key leads out of the mode again.
    script.key(KeyStandIns::pencilDoubleTap.front());
    EXPECT_FALSE(props.geomodemodal);
    EXPECT_FALSE(a.startup()->geometry().isInGeoMode());
}

TEST_F(MainScreenTest, TheGalleryButtonOpensTheGalleryWhoseSaveKeepsTheDrawing)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    fingerStroke(script, { 200, 200 }, { 330, 300 });
    auto button = c().saveLoadDeleteButton.lock();
    ASSERT_TRUE(button && c().gallery);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.0);
    GalleryController& gallery = *c().gallery;
    ASSERT_TRUE(gallery.inSaveLoad());
    ASSERT_TRUE(gallery.saveButton());
    gallery.save();
    advance(2.0);
    // The scratch home has no earlier drawings in its gallery, so the single button is the drawing
    // just saved.
    EXPECT_EQ(gallery.buttons().size(), 1u);
    const QImage shot = a.window().renderFrame();
    EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot("main-gallery.png"))));
    // The gallery is closed through its own close button as the sender, and the clock runs on
    // before the flag is read.
    gallery.returnFromSaveload(gallery.closeButton().get());
    advance(1.0);
    EXPECT_FALSE(gallery.inSaveLoad());
}

} // namespace
} // namespace rodozidi::test
