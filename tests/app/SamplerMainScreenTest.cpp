// The art screen's pattern-book sampler opened over the real main screen,
// tablet and phone: a tap on a plate opens it on top of everything, its
// close button closes it, and Home takes the whole screen away again, as
// does a touch beside the sheet on the phone.
// Screenshots of each step under the build folder.
#include "MainScreenFixture.h"

#include "app/MainHelp.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

class SamplerMainScreenTest : public MainScreenTest {};

TEST_F(SamplerMainScreenTest, OpensAPlateAndGoesHome)
{
    const struct {
        const char* name;
        Size window;
        AppLauncher::Layout layout;
    } cases[] = {
        { "tablet", { 1024, 768 }, AppLauncher::Layout::Tablet },
        { "phone", { 320, 667 }, AppLauncher::Layout::Phone },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        launchAndSettle(k.window, k.layout);
        ASSERT_TRUE(c().help);
        MainHelp& help = *c().help;
        help.showArt();
        advance(1.1);
        SamplerButtons* sheet = help.sampler();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(showing(sheet));
        TouchScript script(app->window());
        const std::string prefix = std::string("sampler-") + k.name;
        app->window().renderFrame().save(QString::fromStdString(mainScreenshot(prefix + "-sheet.png")));

        // P4g, slot 12, under a person's finger.
        script.tap(sheet->convertPoint({ 440, 430 }, nullptr));
        advance(1.4);
        EXPECT_EQ(sheet->openSlot(), 12);
        EXPECT_EQ(sheet->state(), SamplerState::Open);
        std::shared_ptr<Button> firstToggle, close;
        visit(*sheet->infoPanel, [&](View& v) {
            if (auto* b = dynamic_cast<Button*>(&v)) {
                auto shared = std::static_pointer_cast<Button>(b->shared_from_this());
                if (b->currentTitle().empty())
                    close = shared;
                else if (!firstToggle)
                    firstToggle = shared;
            }
        });
        ASSERT_TRUE(firstToggle);
        ASSERT_TRUE(close);
        script.tap(centreOnScreen(*firstToggle));
        EXPECT_EQ(sheet->anot->groupData[0]->visible, 1);
        // The sheet is on top: the tap reached its own buttons, not the drawing beneath.
        EXPECT_EQ(c().help->hasHint(), false);
        app->window().renderFrame().save(QString::fromStdString(mainScreenshot(prefix + "-plate.png")));

        script.tap(centreOnScreen(*close));
        advance(1.3);
        EXPECT_EQ(sheet->state(), SamplerState::Closed);
        script.tap(centreOnScreen(*sheet->homeButton()));
        advance(1.1);
        EXPECT_FALSE(help.sampler());
        EXPECT_FALSE(help.art().screenView());
        EXPECT_FALSE(help.art().artView());
        app->window().renderFrame().save(QString::fromStdString(mainScreenshot(prefix + "-home.png")));
        if (k.layout == AppLauncher::Layout::Phone) {
            // Beside the sheet the phone's backdrop passes a touch on to the controller, which closes the screen.
            help.showArt();
            advance(1.1);
            ASSERT_TRUE(help.art().screenView());
            script.tap(help.art().screenView()->convertPoint({ 160, 20 }, nullptr));
            advance(1.1);
            EXPECT_FALSE(help.art().screenView());
            EXPECT_FALSE(help.sampler());
        }
        app.reset();
    }
}

} // namespace
} // namespace rodozidi::test
