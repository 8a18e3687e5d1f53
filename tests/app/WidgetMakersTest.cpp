// The widget makers: the frame rules of the buttons, the slider's look before
// and after prepareSlider, text views that let touches through, page 1 of a
// PDF placed by the fixed figure transform.
#include "app/PLUIButton.h"
#include "app/PLUITextView.h"
#include "app/RefiningSlider.h"
#include "app/WidgetMakers.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Paths.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/TextView.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace rodozidi {
namespace {

namespace M = WidgetMakers;

// Builds widgets through the makers and reads back their frames, colours, fonts and parents,
// without drawing the widgets themselves. A maker that takes a parent also adds the widget to it,
// while the image button makers without a frame leave placing and adding to the caller. The makers
// look up pictures and PDF files by name in the bundle, so the fixture points the bundle at the
// test folder before each test. The PDF test swaps in a folder of its own and has to put the test
// bundle back at its end.
class Makers : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        // The folder is set before the reset, so that the bundle is taken from the new folder when
        // next used.
        Bundle::reset();
    }
    // Widgets made during one test pile up in this view; a new one is built for the next test.
    std::shared_ptr<View> parent = View::make(Rect { 0, 0, 1024, 768 });
};

TEST_F(Makers, TitledButtonSitsTenLowerAndTwentyShorter)
{
    // The second frame is exactly 20 high and gives a button of height 0; the third has a negative
    // and a fractional origin.
    const Rect frames[] = { { 100, 200, 120, 40 }, { 0, 0, 50, 20 }, { -10, 5.5, 300, 75 } };
    for (const Rect& at : frames) {
        auto button = M::createButton("Go", at, parent.get());
        // For example { -10, 5.5, 300, 75 } becomes { -10, 15.5, 300, 55 }; x and width stay as
        // asked.
        EXPECT_EQ(button->frame(), (Rect { at.minX(), at.minY() + 10, at.width(), at.height() - 20 }));
        EXPECT_EQ(button->superview(), parent.get());
        EXPECT_EQ(button->title(ControlState::Normal), "Go");
        EXPECT_EQ(button->buttonType(), ButtonType::Custom);
        EXPECT_EQ(button->cornerRadius(), 8);
        EXPECT_TRUE(button->clipsToBounds());
        EXPECT_EQ(button->borderWidth(), 3);
        EXPECT_EQ(button->borderColor(), Color::grey(0.2f));
        EXPECT_TRUE(button->showsTouchWhenHighlighted);
        EXPECT_EQ(button->alpha(), 1);
        EXPECT_TRUE(button->opaque);
    }
    // A null parent is allowed: the button is made but belongs to no view.
    auto button = M::createButton("Go", { 0, 0, 100, 40 }, nullptr);
    EXPECT_EQ(button->superview(), nullptr);
    // Grey 0.3 normally, 0.6 while touched or selected.
    const auto level = [&](ControlStates s) { return button->backgroundImage(s).qimage().pixelColor(0, 0).red(); };
    // 0.3 * 255 is 76.5, rounded up to 77; 0.6 * 255 is exactly 153.
    EXPECT_EQ(level(ControlState::Normal), 77);
    EXPECT_EQ(level(ControlState::Highlighted), 153);
    EXPECT_EQ(level(ControlState::Selected), 153);
    // One pixel is enough for a plain colour, since the background is stretched over the button.
    EXPECT_EQ(button->backgroundImage(ControlState::Normal).size(), (Size { 1, 1 }));
}

TEST_F(Makers, ImageButtonsTakeHalfTheImageOrTheFrame)
{
    const Size image = Image::named("Sli.png").size();
    // With an empty picture half its size would be 0, and the frame checks below would prove
    // nothing.
    ASSERT_GT(image.width, 0);
    // The second frame has no size and the third is 500 x 500, to tell which maker heeds the size
    // it is given.
    const Rect frames[] = { { 100, 200, 120, 40 }, { 30, 5, 0, 0 }, { 7, -3, 500, 500 } };
    for (const Rect& at : frames) {
        auto bordered = M::createButton("never shown", at, "Sli.png", parent.get());
        // The asked size is ignored and only the origin counts, moved down by 10 as for titled
        // buttons: { 7, -3 } becomes { 7, 7 }.
        EXPECT_EQ(bordered->frame(), (Rect { at.minX(), at.minY() + 10, image.width / 2, image.height / 2 }));
        EXPECT_EQ(bordered->currentTitle(), "");
        EXPECT_EQ(bordered->borderWidth(), 2);
        EXPECT_EQ(bordered->borderColor(), Color::grey(0.6f));
        EXPECT_EQ(bordered->cornerRadius(), 8);
        EXPECT_TRUE(bordered->clipsToBounds());

        auto plain = M::createButtonSp("never shown", at, "Sli.png", parent.get());
        // This maker takes the frame unchanged, even one of size 0, with neither the shift by 10
        // nor a border.
        EXPECT_EQ(plain->frame(), at);
        EXPECT_EQ(plain->currentTitle(), "");
        EXPECT_EQ(plain->borderWidth(), 0);
        EXPECT_EQ(plain->cornerRadius(), 0);
        for (auto* b : { bordered.get(), plain.get() }) {
            EXPECT_EQ(b->superview(), parent.get());
            EXPECT_TRUE(b->showsTouchWhenHighlighted);
            // The three states share a picture of full size; the bordered button shows it in a
            // frame half as large.
            for (ControlStates s : { ControlState::Normal, ControlState::Highlighted, ControlState::Selected })
                EXPECT_EQ(b->backgroundImage(s).size(), image);
        }
    }
    // A missing image gives an empty button where the frame's origin says.
    test::LogCapture log;
    // Half of a missing picture's size is 0, while y still moves from 50 to 60.
    auto missing = M::createButton("", { 40, 50, 60, 70 }, "NoSuchImage.png", parent.get());
    EXPECT_EQ(missing->frame(), (Rect { 40, 60, 0, 0 }));
}

TEST_F(Makers, ImageButtonsForTheCallerToPlace)
{
    auto button = M::imageButtonFrom("Sli.png");
    EXPECT_EQ(button->superview(), nullptr);
    // The frame stays empty until the caller sets one, and without a parent the button must also
    // be added by hand.
    EXPECT_EQ(button->frame(), Rect {});
    EXPECT_TRUE(button->opaque);
    // The picture is the button's image here, not its background image as in the makers that take
    // a frame.
    EXPECT_FALSE(button->image(ControlState::Normal).isNull());
    std::shared_ptr<PLUIButton> pl = M::imagePLButtonFrom("Sli.png");
    EXPECT_EQ(pl->superview(), nullptr);
    EXPECT_EQ(pl->frame(), Rect {});
    EXPECT_FALSE(pl->image(ControlState::Normal).isNull());
}

TEST_F(Makers, PrepareSliderOnlyFromVersionSeven)
{
    // No range is given, so it runs from -1 to 1 and starts in the middle at 0.
    auto made = M::createSliderAt({ 10, 10, 200, 30 }, parent.get());
    EXPECT_EQ(made->minimumValue(), -1);
    EXPECT_EQ(made->maximumValue(), 1);
    EXPECT_EQ(made->value(), 0);
    EXPECT_TRUE(made->continuous);
    EXPECT_EQ(made->thumbTintColor(), Color::black());
    // Restyled by prepareSlider on this platform.
    EXPECT_EQ(made->maximumTrackTintColor(), Color::grey(0.2f));
    EXPECT_EQ(made->minimumTrackTintColor(), Color::grey(0.4f));
    EXPECT_FALSE(made->thumbImage(ControlState::Normal).isNull());
    EXPECT_FALSE(made->thumbImage(ControlState::Highlighted).isNull());

    // The other range runs from 0 to 1 and also starts in its middle, at 0.5.
    auto unit = M::createSliderAt({ 10, 10, 200, 30 }, parent.get(), M::SliderRange::Unit);
    EXPECT_EQ(unit->minimumValue(), 0);
    EXPECT_EQ(unit->value(), 0.5f);

    struct Case {
        double version;
        bool restyled;
    };
    // 6.99 lies just under the limit and 7.0 on it, so the limit itself counts as new.
    for (const Case c : { Case { 6.1, false }, Case { 6.99, false }, Case { 7.0, true }, Case { 17.4, true } }) {
        Slider slider(Rect { 0, 0, 100, 30 });
        // Gives the slider its look from before the restyling, so that an untouched one can be
        // recognised afterwards.
        slider.setThumbTintColor(Color::black());
        slider.setMaximumTrackTintColor(Color::black());
        slider.setMinimumTrackTintColor(M::kStandardGrey);
        M::prepareSlider(slider, c.version);
        EXPECT_EQ(slider.maximumTrackTintColor(), c.restyled ? Color::grey(0.2f) : Color::black()) << c.version;
        EXPECT_EQ(slider.minimumTrackTintColor(), c.restyled ? Color::grey(0.4f) : M::kStandardGrey) << c.version;
        // The thumb picture is the clearest sign of the restyling: it is missing before and set
        // after.
        EXPECT_EQ(slider.thumbImage(ControlState::Normal).isNull(), !c.restyled) << c.version;
        // The thumb's tint stays black in both cases; prepareSlider changes the track colours and
        // the thumb picture.
        EXPECT_EQ(slider.thumbTintColor(), Color::black()) << c.version;
    }

    // The declared pointer type matters: it compiles only if the maker returns the refining kind
    // and not a plain slider.
    std::shared_ptr<RefiningSlider> refining = M::createRefiningSliderAt({ 0, 0, 100, 30 }, parent.get());
    EXPECT_EQ(refining->minimumValue(), -1);
    EXPECT_EQ(refining->superview(), parent.get());
}

TEST_F(Makers, LabelsAndSwitches)
{
    auto label = M::createLabel("Size", { 10, 20, 100, 20 }, parent.get());
    auto tiny = M::createTinyLabel("small", { 10, 40, 100, 20 }, parent.get());
    EXPECT_EQ(label->font().pointSize(), 16);
    EXPECT_EQ(tiny->font().pointSize(), 12);
    for (auto* l : { label.get(), tiny.get() }) {
        EXPECT_EQ(l->textColor(), Color::white());
        EXPECT_EQ(l->textAlignment(), TextAlignment::Left);
        EXPECT_EQ(l->backgroundColor(), Color::clear());
        EXPECT_EQ(l->superview(), parent.get());
    }
    // The frame gives just the place; its size is 0, as the makers' callers pass it for switches.
    auto toggle = M::createSwitchAt({ 300, 40, 0, 0 }, parent.get());
    EXPECT_EQ(toggle->onTintColor(), M::kStandardGrey);
    EXPECT_EQ(toggle->backgroundColor(), Color::clear());
    EXPECT_EQ(toggle->superview(), parent.get());
}

TEST_F(Makers, TextViewsNeverEditAndLetTouchesThrough)
{
    auto plain = M::addText("a", { 10, 10, 200, 40 }, "Helvetica", 14, parent.get());
    // The overload with a number after the font size sets the grey; without it addText uses 0.85
    // and addTextB 0.95.
    auto grey = M::addText("b", { 10, 60, 200, 40 }, "Arial-BoldMT", 14, 0.6, parent.get());
    auto bright = M::addTextB("c", { 10, 110, 200, 40 }, "Helvetica", 18, parent.get());
    std::shared_ptr<PLUITextView> pl = M::addPLText("d", { 10, 160, 200, 40 }, "Helvetica", 12, parent.get());
    auto plGrey = M::addPLText("e", { 10, 210, 200, 40 }, "Helvetica", 12, 0.3, parent.get());
    // The greys are floats, since 0.6 as a double would differ from the 0.6f the colour is
    // compared with.
    const std::pair<TextView*, float> expected[] = {
        { plain.get(), 0.85f }, { grey.get(), 0.6f }, { bright.get(), 0.95f }, { pl.get(), 0.85f }, { plGrey.get(), 0.3f },
    };
    for (auto [view, gray] : expected) {
        EXPECT_EQ(view->textColor(), Color::grey(gray)) << view->text();
        EXPECT_FALSE(view->editable);
        // This is what lets a touch through: hit testing skips a view that takes no interaction.
        EXPECT_FALSE(view->userInteractionEnabled);
        EXPECT_EQ(view->backgroundColor(), Color::clear());
        EXPECT_EQ(view->superview(), parent.get());
        // A touch on it finds the view behind it.
        EXPECT_EQ(parent->hitTest(view->center()).get(), parent.get());
    }
    EXPECT_EQ(grey->font().pointSize(), 14);
    EXPECT_EQ(grey->font().name(), "Arial-BoldMT");
    EXPECT_EQ(bright->font().pointSize(), 18);
}

TEST_F(Makers, MeasureTextIsTheOneLineWidth)
{
    const double width = M::measureText("Symmetry", "Helvetica", 20);
    // The bare width of the text in that font, with no inset of a text view added.
    EXPECT_DOUBLE_EQ(width, Font::named("Helvetica", 20).widthOfText("Symmetry"));
    EXPECT_GT(width, M::measureText("Symmetry", "Helvetica", 10));
    EXPECT_EQ(M::measureText("", "Helvetica", 20), 0);
}

// A page of 200 x 100 points: green top left, blue top right, red bottom.
void writeFigure(const std::string& path)
{
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
    // With no margins the painter's origin is the corner of the page, so the coloured fields reach
    // its edges.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one painter unit is one point, so the rectangles below use the page's
    // own measures. At the writer's finer default they would cover just a small corner.
    writer.setResolution(72);
    // Declared after the writer and so destroyed before it, which ends the painting and completes
    // the file by the time the function returns.
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 100, 50), Qt::green);
    painter.fillRect(QRectF(100, 0, 100, 50), Qt::blue);
    painter.fillRect(QRectF(0, 50, 200, 50), Qt::red);
}

TEST_F(Makers, PdfFigureIsPlacedByTheFixedTransform)
{
    test::DocumentTempFolder folder;
    // The file has to exist before the figure is asked for by name, and the bundle must look in
    // this folder to find it.
    writeFigure(folder.file("Figure.pdf"));
    Paths::setBundleFolder(folder.path());
    Bundle::reset();

    // The page fits the frame at half size, its bottom at y 600. Then x' =
    // (x - 116) * 2.584 and y' = (680 - y) * 2.584 put the page's top edge
    // 77.5 pixels down a picture of 200 x 100 pixels, and its middle at 129.
    ImageView view(Rect { 116, 600, 100, 50 });
    M::pdfToImg(view, "Figure");
    ASSERT_FALSE(view.image().isNull());
    const QImage picture = view.image().qimage();
    // The picture has two pixels for each point of the 100 x 50 frame. The red half would start at
    // (680 - 625) * 2.584, about row 142, below the last row, so only green and blue can appear.
    ASSERT_EQ(picture.size(), QSize(200, 100));
    // Row 40 lies above the page's top edge, where nothing is drawn and the picture stays
    // transparent.
    EXPECT_TRUE(test::colorNear(picture, 60, 40, { 0, 0, 0, 0 }));
    EXPECT_TRUE(test::colorNear(picture, 60, 90, { 0, 255, 0, 255 }));
    EXPECT_TRUE(test::colorNear(picture, 170, 90, { 0, 0, 255, 255 }));
    // Columns 125 and 133 enclose the border between green and blue at 129, which pins the
    // horizontal scale and offset within a few pixels.
    EXPECT_TRUE(test::colorNear(picture, 125, 90, { 0, 255, 0, 255 }));
    EXPECT_TRUE(test::colorNear(picture, 133, 90, { 0, 0, 255, 255 }));
    // Rows 76 and 79 enclose the top edge at 77.5 in the same way.
    EXPECT_TRUE(test::colorNear(picture, 60, 76, { 0, 0, 0, 0 }));
    EXPECT_TRUE(test::colorNear(picture, 60, 79, { 0, 255, 0, 255 }));

    // A missing figure leaves the view as it was.
    test::LogCapture log;
    ImageView other(Rect { 0, 0, 50, 50 });
    // A view without a picture stays without one, and the view that has one, tried next, keeps it
    // pixel for pixel.
    M::pdfToImg(other, "NoSuchFigure");
    EXPECT_TRUE(other.image().isNull());
    M::pdfToImg(view, "NoSuchFigure");
    EXPECT_EQ(view.image().qimage(), picture);
    // One message for each of the two failed calls, naming the file with the ending that pdfToImg
    // adds.
    EXPECT_EQ(log.count("NoSuchFigure.pdf"), 2);

    // The bundle folder is global and outlives this test, while the temporary one belongs to a
    // local object, so later tests need the test bundle back.
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
}

} // namespace
} // namespace rodozidi
