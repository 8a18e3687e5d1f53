// The hint bubbles: the guard that keeps one bubble at a time and the flags
// each writes, the device and day guards of the promotions, the pop-in and
// closing times on the virtual clock, the overlay's hot spots under real
// input, the panels' buttons, and what a person sees (screenshots).
#include "HintTestKit.h"

#include "platform/ImageView.h"
#include "platform/TextDrawing.h"
#include "platform/TextView.h"
#include "platform/ViewRenderer.h"

#include <QImage>

#include <cmath>
#include <optional>

namespace rodozidi::test {
namespace {

// All sixteen bubbles, written out by hand. The guard test walks this list, so a bubble added to
// the enum but not here is never tried against one that is already up.
const HintBubble kAll[] = { HintBubble::Glow,          HintBubble::Dynamic,       HintBubble::Design,
                            HintBubble::Preset,        HintBubble::Geometry,      HintBubble::GeometryLong,
                            HintBubble::Vers2Tip,      HintBubble::Pinch,         HintBubble::Rotate,
                            HintBubble::Vers2Phone,    HintBubble::ZRQ,           HintBubble::Zorbit,
                            HintBubble::Instagram,     HintBubble::ZRQPhone,      HintBubble::InstagramPhone,
                            HintBubble::ZorbitPhone };

// The flags test negates this for the first field of the device it makes, so these four bubbles
// are built on a phone. It does not mean a tablet refuses them: Vers2Phone builds there too, as
// the device guards test expects.
bool isPhoneBubble(HintBubble b)
{
    return b == HintBubble::Vers2Phone || b == HintBubble::ZRQPhone || b == HintBubble::InstagramPhone
        || b == HintBubble::ZorbitPhone;
}

// The scale a person sees at this moment of an animation, not the value it is heading for. It is
// the length of the transform's (a, b) pair, so a turned bubble measures the same: a quarter turn
// at scale 0.5 has a = 0 and b = 0.5 and still gives 0.5.
double shownScale(const View& v) { return std::hypot(v.presentedTransform().a, v.presentedTransform().b); }

// Tests call make() before they touch bubbles or window. Those that loop over cases call it again
// for each one, because a bubble left up by the case before would make the next show() return
// false.
class HintBubblesTest : public HintTest {};

TEST_F(HintBubblesTest, EachBubbleWritesItsFlagsWhenBuilt)
{
    struct Case {
        HintBubble bubble;
        // The keys that must be set once the bubble is built. An empty list, as for Rotate, means
        // it must write none.
        std::vector<const char*> yes;
    };
    const Case cases[] = {
        { HintBubble::Glow, { "didGlow" } },
        { HintBubble::Dynamic, { "showedSomething", "didShowDynamicHint" } },
        { HintBubble::Design, { "didDesign" } },
        { HintBubble::Preset, { "didPreset" } },
        { HintBubble::Geometry, { "didGeometry" } },
        { HintBubble::GeometryLong, { "didGeometryLong" } },
        { HintBubble::Vers2Tip, { "didShowVers2TipHint" } },
        { HintBubble::Pinch, { "didPinch" } },
        { HintBubble::Rotate, {} },
        { HintBubble::ZRQ, { "showedSomething", "didShowZRQHint" } },
        { HintBubble::Zorbit, { "showedSomething", "didShowZorbitHint" } },
        { HintBubble::Instagram, { "showedSomething", "didShowInstagramHint" } },
        { HintBubble::Vers2Phone, { "showedSomething", "didShowVers2Hint" } },
        { HintBubble::ZRQPhone, { "showedSomething", "didShowZRQHint" } },
        { HintBubble::InstagramPhone, { "showedSomething", "didShowInstagramHint" } },
        { HintBubble::ZorbitPhone, { "showedSomething", "didShowZorbitHint" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(hintBubbleName(k.bubble)));
        // The check below counts the hint keys in the store, so each case needs an empty one; keys
        // left by the bubble before would be added to the count. It is installed before make() so
        // the new bubbles start with it.
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        // The last two fields open the day and the campaign window. Without them the promotions
        // would be declined and write nothing.
        make({ !isPhoneBubble(k.bubble), true, true });
        ASSERT_TRUE(bubbles->show(k.bubble));
        EXPECT_EQ(bubbles->current(), k.bubble);
        // The count catches a key too many, the loop after it a key that is missing. Dynamic, for
        // example, must leave exactly two keys, and both by these names.
        EXPECT_EQ(hintKeysWritten(*defaults), static_cast<int>(k.yes.size()));
        for (const char* key : k.yes)
            EXPECT_TRUE(flag(key)) << key;
        ASSERT_TRUE(bubbles->hint());
        EXPECT_EQ(bubbles->hint()->superview(), window->rootView().get());
    }
}

TEST_F(HintBubblesTest, NoBubbleIsBuiltWhileOneIsUpPoppingInOrClosing)
{
    // Both date windows are open, so ZRQ and Zorbit would build on this tablet if nothing were up.
    // With a closed window their refusal would say nothing about the guard.
    make(tabletHints(true, true));
    bubbles->showGlowHint();
    ASSERT_TRUE(bubbles->hasHint());
    // Tries every bubble, Glow itself included, in one phase of Glow's life. The key count must
    // stay at 1, because a refused bubble that still wrote its flag would count as shown without
    // anyone having seen it.
    const auto tryAll = [&](const char* phase) {
        SCOPED_TRACE(phase);
        for (HintBubble b : kAll)
            EXPECT_FALSE(bubbles->show(b)) << hintBubbleName(b);
        EXPECT_EQ(hintKeysWritten(*defaults), 1) << "only didGlow";
        EXPECT_EQ(bubbles->current(), HintBubble::Glow);
    };
    tryAll("popping in");
    settle();
    tryAll("shown");
    bubbles->hideHint();
    // Closing takes between 0.35 and 0.45 seconds, as the timing test below pins down. So 0.2
    // falls in the middle of it, and the further 0.3, 0.5 in all, lies past its end, when the next
    // bubble may be built.
    advance(0.2);
    tryAll("closing");
    advance(0.3);
    EXPECT_FALSE(bubbles->hasHint());
    EXPECT_TRUE(bubbles->showPinchHint());
}

TEST_F(HintBubblesTest, DeviceAndDayGuards)
{
    struct Case {
        const char* what;
        HintDevice device;
        HintBubble bubble;
        bool builds;
    };
    // The first argument of tabletHints and phoneHints opens ZRQ's day, the second the campaign's
    // window: tabletHints(true, false) builds ZRQ but not Zorbit. The first three cases open both,
    // so only the device can be the reason for the refusal.
    const Case cases[] = {
        { "a tablet bubble on a phone", phoneHints(true, true), HintBubble::Glow, false },
        { "the rotation bubble on a phone", phoneHints(true, true), HintBubble::Rotate, false },
        { "a tablet promotion on a phone", phoneHints(true, true), HintBubble::Instagram, false },
        { "the phone's version 2 on a tablet", tabletHints(), HintBubble::Vers2Phone, true },
        { "ZRQ on another day", tabletHints(false, true), HintBubble::ZRQ, false },
        { "ZRQ on its day", tabletHints(true, false), HintBubble::ZRQ, true },
        { "phone ZRQ on another day", phoneHints(false, true), HintBubble::ZRQPhone, false },
        { "campaign outside its window", tabletHints(true, false), HintBubble::Zorbit, false },
        { "phone campaign outside its window", phoneHints(true, false), HintBubble::ZorbitPhone, false },
        { "phone campaign in its window", phoneHints(false, true), HintBubble::ZorbitPhone, true },
        { "phone photo page on a phone", phoneHints(), HintBubble::InstagramPhone, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        make(k.device);
        EXPECT_EQ(bubbles->show(k.bubble), k.builds);
        EXPECT_EQ(bubbles->hasHint(), k.builds);
        // Declined: not marked as shown, so it can come another day.
        if (!k.builds) {
            EXPECT_EQ(hintKeysWritten(*defaults), 0);
        }
    }
}

TEST_F(HintBubblesTest, PopInAndCloseTimes)
{
    make(tabletHints());
    const double start = now();
    ASSERT_TRUE(bubbles->showGlowHint());
    View* hint = bubbles->hint();
    ASSERT_TRUE(hint && bubbles->hintOverlay());
    EXPECT_TRUE(bubbles->popInRunning());
    // Read before the clock moves, so these are the values the pop-in starts from: fully
    // transparent and at a tenth of full size.
    EXPECT_NEAR(hint->presentedAlpha(), 0, 1e-6);
    EXPECT_NEAR(shownScale(*hint), 0.1, 1e-6);
    advance(0.3);
    // A close during the pop-in is ignored.
    bubbles->hideHint();
    advance(0.09);
    EXPECT_GT(shownScale(*hint), 0.6);
    EXPECT_GT(hint->presentedAlpha(), 0.6);
    // Brings the clock to 0.45 seconds after the start. It should stand near 0.39 here (0.3 +
    // 0.09), which leaves about 0.06 to go; if it is already past 0.45 nothing is added, so the
    // step is never negative.
    advance(now() - start < 0.45 ? 0.45 - (now() - start) : 0);
    EXPECT_TRUE(bubbles->popInRunning()) << "the settle step still runs";
    advance(0.1);
    // About 0.55 seconds after the start the pop-in is over, so it must end between 0.45 and this
    // point. The bubble then rests at kRestScale and kAlpha.
    EXPECT_FALSE(bubbles->popInRunning());
    EXPECT_NEAR(shownScale(*hint), HintBubbles::kRestScale, 1e-6);
    EXPECT_NEAR(hint->presentedAlpha(), HintBubbles::kAlpha, 1e-6);
    advance(5);
    ASSERT_TRUE(bubbles->hasHint()) << "the ignored close did not come back later";

    bubbles->hideHint();
    // After 0.35 seconds the bubble has shrunk but must still be in the view tree; 0.1 later, at
    // 0.45, both it and its overlay must be gone. A change to the closing time has to keep its end
    // between the two.
    advance(0.1 + 0.25);
    EXPECT_TRUE(bubbles->hasHint());
    EXPECT_LT(shownScale(*hint), 0.5);
    EXPECT_TRUE(hint->superview());
    advance(0.1);
    EXPECT_FALSE(bubbles->hasHint());
    EXPECT_FALSE(bubbles->hintOverlay());
    // The bubble may be destroyed by now, so its old address is only compared and nothing is read
    // through it.
    for (const auto& v : window->rootView()->subviews())
        EXPECT_TRUE(v.get() != hint && !dynamic_cast<HintOverlay*>(v.get())) << "bubble and overlay are gone";
}

TEST_F(HintBubblesTest, TheOverlaysHotSpotsUnderRealInput)
{
    // The two buttons where the screen puts them, away from the fixed squares
    // of the first design (940-1020 by 580-660 and 780-860 by 615-695).
    const Rect tools { 951, 650, 45, 45 }, glow { 878, 708, 40, 40 };
    // Turns fractions of a frame into a tap that stays one point inside its edges. For tools, (0,
    // 0) gives (952, 651) and (1, 1) gives (995, 694), so the corners are tested without depending
    // on whether the edge itself counts as inside.
    const auto inside = [](const Rect& r, double fx, double fy) {
        return Point { r.minX() + 1 + (r.width() - 2) * fx, r.minY() + 1 + (r.height() - 2) * fy };
    };
    struct Case {
        Point tap;
        const char* action;
    };
    const Case cases[] = {
        { tools.center(), "showPro" },
        { inside(tools, 0, 0), "showPro" },
        { inside(tools, 1, 1), "showPro" },
        { glow.center(), "glow" },
        { inside(glow, 0, 1), "glow" },
        { inside(glow, 1, 0), "glow" },
        // Just outside each frame, and the old squares' middles: only closes.
        { { tools.minX() - 2, tools.midY() }, nullptr },
        { { tools.midX(), tools.maxY() + 2 }, nullptr },
        { { glow.maxX() + 2, glow.midY() }, nullptr },
        { { glow.midX(), glow.minY() - 2 }, nullptr },
        { { 980, 620 }, nullptr },
        { { 820, 655 }, nullptr },
        { { 300, 300 }, nullptr },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tap.x << "," << k.tap.y);
        make(tabletHints());
        host.frames = { { HelpControl::ToolsButton, tools }, { HelpControl::GlowButton, glow } };
        // The calls are compared as a whole list, so what the case before recorded must go first.
        // The same comparison also catches an action that runs twice for one tap.
        host.calls.clear();
        ASSERT_TRUE(bubbles->showDesignHint());
        settle();
        script->tap(k.tap);
        // The action is checked 0.05 seconds after the tap, while the bubble is still closing, so
        // it does not wait for the close to finish. The further 0.5 seconds take the clock past
        // the end of the closing.
        advance(0.05);
        EXPECT_EQ(host.calls, k.action ? std::vector<std::string> { k.action } : std::vector<std::string> {});
        advance(0.5);
        EXPECT_FALSE(bubbles->hasHint()) << "any tap closes it";
    }
}

TEST_F(HintBubblesTest, AButtonOffTheScreenHasNoHotSpot)
{
    make(tabletHints());
    host.frames = { { HelpControl::GlowButton, { 878, 708, 40, 40 } } };
    ASSERT_TRUE(bubbles->showGlowHint());
    settle();
    // This point lies in the first design's tools square (940-1020 by 580-660). A fixed hot spot
    // would answer here; one taken from the host's frames cannot, as no tools frame is given. The
    // tap still closes the bubble.
    script->tap({ 1000, 600 });
    advance(0.6);
    EXPECT_TRUE(host.calls.empty()) << "no tools button on screen, no tools action";
    EXPECT_FALSE(bubbles->hasHint());
}

TEST_F(HintBubblesTest, ATapDuringThePopInActsButLeavesTheBubble)
{
    make(tabletHints());
    host.frames = { { HelpControl::GlowButton, { 878, 708, 40, 40 } } };
    ASSERT_TRUE(bubbles->showGlowHint());
    advance(0.2);
    // The middle of the glow button: 878 + 20 and 708 + 20. At 0.2 seconds the pop-in is still
    // running, so the overlay passes the action on while the close that goes with it is ignored.
    script->tap({ 898, 728 });
    EXPECT_EQ(host.calls, std::vector<std::string> { "glow" });
    advance(1);
    ASSERT_TRUE(bubbles->hasHint());
    ASSERT_TRUE(bubbles->hintOverlay());
    // Away from the button and after the pop-in, so this tap only closes. It shows that the
    // overlay still works after a tap whose close was ignored.
    script->tap({ 100, 100 });
    advance(1);
    EXPECT_FALSE(bubbles->hasHint());
}

TEST_F(HintBubblesTest, PinchAndRotationLetTouchesThroughAndPanelsTakeThem)
{
    for (HintBubble b : { HintBubble::Pinch, HintBubble::Rotate }) {
        make(tabletHints());
        ASSERT_TRUE(bubbles->show(b));
        EXPECT_FALSE(bubbles->hintOverlay());
        EXPECT_FALSE(bubbles->hint()->userInteractionEnabled);
        settle();
        // What lies under the bubble gets the touch.
        const Point middle = bubbles->hint()->convertPoint(bubbles->hint()->bounds().center(), nullptr);
        // The hit test must return the root view itself: neither the bubble nor any view inside it
        // may catch the touch, or a pinch begun on top of it would not reach the drawing.
        EXPECT_EQ(window->rootView()->hitTest(middle).get(), window->rootView().get());
    }
    make(tabletHints());
    ASSERT_TRUE(bubbles->showInstagramHint());
    EXPECT_FALSE(bubbles->hintOverlay());
    // A panel has no overlay to take taps for it, so it must accept touches itself or its link
    // button could not be pressed.
    EXPECT_TRUE(bubbles->hint()->userInteractionEnabled);
}

TEST_F(HintBubblesTest, PanelButtonsFollowTheirLinksUnderRealInput)
{
    struct Case {
        HintDevice device;
        HintBubble bubble;
        const char* call;
    };
    const Case cases[] = {
        { phoneHints(), HintBubble::Vers2Phone, "gotoVers2Tips" },
        { tabletHints(true, true), HintBubble::ZRQ, "gotoZRQ" },
        { tabletHints(true, true), HintBubble::Zorbit, "gotoWebZorbit" },
        { tabletHints(), HintBubble::Instagram, "gotoWebInsta" },
        { phoneHints(true, true), HintBubble::ZRQPhone, "gotoZRQ" },
        { phoneHints(), HintBubble::InstagramPhone, "gotoWebInsta" },
        { phoneHints(true, true), HintBubble::ZorbitPhone, "gotoWebZorbit" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(hintBubbleName(k.bubble)));
        make(k.device);
        host.calls.clear();
        ASSERT_TRUE(bubbles->show(k.bubble));
        settle();
        Button* button = bubbles->linkButton();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->superview(), bubbles->hint());
        // The last subview lies on top and is hit first. If the text were added after the button,
        // it would cover part of it and could take the tap.
        EXPECT_EQ(button->superview()->subviews().back().get(), button) << "above the text that overlaps it";
        // Converted through the view tree to window coordinates, so the tap lands on the button
        // wherever the resting bubble's position and scale put it.
        const Point centre = button->convertPoint(button->bounds().center(), nullptr);
        script->tap(centre);
        advance(0.05);
        EXPECT_EQ(host.calls, std::vector<std::string> { k.call });
        // The link leaves the bubble where it is.
        advance(1);
        EXPECT_TRUE(bubbles->hasHint());
    }
}

// --- what a person sees

struct Shot {
    const char* file;
    HintDevice device;
    bool portrait;
    HintBubble bubble;
    const char* language { "en" };
};

// Takes one pixel per point and cuts off fractions. A point outside the image gives an invalid
// colour, which counts as black in brightness().
QColor at(const QImage& image, Point p) { return image.pixelColor(static_cast<int>(p.x), static_cast<int>(p.y)); }
int brightness(const QColor& c) { return (c.red() + c.green() + c.blue()) / 3; }

// The gesture bubbles name the fingers and the desktop's ways; every line,
// in both languages and both orientations, sits inside the dark bubble and
// clear of its icon.
TEST_F(HintBubblesTest, TheGestureBubblesTextsFitTheirBubble)
{
    for (const char* language : { "en", "de" })
        for (HintBubble b : { HintBubble::Pinch, HintBubble::Rotate })
            for (bool portrait : { false, true }) {
                SCOPED_TRACE(std::string(language) + " " + std::string(hintBubbleName(b)) + (portrait ? " portrait" : ""));
                // Set before make() and show(), so that the bubble is built with this language's
                // texts. The setting is static and outlives the fixture, hence the return to
                // English at the end.
                LocalizedStrings::setLanguage(language);
                make(tabletHints(), portrait);
                ASSERT_TRUE(bubbles->show(b));
                settle();
                View& hint = *bubbles->hint();
                // The icon and the text are reached by their position, 1 and 2, so the count is
                // checked before they are used. A view added to these bubbles means changing the
                // indexes here as well.
                ASSERT_EQ(hint.subviews().size(), 3u);
                const auto& icon = *hint.subviews()[1];
                const auto* text = dynamic_cast<const TextView*>(hint.subviews()[2].get());
                ASSERT_TRUE(text);
                const double inner = text->frame().width() - 2 * TextView::kInsetSide;
                const Size used = measureText(text->text(), text->font(), inner, 0);
                EXPECT_LE(used.width, inner);
                // The area the laid-out lines really cover, in the bubble's coordinates. It can be
                // smaller than the text view's frame, and only this area has to keep clear of the
                // icon.
                const Rect lines { text->frame().origin.x + TextView::kInsetSide, text->frame().origin.y + TextView::kInsetTop,
                                   used.width, used.height };
                // The icon's drawn pixels, not its picture's transparent margin.
                const auto* iconImage = dynamic_cast<const ImageView*>(&icon);
                ASSERT_TRUE(iconImage);
                const QImage pixels = iconImage->image().qimage().convertToFormat(QImage::Format_ARGB32);
                // Points per picture pixel, as the picture need not have the icon's size. A
                // picture 120 pixels wide in an icon 60 points wide gives 0.5, so its pixel 40
                // lies at 20 points.
                const double sx = icon.bounds().width() / pixels.width(), sy = icon.bounds().height() / pixels.height();
                int drawn = 0;
                for (int y = 0; y < pixels.height(); y += 2)
                    for (int x = 0; x < pixels.width(); x += 2)
                        if (qAlpha(pixels.pixel(x, y)) > 16) {
                            ++drawn;
                            const Point p = icon.convertPoint({ x * sx, y * sy }, &hint);
                            ASSERT_FALSE(lines.contains(p)) << "the text runs into the icon at " << p.x << "," << p.y;
                        }
                // An empty or fully transparent picture would pass the overlap check without
                // testing a single point.
                EXPECT_GT(drawn, 0);
                // Below the last line the bubble is still dark: the text ends inside it.
                const QImage image = window->renderFrame();
                // Samples every 8 points along the width of the text, 6 points under its last
                // line. The grey drawing has a brightness near 140, so a text running out of the
                // bubble would show there as a value above 70.
                for (double x = lines.minX(); x <= lines.maxX(); x += 8) {
                    const Point below = hint.convertPoint({ x, lines.maxY() + 6 }, nullptr);
                    EXPECT_LT(brightness(at(image, below)), 70) << "at " << x;
                }
                // The text must name the mouse wheel in its own language, which also shows that
                // the language switch took effect.
                EXPECT_NE(text->text().find(language == std::string("en") ? "wheel" : "Mausrad"), std::string::npos);
            }
    LocalizedStrings::setLanguage("en");
}

TEST_F(HintBubblesTest, ScreenshotsOfBubblesOnBothLayouts)
{
    const Shot shots[] = {
        { "hint-glow-landscape.png", tabletHints(), false, HintBubble::Glow },
        { "hint-glow-portrait.png", tabletHints(), true, HintBubble::Glow },
        { "hint-preset-landscape.png", tabletHints(), false, HintBubble::Preset },
        { "hint-geometry-portrait.png", tabletHints(), true, HintBubble::Geometry },
        { "hint-pinch-landscape.png", tabletHints(), false, HintBubble::Pinch },
        { "hint-pinch-portrait-de.png", tabletHints(), true, HintBubble::Pinch, "de" },
        { "hint-rotate-landscape.png", tabletHints(), false, HintBubble::Rotate },
        { "hint-version2-landscape.png", tabletHints(), false, HintBubble::Vers2Tip },
        { "hint-instagram-tablet.png", tabletHints(), false, HintBubble::Instagram },
        { "hint-version2-phone.png", phoneHints(), false, HintBubble::Vers2Phone },
        { "hint-zorbit-phone.png", phoneHints(false, true), false, HintBubble::ZorbitPhone },
        { "hint-design-landscape-de.png", tabletHints(), false, HintBubble::Design, "de" },
        { "hint-dynamic-portrait-de.png", tabletHints(), true, HintBubble::Dynamic, "de" },
        { "hint-version2-phone-de.png", phoneHints(), false, HintBubble::Vers2Phone, "de" },
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        LocalizedStrings::setLanguage(s.language);
        make(s.device, s.portrait);
        ASSERT_TRUE(bubbles->show(s.bubble));
        settle();
        const QImage image = window->renderFrame();
        image.save(QString::fromStdString((hintShotFolder() / s.file).string()));
        View& hint = *bubbles->hint();
        const Rect box = hint.convertRect(hint.bounds(), nullptr);
        const Rect screen = window->rootView()->bounds();
        // The bubble at rest lies on screen.
        EXPECT_GE(box.origin.x, -1);
        // The one point of slack on each side allows for rounding and soft edges.
        EXPECT_GE(box.origin.y, -1);
        EXPECT_LE(box.origin.x + box.size.width, screen.size.width + 1);
        EXPECT_LE(box.origin.y + box.size.height, screen.size.height + 1);
        const bool panel = bubbles->linkButton() != nullptr;
        // Its inside is dark against the grey drawing, its edge is light.
        const Point inside = hint.convertPoint({ hint.bounds().size.width / 2, panel ? 20.0 : 120.0 }, nullptr);
        // Panels are sampled 20 points below their top, the other bubbles 120 points below. The
        // point is given in the bubble's own coordinates, so it also fits a turned bubble.
        EXPECT_LT(brightness(at(image, inside)), 70);
        const Point above = hint.convertPoint({ hint.bounds().size.width / 2, -12 }, nullptr);
        EXPECT_NEAR(brightness(at(image, above)), 140, 12) << "the drawing shows around the bubble";
        int edge = 0;
        // At the top, or at the bottom of a bubble turned upside down.
        const double h = hint.bounds().size.height;
        for (double y = -2; y <= 10; y += 0.5)
            for (double band : { y, h - 8 - y })
                edge = std::max(edge, brightness(at(image, hint.convertPoint({ hint.bounds().size.width / 2, band }, nullptr))));
        EXPECT_GT(edge, 190) << "a light frame";
        // Light text inside.
        int lit = 0;
        // The box may reach a point past the screen, so each pixel is checked against the image
        // before it is read.
        for (int y = static_cast<int>(box.origin.y); y < box.origin.y + box.size.height; ++y)
            for (int x = static_cast<int>(box.origin.x); x < box.origin.x + box.size.width; ++x)
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
                    lit += brightness(image.pixelColor(x, y)) > 200;
        EXPECT_GT(lit, 400) << "text and frame";
    }
    // Some shots switch to German, and later tests that look at texts expect English.
    LocalizedStrings::setLanguage("en");
}

} // namespace
} // namespace rodozidi::test
