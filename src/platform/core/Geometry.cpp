/*
 * Computes rectangle overlap and union, the inverse of an affine map, and the bounding box of a
 * mapped rectangle. The rectangle code works on min and max edges, so negative sizes are handled
 * and results come out with nonnegative sizes, except where united returns an operand as it is.
 */
#include "platform/core/Geometry.h"

#include <algorithm>

namespace rodozidi {

Rect Rect::intersection(const Rect& o) const
{
    const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Rectangles that only touch give the zero rectangle: x ranges 0 to 10 and 10 to 15 yield x0 =
    // x1 = 10.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return { x0, y0, x1 - x0, y1 - y0 };
}

Rect Rect::united(const Rect& o) const
{
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    const double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return { x0, y0, x1 - x0, y1 - y0 };
}

AffineTransform AffineTransform::inverted() const
{
    const double det = determinant();
    if (det == 0 || !std::isfinite(det))
        return *this;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is carried back through the inverted linear part. For x' = 2x + 10, ia is 0.5 and
    // the new tx is -5.
    return { ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id) };
}

Rect AffineTransform::apply(const Rect& r) const
{
    // A rotation or flip can make any corner the extreme one, so all four are mapped.
    const Point p[4] = { apply(Point { r.minX(), r.minY() }), apply(Point { r.maxX(), r.minY() }),
                         apply(Point { r.minX(), r.maxY() }), apply(Point { r.maxX(), r.maxY() }) };
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace rodozidi
