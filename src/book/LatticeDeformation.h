// The arithmetic of the book's squeeze, shear and deformation pages: the six
// deformations the surviving-symmetries demo offers, which symmetry of an
// icon each one keeps, the slider law of the squeeze-and-shear page and the
// drag law of the deformation demo.
#pragma once

#include "platform/core/Geometry.h"

#include <array>

namespace rodozidi::LatticeDeformation {

// The icons of the surviving-symmetries demo, in their order on the view.
enum class Icon { TwoFold, ThreeFold, FourFold, Mirror, Glide };
inline constexpr std::array<Icon, 5> kIcons { Icon::TwoFold, Icon::ThreeFold, Icon::FourFold, Icon::Mirror, Icon::Glide };

// None, vertical squeeze, horizontal squeeze, the two diagonal squeezes and
// the horizontal shear.
const std::array<AffineTransform, 6>& squeezeTransforms();
// The deformation by index; the identity outside 0..5.
AffineTransform squeezeTransform(int index);
// The angle by which the deformation tilts a vertical line: atan2(c, a).
double tilt(const AffineTransform& t);

// The linear part of the icon's symmetry as drawn undeformed: the turns about
// the centre, the mirror in the vertical line, the glide's flip over the
// horizontal axis.
AffineTransform iconSymmetry(Icon icon);
// Whether the deformed icon still has its symmetry: the conjugated map
// T S T⁻¹ is a rigid motion again.
bool keeps(const AffineTransform& deformation, Icon icon);
bool isRigid(const AffineTransform& t, double tolerance = 1e-9);

// --- squeeze and shear page ---------------------------------------------------

// |value| below 0.1 snaps to 0.
double snapped(double value);
// The 0.1 dead zone of a snapped value: v becomes sign(v)(|v| − 0.1).
double deadZone(double value);
// The motif's transform for slider values s (squeeze) and h (shear), each
// snapped and past the dead zone (s', h'), and the motif's size factor:
// scale (0.5 g f, 0.5 f / g) with g = 2^s', then the horizontal shear by h'.
AffineTransform motifTransform(double squeeze, double shear, double factor);

// --- deformation page -----------------------------------------------------------

inline constexpr double kShiftMin = -500;
inline constexpr double kShiftMax = 350;
inline constexpr double kScaleMin = 0.1;
inline constexpr double kScaleMax = 3.0;
// The accumulated drag, kept in [-500, 350].
double clampShift(double shift);
// 0.5 e^(shift / 200), kept in [0.1, 3].
double tileScale(double shift);
// The tile's pixel size for a picture side and a scale, halves away from zero.
int tileSide(double pictureSide, double scale);

} // namespace rodozidi::LatticeDeformation
