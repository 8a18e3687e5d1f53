// Exact affine maps in lattice coordinates: an integer matrix and a rational
// translation. The plane-group lists are written in this form, and it lets
// code reason about a list exactly, whatever the squeeze and shear of the basis.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <numeric>
#include <optional>

namespace rodozidi {

// A reduced fraction with a positive denominator.
struct Fraction {
    long long num { 0 };
    long long den { 1 };

    constexpr Fraction() = default;
    constexpr Fraction(long long n) : num(n) {} // implicit: whole numbers read naturally in tables
    constexpr Fraction(long long n, long long d) : num(n), den(d) { reduce(); }

    constexpr bool operator==(const Fraction&) const = default;
    constexpr Fraction operator+(Fraction o) const { return { num * o.den + o.num * den, den * o.den }; }
    constexpr Fraction operator-(Fraction o) const { return { num * o.den - o.num * den, den * o.den }; }
    constexpr Fraction operator-() const { return { -num, den }; }
    constexpr Fraction operator*(long long k) const { return { num * k, den }; }
    constexpr double value() const { return double(num) / double(den); }
    // The part in [0, 1): the residue modulo whole lattice steps.
    constexpr Fraction fractionalPart() const
    {
        long long r = num % den;
        if (r < 0)
            r += den;
        return { r, den };
    }

private:
    constexpr void reduce()
    {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const long long g = std::gcd(num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
};

// u' = p u + q v + e, v' = r u + s v + f, where (u, v) stands for u·bas1 + v·bas2.
struct LatticeMap {
    std::array<int, 4> m { 1, 0, 0, 1 }; // rows (p, q) and (r, s)
    Fraction e;
    Fraction f;

    constexpr bool operator==(const LatticeMap&) const = default;

    static constexpr LatticeMap identity() { return {}; }
    static constexpr LatticeMap translation(Fraction te, Fraction tf) { return { { 1, 0, 0, 1 }, te, tf }; }

    constexpr int determinant() const { return m[0] * m[3] - m[1] * m[2]; }

    // This map first, then next.
    constexpr LatticeMap then(const LatticeMap& next) const
    {
        const auto& n = next.m;
        return { { n[0] * m[0] + n[1] * m[2], n[0] * m[1] + n[1] * m[3],
                   n[2] * m[0] + n[3] * m[2], n[2] * m[1] + n[3] * m[3] },
                 e * n[0] + f * n[1] + next.e, e * n[2] + f * n[3] + next.f };
    }

    // The same map up to a translation of the lattice: translation in [0, 1)².
    constexpr LatticeMap modLattice() const { return { m, e.fractionalPart(), f.fractionalPart() }; }

    // The document map: linear part B·L·B⁻¹ and translation B·(e, f), B having
    // the columns bas1 and bas2. Written with the adjugate so that the identity
    // and the half turn come out exact on every basis.
    AffineTransform toDocument(Point bas1, Point bas2) const;

    // The lattice form of a document map, when its lattice matrix is integral and
    // its translation a multiple of 1/denominator within tolerance.
    static std::optional<LatticeMap> fromDocument(const AffineTransform& map, Point bas1, Point bas2,
                                                  int denominator = 12, double tolerance = 1e-6);
};

} // namespace rodozidi
