// A reference model of what the disc pass draws, for checking the disc view and for
// drawing the tilings' masks.
#pragma once

#include "symmetry/HyperbolicTiling.h"

#include <complex>

namespace rodozidi {

// The orientation-preserving group of a hyperbolic triangle tiling (rotation orders
// p at the disc centre, q and r at the other corners): what the disc pass draws.
// reduce() maps a disc point to its representative in the fundamental triangle;
// two points show the same spot of the drawing when their representatives agree.
class HyperbolicTriangleGroup {
public:
    struct Representative {
        std::complex<double> point;
        bool mirrored { false }; // an odd number of reflections was used
        bool converged { true };
    };

    // cornerAngle: the direction of corner 1 (order q) seen from the centre; corner 2
    // lies pi/p further on.
    HyperbolicTriangleGroup(int p, int q, int r, double cornerAngle);
    // The tiling whose reference points are the given table row's.
    static HyperbolicTriangleGroup forVariant(const HypVariant& row);

    Representative reduce(std::complex<double> w) const;
    // Whether a point of the fundamental triangle lies within tol of its sides,
    // where its mirror image is an equally good representative.
    bool nearEdge(std::complex<double> w, double tol) const;
    std::complex<double> corner(int i) const { return m_corner[i]; }
    // Hyperbolic distance from the centre to corner 1 or 2, from the angles alone.
    static double centreDistance(int p, int q, int r, int corner);

private:
    int m_p;
    std::complex<double> m_corner[3];
    double m_angle1, m_angle2;
    std::complex<double> m_circleCentre;
    double m_circleRadius;
};

} // namespace rodozidi
