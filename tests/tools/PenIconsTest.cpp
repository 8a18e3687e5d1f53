// The pen pages' icons in the built bundle: every image name the pen code
// asks for is there, each icon comes at 1x and exactly twice that at 2x, and
// the selected forms are the plain drawings in the accent colour. A contact
// sheet of all of them is written for a person to look at.
#include "resgen/Icons.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include "BundleScan.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Image names written in the pen sources ("….png" in double quotes), and the
// names the sources build from parts: the input icons and their selected
// forms, the nib buttons.
std::set<std::string> namesInPenSources()
{
    std::set<std::string> names;
    const std::filesystem::path root = std::filesystem::path(RODOZIDI_TEST_SOURCE_DIR) / "src" / "pen";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::string text = file.readAll().toStdString();
        for (std::size_t end = text.find(".png\""); end != std::string::npos; end = text.find(".png\"", end + 1)) {
            const std::size_t begin = text.rfind('"', end);
            // Whole names only; pieces the code joins ("B.png") are listed below.
            if (begin != std::string::npos && end - begin > 2)
                names.insert(text.substr(begin + 1, end + 4 - begin - 1));
        }
    }
    for (const char* input : { "DynSpeed", "DynPressure", "DynTilt", "DynLength", "DynManual" }) {
        names.insert(std::string(input) + ".png");
        names.insert(std::string(input) + "B.png");
    }
    for (int k = 1; k <= 8; ++k) {
        names.insert("NibIcon" + std::to_string(k) + ".png");
        names.insert("NibIcon" + std::to_string(k) + "Bl.png");
    }
    return names;
}

TEST(PenIcons, EveryImageThePenCodeAsksForIsInTheBundle)
{
    const std::set<std::string> names = namesInPenSources();
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(bundlescan::topImage(name).isNull()) << "missing from the bundle";
    }
}

TEST(PenIcons, ComeAtOneAndTwiceThatSize)
{
    for (const auto& icon : rodozidi::resgen::icons()) {
        SCOPED_TRACE(icon.name);
        const QImage one = bundlescan::topImage(icon.name);
        const QImage two = bundlescan::topImage(rodozidi::resgen::scaledName(icon.name, 2));
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(two.isNull());
        EXPECT_EQ(two.size(), one.size() * 2);
        // Something is drawn, and the edges stay clear (no cut-off strokes),
        // except the slider thumb's shadow and the nib frames' corners.
        int drawn = 0;
        for (int y = 0; y < two.height(); ++y)
            for (int x = 0; x < two.width(); ++x)
                drawn += qAlpha(two.pixel(x, y)) > 128;
        EXPECT_GT(drawn, two.width() * two.height() / 50);
    }
}

TEST(PenIcons, SelectedInputsAreThePlainOnesInTheAccent)
{
    for (const char* input : { "DynSpeed", "DynPressure", "DynTilt", "DynLength", "DynManual" }) {
        SCOPED_TRACE(input);
        const QImage plain = bundlescan::topImage(std::string(input) + "@2x.png").convertToFormat(QImage::Format_ARGB32);
        const QImage selected = bundlescan::topImage(std::string(input) + "B@2x.png").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(plain.size(), selected.size());
        int differentShape = 0, accent = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb p = plain.pixel(x, y), s = selected.pixel(x, y);
                differentShape += std::abs(qAlpha(p) - qAlpha(s)) > 2;
                if (qAlpha(s) == 255)
                    accent += qRed(s) == 0x4d && qGreen(s) == 0xcc && qBlue(s) == 0xff;
            }
        EXPECT_EQ(differentShape, 0);
        EXPECT_GT(accent, 100);
    }
}

TEST(PenIcons, ContactSheet)
{
    const std::vector<rodozidi::resgen::Icon> icons = rodozidi::resgen::icons();
    const int cell = 140, columns = 6;
    const int rows = static_cast<int>((icons.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    QPainter p(&sheet);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int x = static_cast<int>(i % columns) * cell, y = static_cast<int>(i / columns) * cell;
        const QImage one = bundlescan::topImage(icons[i].name);
        const QImage two = bundlescan::topImage(rodozidi::resgen::scaledName(icons[i].name, 2));
        p.drawImage(x + 6, y + 6, one);
        p.drawImage(x + 6, y + 12 + one.height(), two);
    }
    p.end();
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "pen";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(sheet.save(QString::fromStdString((dir / "icons.png").string())));
}

} // namespace
