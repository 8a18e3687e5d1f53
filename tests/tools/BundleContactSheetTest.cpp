// Contact sheets of the bundle for a person to look at, written under the
// build folder (screenshots/bundle/): every small picture at 1x and 2x with
// its name, and every page as our own web view shows it.
#include "BundleScan.h"

#include "support/PlatformTestSupport.h"

#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/ViewRenderer.h"
#include "platform/WebView.h"
#include "platform/core/RunLoop.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace bundlescan;

// Pictures up to this size in points are icons, buttons and badges; the
// larger ones are papers, plates and photographs.
constexpr int kIconLimit = 128;

std::string twiceName(const std::string& name)
{
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

QImage load(const std::string& name)
{
    return QImage(QString::fromStdString(bundlePath(name).string()));
}

// The 1x names of the small pictures, each once.
std::vector<std::string> iconNames()
{
    std::vector<std::string> names;
    for (const std::string& file : bundleFiles()) {
        if (!file.ends_with(".png") || file.find("@2x") != std::string::npos)
            continue;
        const QImage one = load(file);
        if (!one.isNull() && one.width() <= kIconLimit && one.height() <= kIconLimit)
            names.push_back(file);
    }
    return names;
}

// Cells on a dark ground.
QImage sheetOf(int count, int columns, QSize cell)
{
    const int rows = (count + columns - 1) / columns;
    QImage sheet(columns * cell.width(), std::max(rows, 1) * cell.height(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(72, 72, 80));
    return sheet;
}

TEST(BundleContactSheet, Icons)
{
    rodozidi::test::ensureGuiApp();
    const std::vector<std::string> names = iconNames();
    ASSERT_GT(names.size(), 200u);
    // Placed in rows like words in a line: 1x, 2x, the name below.
    struct Placed {
        std::string name;
        QImage one, two;
        QRect cell;
    };
    std::vector<Placed> placed;
    const int width = 2000;
    int x = 0, y = 0, rowHeight = 0, withoutTwice = 0;
    for (const std::string& name : names) {
        Placed item { name, load(name), load(twiceName(name)), {} };
        const int w = std::max(item.one.width() + (item.two.isNull() ? 0 : item.two.width() + 8) + 16, 150);
        const int h = std::max(item.one.height(), item.two.height()) + 34;
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        item.cell = QRect(x, y, w, h);
        x += w;
        rowHeight = std::max(rowHeight, h);
        withoutTwice += item.two.isNull();
        placed.push_back(std::move(item));
    }
    QImage sheet(width, y + rowHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(72, 72, 80));
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    p.setFont(font);
    for (const Placed& item : placed) {
        const QRect c = item.cell;
        p.fillRect(c.adjusted(2, 2, -2, -2), QColor(96, 96, 104));
        p.drawImage(c.x() + 8, c.y() + 8, item.one);
        if (!item.two.isNull())
            p.drawImage(c.x() + 16 + item.one.width(), c.y() + 8, item.two);
        p.setPen(item.two.isNull() ? QColor(255, 170, 130) : QColor(235, 235, 235));
        p.drawText(QRect(c.x() + 6, c.bottom() - 20, c.width() - 12, 16), Qt::AlignLeft,
                   QString::fromStdString(item.name) + (item.two.isNull() ? QStringLiteral(" 1x") : QString()));
    }
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString((screenshotFolder("bundle") / "icons.png").string())));
    // Most small pictures come at both scales; the book's generated figures
    // are drawn at one.
    EXPECT_LT(withoutTwice, int(names.size()) / 2);
}

class BundlePagesSheet : public rodozidi::test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        rodozidi::test::ensureGuiApp();
        rodozidi::Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        rodozidi::Bundle::reset();
    }
    void TearDown() override
    {
        rodozidi::RunLoop::main().drainPosted();
        VirtualTimeTest::TearDown();
    }
};

TEST_F(BundlePagesSheet, EveryPageInOurWebView)
{
    std::vector<std::string> pages;
    for (const std::string& file : bundleFiles())
        if (file.ends_with(".html"))
            pages.push_back(file);
    ASSERT_GT(pages.size(), 250u);
    // A page at the size of the tip panel, shown at a third.
    const rodozidi::Size page { 480, 420 };
    const QSize thumb(160, 140);
    const QSize cell(thumb.width() + 8, thumb.height() + 22);
    const int columns = 16;
    QImage sheet = sheetOf(int(pages.size()), columns, cell);
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    p.setFont(font);
    int blank = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]);
        auto web = std::make_shared<rodozidi::WebView>(rodozidi::Rect { { 0, 0 }, page });
        web->setBackgroundColor(rodozidi::Color(0, 0, 0, 1));
        ASSERT_TRUE(web->loadFileURL(bundlePath(pages[i]).string()));
        const QImage shot = rodozidi::renderToImage(*web, 1).scaled(thumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Something is written on every page.
        int lit = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += qGray(shot.pixel(x, y)) > 96;
        blank += lit < 50;
        const int x = int(i % columns) * cell.width(), y = int(i / columns) * cell.height();
        p.drawImage(x + 4, y + 4, shot);
        p.setPen(QColor(235, 235, 235));
        p.drawText(QRect(x + 4, y + thumb.height() + 6, thumb.width(), 14), Qt::AlignLeft,
                   QString::fromStdString(pages[i]));
    }
    p.end();
    EXPECT_EQ(blank, 0);
    EXPECT_TRUE(sheet.save(QString::fromStdString((screenshotFolder("bundle") / "pages.png").string())));
}

} // namespace
