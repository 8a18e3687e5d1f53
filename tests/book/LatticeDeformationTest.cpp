// The arithmetic of the squeeze, shear and deformation pages: which icon
// symmetries each deformation keeps (held against the plane-group lists of
// the symmetry code), the sliders' law with its snap and dead zone, and the
// deformation demo's drag law with its clamps.
#include "book/LatticeDeformation.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test::latticedeformation {
namespace {

using namespace LatticeDeformation;

ListBuilder groupOf(Icon icon)
{
    switch (icon) {
    case Icon::TwoFold:
        return ListBuilder::P2;
    case Icon::ThreeFold:
        return ListBuilder::P3;
    case Icon::FourFold:
        return ListBuilder::P4;
    case Icon::Mirror:
        return ListBuilder::PM;
    case Icon::Glide:
        return ListBuilder::PG;
    }
    return ListBuilder::P1;
}

bool sameLinear(const AffineTransform& x, const AffineTransform& y)
{
    return std::abs(x.a - y.a) < 1e-9 && std::abs(x.b - y.b) < 1e-9 && std::abs(x.c - y.c) < 1e-9
        && std::abs(x.d - y.d) < 1e-9;
}

// The wallpaper of the icon's group on its own lattice, turned so that its
// mirror or glide axis lies as the icon's; deformed by t, does every map of
// its list stay a rigid motion?
bool groupKeepsItsSymmetry(Icon icon, const AffineTransform& t)
{
    const ListRecipe& recipe = listRecipe(groupOf(icon));
    SymmetryEngine engine;
    engine.calculateBasType(recipe.basisType);
    Point b1 = engine.bas1, b2 = engine.bas2;
    if (icon == Icon::Mirror || icon == Icon::Glide) {
        bool aligned = false;
        for (int quarter = 0; quarter < 2 && !aligned; ++quarter) {
            for (const LatticeMap& e : recipe.entries)
                aligned = aligned || (e.determinant() < 0 && sameLinear(e.toDocument(b1, b2), iconSymmetry(icon)));
            if (!aligned) {
                const AffineTransform q = AffineTransform::makeRotation(std::numbers::pi / 2);
                b1 = q.applyToVector(b1);
                b2 = q.applyToVector(b2);
            }
        }
        EXPECT_TRUE(aligned) << "the group's axis can be laid along the icon's";
    }
    const Point d1 = t.applyToVector(b1), d2 = t.applyToVector(b2);
    for (const LatticeMap& e : recipe.entries) {
        EXPECT_TRUE(isRigid(e.toDocument(b1, b2), 1e-9)) << "undeformed, the list is the group's";
        if (!isRigid(e.toDocument(d1, d2), 1e-9))
            return false;
    }
    return true;
}

TEST(LatticeDeformation, TheSymmetriesEachDeformationKeeps)
{
    // Rows: deformations 0..5; columns: 2-fold, 3-fold, 4-fold, mirror, glide.
    const bool expected[6][5] = {
        { true, true, true, true, true },    // none
        { true, false, false, true, true },  // vertical squeeze
        { true, false, false, true, true },  // horizontal squeeze
        { true, false, false, false, false }, // diagonal squeeze along (1, 1)
        { true, false, false, false, false }, // diagonal squeeze along (1, -1)
        { true, false, false, false, false }, // shear
    };
    for (int index = 0; index < 6; ++index)
        for (size_t k = 0; k < kIcons.size(); ++k) {
            const Icon icon = kIcons[k];
            const AffineTransform t = squeezeTransform(index);
            EXPECT_EQ(keeps(t, icon), expected[index][k]) << "deformation " << index << ", icon " << k;
            EXPECT_EQ(groupKeepsItsSymmetry(icon, t), expected[index][k])
                << "the symmetry code's group, deformation " << index << ", icon " << k;
        }
}

TEST(LatticeDeformation, TheDeformationsAndTheirTilt)
{
    struct Case {
        int index;
        double tiltAngle;
        Point kept;    // a direction the map keeps (scaled by `keptBy`)
        double keptBy;
    };
    const Case cases[] = {
        { 0, 0, { 1, 0 }, 1 },
        { 1, 0, { 0, 1 }, 0.7 },
        { 2, 0, { 1, 0 }, 0.7 },
        { 3, 0.17467, { 1, -1 }, 0.7 },
        { 4, -0.17467, { 1, 1 }, 0.7 },
        { 5, 0.46365, { 1, 0 }, 1 },
    };
    for (const Case& c : cases) {
        const AffineTransform t = squeezeTransform(c.index);
        EXPECT_NEAR(tilt(t), c.tiltAngle, 1e-5) << c.index;
        const Point image = t.applyToVector(c.kept);
        EXPECT_NEAR(image.x, c.kept.x * c.keptBy, 1e-12) << c.index;
        EXPECT_NEAR(image.y, c.kept.y * c.keptBy, 1e-12) << c.index;
        EXPECT_EQ(t.tx, 0);
        EXPECT_EQ(t.ty, 0);
    }
    EXPECT_TRUE(squeezeTransform(6).isIdentity());
    EXPECT_TRUE(squeezeTransform(-1).isIdentity());
}

TEST(LatticeDeformation, SlidersSnapAndDeformTheMotif)
{
    EXPECT_EQ(snapped(0.09), 0);
    EXPECT_EQ(snapped(-0.099), 0);
    EXPECT_EQ(snapped(0.1), 0.1);
    EXPECT_EQ(snapped(-0.5), -0.5);
    struct Case {
        double squeeze, shear, factor;
        double sx, sy, c;
    };
    const double g = std::pow(2.0, 0.9);
    const Case cases[] = {
        { 0, 0, 1.0, 0.5, 0.5, 0 },             // Smiley at rest: half the view
        { 0, 0, 1.3, 0.65, 0.65, 0 },           // Butterfly at rest
        { 0.05, -0.05, 1.0, 0.5, 0.5, 0 },      // inside the dead zone
        { 1, 0, 1.0, 0.5 * g, 0.5 / g, 0 },     // 1.866 times wider and lower
        { -1, 0, 1.0, 0.5 / g, 0.5 * g, 0 },
        { 0, 1, 1.2, 0.6, 0.6, 0.9 * 0.6 },     // the shear acts after the scale
        { 0.55, -0.3, 1.1, 0.55 * std::pow(2.0, 0.45), 0.55 / std::pow(2.0, 0.45), -0.2 * 0.55 / std::pow(2.0, 0.45) },
    };
    for (const Case& k : cases) {
        const AffineTransform t = motifTransform(k.squeeze, k.shear, k.factor);
        EXPECT_NEAR(t.a, k.sx, 1e-12) << k.squeeze << " " << k.shear;
        EXPECT_NEAR(t.d, k.sy, 1e-12);
        EXPECT_NEAR(t.c, k.c, 1e-12);
        EXPECT_EQ(t.b, 0);
        EXPECT_EQ(t.tx, 0);
        // Area kept up to the factor: squeezing neither grows nor shrinks.
        EXPECT_NEAR(t.determinant(), 0.25 * k.factor * k.factor, 1e-12);
    }
}

TEST(LatticeDeformation, DragLawClampsAndFloors)
{
    EXPECT_EQ(clampShift(-600), -500);
    EXPECT_EQ(clampShift(400), 350);
    EXPECT_EQ(clampShift(-20), -20);
    EXPECT_DOUBLE_EQ(tileScale(0), 0.5);
    EXPECT_NEAR(tileScale(200), 0.5 * std::exp(1.0), 1e-12) << "200 points multiply by e";
    EXPECT_NEAR(tileScale(350), 0.5 * std::exp(1.75), 1e-12) << "the ceiling 3 is out of reach";
    EXPECT_LT(tileScale(350), kScaleMax);
    EXPECT_EQ(tileScale(-500), 0.1);
    EXPECT_EQ(tileScale(-322), 0.1);
    EXPECT_GT(tileScale(-321), 0.1) << "the floor begins near -321.9";
    EXPECT_EQ(tileScale(1000), 3.0);
    EXPECT_EQ(tileSide(200, 0.5), 100);
    EXPECT_EQ(tileSide(5, 0.5), 3) << "halves away from zero";
    EXPECT_EQ(tileSide(200, 0.1), 20);
}

} // namespace
} // namespace rodozidi::test::latticedeformation
