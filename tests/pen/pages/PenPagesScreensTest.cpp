// Screens of the pen pages as the main screen shows them, landscape and
// portrait on a tablet and on a phone, written under the build folder
// (screenshots/pen/) for a person to look at; each is checked where a person
// would look first.
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/MyControlsIPhone.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/MyColorControl.h"
#include "pen/pages/PenBrushController.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/pages/PenPages.h"
#include "pen/pages/PenPagesTestKit.h"
#include "pen/pages/PhoneColourBar.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Slider.h"

#include <gtest/gtest.h>

#include <numbers>

namespace rodozidi::test {
namespace {

// The parts of the main screen the pages hang their indicators on.
class ScreenMaster : public PagesFakeMaster {
public:
    // Stays null on phones, where makeSliderStandIns returns early, so sliderGroup() then hands
    // out null.
    std::shared_ptr<View> sliders;
    std::shared_ptr<View> sliderGroup() override { return sliders; }
};

// The order matters: Screen::name() uses the value as an index into its table of names.
enum class Tab { Colour, Pen, Brush };

struct Screen {
    bool phone;
    bool portrait;
    Tab tab;
    // Builds names such as "tablet-portrait-pen", used for the picture files and, with the dashes
    // replaced, for the test names.
    std::string name() const
    {
        const char* tabs[] = { "colour", "pen", "brush" };
        return std::string(phone ? "phone-" : "tablet-") + (portrait ? "portrait-" : "landscape-") + tabs[int(tab)];
    }
};

// Runs once for each Screen. SetUp prepares the device flags, the fake master and the controls;
// build() then wires the real pages to them and lays them out; showTab() reveals one page and puts
// it into a telling state. The order is fixed, since build() passes on the controls and master
// that SetUp filled, and showTab() works on the pages that build() returned.
class PenScreens : public PagesTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // The limit belongs to the class and not to one preview, so it would carry over from the
        // screen tested before.
        StrokePreview::resetRateLimit();
        const Screen s = GetParam();
        // Flags are set before any controls or pages exist, because pages choose their layout from
        // them while being built; the brush page, for one, drops buttons without tilt.
        defaults->setBool("iPhone", s.phone);
        defaults->setBool("iPhone5", s.phone);
        defaults->setBool("force", !s.phone);
        defaults->setBool("tilt", !s.phone);
        defaults->setBool("touch3D", s.phone);
        master.phone = s.phone;
        master.portrait = s.portrait;
        // The colour panel takes its class count from the paint view when it draws, so setting
        // numberSymColors alone would not last.
        master.paintView.colors = 3;
        // Brush 5 with nib 3 lights the button at position 2, which the test checks at the end.
        master.paintView.brush = s.tab == Tab::Brush ? 5 : 0;
        master.nib = 3;
        const Size size = s.phone ? (s.portrait ? Size { 320, 667 } : Size { 667, 320 })
                                  : (s.portrait ? Size { 768, 1024 } : Size { 1024, 768 });
        root->setFrame({ { 0, 0 }, size });
        root->setBackgroundColor(Color::grey(0.18f));
        // The phone flags are false for Face ID and true for the iPhone5 layout, in step with the
        // defaults above. That palette has 12 dots.
        if (s.phone)
            controls = std::make_unique<MyControlsIPhone>(false, true);
        else
            controls = std::make_unique<MyControls>();
        PenPages::startup(*controls);
        controls->setColorR(0.9, 0.2, 0.3);
        // Has to follow startup, which leaves the white slot 10 selected.
        controls->setSelectedCol(4);
        controls->numberSymColors = 3;
        controls->selectedGroup = 13;
        controls->showNames = true;
        controls->changeSize(0.55f);
        makeSliderStandIns(s);
    }

    // Five pen sliders where the arrow and the dots expect them.
    void makeSliderStandIns(const Screen& s)
    {
        if (s.phone)
            return;
        master.sliders = View::make(Rect { s.portrait ? 520.0 : 760.0, 213, 240, 200 });
        for (int k = 0; k < 5; ++k) {
            auto slider = View::make<Slider>(Rect { 60, 16 + 38.0 * k, 170, 20 });
            // Each slider gets its own value, 0.3, 0.42, 0.54, 0.66 and 0.78, so a mix-up shows in
            // the picture.
            slider->setValue(0.3f + 0.12f * k);
            slider->setMinimumTrackTintColor(Color::grey(0.4f));
            slider->setMaximumTrackTintColor(Color::grey(0.2f));
            master.sliders->addSubview(slider);
        }
        root->addSubview(master.sliders);
    }

    void build()
    {
        const Screen s = GetParam();
        // The links hold plain pointers to fixture members, which therefore have to outlive the
        // pages.
        PenPages::Links links;
        links.mainView = root;
        links.controls = controls.get();
        links.pen = &pen;
        links.master = &master;
        links.panelFrame = s.phone ? Rect { 0, 0, 50, 667 } : Rect { s.portrait ? 484.0 : 724.0, -25, 600, 640 };
        pages = PenPages::build(links);
        // Tablets get a panel and phones a bar, so each is tested for null before use.
        if (pages.panel) {
            root->insertSubview(pages.panel, 0);
            controls->on = true;
        }
        if (pages.bar)
            root->addSubview(pages.bar);

        // The tool menu container with the three pages; one shows.
        auto container = View::make(s.phone ? Rect { 50, s.portrait ? 330.0 : 0.0, 450, 540 } : Rect { 30, s.portrait ? 420.0 : 110.0, 450, 560 });
        container->setBackgroundColor(Color::grey(0.08f, 0.92f));
        container->setCornerRadius(12);
        if (s.phone) {
            // The page is made for 450 points; the phone shows it smaller.
            const double k = s.portrait ? 0.6 : 0.58;
            // Portrait makes the container 450 * 0.6 = 270 wide, and centred on x 185 it spans 50
            // to 320, from the bar to the screen edge. Landscape makes it 540 * 0.58 = 313 high,
            // which fits the 320 points.
            container->setTransform(AffineTransform::makeScale(k, k));
            container->setCenter(s.portrait ? Point { 185, 492 } : Point { 185, 160 });
        }
        for (const auto& page : { std::static_pointer_cast<View>(pages.colorMenu), std::static_pointer_cast<View>(pages.dynamicPen),
                                  std::static_pointer_cast<View>(pages.brushMenu) }) {
            // All three pages start hidden in the same place, and showTab() raises the alpha of
            // just one.
            page->setAlpha(0);
            container->addSubview(page);
        }
        root->addSubview(container);
        master.container = container;

        // The preview in its translucent box.
        const Rect boxFrame = s.phone ? (s.portrait ? Rect { 70, 40, 230, 210 } : Rect { 420, 55, 230, 210 })
                                      : Rect { s.portrait ? 480.0 : 500.0, s.portrait ? 720.0 : 520.0, 230, 210 };
        auto box = View::make(boxFrame);
        box->setBackgroundColor(Color::grey(0, 0.5f));
        box->setCornerRadius(10);
        box->setClipsToBounds(true);
        pages.preview->setFrame({ 0, 0, 230, 210 });
        box->addSubview(pages.preview);
        root->addSubview(box);
        // The set-up's own direction taps land.
        settle();
    }

    void showTab(Tab tab)
    {
        switch (tab) {
        case Tab::Colour:
            pages.colorMenu->setAlpha(1);
            pages.colorMenu->setActive(true);
            pen.settings.huetype = DynamicInputTime;
            pen.settings.hueIncDec = 1;
            // The hue settings went straight into the model, so the row has to be told to show
            // them.
            pages.colorMenu->setPenControls();
            break;
        case Tab::Pen:
            pages.dynamicPen->setAlpha(1);
            pages.dynamicPen->active = true;
            pages.dynamicPen->setControllee(DynamicPropertySize);
            // Lets the switch to the size property finish, just past 0.3 seconds, so that the
            // pressure tap that follows goes to size. The test later expects sizetype to be
            // pressure.
            advance(0.31);
            pages.dynamicPen->toggleActive(pages.dynamicPen->row().inputButton(DynamicInputPressure).get());
            pen.settings.alphatype = DynamicInputManual;
            break;
        case Tab::Brush:
            pages.brushMenu->setAlpha(1);
            pages.brushMenu->update();
            break;
        }
        advance(0.31);
        // The opacity input was set directly in the model, without a tap, so icons and sliders are
        // brought up to date by hand and given time to fade.
        pages.dynamicPen->checkSmallIcons();
        pages.dynamicPen->checkSliderVisibility();
        advance(0.31);
        // Comes last so that the stroke is drawn with the final settings.
        pages.preview->redraw();
    }

    ScreenMaster master;
    DynamicPen pen;
    std::unique_ptr<MyControls> controls;
    // Declared last and so destroyed first, while the master, pen and controls its pages point to
    // still exist.
    PenPages pages;
};

TEST_P(PenScreens, ShowEveryPartOfThePage)
{
    const Screen s = GetParam();
    build();
    showTab(s.tab);
    const QImage image = shot(*root, "screen-" + s.name(), 1);

    // The preview shows the stroke in the pen's colour (white slot 10 by the
    // start-up, then slot 4 cyan on tablets, dot 4 on phones).
    const QImage& preview = pages.preview->contents();
    // Counts pixels with more than half blue. Cyan has blue 255 and qualifies, while the dark
    // ground does not.
    int stroke = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            stroke += qBlue(preview.pixel(x, y)) > 128;
    EXPECT_GT(stroke, 300);

    if (!s.phone) {
        // Every dot of the panel in its place.
        const Point dot = pages.panel->convertPoint(pages.panel->colsPos()[0], nullptr);
        EXPECT_TRUE(colorNear(image, dot.x, dot.y, { 255, 0, 0, 255 }, 3));
        // Slot 4 is neither white nor black, so it shows a ring with one dot for each of the three
        // classes.
        EXPECT_EQ(pages.panel->ringDots().size(), 3u);
    } else {
        // Converting to a null view gives the position in the whole window, and at scale 1 a point
        // there is a pixel of the picture.
        const Point dot = pages.bar->convertPoint(pages.bar->colsPos()[0], nullptr);
        EXPECT_TRUE(colorNear(image, dot.x, dot.y, { 255, 0, 0, 255 }, 3));
    }
    switch (s.tab) {
    case Tab::Colour:
        EXPECT_EQ(pages.colorMenu->innerPos().size(), 3u);
        EXPECT_GT(pages.colorMenu->left, 0);
        break;
    case Tab::Pen:
        EXPECT_EQ(pen.settings.sizetype, DynamicInputPressure);
        if (!s.phone) {
            EXPECT_EQ(pages.dynamicPen->dynArrow()->alpha(), s.portrait ? 0 : 1);
        }
        break;
    case Tab::Brush:
        EXPECT_EQ(pages.brushMenu->selbrush(), pages.brushMenu->brushButton(2));
        break;
    }
    // The 2x picture of the page alone, as sharp as the icons allow.
    View* page = s.tab == Tab::Colour ? static_cast<View*>(pages.colorMenu.get())
        : s.tab == Tab::Pen           ? static_cast<View*>(pages.dynamicPen.get())
                                      : static_cast<View*>(pages.brushMenu.get());
    // Rendered alone, the page lacks the container's dark ground, so it gets its own. This comes
    // after the full screen was taken and does not alter that picture.
    page->setBackgroundColor(Color::grey(0.08f));
    shot(*page, "page-" + s.name() + "@2x", 2);
}

// Two devices, two orientations and three tabs make 2 * 2 * 3 = 12 screens.
std::vector<Screen> screens()
{
    std::vector<Screen> all;
    for (bool phone : { false, true })
        for (bool portrait : { false, true })
            for (Tab tab : { Tab::Colour, Tab::Pen, Tab::Brush })
                all.push_back({ phone, portrait, tab });
    return all;
}

INSTANTIATE_TEST_SUITE_P(Screens, PenScreens, ::testing::ValuesIn(screens()),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so
        // "phone-portrait-pen" becomes "phone_portrait_pen".
        std::string n = info.param.name();
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

} // namespace
} // namespace rodozidi::test
