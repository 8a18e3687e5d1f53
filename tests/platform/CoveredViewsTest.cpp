// A screen drawn over the others (the book over the main screen) hides what
// lies under it: the views it covers are not drawn at all, while one that
// lets anything through (translucent, rounded, turned, smaller than the part
// repainted) leaves them drawn. The picture is the same either way.
#include "platform/View.h"
#include "platform/ViewRenderer.h"
#include "platform/QtConvert.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

using namespace rodozidi;

namespace {

class CountingView : public View {
public:
    using View::View;
    void drawRect(QPainter& painter, const Rect& rect) override
    {
        ++draws;
        painter.fillRect(toQRectF(rect.insetBy(10, 10)), Qt::red);
    }
    int draws { 0 };
};

struct CoverCase {
    const char* name;
    Rect frame;
    Color background;
    double alpha;
    double cornerRadius;
    double turn;
    bool hidesUnder;
};

class CoveredViews : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoveredViews, AreNotDrawnUnderAnOpaqueScreen)
{
    const CoverCase& d = GetParam();
    auto root = std::make_shared<View>(Rect { 0, 0, 200, 100 });
    root->setBackgroundColor(Color::black());
    auto under = std::make_shared<CountingView>(Rect { 20, 20, 100, 60 });
    auto child = std::make_shared<CountingView>(Rect { 5, 5, 40, 40 });
    under->addSubview(child);
    root->addSubview(under);
    auto screen = std::make_shared<View>(d.frame);
    screen->setBackgroundColor(d.background);
    screen->setAlpha(d.alpha);
    screen->setCornerRadius(d.cornerRadius);
    screen->setTransform(AffineTransform::makeRotation(d.turn));
    auto onTop = std::make_shared<CountingView>(Rect { 50, 20, 60, 60 });
    screen->addSubview(onTop);
    root->addSubview(screen);

    const QImage drawn = renderToImage(*root, 2);
    EXPECT_EQ(onTop->draws, 1);
    EXPECT_EQ(under->draws, d.hidesUnder ? 0 : 1);
    EXPECT_EQ(child->draws, d.hidesUnder ? 0 : 1);
    EXPECT_EQ(root->subviews().size(), 2u);

    // The same picture as with the covered views taken out.
    under->removeFromSuperview();
    if (d.hidesUnder) {
        EXPECT_EQ(drawn, renderToImage(*root, 2));
    }
}

// Only a part is repainted (the window's changed region): a screen that
// covers that part alone hides what lies under it there.
TEST(CoveredViewsInAPart, AScreenOverThePartRepaintedHidesWhatIsUnder)
{
    auto root = std::make_shared<View>(Rect { 0, 0, 200, 100 });
    auto under = std::make_shared<CountingView>(Rect { 0, 0, 200, 100 });
    root->addSubview(under);
    auto panel = std::make_shared<View>(Rect { 100, 0, 100, 100 });
    panel->setBackgroundColor(Color::white());
    root->addSubview(panel);
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    for (const auto& [part, drawsUnder] : { std::pair { QRect(120, 10, 30, 30), 0 }, std::pair { QRect(90, 10, 30, 30), 1 } }) {
        under->draws = 0;
        QPainter painter(&image);
        painter.setClipRect(part);
        renderView(painter, *root);
        EXPECT_EQ(under->draws, drawsUnder) << part.x();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CoveredViews,
    ::testing::Values(CoverCase { "opaqueWholeScreen", { 0, 0, 200, 100 }, Color::white(), 1, 0, 0, true },
        CoverCase { "opaqueLargerScreen", { -10, -10, 220, 120 }, Color::white(), 1, 0, 0, true },
        CoverCase { "halfAPixelShort", { 0, 0, 199.75, 100 }, Color::white(), 1, 0, 0, false },
        CoverCase { "translucentBackground", { 0, 0, 200, 100 }, Color { 1, 1, 1, 0.9 }, 1, 0, 0, false },
        CoverCase { "fading", { 0, 0, 200, 100 }, Color::white(), 0.99, 0, 0, false },
        CoverCase { "rounded", { 0, 0, 200, 100 }, Color::white(), 1, 8, 0, false },
        CoverCase { "turned", { 0, 0, 200, 100 }, Color::white(), 1, 0, std::numbers::pi / 90, false },
        CoverCase { "noBackground", { 0, 0, 200, 100 }, Color::clear(), 1, 0, 0, false },
        CoverCase { "aPanelBeside", { 130, 0, 70, 100 }, Color::white(), 1, 0, 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
