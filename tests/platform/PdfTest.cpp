// Page 1 of a PDF written by the test with QPdfWriter, placed by the crop
// box fit transform and drawn into an image view as the usage screen does.
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include "platform/ImageContext.h"
#include "platform/ImageView.h"
#include "platform/PdfDocument.h"
#include "platform/QtConvert.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <fstream>

using namespace rodozidi;

namespace {

// A 400 x 300 point page: red top-left quarter, blue bottom-right quarter.
std::string writeTestPdf()
{
    const auto path = std::filesystem::temp_directory_path() / ("rodozidi-test-" + std::to_string(::getpid()) + ".pdf");
    QPdfWriter writer(QString::fromStdString(path.string()));
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 200, 150), Qt::red);
    painter.fillRect(QRectF(200, 150, 200, 150), Qt::blue);
    painter.end();
    return path.string();
}

class Pdf : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        path = writeTestPdf();
    }
    void TearDown() override
    {
        std::filesystem::remove(path);
        VirtualTimeTest::TearDown();
    }
    std::string path;
};

} // namespace

TEST(PdfFit, TheBoxShrinksToFitButNeverGrows)
{
    const Rect box { 0, 0, 400, 300 };
    struct Case {
        Rect rect;
        bool keep;
        AffineTransform expected;
    };
    const Case cases[] = {
        // A third of its size, centred across.
        { { 0, 0, 200, 100 }, true, { 1.0 / 3, 0, 0, 1.0 / 3, 100 - 200.0 / 3, 0 } },
        // Larger room: full size, centred.
        { { 0, 0, 1000, 1000 }, true, { 1, 0, 0, 1, 300, 350 } },
        // Without keeping the shape each side fits on its own.
        { { 10, 20, 200, 150 }, false, { 0.5, 0, 0, 0.5, 10, 20 } },
        { { 0, 0, 200, 600 }, false, { 0.5, 0, 0, 1, 0, 150 } },
    };
    for (const Case& c : cases) {
        const AffineTransform t = fitBoxTransform(box, c.rect, c.keep);
        EXPECT_NEAR(t.a, c.expected.a, 1e-12);
        EXPECT_NEAR(t.d, c.expected.d, 1e-12);
        EXPECT_NEAR(t.tx, c.expected.tx, 1e-9);
        EXPECT_NEAR(t.ty, c.expected.ty, 1e-9);
        EXPECT_EQ(t.b, 0);
        EXPECT_EQ(t.c, 0);
    }
}

TEST_F(Pdf, PageOneIsDrawnUprightWhereTheTransformPutsIt)
{
    auto document = PdfDocument::open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->pageCount(), 1);
    const auto box = document->cropBox(1);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->width(), 400, 0.5);
    EXPECT_NEAR(box->height(), 300, 0.5);
    EXPECT_FALSE(document->cropBox(2));

    // Into a 200 x 150 picture that shows page space with y up.
    ImageContext context({ 200, 150 }, true, 1);
    context.painter().translate(0, 150);
    context.painter().scale(1, -1);
    const auto fit = document->drawingTransform(1, { 0, 0, 200, 150 }, true);
    ASSERT_TRUE(fit);
    context.painter().setWorldTransform(toQTransform(*fit), true);
    ASSERT_TRUE(document->drawPage(1, context.painter()));
    const QImage picture = context.image().qimage();
    EXPECT_TRUE(test::colorNear(picture, 50, 37, { 255, 0, 0, 255 }, 12)) << "red stays top left";
    EXPECT_TRUE(test::colorNear(picture, 150, 112, { 0, 0, 255, 255 }, 12)) << "blue stays bottom right";
    EXPECT_TRUE(test::colorNear(picture, 150, 37, { 255, 255, 255, 255 }, 12));
}

TEST_F(Pdf, TheUsageScreenPlacementLandsThePageWhereItsTransformsSay)
{
    // As the usage screen: a picture twice the image view's size at scale 1,
    // scaled by (2.584, -2.584), moved by (-116, -680), then the crop box
    // fitted into the image view's frame.
    auto document = PdfDocument::open(path);
    ASSERT_TRUE(document);
    const Rect frame { 0, 0, 1024, 768 }; // the landscape usage screen
    ImageContext context({ frame.width() * 2, frame.height() * 2 }, false, 1);
    QPainter& painter = context.painter();
    painter.scale(2.584, -2.584);
    painter.translate(-116, -680);
    const AffineTransform fit = *document->drawingTransform(1, frame, true);
    painter.setWorldTransform(toQTransform(fit), true);
    const AffineTransform pageToPicture = fit.concat(AffineTransform::makeTranslation(-116, -680))
                                              .concat(AffineTransform::makeScale(2.584, -2.584));
    document->drawPage(1, painter);
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(context.image());
    const QImage picture = view->image().qimage();
    ASSERT_EQ(picture.size(), QSize(2048, 1536));
    // Both quarters where the chain of transforms puts them (or off the picture).
    int checked = 0;
    for (const auto& [page, colour] : { std::pair { Point { 100, 225 }, test::Rgba { 255, 0, 0, 255 } },
                                        std::pair { Point { 300, 75 }, test::Rgba { 0, 0, 255, 255 } } }) {
        const Point p = pageToPicture.apply(page);
        if (p.x < 0 || p.y < 0 || p.x >= 2048 || p.y >= 1536)
            continue;
        EXPECT_TRUE(test::colorNear(picture, p.x, p.y, colour, 12)) << page.x << ", " << page.y;
        ++checked;
    }
    EXPECT_EQ(checked, 2) << "both quarters show";
}

TEST_F(Pdf, AFileThatIsNoPdfOpensNothing)
{
    test::LogCapture log;
    EXPECT_FALSE(PdfDocument::open(path + ".missing"));
    const auto text = std::filesystem::temp_directory_path() / "rodozidi-not-a.pdf";
    { std::ofstream(text) << "not a PDF"; }
    EXPECT_FALSE(PdfDocument::open(text.string()));
    std::filesystem::remove(text);
    EXPECT_EQ(log.count("Cannot open the PDF"), 2);
}
