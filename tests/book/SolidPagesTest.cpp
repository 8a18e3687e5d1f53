// The pages of the solid demos (five solids, axes, folding), opened in a
// real book on the tablet and the phone: their buttons and sliders as the
// reader presses and moves them, what the demos then show, the clean-up
// when the page leaves, and screenshots of each page.
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "book/Page_Axes.h"
#include "book/Page_Platonic.h"
#include "book/Page_SymP3D.h"
#include "book/gl/AxesDemo.h"
#include "book/gl/PlatonicView.h"
#include "book/gl/Sym3D.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/ViewRenderer.h"
#include "support/ViewTouches.h"

#include <filesystem>

namespace rodozidi::test {
namespace {

class SolidPagesTest : public BookTest {
protected:
    static void pressButton(Button& b) { b.sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    static void slideTo(Slider& s, float value)
    {
        s.setValue(value);
        s.sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    // The book opened at the page `name`, the slide over.
    std::shared_ptr<ExplanationView> bookAt(const std::string& name, bool phone)
    {
        useDevice({ .phone = phone });
        auto book = phone ? ExplanationView::initWithFrameiPhone({ 0, 0, 320, 568 })
                          : ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
        int index = 0;
        while (PageTable::page(index, phone) != name)
            ++index;
        book->gotoViewFrom(0, index);
        advance(0.8);
        EXPECT_EQ(book->current, index);
        return book;
    }
    static void shootPage(const QImage& image, const std::string& name)
    {
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
        std::filesystem::create_directories(dir);
        image.save(QString::fromStdString((dir / (name + ".png")).string()));
    }
    // Lit share of a rectangle of the screenshot (every second pixel).
    static double litIn(const QImage& image, const QRect& rect)
    {
        int lit = 0, all = 0;
        for (int y = rect.top(); y <= rect.bottom(); y += 2)
            for (int x = rect.left(); x <= rect.right(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                lit += c.red() + c.green() + c.blue() > 60;
                ++all;
            }
        return all ? double(lit) / all : 0;
    }
    static std::vector<int> selectedTags(const std::vector<std::shared_ptr<Button>>& group)
    {
        std::vector<int> tags;
        for (const auto& b : group)
            if (b->isSelected())
                tags.push_back(b->tag);
        return tags;
    }
};

TEST_F(SolidPagesTest, PlatonicPageFoldsAndSwitchesItsNetsOnBothDevices)
{
    struct Layout {
        bool phone;
        Rect demo; // in the page or its demo side
        double buttonSize;
        Point firstButton, lastButton;
        Rect slider;
    };
    for (const Layout& l : { Layout { false, { 550, 30, 450, 450 }, 60, { 550, 590 }, { 940, 590 }, { 550, 510, 450, 20 } },
                             Layout { true, { 0, 0, 320, 320 }, 45, { 0, 370 }, { 270, 370 }, { 0, 330, 320, 20 } } }) {
        SCOPED_TRACE(l.phone ? "phone" : "tablet");
        auto book = bookAt("Page_Platonic", l.phone);
        auto page = std::dynamic_pointer_cast<Page_Platonic>(book->curview);
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->platView);
        PlatonicView& view = *page->platView;
        EXPECT_FALSE(view.failed());
        View& side = l.phone ? *page->action : static_cast<View&>(*page);
        EXPECT_EQ(view.convertRect(view.bounds(), &side), l.demo);
        EXPECT_TRUE(view.multipleTouchEnabled);
        ASSERT_EQ(page->buttons.size(), 6u);
        EXPECT_EQ(page->buttons[0]->frame(), Rect(l.firstButton.x, l.firstButton.y, l.buttonSize, l.buttonSize));
        EXPECT_EQ(page->buttons[5]->frame(), Rect(l.lastButton.x, l.lastButton.y, l.buttonSize, l.buttonSize));
        EXPECT_EQ(page->sli->frame(), l.slider);
        // Flat cube with the first picture, the slider at its left end.
        EXPECT_EQ(selectedTags(page->buttons), std::vector<int> { 0 });
        EXPECT_FLOAT_EQ(page->sli->value(), -1);
        EXPECT_FLOAT_EQ(view.val, 0);
        EXPECT_EQ(view.type(), FoldingNets::Cube);
        EXPECT_EQ(view.nets.net.triangleCount(), 12);

        // Half way, then an icosahedron picture: the icosahedron at the same fold.
        slideTo(*page->sli, -0.5f);
        EXPECT_FLOAT_EQ(view.val, 0.25f);
        EXPECT_FLOAT_EQ(view.nets.aval, 0.5f);
        pressButton(*page->buttons[4]);
        EXPECT_EQ(selectedTags(page->buttons), std::vector<int> { 4 });
        EXPECT_EQ(view.type(), FoldingNets::Icosahedron);
        EXPECT_FLOAT_EQ(view.nets.aval, 0.5f);
        EXPECT_EQ(view.nets.net.triangleCount(), 20);
        // Tapping the selected picture again changes nothing that shows.
        const QImage before = view.contents();
        pressButton(*page->buttons[4]);
        EXPECT_EQ(view.contents(), before);
        // A drag spins it.
        ViewTouches::begin(view, { 100, 100 });
        ViewTouches::moveTo(view, { 100, 100 });
        auto t = ViewTouches::touchAt(view, { 120, 100 }, TouchPhase::Moved);
        t->previousWindowLocation = view.convertPoint({ 100, 100 }, nullptr);
        view.touchesMoved({ t }, ViewTouches::eventOf(t));
        EXPECT_TRUE(view.animating());
        advance(0.04);
        EXPECT_NE(view.spin.rotation, glm::mat4(1));
        view.stopAnimation(); // the picture below need not wait for the spin to die down
        // The right end closes and shades the solid.
        slideTo(*page->sli, 1);
        EXPECT_FLOAT_EQ(view.val, 1);
        EXPECT_EQ(view.nets.net.triangleCount(), 980);
        if (l.phone)
            book->hideText();
        pressButton(*page->buttons[2]);
        slideTo(*page->sli, -0.4f);
        advance(0.7);
        const QImage shot = renderToImage(*book);
        shootPage(shot, l.phone ? "phone-platonic-demo" : "tablet-platonic");
        const QRect demo = l.phone ? QRect(10, 10 + 20, 300, 300) : QRect(560, 40, 430, 430);
        EXPECT_GT(litIn(shot, demo), 0.3) << "the folding net on its floor";

        // Leaving the page stops its demo for good.
        auto shown = page->platView;
        book->gotoViewFrom(book->current, 0);
        advance(0.8);
        EXPECT_FALSE(shown->active);
        EXPECT_FLOAT_EQ(shown->spin.damp, 0);
        EXPECT_TRUE(shown->isShutDown());
        EXPECT_FALSE(shown->animating());
    }
}

TEST_F(SolidPagesTest, FiveSolidsPageChoosesSolidsAndKeepsTheFold)
{
    for (const bool phone : { false, true }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        auto book = bookAt("Page_SymP3D", phone);
        auto page = std::dynamic_pointer_cast<Page_SymP3D>(book->curview);
        ASSERT_TRUE(page);
        Sym3D& view = *page->platView;
        ASSERT_EQ(page->buttons.size(), 5u);
        const double size = phone ? 60 : 80;
        const int xs[2][5] = { { 550, 640, 730, 820, 910 }, { 0, 64, 128, 192, 256 } };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(page->buttons[static_cast<size_t>(i)]->frame(),
                      Rect(xs[phone][i], phone ? 358 : 560, size, size));
        EXPECT_EQ(page->sli->frame(), phone ? Rect(0, 325, 320, 20) : Rect(550, 510, 450, 20));
        // The flat cube net, the cube button chosen, the slider at its left end.
        EXPECT_EQ(selectedTags(page->buttons), std::vector<int> { 1 });
        EXPECT_EQ(view.type(), HingedNets::Cube);
        EXPECT_FLOAT_EQ(view.val, 0);
        EXPECT_EQ(view.nets.mesh.triangleCount(), 12);

        // The slider: left tenth flat, then folding, past 0.1 only the shading.
        struct Step {
            float slider, aval, sval;
        };
        for (const Step s : { Step { -0.95f, 0, 0 }, Step { -0.5f, 0.5f, 0 }, Step { 0.0f, 1, 0 }, Step { 0.5f, 1, 0.5f } }) {
            slideTo(*page->sli, s.slider);
            EXPECT_NEAR(view.nets.aval, s.aval, 1e-5) << s.slider;
            EXPECT_NEAR(view.sval, s.sval, 1e-5) << s.slider;
        }
        // The fourth button is the icosahedron; the fold stays closed.
        pressButton(*page->buttons[3]);
        EXPECT_EQ(selectedTags(page->buttons), std::vector<int> { 3 });
        EXPECT_EQ(view.type(), HingedNets::Icosahedron);
        EXPECT_FLOAT_EQ(view.nets.aval, 1);
        pressButton(*page->buttons[4]);
        EXPECT_EQ(view.type(), HingedNets::Dodecahedron);
        EXPECT_EQ(view.nets.mesh.triangleCount(), 36);

        if (phone)
            book->hideText();
        slideTo(*page->sli, -0.3f);
        advance(0.7);
        const QImage shot = renderToImage(*book);
        shootPage(shot, phone ? "phone-fivesolids-demo" : "tablet-fivesolids");
        EXPECT_GT(litIn(shot, phone ? QRect(40, 60, 240, 240) : QRect(600, 80, 350, 350)), 0.05);

        auto shown = page->platView;
        book->gotoViewFrom(book->current, 0);
        advance(0.8);
        EXPECT_TRUE(shown->isShutDown());
        EXPECT_FLOAT_EQ(shown->spin.damp, 0);
    }
}

TEST_F(SolidPagesTest, AxesPageChoosesSolidFamilyAndTurns)
{
    for (const bool phone : { false, true }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        auto book = bookAt("Page_Axes", phone);
        auto page = std::dynamic_pointer_cast<Page_Axes>(book->curview);
        ASSERT_TRUE(page);
        AxesDemo& view = *page->platView;
        // Every phone counts as an old device.
        EXPECT_EQ(view.olddevice, phone);
        ASSERT_EQ(page->buttons.size(), 5u);
        ASSERT_EQ(page->buttons2.size(), 3u);
        const double size = phone ? 50 : 80;
        EXPECT_EQ(page->buttons[1]->frame(), Rect(phone ? 54 : 640, phone ? 320 : 510, size, size));
        // Family buttons left to right: faces, edges, vertices.
        EXPECT_EQ(page->buttons2[0]->tag, AxesSolids::FaceAxes);
        EXPECT_EQ(page->buttons2[2]->tag, AxesSolids::VertexAxes);
        EXPECT_EQ(page->buttons2[0]->frame(), Rect(phone ? 108 : 730, phone ? 380 : 600, size, size));
        EXPECT_EQ(page->rotateButton->frame(), phone ? Rect(0, 380, 60, 60) : Rect(550, 600, 80, 80));
        // The cube with its orange face axis.
        EXPECT_EQ(selectedTags(page->buttons), std::vector<int> { 1 });
        EXPECT_EQ(selectedTags(page->buttons2), std::vector<int> { AxesSolids::FaceAxes });
        EXPECT_EQ(view.type(), AxesSolids::Cube);
        EXPECT_EQ(view.solid.current.outer, glm::vec3(3.7f, 0, 0));
        EXPECT_EQ(view.solid.axisColour, AxesSolids::familyColour(AxesSolids::FaceAxes));

        // Edges, then the dodecahedron: its edge axis at once.
        pressButton(*page->buttons2[1]);
        EXPECT_EQ(selectedTags(page->buttons2), std::vector<int> { AxesSolids::EdgeAxes });
        pressButton(*page->buttons[4]);
        EXPECT_EQ(view.type(), AxesSolids::Dodecahedron);
        EXPECT_EQ(view.solid.current.outer, glm::vec3(4, 0, 0));
        // The tetrahedron about its face axis turns in 104 frames.
        pressButton(*page->buttons[0]);
        pressButton(*page->buttons2[0]);
        pressButton(*page->rotateButton);
        EXPECT_EQ(view.maxincr, 104);
        EXPECT_TRUE(view.animating());
        if (phone)
            book->hideText();
        advance(0.8); // half way through the turn
        const QImage shot = renderToImage(*book);
        shootPage(shot, phone ? "phone-axes-demo" : "tablet-axes");
        EXPECT_GT(litIn(shot, phone ? QRect(40, 60, 240, 240) : QRect(600, 80, 350, 350)), 0.05);
        EXPECT_GT(view.axesangle, 40);

        // Leaving the page mid-turn stops the turn for good.
        auto shown = page->platView;
        book->gotoViewFrom(book->current, 0);
        advance(0.8);
        EXPECT_TRUE(shown->isShutDown());
        EXPECT_FALSE(shown->animating());
        const int frames = shown->framesPresented();
        advance(0.5);
        EXPECT_EQ(shown->framesPresented(), frames);
    }
}

TEST_F(SolidPagesTest, TextSidesInBothLanguages)
{
    for (const char* language : { "en", "de" }) {
        setBookPreferredLanguageForTesting(language);
        LocalizedStrings::setLanguage(language);
        for (const bool phone : { false, true }) {
            auto book = bookAt("Page_Platonic", phone);
            EXPECT_TRUE(book->curview->documentLoaded);
            shootPage(renderToImage(*book), std::string(phone ? "phone" : "tablet") + "-platonic-text-" + language);
            book->nextView(); // no page after the last one
            book->gotoViewFrom(book->current, book->current - 1);
            advance(0.8);
            EXPECT_TRUE(book->curview->documentLoaded);
            shootPage(renderToImage(*book), std::string(phone ? "phone" : "tablet") + "-axes-text-" + language);
            book->gotoViewFrom(book->current, book->current - 1);
            advance(0.8);
            EXPECT_TRUE(book->curview->documentLoaded);
            shootPage(renderToImage(*book), std::string(phone ? "phone" : "tablet") + "-fivesolids-text-" + language);
        }
    }
    LocalizedStrings::setLanguage("en");
}

} // namespace
} // namespace rodozidi::test
