// The arctangent's direct cases and fast path, written once over an
// arithmetic (trigonometry/arithmetic.h) and compiled twice, as the sine
// and cosine's: plain (arc_tangent.cpp) and fused (fused.cpp). Internal to
// the library.
#ifndef GEOMETRY_INVERSE_TRIGONOMETRY_FAST_PATH_H
#define GEOMETRY_INVERSE_TRIGONOMETRY_FAST_PATH_H

#include <cstdint>

#include "double_double.h"
#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "inverse_trigonometry/arc_tangent.h"
#include "inverse_trigonometry/tables.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/fast_path.h"

namespace geometry {
namespace inverse_trigonometry {

using detail::bitsOf;
using detail::exponentField;
using detail::magnitude;
using detail::powerOfTwo;

constexpr double kLargest = 0x1.fffffffffffffp1023;

GEOMETRY_DETAIL_ALWAYS_INLINE double withSign(double v, bool negative)
{
    return negative ? -v : v;
}

GEOMETRY_DETAIL_ALWAYS_INLINE bool signBit(double v)
{
    return (bitsOf(v) >> 63) != 0;
}

// The special values; false for finite nonzero y and x.
GEOMETRY_DETAIL_ALWAYS_INLINE bool directValue(double y, double x, double& result)
{
    if (y != y || x != x) {
        result = x + y;  // a NaN
        return true;
    }
    const double ay = magnitude(y);
    const double ax = magnitude(x);
    const bool yNegative = signBit(y);
    const bool xNegative = signBit(x);
    if (ay > kLargest) {
        result = withSign(ax > kLargest ? (xNegative ? tables::kThreeQuarterPi : tables::kQuarterPi) : tables::kHalfPi,
                          yNegative);
    } else if (ax > kLargest || ay == 0.0) {
        result = withSign(xNegative ? tables::kPi : 0.0, yNegative);
    } else if (ax == 0.0) {
        result = withSign(tables::kHalfPi, yNegative);
    } else {
        return false;
    }
    return true;
}

GEOMETRY_DETAIL_ALWAYS_INLINE Octant octantOf(double y, double x)
{
    const double ay = magnitude(y);
    const double ax = magnitude(x);
    const bool swapped = ay > ax;
    return {swapped ? ax : ay, swapped ? ay : ax, swapped, signBit(x)};
}

enum class Fast { kApproximated, kExactQuotient, kAccurate };

// The exponents of n and m from their fields (a subnormal's counts as
// -1023, above its own), and d = en - em: q = n / m < 2^(d + 1) always, and
// q >= 2^(d - 1) when n is normal.
//
// The fast approximation hi + lo of atan2's magnitude, base +- atan(q), for
// the octant. Its relative error is below 2^-69.5, with u = 2^-53:
//
// - Scaling both by 2^-em (and 2^-100 first above 2^1000) is exact: m comes
//   into [1, 2) and n, where d >= -80, to at least 2^-81. Below d = -80 (not
//   the first octant, which the exact quotient's path has taken) n is taken
//   as 0: atan q < 2^-79 against a result of at least pi/4, a relative
//   2^-79.6.
// - q = qh + ql: qh = n / m rounded, n - qh m exact (p = qh m rounded lies
//   within a factor 2 of n, Sterbenz; the remainder of a rounded quotient is
//   a double), ql its quotient by m rounded: |ql| <= u qh, so within
//   u^2 q of q.
// - c = i / 256, i = round(256 qh) <= 256 (halves up): |qh - c| <= 2^-9, so
//   qh - c is exact (Sterbenz, c >= 2^-8) and q - c = nh + nl exactly
//   (TwoSum). 1 + q c: c qh exact (Dekker), 1 + p2 exact (Fast2Sum, p2 <= 1),
//   the three roundings of the rest (c ql, e2 + it, d1 + that, each below
//   u^2, 2 u^2, 4 u^2) within 7 u^2 of it, which is at least 1.
// - t = th + tl: th = nh / dh rounded, nh - th dh exact as above, and the
//   four roundings of tl = ((rho + nl) - th dl) / dh, of terms below 4u |th|
//   and 2u |th| (dl <= 2u), with dh in place of dh + dl: within 24 u^2 |t|.
//   With the denominator's 7 u^2 and q's error (dt/dq = (1 + c^2) / (1 +
//   q c)^2 <= 2): |t~ - t| <= 31 u^2 |t| + 2 u^2; for i = 0 the quotient is
//   q itself, t~ = qh + ql. |t| <= 2^-8.999.
// - atan t~ = th + th f(th^2) + tl (1 - th^2) + O(tl th^4), f(w) = -w/3 +
//   w^2/5 - w^3/7 + ...: the terms from t^9/9 on are below 2^-75.1 |t|
//   (t^8 / 9 <= 2^-71.99 / 9), and tl th^4 below 2^-89 |t|.
// - P = z (S0 + z (S1 + z S2)), z = th^2 rounded, S the nearest doubles to
//   -1/3, 1/5, -1/7: |S0 + 1/3| <= 2^-55 (a relative 0.75 u), the inner
//   roundings of terms below 2^-20.3 and 0.2, so S0 + ... within 1.751 u of
//   its value, which is at least 0.3333; with z's and the last rounding,
//   P within 3.752 u |P| <= 2^-70.66 of f(th^2) (|P| <= 2^-19.57). th P
//   rounds within 2^-72.57 |t|, small = (tl - tl z) + th P within 2^-72.56
//   |t| (the rest below 2^-106 |t|). So th + small is within 2^-70.04 |t|
//   of atan t~, and of atan t with 2^-75.1 |t| and t's error.
// - With the table's atan c = Ah + Al (2^-106 relative): s + se = Ah + th
//   exactly (TwoSum), tail = se + (Al + small) in two roundings, below
//   2^-72.56 |t| each (and 2^-105 |s|); Fast2Sum exact. Where i >= 1,
//   atan q >= 2^-9 (1 - 2^-17) >= |t| / 1.0007, so the sum, 2^-70.04 +
//   2 * 2^-72.56 + 2^-75.1 of |t| and 2^-95.9 from t's error, is below
//   2^-69.57 of the result; for i = 0 (no table, tail = small) 2^-70.0.
// - The base B = pi/2 or pi (2^-107 relative) plus or minus v = vh + vl:
//   TwoSum, then two roundings below 8 u^2 of the result, which is at
//   least v and B / 2, so v's relative error stays 2^-69.57 of it.
//
// The fused arithmetic computes the same exact products (one multiply and
// one fused multiply-add each; the zero signs they may differ in reach only
// sums with nonzero terms) and fuses the two Horner steps of P and th P +
// (tl - tl z): each fused a b + c rounds once, within u |a b + c| <=
// u (|a b| + |c|), where the plain order rounds the product and the sum, so
// every term of the proof above is at most what it was.
//
// In all, below 2^-69.56: the rounding test uses 2^-69
// (arc_tangent_paths::kFastErrorBound), the margin covering |hi| in place of
// the exact magnitude. No operand reaches split's limit of 2^996 (all are
// below 2), and no product of halves comes near 2^-1022 (the smallest
// operand is t, at least 2^-81 for i = 0; for i >= 1 at least 2^-130 or 0).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE Fast fastMagnitude(const Octant& octant, double& hi, double& lo)
{
    int em = exponentField(bitsOf(octant.m)) - 1023;
    const int d = exponentField(bitsOf(octant.n)) - 1023 - em;
    if (!octant.swapped && !octant.xNegative && d <= -64) {
        return Fast::kExactQuotient;
    }
    if (em < -1000) {
        return Fast::kAccurate;
    }
    double n = d < -80 ? 0.0 : octant.n;
    double m = octant.m;
    if (em > 1000) {
        n *= 0x1p-100;
        m *= 0x1p-100;
        em -= 100;
    }
    const double scale = powerOfTwo(-em);
    n *= scale;
    m *= scale;

    // q = qh + ql.
    const double qh = n / m;
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(qh), Arithmetic::factor(m), p, e);
    const double ql = ((n - p) - e) / m;

    // t = (q - c) / (1 + q c).
    const int i = (static_cast<int>(qh * 512.0) + 1) >> 1;  // round(256 qh), exactly
    const double c = static_cast<double>(i) * 0x1p-8;
    double nh = 0.0;
    double nl = 0.0;
    detail::twoSum(qh - c, ql, nh, nl);
    double p2 = 0.0;
    double e2 = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(c), Arithmetic::factor(qh), p2, e2);
    double d0 = 0.0;
    double d1 = 0.0;
    detail::fastTwoSum(1.0, p2, d0, d1);
    double dh = 0.0;
    double dl = 0.0;
    detail::fastTwoSum(d0, d1 + (e2 + c * ql), dh, dl);
    const double th = nh / dh;
    double p3 = 0.0;
    double e3 = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(th), Arithmetic::factor(dh), p3, e3);
    const double rho = (nh - p3) - e3;
    const double tl = ((rho + nl) - th * dl) / dh;

    // atan t = th + small, and atan c + atan t = vh + vl.
    const double z = th * th;
    const double poly =
        z * Arithmetic::multiplyAdd(z, Arithmetic::multiplyAdd(z, tables::kSeries[2], tables::kSeries[1]),
                                    tables::kSeries[0]);
    const double small = Arithmetic::multiplyAdd(th, poly, tl - tl * z);
    const double* row = tables::kArcTangentSteps[i];
    double s = 0.0;
    double se = 0.0;
    detail::twoSum(row[0], th, s, se);
    double vh = 0.0;
    double vl = 0.0;
    detail::fastTwoSum(s, se + (row[1] + small), vh, vl);
    if (!octant.swapped && !octant.xNegative) {
        hi = vh;
        lo = vl;
        return Fast::kApproximated;
    }

    // base +- (vh + vl).
    const bool add = octant.swapped && octant.xNegative;
    const double baseHigh = octant.swapped ? tables::kHalfPi : tables::kPi;
    const double baseLow = octant.swapped ? tables::kHalfPiLow : tables::kPiLow;
    const double sh = add ? vh : -vh;
    const double sl = add ? vl : -vl;
    double s2 = 0.0;
    double e4 = 0.0;
    detail::twoSum(baseHigh, sh, s2, e4);
    detail::fastTwoSum(s2, e4 + (baseLow + sl), hi, lo);
    return Fast::kApproximated;
}

// The fast path alone (arc_tangent_paths::fastArcTangent2).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastArcTangent2With(double y, double x, double& hi, double& lo)
{
    double result = 0.0;
    if (directValue(y, x, result)) {
        return false;
    }
    return fastMagnitude<Arithmetic>(octantOf(y, x), hi, lo) == Fast::kApproximated;
}

// arcTangent2 and the path that gave it.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double arcTangent2With(double y, double x, int& path)
{
    double result = 0.0;
    if (directValue(y, x, result)) {
        path = arc_tangent_paths::kDirect;
        return result;
    }
    const Octant octant = octantOf(y, x);
    const bool negative = signBit(y);
    double hi = 0.0;
    double lo = 0.0;
    const Fast fast = fastMagnitude<Arithmetic>(octant, hi, lo);
    if (fast == Fast::kExactQuotient) {
        path = arc_tangent_paths::kExactQuotient;
        return withSign(arcTangentOfTinyQuotient(octant.n, octant.m), negative);
    }
    if (fast == Fast::kApproximated &&
        trigonometry::roundingIsSettledWithin(hi, lo, arc_tangent_paths::kFastErrorBound)) {
        path = arc_tangent_paths::kFast;
        return withSign(hi, negative);
    }
    path = arc_tangent_paths::kAccurate + accurateValue(octant, result);
    return withSign(result, negative);
}

}  // namespace inverse_trigonometry
}  // namespace geometry

#endif  // GEOMETRY_INVERSE_TRIGONOMETRY_FAST_PATH_H
