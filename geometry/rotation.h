/// \file
/// Rotations in full double precision: angles in radians, the rotation
/// matrix about an axis, degrees and radians, and making an accumulated
/// rotation orthonormal again.
///
/// RotationMatrix (transform.h) keeps its degrees, its PI = 3.14159 and its
/// single-precision sine and cosine, for the report; rotation() is the same
/// Rodrigues form on the correctly rounded double sine and cosine. For
/// orientations that are composed step after step, see quaternion.h and
/// docs/rotations.md. The error bounds use u = 2^-53, half a unit in the last
/// place of 1.
#ifndef GEOMETRY_ROTATION_H
#define GEOMETRY_ROTATION_H

#include "geometry/matrix.h"
#include "geometry/tuple.h"

namespace geometry {

/// pi rounded to the nearest double, 0x1.921fb54442d18p+1. (PI in
/// transform.h is the report's 3.14159, for RotationMatrix's degrees only.)
constexpr double pi = 3.141592653589793;

/// pi / 180 rounded to the nearest double, 0x1.1df46a2529d39p-6.
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
/// 180 / pi rounded to the nearest double, 0x1.ca5dc1a63c1f8p+5.
constexpr double DEGREES_PER_RADIAN = 57.295779513082323;

/// degrees * RADIANS_PER_DEGREE, one rounded multiplication. Error: below
/// 2u relative of degrees * pi / 180 (the constant is within u, the product
/// rounds once), so within one unit in the last place.
double radians(double degrees);

/// radians * DEGREES_PER_RADIAN, one rounded multiplication. Error as for
/// radians(): below 2u relative of radians * 180 / pi.
double degrees(double radians);

/// The rotation by radians about axis (through the origin, right-hand rule:
/// counter-clockwise seen from the axis tip; only the direction of the axis
/// matters, its w is not read). Rodrigues' form c I + s K + (1 - c) n n^T,
/// in RotationMatrix's groupings, on the library's correctly rounded
/// sineCosine(radians) in double, so the two differ only in RotationMatrix's
/// degrees with PI = 3.14159 and its rounding of s and c to single
/// precision. With n the unit axis, t = 1 - c and each operation rounded:
///   n = axis / sqrt((x*x + y*y) + z*z)   (true divisions, as normalize)
///   b00 = xx + (1 - xx)*c     b01 = xyt - sz     b02 = xzt + sy
///   b10 = xyt + sz            b11 = yy + (1 - yy)*c  b12 = yzt - sx
///   b20 = xzt - sy            b21 = yzt + sx     b22 = zz + (1 - zz)*c
/// where xx = x*x, xyt = (x*y)*t, sz = s*z and so on; row 3 and column 3
/// are the identity's. An axis whose largest component lies outside
/// [2^-500, 2^500] is first scaled by 2^600 or 2^-600 (exact but for
/// components 2^1100 times smaller than the largest), so that its squares
/// neither overflow nor lose bits; in that range n is the bits of
/// Vector::normalize.
///
/// A zero axis (all three components +0 or -0) gives the identity for any
/// finite angle: there is no direction to turn about, and an angular
/// velocity of zero, rotation(length(w) * dt, w), must not turn. An infinite
/// or NaN angle or axis component gives NaN in all nine elements of the
/// block. Nothing ever scales.
///
/// Error: each element within 20u of the exact rotation by radians about
/// the exact unit axis (n within 3.5u per component, s and c within u
/// relative, and the worst element, xyt + sz, gathers 10u from (x*y)*t,
/// 5.5u from s*z and u from the sum; see rotation.cpp). A random sample
/// against mpmath has stayed within 8u.
Matrix4 rotation(double radians, const Vector& axis);

/// m with its upper-left 3x3 block replaced by the nearest rotation in the
/// following order (Gram-Schmidt on the columns), and row 3 and column 3
/// kept as they are. With the columns a, b of the block and each operation
/// rounded:
///   a' = a / |a|                       (|a| and the divisions as normalize)
///   b' = b - (a'.b) a'                 (a'.b in dot's order; per component
///                                       the product, then the difference)
///   b'' = b' / |b'|
///   c'' = a' x b''                     (cross's order)
/// The third column of m is not read: the result is always a proper
/// rotation (a reflection's third column comes out negated), and a scale is
/// dropped. A first column, or the part of the second column across it,
/// whose length is zero, infinite or NaN leaves no basis to make: then all
/// nine elements of the block are NaN.
///
/// Error: for a block within e of a rotation (e small), every element of
/// B^T B - I is within 24u + O(e u) of zero: a' and b'' have squared lengths
/// within 7u + O(u^2) of 1 (3.5u relative per component), their dot product
/// is within 4u + O(e u) of zero (the projection rounds twice per component,
/// the division once more), and each component of c'' = a' x b'' is within
/// 2u of the exact cross product of a' and b'', whose squared length is
/// |a'|^2 |b''|^2 - (a'.b'')^2: at most 14u + 8u, with 2u to spare.
Matrix4 orthonormalized(const Matrix4& m);

}  // namespace geometry

#if GEOMETRY_INLINE_ARITHMETIC
#include "geometry/detail/rotation_inline.h"
#endif

#endif  // GEOMETRY_ROTATION_H
