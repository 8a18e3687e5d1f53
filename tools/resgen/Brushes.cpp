#include "Brushes.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi::resgen {

namespace {

// ---- Table helpers -------------------------------------------------------

Primitive ellipse(float cx, float cy, float rx, float ry, float soft = 0, float alpha = 1)
{
    Primitive p;
    p.shape = Shape::Ellipse;
    p.centre = { cx, cy };
    p.radius = { rx, ry };
    p.soft = soft;
    p.alpha = alpha;
    return p;
}

Primitive box(float cx, float cy, float rx, float ry, float corner)
{
    Primitive p;
    p.shape = Shape::Box;
    p.centre = { cx, cy };
    p.radius = { rx, ry };
    p.corner = corner;
    return p;
}

Primitive polygon(std::vector<Vec2> points, float alpha = 1)
{
    Primitive p;
    p.shape = Shape::Polygon;
    p.points = std::move(points);
    p.alpha = alpha;
    return p;
}

Primitive cut(Primitive p)
{
    p.op = Op::Cut;
    return p;
}

Vec2 polar(float r, float degrees)
{
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return { r * std::cos(a), r * std::sin(a) };
}

// Ink drops scattered over an elliptic area, from a fixed seed.
std::vector<Primitive> spatter(uint32_t seed, int count, float areaX, float areaY, float minR, float maxR)
{
    std::vector<Primitive> drops;
    for (int i = 0; i < count; ++i) {
        // Uniform in the disc: radius from the square root.
        const float r = std::sqrt(unitHash(i, 0, seed));
        const float a = 2.0f * std::numbers::pi_v<float> * unitHash(i, 1, seed);
        const float size = minR + (maxR - minR) * unitHash(i, 2, seed);
        const float alpha = 0.55f + 0.45f * unitHash(i, 3, seed);
        const float limitX = areaX - size;
        const float limitY = areaY - size;
        drops.push_back(ellipse(r * limitX * std::cos(a), r * limitY * std::sin(a), size, size, 0, alpha));
    }
    return drops;
}

// A cut stone seen from above: girdle hexagon, six facets of two shades and
// the bright table in the middle.
std::vector<Primitive> gem(float outer, float table)
{
    std::vector<Primitive> parts;
    std::vector<Vec2> girdle;
    std::vector<Vec2> top;
    for (int k = 0; k < 6; ++k) {
        girdle.push_back(polar(outer, 60.0f * k));
        top.push_back(polar(table, 60.0f * k));
    }
    parts.push_back(polygon(girdle, 0.5f));
    for (int k = 0; k < 6; ++k) {
        const int n = (k + 1) % 6;
        parts.push_back(polygon({ top[k], girdle[k], girdle[n], top[n] }, k % 2 == 0 ? 0.85f : 0.68f));
    }
    parts.push_back(polygon(top, 1.0f));
    return parts;
}

std::vector<Primitive> join(std::vector<Primitive> a, const std::vector<Primitive>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Signed distances (negative inside), in half-widths ------------------

float ellipseDistance(Vec2 p, Vec2 r)
{
    // Gradient-scaled implicit distance; exact on the outline, where the
    // antialiasing happens.
    const float k0 = std::hypot(p.x / r.x, p.y / r.y);
    const float k1 = std::hypot(p.x / (r.x * r.x), p.y / (r.y * r.y));
    if (k1 == 0.0f)
        return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

float boxDistance(Vec2 p, Vec2 r, float corner)
{
    const float qx = std::abs(p.x) - (r.x - corner);
    const float qy = std::abs(p.y) - (r.y - corner);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& v)
{
    float best = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e { v[j].x - v[i].x, v[j].y - v[i].y };
        const Vec2 w { p.x - v[i].x, p.y - v[i].y };
        const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        const Vec2 b { w.x - e.x * t, w.y - e.y * t };
        best = std::min(best, b.x * b.x + b.y * b.y);
        // Crossing count for inside/outside.
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2))
            sign = -sign;
    }
    return sign * std::sqrt(best);
}

float distance(const Primitive& prim, Vec2 p)
{
    Vec2 q { p.x - prim.centre.x, p.y - prim.centre.y };
    if (prim.turnDegrees != 0) {
        const Vec2 c = polar(1, -prim.turnDegrees);
        q = { q.x * c.x - q.y * c.y, q.x * c.y + q.y * c.x };
    }
    switch (prim.shape) {
    case Shape::Ellipse:
        return ellipseDistance(q, prim.radius);
    case Shape::Box:
        return boxDistance(q, prim.radius, prim.corner);
    case Shape::Polygon:
        return polygonDistance(q, prim.points);
    }
    return 1;
}

// Coverage of one pixel: a one-pixel ramp on the outline, widened inwards by
// the primitive's softness, so the outline never grows.
float coverage(const Primitive& prim, Vec2 p, float halfWidth)
{
    const float d = distance(prim, p) * halfWidth;
    const float ramp = 1.0f + prim.soft * halfWidth;
    const float t = std::clamp((0.5f - d) / ramp, 0.0f, 1.0f);
    return prim.soft > 0 ? t * t * (3.0f - 2.0f * t) : t;
}

} // namespace

// Sizes: 128 pixels, so a stamp's point size (half the blurred width) is 64.
// Nib content stays within 0.72 half-widths: the composed brush shows the
// images at 110 per cent and the 3-sigma blur must fade out before that crop.
const std::vector<BrushImage>& brushImages()
{
    static const std::vector<BrushImage> table = {
        // The particle brush: a crisp dot for blur 0, a soft dot, and the halo
        // core that is shown at twice the dot's scale.
        { "Sprite3.png", "", 128, 0, { ellipse(0, 0, 0.9f, 0.9f) } },
        { "Sprite2.png", "", 128, 0, { ellipse(0, 0, 0.9f, 0.9f, 0.45f) } },
        { "", "qParticle2.png", 128, 0.1f, { ellipse(0, 0, 0.42f, 0.42f, 0.4f) } },
        // Brush 1: a row of bristles across the stroke.
        { "Brush8.png", "Brush8Blur.png", 128, 0.06f,
            { ellipse(0.02f, -0.6f, 0.07f, 0.07f, 0, 0.8f), ellipse(-0.03f, -0.4f, 0.085f, 0.085f),
                ellipse(0.01f, -0.2f, 0.075f, 0.075f, 0, 0.9f), ellipse(-0.01f, 0.0f, 0.09f, 0.09f),
                ellipse(0.03f, 0.2f, 0.075f, 0.075f, 0, 0.85f), ellipse(-0.02f, 0.4f, 0.085f, 0.085f),
                ellipse(0.01f, 0.6f, 0.07f, 0.07f, 0, 0.75f) } },
        // Brush 2: spatter of ink drops.
        { "Brush7.png", "Brush7Blur.png", 128, 0.06f, spatter(7, 36, 0.6f, 0.68f, 0.035f, 0.09f) },
        // Nibs 1 to 8.
        { "Brush9.png", "Brush9Blur.png", 128, 0.06f, { ellipse(0, 0, 0.42f, 0.72f) } },
        { "Brush10.png", "Brush10Blur.png", 128, 0.06f, { box(0, 0, 0.07f, 0.72f, 0.05f) } },
        { "Brush11.png", "Brush11Blur.png", 128, 0.06f, { ellipse(0, 0, 0.12f, 0.72f) } },
        { "Brush13.png", "Brush13Blur.png", 128, 0.06f,
            { polygon({ { -0.13f, -0.72f }, { 0.13f, -0.72f }, { 0.025f, 0.72f }, { -0.025f, 0.72f } }) } },
        { "Brush14.png", "Brush14Blur.png", 128, 0.06f,
            { box(-0.14f, 0, 0.045f, 0.68f, 0.04f), box(0.14f, 0, 0.045f, 0.68f, 0.04f) } },
        { "Brush15.png", "Brush15Blur.png", 128, 0.06f,
            { box(-0.22f, 0, 0.035f, 0.66f, 0.03f), box(0, 0, 0.035f, 0.66f, 0.03f),
                box(0.22f, 0, 0.035f, 0.66f, 0.03f) } },
        { "Brush16.png", "Brush16Blur.png", 128, 0.06f,
            { ellipse(0, 0, 0.32f, 0.72f), cut(ellipse(0.2f, 0, 0.3f, 0.66f)) } },
        { "Brush17.png", "Brush17Blur.png", 128, 0.06f,
            { polygon({ { 0, -0.72f }, { 0.2f, 0 }, { 0, 0.72f }, { -0.2f, 0 } }) } },
        // The gem brush.
        { "BrushGem.png", "BrushGemBlur.png", 128, 0.06f, gem(0.68f, 0.38f) },
        // Picture of nib 1 for its button and the angle dial: the oval nib
        // with its slit and breather hole.
        { "Brush9_2.png", "", 128, 0,
            join({ ellipse(0, 0, 0.42f, 0.72f) },
                { cut(box(0, -0.4f, 0.025f, 0.34f, 0.02f)), cut(ellipse(0, -0.04f, 0.07f, 0.07f)) }) },
    };
    return table;
}

Plane renderShape(const std::vector<Primitive>& shape, int size)
{
    Plane mask(size, size);
    const float half = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p { (static_cast<float>(x) + 0.5f) / half - 1.0f, (static_cast<float>(y) + 0.5f) / half - 1.0f };
            float a = 0;
            for (const Primitive& prim : shape) {
                const float c = coverage(prim, p, half);
                if (prim.op == Op::Add)
                    a = std::max(a, c * prim.alpha);
                else
                    a *= 1.0f - c;
            }
            mask.at(x, y) = a;
        }
    }
    return mask;
}

QImage renderSharp(const BrushImage& brush)
{
    return whiteWithAlpha(renderShape(brush.shape, brush.size));
}

QImage renderBlurred(const BrushImage& brush)
{
    Plane mask = renderShape(brush.shape, brush.size);
    gaussianBlur(mask, brush.blurSigma * static_cast<float>(brush.size) / 2.0f, Edge::Zero);
    return whiteWithAlpha(mask);
}

} // namespace rodozidi::resgen
