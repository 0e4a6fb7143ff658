// slerp(q, r, t): the spherical interpolation of two unit quaternions along
// the shorter arc, from the angle between them and the sine.
//
// Orders, with r' = -r when dot(q, r) < 0 (exact) and r' = r otherwise:
//  - a = |r' - q| and b = |r' + q|, each as lengthOfSum below computes it:
//    the four sums and their squares exact, accumulated in a double-double,
//    and the root of that double-double (one Newton step), rounded once;
//  - theta = 2 * arcTangent2(a, b) (the doubling exact): for unit q and r',
//    a = 2 sin(theta / 2) and b = 2 cos(theta / 2), so this is the angle
//    between them in [0, pi/2], well conditioned at every angle, where the
//    arccosine of the dot product loses half its digits near 0;
//  - below theta = 2^-30 the weights are f = 1 - t (rounded) and g = t;
//    else s = sine(theta), f = sine(m) / s with m = (1 - t) * theta from the
//    exact 1 - t (TwoSum) and the exact product (Dekker), rounded once, and
//    g = sine(t * theta) / s;
//  - each component f * q + g * r', both products rounded, then their sum.
// t = 0 and t = 1 return q and r' before any of this.
//
// Error, to first order in u = 2^-53, of each component for |q| = |r| = 1
// against the exact slerp S = (sin((1 - t) T) q + sin(t T) r') / sin T, T the
// exact angle, and t in [0, 1]:
//  - a and b are within u (1 + O(u)) relative of the exact lengths (the
//    double-double sum of four positive exact squares misses by a few u^2,
//    the Newton step squares the root's error), so a / b is within 2u, and
//    theta within e(T) = 2u sin(T) / T + u relative of T (the arctangent's
//    condition number at tan(T / 2) is sin(T) / T, and its rounding u);
//  - the exact weights at theta instead of T move S by at most
//    T |dS/dT| e(T), which is at most 1.76u (the largest, near T = pi/2
//    and t = 1/2, of T |dS/dT| <= pi/4 times e(T) <= 2.27u);
//  - f * q_i: m within u relative (the one rounding), which moves its sine
//    by u m cot(m) <= u; the sine, the division and the product u each:
//    (3 + m cot m) u relative; the same for g * r'_i with t * theta;
//  - |f q_i| + |g r'_i| <= 1 for every component (the larger of
//    |f q + g r'| = 1 and |f q - g r'|, whose square is 1 - 4 f g cos T),
//    so the two products miss by at most 4u together; s's rounding (common
//    to f and g) adds u |S_i| <= u and the sum u;
// in all at most 4u + 2u + 1.76u; the three terms taken together at each T
// and t (m cot m and e(T) at the same point) are at most 7.59u on a grid of
// 400 angles in (0, pi/2] by 200 values of t, the largest near T = pi/2 and
// t = 0.55, 6u for small T. Below the threshold, sin(t T) / sin(T) is
// t (1 + (1 - t^2) T^2 / 6 + ...), within 2^-62 relative of t, and the
// double 1 - t is within u / 2 of the exact one: at most u / 2 + 2u. For
// |q| = 1 + e_q and |r| = 1 + e_r the angle moves only at second order
// (cos(theta) is cos(T) times 2 |q| |r| / (|q|^2 + |r|^2)), and the
// products carry e = max(|e_q|, |e_r|) at most, since
// |f q_i| + |g r'_i| <= 1: within 7.6u + e of the
// exact slerp of q / |q| and r / |r|, and within 8u where e <= 0.4u.
// Identical q and r' (theta = 0) take the small-angle weights: no division
// by zero.
#include "double_double.h"
#include "geometry/detail/square_root.h"
#include "geometry/quaternion.h"
#include "geometry/trigonometry.h"

namespace geometry {

namespace {

// Below this angle the weights are 1 - t and t (see above).
constexpr double smallAngle = 0x1p-30;

// The length of (a_w + b_w, a_x + b_x, a_y + b_y, a_z + b_z), within
// u (1 + O(u)) relative: each sum exact as s + se (TwoSum), its square
// s^2 + 2 s se (Dekker's product for s^2; se^2 <= u^2 s^2 left out)
// accumulated into high + low (TwoSum on the high parts), and the root of
// high + low from the root of high and one Newton step. For components of
// magnitude at most 2 (split's range). Where a product of halves underflows
// (a sum below about 2^-480) Dekker's product misses by a few units of
// 2^-1074, nothing against the square of a length above 2^-500; a length
// below that gives an angle far under 2^-30, which takes the small-angle
// weights.
double lengthOfSum(const double (&a)[4], const double (&b)[4])
{
    double high = 0.0;
    double low = 0.0;
    for (int i = 0; i < 4; ++i) {
        double sum = 0.0;
        double sumError = 0.0;
        detail::twoSum(a[i], b[i], sum, sumError);
        const detail::Split halves = detail::split(sum);
        double square = 0.0;
        double squareError = 0.0;
        detail::exactProduct(halves, halves, square, squareError);
        double total = 0.0;
        double totalError = 0.0;
        detail::twoSum(high, square, total, totalError);
        high = total;
        low = low + (totalError + (squareError + (sum + sum) * sumError));
    }
    const double root = detail::squareRoot(high);
    if (!(root > 0.0)) {
        return root;  // zero (then low is zero too), or NaN
    }
    // root^2 = square + squareError exactly, within 2u of high (Sterbenz:
    // high - square is exact); root + (high + low - root^2) / (2 root).
    const detail::Split halves = detail::split(root);
    double square = 0.0;
    double squareError = 0.0;
    detail::exactProduct(halves, halves, square, squareError);
    const double residual = ((high - square) - squareError) + low;
    return root + residual / (root + root);
}

// (1 - t) * theta rounded once: 1 - t = h + l exactly (TwoSum), h * theta
// = p + pe exactly (Dekker), then p + (pe + l * theta).
double remainingAngle(double t, double theta)
{
    double h = 0.0;
    double l = 0.0;
    detail::twoSum(1.0, -t, h, l);
    double p = 0.0;
    double pe = 0.0;
    detail::exactProduct(detail::split(h), detail::split(theta), p, pe);
    return p + (pe + l * theta);
}

}  // namespace

Quaternion slerp(const Quaternion& q, const Quaternion& r, double t)
{
    const Quaternion to = dot(q, r) < 0.0 ? -r : r;
    if (t == 0.0) {
        return q;
    }
    if (t == 1.0) {
        return to;
    }
    const double from[4] = {q.w, q.x, q.y, q.z};
    const double minusFrom[4] = {-q.w, -q.x, -q.y, -q.z};
    const double toward[4] = {to.w, to.x, to.y, to.z};
    const double apart = lengthOfSum(toward, minusFrom);
    const double together = lengthOfSum(toward, from);
    const double theta = 2.0 * arcTangent2(apart, together);
    double fromWeight = 1.0 - t;
    double toWeight = t;
    if (!(theta < smallAngle)) {
        const double s = sine(theta);
        fromWeight = sine(remainingAngle(t, theta)) / s;
        toWeight = sine(t * theta) / s;
    }
    return Quaternion(fromWeight * q.w + toWeight * to.w, fromWeight * q.x + toWeight * to.x,
                      fromWeight * q.y + toWeight * to.y, fromWeight * q.z + toWeight * to.z);
}

}  // namespace geometry
