// Readable failure messages for geometry values in the symmetry tests.
#pragma once

#include "platform/core/Geometry.h"
#include "symmetry/LatticeMap.h"

#include <ostream>

namespace rodozidi {

// GoogleTest finds PrintTo by argument-dependent lookup, so an overload has to live in the
// namespace of the type it prints.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline void PrintTo(const AffineTransform& t, std::ostream* os)
{
    *os << "(" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ", " << t.tx << ", " << t.ty << ")";
}

inline void PrintTo(const Fraction& f, std::ostream* os) { *os << f.num << "/" << f.den; }

// Offsets print as exact fractions, so e = 1/2 and f = 0/1 end the line with (1/2, 0/1).
inline void PrintTo(const LatticeMap& m, std::ostream* os)
{
    *os << "[[" << m.m[0] << ", " << m.m[1] << "], [" << m.m[2] << ", " << m.m[3] << "]] + (" << m.e.num << "/"
        << m.e.den << ", " << m.f.num << "/" << m.f.den << ")";
}

} // namespace rodozidi
