// Draws the p4g tiles of the symmetry finder page: each one repeat of a
// wallpaper of the group p4g on the unit square, made by taking a motif of
// soft strokes through every map of the p4g list of the plane group tables.
// The list is moved so that its quarter turns sit at (1/2, 0) and (0, 1/2)
// and its half turns at (0, 0) and (1/2, 1/2); the diagonal mirrors then run
// through the half turns and the glide axes along the edges at 1/4 + k/2.
// Each map's shape is taken with the maximum over the orbit, so the pixels
// of two symmetric places agree exactly.
//
// Also the coloured wallpapers of the colour symmetry pages and their button
// pictures: a motif repeated by a rotation group (p4, p3 or p6) about the
// picture's top-left corner and its lattice, each copy coloured by a rule
// that every symmetry of the shapes carries over to a consistent exchange
// of colours (the turn's step count, with p4 also the parity of the
// lattice step). A turn about a centre therefore puts every shape onto a
// shape of the same form, in another colour.
// Usage: tilegen <bundle folder> [stamp file]
#include "../GeneratorMain.h"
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

// --- colour wallpapers --------------------------------------------------------

struct ColourWallpaper {
    const char* name;
    const char* button;
    int order;            // 4: square lattice of 150 points; 3 or 6: hexagonal, lattice points (150, 0), (75, 129.9)
    bool parityColours;   // p4 only: the lattice step's parity doubles the colours
    double scale;         // 2 for the double-size hexagonal picture
    double width, height; // the picture's repeat in points (before scale)
    std::vector<QColor> palette;
    std::vector<Stroke> motif; // in points about the rotation centre at the origin
};

constexpr double kRoot3 = 1.7320508075688772;

QImage drawColourWallpaper(const ColourWallpaper& w)
{
    const double width = w.width * w.scale, height = w.height * w.scale;
    const int pw = int(std::lround(width * 2)), ph = int(std::lround(height * 2));
    QImage image(pw, ph, QImage::Format_RGB32);
    const Point a = w.order == 4 ? Point { 150 * w.scale, 0 } : Point { 150 * w.scale, 0 };
    const Point b = w.order == 4 ? Point { 0, 150 * w.scale } : Point { 75 * w.scale, 75 * kRoot3 * w.scale };
    const double det = a.x * b.y - a.y * b.x;
    double reach = 0;
    for (const Stroke& s : w.motif)
        reach = std::max({ reach, std::hypot(s.a.x, s.a.y) + s.radius, std::hypot(s.b.x, s.b.y) + s.radius });
    reach *= w.scale;
    const QColor background(18, 20, 28);
    std::vector<double> cover(w.palette.size());
    for (int py = 0; py < ph; ++py)
        for (int px = 0; px < pw; ++px) {
            const Point p { (px + 0.5) * width / pw, (py + 0.5) * height / ph };
            std::fill(cover.begin(), cover.end(), 0.0);
            // Lattice points near p: p's lattice coordinates, give or take the motif's reach.
            const double fm = (b.y * p.x - b.x * p.y) / det, fn = (a.x * p.y - a.y * p.x) / det;
            const int span = 2;
            for (int m = int(std::floor(fm)) - span; m <= int(std::floor(fm)) + span + 1; ++m)
                for (int n = int(std::floor(fn)) - span; n <= int(std::floor(fn)) + span + 1; ++n) {
                    const Point t { m * a.x + n * b.x, m * a.y + n * b.y };
                    const Point d { p.x - t.x, p.y - t.y };
                    if (std::hypot(d.x, d.y) > reach + 2)
                        continue;
                    for (int k = 0; k < w.order; ++k) {
                        // The copy turned k steps about t: read the motif at the point turned back.
                        const double ang = -2 * M_PI * k / w.order;
                        const Point q { (std::cos(ang) * d.x - std::sin(ang) * d.y) / w.scale,
                                        (std::sin(ang) * d.x + std::cos(ang) * d.y) / w.scale };
                        int colour = k;
                        if (w.parityColours)
                            colour += 2 * (((m + n) % 2 + 2) % 2);
                        colour %= int(w.palette.size());
                        for (const Stroke& s : w.motif)
                            cover[size_t(colour)] = std::max(
                                cover[size_t(colour)], std::clamp((s.radius + 1.0 - segmentDistance(q, s.a, s.b)) / 2.0, 0.0, 1.0));
                    }
                }
            double r = background.redF(), g = background.greenF(), bl = background.blueF();
            for (size_t c = 0; c < w.palette.size(); ++c) {
                r += (w.palette[c].redF() - r) * cover[c];
                g += (w.palette[c].greenF() - g) * cover[c];
                bl += (w.palette[c].blueF() - bl) * cover[c];
            }
            image.setPixel(px, py, qRgb(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(bl * 255))));
        }
    return image;
}

// The button: the picture's top left, a square as wide as one repeat across.
QImage buttonPicture(const QImage& picture)
{
    const int side = std::min(picture.width(), picture.height());
    return picture.copy(0, 0, side, side).scaled(160, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const std::vector<ColourWallpaper>& colourWallpapers()
{
    const double hexHeight = 150 * kRoot3;
    const QColor red(220, 60, 50), yellow(240, 200, 60), blue(60, 110, 220), green(70, 180, 90),
        violet(170, 80, 200), cyan(70, 200, 210), orange(240, 140, 40), white(235, 235, 225);
    // A bent stroke and a dot, off every centre, within 50 points of the origin.
    const std::vector<Stroke> hook { { { 18, 6 }, { 40, 14 }, 6, {} }, { { 40, 14 }, { 44, 30 }, 5, {} },
                                     { { 26, 24 }, { 26, 24 }, 5, {} } };
    const std::vector<Stroke> leaf { { { 14, -4 }, { 46, 8 }, 7, {} }, { { 30, 14 }, { 34, 22 }, 4, {} } };
    const std::vector<Stroke> bar { { { 20, 4 }, { 42, 4 }, 5, {} }, { { 42, 4 }, { 42, 24 }, 5, {} } };
    static const std::vector<ColourWallpaper> list = {
        { "ColorQilaKachel1.jpg", "ColSyBut1.png", 6, false, 1, 150, hexHeight, { red, blue }, hook },
        { "ColorQilaKachel4.jpg", "ColSyBut5.png", 6, false, 1, 150, hexHeight, { red, yellow, blue }, leaf },
        { "ColorQilaKachel3.jpg", "ColSyBut4.png", 6, false, 1, 150, hexHeight,
          { red, orange, yellow, green, blue, violet }, bar },
        { "ColorQilaKachel2.jpg", "ColSyBut3.png", 6, false, 1, 450, hexHeight, { cyan, orange }, leaf },
        { "ColorQilaKachel5.jpg", "ColSyBut2.png", 6, false, 1, 450, hexHeight, { white, red, green }, hook },
        { "ColorQilaKachel8.jpg", "ColSyBut9.png", 4, true, 1, 300, 300, { red, yellow, blue, green }, hook },
        { "ColorQilaKachel6.jpg", "ColSyBut8.png", 4, false, 1, 150, 150, { orange, cyan }, leaf },
        { "ColorQilaKachel7.jpg", "ColSyBut7.png", 6, false, 2, 150, hexHeight, { yellow, violet, cyan }, bar },
        { "ColorQilaKachel9.jpg", "ColSyBut6.png", 3, false, 1, 150, hexHeight, { red, green, blue }, hook },
    };
    return list;
}

bool save(const QDir& dir, const char* name, const QImage& image)
{
    const bool jpeg = QString::fromLatin1(name).endsWith(QStringLiteral(".jpg"));
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, jpeg ? "JPEG" : "PNG", jpeg ? 95 : -1)
        || !file.commit()) {
        std::fprintf(stderr, "tilegen: cannot write %s\n", name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return generatorMain(argc, argv, [](const QDir& dir) {
        const auto maps = p4gMaps();
        for (const Tile& tile : tiles())
            if (!save(dir, tile.name, drawTile(tile, maps)))
                return false;
        for (const ColourWallpaper& w : colourWallpapers()) {
            const QImage picture = drawColourWallpaper(w);
            if (!save(dir, w.name, picture) || !save(dir, w.button, buttonPicture(picture)))
                return false;
        }
        return true;
    });
}
