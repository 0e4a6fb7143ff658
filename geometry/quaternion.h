/// \file
/// Unit quaternions: orientations that compose without drifting away from a
/// rotation.
///
/// A Quaternion (w, x, y, z) = w + xi + yj + zk of norm 1 stands for the
/// rotation by the angle theta about the unit axis n, with
/// w = cos(theta / 2) and (x, y, z) = sin(theta / 2) n; q and -q stand for
/// the same rotation. Composing two rotations is their product (q * r turns
/// by r first, then by q), and one normalize() after each product keeps the
/// norm within a few units in the last place of 1, so that the matrix of the
/// orientation (toMatrix) stays orthogonal to the last bits however many
/// steps a simulation takes. See docs/rotations.md for when to use which
/// rotation.
///
/// Like tuple.h, the small operations (the product, conjugate, rotating a
/// point or a vector) are defined inline behind the barriers where
/// GEOMETRY_INLINE_ARITHMETIC is 1, and are calls into the library where it
/// is 0; their bits are the same either way. Every order of evaluation is
/// stated at its function; the error bounds use u = 2^-53, half a unit in the
/// last place of 1.
#ifndef GEOMETRY_QUATERNION_H
#define GEOMETRY_QUATERNION_H

#include "geometry/matrix.h"
#include "geometry/tuple.h"

namespace geometry {

/// A quaternion w + xi + yj + zk; a rotation when its norm is 1.
class Quaternion {
public:
    double w;  ///< The real part: cos(theta / 2) for a rotation by theta.
    double x;  ///< The i part: sin(theta / 2) times the axis's x.
    double y;  ///< The j part: sin(theta / 2) times the axis's y.
    double z;  ///< The k part: sin(theta / 2) times the axis's z.

    /// The identity rotation, (1, 0, 0, 0).
    Quaternion() : w(1.0), x(0.0), y(0.0), z(0.0) {}
    /// (w, x, y, z) as given.
    Quaternion(double w, double x, double y, double z) : w(w), x(x), y(y), z(z) {}

    /// The rotation by radians about axis (through the origin, right-hand
    /// rule; only the axis's direction matters, its w is not read):
    /// (c, s*n.x, s*n.y, s*n.z), where c and s are the correctly rounded
    /// cosine and sine (geometry::sineCosine) of the half angle
    /// radians * 0.5 (exact, but for a subnormal radians) and n is the unit
    /// axis, computed as rotation() computes it. A zero axis gives the
    /// identity (1, 0, 0, 0) for a finite angle; a non-finite angle or axis
    /// component gives NaN in all four. Error: each component within 6u of
    /// the exact one, cos(radians / 2) and sin(radians / 2) times the exact
    /// unit axis (the sine and cosine 0.5 ulp each, n 3.5u per component,
    /// one rounded product); the norm is within 9u of 1.
    static Quaternion fromAxisAngle(double radians, const Vector& axis);

    /// The rotation of the upper-left 3x3 block of m (the rest of m is not
    /// read), by Shepperd's method. With the block's elements b[i][j] and
    /// its trace ((b00 + b11) + b22), the largest of trace, b00, b11 and b22
    /// (the first of equals, in that order) picks the component that is
    /// computed from the diagonal, and so is at least 1/2:
    ///  - trace: r = sqrt((1 + trace)), w = r * 0.5, and with d = r + r:
    ///    x = (b21 - b12) / d, y = (b02 - b20) / d, z = (b10 - b01) / d;
    ///  - b00: r = sqrt(((1 + b00) - b11) - b22), x = r * 0.5,
    ///    w = (b21 - b12) / d, y = (b01 + b10) / d, z = (b02 + b20) / d;
    ///  - b11: r = sqrt(((1 - b00) + b11) - b22), y = r * 0.5,
    ///    w = (b02 - b20) / d, x = (b01 + b10) / d, z = (b12 + b21) / d;
    ///  - b22: r = sqrt(((1 - b00) - b11) + b22), z = r * 0.5,
    ///    w = (b10 - b01) / d, x = (b02 + b20) / d, y = (b12 + b21) / d;
    /// each operation rounded, true divisions. Last, when w < 0, all four are
    /// negated (exact), so that w >= 0: of q and -q, the one with the
    /// smaller angle. The result is not normalized: for a block that is a
    /// rotation to within e per element its norm is within about 2e + 8u
    /// of 1 (call normalize() for a unit quaternion). Error for an exact
    /// rotation block: each component within 8u of the exact quaternion
    /// (r within 3u relative, the differences and sums within 2u per element
    /// involved, the division u). A NaN in the block gives NaN.
    static Quaternion fromMatrix(const Matrix4& m);

    /// The rotation that turns from's direction into to's (only directions
    /// matter; w is not read): the shortest one, about from x to, unless
    /// the directions are within a sine of 2^-40 of antiparallel, where the
    /// shortest one's axis is ill-conditioned. There it is a half turn about
    /// a unit axis perpendicular to from, fixed by from alone (from x e for
    /// the coordinate axis e of from's smallest component, the first of
    /// equals in x, y, z), followed by the shortest rotation from -from to
    /// to. A zero vector gives the identity; an infinite or NaN component,
    /// NaN in all four. The norm is within 4u of 1, and turning the exact
    /// unit from by the result gives the exact unit to within 32u per
    /// component (docs/rotations.md has the orders and the bound).
    static Quaternion fromTo(const Vector& from, const Vector& to);

    /// The rotation that turns (0, 0, 1) into forward's direction and
    /// (0, 1, 0) into the direction of up's part perpendicular to forward
    /// (w is not read): the frame x = up x forward, z = forward, y = z x x,
    /// each made unit, as fromMatrix() then normalize() turn it into a
    /// quaternion. Where up is zero or within a sine of 2^-40 of parallel to
    /// forward (either way) it gives no direction, and the result is
    /// fromTo((0, 0, 1), forward). A zero forward gives the identity; an
    /// infinite or NaN component, NaN in all four. The norm is within 4u of
    /// 1; both turned axes are within 32u per component of the exact ones
    /// on every sampled pair (largest seen under 5u), though the worst-case
    /// sum of the steps' bounds is 43u (docs/rotations.md).
    static Quaternion lookRotation(const Vector& forward, const Vector& up);

    /// Scales this quaternion to norm 1 and returns the norm before:
    /// n = sqrt(((w*w + x*x) + y*y) + z*z), then w / n, x / n, y / n, z / n,
    /// true divisions, as Vector::normalize does for three components. A
    /// quaternion whose norm is exactly zero is left as it is; one whose
    /// squares overflow has norm infinity and becomes zeros (or NaN). Error
    /// of a finite nonzero result: each component within 3.5u relative of
    /// the exact q / |q| (the sum of squares within 4u, its root 2u + u,
    /// the division u), so the norm is within 4u of 1.
    double normalize();
};

/// The Hamilton product q r, the rotation r followed by q:
///   w = ((q.w*r.w - q.x*r.x) - q.y*r.y) - q.z*r.z
///   x = ((q.w*r.x + q.x*r.w) + q.y*r.z) - q.z*r.y
///   y = ((q.w*r.y - q.x*r.z) + q.y*r.w) + q.z*r.x
///   z = ((q.w*r.z + q.x*r.y) - q.y*r.x) + q.z*r.w
/// each product and sum rounded. Error: each component within
/// 4u / (1 - 4u) times the sum of the magnitudes of its four products of
/// the exact product of the given doubles; for unit q and r, 2^-51.
Quaternion operator*(const Quaternion& q, const Quaternion& r);

/// ((q.w*r.w + q.x*r.x) + q.y*r.y) + q.z*r.z, each product and sum rounded:
/// for unit quaternions the cosine of half the angle between their
/// rotations (negative when they turn the long way round; nlerp's test).
double dot(const Quaternion& q, const Quaternion& r);
/// q + r, each of w, x, y, z one rounded sum.
Quaternion operator+(const Quaternion& q, const Quaternion& r);
/// q - r, each component one rounded difference.
Quaternion operator-(const Quaternion& q, const Quaternion& r);
/// -q: every sign flipped, exactly (for a unit q, the same rotation).
Quaternion operator-(const Quaternion& q);
/// q * s, each component one rounded product.
Quaternion operator*(const Quaternion& q, double s);
/// s * q, the same bits as q * s.
Quaternion operator*(double s, const Quaternion& q);
/// q = q + r.
Quaternion& operator+=(Quaternion& q, const Quaternion& r);
/// q = q - r.
Quaternion& operator-=(Quaternion& q, const Quaternion& r);
/// q = q * s.
Quaternion& operator*=(Quaternion& q, double s);

/// (w, -x, -y, -z), exact: the inverse rotation of a unit quaternion.
Quaternion conjugate(const Quaternion& q);

/// q scaled to norm 1, as q.normalize() computes it.
Quaternion normalized(const Quaternion& q);

/// v turned by the unit quaternion q: with a = (q.x, q.y, q.z) and a x b the
/// order of Vector::cross (both products rounded, then their difference),
///   t = 2 (a x v)     (each component of a x v added to itself, exact)
///   v' = (v + q.w*t) + a x t
/// per component, each product and sum rounded; w = 0. This is q v q* for a
/// unit q with fewer operations; q is not normalized here. Error: each
/// component within 16u |v| of the same formula in exact arithmetic on the
/// given doubles; for |q| = 1 + e that formula is within 4|e| |v| (to first
/// order) of the exact rotation by q / |q|.
Vector rotate(const Quaternion& q, const Vector& v);
/// p turned about the origin by the unit quaternion q, as rotate() for a
/// vector; w = 1.
Point rotate(const Quaternion& q, const Point& p);
/// rotate(q, v).
Vector operator*(const Quaternion& q, const Vector& v);
/// rotate(q, p).
Point operator*(const Quaternion& q, const Point& p);

/// The rotation matrix of q, of any nonzero norm: with
/// n = ((w*w + x*x) + y*y) + z*z and s = 2 / n (a true division),
/// xs = x*s, ys = y*s, zs = z*s, and the products wx = w*xs, wy = w*ys,
/// wz = w*zs, xx = x*xs, xy = x*ys, xz = x*zs, yy = y*ys, yz = y*zs,
/// zz = z*zs, the block is
///   1 - (yy + zz)   xy - wz         xz + wy
///   xy + wz         1 - (xx + zz)   yz - wx
///   xz - wy         yz + wx         1 - (xx + yy)
/// each operation rounded; row 3 and column 3 are the identity's. A q
/// whose n is finite and nonzero but whose largest component lies outside
/// [2^-500, 2^500] is first scaled by 2^600 or 2^-600 (exact but for
/// components 2^1100 times smaller than the largest), as rotation() scales
/// its axis: the same rotation, with the bits of the orders above wherever
/// none of their steps is subnormal or overflows, and finite for every such
/// n (unscaled, a subnormal n makes s infinite). A quaternion whose n is
/// zero, infinite or NaN gives NaN in all nine elements of the block. Error: each element within 10u of the exact
/// rotation matrix of q / |q| (s within 5u relative, each product of three
/// factors within 2u more, the sum or difference of two and the 1 - ...
/// adding u each: 2 * 7u + 2u in the worst element, and |products| <= 1/2
/// halves the first part).
Matrix4 toMatrix(const Quaternion& q);

/// The normalized linear interpolation from q (t = 0) towards r (t = 1)
/// along the shorter way: with d = ((q.w*r.w + q.x*r.x) + q.y*r.y) +
/// q.z*r.z, r is negated (exact) when d < 0; then each component is
/// q + (r - q) * t, each step rounded, and the four are normalized as
/// normalize() does. At t = 0 the result is normalized(q); at t = 1 it is
/// normalized(q + (r - q)), which need not be r to the last bit. Between,
/// the angle does not advance uniformly in t (use it for small steps, or
/// where that does not matter).
Quaternion nlerp(const Quaternion& q, const Quaternion& r, double t);

/// The spherical interpolation from q (t = 0) to r (t = 1) along the shorter
/// arc, at constant angular speed: with r' = -r when dot(q, r) < 0 (that
/// order, exact negation) and r' = r otherwise, and theta the angle between
/// q and r' as 2 * arcTangent2(|r' - q|, |r' + q|) (both lengths from
/// exact sums and squares, rounded once each),
///   (sine((1 - t) theta) q + sine(t theta) r') / sine(theta)
/// per component as f * q + g * r' with the weights f and g each one
/// rounded quotient, the two products and their sum rounded; below
/// theta = 2^-30 the weights are 1 - t and t. src/slerp.cpp states every
/// order. t = 0 returns q and t = 1 returns r', exactly; identical and
/// opposite (q = -r) quaternions, and any pair closer than 2^-30, take the
/// small-angle weights: no NaN, and nearly identical ones lose no accuracy.
/// Only the correctly rounded functions and single roundings are used: the
/// same bits on every target. Error, for t in [0, 1] and to first order:
/// each component within 7.6u + e of the exact slerp of q / |q| and
/// r / |r|, e the larger of ||q| - 1| and ||r| - 1| (so within 8u where
/// e <= 0.4u); proven in src/slerp.cpp.
Quaternion slerp(const Quaternion& q, const Quaternion& r, double t);

}  // namespace geometry

#if GEOMETRY_INLINE_ARITHMETIC
#include "geometry/detail/quaternion_inline.h"
#endif

#endif  // GEOMETRY_QUATERNION_H
