// A live frame changes only what the strokes reached: the paint view writes
// just those parts of its shown image, and the window redraws just those
// parts of the screen. Either way the pixels are those of drawing it all:
// the shown image equals that of an engine showing whole frames, and a
// window kept up to date by its changes equals one drawn whole.
#include "RenderTestKit.h"

#include "platform/Label.h"
#include "platform/QtConvert.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <QPainter>
#include <QRegion>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

struct ViewSize {
    const char* name;
    double width, height; // points; the Metal-like engine draws for 1024 x 768
};

// A few short moves of a thin pen, as one live frame draws them, on the
// same layer and brush in every rig.
void shortStrokeAlike(const std::vector<EngineRig*>& rigs, std::mt19937& rng)
{
    std::uniform_real_distribution<double> pos(0, 700), step(-12, 12), unit(0, 1);
    std::vector<Point> pts;
    Point p { pos(rng), pos(rng) };
    for (int k = 0; k < 3; ++k, p = p + Point { step(rng), step(rng) })
        pts.push_back(p);
    const double red = unit(rng), green = unit(rng);
    const int layer = static_cast<int>(rng() % 3);
    for (EngineRig* r : rigs) {
        r->ctrs.setColorR(red, green, 0.5);
        r->ctrs.changeSize(0.1f);
        r->view->backend()->setLayer(layer);
        r->stroke(pts);
    }
}

class ShownChanges : public ::testing::TestWithParam<ViewSize> {};

INSTANTIATE_TEST_SUITE_P(Views, ShownChanges,
    ::testing::Values(ViewSize { "AsDrawn", 1024, 768 }, ViewSize { "WiderAndTaller", 1280, 800 },
        ViewSize { "Smaller", 800, 600 }),
    [](const testing::TestParamInfo<ViewSize>& info) { return std::string(info.param.name); });

TEST_P(ShownChanges, TheShownImageEqualsWholeFramesAndNamesOnlyWhatChanged)
{
    const ViewSize& v = GetParam();
    EngineRig changes(EngineKind::Metal, 2), whole(EngineKind::Metal, 2);
    ASSERT_TRUE(changes.ok && whole.ok);
    metalView(whole).setPresentChanges(false);
    std::mt19937 rng(49);
    for (EngineRig* r : { &changes, &whole }) {
        r->view->setFrame(Rect(0, 0, v.width, v.height));
        r->group(16);
        // Zoomed in: a stroke's copies leave rows of the view alone.
        SymmetryEngine& sym = r->sym();
        sym.globalTrafo = sym.globalTrafo.concat(AffineTransform::makeScale(4, 4));
        sym.iglobalTrafo = sym.globalTrafo.inverted();
        sym.calculateGridData();
        r->view->relayout();
    }
    View::takeContentChanges();
    int partial = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        shortStrokeAlike({ &changes, &whole }, rng);
        View::clearTreeChanged();
        changes.view->relayout();
        const std::vector<View::ContentChange> named = View::takeContentChanges();
        if (!View::treeChanged()) {
            ++partial;
            ASSERT_FALSE(named.empty());
            QRegion area;
            for (const View::ContentChange& c : named) {
                EXPECT_EQ(c.view, changes.view.get());
                area += QRectF(c.rect.minX(), c.rect.minY(), c.rect.width(), c.rect.height()).toAlignedRect();
            }
            double covered = 0;
            for (const QRect& r : area)
                covered += double(r.width()) * r.height();
            EXPECT_LT(covered, 0.9 * v.width * v.height) << "a short stroke named nearly all of the view";
        }
        whole.view->relayout();
        if (round == 5) {
            // Somebody keeps the image shown; the next frame leaves it as it was.
            const QImage kept = changes.view->contents(), keptBytes = kept.copy();
            shortStrokeAlike({ &changes, &whole }, rng);
            for (EngineRig* r : { &changes, &whole })
                r->view->relayout();
            EXPECT_TRUE(kept == keptBytes) << "the next frame was written into an image someone kept";
        }
        ASSERT_TRUE(changes.view->contents() == whole.view->contents()) << "the shown images differ";
    }
    EXPECT_GT(partial, 8) << "few frames showed their changes alone";
}

// A window kept up to date with its changes, as the screen is, against the
// same window drawn whole: a paint view in a fitted window with a label, a
// bordered box and a translucent group over it.
TEST(WindowChanges, AWindowDrawnByItsChangesEqualsOneDrawnWhole)
{
    ensureGuiApp(); // the label's font
    EngineRig rig(EngineKind::Metal, 2);
    ASSERT_TRUE(rig.ok);
    rig.ctrs.changeSize(0.1f);
    Window window(Size { 1024, 768 });
    window.resize(1280, 800);
    // The rig owns the view; the tree only shows it.
    window.rootView()->addSubview(std::shared_ptr<View>(std::shared_ptr<View> {}, rig.view.get()));
    auto label = View::make<Label>(Rect(300, 200, 300, 40));
    label->setText("Über den Strich");
    label->setTextColor(Color::white());
    window.rootView()->addSubview(label);
    auto box = View::make<View>(Rect(150, 420, 200, 120));
    box->setBorderWidth(3);
    box->setBorderColor(Color(1, 0.9f, 0.1f));
    box->setCornerRadius(12);
    window.rootView()->addSubview(box);
    auto group = View::make<View>(Rect(600, 300, 250, 250));
    group->setBackgroundColor(Color(0.2f, 0.4f, 0.9f));
    group->setAlpha(0.6);
    group->addSubview(View::make<View>(Rect(40, 40, 120, 120)));
    group->subviews().front()->setBackgroundColor(Color(0.1f, 0.8f, 0.2f));
    window.rootView()->addSubview(group);

    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::red); // whatever the first frame leaves undrawn shows
    const auto frame = [&] {
        const QRegion changed = window.takeChanges();
        QPainter painter(&screen);
        window.paintRegion(painter, changed);
        return changed;
    };
    rig.group(16);
    rig.view->relayout();
    EXPECT_EQ(frame(), QRegion(0, 0, 1280, 800)) << "the first frame is not drawn whole";
    EXPECT_TRUE(frame().isEmpty()) << "a frame without changes draws";

    std::mt19937 rng(7);
    int partial = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (round == 4)
            box->setCenter(box->center() + Point { 30, 10 }); // the tree changes
        std::vector<Point> pts;
        Point p { 100.0 + 60 * round, 120.0 + 25 * round };
        for (int k = 0; k < 4; ++k, p = p + Point { 18, 11 })
            pts.push_back(p);
        rig.ctrs.setColorR(0.2 + 0.08 * round, 0.9, 0.3);
        rig.stroke(pts);
        rig.view->relayout();
        const QRegion changed = frame();
        if (round == 4) {
            EXPECT_EQ(changed, QRegion(0, 0, 1280, 800)) << "a moved view does not draw all";
        } else {
            partial += !changed.isEmpty() && changed.boundingRect() != QRect(0, 0, 1280, 800);
            EXPECT_FALSE(changed.isEmpty()) << "a stroke drew nothing";
        }
        const QImage whole = window.renderFrame();
        ASSERT_TRUE(screen == whole) << "the screen differs from the window drawn whole";
    }
    EXPECT_GT(partial, 6) << "few frames were drawn by their changes";

    // The paint view kept scaled looks as Qt scaling it would: the same
    // colours within a sub-pixel shift (its place is rounded to pixels).
    const QImage shown = window.renderFrame();
    QImage reference(1280, 800, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::black);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toQTransform(window.rootTransform()));
        painter.drawImage(QRectF(0, 0, 1024, 768), rig.view->contents());
    }
    double sum = 0, shownRed = 0, shownBlue = 0, red = 0, blue = 0;
    int counted = 0;
    // Above the label, the box and the group, inside the view's edges.
    const QRect inside(110, 2, 1060, 180);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            shownRed += qRed(a);
            shownBlue += qBlue(a);
            red += qRed(b);
            blue += qBlue(b);
            ++counted;
        }
    EXPECT_LT(sum / counted / 3, 2.0) << "the kept scaled picture does not look like the contents";
    // The two smooth a little differently; the colours' balance stays.
    ASSERT_GT(shownBlue * blue, 0);
    EXPECT_NEAR(shownRed / shownBlue, red / blue, 0.15 * red / blue) << "red and blue changed places";
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "window_changes";
    std::filesystem::create_directories(dir);
    shown.save(QString::fromStdString((dir / "window_1280x800.png").string()));
    reference.save(QString::fromStdString((dir / "qt_scaled_1280x800.png").string()));
    rig.view->removeFromSuperview();
}

} // namespace
