#include "paint/render/StrokeRenderer.h"

#include "paint/document/StrokeRecord.h"
#include "paint/render/RenderBackend.h"
#include "paint/render/RenderPorts.h"
#include "pen/DynamicPen.h"
#include "pen/HueShift.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;
// Corners of one quad's six vertices.
constexpr float kCorners[12] = { 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1 };

struct FPoint {
    float x, y;
};

FPoint lerp(FPoint a, FPoint b, float t) { return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t }; }

FPoint bezier(FPoint b0, FPoint b1, FPoint b2, FPoint b3, float t)
{
    const FPoint a = lerp(b0, b1, t), b = lerp(b1, b2, t), c = lerp(b2, b3, t);
    const FPoint d = lerp(a, b, t), e = lerp(b, c, t);
    return lerp(d, e, t);
}

float flen(float x, float y) { return std::sqrt(x * x + y * y); }

// A stored number as an int; NaN and values beyond the range read as 0.
int storedInt(float v)
{
    if (!std::isfinite(v) || std::abs(v) > 1e9f)
        return 0;
    return static_cast<int>(v);
}

// The sample count of a section: at least 1, and never past what a long fits.
long baseCount(float length, double unit)
{
    const double n = std::ceil(length / unit);
    if (!(n >= 1))
        return 1;
    return static_cast<long>(std::min(n, 1e9));
}

// Colour class of loop index i, always in 0..n-1 whatever the shift index holds.
int classOf(int i, int shift, int n)
{
    if (n <= 0)
        return 0;
    const int c = (i + shift % n) % n;
    return c < 0 ? c + n : c;
}

// Shift factor of class c stored with a stroke: 1 for class 0, fields 7 to 9.
double storedShift(const StrokeRecord* stroke, int c)
{
    if (!stroke || c <= 0 || c > 3)
        return 1.0;
    return stroke->header[static_cast<size_t>(StrokeField::Shift1) + static_cast<size_t>(c - 1)];
}

} // namespace

StrokeRenderer::StrokeRenderer(PaintViewProperties& properties, SymmetryEngine& symmetry, bool metalEngine)
    : p(properties)
    , sym(symmetry)
    , m_metal(metalEngine)
{
}

void StrokeRenderer::resetStroke()
{
    firstDot = true;
    oldDotX = oldDotY = 0;
    oldpx = oldpy = -10000;
    incrementOverhang = 0;
    dotCount = 0;
    penalpha = 0.3f;
}

void StrokeRenderer::allocateBuffers()
{
    m_vertices.assign(static_cast<size_t>(2 * m_capacity), 0.0f);
    m_texCoords.assign(static_cast<size_t>(2 * m_capacity), 0.0f);
    for (std::uint64_t g = 0; (g + 1) * 6 <= m_capacity; ++g)
        std::copy(std::begin(kCorners), std::end(kCorners), m_texCoords.begin() + static_cast<std::ptrdiff_t>(g * 12));
}

float StrokeRenderer::refreshDynamicSize()
{
    const double size = pen ? pen->dynamicSize() : 1.0;
    dynscalefactor = std::min(size, 20.0);
    return std::max(std::sqrt(static_cast<float>(dynscalefactor)), 0.01f);
}

// ---------------------------------------------------------------- segments

void StrokeRenderer::renderLineFromPointPlainExp(Point P1, Point P2, Point P3, Point P4, bool remote,
    const StrokeRecord* stroke, bool first, bool singleton, bool layout, bool geo)
{
    if (!backend)
        return;
    m_lastSamples = 0;
    if (singleton) {
        isPen = false;
        penalpha = 1;
        P3 = P3 + Point { 0.1, 0.1 };
        P4 = P4 + Point { 0.1, 0.1 };
    }
    P2.x += 0.000001;
    P3.x += 0.000001;
    const bool spline = !remote || (stroke && stroke->formatVersion() >= 1);
    if (spline) {
        const Point q2 = (P1 + P2 * 4 + P3) * (1.0 / 6), q3 = (P2 + P3 * 4 + P4) * (1.0 / 6);
        P2 = { float(q2.x), float(q2.y) };
        P3 = { float(q3.x), float(q3.y) };
    }
    backend->beginSegment();
    const int type = p.internalBrushType;
    if (first && (type == 1 || type == 2))
        return;

    // Pen values of the segment; the glow decision follows this colour.
    auto [red, green, blue, size, opacity, shifti] = segmentPen(remote, stroke);
    const bool g = remote ? doglow : p.glow;
    backend->setGlow(g && !(red == 0 && green == 0 && blue == 0));

    const double inv = 1.0 / sym.rodozidiScale;
    P1 = P1 * inv;
    P2 = P2 * inv;
    P3 = P3 * inv;
    P4 = P4 * inv;

    const FPoint f1 { float(P1.x), float(P1.y) }, f2 { float(P2.x), float(P2.y) }, f3 { float(P3.x), float(P3.y) },
        f4 { float(P4.x), float(P4.y) };
    const FPoint B0 = f2, B3 = f3;
    const float L = flen(f3.x - f2.x, f3.y - f2.y);
    const float l1 = flen(f3.x - f1.x, f3.y - f1.y) + 0.00000001f;
    const float l2 = flen(f4.x - f2.x, f4.y - f2.y) + 0.00000001f;
    const FPoint t1 { (f3.x - f1.x) / l1, (f3.y - f1.y) / l1 }, t2 { (f4.x - f2.x) / l2, (f4.y - f2.y) / l2 };
    const FPoint B1 { B0.x + 0.3f * L * t1.x, B0.y + 0.3f * L * t1.y };
    const FPoint B2 { B3.x - 0.3f * L * t2.x, B3.y - 0.3f * L * t2.y };

    const auto count = stampCount(size, P2, P3, type, false);
    if (!count)
        return;
    size = count->size;
    const double s = count->s;
    long N = count->N;
    const long N0 = N;
    if (N > 20 && type < 3)
        N = 20;

    const double density = p.brushDensity > 0 ? p.brushDensity : 1.0;
    p.brushDensityAct = density;
    if (type >= 3 && static_cast<double>(N) * density > 40)
        p.brushDensityAct = 40.0 / static_cast<double>(N);
    if (p.brushDensityAct < 1)
        p.brushDensityAct = 1;
    p.brushAlphaCorrectAct = p.brushAlphaCorrect / (density / p.brushDensityAct);
    p.brushAlphaDensityCorrect = density / p.brushDensityAct;

    const double stretch = (static_cast<double>(N0) / static_cast<double>(N) - 1) / 4;
    m_lastN0 = static_cast<int>(N0);
    m_lastN = static_cast<int>(N);
    m_lastStretch = stretch;
    const int n = sym.colorVar != 0 ? sym.nColors : 1;
    float q = refreshDynamicSize();
    float x = incrementOverhang;
    const float Nf = static_cast<float>(N);
    std::uint64_t vertexCount = 0;
    while (x < Nf && q >= 0.05f) {
        float c = x;
        if (N != N0)
            c = (x - Nf / 2) * (Nf - 0.5f) / Nf + Nf / 2;
        const float t = c / Nf;
        FPoint pt = geo ? FPoint { f2.x + (f3.x - f2.x) * t, f2.y + (f3.y - f2.y) * t } : bezier(B0, B1, B2, B3, t);
        if (!(oldpx == -10000 && oldpy == -10000) && pen)
            pen->tick(flen(pt.x - oldpx, pt.y - oldpy) * static_cast<float>(sym.rodozidiScale), isPen, penalpha);
        oldpx = pt.x;
        oldpy = pt.y;
        q = refreshDynamicSize();
        drawASingelColoredPointPrec(g, blue, green, red, opacity, n, shifti, remote, s, stroke, pt.x, pt.y, stretch,
            vertexCount, singleton, geo);
        ++m_lastSamples;
        x += static_cast<float>(q / p.brushDensityAct);
    }
    if (layout && relayoutHook)
        relayoutHook(relayoutTarget);
}

std::optional<StrokeRenderer::StampCount> StrokeRenderer::stampCount(double size, Point P2, Point P3, int type,
    bool onlyType3Doubles) const
{
    StampCount c;
    // A pen of size 0 would divide by zero below: stamps keep a least size.
    c.size = std::max(size, 0.01);
    const double se = c.size * 1.1;
    c.s = se / 1.5 * mystrokescal;
    const double dx = P3.x - P2.x, dy = P3.y - P2.y;
    const float L2 = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const double base = mystrokescal > 0 ? 3 * c.s / mystrokescal * 2 : 4 * se;
    if (!std::isfinite(L2))
        return std::nullopt;
    c.N = baseCount(L2, base);
    if (type == 0)
        c.N = static_cast<long>(static_cast<double>(c.N) * sym.rodozidiScale);
    else if (type == 2)
        c.N *= 4;
    else if (onlyType3Doubles ? type == 3 : type >= 3)
        c.N *= 2;
    if (c.N == 1)
        c.N = 2;
    return c;
}

StrokeRenderer::SegmentPen StrokeRenderer::segmentPen(bool remote, const StrokeRecord* stroke) const
{
    SegmentPen out;
    if (remote && stroke) {
        out.red = (*stroke)[StrokeField::Red];
        out.green = (*stroke)[StrokeField::Green];
        out.blue = (*stroke)[StrokeField::Blue];
        out.size = (*stroke)[StrokeField::Size];
        out.opacity = (*stroke)[StrokeField::Opacity];
        out.shifti = storedInt((*stroke)[StrokeField::ShiftIndex]);
    } else if (ctrs) {
        const Color c = ctrs->penFColor();
        out.red = c.r;
        out.green = c.g;
        out.blue = c.b;
        out.size = ctrs->size;
        out.opacity = ctrs->alp;
    }
    return out;
}

void StrokeRenderer::renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first)
{
    renderLineFromPointPlainExpLegacy(a, a, b, b, true, &stroke, first, false);
}

void StrokeRenderer::renderLineFromPointPlainExpLegacy(Point P1, Point P2, Point P3, Point P4, bool remote,
    const StrokeRecord* stroke, bool first, bool layout)
{
    if (!backend)
        return;
    m_lastSamples = 0;
    P2.x += 0.000001;
    P3.x += 0.000001;
    const bool spline = !remote || (stroke && stroke->formatVersion() >= 1);
    if (spline) {
        const Point q2 = (P1 + P2 + P3) * (1.0 / 3), q3 = (P2 + P3 + P4) * (1.0 / 3);
        P2 = { float(q2.x), float(q2.y) };
        P3 = { float(q3.x), float(q3.y) };
    }
    backend->beginSegment();
    const int type = p.internalBrushType;
    if (first && (type == 1 || type == 2))
        return;

    auto [red, green, blue, size, opacity, shifti] = segmentPen(remote, stroke);
    const bool g = remote ? doglow : p.glow;
    backend->setGlow(g && !(red == 0 && green == 0 && blue == 0));
    // From the newer end back to the older, before the scaling.
    const double omega = std::atan2(P2.y - P3.y, P2.x - P3.x);

    const double inv = 1.0 / sym.rodozidiScale;
    P1 = P1 * inv;
    P2 = P2 * inv;
    P3 = P3 * inv;
    P4 = P4 * inv;
    const FPoint f1 { float(P1.x), float(P1.y) }, f2 { float(P2.x), float(P2.y) }, f3 { float(P3.x), float(P3.y) },
        f4 { float(P4.x), float(P4.y) };
    const float L = flen(f3.x - f2.x, f3.y - f2.y);
    // Coinciding samples have no direction; their handles stay on the ends.
    const float l1 = flen(f3.x - f1.x, f3.y - f1.y), l2 = flen(f4.x - f2.x, f4.y - f2.y);
    const FPoint t1 = l1 > 0 ? FPoint { (f3.x - f1.x) / l1, (f3.y - f1.y) / l1 } : FPoint { 0, 0 };
    const FPoint t2 = l2 > 0 ? FPoint { (f4.x - f2.x) / l2, (f4.y - f2.y) / l2 } : FPoint { 0, 0 };
    const FPoint B0 = f2, B3 = f3;
    const FPoint B1 { B0.x + 0.3f * L * t1.x, B0.y + 0.3f * L * t1.y };
    const FPoint B2 { B3.x - 0.3f * L * t2.x, B3.y - 0.3f * L * t2.y };

    const auto count = stampCount(size, P2, P3, type, true);
    if (!count)
        return;
    size = count->size;
    const double s = count->s;
    long N = count->N;
    const long N0 = N;
    if (type != 3 && N > 50)
        N = 50;
    const double stretch = (static_cast<double>(N0) / static_cast<double>(N) - 1) / 4;
    m_lastN0 = static_cast<int>(N0);
    m_lastN = static_cast<int>(N);
    m_lastStretch = stretch;

    const int n = sym.colorVar != 0 ? sym.nColors : 1;
    float q = refreshDynamicSize();
    float x = incrementOverhang;
    const float Nf = static_cast<float>(N);
    std::uint64_t vertexCount = 0;
    while (x < Nf) {
        if (pen)
            pen->tick(L * static_cast<float>(sym.rodozidiScale) * q / Nf, isPen, penalpha);
        q = refreshDynamicSize();
        for (int i = 0; i < n; ++i) {
            const int c = classOf(i, shifti, n);
            // The factor is read at the loop position, not at the class.
            const double f = i == 0 ? 1.0 : storedShift(stroke, i);
            const RGBA shifted = shiftRGBColor(RGBA { red, green, blue, 1 }, (double(c) / n) * f,
                pen ? pen->dynamicSat() : 1.0, pen ? pen->dynamicDark() : 1.0, pen ? pen->dynamicHue() : 0.0, 0);
            setBrushColorWith(shifted.toColor(), 1, g, static_cast<float>(opacity));
            if (eraserActive)
                setBrushColorWithAlpha(Color::white(), opacity, false);
            backend->setEraser(eraserActive);
            float c2 = x;
            if (N != N0)
                c2 = (x - Nf / 2) * (Nf - 0.5f) / Nf + Nf / 2;
            const FPoint pt = bezier(B0, B1, B2, B3, c2 / Nf);
            DrawTransformedPoints(vertexCount, remote, static_cast<float>(s * dynscalefactor), stretch, omega, pt.y,
                pt.x, stroke, i, n);
        }
        ++m_lastSamples;
        x += q;
    }
    if (layout && relayoutHook)
        relayoutHook(relayoutTarget);
}

// ---------------------------------------------------------------- the stamp

void StrokeRenderer::drawASingelColoredPointPrec(bool glowFlag, double bb, double gg, double rr, double myalp,
    int nColorsX, int shifti, bool rem, double size, const StrokeRecord* stroke, float px, float py, double dense,
    std::uint64_t& vertexCount, bool boost, bool geo)
{
    const double scale = sym.rodozidiScale;
    const float A = static_cast<float>(
        std::sqrt(static_cast<float>(size * dynscalefactor * 5)) / (scale * 3) / p.brushDensityAct);
    const int type = p.internalBrushType;
    if (A < 0.01f && type <= 3)
        return;
    const float d = flen(px - oldDotX, py - oldDotY);
    if (!firstDot && d < A)
        return;
    // A step of no length has no direction and would place the stamp at 0/0.
    if (!firstDot && !(d > 0))
        return;
    const double omega = std::atan2(oldDotY - py, oldDotX - px);
    float r = A / d;
    const float lastX = oldDotX, lastY = oldDotY;
    if (firstDot) {
        r = 1;
        oldDotX = px;
        oldDotY = py;
    }
    if (1 / r > 4)
        r = 0.25f;
    float sx = px, sy = py;
    if (!geo) {
        sx = r * px + (1 - r) * lastX;
        sy = r * py + (1 - r) * lastY;
    }
    oldDotX = sx;
    oldDotY = sy;
    if (firstDot && type != 0) {
        firstDot = false;
        return;
    }
    firstDot = false;

    const double hue = pen ? pen->dynamicHue() : 0.0;
    const double dsat = pen ? pen->dynamicSat() : 1.0;
    const double ddark = pen ? pen->dynamicDark() : 1.0;
    const int n = std::max(nColorsX, 1);
    for (int i = 0; i < n; ++i) {
        int c = 0;
        double sigma = 1, rawAlpha = 0;
        bool glow = false, eraser = false;
        if (!rem) {
            c = classOf(i, ctrs ? ctrs->shiftindex : 0, n);
            sigma = ctrs ? ctrs->getCurrentShiftAt(c) : 1.0;
            rawAlpha = ctrs ? ctrs->alp : 1.0;
            glow = p.glow;
            eraser = p.eraseMode;
        } else {
            c = classOf(i, shifti, n);
            sigma = storedShift(stroke, c);
            rawAlpha = myalp;
            glow = glowFlag;
            eraser = eraserActive;
        }
        const RGBA shifted = shiftRGBColor(RGBA { rr, gg, bb, 1 }, (double(c) / n) * sigma, dsat, ddark, hue, 0);
        float finalAlpha = 0;
        if (!rem) {
            const float a = pen ? pen->mixDynamicAlpha(static_cast<float>(rawAlpha)) : static_cast<float>(rawAlpha);
            const float a1 = std::sqrt(a * a * a) * 0.9998f + 0.0002f;
            const float a2 = a1 * (A / static_cast<float>(size)) * 0.7f * static_cast<float>(scale);
            float a3 = a2 * static_cast<float>(p.brushAlphaCorrectAct);
            if (boost)
                a3 *= 3;
            const float a4 = std::min(a3, 1.0f);
            finalAlpha = std::min(a4 * static_cast<float>(p.brushAlphaDensityCorrect), 1.0f);
        } else {
            const double a = pen ? pen->mixDynamicAlpha(static_cast<float>(rawAlpha)) : rawAlpha;
            const double a1 = std::sqrt(a * a * a) * 0.9998 + 0.0002;
            const double a2 = a1 * (A / size) * 0.7 * scale;
            double a3 = a2 * p.brushAlphaCorrectAct;
            if (boost)
                a3 *= 3;
            const double a4 = std::min(a3, 1.0);
            finalAlpha = static_cast<float>(std::min(a4 * p.brushAlphaDensityCorrect, 1.0));
        }
        setBrushColorWith(shifted.toColor(), 1, glow, finalAlpha);
        if (eraser)
            setBrushColorWithAlpha(Color::white(), rawAlpha, false);
        backend->setEraser(eraser);
        drawStampCopies(vertexCount, rem, static_cast<float>(size * dynscalefactor), dense, omega, sx, sy, stroke, i, n);
    }
}

void StrokeRenderer::drawStampCopies(std::uint64_t& vertexCount, bool rem, double size, double dense, double omega,
    float px, float py, const StrokeRecord* stroke, int k, int nColorsX)
{
    if (!p.localSymMode) {
        DrawTransformedPoints(vertexCount, rem, size, dense, omega, py, px, stroke, k, nColorsX);
        return;
    }
    const float twoPi = static_cast<float>(2 * kPi);
    const int N = p.localSymN, subN = p.localSymSubN;
    const float sN = std::sin(twoPi / static_cast<float>(N)), cN = std::cos(twoPi / static_cast<float>(N));
    const float sS = std::sin(twoPi / static_cast<float>(subN)), cS = std::cos(twoPi / static_cast<float>(subN));
    const FPoint O { float(p.localSymPos.x), float(p.localSymPos.y) };
    const FPoint OS { float(p.localSymPosSub.x), float(p.localSymPosSub.y) };
    auto rot = [](FPoint z, FPoint o, float s, float c) {
        const float x = z.x - o.x, y = z.y - o.y;
        return FPoint { o.x + x * c + y * s, o.y - x * s + y * c };
    };
    auto loops = [&](FPoint Z) {
        for (int a = 0; a < subN; ++a) {
            Z = rot(Z, OS, sS, cS);
            FPoint Y = Z;
            for (int b = 0; b < N; ++b) {
                Y = rot(Y, O, sN, cN);
                DrawTransformedPoints(vertexCount, rem, size, dense, omega, Y.y, Y.x, stroke, k, nColorsX);
            }
        }
        return Z;
    };
    FPoint Z = loops(FPoint { px, py });
    if (p.localSymMir) {
        const double mu = kPi - 2 * p.localSymAng;
        const float sM = static_cast<float>(-std::sin(mu)), cM = static_cast<float>(std::cos(mu));
        const float x = Z.x - O.x, y = Z.y - O.y;
        Z = { O.x + (-x * cM + y * sM), O.y + (x * sM + y * cM) };
        loops(Z);
    }
}

// ---------------------------------------------------------------- colour setters

void StrokeRenderer::setBrushColorWith(const Color& colour, double /*dense*/, bool glow, float alpha)
{
    if (isPen)
        alpha *= penalpha;
    setBrushColorWithRed(colour.r, colour.g, colour.b, alpha, glow);
}

void StrokeRenderer::setBrushColorWithAlpha(const Color& colour, double alpha, bool glow)
{
    setBrushColorWithRed(colour.r, colour.g, colour.b, alpha, glow);
}

void StrokeRenderer::setBrushColorWithRed(double red, double green, double blue, double alpha, bool glow)
{
    black = red == 0 && green == 0 && blue == 0;
    if (glow && !black)
        alpha = 1 - (1 - alpha) * 0.87;
    if (backend)
        backend->setBrushColor(static_cast<float>(red * alpha), static_cast<float>(green * alpha),
            static_cast<float>(blue * alpha), static_cast<float>(alpha));
}

// ---------------------------------------------------------------- transformation pass

void StrokeRenderer::DrawTransformedPoints(std::uint64_t& vertexCount, bool rem, double size, double dense,
    double wstroke, float py, float px, const StrokeRecord* stroke, int k, int nColorsX)
{
    double nu = pen ? pen->dynamicNib() : 0.0;
    if (!rem && master && master->isPortrait())
        nu += kPi / 2;
    const auto& list = sym.transformations;
    const int n = std::max(nColorsX, 1);
    const size_t count = list.size() / static_cast<size_t>(n);
    const double m = p.brushRotateMix;
    double theta = 0;
    if (rem && stroke)
        theta = (*stroke)[StrokeField::Angle] + nu;
    else
        theta = std::atan2(sym.globalTrafo.b, sym.globalTrafo.a) + p.kalialpha + 0.95 + p.brushTwist + nu;
    for (size_t j = 0; j < count; ++j) {
        const AffineTransform& T = list[j * static_cast<size_t>(n) + static_cast<size_t>(k)];
        const Point Tp = T.apply(Point { px, py });
        const double phi = std::atan2(-T.b, -T.a);
        const Point ex = T.apply(Point { px + 1.0, double(py) }) - Tp;
        const Point ey = T.apply(Point { double(px), py + 1.0 }) - Tp;
        const double cross = ex.x * ey.y - ex.y * ey.x;
        const double sign = cross > 0 ? -1.0 : 1.0;
        const double alpha = phi + sign * (theta * (1 - m) - wstroke * m - kPi / 4);
        symRenderBrush(static_cast<float>(Tp.x), static_cast<float>(Tp.y), vertexCount, alpha, sign, dense, size);
        // A replayed stroke goes to its own layer; the Metal view draws into
        // the layer the replay selected, so only the OpenGL ES engine switches.
        const int previous = backend ? backend->layer() : 0;
        const bool switchLayer = rem && !m_metal && backend && activelayer >= 0 && activelayer <= 3
            && activelayer != previous;
        if (switchLayer)
            backend->setLayer(activelayer);
        flushToBackBufferBrush(vertexCount);
        if (switchLayer)
            backend->setLayer(previous);
        vertexCount = 0;
    }
}

void StrokeRenderer::ensureRoom(std::uint64_t count)
{
    if (count + 6 <= m_capacity)
        return;
    while (count + 6 > m_capacity) {
        logDebug("%d", static_cast<int>(count));
        logDebug("CALL REALLOC");
        if (m_metal)
            logDebug("!!!!!!!!!!!!!!!!!!REALLOC");
        m_capacity *= 2;
    }
    const size_t oldGroups = m_texCoords.size() / 12;
    m_vertices.resize(static_cast<size_t>(2 * m_capacity), 0.0f);
    m_texCoords.resize(static_cast<size_t>(2 * m_capacity), 0.0f);
    for (std::uint64_t g = oldGroups; (g + 1) * 6 <= m_capacity; ++g)
        std::copy(std::begin(kCorners), std::end(kCorners), m_texCoords.begin() + static_cast<std::ptrdiff_t>(g * 12));
}

void StrokeRenderer::symRenderBrush(float px, float py, std::uint64_t& count, double angle, double sign,
    double dense, double size)
{
    if (sym.rosetteMode) {
        if (px * px + py * py > 50000.0f && !sym.squareRosettes)
            return;
    } else if (sym.gitterdet != 0 && std::isfinite(sym.gitterdet)) {
        // A degenerate lattice has no cell to wrap into; the point stays.
        const float inv = 1.0f / sym.gitterdet;
        const float b1x = float(sym.bas1.x), b1y = float(sym.bas1.y), b2x = float(sym.bas2.x), b2y = float(sym.bas2.y);
        float u = inv * (b2y * px - b2x * py);
        float v = inv * (-b1y * px + b1x * py);
        u -= std::floor(u);
        v -= std::floor(v);
        px = u * b1x + v * b2x;
        py = u * b1y + v * b2y;
    }
    const double scaleToPixels = resolution * sym.expand;
    double h = mypointsize * resolution * sym.expand / 2;
    if (p.internalBrushType == 0)
        h *= 1.5;
    const double kappa = std::cos(angle) * h * size / sym.rodozidiScale;
    const double lambda = std::sin(angle) * h * size / sym.rodozidiScale;
    const double Ux = kappa, Uy = lambda;
    const double Wx = sign * lambda, Wy = sign * -kappa;
    const double Dx = dense * (Ux - Wx), Dy = dense * (Uy - Wy);
    for (const Point& t : sym.shiftpoints2) {
        ensureRoom(count);
        const double Cx = static_cast<float>(px + t.x) * scaleToPixels;
        const double Cy = static_cast<float>(py + t.y) * scaleToPixels;
        float* v = m_vertices.data() + 2 * count;
        const double quad[12] = {
            Cx + Ux + Dx, Cy + Uy + Dy,
            Cx + Wx - Dx, Cy + Wy - Dy,
            Cx - Wx + Dx, Cy - Wy + Dy,
            Cx - Wx + Dx, Cy - Wy + Dy,
            Cx + Wx - Dx, Cy + Wy - Dy,
            Cx - Ux - Dx, Cy - Uy - Dy,
        };
        for (int i = 0; i < 12; ++i)
            v[i] = static_cast<float>(quad[i]);
        count += 6;
        ++dotCount;
    }
}

void StrokeRenderer::flushToBackBufferBrush(std::uint64_t count)
{
    if (!backend || count == 0)
        return;
    p.blockSphere = true;
    const double S = 512 * resolution;
    for (std::uint64_t i = 0; i < 2 * count; ++i)
        m_vertices[i] = static_cast<float>((2 * m_vertices[i] - S) / S);
    backend->drawBrush(m_vertices.data(), static_cast<int>(count));
    p.blockSphere = false;
}

} // namespace rodozidi
