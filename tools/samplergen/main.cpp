// Draws the 17 pattern-book plates: for each plane group a wallpaper made by
// taking a motif of soft strokes through every map of the group, on the
// lattice that the plate's annotations are computed from. Each pixel takes
// the maximum over its orbit, so symmetric places agree exactly and every
// marked mirror, glide and centre is a true symmetry of the picture.
// It also draws the art screen's entry button, a framed pinwheel in the
// white style of the other buttons.
// Usage: samplergen <bundle folder> [stamp file]
#include "help/SamplerLattices.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using namespace rodozidi::sampler;

constexpr int kSize = 640;

struct Stroke {
    Vec2 a, b;      // cell fractions of the primitive cell
    double radius;  // in units of the first cell edge
    int colour;     // index into the palette's ink
};

struct Palette {
    QColor paper;
    QColor ink[3];
};

// Old pattern-book colourings: papers and inks, one per plate.
const Palette kPalettes[17] = {
    { QColor(236, 222, 190), { QColor(150, 40, 30), QColor(40, 60, 110), QColor(200, 150, 40) } },
    { QColor(30, 40, 70), { QColor(220, 180, 90), QColor(180, 60, 50), QColor(230, 220, 200) } },
    { QColor(230, 215, 180), { QColor(60, 90, 60), QColor(160, 60, 40), QColor(40, 40, 60) } },
    { QColor(120, 30, 35), { QColor(230, 200, 120), QColor(40, 70, 90), QColor(240, 230, 210) } },
    { QColor(220, 205, 170), { QColor(30, 60, 120), QColor(170, 110, 40), QColor(120, 30, 40) } },
    { QColor(40, 70, 60), { QColor(230, 210, 150), QColor(190, 80, 50), QColor(240, 240, 225) } },
    { QColor(235, 225, 200), { QColor(110, 40, 70), QColor(50, 100, 120), QColor(200, 160, 60) } },
    { QColor(200, 170, 110), { QColor(60, 40, 30), QColor(150, 40, 30), QColor(245, 235, 210) } },
    { QColor(25, 50, 90), { QColor(240, 200, 100), QColor(200, 210, 220), QColor(170, 60, 60) } },
    { QColor(240, 230, 205), { QColor(150, 50, 30), QColor(40, 90, 70), QColor(210, 160, 50) } },
    { QColor(90, 30, 40), { QColor(230, 190, 110), QColor(60, 110, 120), QColor(240, 230, 215) } },
    { QColor(225, 210, 175), { QColor(40, 60, 100), QColor(170, 70, 40), QColor(90, 120, 60) } },
    { QColor(40, 45, 50), { QColor(210, 170, 80), QColor(180, 80, 60), QColor(220, 220, 200) } },
    { QColor(230, 220, 195), { QColor(120, 40, 50), QColor(50, 80, 120), QColor(190, 140, 50) } },
    { QColor(60, 80, 50), { QColor(235, 215, 160), QColor(190, 90, 40), QColor(245, 240, 225) } },
    { QColor(235, 215, 170), { QColor(40, 50, 90), QColor(150, 40, 40), QColor(60, 110, 80) } },
    { QColor(30, 35, 70), { QColor(230, 190, 90), QColor(210, 90, 70), QColor(230, 230, 215) } },
};

// Off every element of every group, so each copy shows its images.
const std::vector<Stroke> kMotif = {
    { { 0.13, 0.20 }, { 0.33, 0.09 }, 0.045, 0 },
    { { 0.33, 0.09 }, { 0.40, 0.31 }, 0.030, 1 },
    { { 0.21, 0.38 }, { 0.22, 0.385 }, 0.055, 2 },
    { { 0.07, 0.07 }, { 0.10, 0.16 }, 0.020, 1 },
};

Vec2 at(const PlateDescription& d, Vec2 f)
{
    return { f.x * d.first.x + f.y * d.second.x, f.x * d.first.y + f.y * d.second.y };
}

double segmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

QImage drawPlate(int plate)
{
    const PlateDescription& d = plateDescription(plate);
    const Palette& palette = kPalettes[plate];
    const double cell = std::hypot(d.first.x, d.first.y);
    const double edge = 1.2 / kSize;
    struct Placed {
        Vec2 a, b;
        double radius;
        int colour;
        double left, right, bottom, top; // where the stroke can touch a pixel
    };
    std::vector<Placed> strokes;
    for (const auto& s : kMotif) {
        const Vec2 a = at(d, s.a), b = at(d, s.b);
        const double reach = s.radius * cell + edge;
        strokes.push_back({ a, b, s.radius * cell, s.colour, std::min(a.x, b.x) - reach, std::max(a.x, b.x) + reach,
                            std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach });
    }
    const double det = d.first.x * d.second.y - d.first.y * d.second.x;

    QImage image(kSize, kSize, QImage::Format_RGB32);
    std::vector<double> alpha(strokes.size());
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            // Plate units, Y upward from the bottom-left corner, relative to the lattice origin.
            const Vec2 p { (col + 0.5) / kSize - d.origin.x, 1 - (row + 0.5) / kSize - d.origin.y };
            std::fill(alpha.begin(), alpha.end(), 0.0);
            for (const auto& m : d.maps) {
                const Vec2 q = m.apply(p);
                double u = (q.x * d.second.y - q.y * d.second.x) / det;
                double v = (d.first.x * q.y - d.first.y * q.x) / det;
                u -= std::floor(u);
                v -= std::floor(v);
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j) {
                        const Vec2 r = at(d, { u + i, v + j });
                        for (size_t k = 0; k < strokes.size(); ++k) {
                            if (r.x < strokes[k].left || r.x > strokes[k].right || r.y < strokes[k].bottom || r.y > strokes[k].top)
                                continue;
                            const double dist = segmentDistance(r, strokes[k].a, strokes[k].b);
                            alpha[k] = std::max(alpha[k], std::clamp((strokes[k].radius + edge - dist) / (2 * edge), 0.0, 1.0));
                        }
                    }
            }
            double r = palette.paper.redF(), g = palette.paper.greenF(), b = palette.paper.blueF();
            for (size_t k = 0; k < strokes.size(); ++k) {
                const QColor& c = palette.ink[strokes[k].colour];
                r += (c.redF() - r) * alpha[k];
                g += (c.greenF() - g) * alpha[k];
                b += (c.blueF() - b) * alpha[k];
            }
            image.setPixel(col, row, qRgb(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))));
        }
    return image;
}

// 40 by 40 points, drawn at twice the size.
QImage drawArtButton()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, 28, 28), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath flag;
    flag.moveTo(20, 20);
    flag.lineTo(20, 11.5);
    flag.lineTo(26.5, 14.5);
    flag.closeSubpath();
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(20, 20);
        p.rotate(90.0 * k);
        p.translate(-20, -20);
        p.drawPath(flag);
        p.restore();
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: samplergen <bundle folder> [stamp file]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    for (int plate = 0; plate < int(samplerGroups().size()); ++plate) {
        if (!plateDescription(plate).closed) {
            std::fprintf(stderr, "samplergen: the elements of %s do not close into a group\n", samplerGroups()[size_t(plate)].infix);
            return 1;
        }
        QSaveFile file(dir.filePath(QString::fromLatin1(samplerGroups()[size_t(plate)].plate)));
        if (!file.open(QIODevice::WriteOnly) || !drawPlate(plate).save(&file, "JPG", 92) || !file.commit()) {
            std::fprintf(stderr, "samplergen: cannot write %s\n", samplerGroups()[size_t(plate)].plate);
            return 1;
        }
    }
    QSaveFile button(dir.filePath(QStringLiteral("ArtButton@2x.png")));
    if (!button.open(QIODevice::WriteOnly) || !drawArtButton().save(&button, "PNG") || !button.commit()) {
        std::fprintf(stderr, "samplergen: cannot write ArtButton@2x.png\n");
        return 1;
    }
    if (argc > 2)
        std::ofstream(argv[2]) << "done\n";
    return 0;
}
