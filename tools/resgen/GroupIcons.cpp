#include "GroupIcons.h"

#include "Icons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi::resgen {

namespace {

// A lattice cell of 256 document units is this many points wide: two or
// three repeats show. The hexagonal groups have more copies to a cell and
// get larger cells.
constexpr double kCellPoints = 15;
constexpr double kHexCellPoints = 21;
constexpr double kHalfLine = 0.9; // points
const Point kCentre { kGroupIconPoints / 2, kGroupIconPoints / 2 };

struct Basis {
    Point one, two;
};

// The engine's bases of the six lattice kinds, a little squeezed and
// sheared where the kind allows, so an oblique or rectangular lattice
// looks like one.
Basis basisOf(int type)
{
    switch (type) {
    case 1: {
        const double c = std::exp2(0.2), h = 0.25;
        return { { 256 * c, 256 * h * c }, { 0, 256 / c } };
    }
    case 2: {
        const double c = std::exp2(0.25);
        return { { 256 * c, 0 }, { 0, 256 / c } };
    }
    case 3: {
        const double c = std::exp2(0.3);
        return { { 128 * (c + 1 / c), 128 * (c - 1 / c) }, { 128 * (c - 1 / c), 128 * (c + 1 / c) } };
    }
    case 5:
        return { { 256, 0 }, { 256 * std::cos(2 * std::numbers::pi / 3), 256 * std::sin(2 * std::numbers::pi / 3) } };
    case 6:
        return { { 256, 0 }, { 256 * std::cos(std::numbers::pi / 3), 256 * std::sin(std::numbers::pi / 3) } };
    default:
        return { { 256, 0 }, { 0, 256 } };
    }
}

// The group's maps in document units: the list's entries and the lattice steps.
std::vector<AffineTransform> documentMaps(const GroupIcon& icon, Basis& basis)
{
    const ListRecipe& recipe = listRecipe(icon.builder);
    basis = basisOf(recipe.basisType);
    std::vector<AffineTransform> maps;
    for (const LatticeMap& entry : recipe.entries)
        maps.push_back(entry.toDocument(basis.one, basis.two));
    return maps;
}

// A hook: no symmetry of its own, so each copy shows which map made it. It
// lies between the directions 10 and 27 degrees from the first lattice
// vector, off the mirrors through the origin of every list.
struct Segment {
    Point a, b;
};
const Segment kMotif[] = { { { 36, 10 }, { 86, 22 } }, { { 86, 22 }, { 76, 38 } } };

double distanceTo(Point p, const Segment& s)
{
    const double vx = s.b.x - s.a.x, vy = s.b.y - s.a.y;
    const double t = std::clamp(((p.x - s.a.x) * vx + (p.y - s.a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(p.x - s.a.x - t * vx, p.y - s.a.y - t * vy);
}

// Points per document unit.
double unitOf(const GroupIcon& icon)
{
    const int type = listRecipe(icon.builder).basisType;
    return (type >= 5 ? kHexCellPoints : kCellPoints) / 256;
}

Point toPoints(Point document, double unit) { return { kCentre.x + unit * document.x, kCentre.y + unit * document.y }; }

// Every copy of the motif that can reach the icon, in points.
std::vector<Segment> copiesInPoints(const GroupIcon& icon)
{
    Basis basis;
    const std::vector<AffineTransform> maps = documentMaps(icon, basis);
    const double unit = unitOf(icon);
    // Groups with many copies to a cell draw a smaller hook.
    const double size = std::clamp(std::sqrt(4.0 / double(maps.size())), 0.6, 1.0);
    std::vector<Segment> copies;
    for (const AffineTransform& map : maps)
        for (int n = -5; n <= 5; ++n)
            for (int m = -5; m <= 5; ++m) {
                const double tx = n * basis.one.x + m * basis.two.x, ty = n * basis.one.y + m * basis.two.y;
                for (const Segment& s : kMotif) {
                    const Point a = map.apply(Point { size * s.a.x, size * s.a.y });
                    const Point b = map.apply(Point { size * s.b.x, size * s.b.y });
                    const Segment copy { toPoints({ a.x + tx, a.y + ty }, unit), toPoints({ b.x + tx, b.y + ty }, unit) };
                    const double reach = 2 * kHalfLine;
                    const bool near = std::max(copy.a.x, copy.b.x) > -reach && std::min(copy.a.x, copy.b.x) < kGroupIconPoints + reach
                        && std::max(copy.a.y, copy.b.y) > -reach && std::min(copy.a.y, copy.b.y) < kGroupIconPoints + reach;
                    if (near)
                        copies.push_back(copy);
                }
            }
    return copies;
}

} // namespace

const std::vector<GroupIcon>& groupIcons()
{
    using B = ListBuilder;
    static const std::vector<GroupIcon> icons = {
        { "p1", B::P1 },   { "p2", B::P2 },     { "pm", B::PM },     { "pg", B::PG },   { "cm", B::CM },
        { "pmm", B::PMM }, { "pmg", B::PMG },   { "pgg", B::PGG },   { "cmm", B::CMM }, { "p4", B::P4 },
        { "p4m", B::P4M }, { "p4g", B::P4G },   { "p3", B::P3 },     { "p3m1", B::P3M1 }, { "p31m", B::P31M },
        { "p6", B::P6 },   { "p6m", B::P6M },
    };
    return icons;
}

std::vector<AffineTransform> groupIconMaps(const GroupIcon& icon)
{
    Basis basis;
    std::vector<AffineTransform> maps = documentMaps(icon, basis);
    maps.push_back(AffineTransform::makeTranslation(basis.one.x, basis.one.y));
    maps.push_back(AffineTransform::makeTranslation(basis.two.x, basis.two.y));
    // P = C + u·x: the linear part stays, the translation becomes C + u·t − L·C.
    const double unit = unitOf(icon);
    for (AffineTransform& m : maps) {
        const double tx = kCentre.x + unit * m.tx - (m.a * kCentre.x + m.c * kCentre.y);
        const double ty = kCentre.y + unit * m.ty - (m.b * kCentre.x + m.d * kCentre.y);
        m.tx = tx;
        m.ty = ty;
    }
    return maps;
}

QImage renderGroupIcon(const GroupIcon& icon, double scale, bool selected)
{
    const int side = static_cast<int>(std::lround(kGroupIconPoints * scale));
    const QColor ink = selected ? QColor::fromRgba(kIconAccent) : QColor(Qt::white);
    const QColor ground = selected ? QColor(0x10, 0x30, 0x3c) : QColor(0x1e, 0x1e, 0x1e);

    // The wallpaper: each pixel's coverage by the nearest copy, one pixel
    // of soft edge, so symmetric places get the same value.
    const std::vector<Segment> copies = copiesInPoints(icon);
    QImage motif(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < side; ++j) {
        auto* row = reinterpret_cast<QRgb*>(motif.scanLine(j));
        for (int i = 0; i < side; ++i) {
            const Point p { (i + 0.5) / scale, (j + 0.5) / scale };
            double nearest = 1e9;
            for (const Segment& s : copies)
                nearest = std::min(nearest, distanceTo(p, s));
            const double cover = std::clamp((kHalfLine - nearest) * scale + 0.5, 0.0, 1.0);
            const int a = static_cast<int>(std::lround(cover * 255));
            row[i] = qPremultiply(qRgba(ink.red(), ink.green(), ink.blue(), a));
        }
    }

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 2, 40, 40), 7, 7);
    p.fillPath(frame, ground);
    p.save();
    p.setClipPath(frame);
    p.drawImage(QRectF(0, 0, kGroupIconPoints, kGroupIconPoints), motif);
    p.restore();
    p.strokePath(frame, QPen(ink, 2));
    return image;
}

} // namespace rodozidi::resgen
