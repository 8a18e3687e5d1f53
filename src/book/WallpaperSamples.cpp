#include "book/WallpaperSamples.h"

#include "symmetry/PlaneGroupLists.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

namespace rodozidi::WallpaperSamples {

QPainterPath comma(double r)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(r * 0.2, -r * 0.5, r * 0.9, -r * 0.55, r, -r * 0.1);
    path.cubicTo(r * 1.05, r * 0.25, r * 0.7, r * 0.35, r * 0.5, r * 0.15);
    path.cubicTo(r * 0.35, r * 0.05, r * 0.2, r * 0.1, 0, 0);
    return path;
}

namespace {

QTransform toQ(const AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

// A petal symmetric about the x axis.
QPainterPath petal(double r, double width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(r * 0.4, -width, r * 0.8, -width, r, 0);
    path.cubicTo(r * 0.8, width, r * 0.4, width, 0, 0);
    return path;
}

using Motif = std::function<void(QPainter&)>;

// The motif drawn at every lattice vector i·b1 + j·b2 that can touch the picture.
QImage wallpaper(const QColor& ground, QPointF b1, QPointF b2, const Motif& motif)
{
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j) {
            const QPointF o = i * b1 + j * b2;
            if (o.x() < -250 || o.x() > kPictureSide + 250 || o.y() < -250 || o.y() > kPictureSide + 250)
                continue;
            p.save();
            p.translate(o);
            motif(p);
            p.restore();
        }
    return image;
}

void turned(QPainter& p, QPointF at, int n, const std::function<void(QPainter&)>& draw)
{
    for (int k = 0; k < n; ++k) {
        p.save();
        p.translate(at);
        p.rotate(360.0 * k / n);
        draw(p);
        p.restore();
    }
}

void fill(QPainter& p, const QPainterPath& path, const QColor& colour)
{
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    p.drawPath(path);
}

// One motif of a group picture: where it stands inside the group's
// fundamental region, and how it is drawn there.
struct Placed {
    AffineTransform place;
    Motif draw;
};

Placed commaAt(double r, double degrees, Point at, const QColor& colour)
{
    return { AffineTransform::makeRotation(degrees * std::numbers::pi / 180).concat(AffineTransform::makeTranslation(at.x, at.y)),
             [r, colour](QPainter& p) { fill(p, comma(r), colour); } };
}

Placed dotAt(double r, Point at, const QColor& colour)
{
    return { AffineTransform::makeTranslation(at.x, at.y), [r, colour](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QPointF(0, 0), r, r);
            } };
}

// The motifs drawn once for every map of the group's list, at every lattice
// vector that reaches the picture. `bas1`, `bas2` are the list's own basis at
// the sample's side, and the motifs stand inside the list's fundamental
// region, so no two copies overlap and the picture has exactly the group.
QImage groupPicture(ListBuilder group, Point bas1, Point bas2, const QColor& ground, const std::vector<Placed>& motifs)
{
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double reach = 2 * std::max(bas1.length(), bas2.length());
    for (const LatticeMap& entry : listRecipe(group).entries) {
        const AffineTransform map = entry.toDocument(bas1, bas2);
        for (int i = -8; i <= 8; ++i)
            for (int j = -8; j <= 8; ++j) {
                const Point o = bas1 * i + bas2 * j;
                if (o.x < -reach || o.x > kPictureSide + reach || o.y < -reach || o.y > kPictureSide + reach)
                    continue;
                const AffineTransform moved = map.concat(AffineTransform::makeTranslation(o.x, o.y));
                for (const Placed& m : motifs) {
                    p.setTransform(toQ(m.place.concat(moved)));
                    m.draw(p);
                }
            }
    }
    return image;
}

// The bases of the lists' basis types: square, and hexagonal with the second
// vector at 120 or 60 degrees.
Point hex120(double side) { return { -side / 2, side * kHalfRoot3 }; }
Point hex60(double side) { return { side / 2, side * kHalfRoot3 }; }

QImage checker()
{
    return wallpaper(QColor(235, 230, 215), { 0, 108 }, { 108, 0 }, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 54, 54), QColor(40, 40, 48));
        p.fillRect(QRectF(54, 54, 54, 54), QColor(40, 40, 48));
    });
}

QImage classicWall()
{
    return wallpaper(QColor(120, 30, 40), { 1, 120 }, { 122, -2 }, [](QPainter& p) {
        turned(p, { 30, 30 }, 4, [](QPainter& q) { fill(q, petal(26, 9), QColor(230, 200, 120)); });
        p.setBrush(QColor(250, 240, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(30, 30), 5, 5);
        p.save();
        p.translate(80, 85);
        p.rotate(-30);
        fill(p, petal(34, 10), QColor(90, 150, 80));
        p.restore();
    });
}

// Square lattice; the quarter of a cell between a 4-fold centre and the
// next is the fundamental region.
QImage p4()
{
    const double s = kP4Side;
    return groupPicture(ListBuilder::P4, { s, 0 }, { 0, s }, QColor(30, 60, 110),
                        { commaAt(44, -10, { 18, 46 }, QColor(240, 190, 60)), dotAt(6, { 68, 14 }, QColor(220, 90, 70)) });
}

// The rhombus between two lattice points and the two 3-fold centres beside
// them is the fundamental region.
QImage p3()
{
    const double s = kP3Side;
    return groupPicture(ListBuilder::P3, { s, 0 }, hex120(s), QColor(240, 235, 220),
                        { commaAt(34, 0, { 32, 3 }, QColor(40, 120, 160)), dotAt(3.5, { 49.5, 22 }, QColor(200, 80, 60)) });
}

// The triangle between a 6-fold centre, a 2-fold centre and a 3-fold centre,
// bounded by mirrors, is the fundamental region.
QImage p6m()
{
    const double s = kP6MSide;
    return groupPicture(ListBuilder::P6M, { s, 0 }, hex60(s), QColor(20, 30, 40),
                        { commaAt(34, 0, { 60, 24 }, QColor(80, 180, 200)), dotAt(4, { 40, 8 }, QColor(240, 240, 200)) });
}

QImage p6()
{
    const double s = kP6Side;
    return groupPicture(ListBuilder::P6, { s, 0 }, hex60(s), QColor(250, 245, 230),
                        { commaAt(40, -15, { 35, 22 }, QColor(200, 60, 50)), dotAt(5, { 95, 25 }, QColor(40, 90, 160)) });
}

// Shapes mirrored across rows and columns at the lattice points and the
// cell centres.
QImage mirrored()
{
    const QPointF b1(0, kMirrorSide), b2(kMirrorSide, 0);
    return wallpaper(QColor(245, 240, 225), b1, b2, [=](QPainter& p) {
        turned(p, { 0, 0 }, 2, [](QPainter& q) { fill(q, petal(70, 22), QColor(60, 110, 70)); });
        turned(p, { 0, 0 }, 2, [](QPainter& q) {
            q.rotate(90);
            fill(q, petal(40, 12), QColor(150, 190, 100));
        });
        p.save();
        p.translate((b1 + b2) / 2);
        p.setPen(QPen(QColor(160, 60, 50), 3));
        p.setBrush(QColor(230, 150, 90));
        p.drawEllipse(QPointF(0, 0), 22, 34);
        p.restore();
    });
}

QImage p1()
{
    return wallpaper(QColor(230, 225, 200), { 35, 141 }, { 99, 68 }, [](QPainter& p) {
        p.save();
        p.rotate(20);
        fill(p, comma(50), QColor(120, 60, 140));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 140, 90));
        p.drawEllipse(QPointF(60, 40), 9, 14);
    });
}

} // namespace

QImage picture(int tag)
{
    switch (tag) {
    case 0: return checker();
    case 1: return classicWall();
    case 2: return p4();
    case 3: return p3();
    case 4: return mirrored();
    case 5: return p6m();
    case 6: return p1();
    case 7: return p6();
    default: return {};
    }
}

std::vector<std::pair<std::string, QImage>> all()
{
    std::vector<std::pair<std::string, QImage>> pictures;
    for (int tag = 0; tag < int(kWallpaperSamples.size()); ++tag)
        pictures.emplace_back(kWallpaperSamples[size_t(tag)].picture, picture(tag));
    return pictures;
}

} // namespace rodozidi::WallpaperSamples
