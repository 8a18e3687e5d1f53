// The usage screen: its label tables, the turn of the portrait layout, which
// overlay a touch on the controller closes, the state it leaves behind, and
// pictures of both layouts as they show in the landscape wrapper.
#include "help/UsageFigure.h"
#include "help/UsageScreen.h"
#include "platform/Bundle.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/TextDrawing.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <tuple>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

// The tests drive a UsageScreen through this recording host, then read what it left behind: the
// texts and figure names requested, the views in the wrapper, the screen's state and rendered
// frames. showUsage asks the host for labels and, in landscape, for the PDF figure; hideUsage
// starts a fade that virtual time from advance() carries to its end. The lists grow with each
// showing, so a test that opens the screen twice clears them in between. Table and geometry tests
// need no host and check UsageLayout, UsageFigure and controllerTouch directly.
class RecordingUsageHost final : public UsageHost {
public:
    std::shared_ptr<View> wrapper = View::make<View>(Rect { 0, 0, 1024, 768 });
    bool isPortrait { false };
    std::vector<std::string> figures;
    std::vector<std::pair<std::string, double>> texts; // key text and grey

    View* noRotateWrapper() override { return wrapper.get(); }
    bool portrait() const override { return isPortrait; }
    // Builds a real TextView, not just a record, so that UsageLabelsFit can find the labels in the
    // view tree and measure them, and so that the pictures show text.
    void addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                 View& in) override
    {
        auto view = View::make<TextView>(at);
        view->setText(text);
        view->setFont(Font::named(font, size));
        view->setTextColor(Color::grey(static_cast<float>(gray)));
        // A clear, non-opaque label lets the figure behind it show through in the rendered frames.
        view->setBackgroundColor(Color::clear());
        view->opaque = false;
        in.addSubview(view);
        texts.emplace_back(text, gray);
    }
    // Notes the name and leaves the ImageView as it came, so no PDF page is drawn under this host.
    void pdfToImg(ImageView&, const std::string& name) override { figures.push_back(name); }
};

std::filesystem::path shotFolder()
{
    // The pictures go beside the test bundle, not into it. create_directories accepts a folder
    // that already exists and throws if it can't make one, which fails the calling test.
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    std::filesystem::create_directories(dir);
    return dir;
}

// Checks both tables with the same rules. Positions matter as well as content: the headline is
// expected at the back and the evenly spaced rows at indices 1 to 10, so an entry inserted near
// the front shifts what is compared.
TEST(UsageLayout, TablesKeepTheirRowsStepsAndHeadline)
{
    struct Case {
        std::span<const UsageLabel> labels;
        Rect frame;
        size_t count;
        double wStep;
    };
    for (const Case& c : { Case { UsageLayout::landscape(), UsageLayout::kLandscapeFrame, 31, 43 },
                           Case { UsageLayout::portrait(), UsageLayout::kPortraitFrame, 27, 43 } }) {
        // Must stop the test on a mismatch, since back() and the indices up to 10 below rely on a
        // table of this length.
        ASSERT_EQ(c.labels.size(), c.count);
        std::set<std::string> keys;
        for (const UsageLabel& l : c.labels) {
            // insert() reports false for a key already in the set. Keys have to be unique because
            // the group boxes name their first and last label by key.
            EXPECT_TRUE(keys.insert(l.key).second) << l.key << " twice";
            // Label positions count from the figure's own top-left, so they are compared with the
            // frame's width and height. This bounds the label's origin; whether its text fits is
            // measured in UsageLabelsFit.
            EXPECT_LT(l.x, c.frame.width()) << l.key;
            EXPECT_LT(l.y, c.frame.height()) << l.key;
            EXPECT_EQ(l.headline, std::string(l.key) == "Usage_Head");
            if (!l.headline) {
                EXPECT_TRUE(l.size >= 16 && l.size <= 23) << l.key;
            }
        }
        // The headline comes last, above the others, and is the largest.
        EXPECT_TRUE(c.labels.back().headline);
        EXPECT_EQ(c.labels.back().size, 52);
        // The pen rows W1 .. W9 step evenly down the column.
        for (size_t i = 2; i <= 10; ++i)
            EXPECT_DOUBLE_EQ(c.labels[i].y - c.labels[i - 1].y, c.wStep) << c.labels[i].key;
    }
    // Portrait has its wide boxes in place of some landscape rows.
    const auto has = [](std::span<const UsageLabel> labels, const std::string& key) {
        for (const UsageLabel& l : labels)
            if (key == l.key)
                return true;
        return false;
    };
    // Each key is looked up in both tables, so a row copied into the wrong layout fails just as a
    // lost one does.
    for (const char* key : { "Usage_CX", "Usage_S3a", "Usage_GX" }) {
        EXPECT_TRUE(has(UsageLayout::portrait(), key));
        EXPECT_FALSE(has(UsageLayout::landscape(), key));
    }
    for (const char* key : { "Usage_C2", "Usage_C3", "Usage_S3", "Usage_G2", "Usage_G5" }) {
        EXPECT_TRUE(has(UsageLayout::landscape(), key));
        EXPECT_FALSE(has(UsageLayout::portrait(), key));
    }
}

// A label without a translation is recognised by localized() giving back the key itself, so a
// translation must differ from its key to pass.
TEST(UsageLayout, EveryLabelHasItsTextInBothLanguagesAndTheFiguresAreInTheBundle)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    EXPECT_FALSE(Bundle::pathForResource("Usage", "pdf").empty());
    EXPECT_FALSE(Image::named("UsagePortrait").isNull());
    for (const char* language : { "en", "de" }) {
        LocalizedStrings::setLanguage(language);
        for (auto labels : { UsageLayout::landscape(), UsageLayout::portrait() })
            for (const UsageLabel& l : labels)
                EXPECT_NE(localized(l.key), l.key) << l.key << " in " << language;
    }
    // The language is shared by the whole process, so it goes back to English for the tests that
    // follow.
    LocalizedStrings::setLanguage("en");
}

TEST(UsageLayout, PortraitViewTurnedAboutItsCentreCoversTheLandscapeWrapper)
{
    const AffineTransform t = UsageLayout::portraitTransform();
    const Rect f = UsageLayout::kPortraitFrame;
    const Point centre { f.midX(), f.midY() };
    // Corners of the portrait view, mapped about its centre into the wrapper.
    const auto place = [&](Point p) {
        // A view's transform acts about its centre, not its corner: the centre is taken off, the
        // transform applied, and the centre added again. With the centre at (384, 512), the corner
        // (0, 0) becomes (-384, -512), the quarter turn gives (-512, 384), the shift by (128,
        // -128) gives (-384, 256), and adding the centre ends at (0, 768).
        const Point q = t.apply(Point { p.x - centre.x, p.y - centre.y });
        return Point { q.x + centre.x, q.y + centre.y };
    };
    struct Case {
        Point in, out;
    };
    // The view's top-left goes to the wrapper's bottom-left: a quarter turn
    // against the clock, so portrait text reads upwards.
    for (const Case& c : { Case { { 0, 0 }, { 0, 768 } }, Case { { 768, 0 }, { 0, 0 } },
                           Case { { 768, 1024 }, { 1024, 0 } }, Case { { 0, 1024 }, { 1024, 768 } },
                           Case { { 384, 512 }, { 512, 384 } } }) {
        const Point p = place(c.in);
        // The small tolerance allows for rounding in the turn's sine and cosine.
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.in.x << "," << c.in.y;
    }
}

// The view shows a part of the page enlarged 1.292 times, starting at page point (116, 88). A view
// point is divided by the scale and then shifted: (83, 322) gives about (180.2, 337.2).
TEST(UsageFigure, PagePointsAndViewPointsMapBothWays)
{
    // The visible part of the page: its corners and the view's.
    struct Case {
        Point view, page;
    };
    for (const Case& c : { Case { { 0, 0 }, { 116, 88 } }, Case { { 1024, 768 }, { 116 + 1024 / 1.292, 88 + 768 / 1.292 } },
                           Case { { 83, 322 }, { 116 + 83 / 1.292, 88 + 322 / 1.292 } } }) {
        const Point page = UsageFigure::pagePointOf(c.view);
        EXPECT_NEAR(page.x, c.page.x, 1e-9);
        EXPECT_NEAR(page.y, c.page.y, 1e-9);
        // The way back starts from the computed page point, so this checks that the two functions
        // undo each other, apart from the expected numbers above.
        const Point back = UsageFigure::viewPointOf(page);
        EXPECT_NEAR(back.x, c.view.x, 1e-9);
        EXPECT_NEAR(back.y, c.view.y, 1e-9);
    }
    // The whole view lies on the 1024 by 768 page.
    const Point far = UsageFigure::pagePointOf({ 1024, 768 });
    // The view's far corner lands at about (908.6, 682.4), inside the page on both axes.
    EXPECT_LE(far.x, UsageFigure::kPageWidth);
    EXPECT_LE(far.y, UsageFigure::kPageHeight);
}

TEST(ControllerTouch, AHintBubbleComesFirstThenTheScreenOnTop)
{
    using S = HelpScreenState;
    using T = ControllerTouch;
    struct Case {
        bool hint;
        S state;
        T expected;
    };
    // The hint flag outranks the state: with a hint up, a touch closes the hint and leaves the
    // screen below for the next touch. Without one, Usage and Art close themselves, while Start
    // and Passed have nothing to close.
    for (const Case& c : { Case { true, S::Usage, T::HideHint }, Case { true, S::Art, T::HideHint },
                           Case { true, S::Start, T::HideHint }, Case { false, S::Usage, T::HideUsage },
                           Case { false, S::Art, T::HideArt }, Case { false, S::Start, T::Nothing },
                           Case { false, S::Passed, T::Nothing } })
        EXPECT_EQ(controllerTouch(c.hint, c.state), c.expected)
            << c.hint << " " << static_cast<int>(c.state);
}

class UsageScreenTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the wrapper is attached to the window's root
        // view at the end.
        WindowTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        LocalizedStrings::setLanguage("en");
        // The green gives about 51 red and 127 green out of 255, well above the limits the picture
        // tests allow, so a gap in the usage screen shows up in the pixel checks.
        host.wrapper->setBackgroundColor(Color { 0.2f, 0.5f, 0.2f, 1 }); // the drawing beneath
        window->rootView()->addSubview(host.wrapper);
    }
    // Declared before the screen that uses it: members are destroyed in reverse order, so the host
    // outlives the screen.
    RecordingUsageHost host;
    UsageScreen screen { host };
};

TEST_F(UsageScreenTest, OpensInTheOrientationOfTheMomentAndATouchFadesItOut)
{
    // Both rounds use the same screen object, so the second also proves that it can be opened
    // again after it was closed.
    for (bool portrait : { false, true }) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        host.isPortrait = portrait;
        host.texts.clear();
        host.figures.clear();
        screen.showUsage();
        EXPECT_EQ(screen.state(), HelpScreenState::Usage);
        View* usage = screen.usageView();
        ASSERT_NE(usage, nullptr);
        EXPECT_EQ(usage->superview(), host.wrapper.get());
        EXPECT_EQ(host.wrapper->subviews().back().get(), usage) << "in front";
        const auto labels = portrait ? UsageLayout::portrait() : UsageLayout::landscape();
        // Labels are requested in table order, which lets the first and last recorded texts stand
        // for the first row and the headline. A wrong count stops here, before front() and back()
        // are read.
        ASSERT_EQ(host.texts.size(), labels.size());
        EXPECT_EQ(host.texts.front().first, localized(labels.front().key));
        EXPECT_DOUBLE_EQ(host.texts.back().second, 0.95) << "the headline is brighter";
        EXPECT_DOUBLE_EQ(host.texts.front().second, 0.85);
        // Portrait requests no PDF figure, so its list stays empty.
        EXPECT_EQ(host.figures, portrait ? std::vector<std::string> {} : std::vector<std::string> { "Usage" });
        EXPECT_EQ(usage->transform(), portrait ? UsageLayout::portraitTransform() : AffineTransform {});
        // Opening fades in; after 1.1 seconds the view has to be fully opaque.
        advance(1.1);
        EXPECT_DOUBLE_EQ(usage->alpha(), 1);

        // Turning the device while shown does not rebuild it.
        host.isPortrait = !portrait;
        // The orientation is read when the screen opens. Flipping the host's flag afterwards must
        // leave the same view in place.
        EXPECT_EQ(screen.usageView(), usage);

        screen.hideUsage();
        // The state changes at once, while the view itself stays until the fade is over. That gap
        // is what keeps a second controller touch from closing anything again.
        EXPECT_EQ(screen.state(), HelpScreenState::Passed);
        EXPECT_EQ(controllerTouch(false, screen.state()), ControllerTouch::Nothing)
            << "a second tap during the fade does nothing";
        // The view must still be there after 0.5 seconds and gone after 1.1, so the fade has to
        // end between the two.
        advance(0.5);
        EXPECT_EQ(usage->superview(), host.wrapper.get()) << "still fading";
        advance(0.6);
        // Removed, and with it gone: only its address is compared.
        const auto& shown = host.wrapper->subviews();
        EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [&](const auto& v) { return v.get() == usage; }))
            << "removed when faded";
    }
}

TEST_F(UsageScreenTest, PicturesShowTheFigureOnBlackCoveringTheDrawing)
{
    struct Case {
        bool portrait;
        const char* file;
        Point penPanel; // inside the figure's pen column, in the wrapper
    };
    // Portrait: the column at x 10..62 of the turned view runs along the
    // wrapper's bottom edge; view (36, 500) lands at (500, 768 - 36).
    for (const Case& c : { Case { false, "usage-tablet-landscape.png", { 44, 500 } },
                           Case { true, "usage-tablet-portrait.png", { 500, 732 } } }) {
        SCOPED_TRACE(c.file);
        host.isPortrait = c.portrait;
        screen.showUsage();
        advance(1.1);
        const QImage shot = window->renderFrame();
        // Saved before the pixels are checked, so the picture is there to look at when a check
        // fails.
        ASSERT_TRUE(shot.save(QString::fromStdString((shotFolder() / c.file).string())));
        // Nothing of the green drawing shows at the corners; no red either.
        for (const Point p : { Point { 2, 2 }, Point { 1021, 2 }, Point { 2, 765 }, Point { 1021, 765 } }) {
            const Rgba px = pixelAt(shot, p.x, p.y);
            EXPECT_LT(px.g, 40) << p.x << "," << p.y;
            EXPECT_LT(px.r, 40) << p.x << "," << p.y;
        }
        // The recording host draws no PDF page, so the pen column's colour is sampled in portrait
        // alone.
        if (c.portrait) {
            const Rgba column = pixelAt(shot, c.penPanel.x, c.penPanel.y);
            EXPECT_NEAR(column.r, 22, 6);
            EXPECT_NEAR(column.b, 30, 6);
        }
        // Light label text somewhere in the headline's box.
        int light = 0;
        // Every second pixel in both directions is sampled across the whole frame, 512 by 384
        // points in all. The comparison adds 1 for a sample whose red and green both exceed 180.
        for (int y = 0; y < 768; y += 2)
            for (int x = 0; x < 1024; x += 2)
                light += pixelAt(shot, x, y).r > 180 && pixelAt(shot, x, y).g > 180;
        EXPECT_GT(light, 500);
        // Closing and waiting out the fade empties the wrapper before the next layout is opened.
        screen.hideUsage();
        advance(1.1);
    }
}

// The phone: the portrait figure upright across the phone's width, on black
// that covers the whole phone screen; a touch closes it as on a tablet.
// What a person reads of a label: its text wrapped in the text view's room,
// from the text view's inner top-left, in window points.
Rect measuredTextBox(const TextView& label)
{
    // The text view keeps a margin around its text, so the measuring width is the bounds less the
    // insets; with the full width, lines would wrap later than on screen. Converting to the window
    // includes turn and scale: in the turned portrait layout a text 100 wide and 20 high becomes a
    // box 20 wide and 100 high.
    const Rect inner = label.bounds().insetBy(TextView::kInsetSide, TextView::kInsetTop);
    const Size text = measureText(label.text(), label.font(), inner.width(), 0);
    return label.convertRect({ inner.minX(), inner.minY(), text.width, text.height }, nullptr);
}

bool overlaps(const Rect& a, const Rect& b)
{
    // Both sides of the shared area must exceed half a point, so boxes that touch or share a
    // sliver from rounding don't count: 200 by 0.4 is no overlap.
    const Rect both = a.intersection(b);
    return both.width() > 0.5 && both.height() > 0.5;
}

// Whether a rectangle reaches into a disc.
bool reachesDisc(const Rect& r, Point centre, double radius)
{
    // The distance runs from the centre to the nearest point of the rectangle; an axis on which
    // the centre lies within the rectangle adds 0. For x 10 to 20, y 0 to 10 and centre (0, 5), dx
    // is 10 and dy is 0, so a radius of 10 just touches and gives false.
    const double dx = std::max({ r.minX() - centre.x, 0.0, centre.x - r.maxX() });
    const double dy = std::max({ r.minY() - centre.y, 0.0, centre.y - r.maxY() });
    return dx * dx + dy * dy < radius * radius;
}

// The parameter is a pair of language and layout name; window, host and green wrapper come from
// UsageScreenTest.
class UsageLabelsFit : public UsageScreenTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(UsageLabelsFit, EveryTextLiesInItsBoxAndClearOfTheOthers)
{
    const std::string language = std::get<0>(GetParam());
    const std::string layout = std::get<1>(GetParam());
    LocalizedStrings::setLanguage(language);
    const bool phone = layout == "phone";
    if (phone)
        host.wrapper->setFrame({ 0, 0, 320, 667 });
    host.isPortrait = layout == "portrait";
    // The phone flag is given at construction, so the test makes its own screen in place of the
    // fixture's tablet one. The wrapper gets its phone size before that.
    UsageScreen usage { host, phone };
    usage.showUsage();
    advance(1.1);
    // A phone uses the portrait figure too, although the host reports isPortrait as false for it.
    const bool portraitFigure = layout != "landscape";
    const auto table = portraitFigure ? UsageLayout::portrait() : UsageLayout::landscape();
    // Turning both arrays into spans gives the two branches one common type, whatever their
    // lengths.
    const auto boxes = portraitFigure ? std::span<const UsageFigure::GroupBox>(UsageFigure::kPortraitBoxes)
                                      : std::span<const UsageFigure::GroupBox>(UsageFigure::kLandscapeBoxes);
    const UsageFigure::Rosette drawing = portraitFigure ? UsageFigure::kPortraitRosette : UsageFigure::kLandscapeRosette;

    // The labels as made, in table order, in the figure's view.
    std::vector<TextView*> labels;
    View* figureView = nullptr;
    // Walks the tree depth first in subview order, so the labels come out in the order they were
    // added. A search is needed because on a phone usageView() is the black backdrop, not the
    // figure. The lambda calls itself, hence std::function.
    std::function<void(View&)> walk = [&](View& v) {
        if (auto* text = dynamic_cast<TextView*>(&v)) {
            labels.push_back(text);
            figureView = text->superview();
        }
        for (const auto& sub : v.subviews())
            walk(*sub);
    };
    ASSERT_TRUE(usage.usageView());
    walk(*usage.usageView());
    // From here on labels[i] and table[i] are taken as a pair, so the counts must agree.
    ASSERT_EQ(labels.size(), table.size());
    ASSERT_TRUE(figureView);
    const auto inWindow = [figureView](const Rect& r) { return figureView->convertRect(r, nullptr); };
    const Rect figure = inWindow(figureView->bounds());
    // Measured on screen: a box's frame and the rosette scaled alike.
    const Point rosetteCentre = figureView->convertPoint(drawing.centre, nullptr);
    // A square with the radius as its side is converted, so its width is the radius on screen
    // whether the view is turned or not. At the phone's scale of 320 / 768, a radius of 96 becomes
    // 40.
    const double rosetteRadius = inWindow({ 0, 0, drawing.radius, drawing.radius }).width();

    std::vector<Rect> texts;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string key = table[i].key;
        SCOPED_TRACE(key + " \"" + labels[i]->text() + "\"");
        const Rect text = measuredTextBox(*labels[i]);
        texts.push_back(text);
        // Its group's box, or the whole figure for a label of its own.
        Rect room = figure;
        // A box covers the table rows from its first key to its last, both included: with those at
        // 3 and 7, labels 3 to 7 must stay inside it. The order of the table therefore decides
        // which box a label belongs to.
        for (const auto& box : boxes) {
            std::size_t from = 0, to = 0;
            for (std::size_t k = 0; k < table.size(); ++k) {
                if (std::string(table[k].key) == box.first)
                    from = k;
                if (std::string(table[k].key) == box.last)
                    to = k;
            }
            if (from <= i && i <= to)
                room = inWindow(UsageFigure::boxRect(table, box));
        }
        // The intersection equals the text's rectangle just when the text lies wholly inside. The
        // negative inset widens the room by half a point on each side to absorb rounding.
        EXPECT_TRUE(room.insetBy(-0.5, -0.5).intersection(text) == text)
            << "text (" << text.minX() << ", " << text.minY() << ", " << text.width() << ", " << text.height()
            << ") runs out of its box (" << room.minX() << ", " << room.minY() << ", " << room.width() << ", "
            << room.height() << ")";
        EXPECT_FALSE(reachesDisc(text, rosetteCentre, rosetteRadius)) << "covers the drawing";
    }
    // Starting j after i compares each pair once and no label with itself.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(overlaps(texts[i], texts[j])) << table[i].key << " overlaps " << table[j].key;
    const QImage shot = window->renderFrame();
    shot.save(QString::fromStdString((shotFolder() / ("usage-labels-" + layout + "-" + language + ".png")).string()));
    LocalizedStrings::setLanguage("en");
}

// Two languages by three layouts make six runs, each with its own picture file.
INSTANTIATE_TEST_SUITE_P(LanguagesAndLayouts, UsageLabelsFit,
                         ::testing::Combine(::testing::Values("en", "de"),
                                            ::testing::Values("landscape", "portrait", "phone")));

// Counts the touches that reach the drawing beneath the usage screen.
class DrawingBeneath final : public View {
public:
    using View::View;
    int touches { 0 };
    // Takes the touch without passing it on; one tap adds one to the count.
    void touchesBegan(const TouchSet&, const Event&) override { ++touches; }
};

TEST_F(UsageScreenTest, ASecondTapWhileItFadesOutDoesNotReachTheDrawing)
{
    auto drawing = View::make<DrawingBeneath>(host.wrapper->bounds());
    // Added before the usage screen opens, so the usage view lies in front of it and is offered
    // the taps first.
    host.wrapper->addSubview(drawing);
    screen.showUsage();
    advance(1.1);
    screen.hideUsage();
    // The taps fall 0.2 and 0.5 seconds after hideUsage, both within the fade, when the state is
    // already Passed but the view is still in the wrapper.
    advance(0.2);
    script->tap({ 500, 400 });
    advance(0.3);
    script->tap({ 300, 600 });
    EXPECT_EQ(drawing->touches, 0) << "the fading screen still takes the taps";
    advance(1);
    script->tap({ 500, 400 });
    EXPECT_EQ(drawing->touches, 1) << "once it has gone, taps reach the drawing again";
}

TEST_F(UsageScreenTest, PhoneShowsThePortraitFigureUprightAcrossItsWidthOnBlack)
{
    host.wrapper->setFrame({ 0, 0, 320, 667 });
    host.isPortrait = false; // a phone is never laid out in portrait
    UsageScreen phone { host, true };
    phone.showUsage();
    EXPECT_EQ(phone.state(), HelpScreenState::Usage);
    View* backdrop = phone.usageView();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->frame(), host.wrapper->bounds()) << "covers the phone's screen";
    EXPECT_EQ(host.wrapper->subviews().back().get(), backdrop) << "in front";
    EXPECT_EQ(host.texts.size(), UsageLayout::portrait().size()) << "the portrait labels";
    EXPECT_TRUE(host.figures.empty()) << "the portrait picture, not the landscape page";
    advance(1.1);
    const QImage shot = window->renderFrame();
    ASSERT_TRUE(shot.save(QString::fromStdString((shotFolder() / "usage-phone.png").string())));
    // The figure's pen column: view (36, 500) at (15, 328.5) scaled by 320 / 768 about the centre.
    const Rgba column = pixelAt(shot, 15, 329);
    EXPECT_NEAR(column.r, 22, 6);
    EXPECT_NEAR(column.b, 30, 6);
    // Above and below the figure the backdrop is black, not the green drawing.
    for (const Point p : { Point { 160, 20 }, Point { 5, 650 }, Point { 315, 100 } }) {
        const Rgba px = pixelAt(shot, p.x, p.y);
        EXPECT_LT(px.g, 20) << p.x << "," << p.y;
    }
    EXPECT_EQ(controllerTouch(false, phone.state()), ControllerTouch::HideUsage);
    phone.hideUsage();
    advance(1.1);
    const auto& shown = host.wrapper->subviews();
    // By now the backdrop may be destroyed, so its pointer is compared and not followed.
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [&](const auto& v) { return v.get() == backdrop; }));
}

} // namespace
} // namespace rodozidi::test
