/*
 * Draws a button with an S-shaped row of dots over it, each dot coloured by its place along the
 * curve. setColorR keeps the base colour in both forms; drawRect then steps t, takes the place
 * from curvePoint and the colour from colorAt, after gradientPosition has turned t into u.
 */
#include "menus/StrokeButton.h"

#include "platform/QtConvert.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

// The S-curve's control points: from the lower left, swinging right and
// left, to the upper right.
constexpr Point kCurve[4] = { { 10, 40 }, { 45, 25 }, { 5, 20 }, { 40, 10 } };
constexpr double kDotDiameter = 2.5;
constexpr double kLineWidth = 2;

Point lerp(Point a, Point b, double t) { return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t }; }

// Brings a hue back into 0 to 1: 1.3 becomes 0.3 and -0.2 becomes 0.8.
double wrap(double h) { return h - std::floor(h); }

} // namespace

Point StrokeButton::curvePoint(double t)
{
    const Point ab = lerp(kCurve[0], kCurve[1], t), bc = lerp(kCurve[1], kCurve[2], t),
                cd = lerp(kCurve[2], kCurve[3], t);
    // A cubic Bezier curve by repeated interpolation: three points, then two, then one.
    return lerp(lerp(ab, bc, t), lerp(bc, cd, t), t);
}

// The last dot, t = 0.99, gives about 0.497.
double StrokeButton::gradientPosition(double t) { return std::atan(t) / (std::numbers::pi / 2); }

Color StrokeButton::colorAt(int gradient, double u) const
{
    double h = hue, s = sat, v = black;
    switch (gradient) {
    case 1:
        return { static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1 };
    case 2: h = hue + u; break;
    case 3: h = hue - u + 1; break;
    // u stays under 0.5, so the factor falls from 1 to nearly 0 and does not turn negative.
    case 4: s = sat * (1 - 2 * u); break;
    case 5: v = black * (1 - 2 * u); break;
    case 6: h = hue + u; s = sat * (1 - 2 * u); break;
    case 7: h = hue + u; v = black * (1 - 2 * u); break;
    default: return Color::white();
    }
    return fromHSBA({ wrap(h), s, v, 1 }).toColor();
}

void StrokeButton::setColorR(double red, double green, double blue)
{
    r = red;
    g = green;
    b = blue;
    const HSBA hsb = toHSBA(RGBA { red, green, blue, 1 });
    hue = hsb.h;
    sat = hsb.s;
    black = hsb.b;
    setNeedsDisplay();
}

void StrokeButton::drawRect(QPainter& painter, const Rect& rect)
{
    Button::drawRect(painter, rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < kSamples; ++i) {
        const double t = i / 100.0;
        const Point p = curvePoint(t);
        // Overwrites what setType stored, so the tag decides the gradient drawn.
        type = tag;
        QPen pen(toQColor(colorAt(type, gradientPosition(t))));
        pen.setWidthF(kLineWidth);
        painter.setPen(pen);
        painter.drawEllipse(QRectF(p.x, p.y, kDotDiameter, kDotDiameter));
    }
    painter.restore();
}

} // namespace rodozidi
