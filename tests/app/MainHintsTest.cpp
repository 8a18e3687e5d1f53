// The hints on the running main screen: the day's promotion switches from
// the start-up's clock reach the bubbles, strokes on the drawing bring the
// due bubble, a touch on the drawing or one that reaches the controller
// closes it, the overlay's hot spots press the real tool column and glow
// buttons, and a turn of the screen while a bubble is up only closes it.
#include "MainScreenFixture.h"

#include "app/MainHelp.h"
#include "app/StartupSettings.h"
#include "help/HintBubbles.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/core/Clock.h"
#include "support/ViewTouches.h"

#include <QDateTime>
#include <QTimeZone>

namespace rodozidi::test {
namespace {

TEST(MainHintDates, ThePromotionsFollowTheStartDay)
{
    ensureGuiApp();
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    struct Case {
        const char* what;
        int year, month, day;
        bool zrq, zorbit;
    };
    const Case cases[] = {
        { "the 24th", 2023, 5, 24, true, false },
        { "the 23rd", 2023, 5, 23, false, false },
        { "in the campaign", 2017, 12, 3, false, true },
        { "the 24th in the campaign", 2017, 12, 24, true, true },
        { "the campaign's first day", 2017, 11, 1, false, true },
        { "after the campaign", 2018, 1, 7, false, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        const QTimeZone utc(QByteArrayLiteral("UTC"));
        const VirtualClock wall(
            static_cast<double>(QDateTime(QDate(k.year, k.month, k.day), QTime(12, 0), utc).toSecsSinceEpoch()));
        RodozidiViewController c;
        c.applyStartupFlags(StartupSettings(*defaults, wall, utc).run({}));
        c.iPad = true;
        MainHelp help(c);
        EXPECT_EQ(help.hints().showZRQHint(), k.zrq);
        EXPECT_EQ(defaults->boolForKey("didShowZRQHint"), k.zrq);
        MainHelp other(c);
        EXPECT_EQ(other.hints().showZorbitHint(), k.zorbit);
        EXPECT_EQ(defaults->boolForKey("didShowZorbitHint"), k.zorbit);
        UserDefaults::installStandard(nullptr);
    }
}

class MainHintsTest : public MainScreenTest {
protected:
    void draw(int strokes)
    {
        TouchScript script(app->window());
        for (int i = 0; i < strokes; ++i) {
            const Point from { 150.0 + 30 * i, 250 };
            fingerStroke(script, from, from + Point { 100, 120 });
            app->store().waitUntilIdle();
        }
    }
    HintBubbles& hints() { return c().help->hints(); }
};

TEST_F(MainHintsTest, StrokesBringTheDueBubbleAndTouchesCloseIt)
{
    launchAndSettle();
    advance(6.5); // the welcome texts are gone
    draw(2);
    EXPECT_FALSE(hints().hasHint());
    draw(1);
    ASSERT_EQ(hints().current(), HintBubble::Pinch) << "first run, three strokes";
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didPinch"));
    advance(1);
    // A touch on the drawing closes it; the touch goes on to draw.
    TouchScript script(app->window());
    fingerStroke(script, { 200, 500 }, { 300, 560 });
    app->store().waitUntilIdle();
    advance(0.6);
    EXPECT_FALSE(hints().hasHint());

    // One that reaches the controller itself closes a bubble and does nothing else.
    ASSERT_TRUE(hints().showRotateHint());
    advance(1);
    const auto touch = ViewTouches::touchAt(*c().view(), { 5, 5 }, TouchPhase::Began);
    c().touchesBegan({ touch }, ViewTouches::eventOf(touch));
    advance(0.6);
    EXPECT_FALSE(hints().hasHint());
}

TEST_F(MainHintsTest, TheOverlaysHotSpotsPressTheRealButtons)
{
    launchAndSettle();
    advance(6.5);
    const auto glow = c().glowButton.lock();
    const auto pro = c().proButton.lock();
    ASSERT_TRUE(glow && pro);
    const bool glowBefore = glow->isSelected();
    const bool proBefore = c().proActive;
    TouchScript script(app->window());

    ASSERT_TRUE(hints().showDesignHint());
    advance(1);
    script.tap(centreOnScreen(*glow));
    advance(1);
    EXPECT_FALSE(hints().hasHint());
    EXPECT_NE(glow->isSelected(), glowBefore) << "glow toggled";
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didGlow"));

    ASSERT_TRUE(hints().showPresetHint());
    advance(1);
    script.tap(centreOnScreen(*pro));
    advance(1.5);
    EXPECT_FALSE(hints().hasHint());
    EXPECT_NE(c().proActive, proBefore) << "the tool column toggled";
}

TEST_F(MainHintsTest, ATurnWhileABubbleIsUpOnlyClosesIt)
{
    launchAndSettle();
    advance(6.5);
    ASSERT_TRUE(hints().showGlowHint());
    advance(1);
    app->window().resize(768, 1024);
    advance(1.5);
    EXPECT_FALSE(hints().hasHint());
    EXPECT_FALSE(c().portrait) << "the turn was not laid out";
    // The next turn is.
    app->window().resize(1024, 768);
    advance(0.2);
    app->window().resize(768, 1024);
    advance(1.5);
    EXPECT_TRUE(c().portrait);
}

} // namespace
} // namespace rodozidi::test
