// The presets panel: what setup builds (162 colour buttons and the other
// groups), the palette values and the page geometry, snapping and paging of
// the colour scroller, and what each preset writes, in order, to the main
// screen, the pen state and the dynamic pen.
#include "MenuTestSupport.h"

#include "menus/PresetView.h"
#include "menus/StrokeButton.h"
#include "platform/UserDefaults.h"
#include "platform/ViewRenderer.h"

#include <cmath>

namespace rodozidi {
namespace {

using Log = std::vector<std::string>;

// Fixture for the panel tests: a fresh in-memory settings store for each test, a recording host
// that logs the calls it gets, and a panel made on demand by build(). Tests change the host or the
// stored settings first and then build, because the panel reads both while it is being made.
class Presets : public test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Runs after the base set-up and replaces the standard store, so a "force" value written
        // by one test can't reach the next.
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the memory store goes before the base class tears
        // down.
        UserDefaults::installStandard(nullptr);
        MenuTest::TearDown();
    }
    // Makes a landscape panel at the origin. The force flag must be stored before create, since
    // the placing of the size buttons depends on it. Clearing the log afterwards leaves only what
    // the test itself triggers, so tests can compare the whole log.
    void build(bool force = true)
    {
        UserDefaults::standard().setBool("force", force);
        panel = PresetView::create(&host, { 0, 0 }, false);
        host.log.clear();
    }
    // A position counts through colbutarr: 0 is white, 1 is black, and colour i of page p (pages
    // from 1) sits at 2 + 10 * (p - 1) + i. A button without a background reads as clear, which
    // then fails the alpha check in expectColour.
    Color colourAt(std::size_t position) const
    {
        return panel->colbutarr.at(position)->backgroundColor().value_or(Color::clear());
    }
    // Sends the event straight to the button's actions without any hit testing, so buttons
    // scrolled out of view can be tapped too.
    void tap(const std::shared_ptr<Button>& button) { button->sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    // Finds the button by its place, with tags counting from 1, and not by its present tag. A test
    // may therefore overwrite a tag and still reach the button. Tag 0 would wrap to a huge index
    // and make at() throw.
    Button& penButton(int tag) { return *panel->penbutarr.at(static_cast<std::size_t>(tag - 1)); }

    // Declared before panel, so it is destroyed after it: the panel keeps writing to the host it
    // was given in build().
    test::RecordingPresetHost host;
    std::shared_ptr<PresetView> panel;
};

// Border of the chosen pen, theme or gradient button. A chosen colour button gets a white border
// instead; kPlain is the unchosen border for all four groups.
constexpr Color kChosen { 0.3f, 0.8f, 1.0f, 1 };
constexpr Color kPlain = Color::grey(0.5f);

// Compares with a tolerance because the wanted values are fractions such as 1/9 or 224/255, which
// are rounded on their way into a Color. Alpha has to be exactly 1.
void expectColour(Color got, RGBA want)
{
    EXPECT_NEAR(got.r, want.r, 1e-6);
    EXPECT_NEAR(got.g, want.g, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_EQ(got.a, 1);
}

TEST_F(Presets, SetupBuildsEveryGroup)
{
    build();
    // White and black plus 16 pages of 10 colours: 2 + 160 = 162.
    EXPECT_EQ(panel->colbutarr.size(), 162U);
    EXPECT_EQ(panel->palcount, 16);
    EXPECT_EQ(panel->penbutarr.size(), 13U);
    EXPECT_EQ(panel->themebutarr.size(), 3U);
    EXPECT_EQ(panel->strokebutarr.size(), 7U);
    EXPECT_EQ(panel->specialbutarr.size(), 3U);
    EXPECT_EQ(panel->colorView->subviews().size(), 16U);
    EXPECT_EQ(panel->colorView->contentSize(), (Size { 2890, 50 }));
    // The last pen button starts at 10 + 50 * 12 = 610 and ends at 655, so it fits inside the 680
    // points of content.
    EXPECT_EQ(panel->penView->contentSize(), (Size { 680, 50 }));
    // White, then black (999), then the pages.
    EXPECT_EQ(panel->colbutarr[0]->tag, 0);
    // The tag, not the place in the array, sets black apart from the numbered colours.
    EXPECT_EQ(panel->colbutarr[1]->tag, 999);
    expectColour(colourAt(0), { 1, 1, 1 });
    expectColour(colourAt(1), { 0, 0, 0 });
    expectColour(colourAt(2), { 1, 0, 0 });
    // The last position is page 16, colour 9: 2 + 10 * 15 + 9 = 161.
    expectColour(colourAt(161), { 18 / 255.0, 5 / 255.0, 62 / 255.0 });
    // Every button of every group fires on a tap.
    for (const auto* group : { &panel->colbutarr, &panel->penbutarr, &panel->themebutarr, &panel->specialbutarr })
        for (const auto& button : *group)
            EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 1);
    for (std::size_t n = 0; n < 7; ++n) {
        EXPECT_EQ(panel->strokebutarr[n]->tag, static_cast<int>(n) + 1);
        EXPECT_EQ(panel->strokebutarr[n]->type, static_cast<int>(n) + 1);
        EXPECT_EQ(panel->strokebutarr[n]->frame(), (Rect { 10 + 60.0 * static_cast<double>(n), 0, 50, 50 }));
    }
    for (std::size_t n = 0; n < 13; ++n)
        EXPECT_EQ(panel->penbutarr[n]->frame(), (Rect { 10 + 50.0 * static_cast<double>(n), 2, 45, 45 }));
}

TEST_F(Presets, PaletteValuesPageByPage)
{
    build();
    // Pages count from 1 here and colours from 0. The copying test further down counts its pages
    // from 0, as pageInView() does.
    struct Case {
        int page;
        int index;
        RGBA colour;
    };
    // Ten colours spread evenly from one end to the other have nine steps between them. Page 2
    // runs from (1, 0.2, 0) to (0, 0.5, 1) that way, and page 6 from black to white. Page 3 is two
    // runs of five instead, each with four steps: red falls by 0.225 a step in the first and by
    // 0.125 in the second.
    const double ninth = 1.0 / 9;
    const Case cases[] = {
        { 1, 2, { 1, 0.9, 0 } },
        { 1, 9, { 1, 0, 0.5 } },
        { 2, 0, { 1, 0.2, 0 } },
        { 2, 1, { 1 - ninth, 0.2 + 0.3 * ninth, ninth } },
        { 2, 5, { 1 - 5 * ninth, 0.2 + 0.3 * 5 * ninth, 5 * ninth } }, // (0.4444, 0.3667, 0.5556)
        { 2, 9, { 0, 0.5, 1 } },
        { 3, 0, { 1, 0.5, 0 } },
        { 3, 1, { 0.775, 0.625, 0.125 } },
        { 3, 2, { 0.55, 0.75, 0.25 } },
        { 3, 3, { 0.325, 0.875, 0.375 } },
        { 3, 4, { 0.1, 1, 0.5 } },
        { 3, 5, { 0.5, 1, 0.5 } },
        { 3, 6, { 0.375, 0.875, 0.625 } },
        { 3, 7, { 0.25, 0.75, 0.75 } },
        { 3, 8, { 0.125, 0.625, 0.875 } },
        { 3, 9, { 0, 0.5, 1 } },
        { 4, 2, { 1, 0.5, 0 } },
        { 4, 5, { 0, 1, 1 } },
        { 5, 4, { 0, 1, 1 } },
        { 5, 7, { 0.5, 0, 0.5 } },
        { 6, 0, { 0, 0, 0 } },
        { 6, 3, { 3 * ninth, 3 * ninth, 3 * ninth } },
        { 6, 9, { 1, 1, 1 } },
        { 7, 0, { 224 / 255.0, 185 / 255.0, 68 / 255.0 } },
        { 12, 7, { 199 / 255.0, 0, 57 / 255.0 } },
        { 16, 9, { 18 / 255.0, 5 / 255.0, 62 / 255.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " colour " << c.index);
        // Page 12, colour 7 is looked up at 2 + 10 * 11 + 7 = 119.
        expectColour(colourAt(static_cast<std::size_t>(2 + 10 * (c.page - 1) + c.index)), c.colour);
    }
    // Pages 7..16 exactly as listed.
    for (std::size_t p = 0; p < kFixedPalettePages.size(); ++p)
        for (std::size_t i = 0; i < 10; ++i) {
            // Entry 0 of the fixed table is page 7, hence the 6 + p below: its first colour is
            // button 2 + 10 * 6 = 62.
            const Rgb255 c = kFixedPalettePages[p][i];
            expectColour(colourAt(2 + 10 * (6 + p) + i), { c.r / 255.0, c.g / 255.0, c.b / 255.0 });
        }
    // After building, the fill table holds the last page.
    expectColour(panel->fillTable()[9].toColor(), { 18 / 255.0, 5 / 255.0, 62 / 255.0 });
}

TEST_F(Presets, PagesLieSideBySideWithTwoRowsOfDiscs)
{
    build();
    const auto& pages = panel->colorView->subviews();
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        // Pages are 150 wide with a gap of 20, which makes the pitch of 170 that snapping, the
        // arrows and pageInView() all work with. Changing it here means changing the expected
        // offsets in those tests.
        EXPECT_EQ(pages[k]->frame(), (Rect { 170.0 * static_cast<double>(k), 0, 150, 90 }));
        // Stops the test if the count is off, because the loop below indexes ten subviews.
        ASSERT_EQ(pages[k]->subviews().size(), 10U);
        for (std::size_t i = 0; i < 10; ++i) {
            // The same button objects sit in the page and in the flat array, in the same order.
            // The position arithmetic used throughout these tests depends on it.
            EXPECT_EQ(pages[k]->subviews()[i], panel->colbutarr[2 + 10 * k + i]);
            // Five discs to a row. Disc 7 is in column 2 of row 1, so it lies at x = 60, y = 35 +
            // 10 = 45.
            EXPECT_EQ(pages[k]->subviews()[i]->frame(),
                      (Rect { 30.0 * static_cast<double>(i % 5), 35.0 * static_cast<double>(i / 5) + 10, 25, 25 }));
        }
    }
}

TEST_F(Presets, FillTableWritesStopAtTenColours)
{
    build();
    // colcount is the next slot to write. Set to 8, it leaves room for two more colours, in slots
    // 8 and 9, and the third call changes neither the table nor the count.
    panel->colcount = 8;
    panel->addColorIR(255, 0, 0);
    panel->addColorIR(0, 255, 0);
    panel->addColorIR(0, 0, 255); // an eleventh colour is dropped
    EXPECT_EQ(panel->colcount, 10);
    expectColour(panel->fillTable()[9].toColor(), { 0, 1, 0 });
    panel->colcount = 7;
    // Five greys from black to white go to slots 7 to 11: 0, 0.25, 0.5, 0.75 and 1. Slots 7 to 9
    // are stored, so slot 9 holds the middle grey, and the last two are only counted. Unlike
    // addColorIR, this leaves the count above ten.
    panel->addColorsR1(0, 0, 0, 1, 1, 1, 5, 1, 5); // runs past the end still count
    EXPECT_EQ(panel->colcount, 12);
    expectColour(panel->fillTable()[9].toColor(), { 0.5, 0.5, 0.5 });
}

TEST_F(Presets, DragsSnapToWholePages)
{
    build();
    struct Case {
        double proposed, snapped;
    };
    // A target goes to the nearest multiple of 170, with a halfway point going up: 85 is half a
    // page and gives 170, and 255 is one and a half and gives 340. The result stays between 0 and
    // 2550, the start of page 16, so -90, which is nearer to -170, still gives 0.
    const Case cases[] = { { 84.9, 0 }, { 85, 170 }, { 0, 0 }, { -40, 0 }, { -90, 0 },
                           { 255, 340 }, { 2560, 2550 }, { 1000, 1020 } };
    for (const Case& c : cases) {
        // The target is changed in place by the call. The 7 is there to show that the vertical
        // part is passed through.
        Point target { c.proposed, 7 };
        panel->scrollViewWillEndDragging(*panel->colorView, { 0, 0 }, target);
        EXPECT_EQ(target.x, c.snapped) << c.proposed;
        EXPECT_EQ(target.y, 7);
    }
}

TEST_F(Presets, ArrowsMoveByOnePageOverOneSecond)
{
    build();
    struct Case {
        double from;
        bool right;
        double to;
    };
    // An arrow adds or takes 170 from the present offset and doesn't snap: from 100, right gives
    // 270. Left from 100 would be -70 and is held at 0; right from 2500 would be 2670 and is held
    // at 2550.
    const Case cases[] = { { 0, false, 0 }, { 2550, true, 2550 }, { 100, false, 0 }, { 100, true, 270 },
                           { 2500, true, 2550 }, { 340, false, 170 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.right ? " right" : " left"));
        panel->colorView->setContentOffset({ c.from, 0 });
        if (c.right)
            panel->colorsRight();
        else
            panel->colorsLeft();
        // The offset takes its final value at once; only the presented bounds lag behind while the
        // animation runs.
        EXPECT_EQ(panel->colorView->contentOffset().x, c.to);
        advance(0.5);
        // Halfway through, the shown position must have left the start and not yet reached the
        // end. Where the arrow has nowhere to go there is no movement to look for.
        if (c.from != c.to) {
            const double shown = panel->colorView->presentedBounds().minX();
            EXPECT_GT(std::abs(shown - c.from), 0.1);
            EXPECT_GT(std::abs(shown - c.to), 0.1);
        }
        // Brings the total to 1.1 seconds, just past the end of the one-second move.
        advance(0.6);
        EXPECT_EQ(panel->colorView->presentedBounds().minX(), c.to);
    }
}

TEST_F(Presets, CopyingAPageFillsTheFirstTenSlots)
{
    build();
    // Selects a slot that the copy overwrites, to show that the selection stays at 4 although the
    // colour in it changes.
    host.pen.setSelectedCol(4);
    // Slots 10 to 12 lie outside the copied ten. Slot 11 is the one the black button selects and
    // slot 12 receives a picked colour, so copying a page over them would lose the user's choice.
    const RGBA keepBlack = host.pen.getColAt(11);
    const RGBA keepCustom = host.pen.getColAt(12);
    const RGBA keepTen = host.pen.getColAt(10);
    struct Case {
        double offset;
        int page;
        float level;
    };
    // A bounce past either end stays on the first or the last page.
    const Case cases[] = { { 0, 0, 0.8f }, { 84, 0, 0.8f }, { 170, 1, 1.0f }, { 2550, 15, 1.0f },
                           { -120, 0, 0.8f }, { 2700, 15, 1.0f }, { 5000, 15, 1.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        host.log.clear();
        panel->colorView->setContentOffset({ c.offset, 0 });
        EXPECT_EQ(panel->pageInView(), c.page);
        panel->toPallette();
        for (int i = 0; i < 10; ++i) {
            const RGBA slot = host.pen.getColAt(i);
            // Page is 0-based in this table, so page 15 starts at button 2 + 150 = 152.
            expectColour(slot.toColor(), RGBA(colourAt(static_cast<std::size_t>(2 + 10 * c.page + i))));
        }
        EXPECT_EQ(host.pen.getColAt(10).toColor(), keepTen.toColor());
        EXPECT_EQ(host.pen.getColAt(11).toColor(), keepBlack.toColor());
        EXPECT_EQ(host.pen.getColAt(12).toColor(), keepCustom.toColor());
        EXPECT_EQ(host.pen.selectedCol(), 4);
        EXPECT_EQ(host.slider(PenSliderKind::Saturation), c.level);
        EXPECT_EQ(host.slider(PenSliderKind::Darkness), c.level);
        EXPECT_EQ(host.pen.sat, c.level);
        EXPECT_EQ(host.pen.dark, c.level);
        const std::string level = c.level == 1.0f ? "1.00" : "0.80";
        // Comparing the whole log also proves the order and that nothing else was called:
        // saturation, darkness, then the sliders shown once.
        EXPECT_EQ(host.log, (Log { "sat " + level, "dark " + level, "sliders shown" }));
    }
}

TEST_F(Presets, ChoosingAColour)
{
    build();
    struct Case {
        std::size_t position;
        bool black;
    };
    // White at position 0 is handled like an ordinary colour and goes through slot 12. Position 1
    // is the one case that selects a slot, 11, without writing a colour.
    for (const Case& c : { Case { 0, false }, Case { 1, true }, Case { 5, false }, Case { 100, false } }) {
        SCOPED_TRACE(c.position);
        host.log.clear();
        // Moves saturation off 1 first; otherwise the later check for 1.0 would pass even if the
        // tap left it alone.
        host.pen.changeSat(0.3f);
        const Color chosen = colourAt(c.position);
        tap(panel->colbutarr[c.position]);
        for (std::size_t i = 0; i < panel->colbutarr.size(); ++i)
            EXPECT_EQ(panel->colbutarr[i]->borderColor(), i == c.position ? Color::white() : kPlain);
        if (c.black) {
            EXPECT_EQ(host.pen.selectedCol(), 11);
        } else {
            EXPECT_EQ(host.pen.selectedCol(), 12);
            expectColour(host.pen.getColAt(12).toColor(), RGBA(chosen));
        }
        EXPECT_EQ(host.pen.sat, 1.0f);
        EXPECT_EQ(host.pen.dark, 1.0f);
        // Picking a colour also ends erasing, and the change of colour is reported last, after the
        // levels are in place.
        EXPECT_EQ(host.log, (Log { "sat 1.00", "dark 1.00", "sliders shown", "erase off", "colour changed" }));
        // The samples take the new pen colour.
        const RGBA pen = host.pen.getColAt(host.pen.selectedCol());
        for (const auto& sample : panel->strokebutarr) {
            EXPECT_EQ(sample->r, pen.r);
            EXPECT_EQ(sample->g, pen.g);
            EXPECT_EQ(sample->b, pen.b);
        }
    }
}

TEST_F(Presets, PenPresetsWriteSlidersPenStateAndBrush)
{
    build();
    // Indexed by the numeric value of the preset's brush, so the order here has to match that
    // enum.
    const char* brushes[] = { "noBrush", "hardbrush1", "hardbrush2", "hardbrush3" };
    for (const PenPreset& preset : kPenPresets) {
        SCOPED_TRACE(preset.tag);
        host.log.clear();
        tap(panel->penbutarr[static_cast<std::size_t>(preset.tag - 1)]);
        // Gives the number as the log writes it: six decimals cut to four characters, so 0.04
        // becomes "0.040000" and then "0.04". It works for values from 0 up to just under 10.
        const auto fmt = [](double v) { return std::to_string(static_cast<float>(v)).substr(0, 4); };
        // Order matters: the three levels are written first, then the sliders shown, and the brush
        // is chosen last.
        EXPECT_EQ(host.log, (Log { "blur " + fmt(preset.blur), "alpha " + fmt(preset.alpha),
                                   "size " + fmt(preset.width), "sliders shown",
                                   brushes[static_cast<int>(preset.brush)] }));
        EXPECT_EQ(host.slider(PenSliderKind::Blur), static_cast<float>(preset.blur));
        EXPECT_EQ(host.slider(PenSliderKind::Alpha), static_cast<float>(preset.alpha));
        EXPECT_EQ(host.slider(PenSliderKind::Size), static_cast<float>(preset.width));
        for (const auto& b : panel->penbutarr)
            EXPECT_EQ(b->borderColor(), b->tag == preset.tag ? kChosen : kPlain);
    }
    // Tag 7: size 0.04, no blur, full alpha, the current nib.
    tap(panel->penbutarr[6]);
    EXPECT_FLOAT_EQ(host.pen.size, 0.04f);
    EXPECT_EQ(host.pen.blur, 0);
    EXPECT_EQ(host.pen.alp, 1);
    // Twice: applied twice, still highlighted.
    host.log.clear();
    tap(panel->penbutarr[6]);
    EXPECT_EQ(host.log.back(), "hardbrush3");
    EXPECT_EQ(penButton(7).borderColor(), kChosen);
    // Takes the highlight away without a new preset being chosen.
    panel->resetpen();
    EXPECT_EQ(penButton(7).borderColor(), kPlain);
    // An unknown tag highlights but applies nothing.
    host.log.clear();
    // The preset is looked up by tag at the moment of the tap, while the highlight goes to the
    // button that was tapped, so the two can part.
    penButton(3).tag = 40;
    tap(panel->penbutarr[2]);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(panel->penbutarr[2]->borderColor(), kChosen);
}

TEST_F(Presets, ThemesWriteReliefThenPaper)
{
    build();
    auto& view = host.view;
    tap(panel->themebutarr[1]);
    // The first two themes update the effects before they set the paper; the third sets the paper
    // first.
    EXPECT_EQ(host.log, (Log { "effects shown", "paper 5" }));
    EXPECT_TRUE(view.emboss);
    EXPECT_TRUE(view.embossGravity);
    EXPECT_EQ(view.embossSource, 1.0);
    EXPECT_EQ(view.embossSensivity, 0.5);
    EXPECT_EQ(view.embossPhong, 0.2);
    EXPECT_EQ(view.embossDepth, 0.1);
    EXPECT_EQ(panel->themebutarr[1]->borderColor(), kChosen);

    host.log.clear();
    tap(panel->themebutarr[0]);
    EXPECT_EQ(host.log, (Log { "effects shown", "paper 0" }));
    // The plain theme only switches the relief and its gravity off. Source and depth still hold
    // what the theme before it wrote.
    EXPECT_FALSE(view.emboss);
    EXPECT_FALSE(view.embossGravity);
    EXPECT_EQ(view.embossSource, 1.0); // the light values stay
    EXPECT_EQ(view.embossDepth, 0.1);

    host.log.clear();
    tap(panel->themebutarr[2]);
    EXPECT_EQ(host.log, (Log { "paper 3", "effects shown" }));
    EXPECT_TRUE(view.emboss);

    // While the paint view is blocked nothing happens, not even the highlight.
    host.log.clear();
    host.blocked = true;
    // Cleared by hand, because the third theme left it on and the second would switch it on again.
    // If it is still false after the tap, the blocked theme wrote nothing.
    view.emboss = false;
    tap(panel->themebutarr[1]);
    EXPECT_TRUE(host.log.empty());
    EXPECT_FALSE(view.emboss);
    EXPECT_EQ(panel->themebutarr[2]->borderColor(), kChosen);
    EXPECT_EQ(panel->themebutarr[1]->borderColor(), kPlain);
    panel->resettheme();
    for (const auto& b : panel->themebutarr)
        EXPECT_EQ(b->borderColor(), kPlain);
}

TEST_F(Presets, GradientsWriteAllTenValues)
{
    build();
    for (int tag = 1; tag <= 7; ++tag) {
        SCOPED_TRACE(tag);
        host.dynamic.settings = DynamicPenSettings {};
        // Starting from default settings, with a size type the gradients have no business with,
        // shows that each row writes its own ten values and leaves the size input alone.
        host.dynamic.settings.sizetype = 4;
        host.log.clear();
        tap(panel->strokebutarr[static_cast<std::size_t>(tag - 1)]);
        const GradientPreset& row = kGradientPresets[static_cast<std::size_t>(tag - 1)];
        const DynamicPenSettings& s = host.dynamic.settings;
        EXPECT_EQ(s.huetype, row.hueType);
        EXPECT_EQ(s.sattype, row.satType);
        EXPECT_EQ(s.darktype, row.darkType);
        EXPECT_EQ(s.hueIncDec, row.hueIncDec);
        EXPECT_EQ(s.satIncDec, row.satIncDec);
        EXPECT_EQ(s.darkIncDec, row.darkIncDec);
        EXPECT_EQ(s.huecontrol, row.huecontrol);
        EXPECT_EQ(s.satcontrol, row.satcontrol);
        EXPECT_EQ(s.darkcontrol, row.darkcontrol);
        EXPECT_EQ(s.huestrength, row.huestrength);
        EXPECT_EQ(s.sizetype, 4); // untouched
        EXPECT_EQ(host.log, (Log { "show property 5", "colour menu read" }));
        for (const auto& b : panel->strokebutarr)
            EXPECT_EQ(b->borderColor(), b->tag == tag ? kChosen : kPlain);
    }
    // Gradient 1: every colour dynamic off, the rest still written.
    tap(panel->strokebutarr[0]);
    const DynamicPenSettings& s = host.dynamic.settings;
    EXPECT_EQ(s.huetype + s.sattype + s.darktype, 0);
    EXPECT_EQ(s.hueIncDec, 1);
    EXPECT_EQ(s.huestrength, 0.5f);
    // A tag without a row writes nothing but still shows hue.
    host.log.clear();
    // A value that is easy to recognise: if a tag without a row wrote anything to the hue type,
    // the 3 would be gone.
    host.dynamic.settings.huetype = 3;
    panel->strokebutarr[0]->tag = 9;
    tap(panel->strokebutarr[0]);
    EXPECT_EQ(host.dynamic.settings.huetype, 3);
    EXPECT_EQ(host.log, (Log { "show property 5", "colour menu read" }));
}

TEST_F(Presets, SizeDynamicsToggle)
{
    build();
    // One letter for each of the three buttons in order: X for selected at full opacity, - for
    // unselected at half. A ? means that the selection and the opacity disagree.
    auto state = [&] {
        std::string s;
        for (const auto& b : { panel->control1, panel->control2, panel->control3 })
            s += b->isSelected() ? (b->alpha() == 1.0 ? "X" : "?") : (b->alpha() == 0.5 ? "-" : "?");
        return s;
    };
    EXPECT_EQ(state(), "---");
    struct Step {
        // A pointer to member, so the table can name the button and the loop can take it from the
        // current panel.
        std::shared_ptr<Button> PresetView::*button;
        int sizetype;
        const char* shown;
    };
    // Speed twice, then pressure, then length while pressure is on.
    const Step steps[] = { { &PresetView::control2, 1, "-X-" }, { &PresetView::control2, 0, "---" },
                           { &PresetView::control1, 2, "X--" }, { &PresetView::control3, 4, "--X" } };
    for (const Step& step : steps) {
        host.log.clear();
        tap((*panel).*step.button);
        EXPECT_EQ(host.dynamic.settings.sizetype, step.sizetype);
        // Direction and strength are written on each tap, even on the one that switches the input
        // off.
        EXPECT_EQ(host.dynamic.settings.sizeIncDec, -1);
        EXPECT_EQ(host.dynamic.settings.sizecontrol, 0.5f);
        EXPECT_EQ(state(), step.shown);
        EXPECT_EQ(host.log, (Log { "press property 1" }));
    }
    // The dynamic pen panel chose tilt or manual: all three show off.
    for (int input : { 3, 5, 0 }) {
        host.dynamic.settings.sizetype = input;
        // Here the setting is changed behind the panel's back, and the buttons only follow once
        // this is called.
        panel->adjustDynButtons();
        EXPECT_EQ(state(), "---") << input;
    }
    for (const auto& [input, shown] : { std::pair { 2, "X--" }, std::pair { 1, "-X-" }, std::pair { 4, "--X" } }) {
        host.dynamic.settings.sizetype = input;
        panel->adjustDynButtons();
        EXPECT_EQ(state(), shown) << input;
    }
}

TEST_F(Presets, PressureButtonHidesWithoutForce)
{
    for (bool force : { true, false }) {
        SCOPED_TRACE(force);
        // Set before building, because the buttons take their first state from the settings during
        // set-up.
        host.dynamic.settings.sizetype = 2;
        build(force);
        // The first row is without force: the pressure button is parked at x = 1000 and the other
        // two move 55 to the left to close the gap. It stays in its parent view, so its selection
        // is still kept up to date.
        const double expectedX[2][3] = { { 1000, 10, 65 }, { 10, 65, 120 } };
        const std::shared_ptr<Button> controls[] = { panel->control1, panel->control2, panel->control3 };
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(controls[i]->frame(), (Rect { expectedX[force ? 1 : 0][i], 5, 35, 35 }));
            EXPECT_EQ(controls[i]->superview(), panel->specialView.get());
        }
        // A pressure input from elsewhere still marks the (maybe hidden) button.
        EXPECT_TRUE(panel->control1->isSelected());
    }
}

TEST_F(Presets, LayoutForEachOrientation)
{
    build();
    EXPECT_EQ(panel->orientation, 1);
    const std::pair<View*, Rect> landscape[] = {
        { panel->theme.get(), { 10, 10, 230, 60 } },     { panel->colors.get(), { 10, 75, 230, 120 } },
        { panel->gradients.get(), { 10, 200, 230, 60 } }, { panel->pens.get(), { 10, 265, 235, 60 } },
        { panel->specials.get(), { 10, 330, 230, 60 } },
    };
    for (const auto& [section, frame] : landscape)
        EXPECT_EQ(section->frame(), frame);

    panel->toPortrait();
    EXPECT_EQ(panel->orientation, 2);
    // Edges of the box around a section after its quarter turn. Theme is 55 wide and 210 high
    // here, so the turned section is 210 long and 55 deep.
    struct Turned {
        View* section;
        double x0, x1, y0, y1;
    };
    const Turned portrait[] = {
        { panel->theme.get(), 7.5, 62.5, 227.5, 437.5 },   { panel->pens.get(), 7.5, 62.5, 7.5, 217.5 },
        { panel->colors.get(), 65, 175, 8, 438 },          { panel->gradients.get(), 182.5, 237.5, 2.5, 202.5 },
        { panel->specials.get(), 182.5, 237.5, 208.5, 438.5 },
    };
    for (const Turned& t : portrait) {
        const Rect box = t.section->frame();
        EXPECT_NEAR(box.minX(), t.x0, 1e-9);
        EXPECT_NEAR(box.maxX(), t.x1, 1e-9);
        EXPECT_NEAR(box.minY(), t.y0, 1e-9);
        EXPECT_NEAR(box.maxY(), t.y1, 1e-9);
        // Read from bottom to top: the section's right end is at the top.
        const Point topRight = t.section->convertPoint({ t.section->bounds().width(), 0 }, panel.get());
        EXPECT_NEAR(topRight.y, t.y0, 1e-9);
    }
    // A second call changes nothing, even after the frames were moved by hand.
    panel->theme->setCenter({ 0, 0 });
    panel->toPortrait();
    EXPECT_EQ(panel->theme->center(), (Point { 0, 0 }));
    // Back to landscape: the turn is gone before the frames are set.
    panel->toLandscape();
    for (const auto& [section, frame] : landscape) {
        // Theme was left at (0, 0) above, so its landscape frame also shows that a real change of
        // orientation lays it out afresh.
        EXPECT_EQ(section->frame(), frame);
        EXPECT_TRUE(section->transform().isIdentity());
    }
}

TEST_F(Presets, MirrorsActOnlyWhenAssigned)
{
    build();
    panel->setEraserVal(true);
    panel->setBBrush1();
    panel->chooseLayer2(); // nothing assigned: nothing to do, nothing breaks
    panel->eraser = Button::create();
    panel->brush1 = Button::create();
    panel->brush2 = Button::create();
    panel->brush3 = Button::create();
    panel->layers = Button::create();
    panel->setEraserVal(true);
    EXPECT_TRUE(panel->eraser->isSelected());
    EXPECT_EQ(panel->eraser->alpha(), 1.0);
    panel->setEraserVal(false);
    EXPECT_EQ(panel->eraser->alpha(), 0.5);
    const Button* brushes[] = { panel->brush1.get(), panel->brush2.get(), panel->brush3.get() };
    using Op = void (PresetView::*)();
    // The number is the index of the one brush button that lights up. With -1 no index matches, so
    // the fourth brush and no brush leave all three dark.
    const std::pair<Op, int> ops[] = { { &PresetView::setBBrush1, 0 }, { &PresetView::setBBrush2, 1 },
                                       { &PresetView::setBBrush3, 2 }, { &PresetView::setBBrush4, -1 },
                                       { &PresetView::setBNoBrush, -1 } };
    for (const auto& [op, chosen] : ops) {
        (panel.get()->*op)();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(brushes[i]->isSelected(), i == chosen);
            EXPECT_EQ(brushes[i]->alpha(), i == chosen ? 1.0 : 0.5);
        }
    }
    panel->chooseLayer3();
    EXPECT_EQ(panel->layers->image(ControlState::Normal).qimage(), Image::named("Layer3B.png").qimage());
}

// The open panel over a main-screen-sized root, as the quick-access button
// drops it out, in each orientation.
class PresetScreens : public Presets {
protected:
    QImage shoot(bool portrait, const std::string& name)
    {
        // The settings, pen colour and size input are put in place before create, and the size
        // input is cleared because both shots of a test share one host.
        UserDefaults::standard().setBool("force", true);
        host.pen.setColorR(0.9, 0.35, 0.1);
        host.dynamic.settings.sizetype = 0;
        root = View::make(portrait ? Rect { 0, 0, 768, 1024 } : Rect { 0, 0, 1024, 768 });
        root->setBackgroundColor(Color::grey(0.35f));
        // Placed away from the root's corner so that some background shows on the left and above,
        // where the test samples it.
        panel = PresetView::create(&host, { 80, 60 }, portrait);
        panel->applyPanelLook(true, portrait);
        root->addSubview(panel);
        // A chosen pen, theme, gradient and colour show their borders.
        panel->setpen(panel->penbutarr[3].get());
        panel->settheme(panel->themebutarr[1].get());
        panel->setgrad(panel->strokebutarr[1].get());
        panel->control2selX();
        // At scale 1 a point in the root is one pixel, so converted positions can be used to read
        // the image directly.
        const QImage image = renderToImage(*root, 1);
        test::saveMenuScreenshot(image, name);
        return image;
    }
    // The pixel under the centre of a view, as the root shows it.
    test::Rgba centreOf(const QImage& image, const View& view)
    {
        // Works from the bounds, not the frame, and converts up to the root, so it stays right for
        // sections that are turned in portrait.
        const Point p = view.convertPoint({ view.bounds().width() / 2, view.bounds().height() / 2 }, root.get());
        return test::pixelAt(image, p.x, p.y);
    }
    std::shared_ptr<View> root;
};

TEST_F(PresetScreens, LandscapeAndPortrait)
{
    for (bool portrait : { false, true }) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        const QImage image = shoot(portrait, portrait ? "presets_portrait.png" : "presets_landscape.png");
        EXPECT_EQ(panel->frame(), (Rect { 80, 60, 250, portrait ? 445.0 : 400.0 }));
        // White, black and page 1's red and orange discs where the geometry puts them.
        const auto near = [](test::Rgba c, test::Rgba want) {
            return std::abs(c.r - want.r) <= 6 && std::abs(c.g - want.g) <= 6 && std::abs(c.b - want.b) <= 6;
        };
        EXPECT_TRUE(near(centreOf(image, *panel->colbutarr[0]), { 255, 255, 255, 255 }));
        EXPECT_TRUE(near(centreOf(image, *panel->colbutarr[1]), { 0, 0, 0, 255 }));
        EXPECT_TRUE(near(centreOf(image, *panel->colbutarr[2]), { 255, 0, 0, 255 }));
        EXPECT_TRUE(near(centreOf(image, *panel->colbutarr[3]), { 255, 128, 0, 255 }));
        // Section grounds are grey 0.1 inside the panel's grey 0.05; the root stays outside.
        const Point inTheme = panel->theme->convertPoint({ 30, 40 }, root.get());
        EXPECT_TRUE(near(test::pixelAt(image, inTheme.x, inTheme.y), { 26, 26, 26, 255 }));
        // Three points inside the panel's left edge. The sections start at 10 in landscape and 7.5
        // in portrait, so this strip shows the bare panel.
        EXPECT_TRUE(near(test::pixelAt(image, 80 + 3, 60 + 200), { 13, 13, 13, 255 }));
        EXPECT_TRUE(near(test::pixelAt(image, 60, 30), { 89, 89, 89, 255 }));
        // Nothing of the panel spills below its frame.
        const double bottom = 60 + PresetView::openHeight(portrait);
        EXPECT_TRUE(near(test::pixelAt(image, 200, bottom + 3), { 89, 89, 89, 255 }));
        // The plain gradient sample shows the pen colour along its stroke.
        const StrokeButton& plain = *panel->strokebutarr[0];
        const Point onStroke = StrokeButton::curvePoint(0.5) + Point { 1.25, 1.25 };
        const Point at = plain.convertPoint(onStroke, root.get());
        const test::Rgba stroke = test::pixelAt(image, at.x, at.y);
        // The pen colour set in shoot() is about (230, 89, 26). The loose limits allow for soft
        // edges, yet the bare section ground, with red at 26, would still fail.
        EXPECT_GT(stroke.r, 150);
        EXPECT_LT(stroke.b, 60);
    }
}

} // namespace
} // namespace rodozidi
