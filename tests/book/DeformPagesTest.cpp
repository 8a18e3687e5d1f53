// The squeeze-and-shear, surviving-symmetries and deformation pages in a
// real tablet book: their buttons, sliders and drags as the reader uses
// them, what the demos then show, a screenshot of each page in English and
// German, and the pictures they show, held to the symmetries the pages
// claim for them.
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "book/Page_Deform.h"
#include "book/Page_GS.h"
#include "book/Page_SqueezeShear.h"
#include "book/PlanePictures.h"
#include "book/PureImage.h"
#include "book/QilaSqueeze.h"
#include "book/SqueezeShear.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/Touch.h"
#include "platform/ImageView.h"
#include "platform/Slider.h"
#include "platform/ViewRenderer.h"

#include <QPainter>

#include <cmath>
#include <filesystem>

namespace rodozidi::test::deformpages {
namespace {

class DeformPagesTest : public BookTest {
protected:
    std::shared_ptr<ExplanationView> bookAt(const std::string& name, bool zoll11 = false)
    {
        useDevice({ .zoll11 = zoll11 });
        auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
        int index = 0;
        while (PageTable::page(index, false) != name)
            ++index;
        book->gotoViewFrom(0, index);
        advance(0.8);
        EXPECT_EQ(book->current, index);
        return book;
    }
    template<class T>
    static std::shared_ptr<T> pageIn(View& root)
    {
        for (const auto& v : root.subviews()) {
            if (auto p = std::dynamic_pointer_cast<T>(v))
                return p;
            if (auto p = pageIn<T>(*v))
                return p;
        }
        return nullptr;
    }
    static void press(Button& b) { b.sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    static void slide(Slider& s, float value)
    {
        s.setValue(value);
        s.sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    static void shoot(const QImage& image, const std::string& name)
    {
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
        std::filesystem::create_directories(dir);
        image.save(QString::fromStdString((dir / (name + ".png")).string()));
    }
    static double litIn(const QImage& image, const QRect& rect, int level = 60)
    {
        int lit = 0, all = 0;
        for (int y = rect.top(); y <= rect.bottom(); y += 2)
            for (int x = rect.left(); x <= rect.right(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                lit += std::max({ c.red(), c.green(), c.blue() }) > level;
                ++all;
            }
        return all ? double(lit) / all : 0;
    }
    static int warm(const QImage& image, const QRect& rect)
    {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 150 && c.red() > c.blue() + 40 && c.green() > c.blue() + 20;
            }
        return n;
    }
    // The page's look: headline, text column, demo, buttons and captions lit.
    void expectPage(const QImage& shot, const std::string& what, int captionsTop)
    {
        EXPECT_GT(warm(shot, { 10, 25, 500, 50 }), 150) << what << ": the headline";
        EXPECT_GT(litIn(shot, { 30, 110, 460, 500 }, 150), 0.01) << what << ": the text";
        EXPECT_GT(litIn(shot, { 560, 60, 430, 430 }), 0.15) << what << ": the demo";
        EXPECT_GT(litIn(shot, { 560, captionsTop, 400, 40 }, 120), 0.005) << what << ": the captions";
    }
};

// Equal but for rounding.
bool near(const AffineTransform& x, const AffineTransform& y)
{
    constexpr double e = 1e-6;
    return std::abs(x.a - y.a) < e && std::abs(x.b - y.b) < e && std::abs(x.c - y.c) < e && std::abs(x.d - y.d) < e
        && std::abs(x.tx - y.tx) < e && std::abs(x.ty - y.ty) < e;
}

TEST_F(DeformPagesTest, SqueezeAndShearPage)
{
    auto book = bookAt("Page_SqueezeShear");
    auto page = pageIn<Page_SqueezeShear>(*book);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->documentLoaded);
    ASSERT_EQ(page->buttonssqueeze.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(page->buttonssqueeze[size_t(k)]->frame(), (Rect { 550.0 + 76 * k, 580, 68, 68 }));
    EXPECT_EQ(page->window->frame(), (Rect { 550, 50, 450, 450 }));
    EXPECT_TRUE(page->window->clipsToBounds());
    EXPECT_EQ(page->img->frame(), (Rect { 225 - 112.5, 225 - 112.5, 225, 225 })) << "Smiley at half size";
    EXPECT_TRUE(page->buttonssqueeze[0]->isSelected());

    // A slider let go near the middle snaps back and changes nothing.
    slide(*page->slider1, 0.07f);
    EXPECT_EQ(page->slider1->value(), 0);
    EXPECT_TRUE(page->img->transform() == AffineTransform::makeScale(0.5, 0.5));

    slide(*page->slider1, 1);
    slide(*page->slider2, -0.6f);
    const QImage squeezed = renderToImage(*book);
    shoot(squeezed, "tablet-page7a-squeezed");
    const AffineTransform t = page->img->transform();
    EXPECT_NEAR(t.a / t.d, std::pow(2.0, 1.8), 1e-6) << "wider by 2^0.9 and lower by as much";
    EXPECT_NEAR(t.c, -0.5f * t.d, 1e-6) << "sheared after the squeeze";

    // The butterfly comes with its own size and the sliders as they stand.
    press(*page->buttonssqueeze[1]);
    EXPECT_EQ(page->selector, 1);
    EXPECT_TRUE(page->buttonssqueeze[1]->isSelected());
    EXPECT_FALSE(page->buttonssqueeze[0]->isSelected());
    advance(0.35);
    EXPECT_EQ(page->img->image().size(), Image::named("Butterfly.png").size());
    // Its squeeze and shear are those of the sliders, at its own size.
    EXPECT_TRUE(near(page->img->transform(), LatticeDeformation::motifTransform(1, -0.6, 1.3)));
    int motifs = 0;
    for (const auto& v : page->window->subviews())
        motifs += std::dynamic_pointer_cast<ImageView>(v) != nullptr;
    EXPECT_EQ(motifs, 1) << "the old motif is gone after the fade";

    // Pressed twice quickly, the last one stays.
    press(*page->buttonssqueeze[4]);
    advance(0.1);
    press(*page->buttonssqueeze[2]);
    advance(0.4);
    EXPECT_EQ(page->img->image().size(), Image::named("RTwoFold.png").size());
    EXPECT_EQ(page->img->alpha(), 1);
}

TEST_F(DeformPagesTest, SurvivingSymmetriesPage)
{
    auto book = bookAt("Page_GS");
    auto page = pageIn<Page_GS>(*book);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->documentLoaded);
    ASSERT_EQ(page->squeezeButtons.size(), 6u);
    EXPECT_EQ(page->img->frame(), (Rect { 550, 50, 450, 450 }));
    const QImage rest = renderToImage(*book);
    shoot(rest, "tablet-page7");
    expectPage(rest, "surviving symmetries", 635);

    press(*page->squeezeButtons[5]);
    EXPECT_TRUE(page->squeezeButtons[5]->isSelected());
    EXPECT_FALSE(page->squeezeButtons[0]->isSelected());
    advance(1.2);
    EXPECT_EQ(page->img->squeezeIndex, 5);
    const QImage sheared = renderToImage(*book);
    shoot(sheared, "tablet-page7-sheared");
    // The sheared 4-fold icon leans: its top edge has moved left of its bottom edge.
    EXPECT_NE(rest.copy(560, 250, 180, 180), sheared.copy(560, 250, 180, 180));
}

// Every motif at every slider position, both sliders in steps of 0.1, is
// deformed exactly as the sliders say, its area kept; at rest each has the
// size its table gives it.
TEST_F(DeformPagesTest, SqueezedMotifsKeepTheirArea)
{
    auto book = bookAt("Page_SqueezeShear");
    auto page = pageIn<Page_SqueezeShear>(*book);
    ASSERT_NE(page, nullptr);
    for (int k = 0; k < 6; ++k) {
        press(*page->buttonssqueeze[size_t(k)]);
        advance(0.35);
        const auto& motif = Page_SqueezeShear::SqueezeMotifTable()[size_t(k)];
        for (int i = -10; i <= 10; ++i)
            for (int j = -10; j <= 10; ++j) {
                slide(*page->slider1, float(i) / 10);
                slide(*page->slider2, float(j) / 10);
                const AffineTransform t = page->img->transform();
                EXPECT_TRUE(near(t, LatticeDeformation::motifTransform(i / 10.0, j / 10.0, motif.factor)))
                    << motif.image << " at squeeze " << i / 10.0 << ", shear " << j / 10.0;
                EXPECT_NEAR(t.a * t.d - t.b * t.c, 0.25 * motif.factor * motif.factor, 1e-6) << "the area is kept";
            }
        slide(*page->slider1, 0);
        slide(*page->slider2, 0);
        EXPECT_TRUE(page->img->transform() == AffineTransform::makeScale(0.5 * motif.factor, 0.5 * motif.factor))
            << motif.image << " at rest";
    }

    // On pixels: the butterfly squeezed wide fills the square from side to
    // side (sheared, it leans past the left side) and shows nothing left or
    // right of it: the square cuts its wings.
    press(*page->buttonssqueeze[1]);
    advance(0.35);
    for (float shear : { 0.0f, 1.0f }) {
        slide(*page->slider1, 1);
        slide(*page->slider2, shear);
        const QImage shot = renderToImage(*book);
        shoot(shot, shear == 0 ? "tablet-page7a-butterfly-wide" : "tablet-page7a-butterfly-wide-sheared");
        const double sx = shot.width() / 1024.0;
        EXPECT_EQ(litIn(shot, QRect(int(522 * sx), int(60 * sx), int(26 * sx), int(440 * sx)), 40), 0) << "left, shear " << shear;
        EXPECT_EQ(litIn(shot, QRect(int(1002 * sx), int(60 * sx), int(20 * sx), int(440 * sx)), 40), 0) << "right, shear " << shear;
        EXPECT_GT(litIn(shot, QRect(int(552 * sx), int(60 * sx), int(20 * sx), int(440 * sx)), 40), 0.01) << "shear " << shear;
        if (shear == 0) {
            EXPECT_GT(litIn(shot, QRect(int(978 * sx), int(60 * sx), int(20 * sx), int(440 * sx)), 40), 0.01);
        }
    }
}

// Where a view shows on `page` as its presentation stands: its bounds
// through every transform up to the page, cut by the views that clip it.
Rect shownOn(const View& view, const View& page)
{
    std::vector<const View*> chain;
    for (const View* v = &view; v && v != &page; v = v->superview())
        chain.push_back(v);
    const auto toPage = [&](size_t from) {
        AffineTransform m;
        for (size_t k = from; k < chain.size(); ++k)
            m = m.concat(chain[k]->presentedTransformToSuperview());
        return m;
    };
    Rect shown = toPage(0).apply(view.presentedBounds());
    for (size_t k = 1; k < chain.size(); ++k)
        if (chain[k]->clipsToBounds())
            shown = shown.intersection(toPage(k).apply(chain[k]->presentedBounds()));
    return shown;
}

// Where a round card shows on `page`: its drawn disc (measured on the
// picture's middle row) through every transform up to the page, as the box
// of its ellipse.
Rect shownDisc(const ImageView& view, const View& page)
{
    AffineTransform m;
    for (const View* v = &view; v && v != &page; v = v->superview())
        m = m.concat(v->presentedTransformToSuperview());
    const Rect b = view.presentedBounds();
    const QImage picture = view.image().qimage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int x = 0; x < picture.width(); ++x)
        drawn += qAlpha(picture.pixel(x, picture.height() / 2)) > 8;
    const double r = drawn / 2.0 * b.width() / picture.width();
    const Point c = m.apply(Point { b.midX(), b.midY() });
    const double ex = r * std::hypot(m.a, m.c), ey = r * std::hypot(m.b, m.d);
    return { c.x - ex, c.y - ey, 2 * ex, 2 * ey };
}

bool inside(const Rect& r, const Rect& area)
{
    constexpr double slack = 0.5;
    return r.minX() >= area.minX() - slack && r.maxX() <= area.maxX() + slack && r.minY() >= area.minY() - slack
        && r.maxY() <= area.maxY() + slack;
}

std::string describe(const Rect& r)
{
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") to (" + std::to_string(r.maxX())
        + ", " + std::to_string(r.maxY()) + ")";
}

// Under every deformation the icons' round cards and their copies stand
// inside the demo's area, between the text column and the screen edge and
// above the buttons, on the tablet and on the wider 11-inch one, and no two
// cards overlap. A copy turning or flipping stays on the screen and off the
// text column.
TEST_F(DeformPagesTest, SurvivingSymmetryIconsStayInTheirArea)
{
    for (bool zoll11 : { false, true }) {
        auto book = bookAt("Page_GS", zoll11);
        auto page = pageIn<Page_GS>(*book);
        ASSERT_NE(page, nullptr);
        const double dx = zoll11 ? 45 : 0;
        const double buttons = page->squeezeButtons[0]->frame().minY();
        const Rect area { 550 + dx, 50, 450, buttons - 50 };
        const Rect text = page->contentPosition();
        const Rect reach { text.maxX(), 0, page->bounds().width() - text.maxX(), buttons };
        // The four cards, then the glide strip in its window.
        const auto shown = [&](size_t k, const ImageView& v) { return k < 8 ? shownDisc(v, *page) : shownOn(v, *page); };
        ASSERT_LE(area.maxX(), page->bounds().width()) << "the demo's area is on the screen";
        ASSERT_GE(area.minX(), text.maxX()) << "the demo's area is off the text column";
        auto demo = page->img;
        const auto views = demo->deformedViews();
        for (int n : { 1, 2, 3, 4, 5, 0 }) {
            press(*page->squeezeButtons[size_t(n)]);
            advance(2.5);
            for (size_t k = 0; k < views.size(); ++k) {
                const Rect r = shown(k, *views[k]);
                EXPECT_TRUE(inside(r, area)) << "deformation " << n << ", view " << k << " at rest: " << describe(r)
                                             << (zoll11 ? " (11 inch)" : "");
            }
            for (size_t k = 0; k < 8; k += 2)
                for (size_t j = k + 2; j < 8; j += 2) {
                    const Rect a = shownDisc(*views[k], *page), b = shownDisc(*views[j], *page);
                    EXPECT_TRUE(a.intersection(b).isEmpty())
                        << "deformation " << n << ": cards " << k / 2 << " and " << j / 2 << " overlap";
                }
            // Every operation at once, watched frame by frame to its end.
            demo->anim1();
            demo->anim2();
            demo->anim3();
            demo->anim4();
            demo->anim5();
            for (int step = 0; step < 14; ++step) {
                advance(0.2);
                for (size_t k = 0; k < views.size(); ++k) {
                    const Rect r = shown(k, *views[k]);
                    EXPECT_TRUE(inside(r, reach)) << "deformation " << n << ", view " << k << " moving: " << describe(r)
                                                  << (zoll11 ? " (11 inch)" : "");
                }
            }
        }
    }
    // On pixels: sheared, nothing of the demo shows left or right of its area.
    auto book = bookAt("Page_GS");
    auto page = pageIn<Page_GS>(*book);
    press(*page->squeezeButtons[5]);
    advance(2.5);
    const QImage sheared = renderToImage(*book);
    shoot(sheared, "tablet-page7-sheared-area");
    const double sx = sheared.width() / 1024.0;
    EXPECT_EQ(litIn(sheared, QRect(int(522 * sx), int(60 * sx), int(26 * sx), int(480 * sx)), 40), 0) << "left of the demo";
    EXPECT_EQ(litIn(sheared, QRect(int(1002 * sx), int(60 * sx), int(20 * sx), int(480 * sx)), 40), 0) << "right of the demo";
    EXPECT_GT(litIn(sheared, QRect(int(555 * sx), int(60 * sx), int(440 * sx), int(430 * sx))), 0.3) << "the icons";
}

TEST_F(DeformPagesTest, DeformationPage)
{
    auto book = bookAt("Page_Deform");
    auto page = pageIn<Page_Deform>(*book);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->documentLoaded);
    auto demo = page->img;
    ASSERT_NE(demo->patternView, nullptr);
    EXPECT_EQ(demo->patternView->pattern().size(), (Size { 100, 100 })) << "half the prototile's 200 points";
    const QImage shot = renderToImage(*book);
    shoot(shot, "tablet-page8");
    expectPage(shot, "deformation", 615);
    // The wallpaper repeats every 100 points across the demo.
    EXPECT_EQ(shot.copy(560, 60, 100, 100), shot.copy(660, 160, 100, 100));

    // Drags: far left stays at the floor, and back needs to climb past it.
    const auto drag = [&](Point by) {
        auto touch = std::make_shared<Touch>();
        touch->previousWindowLocation = demo->convertPoint({ 225, 225 }, nullptr);
        touch->windowLocation = demo->convertPoint({ 225 + by.x, 225 + by.y }, nullptr);
        touch->phase = TouchPhase::Moved;
        Event event;
        event.setAllTouches({ touch });
        demo->touchesMoved({ touch }, event);
    };
    struct Step {
        Point by;
        double shiftX, shiftY, scx, scy;
    };
    const Step steps[] = {
        { { 0, 200 }, 0, 200, 0.5, 0.5 * std::exp(1.0) },
        { { -300, 0 }, -300, 200, 0.5 * std::exp(-1.5), 0.5 * std::exp(1.0) },
        { { -300, 0 }, -500, 200, 0.1, 0.5 * std::exp(1.0) },
        { { 150, -400 }, -350, -200, 0.1, 0.5 * std::exp(-1.0) },
        { { 50, 600 }, -300, 350, 0.5 * std::exp(-1.5), 0.5 * std::exp(1.75) },
    };
    for (const Step& s : steps) {
        drag(s.by);
        EXPECT_EQ(demo->shift.x, s.shiftX);
        EXPECT_EQ(demo->shift.y, s.shiftY);
        EXPECT_NEAR(demo->scx, s.scx, 1e-12);
        EXPECT_NEAR(demo->scy, s.scy, 1e-12);
        EXPECT_EQ(demo->patternView->pattern().size(),
                  (Size { std::round(200 * s.scx), std::round(200 * s.scy) }));
    }
    const QImage stretched = renderToImage(*book);
    shoot(stretched, "tablet-page8-dragged");

    // Any prototile button, the chosen one too, starts again at half size.
    for (int tag : { 3, 3 }) {
        press(*page->buttonssqueeze[size_t(tag)]);
        advance(0.35);
        EXPECT_NE(page->img, demo);
        EXPECT_EQ(page->img->shift, Point {});
        EXPECT_EQ(page->img->patternView->pattern().size(), (Size { 100, 100 }));
        EXPECT_EQ(demo->superview(), nullptr) << "the old demo is removed";
        demo = page->img;
    }
    EXPECT_TRUE(page->buttonssqueeze[3]->isSelected());
}

TEST_F(DeformPagesTest, ElevenInchTabletShiftsTheDemosRight)
{
    for (const char* name : { "Page_SqueezeShear", "Page_GS", "Page_Deform" }) {
        auto book = bookAt(name, true);
        if (auto p = pageIn<Page_SqueezeShear>(*book)) {
            press(*p->buttonssqueeze[2]);
            advance(0.35);
            EXPECT_NEAR(p->window->convertPoint(p->img->center(), p.get()).x, 775 + 45, 1e-9);
            EXPECT_EQ(p->slider2->frame().origin.x, 845);
        }
        if (auto p = pageIn<Page_GS>(*book)) {
            EXPECT_EQ(p->squeezeButtons[5]->frame().origin.x, 550 + 350 + 45);
        }
        if (auto p = pageIn<Page_Deform>(*book)) {
            press(*p->buttonssqueeze[1]);
            advance(0.35);
            EXPECT_EQ(p->img->frame().origin.x, 595);
        }
    }
}

TEST_F(DeformPagesTest, PagesInGerman)
{
    setBookPreferredLanguageForTesting("de");
    LocalizedStrings::setLanguage("de");
    for (const char* name : { "Page_SqueezeShear", "Page_GS", "Page_Deform" }) {
        auto book = bookAt(name);
        const QImage shot = renderToImage(*book);
        shoot(shot, std::string("tablet-") + name + "-de");
        EXPECT_GT(litIn(shot, { 30, 110, 460, 500 }, 150), 0.01) << name;
        EXPECT_GT(warm(shot, { 10, 25, 500, 50 }), 150) << name;
    }
    LocalizedStrings::setLanguage("en");
}

// The pictures as the bundle holds them keep the symmetries the pages name.
TEST_F(DeformPagesTest, PicturesHaveTheirSymmetries)
{
    const auto differs = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); y += 2)
            for (int x = 0; x < a.width(); x += 2) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 120;
            }
        return double(n) / ((a.width() / 2) * (a.height() / 2));
    };
    // As the page shows them: on black (the icons' round cards are clear
    // outside their disc).
    const auto load = [](const char* name) {
        const QImage picture(QString::fromStdString(Bundle::pathForResource(name, "")));
        QImage shown(picture.size(), QImage::Format_ARGB32);
        shown.fill(Qt::black);
        QPainter p(&shown);
        p.drawImage(0, 0, picture);
        return shown;
    };
    const auto turned = [](const QImage& image, double degrees) {
        QImage out(image.size(), QImage::Format_ARGB32);
        out.fill(image.pixelColor(0, 0));
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(image.width() / 2.0, image.height() / 2.0);
        p.rotate(degrees);
        p.translate(-image.width() / 2.0, -image.height() / 2.0);
        p.drawImage(0, 0, image);
        return out;
    };
    struct Case {
        const char* name;
        double keeps;  // a turn that maps it onto itself (0: none besides the mirror)
        double breaks; // a turn that does not
        bool mirror;
    };
    const Case cases[] = {
        { "RTwoFold.png", 180, 90, false },   { "RThreeFold.png", 120, 180, false },
        { "RFourFold.png", 90, 45, false },   { "RMirror.png", 0, 180, true },
        { "Smiley.png", 0, 90, true },        { "Butterfly.png", 0, 180, true },
    };
    for (const Case& c : cases) {
        const QImage image = load(c.name);
        ASSERT_FALSE(image.isNull()) << c.name;
        if (c.keeps > 0) {
            EXPECT_LT(differs(image, turned(image, c.keeps)), 0.01) << c.name;
        }
        EXPECT_GT(differs(image, turned(image, c.breaks)), 0.02) << c.name;
        const QImage flipped = image.mirrored(true, false);
        if (c.mirror) {
            EXPECT_LT(differs(image, flipped), 0.01) << c.name;
        } else {
            EXPECT_GT(differs(image, flipped), 0.02) << c.name << " has no mirror";
        }
    }
    // The strip: a flip over its middle row and a slide by one step.
    const QImage strip = load("RGlide.png");
    const int step = PlanePictures::kGlideStep;
    const QImage glided = strip.mirrored(false, true).copy(step, 0, 600, 80);
    EXPECT_LT(differs(strip.copy(0, 0, 600, 80), glided), 0.01);
    EXPECT_GT(differs(strip.copy(0, 0, 600, 80), strip.mirrored(false, true).copy(0, 0, 600, 80)), 0.02);
    // Every prototile repeats seamlessly and its group's maps hold on the
    // wallpaper: a 2 x 2 block, moved by the group's maps, lands on itself.
    for (size_t k = 0; k < 6; ++k) {
        const QImage tile = load(("Prototile" + std::to_string(k + 1) + ".png").c_str());
        ASSERT_EQ(tile.size(), QSize(PlanePictures::kTileSide, PlanePictures::kTileSide));
        const int s = PlanePictures::kTileSide;
        QImage block(3 * s, 3 * s, QImage::Format_ARGB32);
        {
            QPainter p(&block);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    p.drawImage(i * s, j * s, tile);
        }
        for (const LatticeMap& e : listRecipe(PlanePictures::prototileGroups()[k]).entries) {
            const AffineTransform m = e.toDocument({ double(s), 0 }, { 0, double(s) });
            int wrong = 0, all = 0;
            for (int y = s; y < 2 * s; y += 3)
                for (int x = s; x < 2 * s; x += 3) {
                    const Point q = m.apply(Point { x + 0.5, y + 0.5 });
                    const int qx = int(std::floor(q.x)) % s, qy = int(std::floor(q.y)) % s;
                    const QColor a = block.pixelColor(x, y), b = tile.pixelColor((qx + s) % s, (qy + s) % s);
                    wrong += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 150;
                    ++all;
                }
            EXPECT_LT(double(wrong) / all, 0.01) << "prototile " << k + 1;
        }
    }
}

} // namespace
} // namespace rodozidi::test::deformpages
