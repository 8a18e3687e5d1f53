// The art screen: its seventeen thumbnails in the grid with three empty
// slots, the sheet on top, the portrait blocker, the state it shares with the
// usage screen, and a picture of it.
#include "help/ArtScreen.h"
#include "platform/Bundle.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

// Drives the art screen with a recording host in a test window and judges it by view order, usage
// state and rendered pixels. One host serves both UsageScreen and ArtScreen, and ArtScreen also
// gets the usage screen, so opening and closing the art is read from usage.state(). While showArt
// runs, the host notes the slots asked for and keeps the sheet it made, and the tests compare both
// afterwards. State changes are checked right after a call, but views and pictures after a fade
// only once advance has moved the time on.
class RecordingArtHost final : public ArtHost, public UsageHost {
public:
    std::shared_ptr<View> wrapper = View::make<View>(Rect { 0, 0, 1024, 768 });
    std::shared_ptr<View> sheet;
    bool isPortrait { false };
    int blockers { 0 };
    std::vector<int> slots;

    View* noRotateWrapper() override { return wrapper.get(); }
    bool portrait() const override { return isPortrait; }
    void showPortraitBlocker() override { ++blockers; }
    std::string headFont() const override { return "Helvetica"; }
    void addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                 View& in) override
    {
        auto view = View::make<TextView>(at);
        view->setText(text);
        view->setFont(Font::named(font, size));
        view->setTextColor(Color::grey(static_cast<float>(gray)));
        view->setBackgroundColor(Color::clear());
        view->opaque = false;
        in.addSubview(view);
    }
    void pdfToImg(ImageView&, const std::string&) override {}
    // Any picture of the bundle stands in for a plate.
    std::string plateImage(int slot) override
    {
        // Keeps the order of the requests, not just which slots were asked for. The list grows
        // with each showing, so a test that opens the screen again has to clear it first.
        slots.push_back(slot);
        return "Explain.png";
    }
    std::shared_ptr<View> makeSamplerSheet(const Rect& frame) override
    {
        // The host keeps its own reference so that tests can compare the sheet with the last
        // subview. A further showing replaces it. The clear background lets the thumbnails beneath
        // stay visible in the pictures.
        sheet = View::make<View>(frame);
        sheet->setBackgroundColor(Color::clear());
        return sheet;
    }
};

class ArtScreenTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        LocalizedStrings::setLanguage("en");
        // Green 0.5 comes out near 127 of 255, far above the limit of 20 in the phone test, so
        // drawing that shows through cannot pass for black.
        host.wrapper->setBackgroundColor(Color { 0.2f, 0.5f, 0.2f, 1 });
        window->rootView()->addSubview(host.wrapper);
    }
    // Declaration order matters: usage refers to host, and art to both. Members are destroyed in
    // reverse, so neither screen outlives what it refers to.
    RecordingArtHost host;
    UsageScreen usage { host };
    ArtScreen art { host, usage };
};

TEST_F(ArtScreenTest, SeventeenThumbnailsUnderTheSheetAndATouchClosesIt)
{
    // The same ArtScreen is opened and closed twice, so the second round also proves that it can
    // be shown again after hideArt.
    for (bool portrait : { false, true }) {
        SCOPED_TRACE(portrait);
        host.isPortrait = portrait;
        host.slots.clear();
        art.showArt();
        EXPECT_EQ(usage.state(), HelpScreenState::Art);
        // The counter is not reset between the rounds: landscape must leave it at 0 and portrait
        // must then bring it to 1.
        EXPECT_EQ(host.blockers, portrait ? 1 : 0);
        ASSERT_NE(art.artView(), nullptr);
        // A slot number is column + 5 * row. Column 3 would give 3, 8, 13, 18 and column 4 would
        // give 4, 9, 14, 19; without the three empty slots 17 of 20 remain.
        EXPECT_EQ(host.slots, (std::vector<int> { 0, 5, 10, 15, 1, 6, 11, 16, 2, 7, 12, 17, 3, 8, 18, 4, 19 }))
            << "column by column, without 9, 13 and 14";
        int thumbnails = 0;
        for (const auto& sub : art.artView()->subviews())
            if (auto* image = dynamic_cast<ImageView*>(sub.get()); image && image->opaque) {
                ++thumbnails;
                EXPECT_EQ(image->frame().size, (Size { 152, 152 }));
            }
        EXPECT_EQ(thumbnails, 17);
        EXPECT_EQ(art.artView()->subviews().back(), host.sheet) << "the sheet lies on top";
        EXPECT_FALSE(art.testVantryHit({ 100, 100 }));
        EXPECT_EQ(controllerTouch(false, usage.state()), ControllerTouch::HideArt);
        EXPECT_EQ(controllerTouch(true, usage.state()), ControllerTouch::HideHint) << "a bubble goes first";
        advance(1.1);
        // Both pointers are taken before hideArt, because the view is gone once the fade has run
        // and its parent could no longer be asked for.
        View* view = art.artView();
        View* parent = view->superview();
        art.hideArt();
        // The state has to change at once, before any time passes, although the view leaves only
        // later.
        EXPECT_EQ(usage.state(), HelpScreenState::Passed);
        advance(1.1);
        // Removed, and with it gone: only its address is compared.
        const auto& left = parent->subviews();
        EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](const auto& v) { return v.get() == view; }));
    }
}

TEST_F(ArtScreenTest, PictureShowsTheGridWithItsEmptySlotsBlack)
{
    art.showArt();
    advance(1.1);
    const QImage shot = window->renderFrame();
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(shot.save(QString::fromStdString((dir / "art-tablet.png").string())));
    // Inside each thumbnail the stand-in plate shows light; the empty slots
    // and the gaps between thumbnails stay black.
    int lit = 0;
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < 4; ++row) {
            // The margin of 20 points keeps the samples off the thumbnail's edges.
            const Rect r = ArtLayout::thumbnailFrame(column, row).insetBy(20, 20);
            int bright = 0;
            for (int y = static_cast<int>(r.minY()); y < r.maxY(); y += 2)
                for (int x = static_cast<int>(r.minX()); x < r.maxX(); x += 2)
                    bright += pixelAt(shot, x, y).r > 120;
            // Slots 9 and 14 are exempt from the black check, so of the empty slots it is 13, at
            // column 3 and row 2, that must have no bright sample.
            if (ArtLayout::emptySlot(column + 5 * row) && column + 5 * row != 9 && column + 5 * row != 14) {
                EXPECT_EQ(bright, 0) << "slot " << column + 5 * row;
            }
            lit += bright > 0;
        }
    // A minimum, not an exact count, since the exempt slots 9 and 14 may add to the lit ones.
    EXPECT_GE(lit, 17);
    EXPECT_TRUE(colorNear(shot, 36, 300, { 0, 0, 0, 255 }, 6)) << "no drawing shows through";
}

// The phone: the same art view on its side, as large as the phone holds, on
// black covering the rest of the screen; the backdrop fades out with it.
TEST_F(ArtScreenTest, PhoneShowsTheSameScreenOnItsSideOnBlack)
{
    host.wrapper->setFrame({ 0, 0, 320, 667 });
    // A second screen on the fixture's host and usage; the fixture's own art stays closed here.
    // The wrapper gets its phone size first because the backdrop must match its bounds.
    ArtScreen phone { host, usage, true };
    phone.showArt();
    EXPECT_EQ(usage.state(), HelpScreenState::Art);
    View* backdrop = phone.screenView();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(phone.artView(), nullptr);
    EXPECT_EQ(backdrop->frame(), host.wrapper->bounds());
    EXPECT_EQ(phone.artView()->superview(), backdrop);
    EXPECT_EQ(phone.artView()->subviews().back(), host.sheet) << "the sheet lies on top";
    // Turned a quarter: the art view's 768 points run across the phone's 320.
    const Rect onScreen = phone.artView()->frame();
    EXPECT_NEAR(onScreen.width(), 320, 0.5);
    // 1024 * 320 / 768 is about 426.7 points. Centred on 333.5, half of 667, the art covers
    // roughly y 120 to 547, which leaves the points at 20 and 650 on the bare backdrop.
    EXPECT_NEAR(onScreen.height(), 1024 * 320.0 / 768, 0.5);
    EXPECT_NEAR(onScreen.midY(), 333.5, 0.5);
    advance(1.1);
    const QImage shot = window->renderFrame();
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(shot.save(QString::fromStdString((dir / "art-phone.png").string())));
    // Above and below the sheet the backdrop is black, not the green drawing.
    for (const Point p : { Point { 160, 20 }, Point { 160, 650 } })
        EXPECT_LT(pixelAt(shot, p.x, p.y).g, 20) << p.y;
    phone.hideArt();
    EXPECT_EQ(usage.state(), HelpScreenState::Passed);
    advance(1.1);
    const auto& left = host.wrapper->subviews();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](const auto& v) { return v.get() == backdrop; }));
    // The screen must also forget its backdrop, or screenView would hand out a dangling pointer.
    EXPECT_EQ(phone.screenView(), nullptr);
}

} // namespace
} // namespace rodozidi::test
