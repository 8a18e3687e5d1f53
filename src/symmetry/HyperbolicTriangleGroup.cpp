/*
 * Builds one triangle of a hyperbolic tiling from its three rotation orders and folds disc points
 * into it by reflections. The constructor fixes the corners and the circle carrying the third
 * side; reduce and nearEdge only read them, so an object does not change in use.
 */
#include "symmetry/HyperbolicTriangleGroup.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

using Complex = std::complex<double>;

// The hyperbolic law of cosines for angles. The angles must sum to less than pi: orders 4, 4, 2
// give a cosh of 1 and so distance 0, while 4, 4, 4 give 2.414 and a disc radius of 0.6436.
double HyperbolicTriangleGroup::centreDistance(int p, int q, int r, int corner)
{
    const double alpha = std::numbers::pi / p;
    const double beta = std::numbers::pi / q;
    const double gamma = std::numbers::pi / r;
    // The side from the centre to a corner lies opposite the third corner.
    const double here = corner == 1 ? beta : gamma;
    const double opposite = corner == 1 ? gamma : beta;
    const double ch = (std::cos(opposite) + std::cos(alpha) * std::cos(here)) / (std::sin(alpha) * std::sin(here));
    return std::acosh(ch);
}

HyperbolicTriangleGroup::HyperbolicTriangleGroup(int p, int q, int r, double cornerAngle)
    : m_p(p)
{
    const double r1 = std::tanh(centreDistance(p, q, r, 1) / 2);
    const double r2 = std::tanh(centreDistance(p, q, r, 2) / 2);
    m_angle1 = cornerAngle;
    m_angle2 = cornerAngle + std::numbers::pi / p;
    m_corner[0] = 0;
    m_corner[1] = std::polar(r1, m_angle1);
    m_corner[2] = std::polar(r2, m_angle2);
    // The third side is the circle orthogonal to the unit circle through both
    // corners: X . c0 = (|X|^2 + 1) / 2 for X = corner 1 and 2.
    const Complex b = m_corner[1], c = m_corner[2];
    const double kb = (std::norm(b) + 1) / 2, kc = (std::norm(c) + 1) / 2;
    const double det = b.real() * c.imag() - b.imag() * c.real();
    // Cramer's rule for those two equations; det is nonzero because the corners lie in different
    // directions from the centre.
    m_circleCentre = Complex((kb * c.imag() - kc * b.imag()) / det, (b.real() * kc - c.real() * kb) / det);
    m_circleRadius = std::sqrt(std::norm(m_circleCentre) - 1);
}

HyperbolicTriangleGroup HyperbolicTriangleGroup::forVariant(const HypVariant& row)
{
    const double angle = std::atan2(row.y, row.x);
    const int p = row.orders[0];
    return HyperbolicTriangleGroup(p, row.orders[1], row.orders[2],
        row.referenceCorner == 1 ? angle : angle - std::numbers::pi / p);
}

HyperbolicTriangleGroup::Representative HyperbolicTriangleGroup::reduce(Complex w) const
{
    Representative rep;
    const double wedge = std::numbers::pi / m_p;
    for (int step = 0; step < 10000; ++step) {
        // Turn into the double wedge around corner 1 (a rotation: no mirror), then
        // fold its lower half onto the upper one.
        double phi = std::arg(w) - m_angle1;
        // With p = 4 the wedge is 45 degrees: phi = 100 gives one turn and leaves 10, while phi =
        // -30 gives none and is mirrored to 30 below.
        const double turns = std::floor((phi + wedge) / (2 * wedge));
        if (turns != 0) {
            w *= std::polar(1.0, -2 * wedge * turns);
            phi -= 2 * wedge * turns;
        }
        if (phi < 0) {
            const Complex axis = std::polar(1.0, m_angle1);
            w = axis * axis * std::conj(w);
            rep.mirrored = !rep.mirrored;
        }
        const Complex off = w - m_circleCentre;
        // The triangle lies outside this circle, on the disc centre's side, so a point that passes
        // is inside all three sides.
        if (std::norm(off) >= m_circleRadius * m_circleRadius) {
            rep.point = w;
            return rep;
        }
        // Inversion in the circle is the reflection in the third side. It brings the point nearer
        // the centre but may leave the wedge, so the loop starts again.
        w = m_circleCentre + m_circleRadius * m_circleRadius / std::conj(off);
        rep.mirrored = !rep.mirrored;
    }
    rep.point = w;
    // The step limit ends the loop for points that do not settle, and the caller must check this
    // flag.
    rep.converged = false;
    return rep;
}

// Distances are Euclidean, and the first two are to whole lines through the centre, so the centre
// itself counts as near for a positive tol.
bool HyperbolicTriangleGroup::nearEdge(Complex w, double tol) const
{
    const double r = std::abs(w);
    const double toSide1 = r * std::fabs(std::sin(std::arg(w) - m_angle1));
    const double toSide2 = r * std::fabs(std::sin(std::arg(w) - m_angle2));
    const double toSide3 = std::fabs(std::abs(w - m_circleCentre) - m_circleRadius);
    return std::min(toSide1, std::min(toSide2, toSide3)) < tol;
}

} // namespace rodozidi
