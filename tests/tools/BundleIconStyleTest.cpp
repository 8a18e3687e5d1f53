// The icons share one style: each 2x picture is the drawing made at twice
// the size (not the 1x one blown up), line icons draw their lines in the
// palette at the same few widths, and a selected face is its plain icon in
// the accent colour.
#include "BundleScan.h"

#include "resgen/Icons.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace bundlescan;

QImage bundleImage(const std::string& name)
{
    return QImage(QString::fromStdString(bundlePath(name).string())).convertToFormat(QImage::Format_ARGB32);
}

// The mean alpha step between neighbouring pixels where alpha changes: a
// crisp edge drawn at any size steps from clear to opaque within a pixel or
// two, while a picture blown up to twice its size takes twice as many
// steps, each half as high.
double meanStep(const QImage& image)
{
    double sum = 0;
    int steps = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int d = std::abs(qAlpha(image.pixel(x, y)) - qAlpha(image.pixel(x + 1, y)));
            if (d > 0) {
                sum += d;
                ++steps;
            }
        }
    return steps ? sum / steps : 0;
}

// Mean alpha difference between the 1x picture and the 2x one averaged
// over 2 by 2 blocks.
double meanAlphaDifference(const QImage& one, const QImage& two)
{
    double sum = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const int block = qAlpha(two.pixel(2 * x, 2 * y)) + qAlpha(two.pixel(2 * x + 1, 2 * y))
                + qAlpha(two.pixel(2 * x, 2 * y + 1)) + qAlpha(two.pixel(2 * x + 1, 2 * y + 1));
            sum += std::abs(block / 4.0 - qAlpha(one.pixel(x, y)));
        }
    return sum / (one.width() * one.height());
}

TEST(IconStyle, TwiceIsDrawnAtTwiceTheSizeNotBlownUp)
{
    int checked = 0;
    for (const auto& icon : rodozidi::resgen::icons()) {
        SCOPED_TRACE(icon.name);
        const QImage one = bundleImage(icon.name);
        const QImage two = bundleImage(rodozidi::resgen::scaledName(icon.name, 2));
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(two.isNull());
        ASSERT_EQ(two.size(), one.size() * 2);
        // The same drawing...
        EXPECT_LT(meanAlphaDifference(one, two), 10.0);
        // ...with edges as crisp at 2x as at 1x. Soft pictures (fades,
        // blurs, glows) have no crisp edge to compare.
        const double step1 = meanStep(one), step2 = meanStep(two);
        if (step1 < 40 || icon.name == "SAlpha.png") // the opacity ramp is a fade in an outline
            continue;
        EXPECT_GT(step2, 0.75 * step1) << step1 << " at 1x, " << step2 << " at 2x";
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

// An icon source: its size in points and its line styles.
struct Svg {
    std::string file;
    double points = 0; // the larger side
    double unit = 1; // points per user unit
    std::string text;
};

std::vector<Svg> iconSources()
{
    std::vector<Svg> list;
    const QRegularExpression header(R"re(<svg[^>]*\bwidth="([\d.]+)"[^>]*\bheight="([\d.]+)"[^>]*\bviewBox="[\d.-]+ [\d.-]+ ([\d.]+) ([\d.]+)")re");
    const auto folder = std::filesystem::path(RODOZIDI_TEST_SOURCE_DIR) / "resources" / "icons";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".svg")
            continue;
        Svg svg { entry.path().filename().string(), 0, 1, readText(entry.path()) };
        if (const auto m = findAll(svg.text, header); !m.empty()) {
            svg.points = std::max(std::stod(m[0][1]), std::stod(m[0][2]));
            svg.unit = std::stod(m[0][1]) / std::stod(m[0][3]);
        }
        list.push_back(std::move(svg));
    }
    return list;
}

TEST(IconStyle, LinesInThePaletteAtTheIconWidths)
{
    // Buttons and badges up to this size are line icons; the larger
    // pictures are illustrations of the hints and the book.
    constexpr double kIconPoints = 64;
    // Pictures whose line is their subject: the hardness and stripe
    // patterns of a brush.
    const std::set<std::string> lineIsTheSubject = { "Hard2.svg", "Hard3.svg" };
    // White and the accent draw the icons; black outlines, the greys of the
    // light and dark buttons and themes, the colour dots and the gold of the
    // gold paper are the rest of the palette.
    const std::set<std::string> palette = { "#ffffff", "#4dccff", "#000000", "#1a1a1a", "#808080", "#8c8c8c",
                                            "#b3b3b3", "#b9bcc0", "#3c3e42", "#dfe7ff", "#16202e", "#ff6b6b",
                                            "#d9aa45", "#5a3d0a", "#ffcc33", "none" };
    const QRegularExpression stroke(R"re(<[^>]*\bstroke="([^"]+)"[^>]*>)re");
    const QRegularExpression width(R"re(\bstroke-width="([\d.]+)")re");
    int lines = 0;
    for (const Svg& svg : iconSources()) {
        SCOPED_TRACE(svg.file);
        ASSERT_GT(svg.points, 0) << "no size in points";
        for (const auto& match : findAll(svg.text, stroke)) {
            const std::string colour = match.at(1);
            EXPECT_TRUE(palette.count(colour)) << colour << " is not in the palette";
            const std::string element = match.at(0);
            const auto w = findAll(element, width);
            if (svg.points > kIconPoints || lineIsTheSubject.count(svg.file) || colour == "none" || w.empty())
                continue;
            const double points = std::stod(w[0][1]) * svg.unit;
            // Fine lattice lines at 0.8, frames and strokes from 1.3 to 3.5.
            EXPECT_GE(points, 0.8) << element;
            EXPECT_LE(points, 3.5) << element;
            ++lines;
        }
        // Line ends and corners are round in the line icons.
        if (svg.points <= kIconPoints) {
            EXPECT_EQ(svg.text.find("stroke-linecap=\"butt\""), std::string::npos);
        }
    }
    EXPECT_GT(lines, 150);
}

TEST(IconStyle, SelectedFacesArePlainIconsInTheAccent)
{
    // Plain and selected face of a toggle: the selected one carries the
    // accent and keeps the outline, unless turning on changes the picture
    // (the light is lit, the dashed mirror drawn through).
    struct Pair {
        const char* plain;
        const char* selected;
        bool sameOutline;
    };
    const Pair pairs[] = {
        { "Eraser", "EraserBl", true },         { "Glow", "GlowB", false },
        { "Hexagrid", "HexagridB", true },      { "Hyp", "HypBl", true },
        { "Local", "LocalB", true },            { "Sphere", "SphereB", true },
        { "Sphere2", "Sphere2BL", true },       { "Symmetries", "SymmetriesB", false },
        { "Text", "TextB", true },              { "Geometric", "GeometricB", true },
        { "RosetteSwitch", "RosetteSwitchB", true }, { "Brush1Icon", "Brush1IconBl", true },
        { "Brush2Icon", "Brush2IconBl", true }, { "MathButton", "MathButtonB", true },
        { "EggButton", "EggButtonB", true },
    };
    for (const auto& [plainName, selectedName, sameOutline] : pairs) {
        SCOPED_TRACE(selectedName);
        const QImage plain = bundleImage(std::string(plainName) + "@2x.png");
        const QImage selected = bundleImage(std::string(selectedName) + "@2x.png");
        ASSERT_FALSE(plain.isNull());
        ASSERT_EQ(plain.size(), selected.size());
        int otherShape = 0, accent = 0, visible = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb p = plain.pixel(x, y), s = selected.pixel(x, y);
                otherShape += std::abs(qAlpha(p) - qAlpha(s)) > 64;
                visible += qAlpha(p) > 64;
                accent += qAlpha(s) > 64 && std::abs(qRed(s) - 0x4d) < 8 && std::abs(qGreen(s) - 0xcc) < 8
                    && std::abs(qBlue(s) - 0xff) < 8;
            }
        if (sameOutline) {
            EXPECT_LT(otherShape, visible / 10) << "the selected face has another outline";
        }
        EXPECT_GT(accent, visible / 4) << "the selected face is not in the accent";
    }
}

} // namespace
