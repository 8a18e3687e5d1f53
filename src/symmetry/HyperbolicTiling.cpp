/*
 * Holds a Moebius map of the unit disc as four doubles and changes it while a touch drags the
 * tiling. setHypMode picks a table row and takes the mask and reference points from it, and
 * re-centring depends on those points. Each movement multiplies a small translation into the map,
 * then rotations about the reference points pull the view back towards the tiling's centre.
 * Drawing copies the map, the mask name and a placement into a frame for the host. The mask name
 * is shared by tilings on the same mesh engine, while each object has its own map.
 */
#include "symmetry/HyperbolicTiling.h"

#include "platform/core/Log.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

using Complex = std::complex<double>;

// In each row m equals the entry of orders that referenceCorner selects: 5, 4, 2 with corner 2
// gives 2. n equals the first order except for 4, 3, 3 and 4, 4, 4, where n = 8 takes in both of
// the other corners. setupHypRotations accepts n up to 10 only.
const std::array<HypVariant, 12> HypVariantTable { {
    { 1, 0, "hypmask_p4_542.png", 5, 2, 0.24558411369952, 0.17842730280521, { 5, 4, 2 }, 2 },
    { 1, 1, "hypmask_p4_552.png", 5, 2, 0.32196888361252, 0.2339240866389, { 5, 5, 2 }, 2 },
    { 1, 2, "hypmask_p4_443.png", 4, 3, 0.36602540378444, 0.36602540378444, { 4, 4, 3 }, 2 },
    { 1, 3, "hypmask_p4_4102.png", 4, 2, 0.27121988568314, 0.27121988568314, { 4, 10, 2 }, 2 },
    { 3, 0, "hypmask_p3_433.png", 8, 3, 0.40561640080152, 0, { 4, 3, 3 }, 1 },
    { 3, 1, "hypmask_p3_343.png", 3, 4, 0.40561640080152, 0, { 3, 4, 3 }, 1 },
    { 3, 2, "hypmask_p3_434.png", 4, 3, 0.51763809020504, 0, { 4, 3, 4 }, 1 },
    { 3, 3, "hypmask_p3_444.png", 8, 4, 0.64359425290558, 0, { 4, 4, 4 }, 1 },
    { 2, 0, "hypmask_p6_732.png", 7, 2, 0.23972731443658, 0.11544659006755, { 7, 3, 2 }, 2 },
    { 2, 1, "hypmask_p6_642.png", 6, 2, 0.35871946760715, 0.20710678118655, { 6, 4, 2 }, 2 },
    { 2, 2, "hypmask_p6_542.png", 5, 2, 0.24558411369952, 0.17842730280521, { 5, 4, 2 }, 2 },
    // The 3-fold corner at radius sqrt((sqrt 3 - 1) / 2), the closed form of
    // tanh(d / 2) for this triangle, at pi / 6.
    { 2, 3, "hypmask_p6_633.png", 6, 3, 0.52394565828751, 0.30250016685303, { 6, 3, 3 }, 2 },
} };

const HypVariant* hypVariantFor(int group, int variant)
{
    // No row has type 0, so a group outside the ranges below ends at nullptr. Group 10 with
    // variant 2 becomes family 1 and finds the 4, 4, 3 row.
    int family = 0;
    if (group >= 9 && group <= 11)
        family = 1;
    else if (group >= 12 && group <= 14)
        family = 3;
    else if (group == 15 || group == 16)
        family = 2;
    for (const HypVariant& row : HypVariantTable)
        if (row.hypType == family && row.hypVar == variant)
            return &row;
    return nullptr;
}

// ---------------------------------------------------------------- the map

Complex HypMap::apply(Complex w) const
{
    return (A() * w + B()) / (std::conj(B()) * w + std::conj(A()));
}

Complex HypMap::applyInverse(Complex z) const
{
    // The inverse matrix without its determinant |A|^2 - |B|^2, which would cancel between
    // numerator and denominator.
    return (std::conj(A()) * z - B()) / (-std::conj(B()) * z + A());
}

// Works on the quotient B / A, so maps that differ by a real factor compare equal and need no
// normalizing first. A must not be zero, which holds while |A| > |B|.
double HypMap::centreMeasure() const
{
    const double n = a * a + b * b;
    const double u = (c * a + d * b) / n;
    const double v = (a * d - c * b) / n;
    return u * u + v * v;
}

// ---------------------------------------------------------------- state

HyperbolicTiling::HyperbolicTiling(MeshEngine engine, HyperbolicHost* host)
    : m_engine(engine)
    , m_host(host)
{
}

std::string& HyperbolicTiling::loadedHypMaskName(MeshEngine engine)
{
    static std::string metal, legacy;
    return engine == MeshEngine::Metal ? metal : legacy;
}

void HyperbolicTiling::setMap(const HypMap& m)
{
    hyptrafoa = m.a;
    hyptrafob = m.b;
    hyptrafoc = m.c;
    hyptrafod = m.d;
}

void HyperbolicTiling::setHypMode(int variant, int g)
{
    logDebug("NOW TRYING TO SET HYPMODE %i %i\n", variant, g);
    hypVar = variant;
    hypGroup = group;
    const HypVariant* row = hypVariantFor(g, variant);
    if (!row)
        return;
    hypType = row->hypType;
    loadHypMask(row->mask);
    setupHypRotations(row->x, row->y, row->n, row->m);
}

// Turns each point clockwise by 2 pi / n from the one before: with n = 4, (0.366, 0.366) is
// followed by (0.366, -0.366). A refused n leaves the earlier points and counts in place.
void HyperbolicTiling::setupHypRotations(double x, double y, int n, int m)
{
    // The buffer holds ten points.
    if (n < 1 || n > 10)
        return;
    hypPolyN = n;
    hypPolyM = m;
    hypRefpts[0] = static_cast<float>(x);
    hypRefpts[1] = static_cast<float>(y);
    const double phi = 2 * std::numbers::pi / n;
    const double cs = std::cos(phi), sn = std::sin(phi);
    for (int k = 1; k < n; ++k) {
        const double px = hypRefpts[2 * k - 2], py = hypRefpts[2 * k - 1];
        hypRefpts[2 * k] = static_cast<float>(px * cs + py * sn);
        hypRefpts[2 * k + 1] = static_cast<float>(-px * sn + py * cs);
    }
}

// Choosing the mask that is already loaded keeps the dragged position, while a new name puts the
// map back to the identity. The host is told in both cases.
void HyperbolicTiling::loadHypMask(const std::string& name)
{
    std::string& loaded = loadedHypMaskName(m_engine);
    if (name != loaded) {
        setMap({});
        loaded = name;
    }
    if (m_host)
        m_host->hypMaskLoaded(name);
}

// ---------------------------------------------------------------- algebra

void HyperbolicTiling::applyToHT(double a, double b, double c, double d)
{
    const Complex A(hyptrafoa, hyptrafob), B(hyptrafoc, hyptrafod);
    const Complex A2(a, b), B2(c, d);
    // The step is the left factor of the product, so it acts on a point after the current map.
    const Complex nA = A2 * A + B2 * std::conj(B);
    const Complex nB = A2 * B + B2 * std::conj(A);
    setMap({ nA.real(), nA.imag(), nB.real(), nB.imag() });
}

// Here the step is the right factor and acts before the current map. The two orders give different
// maps in general, so this and applyToHT are not interchangeable.
void HyperbolicTiling::applyToHTT(double a, double b, double c, double d)
{
    const Complex A(hyptrafoa, hyptrafob), B(hyptrafoc, hyptrafod);
    const Complex A2(a, b), B2(c, d);
    const Complex nA = A * A2 + B * std::conj(B2);
    const Complex nB = A * B2 + B * std::conj(A2);
    setMap({ nA.real(), nA.imag(), nB.real(), nB.imag() });
}

// Since each factor goes in on the right, the last call acts first: it carries -(x, y) to 0, the
// middle one turns, and the first carries 0 back. The turn is therefore about -(x, y), and by 2 *
// ang, because A is divided by its own conjugate: ang = pi / 2 makes a half turn.
void HyperbolicTiling::applyRotateToHT(double x, double y, double ang)
{
    applyToHTT(1, 0, -x, -y);
    applyToHTT(std::cos(ang), std::sin(ang), 0, 0);
    applyToHTT(1, 0, x, y);
}

// A common real factor does not change the map, so this only stops the coefficients from drifting
// in size over many products. A zero or NaN length leaves them as they are.
void HyperbolicTiling::normalize()
{
    const double n = std::sqrt(hyptrafoa * hyptrafoa + hyptrafob * hyptrafob + hyptrafoc * hyptrafoc + hyptrafod * hyptrafod);
    if (!(n > 0))
        return;
    hyptrafoa /= n;
    hyptrafob /= n;
    hyptrafoc /= n;
    hyptrafod /= n;
}

// Tries each rotation about each reference point, starting from the saved map every time, and
// keeps the one with the smallest centreMeasure. A tie keeps the earlier candidate, so the view
// does not flip between equal positions. Without reference points the map is only normalized.
void HyperbolicTiling::perhapsReflect()
{
    const HypMap saved = map();
    HypMap best = saved;
    double bestValue = saved.centreMeasure();
    for (int i = 0; i < hypPolyN; ++i) {
        const double px = hypRefpts[2 * i], py = hypRefpts[2 * i + 1];
        for (int j = 1; j < hypPolyM; ++j) {
            setMap(saved);
            // Turn about the reference point itself, an m-fold centre of the drawn
            // tiling. Its opposite -p is one only when n is even.
            applyRotateToHT(-px, -py, std::numbers::pi * j / hypPolyM);
            const double value = map().centreMeasure();
            if (value < bestValue) {
                best = map();
                bestValue = value;
            }
        }
    }
    setMap(best);
    normalize();
}

// ---------------------------------------------------------------- drag

void HyperbolicTiling::touchesBeganH()
{
    hypQuality = 0;
}

void HyperbolicTiling::touchesMovedH(Point previousLocation, Point location)
{
    const double dx = location.x - previousLocation.x;
    const double dy = location.y - previousLocation.y;
    // Ten points to the right give tx = -0.03. A jump of 400 points would give 1.2 and is
    // shortened to 0.9 in the same direction.
    double tx = -dragStep * dx, ty = dragStep * dy;
    // A step of |B'| >= 1 is no map of the disc; a fast swipe moves at most this far.
    const double len = std::hypot(tx, ty);
    if (len > maxDragTranslation) {
        tx *= maxDragTranslation / len;
        ty *= maxDragTranslation / len;
    }
    applyToHT(1, 0, tx, ty);
    // One call applies at most one rotation, so the second can improve a position that needs two.
    perhapsReflect();
    perhapsReflect();
    normalize();
    if (!fullBlock && m_host)
        m_host->drawFrame();
}

void HyperbolicTiling::touchesEndedH()
{
    hypQuality = 1;
    if (!fullBlock && m_host)
        m_host->drawFrame();
}

HypFrame HyperbolicTiling::drawFrameMeshHyp(bool screen, bool /*transparent*/)
{
    shift = screen ? -0.05f : 0.0f;
    shifty = 0;
    sc = 1;
    // A 400 by 800 screen gives sc = 0.5, shifty = 0.4 and shift = -0.5.
    if (iPhone) {
        // The frame is shown at the phone's height, left edges together: a
        // disc as wide as the phone, its centre at the phone's middle, as the
        // solid stands.
        sc = static_cast<float>(mainScreenBounds.width / mainScreenBounds.height);
        shifty = 1 - 1.2f * sc;
        shift = sc - 1;
    }
    // Must come after the phone branch, whose placement it also overrides.
    if (!screen) {
        shift = 0;
        shifty = 0;
        sc = 1;
    }
    HypFrame frame;
    frame.hypType = hypType;
    frame.trafo[0] = static_cast<float>(hyptrafoa);
    frame.trafo[1] = static_cast<float>(hyptrafob);
    frame.trafo[2] = static_cast<float>(hyptrafoc);
    frame.trafo[3] = static_cast<float>(hyptrafod);
    frame.mask = loadedHypMaskName(m_engine);
    frame.sc = sc;
    frame.shift = shift;
    frame.shifty = shifty;
    if (m_host)
        m_host->presentHypFrame(frame);
    return frame;
}

} // namespace rodozidi
