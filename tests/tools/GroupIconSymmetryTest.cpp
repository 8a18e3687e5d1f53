// The symmetry chooser's group buttons show their groups: each built button
// (plain and selected) is carried onto itself by every map of its group from
// the symmetry tables and by the lattice steps, and not by a step off the
// lattice; the 1x button is the same wallpaper.
#include "BundleScan.h"

#include "resgen/GroupIcons.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace bundlescan;
using rodozidi::AffineTransform;
using rodozidi::Point;

// The wallpaper inside the frame, away from its rounded corners.
constexpr double kRadius = 15; // points around the middle
const Point kMiddle { rodozidi::resgen::kGroupIconPoints / 2, rodozidi::resgen::kGroupIconPoints / 2 };

double grey(const QImage& image, double x, double y)
{
    // Bilinear, in pixels with centres at half steps.
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int i, int j) {
        i = std::clamp(i, 0, image.width() - 1);
        j = std::clamp(j, 0, image.height() - 1);
        return double(qGreen(image.pixel(i, j)));
    };
    return (1 - ty) * ((1 - tx) * at(x0, y0) + tx * at(x0 + 1, y0)) + ty * ((1 - tx) * at(x0, y0 + 1) + tx * at(x0 + 1, y0 + 1));
}

QImage load(const std::string& file)
{
    return QImage(QString::fromStdString(bundlePath(file).string())).convertToFormat(QImage::Format_ARGB32);
}

bool inside(Point p) { return std::hypot(p.x - kMiddle.x, p.y - kMiddle.y) < kRadius; }

struct Comparison {
    int overlap = 0; // pixels of the disc whose image lies in the disc
    double meanDifference = 0;
};

// The picture against itself moved by map (in points).
Comparison compare(const QImage& image, double scale, const AffineTransform& map)
{
    Comparison c;
    double sum = 0;
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i) {
            const Point p { (i + 0.5) / scale, (j + 0.5) / scale };
            const Point q = map.apply(p);
            if (!inside(p) || !inside(q))
                continue;
            ++c.overlap;
            sum += std::abs(grey(image, q.x * scale, q.y * scale) - qGreen(image.pixel(i, j)));
        }
    c.meanDifference = c.overlap ? sum / c.overlap : 0;
    return c;
}

// The map moved by the lattice step that keeps most of the disc on itself.
Comparison bestCompare(const QImage& image, double scale, const AffineTransform& map, Point step1, Point step2)
{
    Comparison best;
    for (int n = -2; n <= 2; ++n)
        for (int m = -2; m <= 2; ++m) {
            AffineTransform moved = map;
            moved.tx += n * step1.x + m * step2.x;
            moved.ty += n * step1.y + m * step2.y;
            const Comparison c = compare(image, scale, moved);
            if (c.overlap > best.overlap)
                best = c;
        }
    return best;
}

TEST(GroupIcons, EveryButtonIsCarriedOntoItselfByItsGroup)
{
    const std::string names[] = { "p1", "p2", "pm", "pg", "cm", "pmm", "pmg", "pgg", "cmm",
                                  "p4", "p4m", "p4g", "p3", "p3m1", "p31m", "p6", "p6m" };
    ASSERT_EQ(rodozidi::resgen::groupIcons().size(), std::size(names));
    for (const auto& icon : rodozidi::resgen::groupIcons()) {
        EXPECT_NE(std::find(std::begin(names), std::end(names), icon.group), std::end(names)) << icon.group;
        const std::vector<AffineTransform> maps = rodozidi::resgen::groupIconMaps(icon);
        ASSERT_GE(maps.size(), 3u);
        // The last two maps are the lattice steps.
        const Point step1 { maps[maps.size() - 2].tx, maps[maps.size() - 2].ty };
        const Point step2 { maps.back().tx, maps.back().ty };
        for (const char* face : { "d", "q" }) {
            const std::string file = face + icon.group + "@2x.png";
            SCOPED_TRACE(file);
            const QImage image = load(file);
            ASSERT_FALSE(image.isNull());
            const double scale = 2;
            const double area = std::numbers::pi * kRadius * kRadius * scale * scale;
            // A symmetry leaves the picture as it is, up to the resampling
            // of the turned pixels.
            double worst = 0;
            for (std::size_t k = 0; k < maps.size(); ++k) {
                const Comparison c = bestCompare(image, scale, maps[k], step1, step2);
                EXPECT_GT(c.overlap, area / 4) << "map " << k;
                EXPECT_LT(c.meanDifference, 6.0) << "map " << k << " is no symmetry";
                worst = std::max(worst, c.meanDifference);
            }
            // A step off the lattice is no symmetry of any wallpaper: the
            // comparison sees that.
            const AffineTransform off = AffineTransform::makeTranslation(0.37 * step1.x + 0.23 * step2.x,
                                                                         0.37 * step1.y + 0.23 * step2.y);
            EXPECT_GT(compare(image, scale, off).meanDifference, 2 * worst + 4);

            // The 1x button is the same wallpaper drawn at its own size.
            const QImage one = load(face + icon.group + ".png");
            ASSERT_EQ(one.size() * 2, image.size());
            double sum = 0;
            for (int j = 0; j < one.height(); ++j)
                for (int i = 0; i < one.width(); ++i) {
                    const double block = (qGreen(image.pixel(2 * i, 2 * j)) + qGreen(image.pixel(2 * i + 1, 2 * j))
                                          + qGreen(image.pixel(2 * i, 2 * j + 1)) + qGreen(image.pixel(2 * i + 1, 2 * j + 1)))
                        / 4.0;
                    sum += std::abs(block - qGreen(one.pixel(i, j)));
                }
            EXPECT_LT(sum / (one.width() * one.height()), 12.0);
        }
    }
}

} // namespace
