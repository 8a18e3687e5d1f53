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
// Pixels beyond the layer's edge that a quad must reach to be written: the
// float corners and their clip-space and fixed-point roundings move a corner
// by far less than this.
constexpr double kCullMargin = 1.0;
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

FPoint toFloat(Point q) { return { static_cast<float>(q.x), static_cast<float>(q.y) }; }

// The unit direction of d. Guarded, a d of no length has none; otherwise a
// tiny length is added, which gives it one.
FPoint direction(FPoint d, bool guarded)
{
    if (guarded) {
        const float l = flen(d.x, d.y);
        return l > 0 ? FPoint { d.x / l, d.y / l } : FPoint { 0, 0 };
    }
    const float l = flen(d.x, d.y) + 0.00000001f;
    return { d.x / l, d.y / l };
}

// Curve parameter of the stamp at x of N; a capped count draws its stamps a
// little toward the middle.
float sampleParameter(float x, long N, long N0)
{
    const float Nf = static_cast<float>(N);
    float c = x;
    if (N != N0)
        c = (x - Nf / 2) * (Nf - 0.5f) / Nf + Nf / 2;
    return c / Nf;
}

// Texture corners of every whole quad from quad `from` on.
void fillCorners(std::vector<float>& texCoords, std::uint64_t from, std::uint64_t capacity)
{
    for (std::uint64_t g = from; (g + 1) * 6 <= capacity; ++g)
        std::copy(std::begin(kCorners), std::end(kCorners), texCoords.begin() + static_cast<std::ptrdiff_t>(g * 12));
}

// Opacity of one stamp from the pen's alpha a, the stamp spacing and the
// stamp size. Live stamps are worked out in single precision and replayed
// ones in double, each as it has always been drawn.
template<class Real>
Real stampOpacity(Real a, Real spacing, Real size, Real scale, Real alphaCorrect, Real densityCorrect, bool boost)
{
    const Real a1 = std::sqrt(a * a * a) * Real(0.9998) + Real(0.0002);
    const Real a2 = a1 * (spacing / size) * Real(0.7) * scale;
    Real a3 = a2 * alphaCorrect;
    if (boost)
        a3 *= 3;
    const Real a4 = std::min(a3, Real(1));
    return std::min(a4 * densityCorrect, Real(1));
}
static_assert(float(0.9998) == 0.9998f && float(0.0002) == 0.0002f && float(0.7) == 0.7f,
    "the single-precision opacity keeps its float constants");

} // namespace

// ---------------------------------------------------------------- the values of a segment

struct StrokeRenderer::SegmentPen {
    // Colour, size, opacity and shift index: the stroke's own for replayed
    // strokes, the pen's for live ones.
    double red { 0 }, green { 0 }, blue { 0 }, size { 0 }, opacity { 0 };
    int shifti { 0 };
    // The glow wish; the back end glows only for a colour that is not black.
    bool glow { false };
    bool remote { false };
    const StrokeRecord* stroke { nullptr };
};

// Everything that tells the two segment renderers apart.
struct StrokeRenderer::SegmentRule {
    // Weight of a sample itself when the ends are smoothed with their
    // neighbours: (P1 + w P2 + P3) / (w + 2).
    double ownWeight;
    // Whether coinciding samples leave the end handles without a direction.
    bool guardedTangents;
    // Of the image brushes, only type 3 doubles the stamp count.
    bool onlyType3Doubles;
    // The stamp count of the brush types `capped` names is held at `cap`.
    long cap;
    bool (*capped)(int type);
};

const StrokeRenderer::SegmentRule StrokeRenderer::kSpacedRule {
    .ownWeight = 4, .guardedTangents = false, .onlyType3Doubles = false, .cap = 20,
    .capped = [](int type) { return type < 3; } };
const StrokeRenderer::SegmentRule StrokeRenderer::kSteppedRule {
    .ownWeight = 1, .guardedTangents = true, .onlyType3Doubles = true, .cap = 50,
    .capped = [](int type) { return type != 3; } };

struct StrokeRenderer::StampCount {
    double s { 0 };
    long N { 0 };
};

struct StrokeRenderer::PreparedSegment {
    SegmentPen pen;
    // The cubic from P2 to P3 in pattern units, its ends and their distance.
    FPoint b0 {}, b1 {}, b2 {}, b3 {};
    FPoint from {}, to {};
    float length { 0 };
    // Direction from the newer end back to the older, before the scaling.
    double omega { 0 };
    // Stamp scale, the stamp count before and after the cap, and the stretch
    // of the stamps that the cap asks for.
    double s { 0 };
    long N0 { 0 }, N { 0 };
    double stretch { 0 };
    int nColors { 1 };
};

// The stamps of one segment: all but where each one goes.
struct StrokeRenderer::StampRun {
    SegmentPen pen;
    int nColors { 1 };
    double size { 0 };
    double dense { 0 };
    bool boost { false };
    bool geo { false };
};

// One colour class of one stamp on its way through the transformations.
struct StrokeRenderer::StampCopy {
    bool remote { false };
    const StrokeRecord* stroke { nullptr };
    double size { 0 };
    double dense { 0 };
    double omega { 0 };
    int k { 0 };
    int nColors { 1 };
};

// Where a stamp lands, the direction it came from and the spacing it keeps.
struct StrokeRenderer::StampPlace {
    float x { 0 }, y { 0 };
    double omega { 0 };
    float spacing { 0 };
};

StrokeRenderer::StrokeRenderer(PaintViewProperties& properties, SymmetryEngine& symmetry)
    : p(properties)
    , sym(symmetry)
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
    fillCorners(m_texCoords, 0, m_capacity);
}

float StrokeRenderer::refreshDynamicSize()
{
    const double size = pen ? pen->dynamicSize() : 1.0;
    dynscalefactor = std::min(size, 20.0);
    return std::max(std::sqrt(static_cast<float>(dynscalefactor)), 0.01f);
}

// ---------------------------------------------------------------- segments

void StrokeRenderer::renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote,
    const StrokeRecord* stroke, bool first, bool singleton, bool layout, bool geo)
{
    renderSegment({ p1, p2, p3, p4, remote, stroke, first, singleton, layout, geo });
}

void StrokeRenderer::renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first)
{
    renderSegmentLegacy({ .p1 = a, .p2 = a, .p3 = b, .p4 = b, .remote = true, .stroke = &stroke, .first = first });
}

void StrokeRenderer::renderLineFromPointPlainExpLegacy(Point p1, Point p2, Point p3, Point p4, bool remote,
    const StrokeRecord* stroke, bool first, bool layout)
{
    renderSegmentLegacy({ .p1 = p1, .p2 = p2, .p3 = p3, .p4 = p4, .remote = remote, .stroke = stroke, .first = first,
        .layout = layout });
}

void StrokeRenderer::renderSegment(StrokeSegment segment)
{
    if (!backend)
        return;
    m_lastSamples = 0;
    if (segment.singleton) {
        // A tap: full pen alpha, and the far samples a little off, so that
        // the dot has a direction.
        isPen = false;
        penalpha = 1;
        segment.p3 = segment.p3 + Point { 0.1, 0.1 };
        segment.p4 = segment.p4 + Point { 0.1, 0.1 };
    }
    const auto prepared = prepareSegment(segment, kSpacedRule);
    if (!prepared)
        return;
    controlDensity(prepared->N);
    drawSpacedSamples(*prepared, segment);
    if (segment.layout && onRelayout)
        onRelayout();
}

void StrokeRenderer::renderSegmentLegacy(StrokeSegment segment)
{
    if (!backend)
        return;
    m_lastSamples = 0;
    const auto prepared = prepareSegment(segment, kSteppedRule);
    if (!prepared)
        return;
    drawSteppedSamples(*prepared);
    if (segment.layout && onRelayout)
        onRelayout();
}

void StrokeRenderer::smoothEnds(StrokeSegment& segment, double ownWeight) const
{
    segment.p2.x += 0.000001;
    segment.p3.x += 0.000001;
    // Stored strokes of format 0 run through their samples themselves.
    const bool spline = !segment.remote || (segment.stroke && segment.stroke->formatVersion() >= 1);
    if (!spline)
        return;
    const double w = 1.0 / (ownWeight + 2);
    const Point q2 = (segment.p1 + segment.p2 * ownWeight + segment.p3) * w;
    const Point q3 = (segment.p2 + segment.p3 * ownWeight + segment.p4) * w;
    segment.p2 = { float(q2.x), float(q2.y) };
    segment.p3 = { float(q3.x), float(q3.y) };
}

bool StrokeRenderer::beginSegment(bool first)
{
    backend->beginSegment();
    // Brushes 1 and 2 leave out the first segment of a stroke.
    const int type = p.internalBrushType;
    return !(first && (type == 1 || type == 2));
}

StrokeRenderer::SegmentPen StrokeRenderer::segmentPen(const StrokeSegment& segment) const
{
    SegmentPen out;
    out.remote = segment.remote;
    out.stroke = segment.stroke;
    out.glow = segment.remote ? doglow : p.glow;
    if (segment.remote && segment.stroke) {
        const StrokeRecord& stroke = *segment.stroke;
        out.red = stroke[StrokeField::Red];
        out.green = stroke[StrokeField::Green];
        out.blue = stroke[StrokeField::Blue];
        out.size = stroke[StrokeField::Size];
        out.opacity = stroke[StrokeField::Opacity];
        out.shifti = storedInt(stroke[StrokeField::ShiftIndex]);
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

std::optional<StrokeRenderer::PreparedSegment> StrokeRenderer::prepareSegment(StrokeSegment& segment,
    const SegmentRule& rule)
{
    smoothEnds(segment, rule.ownWeight);
    if (!beginSegment(segment.first))
        return std::nullopt;
    PreparedSegment out;
    out.pen = segmentPen(segment);
    const SegmentPen& sp = out.pen;
    backend->setGlow(sp.glow && !(sp.red == 0 && sp.green == 0 && sp.blue == 0));
    out.omega = std::atan2(segment.p2.y - segment.p3.y, segment.p2.x - segment.p3.x);

    const double inv = 1.0 / sym.rodozidiScale;
    const Point P2 = segment.p2 * inv, P3 = segment.p3 * inv;
    const FPoint f1 = toFloat(segment.p1 * inv), f2 = toFloat(P2), f3 = toFloat(P3), f4 = toFloat(segment.p4 * inv);
    const float L = flen(f3.x - f2.x, f3.y - f2.y);
    const FPoint t1 = direction({ f3.x - f1.x, f3.y - f1.y }, rule.guardedTangents);
    const FPoint t2 = direction({ f4.x - f2.x, f4.y - f2.y }, rule.guardedTangents);
    out.from = out.b0 = f2;
    out.to = out.b3 = f3;
    out.b1 = { f2.x + 0.3f * L * t1.x, f2.y + 0.3f * L * t1.y };
    out.b2 = { f3.x - 0.3f * L * t2.x, f3.y - 0.3f * L * t2.y };
    out.length = L;

    const int type = p.internalBrushType;
    const auto count = stampCount(sp.size, P2, P3, type, rule.onlyType3Doubles);
    if (!count)
        return std::nullopt;
    out.s = count->s;
    out.N0 = count->N;
    out.N = rule.capped(type) && out.N0 > rule.cap ? rule.cap : out.N0;
    out.stretch = (static_cast<double>(out.N0) / static_cast<double>(out.N) - 1) / 4;
    m_lastN0 = static_cast<int>(out.N0);
    m_lastN = static_cast<int>(out.N);
    m_lastStretch = out.stretch;
    out.nColors = sym.colorVar != 0 ? sym.nColors : 1;
    return out;
}

std::optional<StrokeRenderer::StampCount> StrokeRenderer::stampCount(double size, Point P2, Point P3, int type,
    bool onlyType3Doubles) const
{
    StampCount c;
    // A pen of size 0 would divide by zero below: stamps keep a least size.
    const double se = std::max(size, 0.01) * 1.1;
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

void StrokeRenderer::controlDensity(long N)
{
    // Image brushes lay at most 40 stamps a segment; the alpha corrections
    // make up for the density given up.
    const int type = p.internalBrushType;
    const double density = p.brushDensity > 0 ? p.brushDensity : 1.0;
    p.brushDensityAct = density;
    if (type >= 3 && static_cast<double>(N) * density > 40)
        p.brushDensityAct = 40.0 / static_cast<double>(N);
    if (p.brushDensityAct < 1)
        p.brushDensityAct = 1;
    p.brushAlphaCorrectAct = p.brushAlphaCorrect / (density / p.brushDensityAct);
    p.brushAlphaDensityCorrect = density / p.brushDensityAct;
}

void StrokeRenderer::drawSpacedSamples(const PreparedSegment& prepared, const StrokeSegment& segment)
{
    const StampRun run { prepared.pen, prepared.nColors, prepared.s, prepared.stretch, segment.singleton, segment.geo };
    float q = refreshDynamicSize();
    float x = incrementOverhang;
    const float Nf = static_cast<float>(prepared.N);
    std::uint64_t vertexCount = 0;
    while (x < Nf && q >= 0.05f) {
        const float t = sampleParameter(x, prepared.N, prepared.N0);
        const FPoint pt = segment.geo ? lerp(prepared.from, prepared.to, t)
                                      : bezier(prepared.b0, prepared.b1, prepared.b2, prepared.b3, t);
        if (!(oldpx == -10000 && oldpy == -10000) && pen)
            pen->tick(flen(pt.x - oldpx, pt.y - oldpy) * static_cast<float>(sym.rodozidiScale), isPen, penalpha);
        oldpx = pt.x;
        oldpy = pt.y;
        q = refreshDynamicSize();
        drawStamp(run, pt.x, pt.y, vertexCount);
        ++m_lastSamples;
        x += static_cast<float>(q / p.brushDensityAct);
    }
}

void StrokeRenderer::drawSteppedSamples(const PreparedSegment& prepared)
{
    const SegmentPen& sp = prepared.pen;
    const int n = prepared.nColors;
    float q = refreshDynamicSize();
    float x = incrementOverhang;
    const float Nf = static_cast<float>(prepared.N);
    std::uint64_t vertexCount = 0;
    while (x < Nf) {
        if (pen)
            pen->tick(prepared.length * static_cast<float>(sym.rodozidiScale) * q / Nf, isPen, penalpha);
        q = refreshDynamicSize();
        const float t = sampleParameter(x, prepared.N, prepared.N0);
        const FPoint pt = bezier(prepared.b0, prepared.b1, prepared.b2, prepared.b3, t);
        for (int i = 0; i < n; ++i) {
            // The shift factor is read at the loop position, not at the class.
            const Color colour = classColour(sp, classOf(i, sp.shifti, n), n, storedShift(sp.stroke, i));
            setStampColour(colour, sp.glow, static_cast<float>(sp.opacity), eraserActive, sp.opacity);
            const StampCopy copy { sp.remote, sp.stroke, static_cast<float>(prepared.s * dynscalefactor),
                prepared.stretch, prepared.omega, i, n };
            drawTransformed(copy, pt.x, pt.y, vertexCount);
        }
        ++m_lastSamples;
        x += q;
    }
}

// ---------------------------------------------------------------- the stamp

void StrokeRenderer::drawASingelColoredPointPrec(bool glowFlag, double bb, double gg, double rr, double myalp,
    int nColorsX, int shifti, bool rem, double size, const StrokeRecord* stroke, float px, float py, double dense,
    std::uint64_t& vertexCount, bool boost, bool geo)
{
    const SegmentPen sp { .red = rr, .green = gg, .blue = bb, .opacity = myalp, .shifti = shifti, .glow = glowFlag,
        .remote = rem, .stroke = stroke };
    drawStamp({ sp, nColorsX, size, dense, boost, geo }, px, py, vertexCount);
}

void StrokeRenderer::drawStamp(const StampRun& run, float px, float py, std::uint64_t& vertexCount)
{
    const auto place = placeStamp(px, py, run.size, run.geo);
    if (!place)
        return;
    const SegmentPen& sp = run.pen;
    const bool live = !sp.remote;
    const int n = std::max(run.nColors, 1);
    for (int i = 0; i < n; ++i) {
        // The class and its pen values: the user's for a live stroke, the
        // record's for a replayed one.
        const int c = classOf(i, live ? (ctrs ? ctrs->shiftindex : 0) : sp.shifti, n);
        const double sigma = live ? (ctrs ? ctrs->getCurrentShiftAt(c) : 1.0) : storedShift(sp.stroke, c);
        const double rawAlpha = live ? (ctrs ? ctrs->alp : 1.0) : sp.opacity;
        const bool glow = live ? p.glow : sp.glow;
        const bool eraser = live ? p.eraseMode : eraserActive;
        setStampColour(classColour(sp, c, n, sigma), glow, stampAlpha(rawAlpha, place->spacing, run), eraser, rawAlpha);
        const StampCopy copy { sp.remote, sp.stroke, static_cast<float>(run.size * dynscalefactor), run.dense,
            place->omega, i, n };
        drawStampCopies(copy, place->x, place->y, vertexCount);
    }
}

std::optional<StrokeRenderer::StampPlace> StrokeRenderer::placeStamp(float px, float py, double size, bool geo)
{
    const double scale = sym.rodozidiScale;
    const float A = static_cast<float>(
        std::sqrt(static_cast<float>(size * dynscalefactor * 5)) / (scale * 3) / p.brushDensityAct);
    const int type = p.internalBrushType;
    if (A < 0.01f && type <= 3)
        return std::nullopt;
    const float d = flen(px - oldDotX, py - oldDotY);
    if (!firstDot && d < A)
        return std::nullopt;
    // A step of no length has no direction and would place the stamp at 0/0.
    if (!firstDot && !(d > 0))
        return std::nullopt;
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
    // The image brushes start a stroke without a stamp.
    const bool skip = firstDot && type != 0;
    firstDot = false;
    if (skip)
        return std::nullopt;
    return StampPlace { sx, sy, omega, A };
}

float StrokeRenderer::stampAlpha(double rawAlpha, float spacing, const StampRun& run) const
{
    const double scale = sym.rodozidiScale;
    if (!run.pen.remote) {
        const float a = pen ? pen->mixDynamicAlpha(static_cast<float>(rawAlpha)) : static_cast<float>(rawAlpha);
        return stampOpacity<float>(a, spacing, static_cast<float>(run.size), static_cast<float>(scale),
            static_cast<float>(p.brushAlphaCorrectAct), static_cast<float>(p.brushAlphaDensityCorrect), run.boost);
    }
    const double a = pen ? pen->mixDynamicAlpha(static_cast<float>(rawAlpha)) : rawAlpha;
    return static_cast<float>(stampOpacity<double>(a, spacing, run.size, scale, p.brushAlphaCorrectAct,
        p.brushAlphaDensityCorrect, run.boost));
}

Color StrokeRenderer::classColour(const SegmentPen& sp, int c, int n, double sigma) const
{
    const RGBA shifted = shiftRGBColor(RGBA { sp.red, sp.green, sp.blue, 1 }, (double(c) / n) * sigma,
        pen ? pen->dynamicSat() : 1.0, pen ? pen->dynamicDark() : 1.0, pen ? pen->dynamicHue() : 0.0, 0);
    return shifted.toColor();
}

void StrokeRenderer::setStampColour(const Color& colour, bool glow, float alpha, bool eraser, double eraserAlpha)
{
    setBrushColorWith(colour, 1, glow, alpha);
    if (eraser)
        setBrushColorWithAlpha(Color::white(), eraserAlpha, false);
    backend->setEraser(eraser);
}

void StrokeRenderer::drawStampCopies(const StampCopy& copy, float px, float py, std::uint64_t& vertexCount)
{
    if (!p.localSymMode) {
        drawTransformed(copy, px, py, vertexCount);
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
                drawTransformed(copy, Y.x, Y.y, vertexCount);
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
    drawTransformed({ rem, stroke, size, dense, wstroke, k, nColorsX }, px, py, vertexCount);
}

double StrokeRenderer::stampAngle(const StampCopy& copy) const
{
    // The pen's nib turns every stamp; a portrait window turns live ones.
    double nu = pen ? pen->dynamicNib() : 0.0;
    if (!copy.remote && master && master->isPortrait())
        nu += kPi / 2;
    if (copy.remote && copy.stroke)
        return (*copy.stroke)[StrokeField::Angle] + nu;
    return std::atan2(sym.globalTrafo.b, sym.globalTrafo.a) + p.kalialpha + 0.95 + p.brushTwist + nu;
}

void StrokeRenderer::drawTransformed(const StampCopy& copy, float px, float py, std::uint64_t& vertexCount)
{
    const auto& list = sym.transformations;
    const int n = std::max(copy.nColors, 1);
    const size_t count = list.size() / static_cast<size_t>(n);
    const double m = p.brushRotateMix;
    const double theta = stampAngle(copy);
    for (size_t j = 0; j < count; ++j) {
        const AffineTransform& T = list[j * static_cast<size_t>(n) + static_cast<size_t>(copy.k)];
        const Point Tp = T.apply(Point { px, py });
        const double phi = std::atan2(-T.b, -T.a);
        const Point ex = T.apply(Point { px + 1.0, double(py) }) - Tp;
        const Point ey = T.apply(Point { double(px), py + 1.0 }) - Tp;
        const double cross = ex.x * ey.y - ex.y * ey.x;
        const double sign = cross > 0 ? -1.0 : 1.0;
        const double alpha = phi + sign * (theta * (1 - m) - copy.omega * m - kPi / 4);
        symRenderBrush(static_cast<float>(Tp.x), static_cast<float>(Tp.y), vertexCount, alpha, sign, copy.dense,
            copy.size);
        // Every translate beside the layer: nothing to draw.
        if (vertexCount > 0)
            flushStamp(vertexCount, copy.remote);
        vertexCount = 0;
    }
}

void StrokeRenderer::flushStamp(std::uint64_t count, bool remote)
{
    // A replayed stroke goes to its own layer: the back ends that do not
    // switch for it draw into the layer the replay selected.
    const int previous = backend ? backend->layer() : 0;
    const bool switchLayer = remote && backend && backend->replaySwitchesLayer() && activelayer >= 0
        && activelayer <= 3 && activelayer != previous;
    if (switchLayer)
        backend->setLayer(activelayer);
    flushToBackBufferBrush(count);
    if (switchLayer)
        backend->setLayer(previous);
}

void StrokeRenderer::ensureRoom(std::uint64_t count)
{
    if (count + 6 <= m_capacity)
        return;
    while (count + 6 > m_capacity) {
        logDebug("%d", static_cast<int>(count));
        logDebug("CALL REALLOC");
        logDebug("!!!!!!!!!!!!!!!!!!REALLOC");
        m_capacity *= 2;
    }
    const size_t oldGroups = m_texCoords.size() / 12;
    m_vertices.resize(static_cast<size_t>(2 * m_capacity), 0.0f);
    m_texCoords.resize(static_cast<size_t>(2 * m_capacity), 0.0f);
    fillCorners(m_texCoords, oldGroups, m_capacity);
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
    // Most translates of a wrapped stamp land beside the layer: a quad whose
    // corners all lie a pixel or more outside it covers no pixel centre, so
    // it is never written. The corners are C ± (U + D) and C ± (W - D).
    const double reachX = std::max(std::abs(Ux + Dx), std::abs(Wx - Dx)) + kCullMargin;
    const double reachY = std::max(std::abs(Uy + Dy), std::abs(Wy - Dy)) + kCullMargin;
    const double side = 512 * resolution;
    for (const Point& t : sym.shiftpoints2) {
        const double Cx = static_cast<float>(px + t.x) * scaleToPixels;
        const double Cy = static_cast<float>(py + t.y) * scaleToPixels;
        if (leavesOutQuadsBesideLayer
            && (Cx + reachX < 0 || Cx - reachX > side || Cy + reachY < 0 || Cy - reachY > side))
            continue;
        ensureRoom(count);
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
    // Dividing by a power of two only moves the exponent, so multiplying by
    // its reciprocal gives the same floats, at a fraction of a division's cost.
    int exponent = 0;
    if (std::frexp(S, &exponent) == 0.5) {
        const double inverse = 1.0 / S;
        for (std::uint64_t i = 0; i < 2 * count; ++i)
            m_vertices[i] = static_cast<float>((2 * m_vertices[i] - S) * inverse);
    } else {
        for (std::uint64_t i = 0; i < 2 * count; ++i)
            m_vertices[i] = static_cast<float>((2 * m_vertices[i] - S) / S);
    }
    backend->drawBrush(m_vertices.data(), static_cast<int>(count));
    p.blockSphere = false;
}

} // namespace rodozidi
