// Draws the tutorial book's pictures into a folder: the rosette wallpaper of
// the first contents page, which repeats on the lattice (248, 71),
// (186, -180); the coloured tile of the second, which repeats on its own
// size; and the fade that lies over both.
// Usage: bookgen <bundle folder> [stamp file]
#include "../GeneratorMain.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

QPointF polar(double r, double angle) { return { r * std::cos(angle), r * std::sin(angle) }; }

// A flower of `n` petals with a ring, centred at the origin.
void rosette(QPainter& p, int n, double radius, const QColor& petal, const QColor& heart)
{
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n - kPi / 2;
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(polar(radius * 0.7, a - 0.45), polar(radius, a - 0.2), polar(radius, a));
        leaf.cubicTo(polar(radius, a + 0.2), polar(radius * 0.7, a + 0.45), QPointF(0, 0));
        p.setBrush(petal);
        p.setPen(QPen(heart.lighter(150), 2));
        p.drawPath(leaf);
    }
    p.setPen(QPen(petal.lighter(130), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), radius * 0.82, radius * 0.82);
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(QPointF(0, 0), radius * 0.18, radius * 0.18);
}

// A small three-armed spiral, the motif of the lattice triangles.
void whirl(QPainter& p, double radius, double turn, const QColor& colour)
{
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        const double a = turn + 2 * kPi * k / 3;
        QPainterPath arm;
        arm.moveTo(polar(radius * 0.15, a));
        arm.quadTo(polar(radius * 0.9, a + 0.2), polar(radius, a + 1.1));
        p.drawPath(arm);
    }
}

QImage rosetteWallpaper()
{
    QImage image(544, 768, QImage::Format_RGB32);
    image.fill(QColor(20, 22, 52));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF b1(248, 71), b2(186, -180);
    // Every lattice point near the picture carries the same motifs, so the
    // picture matches itself wherever it is moved by a lattice vector.
    for (int i = -6; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j) {
            const QPointF o = i * b1 + j * b2;
            if (o.x() < -300 || o.x() > 850 || o.y() < -300 || o.y() > 1070)
                continue;
            p.save();
            p.translate(o);
            rosette(p, 6, 92, QColor(214, 160, 60), QColor(150, 40, 40));
            p.restore();
            p.save();
            p.translate(o + (b1 + b2) / 3);
            whirl(p, 38, 0.3, QColor(70, 190, 180));
            p.restore();
            p.save();
            p.translate(o + 2 * (b1 + b2) / 3);
            whirl(p, 38, 0.3 + kPi / 3, QColor(120, 150, 230));
            p.restore();
        }
    return image;
}

QImage colourTile()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(245, 235, 210));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The corner motif is cut in four by the edges; the tile's neighbours
    // complete it, so the tile repeats without a seam.
    for (const QPointF corner : { QPointF(0, 0), QPointF(400, 0), QPointF(0, 300), QPointF(400, 300) }) {
        p.save();
        p.translate(corner);
        rosette(p, 4, 110, QColor(40, 90, 170), QColor(20, 40, 90));
        p.restore();
    }
    p.save();
    p.translate(200, 150);
    rosette(p, 4, 110, QColor(200, 60, 50), QColor(110, 20, 20));
    p.restore();
    // Mirror lines of the tile's pattern, in gold.
    p.setPen(QPen(QColor(200, 150, 40), 3));
    for (double x : { 100.0, 300.0 })
        p.drawLine(QPointF(x, 0), QPointF(x, 300));
    for (double y : { 75.0, 225.0 })
        p.drawLine(QPointF(0, y), QPointF(400, y));
    return image;
}

// Black at the edge towards the text and at the top and bottom, clear inside.
QImage fade()
{
    QImage image(544, 768, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient left(0, 0, 110, 0);
    left.setColorAt(0, QColor(0, 0, 0, 255));
    left.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 110, 768), left);
    QLinearGradient top(0, 0, 0, 60);
    top.setColorAt(0, QColor(0, 0, 0, 200));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 544, 60), top);
    QLinearGradient bottom(0, 768, 0, 668);
    bottom.setColorAt(0, QColor(0, 0, 0, 230));
    bottom.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 668, 544, 100), bottom);
    return image;
}

bool save(const QDir& dir, const char* name, const QImage& image, const char* format)
{
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format, 92) || !file.commit()) {
        std::fprintf(stderr, "bookgen: cannot write %s\n", name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return generatorMain(argc, argv, [](const QDir& dir) {
        return save(dir, "QilaRosette.jpg", rosetteWallpaper(), "JPEG")
            && save(dir, "ColorQilaKachel7a.jpg", colourTile(), "JPEG") && save(dir, "AlphaMask.png", fade(), "PNG");
    });
}
