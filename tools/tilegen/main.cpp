// Draws the p4g tiles of the symmetry finder page: each one repeat of a
// wallpaper of the group p4g on the unit square, made by taking a motif of
// soft strokes through every map of the p4g list of the plane group tables.
// The list is moved so that its quarter turns sit at (1/2, 0) and (0, 1/2)
// and its half turns at (0, 0) and (1/2, 1/2); the diagonal mirrors then run
// through the half turns and the glide axes along the edges at 1/4 + k/2.
// Each map's shape is taken with the maximum over the orbit, so the pixels
// of two symmetric places agree exactly.
// Usage: tilegen <bundle folder> [stamp file]
#include "symmetry/PlaneGroupLists.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using rodozidi::AffineTransform;
using rodozidi::Point;

constexpr int kSize = 300;

struct Stroke {
    Point a, b;
    double radius;
    QColor colour;
};

struct Tile {
    const char* name;
    QColor background;
    std::vector<Stroke> strokes;
};

// The p4g maps on the unit square, with the first quarter turn's centre moved to (1/2, 0).
std::vector<AffineTransform> p4gMaps()
{
    const auto& recipe = rodozidi::listRecipe(rodozidi::ListBuilder::P4G);
    std::vector<AffineTransform> maps;
    for (const auto& entry : recipe.entries)
        maps.push_back(entry.toDocument({ 1, 0 }, { 0, 1 }));
    // The centre of the first map whose linear part is a quarter turn.
    Point centre { 0, 0 };
    for (const auto& m : maps)
        if (std::abs(m.a) < 1e-9 && std::abs(m.d) < 1e-9 && m.b * m.c < 0) {
            // (I − L) x = t
            const double a = 1 - m.a, b = -m.c, c = -m.b, d = 1 - m.d;
            const double det = a * d - b * c;
            centre = { (d * m.tx - b * m.ty) / det, (a * m.ty - c * m.tx) / det };
            break;
        }
    const AffineTransform to = AffineTransform::makeTranslation(0.5 - centre.x, -centre.y);
    const AffineTransform from = to.inverted();
    std::vector<AffineTransform> moved;
    for (const auto& m : maps)
        moved.push_back(from.concat(m).concat(to));
    return moved;
}

double segmentDistance(Point p, Point a, Point b)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

double coverage(double distance, double radius)
{
    const double edge = 1.2 / kSize;
    return std::clamp((radius + edge - distance) / (2 * edge), 0.0, 1.0);
}

QImage drawTile(const Tile& tile, const std::vector<AffineTransform>& maps)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    std::vector<double> alpha(tile.strokes.size());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Point p { (x + 0.5) / kSize, (y + 0.5) / kSize };
            std::fill(alpha.begin(), alpha.end(), 0.0);
            for (const auto& m : maps) {
                Point q = m.apply(p);
                q = { q.x - std::floor(q.x), q.y - std::floor(q.y) };
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j) {
                        const Point r { q.x + i, q.y + j };
                        for (size_t k = 0; k < tile.strokes.size(); ++k) {
                            const Stroke& s = tile.strokes[k];
                            alpha[k] = std::max(alpha[k], coverage(segmentDistance(r, s.a, s.b), s.radius));
                        }
                    }
            }
            double r = tile.background.redF(), g = tile.background.greenF(), b = tile.background.blueF();
            for (size_t k = 0; k < tile.strokes.size(); ++k) {
                const QColor& c = tile.strokes[k].colour;
                r += (c.redF() - r) * alpha[k];
                g += (c.greenF() - g) * alpha[k];
                b += (c.blueF() - b) * alpha[k];
            }
            image.setPixel(x, y, qRgb(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))));
        }
    return image;
}

// Motifs lie off the mirrors and centres, so that each shows its images.
const std::vector<Tile>& tiles()
{
    static const std::vector<Tile> list = {
        { "P4GKachel.png", QColor(24, 30, 70),
          { { { 0.18, 0.08 }, { 0.36, 0.12 }, 0.030, QColor(240, 190, 60) },
            { { 0.36, 0.12 }, { 0.40, 0.26 }, 0.022, QColor(230, 90, 60) },
            { { 0.12, 0.30 }, { 0.13, 0.31 }, 0.035, QColor(90, 200, 220) } } },
        { "P4GKachel2.png", QColor(235, 228, 205),
          { { { 0.10, 0.20 }, { 0.30, 0.06 }, 0.026, QColor(40, 100, 60) },
            { { 0.30, 0.06 }, { 0.42, 0.10 }, 0.018, QColor(180, 50, 40) } } },
        { "P4GKachel3.png", QColor(60, 20, 30),
          { { { 0.22, 0.04 }, { 0.22, 0.20 }, 0.028, QColor(250, 220, 120) },
            { { 0.30, 0.32 }, { 0.40, 0.30 }, 0.030, QColor(120, 200, 110) } } },
        { "P4GKachel4.png", QColor(20, 60, 60),
          { { { 0.14, 0.10 }, { 0.40, 0.18 }, 0.020, QColor(250, 250, 240) },
            { { 0.32, 0.36 }, { 0.33, 0.36 }, 0.050, QColor(240, 120, 40) },
            { { 0.40, 0.18 }, { 0.44, 0.30 }, 0.016, QColor(250, 250, 240) } } },
        { "P4GKachel7.png", QColor(250, 245, 240),
          { { { 0.06, 0.16 }, { 0.34, 0.05 }, 0.034, QColor(30, 60, 160) },
            { { 0.20, 0.28 }, { 0.38, 0.36 }, 0.022, QColor(200, 40, 120) } } },
    };
    return list;
}

bool save(const QDir& dir, const char* name, const QImage& image)
{
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "tilegen: cannot write %s\n", name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> [stamp file]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    const auto maps = p4gMaps();
    for (const Tile& tile : tiles())
        if (!save(dir, tile.name, drawTile(tile, maps)))
            return 1;
    if (argc == 3) {
        std::ofstream stamp(argv[2], std::ios::trunc);
        stamp << "generated\n";
        if (!stamp)
            return 1;
    }
    return 0;
}
