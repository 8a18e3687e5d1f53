// The three pages on screen, headless: each in the tool menu's panel on a
// tablet screen in landscape and in portrait, and on the phone's panel,
// written as PNG under the build folder (screenshots/menus/), with the
// pixels that show each page's state checked.
#include "MenuPagesTestKit.h"

#include "platform/WebView.h"

#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Switch.h"

namespace rodozidi::test {
namespace {

class MenuPagesScreens : public MenuPagesTest {
protected:
    // The panel the container draws: dark, rounded, the page area below the tabs.
    static std::shared_ptr<View> panel(double height)
    {
        auto p = View::make(Rect { 0, 0, 450, height });
        p->setBackgroundColor(Color::grey(0.12f));
        p->setCornerRadius(10);
        p->setBorderWidth(0.5);
        p->setBorderColor(Color::grey(0.4f));
        p->setClipsToBounds(true);
        auto area = View::make(Rect { 0, 60, 450, height - 60 });
        area->setBackgroundColor(Color { 0, 0, 0, 0.5f });
        p->addSubview(area);
        return p;
    }

    // The page in the panel on a tablet screen; portrait moves the panel as
    // the main screen does.
    QImage onTablet(const std::shared_ptr<View>& page, bool portrait, const std::string& name)
    {
        auto screen = View::make(Rect { 0, 0, portrait ? 768.0 : 1024.0, portrait ? 1024.0 : 768.0 });
        screen->setBackgroundColor(Color::grey(0.35f));
        auto p = panel(550);
        p->setFrame({ 267, 5, 450, 550 });
        p->setTransform(portrait ? AffineTransform::makeTranslation(38, 4) : AffineTransform::makeTranslation(-40, 0));
        p->addSubview(page);
        screen->addSubview(p);
        const QImage image = renderToImage(*screen, 1);
        saveShot(image, name);
        page->removeFromSuperview();
        return image;
    }

    QImage onPhone(const std::shared_ptr<View>& page, const std::string& name)
    {
        auto p = panel(420);
        p->addSubview(page);
        const QImage image = renderToImage(*p, 2);
        saveShot(image, name);
        page->removeFromSuperview();
        return image;
    }

    // Where a page point lands in the tablet screenshot.
    static Point onScreen(Point pagePoint, bool portrait)
    {
        return { pagePoint.x + 267 + (portrait ? 38 : -40), pagePoint.y + 5 + 50 + (portrait ? 4 : 0) };
    }
};

TEST_F(MenuPagesScreens, ToolsPage)
{
    RecordingToolMaster master;
    master.pendingSqueeze = 0;
    for (bool portrait : { false, true }) {
        auto page = View::make<ToolController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
        page->setup(&master);
        page->sym2()->setSelected(true);
        if (portrait)
            page->showDesignExplanation(nullptr); // the help panel beside the design row
        const QImage image = onTablet(page, portrait, portrait ? "tools_portrait.png" : "tools_landscape.png");
        // The preview's two 50 x 50 squares: their top edges, and empty middles.
        for (Point p : { Point { 70, 165 }, Point { 210, 165 } })
            EXPECT_TRUE(colorNear(image, onScreen(p, portrait).x, onScreen(p, portrait).y, { 179, 179, 179, 255 }, 30));
        const Point middle = onScreen({ 70, 190 }, portrait);
        EXPECT_LT(pixelAt(image, middle.x, middle.y).r, 100);
    }
    // Squeezed: both cells 100 wide and 25 high.
    master.pendingSqueeze = 1;
    auto page = View::make<ToolController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
    page->setup(&master);
    const QImage squeezed = onTablet(page, false, "tools_squeezed.png");
    const Point top = onScreen({ 70, 177.5 }, false);
    EXPECT_TRUE(colorNear(squeezed, top.x, top.y, { 179, 179, 179, 255 }, 30));
    const Point oldTop = onScreen({ 70, 165 }, false);
    EXPECT_LT(pixelAt(squeezed, oldTop.x, oldTop.y).r, 100);

    master.phone = true;
    auto phone = View::make<ToolController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
    phone->setup(&master);
    phone->showDesignExplanation(nullptr);
    // Loaded, the longer-than-its-box text flashes its scroll bar.
    auto* help = dynamic_cast<WebView*>(phone->designText()->subviews().back().get());
    ASSERT_TRUE(help);
    advance(0.1);
    ASSERT_GT(help->documentSize().height, help->bounds().height());
    const QImage flashing = onPhone(phone, "tools_phone_help.png");
    advance(1);
    const QImage still = onPhone(phone, "tools_phone_help_still.png");
    EXPECT_NE(flashing, still) << "the scroll bar shows after loading, then fades";
}

TEST_F(MenuPagesScreens, EffectsPage)
{
    RecordingEffectsMaster master;
    for (bool portrait : { false, true }) {
        master.orientation = portrait ? 1 : 3;
        auto page = View::make<EffectsController>(Rect { 0, 50, 450, 490 }, &paint, *defaults, *clock,
                                                  std::make_shared<NoMotionSource>());
        page->setup(&master);
        page->embossSwitch()->setOn(true);
        const QImage image = onTablet(page, portrait, portrait ? "effects_portrait.png" : "effects_landscape.png");
        // The light point sits up and to the left on the black wheel.
        const Point light = onScreen({ 150 - 56.57, 400 - 56.57 }, portrait);
        EXPECT_TRUE(colorNear(image, light.x, light.y, { 0, 0, 0, 255 }, 10));
        const Point ring = onScreen({ 150 - 56.57 - 3, 400 - 56.57 }, portrait);
        EXPECT_GT(pixelAt(image, ring.x, ring.y).r, 200) << "its white ring";
        const Point wheel = onScreen({ 150 + 40, 400 + 40 }, portrait);
        EXPECT_TRUE(colorNear(image, wheel.x, wheel.y, { 0, 0, 0, 255 }, 10));
    }
    defaults->setBool("iPhone", true);
    defaults->setDouble("lampX", 0.5);
    auto phone = View::make<EffectsController>(Rect { 0, 50, 450, 490 }, &paint, *defaults, *clock,
                                               std::make_shared<NoMotionSource>());
    phone->setup(&master);
    phone->gravitySwitch()->setOn(true);
    phone->updateUIToSettings();
    const QImage image = onPhone(phone, "effects_phone_tilt.png");
    // The lamp: yellow, right of the phone wheel's centre (340, 140).
    const Color lamp = Color { 1, 0.9f, 0 };
    const Rgba px = pixelAt(image, 2 * (340 + 40 + 3.5), 2 * (50 + 140));
    EXPECT_GT(px.r, 200);
    EXPECT_GT(px.g, 180);
    EXPECT_LT(px.b, 80) << lamp.b;
}

TEST_F(MenuPagesScreens, BackgroundPage)
{
    RecordingBackgroundMaster master;
    for (bool portrait : { false, true }) {
        auto page = View::make<BackgroundController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
        page->setup(&master);
        page->setRed(0.2f, 0.5f, 0.9f);
        page->coldSetTexture(2);
        const QImage image = onTablet(page, portrait, portrait ? "background_portrait.png" : "background_landscape.png");
        // The wheel at the brightness 0.9: red on the right rim, the colour field.
        const Point red = onScreen({ 150 + 120, 150 }, portrait);
        const Rgba r = pixelAt(image, red.x, red.y);
        EXPECT_GT(r.r, 190);
        EXPECT_LT(r.g, 60);
        const Point field = onScreen({ 360, 290 }, portrait);
        EXPECT_TRUE(colorNear(image, field.x, field.y, { 51, 128, 230, 255 }, 4));
    }
    defaults->setBool("iPhone", true);
    auto phone = View::make<BackgroundController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
    phone->setup(&master);
    phone->setRed(0.9f, 0.6f, 0.2f);
    const QImage image = onPhone(phone, "background_phone.png");
    EXPECT_TRUE(colorNear(image, 2 * 365, 2 * (50 + 165), { 230, 153, 51, 255 }, 4));
}

} // namespace
} // namespace rodozidi::test
