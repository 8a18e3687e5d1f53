// The egg export panel: the darker/lighter arithmetic, the square picture
// cut to what the texture holds, the selection and the backdrop the egg view
// shows, export and closing, and the port on both real engines.
#include "PanelTestKit.h"

#include "export/EggExportPanel.h"
#include "platform/Button.h"
#include "platform/Slider.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

::testing::AssertionResult near(const Color& got, const Color& want)
{
    // The tolerance applies to each channel, alpha included, because mixing in float need not give
    // exactly the decimals written in the tests.
    const float e = 1e-6f;
    if (std::abs(got.r - want.r) <= e && std::abs(got.g - want.g) <= e && std::abs(got.b - want.b) <= e
        && std::abs(got.a - want.a) <= e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                         << ") instead of (" << want.r << ", " << want.g << ", " << want.b << ", "
                                         << want.a << ")";
}

} // namespace

// Below zero a channel is scaled towards 0 by 1 + v, above zero it moves towards 1 by v of the
// remaining distance. Red (1, 0, 0) at 0.5 keeps its 1 and raises each 0 to 0 + (1 - 0) * 0.5 =
// 0.5; black at 0.75 becomes 0.75 grey. Alpha stays as in the table.
TEST(EggColours, TheSliderDarkensToBlackAndLightensToWhiteFromTheTable)
{
    for (const Color& table : kEggColourTable) {
        EXPECT_TRUE(near(eggAdjustedColour(table, -1), { 0, 0, 0, table.a }));
        EXPECT_TRUE(near(eggAdjustedColour(table, 1), { 1, 1, 1, table.a }));
        EXPECT_EQ(eggAdjustedColour(table, 0), table) << "exactly the table at 0";
    }
    struct Case {
        int index;
        float v;
        Color expected;
    };
    const Case cases[] = {
        { 8, 0.5f, { 1, 0.5f, 0.5f, 1 } },       // red, half lighter
        { 1, -0.5f, { 0.2f, 0, 0, 1 } },         // dark red, half darker
        { 7, 0.25f, { 0.625f, 0.625f, 0.625f, 1 } },
        { 11, -0.25f, { 0.75f, 0.6f, 0, 1 } },
        { 0, 0.75f, { 0.75f, 0.75f, 0.75f, 1 } }, // black lightens too
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(eggAdjustedColour(kEggColourTable[static_cast<size_t>(c.index)], c.v), c.expected))
            << c.index << " at " << c.v;
    // Pins the two ends of grey to their places, since the tests and the panel address colours by
    // index.
    EXPECT_EQ(kEggColourTable[0], Color::black());
    EXPECT_EQ(kEggColourTable[14], Color::white());
}

TEST(EggSquare, ThePictureIsCutToTheLargestSquareTheTextureHolds)
{
    struct Case {
        int width, height, side;
    };
    // The side is the smallest of width, height and 3072. So 5000 x 4000 gives 3072, 1280 x 2668
    // gives 1280, and 2048 x 2048 is not enlarged.
    const Case cases[] = {
        { 2048, 2048, 2048 }, { 3072, 3072, 3072 }, { 4096, 3072, 3072 },
        { 1280, 2668, 1280 }, { 5000, 4000, 3072 }, { 1, 1, 1 },
    };
    for (const Case& c : cases) {
        RGBAImage image { c.width, c.height, std::vector<uint8_t>(static_cast<size_t>(c.width) * c.height * 4, 0) };
        image.pixels[0] = 200; // top-left pixel marked
        const RGBAImage square = eggSquare(image);
        EXPECT_EQ(square.width, c.side) << c.width << " x " << c.height;
        EXPECT_EQ(square.height, c.side) << c.width << " x " << c.height;
        ASSERT_TRUE(square.valid());
        EXPECT_EQ(square.pixels[0], 200) << "cut from the top-left";
    }
    // An empty image comes back as an invalid one, which callers test with valid().
    EXPECT_FALSE(eggSquare({}).valid());
}

namespace {

// Panel tests with the egg view switched on, so that the ordinary picture export is diverted to
// the egg panel.
class EggPanel : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        withEngine();
        exportHost.egg = true;
    }
    // Dereferences without a check, so a test has to open the panel first.
    EggExportPanel& panel() { return *panels->eggPanel(); }
    // The picture export with the egg view on opens the panel.
    void openByPicture()
    {
        // False because the call opened the panel instead of delivering a picture. The clock then
        // runs past the fade so that tests start from a settled panel.
        EXPECT_FALSE(commands.postToOther());
        advance(EggExportPanel::kFade + 0.1);
    }
    // The value is set before the event is sent, so the handler reads the new position.
    void slide(float v)
    {
        panel().slider()->setValue(v);
        panel().slider()->sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    // The buttons lie in one list, seven to a row: row 1, column 1 is index 1 * 7 + 1 = 8, the red
    // one. The colour table ends at index 20, and index 21 is the transparent button.
    Button& tableButton(int row, int column) { return *panel().buttons()[static_cast<size_t>(row * 7 + column)]; }
};

} // namespace

TEST_F(EggPanel, TheFirstOpeningSelectsBlackAndTheEggShowsIt)
{
    openByPicture();
    ASSERT_NE(panels->eggPanel(), nullptr);
    EXPECT_EQ(exportHost.eggPanels, 1);
    EXPECT_TRUE(sharedFile(PhotoShareHelper::kImageFileName).empty()) << "nothing written yet";
    EXPECT_TRUE(panel().isOpen());
    EXPECT_DOUBLE_EQ(panel().panel()->alpha(), 1);
    EXPECT_EQ(panel().panel()->frame(), (Rect { 260, 20, 400, 400 }));
    ASSERT_EQ(panel().buttons().size(), 22u);
    EXPECT_EQ(panel().selected(), panel().buttons()[0].get());
    // The border width is the mark of selection: 3 for the chosen button, 1 for the others.
    for (size_t i = 0; i < panel().buttons().size(); ++i)
        EXPECT_EQ(panel().buttons()[i]->borderWidth(), i == 0 ? 3 : 1) << i;
    // Index 20 is the far corner of the colour grid. It ends at y = 160 + 45 = 205, and the wide
    // transparent button starts 5 below it.
    EXPECT_EQ(tableButton(2, 6).frame(), (Rect { 330, 160, 45, 45 }));
    EXPECT_EQ(panel().buttons()[21]->frame(), (Rect { 30, 210, 195, 45 }));
    EXPECT_EQ(panel().exportButton()->frame(), (Rect { 30, 330, 160, 40 }));
    EXPECT_EQ(egg->lastBackdrop(), Color::black());
    EXPECT_GT(egg->relayouts, 0);
}

TEST_F(EggPanel, TheSliderRecolorsTheTableButNeverTheTransparentButton)
{
    openByPicture();
    // convertPoint with nullptr turns the button's centre into screen coordinates, which the
    // scripted tap needs.
    script->tap(tableButton(1, 1).convertPoint(tableButton(1, 1).bounds().center(), nullptr)); // red
    EXPECT_EQ(panel().selected(), &tableButton(1, 1));
    EXPECT_EQ(egg->lastBackdrop(), Color(1, 0, 0, 1));
    // The order matters: at -1 the table buttons are all black and at 1 all white, so the later
    // values come out right only if each colour is computed from the table and not from what the
    // button showed before.
    for (float v : { -1.0f, 1.0f, 0.5f, 0.0f }) {
        slide(v);
        for (int i = 0; i < kEggColourCount; ++i)
            EXPECT_TRUE(near(*panel().buttons()[static_cast<size_t>(i)]->backgroundColor(),
                             eggAdjustedColour(kEggColourTable[static_cast<size_t>(i)], v)))
                << i << " at " << v;
        EXPECT_EQ(*panel().buttons()[21]->backgroundColor(), kEggTransparent);
        EXPECT_TRUE(near(egg->lastBackdrop(), eggAdjustedColour({ 1, 0, 0, 1 }, v))) << "the egg follows at " << v;
    }
    slide(0.5f);
    savePanelShot(screen(), "egg_panel_tablet.png");
    const QImage shot = screen();
    // The lightened red button and the selected frame on the black panel.
    const Rect red = tableButton(1, 1).convertRect(tableButton(1, 1).bounds(), nullptr);
    // Half lighter red has 0.5 in green and blue, 127.5 of 255, hence 128 with a small tolerance.
    EXPECT_TRUE(colorNear(shot, red.midX(), red.midY(), { 255, 128, 128, 255 }, 3));
    // One point inside the edge still falls within the selected button's border of 3.
    EXPECT_TRUE(colorNear(shot, red.minX() + 1, red.midY(), { 255, 255, 255, 255 }, 10));
    // On the panel, whose corner is at (260, 20), this is (180, 380), just below the export button
    // that ends at 370.
    EXPECT_TRUE(colorNear(shot, 440, 400, { 0, 0, 0, 255 }, 3));
}

TEST_F(EggPanel, ExportingRendersTheChosenColourAtTheTexturesOwnSize)
{
    openByPicture();
    tableButton(1, 1).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    slide(0.5f);
    script->tap(panel().exportButton()->convertPoint(panel().exportButton()->bounds().center(), nullptr));
    EXPECT_FALSE(panel().isOpen()) << "gone at once, no fade";
    // The export completes later than the tap, so the rendered colours and the offered picture are
    // read after this.
    finishExport();
    ASSERT_EQ(egg->rendered.size(), 1u);
    EXPECT_TRUE(near(egg->rendered[0], { 1, 0.5f, 0.5f, 1 }));
    EXPECT_EQ(egg->lastBackdrop(), Color::black());
    const QImage out = offeredPicture();
    EXPECT_EQ(out.size(), QSize(2048, 2048)) << "no 3072 square out of a 2048 texture";
    EXPECT_TRUE(colorNear(out, 10, 10, { 255, 128, 128, 255 }, 1));
    const auto decoded = decodePng(sharedFile(PhotoShareHelper::kImageFileName));
    ASSERT_TRUE(decoded && decoded->description);
    // The bare descriptor without strokes or group: the exported egg carries no drawing.
    EXPECT_EQ(*decoded->description, "P4m;0");

    // The transparent button hands its clear colour on.
    panels->specialForEggs();
    advance(0.5);
    EXPECT_EQ(egg->lastBackdrop(), Color(1, 0.5f, 0.5f, 1)) << "the selection comes back on the egg";
    panel().buttons()[21]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The next texture is wider than high, 4096 x 3072, so the export has to cut it to 3072 x
    // 3072.
    egg->side = 4096;
    egg->height = 3072;
    ASSERT_TRUE(panel().eggOpaque());
    finishExport();
    EXPECT_EQ(egg->rendered.back(), kEggTransparent);
    const QImage clear = offeredPicture();
    EXPECT_EQ(clear.size(), QSize(3072, 3072));
    // Converted to a format with alpha first, so the check does not depend on how the picture was
    // decoded.
    EXPECT_EQ(qAlpha(clear.convertToFormat(QImage::Format_ARGB32).pixel(5, 5)), 0);
}

TEST_F(EggPanel, ClosingFadesOutAndKeepsTheChoiceForTheNextOpening)
{
    openByPicture();
    tableButton(0, 3).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    slide(-0.5f);
    script->tap(panel().panel()->convertPoint({ 365, 26 }, nullptr)); // the cross
    EXPECT_TRUE(panel().isOpen()) << "still fading";
    advance(EggExportPanel::kFade + 0.1);
    EXPECT_FALSE(panel().isOpen());
    // Closing puts the egg back on black, though the panel remembers the button and slider for the
    // next opening.
    EXPECT_EQ(egg->lastBackdrop(), Color::black());
    EXPECT_TRUE(egg->rendered.empty());

    panels->specialForEggs();
    // alpha() already gives the end value while the fade is still running.
    EXPECT_DOUBLE_EQ(panel().panel()->alpha(), 1) << "animating in";
    advance(EggExportPanel::kFade + 0.1);
    EXPECT_EQ(panel().selected(), &tableButton(0, 3));
    EXPECT_FLOAT_EQ(panel().slider()->value(), -0.5f);
    EXPECT_TRUE(near(egg->lastBackdrop(), { 0, 0, 0.2f, 1 }));

    // Shown again while fading out: the panel stays and the egg keeps its colour.
    panel().returnFromEggExport();
    // Stops partway through the fade, while the panel still counts as open.
    advance(0.1);
    panels->specialForEggs();
    // Long enough for the abandoned fade to have ended; if its completion still ran, it would
    // close the reopened panel.
    advance(1.0);
    EXPECT_TRUE(panel().isOpen());
    EXPECT_TRUE(near(egg->lastBackdrop(), { 0, 0, 0.2f, 1 }));
}

TEST_F(EggPanel, OnAPhoneThePanelIsShiftedThenScaled)
{
    host.phone = true;
    // The fixture has already built panels for the larger screen, so they are built again after
    // the phone flag is set.
    makePanels();
    openByPicture();
    const Rect onScreen = panel().panel()->convertRect(panel().panel()->bounds(), nullptr);
    // Translation first, then the scale about the centre (460, 220).
    EXPECT_NEAR(onScreen.width(), 400 * EggExportPanel::kPhoneScale, 1e-9);
    // The frame is 400 wide from (260, 20), so its centre is (460, 220). The shift of (-500, -50)
    // is scaled along with the panel; unscaled it would put the centre at x = -40, off the screen.
    EXPECT_NEAR(onScreen.midX(), 460 - 500 * EggExportPanel::kPhoneScale, 1e-9);
    EXPECT_NEAR(onScreen.midY(), 220 - 50 * EggExportPanel::kPhoneScale, 1e-9);
    EXPECT_GE(onScreen.minX(), 0);
    EXPECT_LE(onScreen.maxX(), 320) << "within the phone's canvas";
    savePanelShot(screen().copy(0, 0, 320, 667), "egg_panel_phone.png");
}

namespace {
class EggEngines : public PanelFixture, public ::testing::WithParamInterface<EngineKind> {};
} // namespace

TEST_P(EggEngines, TheEnginePortGivesASquareOrNothing)
{
    withEngine(GetParam(), false);
    // The port is given a function and asks it for the view, which belongs to the rig; the rig has
    // to live as long as the port is used.
    auto port = paintViewEggPort([this] { return static_cast<MyPaintViewProt*>(rig->view.get()); });
    port->setBackColor({ 0, 1, 0, 1 });
    port->relayout();
    const RGBAImage picture = eggSquare(port->eggImage({ 0, 1, 0, 1 }));
    // The old engine has no egg picture, and the port answers with an invalid image that
    // eggSquare() passes on.
    if (GetParam() == EngineKind::Legacy) {
        EXPECT_FALSE(picture.valid()) << "no egg view without the Metal-like engine";
        return;
    }
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width, picture.height);
    EXPECT_LE(picture.width, kEggPictureSide);
    // The corner is the backdrop.
    EXPECT_EQ(picture.pixels[1], 255);
    // Pixels are four bytes in the order red, green, blue, alpha, so 1 and 3 are the green and
    // alpha of the top-left pixel.
    EXPECT_EQ(picture.pixels[3], 255);
    // A port built without a view function gives an invalid image instead of failing.
    EXPECT_EQ(paintViewEggPort({})->eggImage({ 0, 0, 0, 1 }).valid(), false);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EggEngines, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);
