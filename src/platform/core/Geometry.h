// Plane geometry of the platform layer: points, sizes, rectangles and affine maps.
// Affine maps follow x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include <cmath>

namespace rodozidi {

struct Point {
    double x { 0 };
    double y { 0 };

    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return { x + o.x, y + o.y }; }
    constexpr Point operator-(Point o) const { return { x - o.x, y - o.y }; }
    constexpr Point operator*(double s) const { return { x * s, y * s }; }
    constexpr bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
};

struct Size {
    // Either side may be negative; Rect reads that as extending back from its origin.
    double width { 0 };
    double height { 0 };

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    // The edge accessors normalise a negative size. With origin x 10 and width -4, minX is 6 and
    // maxX is 10.
    constexpr double minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
    constexpr double minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
    constexpr double maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
    constexpr double maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
    // Needs no sign check: 10 + (-4) / 2 = 8 is the middle of 6 to 10 as well.
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double midY() const { return origin.y + size.height / 2; }
    constexpr double width() const { return size.width < 0 ? -size.width : size.width; }
    constexpr double height() const { return size.height < 0 ? -size.height : size.height; }
    constexpr Point center() const { return { midX(), midY() }; }
    // Only a side of exactly zero counts as empty; a negative one still covers an area.
    constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open on the far edges, like the platform's hit test.
    constexpr bool contains(Point p) const
    {
        // A point on a shared edge belongs to just one of two adjacent rectangles, and a
        // zero-width or zero-height rectangle contains no point.
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    constexpr Rect insetBy(double dx, double dy) const
    {
        // Starts from the normalised edges, so the result shrinks inward whatever the sign of the
        // size. Negative dx or dy grows the rectangle.
        return { minX() + dx, minY() + dy, width() - 2 * dx, height() - 2 * dy };
    }
    constexpr Rect offsetBy(double dx, double dy) const
    {
        // Moves the origin alone and keeps the signs of the size, unlike insetBy.
        return { origin.x + dx, origin.y + dy, size.width, size.height };
    }
    Rect intersection(const Rect& o) const;
    Rect united(const Rect& o) const;
    // Rectangles that share only an edge or a corner do not intersect, because their intersection
    // has no area.
    bool intersects(const Rect& o) const { return !intersection(o).isEmpty(); }
};

struct AffineTransform {
    // The defaults form the identity map, which identity() and isIdentity() rely on.
    double a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };

    constexpr AffineTransform() = default;
    constexpr AffineTransform(double pa, double pb, double pc, double pd, double ptx, double pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty)
    {
    }
    constexpr bool operator==(const AffineTransform&) const = default;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform makeTranslation(double x, double y) { return { 1, 0, 0, 1, x, y }; }
    static constexpr AffineTransform makeScale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static AffineTransform makeRotation(double angle)
    {
        const double cs = std::cos(angle), sn = std::sin(angle);
        // The angle is in radians. A positive one turns the x axis towards the y axis: (1, 0) maps
        // to (cs, sn).
        return { cs, sn, -sn, cs, 0, 0 };
    }

    // Compares exactly, so a map that is the identity only up to rounding, such as a rotation by a
    // full turn, can answer false.
    constexpr bool isIdentity() const { return *this == AffineTransform {}; }
    // The signed factor by which the map scales areas; zero means it flattens the plane and has no
    // inverse.
    constexpr double determinant() const { return a * d - b * c; }

    // "this followed by next": this applies first.
    constexpr AffineTransform concat(const AffineTransform& next) const
    {
        // Order matters. Scaling by 2 and then moving by 10 gives x' = 2x + 10, while moving first
        // gives x' = 2x + 20, since the offset is scaled as well.
        return { a * next.a + b * next.c, a * next.b + b * next.d,
                 c * next.a + d * next.c, c * next.b + d * next.d,
                 tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty };
    }
    // The platform's helpers: the new operation applies first, then this.
    AffineTransform translatedBy(double x, double y) const { return makeTranslation(x, y).concat(*this); }
    // The existing offset is not scaled: a translation by 10 scaled by 2 maps x = 3 to 16.
    AffineTransform scaledBy(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform rotatedBy(double angle) const { return makeRotation(angle).concat(*this); }

    // A singular map is returned unchanged, as the platform does.
    AffineTransform inverted() const;

    constexpr Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // Linear part only: for vectors and sizes.
    constexpr Point applyToVector(Point v) const { return { a * v.x + c * v.y, b * v.x + d * v.y }; }
    constexpr Size apply(Size s) const
    {
        // Ignores the translation, and a side can come out negative: a quarter turn takes 10 by 20
        // to about -20 by 10.
        return { a * s.width + c * s.height, b * s.width + d * s.height };
    }
    // Bounding box of the mapped rectangle.
    Rect apply(const Rect& r) const;
};

} // namespace rodozidi
