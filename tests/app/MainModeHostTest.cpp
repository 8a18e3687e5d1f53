// The main screen answering the mode controls: the solid's colour alert, the
// grid button's overlay, the brush page following the tool column, the nib
// drag on the real column, and the layer a stroke starts on.
#include "MainScreenFixture.h"

#include "app/MainCommands.h"
#include "app/MainMenuPages.h"
#include "app/MainToolColumn.h"
#include "menus/MyMenuContainer.h"
#include "modes/GeometryButtons.h"
#include "modes/LocalSymmetryPanel.h"
#include "modes/ModeControls.h"
#include "modes/PenToolCommands.h"
#include "modes/SphereMode.h"
#include "symmetry/SymmetryEngine.h"
#include "paint/geometry/GeoStrokeView.h"
#include "paint/input/PaintTouchView.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "app/MainHelp.h"
#include "pen/pages/PenBrushController.h"
#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/PresentationOverlay.h"
#include "platform/Slider.h"
#include "platform/Window.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

// Every label's text below a view, depth first.
void collectTexts(const View& view, std::vector<std::string>& out)
{
    // A label's own text goes in before the texts of its subviews, and siblings follow in subview
    // order. The callers index the result, so texts[0] and texts[1] depend on this order. The view
    // itself is tested too, not just what lies below it.
    if (const auto* label = dynamic_cast<const Label*>(&view))
        out.push_back(label->text());
    for (const auto& sub : view.subviews())
        collectTexts(*sub, out);
}

// The dialog overlay lying over the window's root view, if one is shown.
const PresentationOverlay* shownOverlay(Window& window)
{
    // Only direct children of the root view are looked at, and the first match wins. An overlay
    // that is already closing may still be in the tree while it animates out, so it counts as not
    // shown. The returned pointer does not own the overlay.
    for (const auto& sub : window.rootView()->subviews())
        if (const auto* overlay = dynamic_cast<const PresentationOverlay*>(sub.get()); overlay && !overlay->isDismissing())
            return overlay;
    return nullptr;
}

// Counts the pixels that differ at all in colour, with no tolerance. The area is in image pixels,
// cut to whole numbers, and its right and bottom edges are left out: { 10, 20, 5, 2 } covers x 10
// to 14 and y 20 to 21, ten pixels. It must lie inside both images. The tests pass view rectangles
// straight in, so one point has to be one pixel.
int changedPixels(const QImage& a, const QImage& b, const Rect& area)
{
    int changed = 0;
    for (int y = int(area.origin.y); y < int(area.origin.y + area.size.height); ++y)
        for (int x = int(area.origin.x); x < int(area.origin.x + area.size.width); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

// RGB32 fixes the alpha part of each pixel at opaque, so two frames are compared by colour alone.
QImage frameOf(AppLauncher& a) { return a.window().renderFrame().convertToFormat(QImage::Format_RGB32); }

// Adds to the main screen fixture the helpers these tests share: opening the tool column, reaching
// its buttons and finding the brush page. They all need a launched app, so call them after
// launchAndSettle.
class MainModeHostTest : public MainScreenTest {
protected:
    void TearDown() override
    {
        // The language is a static setting that outlives the app, so a test that ends in German
        // would pass it on to the next one. TearDown also runs after a failed ASSERT, which leaves
        // the test body early.
        MainScreenTest::TearDown();
        LocalizedStrings::setLanguage("en");
    }
    // Works as a toggle: the first call slides the column in and a second one takes it out again.
    // The action is sent straight to the button, not tapped. The wait covers the slide, its delay
    // and a margin, because centreOnScreen must be asked for positions only when the buttons have
    // stopped moving.
    void pressTools()
    {
        c().proButton.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(ToolColumn::kSlideDuration + ToolColumn::kSlideDelay + 0.3);
    }
    ToolButtons& column() { return c().toolColumn->buttons(); }
    // Gives null when the brush menu is some other kind of page, so check the result before use.
    // The pointer does not keep the page alive.
    PenBrushController* brushPage()
    {
        return dynamic_cast<PenBrushController*>(c().menuContainer->brushMenu().get());
    }
};

// --- the solid's colour alert

struct AlertCase {
    const char* language;
    const char* title;
    // Only the start of the shown message is compared with this text, while the title must match
    // in full.
    const char* message;
};

// The test launches a fresh app for each language, and each round must close its own alert and app
// before the next begins.
TEST_F(MainModeHostTest, TheSolidWithAColourVariantShowsTheAlertInTheUsersLanguage)
{
    for (const AlertCase& row :
         { AlertCase { "en", "Colours on the solid", "The solids show the pattern without its colour variation." },
           AlertCase { "de", "Farben auf dem Körper", "Die Körper zeigen das Muster ohne seine Farbvariante." } }) {
        SCOPED_TRACE(row.language);
        // The language is set before the launch, so the whole screen is built in it.
        LocalizedStrings::setLanguage(row.language);
        AppLauncher& a = launchAndSettle();
        pressTools();
        TouchScript script(a.window());
        // The alert depends on a colour variant being on, so one is chosen first. The check on
        // numberSymColors below stops the test if the tap did not achieve that.
        script.tap(centreOnScreen(*column().variants[1]));
        a.store().waitUntilIdle();
        advance(0.5);
        ASSERT_GT(a.controls().numberSymColors, 1) << "a colour variant is on";
        // With no overlay up at this point, the one found later must come from the tap on the
        // solid's button.
        ASSERT_EQ(shownOverlay(a.window()), nullptr);
        const QImage before = frameOf(a);

        script.tap(centreOnScreen(*column().sphere));
        a.store().waitUntilIdle();
        advance(1);
        EXPECT_TRUE(a.paintView().properties().showSphere) << "the solid is shown all the same";
        // The solid is not refused: the screen drops the colour variant to 0, shows the solid and
        // tells the user about it in the alert.
        EXPECT_EQ(a.paintView().symmetry().colorVar, 0) << "in the plain variant";
        const PresentationOverlay* overlay = shownOverlay(a.window());
        ASSERT_NE(overlay, nullptr) << "the alert covers the screen";
        const QImage shown = frameOf(a);
        EXPECT_TRUE(shown.save(QString::fromStdString(mainScreenshot(std::string("no-sphere-alert-") + row.language + ".png"))));
        std::vector<std::string> texts;
        collectTexts(*overlay, texts);
        // The title and the message are the only labels found. The button's caption is read from
        // the alert's actions instead.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], row.title);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the message. Whatever follows it is not checked.
        EXPECT_EQ(texts[1].rfind(row.message, 0), 0u) << texts[1];
        // The cast is unchecked and relies on the overlay's owner being the alert's controller.
        // The null check covers a missing owner only.
        const auto* alert = static_cast<const AlertController*>(overlay->owner.get());
        ASSERT_NE(alert, nullptr);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0].title, "OK");
        const Size s = a.window().size();
        // The area is 200 by 80 points around the window's centre, 16000 pixels, so more than half
        // of them must have changed. In a window of 1024 by 768 it starts at (412, 344).
        EXPECT_GT(changedPixels(before, shown, { s.width / 2 - 100, s.height / 2 - 40, 200, 80 }), 8000)
            << "the box is drawn in the middle";

        // OK closes it; turning the solid off and on without a variant asks nothing.
        script.tap(centreOnScreen(*alert->buttonForAction(0)));
        advance(1);
        EXPECT_EQ(shownOverlay(a.window()), nullptr);
        // The solid is still on, so this tap turns it off and the next one turns it on again. The
        // first showing already put the variant back to 0, so the second has nothing to warn
        // about.
        script.tap(centreOnScreen(*column().sphere));
        advance(1);
        script.tap(centreOnScreen(*column().sphere));
        advance(1);
        EXPECT_TRUE(a.paintView().properties().showSphere);
        EXPECT_EQ(shownOverlay(a.window()), nullptr) << "no variant, no alert";
        // Destroys this round's app before the next row launches its own. The references taken
        // from it above are dead from here on.
        app.reset();
    }
}

// --- the solids' row

TEST_F(MainModeHostTest, TheSolidsRowOnThePenPanelChoosesEachSolid)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    // The solids carry the drawn pattern, so a stroke gives the frame comparisons below something
    // to tell apart.
    fingerStroke(script, { 150, 200 }, { 330, 330 });
    a.store().waitUntilIdle();
    pressTools();
    SphereMode& sphere = c().modeControls->sphereMode();
    script.tap(centreOnScreen(*column().sphere));
    a.store().waitUntilIdle();
    advance(1);
    ASSERT_TRUE(a.paintView().properties().showSphere);
    ASSERT_TRUE(c().sphereButtons);
    EXPECT_EQ(c().sphereButtons->alpha(), 1) << "the row shows with the solid";
    // The row that matches the current group opens at full alpha and the other seven at half.
    for (int row = 0; row < 8; ++row) {
        ASSERT_TRUE(sphere.sphereGroupButton(row));
        EXPECT_EQ(sphere.sphereGroupButton(row)->superview(), c().sphereButtons.get());
        EXPECT_EQ(sphere.sphereGroupButton(row)->alpha(), row == 3 ? 1.0 : 0.5) << "group 11 opens on 3*2, row " << row;
    }
    // Indexed by row, so the order must stay that of the buttons. The names also go into the
    // screenshots' file names, which is why row 3 is written without the asterisk of its symbol.
    const char* const names[] = { "m222", "332", "m332", "3m2", "432", "m432", "532", "m532" };
    QImage previous = frameOf(a);
    // Row 3 comes last because it is already chosen when the row opens. Tapping it first would
    // draw the same solid again, and the check for changed pixels would fail.
    for (int row : { 0, 1, 2, 4, 5, 6, 7, 3 }) {
        SCOPED_TRACE(names[row]);
        Button& button = *sphere.sphereGroupButton(row);
        script.tap(centreOnScreen(button));
        a.store().waitUntilIdle();
        advance(0.5);
        // The expected type and group come from the table itself, so this checks that a button
        // applies its own row, not that the table's values are right.
        EXPECT_EQ(a.paintView().properties().sphereType, SphereMode::kRows[std::size_t(row)].sphereType);
        EXPECT_EQ(a.paintView().symmetry().group, SphereMode::kRows[std::size_t(row)].group);
        for (int other = 0; other < 8; ++other)
            EXPECT_EQ(sphere.sphereGroupButton(other)->isSelected(), other == row) << other;
        EXPECT_EQ(button.alpha(), 1.0);
        const QImage shown = frameOf(a);
        EXPECT_GT(changedPixels(previous, shown, { 0, 0, 600, 768 }), 2000) << "another solid is drawn";
        EXPECT_TRUE(shown.save(QString::fromStdString(mainScreenshot(std::string("sphere-row-") + names[row] + ".png"))));
        // Each solid is compared with the one drawn just before it, not with the first frame.
        previous = shown;
    }
    script.tap(centreOnScreen(*column().sphere));
    advance(1);
    EXPECT_FALSE(a.paintView().properties().showSphere);
    // The row is faded out, not destroyed, so its alpha can still be read.
    EXPECT_EQ(c().sphereButtons->alpha(), 0) << "the row leaves with the solid";
}

// --- the grid button

TEST_F(MainModeHostTest, TheGridButtonShowsTheFundamentalRegionThroughTheToolsPage)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    fingerStroke(script, { 200, 200 }, { 330, 300 });
    a.store().waitUntilIdle();
    advance(0.5);
    pressTools();
    ToolController& tools = *c().menuPages->tools();
    Button& grid = *column().grid;
    // This frame is the base for both comparisons, with the column already open, so that only the
    // region's outline can make the canvas differ.
    const QImage off = frameOf(a);
    // Left of the fading welcome text.
    const Rect canvas { 0, 0, 280, 768 };

    script.tap(centreOnScreen(grid));
    advance(0.5);
    EXPECT_TRUE(grid.isSelected());
    EXPECT_TRUE(a.paintView().properties().showFunddamental);
    // One tap sets both flags, and the tools page stands for that pair with its first button. The
    // second stays off in both states.
    EXPECT_TRUE(a.paintView().properties().dimFunddamental);
    EXPECT_TRUE(tools.fund1()->isSelected()) << "the tools page shows the dimmed region as on";
    EXPECT_FALSE(tools.fund2()->isSelected());
    const QImage on = frameOf(a);
    EXPECT_GT(changedPixels(off, on, canvas), 500) << "the region's outline is drawn over the drawing";
    EXPECT_TRUE(on.save(QString::fromStdString(mainScreenshot("grid-on.png"))));

    script.tap(centreOnScreen(grid));
    advance(0.5);
    EXPECT_FALSE(grid.isSelected());
    EXPECT_FALSE(a.paintView().properties().showFunddamental);
    EXPECT_FALSE(tools.fund1()->isSelected());
    EXPECT_FALSE(tools.fund2()->isSelected());
    // A few stray pixels are allowed, but far fewer than the 500 that the outline must change.
    EXPECT_LT(changedPixels(off, frameOf(a), canvas), 50) << "the outline is gone";
}

// --- the geometry button, in the column while the column shows

TEST_F(MainModeHostTest, TheColumnsGeometryButtonSwitchesGeometryModeWhileTheColumnShows)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    pressTools();
    // The test holds its own share of the button, so it can still be examined after the column has
    // dropped it.
    const std::shared_ptr<Button> geo = c().geo;
    ASSERT_TRUE(geo);
    ASSERT_EQ(geo->superview(), c().toolColumn->columnView());
    EXPECT_EQ(geo->frame(), (Rect { 5, 340, 40, 40 }));
    EXPECT_DOUBLE_EQ(geo->alpha(), 0.5);

    script.tap(centreOnScreen(*geo));
    advance(0.3);
    EXPECT_TRUE(geo->isSelected());
    EXPECT_TRUE(a.paintView().properties().geometryMode);
    script.tap(centreOnScreen(*geo));
    advance(0.3);
    EXPECT_FALSE(a.paintView().properties().geometryMode);

    // The two taps before this switched the mode on and off again. This third one leaves it on, so
    // that closing the column has a mode to end.
    script.tap(centreOnScreen(*geo));
    advance(0.3);
    ASSERT_TRUE(a.paintView().properties().geometryMode);
    // The column is open, so this call closes it.
    pressTools();
    EXPECT_EQ(geo->superview(), nullptr) << "the button leaves with the column";
    EXPECT_FALSE(geo->isSelected());
    EXPECT_FALSE(a.paintView().properties().geometryMode) << "hiding the column ends geometry mode";
}

// --- the brush page and the column's brush buttons

TEST_F(MainModeHostTest, TheBrushPageAndTheColumnChooseTheSameBrush)
{
    AppLauncher& a = launchAndSettle();
    pressTools();
    PenBrushController* page = brushPage();
    ASSERT_NE(page, nullptr);
    TouchScript script(a.window());
    const auto& brushes = column().brushes;

    // The page's nib 3 reaches the engine and the column's nib button.
    c().commands->configure();
    advance(0.7);
    c().menuContainer->switchToBrush();
    advance(0.5);
    ASSERT_EQ(c().menuContainer->currentActive, MenuTabBrush);
    // Three numberings meet here: the button at index 2 is nib 3, and its tag 5 is the brush type
    // that the engine receives. The test checks each of them: the tag, nibType 3 and brushType 5.
    Button& nib3 = *page->brushButton(2);
    ASSERT_EQ(nib3.tag, 5);
    script.tap(centreOnScreen(nib3));
    EXPECT_EQ(a.paintView().properties().brushType, 5);
    EXPECT_EQ(c().nibType, 3);
    EXPECT_EQ(page->selbrush().get(), &nib3);
    // The column has a single button for all nibs, at index 2, so it lights up whichever nib the
    // page chose.
    EXPECT_TRUE(brushes[2]->isSelected());
    EXPECT_EQ(brushes[2]->alpha(), 1.0);
    c().menuContainer->hideMe();
    advance(1);

    // Column brush 1 twice: on, then no brush; the page follows both times.
    script.tap(centreOnScreen(*brushes[0]));
    EXPECT_EQ(a.paintView().properties().brushType, 1);
    EXPECT_TRUE(brushes[0]->isSelected());
    EXPECT_FALSE(brushes[2]->isSelected());
    EXPECT_EQ(page->selbrush(), nullptr) << "the page has no nib chosen";
    script.tap(centreOnScreen(*brushes[0]));
    EXPECT_EQ(a.paintView().properties().brushType, 0);
    EXPECT_FALSE(brushes[0]->isSelected());
    EXPECT_EQ(brushes[0]->alpha(), 0.5);

    // A tap on the column's nib chooses nib 3 again, and the page shows it.
    script.tap(centreOnScreen(*brushes[2]));
    EXPECT_EQ(a.paintView().properties().brushType, 5);
    EXPECT_EQ(page->selbrush().get(), &nib3) << (page->selbrush() ? page->selbrush()->tag : -1);
}

// --- the nib drag on the real column

// Offsets from the touch-down in root-view points; the angle in degrees.
struct NibRow {
    const char* name;
    Point offset;
    // False for a drag too short to count as turning. Then no preview is expected and the angle
    // must stay as it was.
    bool turns;
    int degrees;
    // The preview counts the angle from the left and upwards, so it shows 180 minus the degrees,
    // brought into one turn: 172 gives 8°, and -150 gives 330, shown as -30°.
    const char* label;
};

TEST_F(MainModeHostTest, DraggingTheColumnsNibTurnsTheNibInSteps)
{
    AppLauncher& a = launchAndSettle();
    pressTools();
    PenToolCommands& pen = c().modeControls->penTools();
    auto nib = column().brushes[2];
    ASSERT_NE(dynamic_cast<NibButton*>(nib.get()), nullptr);
    // Whole coordinates keep the offsets exact. The two rows at the ring's edge lie 83.60 and
    // 83.73 points from the start, so a small shift could move one across it.
    const Point start { std::round(centreOnScreen(*nib).x), std::round(centreOnScreen(*nib).y) };
    TouchScript script(a.window());
    // The angle is that of the offset, with y pointing down. Inside the ring it snaps to 15
    // degrees: (-60, -40) lies at -146.3 and becomes -150, and (-83, 10) at 173.1 becomes 180.
    // Outside it is rounded to whole degrees: (-83, 11) at 172.5 becomes 172, and (-3, 200) at
    // 90.9 becomes 91.
    const NibRow rows[] = {
        { "ten points: no turn", { -10, 0 }, false, 0, "" },
        { "down 80: a quarter turn", { 0, 80 }, true, 90, "90°" },
        { "near: 15-degree steps", { -60, -40 }, true, -150, "-30°" },
        { "just inside the near ring", { -83, 10 }, true, 180, "0°" },
        { "just outside: whole degrees", { -83, 11 }, true, 172, "8°" },
        { "100 points, 7 degrees below the left", { -99, 12 }, true, 173, "7°" },
        { "200 down, far beyond the button", { -3, 200 }, true, 91, "89°" },
    };
    // Holds the angle expected after each row. It starts as the engine's own value and changes
    // only in rows that turn, so the first row proves that ten points leave the angle alone.
    float angle = a.paintView().properties().kalialpha;
    for (const NibRow& row : rows) {
        SCOPED_TRACE(row.name);
        script.fingerDown(1, start);
        advance(0.02);
        // The nib is chosen on touch-down, before it is known whether a drag or a tap follows.
        EXPECT_TRUE(nib->isSelected()) << "touch-down chooses the nib";
        EXPECT_EQ(a.paintView().properties().brushType, 3);
        // The finger passes the halfway point first, as a real drag would, and each step gets a
        // moment to be handled.
        script.fingerMove(1, start + row.offset * 0.5);
        advance(0.02);
        script.fingerMove(1, start + row.offset);
        advance(0.02);
        if (row.turns) {
            // The rows are in degrees, while the engine and the page's dial hold radians.
            angle = float(row.degrees * std::numbers::pi / 180);
            ASSERT_TRUE(pen.nibPreview());
            // As a sibling of the button, the preview can be drawn beyond the button's own frame.
            EXPECT_EQ(pen.nibPreview()->superview(), nib->superview()) << "the preview lies over the column";
            std::vector<std::string> texts;
            collectTexts(*pen.nibPreview(), texts);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], row.label);
            EXPECT_NEAR(brushPage()->ang, angle, 1e-5) << "the brush page's dial follows";
        }
        // Checked for rows that do not turn as well, against the angle left by the row before.
        EXPECT_NEAR(a.paintView().properties().kalialpha, angle, 1e-5);
        script.fingerUp(1, start + row.offset);
        advance(0.1);
        EXPECT_EQ(pen.nibPreview(), nullptr);
        EXPECT_EQ(static_cast<NibButton&>(*nib).size, 0) << "the touch area is back to the button";
        // From the second row on the nib is already chosen when the finger lands, and a tap would
        // switch it off. Type 3 after the release therefore shows that the drag was not taken for
        // a tap.
        EXPECT_EQ(a.paintView().properties().brushType, 3) << "neither a drag nor ten points is a tap";
    }
    // A tap on the chosen nib turns the brush off; the angle stays.
    script.tap(start);
    advance(0.1);
    EXPECT_EQ(a.paintView().properties().brushType, 0);
    EXPECT_FALSE(nib->isSelected());
    EXPECT_NEAR(a.paintView().properties().kalialpha, angle, 1e-5);
}

TEST_F(MainModeHostTest, ScreenshotOfTheColumnDuringANibDrag)
{
    AppLauncher& a = launchAndSettle();
    pressTools();
    auto nib = column().brushes[2];
    const Point start = centreOnScreen(*nib);
    // Passing null converts to window coordinates, which match the rendered frame. The rectangle
    // is taken before the drag starts, so it marks the button at rest.
    const Rect nibOnScreen = nib->convertRect(nib->bounds(), nullptr);
    const QImage before = frameOf(a);
    TouchScript script(a.window());
    script.fingerDown(1, start);
    advance(0.02);
    script.fingerMove(1, start + Point { -40, 60 });
    advance(0.02);
    script.fingerMove(1, start + Point { -70, 60 });
    advance(0.1);
    const QImage dragging = frameOf(a);
    // Both comparisons below use half of the nib's own area as their limit, so they hold for any
    // button size.
    const int area = int(nibOnScreen.size.width * nibOnScreen.size.height);
    EXPECT_GT(changedPixels(before, dragging, nibOnScreen), area / 2) << "the turned preview covers the nib";
    const Rect strip { nibOnScreen.origin.x - 150, 0, 200, a.window().size().height };
    EXPECT_TRUE(dragging.copy(int(strip.origin.x), 0, int(strip.size.width), int(strip.size.height))
                    .save(QString::fromStdString(mainScreenshot("nib-drag-column.png"))));
    script.fingerUp(1, start + Point { -70, 60 });
    advance(0.1);
    // The frame need not match the first one exactly: the touch-down chose the nib, so the button
    // itself now looks different. The limit leaves room for that but not for the preview.
    EXPECT_LT(changedPixels(before, frameOf(a), nibOnScreen), area / 2) << "the preview is gone";
}

// --- layers

TEST_F(MainModeHostTest, AStrokeStartsOnTheLayerTheColumnShows)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    const auto& layers = column().layers;
    // The layer button cycles; each stroke keeps the chosen layer.
    for (int expected : { 1, 2, 0 }) {
        script.tap(centreOnScreen(*c().layerButton));
        EXPECT_EQ(a.paintView().layerNumber(), expected);
        const int strokes = a.store().strokeCount();
        fingerStroke(script, { 200, 200 }, { 300, 260 });
        a.store().waitUntilIdle();
        EXPECT_EQ(a.store().strokeCount(), strokes + 1);
        EXPECT_EQ(a.paintView().layerNumber(), expected);
        EXPECT_TRUE(layers[std::size_t(expected)]->isSelected());
    }
    // An engine layer changed behind the buttons' back is put right by the next stroke.
    a.paintView().setLayer(2);
    fingerStroke(script, { 200, 300 }, { 300, 360 });
    a.store().waitUntilIdle();
    EXPECT_EQ(a.paintView().layerNumber(), 0) << "the selected layer button wins at the stroke's start";
}

TEST_F(MainModeHostTest, ThePhonesLayerButtonCyclesAndStaysChosen)
{
    AppLauncher& a = launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    ASSERT_TRUE(c().proActive) << "the phone starts with its tool panel";
    c().controlsBut.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.5);
    ASSERT_TRUE(c().toolColumn->column().phonePanel().buttonsAdded());
    // The phone keeps its single layer button at index 1 and leaves index 0 empty, so code that
    // walks the layers must allow for null.
    Button& layer = *column().layers[1];
    EXPECT_FALSE(column().layers[0]) << "the phone has one layer button";
    TouchScript script(a.window());
    // The first tap leads to 2, and five taps are enough to pass the wrap to 0 twice. The button
    // stays selected at full alpha on each layer.
    for (int expected : { 2, 0, 1, 2, 0 }) {
        script.tap(centreOnScreen(layer));
        EXPECT_EQ(a.paintView().layerNumber(), expected);
        EXPECT_TRUE(layer.isSelected());
        EXPECT_EQ(layer.alpha(), 1.0);
    }
    // A stroke keeps the phone's layer: its button says nothing about which.
    c().controlsBut.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.5);
    fingerStroke(script, { 120, 250 }, { 220, 380 });
    a.store().waitUntilIdle();
    EXPECT_EQ(a.store().strokeCount(), 1);
    // 0 is where the taps ended. The tablet's rule, that the selected button's index decides,
    // would give 1 here, because the phone's only button sits at index 1.
    EXPECT_EQ(a.paintView().layerNumber(), 0);
}

// --- local symmetry: the panel over the canvas takes its taps

struct LocalCase {
    // Used both as the ending of the test's name and in the screenshot's file name. It must be
    // unique and hold only letters, digits and underscores, as GoogleTest asks of parameter names.
    const char* name;
    Size window;
    AppLauncher::Layout layout;
};

// The shape chooser, wherever geometry mode put it.
const View* findChooser(const View& view)
{
    // Searches depth first and returns the first match, or null when there is none. Starting from
    // the root view, it finds the chooser under any parent.
    if (dynamic_cast<const GeoStrokeView*>(&view))
        return &view;
    for (const auto& sub : view.subviews())
        if (const View* found = findChooser(*sub))
            return found;
    return nullptr;
}

class LocalSymmetryOnScreen : public MainModeHostTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalSymmetryOnScreen, ThePanelsControlsAnswerTapsAndEditOffLetsOneDraw)
{
    {
        const LocalCase& t = GetParam();
        const bool phone = t.layout == AppLauncher::Layout::Phone;
        AppLauncher& a = launchAndSettle(t.window, t.layout);
        TouchScript script(a.window());
        LocalSymmetryPanel& local = c().modeControls->localSymmetry();
        if (phone) {
            // The symmetry box is reached through two buttons, and each wait lets the first one's
            // animation finish before the next tap goes by position.
            script.tap(centreOnScreen(*c().bulbBut.lock()));
            advance(1.5);
            script.tap(centreOnScreen(*c().symBut.lock()));
            advance(1.5);
        } else {
            pressTools();
        }
        ASSERT_TRUE(local.localSymmetryButton());
        if (phone)
            // The phone's button sits below the group box's lower edge, where
            // no finger reaches it (the box's height is the layout's): its action.
            local.localSymmetryButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        else
            script.tap(centreOnScreen(*local.localSymmetryButton()));
        advance(0.3);
        ASSERT_TRUE(local.isOn());
        // A reference, not a copy, so each later check through it sees what the last tap changed.
        const PaintViewProperties& p = a.paintView().properties();
        ASSERT_TRUE(p.localSymMode);
        if (phone) {
            // The group box covers the panel's place: it closes as a person would close it.
            script.tap(centreOnScreen(*c().symBut.lock()));
            advance(1.5);
        }
        EXPECT_TRUE(p.localSymEdit);
        const QImage shot = frameOf(a);
        EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot(std::string("local-symmetry-") + t.name + ".png"))));

        // Mirror and rotation share one flag. Mirror is tapped first to set it, so that the false
        // after the rotation button is a real change.
        script.tap(centreOnScreen(*local.localSymMir()));
        EXPECT_TRUE(p.localSymMir) << "the mirror button";
        script.tap(centreOnScreen(*local.localSymRot()));
        EXPECT_FALSE(p.localSymMir) << "the rotation button";
        // The order slider's thumb, dragged to the right end.
        Slider& order = *local.localSymSlider();
        const Rect track = order.convertRect(order.bounds(), nullptr);
        // The thumb's place along the track as a fraction from 0 to 1: a value midway between
        // minimum and maximum gives 0.5. The drag must begin on the thumb, and it ends 40 points
        // beyond the track so that the value stops at its maximum.
        const double at = (order.value() - order.minimumValue()) / (order.maximumValue() - order.minimumValue());
        script.drag({ track.origin.x + track.size.width * at, track.center().y },
                    { track.origin.x + track.size.width + 40, track.center().y }, 6);
        EXPECT_EQ(p.localSymN, 32) << "the order slider";
        if (!phone) {
            script.tap(centreOnScreen(*local.localMagnetBut()));
            EXPECT_FALSE(p.localSymSnap) << "the magnet button";
        }
        script.tap(centreOnScreen(*local.localEditBut()));
        // While editing is on, touches on the canvas belong to the symmetry. It has to be off
        // before the stroke below can draw.
        EXPECT_FALSE(p.localSymEdit) << "the edit button";

        // With Edit off a stroke draws, its copies around the centre.
        const QImage before = frameOf(a);
        const Point from = phone ? Point { 100, 300 } : Point { 300, 300 };
        fingerStroke(script, from, from + Point { 60, 40 });
        a.store().waitUntilIdle();
        advance(0.2);
        // The copies around the centre are part of the one stroke and are not counted on their
        // own.
        EXPECT_EQ(a.store().strokeCount(), 1);
        EXPECT_GT(changedPixels(before, frameOf(a), { 0, 0, double(before.width()), double(before.height()) }), 200);

        if (!phone) {
            // The close button: the panel leaves and the mode ends.
            View* panel = local.localSymView().get();
            ASSERT_TRUE(panel);
            // The close button is recognised by its frame within the panel, so moving it there
            // means changing this rectangle too. If none matches, the point stays at (0, 0), the
            // tap misses and the checks below fail.
            Point close {};
            for (const auto& sub : panel->subviews())
                if (auto* b = dynamic_cast<Button*>(sub.get()); b && sub->frame() == Rect { 490, -5, 40, 40 })
                    close = centreOnScreen(*b);
            script.tap(close);
            EXPECT_FALSE(local.isOn());
            EXPECT_FALSE(p.localSymMode);
        } else {
            local.localSymmetryButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            EXPECT_FALSE(p.localSymMode) << "the phone's button closes the panel";
        }
    }
}

// Runs the same test in three windows. The two tablet cases differ only in orientation, and the
// phone takes its own branches in the test.
INSTANTIATE_TEST_SUITE_P(Layouts, LocalSymmetryOnScreen,
                         ::testing::Values(LocalCase { "tablet", { 1024, 768 }, AppLauncher::Layout::Tablet },
                                           LocalCase { "portrait", { 768, 1024 }, AppLauncher::Layout::Tablet },
                                           LocalCase { "phone", { 320, 667 }, AppLauncher::Layout::Phone }),
                         [](const auto& info) { return std::string(info.param.name); });

// --- explanations and Home: pages not built yet show dimmed

TEST_F(MainModeHostTest, HomeAndTheLocalExplanationAnswerTheirTaps)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    pressTools();
    // Home in the column opens the tutorial book.
    auto home = c().HomeButton.lock();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->superview(), c().toolColumn->columnView());
    EXPECT_TRUE(home->isEnabled());
    EXPECT_DOUBLE_EQ(home->alpha(), 1);
    const QImage shown = frameOf(a);
    const Rect place = home->convertRect(home->bounds(), nullptr);
    // Hiding the button and comparing its rectangle proves that it was really drawn there, which
    // its alpha and enabled state alone do not show. It is shown again before the test goes on.
    home->setHidden(true);
    EXPECT_GT(changedPixels(shown, frameOf(a), place), 20) << "the button is visible";
    home->setHidden(false);

    LocalSymmetryPanel& local = c().modeControls->localSymmetry();
    script.tap(centreOnScreen(*local.localSymmetryButton()));
    ASSERT_TRUE(local.isOn());
    // The local symmetry's explanation button opens its pop-up.
    Button* explain = nullptr;
    // Like the close button, this one is found by its frame in the panel. The pointer stays null
    // when nothing matches, and the test then stops before the tap.
    for (const auto& sub : local.localSymView()->subviews())
        if (auto* b = dynamic_cast<Button*>(sub.get()); b && sub->frame() == Rect { 10, 10, 40, 40 })
            explain = b;
    ASSERT_NE(explain, nullptr);
    EXPECT_TRUE(explain->isEnabled());
    // Half alpha is how a dimmed button looks, so the value must be above it.
    EXPECT_GT(explain->alpha(), 0.5);
    script.tap(centreOnScreen(*explain));
    advance(0.4);
    EXPECT_TRUE(c().help->explanations().inHypExplain());
}

// --- geometry mode: switching it off ends the shape's editing

TEST_F(MainModeHostTest, SwitchingGeometryModeOffTakesTheShapesHandlesAndChooserAway)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    pressTools();
    const std::shared_ptr<Button> geo = c().geo;
    ASSERT_TRUE(geo);
    // Three frames are kept: before the shape, while it is edited and after the mode ends.
    // Comparing the last with each of the others tells the handles' removal apart from the loss of
    // the line itself.
    const QImage empty = frameOf(a);
    script.tap(centreOnScreen(*geo));
    advance(0.3);
    ASSERT_TRUE(a.paintView().properties().geometryMode);
    // Close the column so that the stroke lies on open canvas.
    fingerStroke(script, { 200, 200 }, { 500, 420 }, 12);
    a.store().waitUntilIdle();
    advance(0.5);
    // geometryMode says that the button's mode is on, while geomode says that a shape is being
    // edited. Switching off must clear both.
    ASSERT_TRUE(a.paintView().properties().geomode) << "the line is edited";
    ASSERT_TRUE(findChooser(*a.window().rootView()));
    const QImage editing = frameOf(a);

    script.tap(centreOnScreen(*geo));
    a.store().waitUntilIdle();
    advance(0.5);
    EXPECT_FALSE(a.paintView().properties().geometryMode);
    EXPECT_FALSE(a.paintView().properties().geomode);
    EXPECT_FALSE(findChooser(*a.window().rootView())) << "the chooser leaves the screen";
    const QImage after = frameOf(a);
    EXPECT_TRUE(after.save(QString::fromStdString(mainScreenshot("geometry-mode-off.png"))));
    EXPECT_GT(changedPixels(editing, after, { 0, 0, 700, 768 }), 50) << "the handles are gone";
    EXPECT_GT(changedPixels(empty, after, { 0, 0, 700, 768 }), 50) << "the line stays";
    // Leaving the mode keeps the line as a finished stroke, neither dropped nor stored twice.
    EXPECT_EQ(a.store().strokeCount(), 1);
}

// --- the egg: outside its dated window the column has no egg button, so the
// test sends what the button sends, through the column's host

TEST_F(MainModeHostTest, TheEggReachesTheRendererOnASolidAndItsDensityTheGroupFile)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    fingerStroke(script, { 150, 200 }, { 450, 500 });
    a.store().waitUntilIdle();
    pressTools();
    script.tap(centreOnScreen(*column().sphere));
    a.store().waitUntilIdle();
    advance(1);
    ASSERT_TRUE(c().sphereActive);
    const QImage solid = frameOf(a);

    c().toolColumn->toolAction(ToolAction::Egg);
    a.store().waitUntilIdle();
    advance(1);
    // The egg's first use explains it; the pop-up's close button puts it away.
    ASSERT_TRUE(c().help->explanations().inHypExplain());
    // The pop-up would otherwise lie over the frame taken below and spoil the comparison with the
    // solid.
    c().help->explanations().returnFromHypExplain();
    advance(0.5);
    EXPECT_TRUE(c().reallyEgg()) << "the renderer reads the screen's flag";
    EXPECT_TRUE(c().sphereActive) << "the solid stays";
    const QImage egg = frameOf(a);
    EXPECT_TRUE(egg.save(QString::fromStdString(mainScreenshot("egg-on-a-solid.png"))));
    EXPECT_GT(changedPixels(solid, egg, { 0, 0, 680, 768 }), 500) << "the solid's pattern lies on the egg";

    c().toolColumn->toolAction(ToolAction::EggGrid);
    EXPECT_TRUE(c().modeControls->sphereMode().eggDoubleDense());
    // The doubling is held in two places, the sphere mode and the store, and one action has to
    // reach both.
    EXPECT_TRUE(a.store().eggDoubleDense) << "the group file's writer holds the doubling";

    // Without the solid the plane pattern goes on the egg, its density in steps.
    c().toolColumn->toolAction(ToolAction::Egg);
    script.tap(centreOnScreen(*column().sphere));
    a.store().waitUntilIdle();
    advance(1);
    ASSERT_FALSE(c().sphereActive);
    c().toolColumn->toolAction(ToolAction::Egg);
    // No waiting is needed from here on, because the checks read plain values and compare no
    // frames.
    EXPECT_EQ(a.paintView().properties().sphereType, 4);
    EXPECT_TRUE(c().reallyEgg());
    // The same action does a different job without a solid: it steps the density number instead of
    // switching the doubling.
    c().toolColumn->toolAction(ToolAction::EggGrid);
    EXPECT_EQ(a.store().eggRodureN, 11) << "the group file's writer holds the density";
}

} // namespace
} // namespace rodozidi::test
