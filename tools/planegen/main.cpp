// Draws the pictures of the book's plane pages into a folder: the collection
// page's wallpaper samples (drawn by the book's own code on the bases the
// page uses), the foot and hand, the tiles of the composer and their icons.
// Usage: planegen <bundle folder> [stamp file]
#include "../GeneratorMain.h"
#include "book/WallpaperSamples.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

QPointF polar(double r, double angle) { return { r * std::cos(angle), r * std::sin(angle) }; }

// A right foot seen from below, toes to the right, the big toe on top.
QImage foot()
{
    QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath sole;
    sole.moveTo(10, 44);
    sole.cubicTo(10, 20, 50, 22, 80, 20);
    sole.cubicTo(110, 16, 125, 18, 126, 36);
    sole.cubicTo(128, 60, 100, 62, 70, 58);
    sole.cubicTo(40, 66, 10, 68, 10, 44);
    p.drawPath(sole);
    const std::array<QPointF, 5> toes { QPointF(140, 18), QPointF(144, 34), QPointF(141, 46), QPointF(136, 56), QPointF(130, 64) };
    const std::array<double, 5> radii { 11, 7, 6, 5, 4.5 };
    for (int k = 0; k < 5; ++k)
        p.drawEllipse(toes[k], radii[k] * 1.1, radii[k]);
    return image;
}

// A left hand, fingers up, the thumb on the right.
QImage hand()
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(50, 90, 90, 95), 30, 30);
    const std::array<double, 4> x { 52, 76, 100, 124 };
    const std::array<double, 4> top { 40, 22, 28, 50 };
    for (int k = 0; k < 4; ++k)
        p.drawRoundedRect(QRectF(x[k], top[k], 18, 110 - top[k]), 9, 9);
    p.save();
    p.translate(135, 135);
    p.rotate(-50);
    p.drawRoundedRect(QRectF(0, -10, 55, 20), 10, 10);
    p.restore();
    return image;
}

// The tiles of the composer: square pictures without symmetry of their own,
// so every orientation of a cell can be told apart.
QImage tile(int kind)
{
    const int s = 150;
    QImage image(s, s, QImage::Format_RGB32);
    const std::array<QColor, 6> grounds { QColor(250, 240, 210), QColor(30, 50, 90), QColor(240, 240, 240),
                                          QColor(60, 30, 40), QColor(210, 235, 220), QColor(20, 20, 24) };
    const std::array<QColor, 6> inks { QColor(200, 70, 40), QColor(240, 200, 70), QColor(40, 110, 170),
                                       QColor(230, 150, 160), QColor(40, 120, 80), QColor(120, 200, 230) };
    // The second six take the colours of the next shape, so no two tiles look alike.
    const int colours = kind < 6 ? kind : (kind + 1) % 6;
    image.fill(grounds[colours]);
    const QColor ink = inks[colours];
    const QColor second = inks[(colours + 2) % 6];
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (kind % 6) {
    case 0: { // half the square below its diagonal, and a dot
        QPolygonF half { QPointF(0, 0), QPointF(0, s), QPointF(s, s) };
        p.setBrush(ink);
        p.drawPolygon(half);
        p.setBrush(second);
        p.drawEllipse(QPointF(s * 0.72, s * 0.25), s * 0.1, s * 0.1);
        break;
    }
    case 1: // Truchet arcs about two corners, one thicker
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, s * 0.16));
        p.drawArc(QRectF(-s / 2.0, -s / 2.0, s, s), 270 * 16, 90 * 16);
        p.setPen(QPen(second, s * 0.08));
        p.drawArc(QRectF(s / 2.0, s / 2.0, s, s), 90 * 16, 90 * 16);
        break;
    case 2: // a quarter disc and a bar
        p.setBrush(ink);
        p.drawPie(QRectF(-s * 0.8, -s * 0.8, s * 1.6, s * 1.6), 270 * 16, 90 * 16);
        p.setBrush(second);
        p.drawRect(QRectF(s * 0.55, s * 0.7, s * 0.4, s * 0.15));
        break;
    case 3: { // a leaning triangle
        QPolygonF tri { QPointF(s * 0.1, s * 0.9), QPointF(s * 0.9, s * 0.9), QPointF(s * 0.3, s * 0.15) };
        p.setBrush(ink);
        p.drawPolygon(tri);
        p.setBrush(second);
        p.drawEllipse(QPointF(s * 0.8, s * 0.2), s * 0.08, s * 0.08);
        break;
    }
    case 4: // stripes of three widths
        p.setBrush(ink);
        p.drawRect(QRectF(0, 0, s * 0.35, s));
        p.setBrush(second);
        p.drawRect(QRectF(s * 0.45, 0, s * 0.15, s * 0.6));
        p.drawRect(QRectF(s * 0.7, s * 0.8, s * 0.3, s * 0.12));
        break;
    default: { // a comma
        p.translate(s * 0.3, s * 0.6);
        p.rotate(-25);
        p.setBrush(ink);
        p.drawPath(rodozidi::WallpaperSamples::comma(s * 0.6));
        break;
    }
    }
    if (kind >= 6) {
        // The second six: the same shapes with a frame on two sides.
        p.resetTransform();
        p.setPen(QPen(second, 6));
        p.drawLine(QPointF(3, 3), QPointF(s, 3));
        p.drawLine(QPointF(3, 3), QPointF(3, s));
    }
    return image;
}

// The mask over every cell: a light frame and a corner mark.
QImage mask()
{
    QImage image(150, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 6));
    p.drawRect(QRectF(3, 3, 144, 144));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF { QPointF(0, 0), QPointF(50, 0), QPointF(0, 50) });
    return image;
}

// The orientation codes of the fourteen arrangements at (column, row).
int arrangementCode(int type, int c, int r)
{
    const int c2 = c % 2, r2 = r % 2, c4 = c % 4;
    switch (type) {
    case 1: return c2 ? 2 : 0;
    case 2: return (c + r) % 2 ? 2 : 0;
    case 3: return c2 ? 6 : 0;
    case 4: return r2 ? 6 : 0;
    case 5: return (c + r) % 2 ? 5 : 0;
    case 6: return (c + r) % 2 ? 4 : 0;
    case 7: return std::array { 0, 6, 4, 2 }[c2 + 2 * r2];
    case 8: return std::array { 0, 6, 2, 4 }[c2 + 2 * r2];
    case 9: return std::array { 0, 2, 4, 6 }[c4];
    case 10: return std::array { 0, 4, 2, 6 }[c2 + 2 * r2];
    case 11: return r2 ? std::array { 4, 6, 0, 2 }[c4] : std::array { 0, 2, 4, 6 }[c4];
    case 12: return std::array { 0, 1, 3, 2 }[c2 + 2 * r2];
    case 13: {
        constexpr int rows[4][4] = { { 0, 1, 5, 6 }, { 3, 2, 4, 7 }, { 5, 6, 0, 1 }, { 4, 7, 3, 2 } };
        return rows[r % 4][c4];
    }
    default: return 0;
    }
}

// The picture's map for an orientation code, in screen coordinates.
QTransform orientation(int code)
{
    switch (code) {
    case 1: return { 0, 1, -1, 0, 0, 0 };
    case 2: return { -1, 0, 0, -1, 0, 0 };
    case 3: return { 0, -1, 1, 0, 0, 0 };
    case 4: return { 1, 0, 0, -1, 0, 0 };
    case 5: return { 0, 1, 1, 0, 0, 0 };
    case 6: return { -1, 0, 0, 1, 0, 0 };
    case 7: return { 0, -1, -1, 0, 0, 0 };
    default: return {};
    }
}

// An arrangement's button: a 4 by 4 grid of the first tile, each cell mapped
// by its code, so the button shows the arrangement itself.
QImage typeIcon(int type, const QImage& base)
{
    const int s = 100, cell = 25;
    QImage image(s, s, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            p.save();
            p.translate(c * cell + cell / 2.0, r * cell + cell / 2.0);
            p.setTransform(orientation(arrangementCode(type, c, r)), true);
            p.drawImage(QRectF(-cell / 2.0, -cell / 2.0, cell, cell), base);
            p.restore();
        }
    return image;
}

QImage arrowIcon(bool right)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QRectF(1, 1, 58, 58));
    p.setBrush(QColor(30, 30, 30));
    const double d = right ? 1 : -1;
    p.drawPolygon(QPolygonF { QPointF(30 + 14 * d, 30), QPointF(30 - 10 * d, 14), QPointF(30 - 10 * d, 46) });
    return image;
}

QImage rotateIcon()
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor(50, 50, 55));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(22, 22, 56, 56), 100 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The head of the arrow at the arc's end, turning clockwise.
    const QPointF tip = QPointF(50, 50) + polar(28, -kPi * 100 / 180) + QPointF(14, 0);
    p.drawPolygon(QPolygonF { tip, tip + QPointF(-16, -12), tip + QPointF(-16, 12) });
    return image;
}

bool save(const QDir& dir, const QString& name, const QImage& image)
{
    QSaveFile file(dir.filePath(name));
    const char* format = name.endsWith(QStringLiteral(".jpg")) ? "JPEG" : "PNG";
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format, 92) || !file.commit()) {
        std::fprintf(stderr, "planegen: cannot write %s\n", qPrintable(name));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return generatorMain(argc, argv, [](const QDir& dir) {
        bool ok = true;
        for (const auto& [name, image] : rodozidi::WallpaperSamples::all())
            ok = ok && save(dir, QString::fromStdString(name), image);
        ok = ok && save(dir, "Foot.png", foot())
                  && save(dir, "Hand.png", hand()) && save(dir, "KachelMaske.png", mask())
                  && save(dir, "LeftArr.png", arrowIcon(false)) && save(dir, "RightArr.png", arrowIcon(true))
                  && save(dir, "Rotate.png", rotateIcon());
        // Tile names in the order of the page's tile table, each its own look.
        const std::array<int, 12> numbers { 3, 5, 6, 7, 12, 1, 8, 9, 14, 10, 2, 13 };
        for (int k = 0; k < 12 && ok; ++k)
            ok = save(dir, QStringLiteral("Tile%1.png").arg(numbers[k]), tile(k));
        const QImage first = tile(0);
        for (int type = 0; type < 14 && ok; ++type)
            ok = save(dir, QStringLiteral("Type%1.png").arg(type + 1), typeIcon(type, first));
        return ok;
    });
}
