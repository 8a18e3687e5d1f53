// The book's generated wallpapers repeat where the pages say they do: the
// rosette wallpaper of the first contents page on its lattice, the coloured
// tile of the second on its own size. A step off the lattice is no repeat.
#include "BundleScan.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace bundlescan;

// Mean colour difference between the picture and itself moved by (dx, dy)
// pixels, wrapping around when the picture is its own tile.
double shiftedDifference(const QImage& image, int dx, int dy, bool wraps)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int u = x + dx, v = y + dy;
            if (wraps) {
                u = (u % image.width() + image.width()) % image.width();
                v = (v % image.height() + image.height()) % image.height();
            } else if (u < 0 || v < 0 || u >= image.width() || v >= image.height()) {
                continue;
            }
            const QRgb a = image.pixel(x, y), b = image.pixel(u, v);
            sum += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))) / 3.0;
            ++count;
        }
    return count ? sum / count : 1e9;
}

struct Wallpaper {
    const char* picture;
    int v1x, v1y, v2x, v2y; // lattice steps in pixels
    bool wraps; // the picture is one tile of its wallpaper
};

TEST(BookPictures, WallpapersRepeatOnTheirLattices)
{
    const Wallpaper papers[] = {
        { "QilaRosette.jpg", 248, 71, 186, -180, false },
        { "ColorQilaKachel7a.jpg", 0, 0, 0, 0, true },
    };
    for (const Wallpaper& w : papers) {
        SCOPED_TRACE(w.picture);
        const QImage image = QImage(QString::fromStdString(bundlePath(w.picture).string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        const int v1x = w.wraps ? image.width() : w.v1x, v1y = w.v1y;
        const int v2x = w.v2x, v2y = w.wraps ? image.height() : w.v2y;
        // JPEG leaves a little noise on each copy.
        const double steps[] = { shiftedDifference(image, v1x, v1y, w.wraps), shiftedDifference(image, v2x, v2y, w.wraps),
                                 shiftedDifference(image, v1x + v2x, v1y + v2y, w.wraps) };
        for (double d : steps)
            EXPECT_LT(d, 4.0);
        // A third of a step moves the motifs off each other.
        const double off = shiftedDifference(image, v1x / 3 + v2x / 5, v1y / 3 + v2y / 5, w.wraps);
        EXPECT_GT(off, 4 * std::max({ steps[0], steps[1], steps[2] }) + 4);
    }
}

} // namespace
