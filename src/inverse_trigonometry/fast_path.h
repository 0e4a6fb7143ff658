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
#include "geometry/detail/square_root.h"
#include "inverse_trigonometry/arc_sine_tables.h"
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

// atan c + atan t = vh + vl for t = th + tl, |t| <= 2^-8.999 and |tl| <=
// 6 u |th|, with atan c = row[0] + row[1] from a table: the series atan t =
// th + th P + tl (1 - th^2), P = z (S0 + z (S1 + z S2)), z = th^2, and the
// table's sum, whose error is counted in fastMagnitude (below) in units of
// |t|: th + small within 2^-70.04 |t| of atan t, the sum's two roundings
// below 2^-72.56 |t| each (and 2^-105 |s|), Fast2Sum exact.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void seriesAndStep(double th, double tl, const double* row, double& vh, double& vl)
{
    const double z = th * th;
    const double poly =
        z * Arithmetic::multiplyAdd(z, Arithmetic::multiplyAdd(z, tables::kSeries[2], tables::kSeries[1]),
                                    tables::kSeries[0]);
    const double small = Arithmetic::multiplyAdd(th, poly, tl - tl * z);
    double s = 0.0;
    double se = 0.0;
    detail::twoSum(row[0], th, s, se);
    detail::fastTwoSum(s, se + (row[1] + small), vh, vl);
}

// n - q d exactly, where the caller knows it to be a double (the remainder
// of the rounded quotient q = n / d): one fused multiply-add, rounding once,
// in the fused arithmetic; Dekker's exact product, n - p exact by Sterbenz
// (p is within a factor 2 of n), and the error term subtracted, in the plain
// one. The same value either way.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double quotientRemainder(double n, double q, double d)
{
    if constexpr (Arithmetic::kFused) {
        return Arithmetic::multiplyAdd(-q, d, n);
    }
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(q), Arithmetic::factor(d), p, e);
    return (n - p) - e;
}

// t = n over d0 + dl as th + tl: th = n / d0 rounded, and tl = (rho - th
// dl) (1 / d0) with rho = n - th d0 exactly (quotientRemainder) and the
// reciprocal computed beside th, so that tl waits for one division only.
// For |dl| <= 2 u d0 (u = 2^-53): |rho| <= u |th| d0, so the four roundings
// of tl, of terms below 3.01 u |th|, the dropped terms of the quotient
// beyond the first order in dl / d0 (below 4.1 u^2 |t|) and the one below
// 2 u^3 leave th + tl within 15.2 u^2 |t| of t, with |tl| <= 3.02 u |th|.
// (rho's terms stay far above 2^-1022 where |n| >= 2^-130.)
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void reducedQuotient(double n, double d0, double dl, double& th, double& tl)
{
    th = n / d0;
    const double inverse = 1.0 / d0;  // beside th, not after it
    tl = Arithmetic::multiplyAdd(-th, dl, quotientRemainder<Arithmetic>(n, th, d0)) * inverse;
}

// The table point for 0 <= v < 16: v rounded to 9 significant bits, halves
// up, 2^e (1 + k / 256), whose arctangent is row 1 + 256 (e + 9) + k of
// kArcTangentPoints; 0 and row 0 below 2^-9. So |v - c| <= 2^(e - 9) for v
// in [2^e, 2^(e+1)), and c is within a factor 2 of v (or 0).
GEOMETRY_DETAIL_ALWAYS_INLINE const double* tablePoint(double v, double& c)
{
    const std::uint64_t rounded = (bitsOf(v) + (std::uint64_t{1} << 43)) >> 44;
    const bool tiny = v < 0x1p-9;
    c = tiny ? 0.0 : detail::fromBits(rounded << 44);
    return tables::kArcTangentPoints[tiny ? 0 : rounded - (bitsOf(0x1p-9) >> 44) + 1];
}

// The exponents of n and m from their fields (a subnormal's counts as
// -1023, above its own), and d = en - em: q = n / m < 2^(d + 1) always, and
// q >= 2^(d - 1) when n is normal.
//
// The fast approximation hi + lo of atan2's magnitude, base +- atan(q), for
// the octant, with two divisions in sequence (the quotient for the table
// point, then t) and the reciprocal beside the second. Its relative error is
// below 2^-69.99, with u = 2^-53:
//
// - Scaling both by 2^-em (and 2^-100 first above 2^1000) is exact: m comes
//   into [1, 2) and n, where d >= -80, to at least 2^-81. Below d = -80 (not
//   the first octant, which the exact quotient's path has taken) n is taken
//   as 0: atan q < 2^-79 against a result of at least pi/4, a relative
//   2^-79.6.
// - The table point c for qh = n / m rounded (tablePoint): atan q = atan c
//   + atan t with t = (q - c) / (1 + q c) = (n - c m) / (m + c n) exactly,
//   so qh's rounding only chooses c. For qh in [2^e, 2^(e+1)) (e <= -1, or
//   qh = 1 = c), |q - c| <= 2^(e - 9) + u q, so |t| <= 2^-9 q (1 + 2^-43),
//   at most 2^-8.65 of atan q >= pi/4 q; below 2^-9, c = 0 and t = q <=
//   2^-8.999.
// - nc = n - c m exactly: c m = p1 + e1 exactly, n - p1 exact (Sterbenz: c
//   is within 2^-8.99 of q, relatively), and n - c m is a double, so the
//   subtraction of e1 is exact too: with 2^ec the power of two at or below
//   c, c is a multiple of 2^(ec - 8), m in [1, 2) of 2^-52 and n (at least
//   q, so at least 2^(ec - 1)) of 2^(ec - 53), so n - c m is a multiple of
//   2^(ec - 60) below 2^(ec - 8) (1 + 2^-43) in magnitude. d0 + d1 = m +
//   p2 exactly (Fast2Sum: p2 = c n rounded, at most m, since c <= 1 and n
//   <= m), dl = d1 + e2 rounded: |dl| <= 2 u d0 and d0 + dl within 2 u^2 of
//   D = m + c n, relatively. (For c = 0 all of it is exact: nc = n, d0 = m,
//   dl = 0.) The products' factors stay above 2^-9 and below 2 (or are 0),
//   so no half's product comes near 2^-1022.
// - t = th + tl (reducedQuotient): within 15.2 u^2 |t| of nc / (d0 + dl),
//   with D's 2 u^2: |t~ - t| <= 17.3 u^2 |t|, |tl| <= 3.02 u |th|.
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
//   of atan t~, and of atan t with 2^-75.1 |t| and t's error (2^-101.9 |t|).
// - With the table's atan c = Ah + Al (2^-106 relative): s + se = Ah + th
//   exactly (TwoSum), tail = se + (Al + small) in two roundings, below
//   2^-72.56 |t| each (and 2^-105 |s|); Fast2Sum exact. Where c != 0, |t|
//   is at most 2^-8.65 of atan q, so the sum, 2^-70.04 + 2 * 2^-72.56 +
//   2^-75.1 of |t|, is below 2^-78 of the result, with the table's and the
//   sum's 2^-105 below 2^-104; for c = 0 (no table, tail = small) 2^-70.0.
// - The base B = pi/2 or pi (2^-107 relative) plus or minus v = vh + vl:
//   TwoSum, then two roundings below 8 u^2 of the result, which is at
//   least v and B / 2, so v's relative error stays 2^-70.0 of it.
//
// The fused arithmetic computes the same exact products (one multiply and
// one fused multiply-add each; the zero signs they may differ in reach only
// sums with nonzero terms) and fuses the two Horner steps of P and th P +
// (tl - tl z): each fused a b + c rounds once, within u |a b + c| <=
// u (|a b| + |c|), where the plain order rounds the product and the sum, so
// every term of the proof above is at most what it was.
//
// In all, below 2^-69.99: the rounding test uses 2^-69
// (arc_tangent_paths::kFastErrorBound), the margin covering |hi| in place of
// the exact magnitude. No operand reaches split's limit of 2^996 (all are
// below 2), and no product of halves comes near 2^-1022 (the smallest
// operand is t, at least 2^-81 for c = 0; otherwise at least 2^-130 or 0).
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
    // The table point c for q = n / m, from the quotient of the operands as
    // given, so that the division need not wait for the scaling: it is the
    // same rounded quotient as the scaled operands' (the exact ratio is the
    // same and at least 2^-81, a normal number), and below d = -80, where n
    // is taken as 0 below, q < 2^-79 gives c = 0 either way.
    double c = 0.0;
    const double* row = tablePoint(octant.n / octant.m, c);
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

    // t = (n - c m) / (m + c n).
    double p1 = 0.0;
    double e1 = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(c), Arithmetic::factor(m), p1, e1);
    const double nc = (n - p1) - e1;  // n - c m, exactly
    double p2 = 0.0;
    double e2 = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(c), Arithmetic::factor(n), p2, e2);
    double d0 = 0.0;
    double d1 = 0.0;
    detail::fastTwoSum(m, p2, d0, d1);
    double th = 0.0;
    double tl = 0.0;
    reducedQuotient<Arithmetic>(nc, d0, d1 + e2, th, tl);
    double vh = 0.0;
    double vl = 0.0;
    seriesAndStep<Arithmetic>(th, tl, row, vh, vl);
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

// arcTangent's own fast path, for 2^-27 <= |x| < 16 (false elsewhere):
// |atan x| = hi + lo with one division, where arcTangent2(x, 1) would take
// the quotient x / 1 or 1 / x first. atan |x| = atan c + atan t with t =
// (|x| - c) / (1 + |x| c) for the table point c = |x| rounded to 9
// significant bits, halves up, 2^e (1 + k / 256) (kArcTangentPoints), or
// c = 0 below 2^-9. Relative error, u = 2^-53:
//
// - n = |x| - c is exact: c = 0, or c within a factor 2 of |x| (Sterbenz).
//   For |x| in [2^e, 2^(e+1)), |n| <= 2^(e - 9): below 1, |t| <= |n| <=
//   2^-9 |x|, at most 2^-8.65 of atan |x| >= pi/4 |x|; from 1, 1 + |x| c >=
//   2^(2e), so |t| <= 2^(-e - 9) <= 2^-9 against atan |x| >= pi/4. Below
//   2^-9, t = |x| <= 2^-9.
// - D = 1 + |x| c: the exact product p + e, 1 + p = d0 + d1 (Fast2Sum, the
//   larger of 1 and p first), dl = d1 + e rounded: |dl| <= 2 u d0 and d0 +
//   dl within 2 u^2 of D, relatively (d0 is left unnormalized: the division
//   need not wait for the sum of the low parts).
// - t = th + tl (reducedQuotient; |n| >= ulp|x| >= 2^-79 or n = 0): within
//   15.2 u^2 |t| of n / (d0 + dl), so within 17.3 u^2 |t| of t, and |tl| <=
//   3.02 u |th|; for c = 0, t = |x| exactly (th = |x|, tl = 0).
// - The series and the table's sum (seriesAndStep) as counted in
//   fastMagnitude, in units of |t|: for c = 0 (no table) the bound there
//   for c = 0, 2^-70.0 of the result; elsewhere (2^-70.04 + 2 * 2^-72.56 +
//   2^-75.1) |t| plus t's own error and the table's 2^-106 and 2^-105, with
//   |t| at most 2^-8.65 of the result: below 2^-77.
//
// The fused arithmetic: the same exact products, and seriesAndStep's
// fused steps as in fastMagnitude. The rounding test uses kFastErrorBound,
// 2^-69.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastArcTangent(double x, double& hi, double& lo)
{
    // 2^-27 <= |x| < 16 in one unsigned comparison of |x|'s bits (they order
    // as the values, NaN's above infinity's).
    const std::uint64_t lowest = 0x3e40000000000000U;  // 2^-27
    if ((bitsOf(x) & ~detail::signBit) - lowest >= 0x4030000000000000U - lowest) {
        return false;
    }
    const double ax = magnitude(x);
    double c = 0.0;
    const double* row = tablePoint(ax, c);
    const double n = ax - c;
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(ax), Arithmetic::factor(c), p, e);
    double d0 = 0.0;
    double d1 = 0.0;
    detail::fastTwoSum(p > 1.0 ? p : 1.0, p > 1.0 ? 1.0 : p, d0, d1);  // 1 + p, the larger first
    double th = 0.0;
    double tl = 0.0;
    reducedQuotient<Arithmetic>(n, d0, d1 + e, th, tl);
    seriesAndStep<Arithmetic>(th, tl, row, hi, lo);
    return true;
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

// arcTangent and the path that gave it: x itself below 2^-27 (the public
// function's reason), the fast path above, and arcTangent2(x, 1) from 16
// on and for NaN and the infinities.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double arcTangentWith(double x, int& path)
{
    double hi = 0.0;
    double lo = 0.0;
    if (!fastArcTangent<Arithmetic>(x, hi, lo)) {
        if (magnitude(x) < 0x1p-27) {
            path = arc_tangent_paths::kDirect;
            return x;
        }
        return arcTangent2With<Arithmetic>(x, 1.0, path);
    }
    const bool negative = signBit(x);
    if (trigonometry::roundingIsSettledWithin(hi, lo, arc_tangent_paths::kFastErrorBound)) {
        path = arc_tangent_paths::kFast;
        return withSign(hi, negative);
    }
    double result = 0.0;
    path = arc_tangent_paths::kAccurate + accurateValue(octantOf(x, 1.0), result);
    return withSign(result, negative);
}

// z - r^2 exactly, where the caller knows it to be a double (the remainder
// of the correctly rounded root r of z): one fused multiply-add in the fused
// arithmetic; Dekker's exact square, z - p exact by Sterbenz (p is within a
// factor 2 of z) and the error term subtracted, in the plain one. The same
// value either way.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double rootRemainder(double z, double r)
{
    if constexpr (Arithmetic::kFused) {
        return Arithmetic::multiplyAdd(-r, r, z);
    }
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(r), Arithmetic::factor(r), p, e);
    return (z - p) - e;
}

// The fast path. Below K (the double nearest 1/sqrt 2, above it), asin |x|
// = V and acos x = pi/2 -+ V (the sign of x) with V = asin |x| from a Taylor
// row of asin (taylorArcSine); above K, asin |x| = pi/2 - 2 V and acos x = 2
// V or pi - 2 V (x > K or x < -K) with V = asin sqrt z = sqrt(z) F(z), z =
// (1 - |x|) / 2, from a row of F (rootArcSine).
//
// taylorArcSine: V for |x| <= K (arcSine, the caller puts the sign back),
// or B + g (V - A0) (arcCosine, g = -+1 the opposite of x's sign) with B =
// pi/2 + g A0 from the base table (arc_sine_tables.h, kArcCosineBases: row
// j holds pi/2 - A0 and pi/2 + A0 as hi + lo, within 2^-106 of
// themselves), a = |x|, from the Taylor row of the point c = j / 512
// nearest a (j <= 362; tables.h, kArcSineTaylor), A0 = asin c. Error,
// relative, u = 2^-53:
//
// - j = round(512 a) (ties to even: 512 a + 1.5 2^52 rounds to an integer,
//   its last bits j; 512 a is exact, so the multiply-add rounds once in
//   either arithmetic) and d = a - c exactly (a - j 2^-9, j 2^-9 exact): c
//   is a multiple of 2^-9 and so of the gap of a >= 2^-10 (j >= 1), and
//   |d| <= 2^-10 is below 2^53 gaps; for j = 0, d = a.
// - asin(c + d) = A0 + A1 d + d^2 Q(d) + R. p + e = A1h d exactly (the fused
//   product, or Dekker's: A1h d is 0 or at least 2^-62 for j >= 1, far from
//   underflow; for j = 0, A1h = 1 and A1l = 0, and a product by 1 is exact
//   in both arithmetics). q = ((A2 + d A3) + d2 (A4 + d A5)) + d4 ((A6 + d
//   A7) + d2 A8) (Estrin's order: two steps after the pairs, not three),
//   d2 = d^2 and d4 = d2^2 rounded, and tail = d2 q + (A1l d + e). The
//   generator (tools/generate_inverse_trigonometry_tables.py,
//   taylor_row_bounds) bounds, row by row with |d| at 2^-10, the distance
//   of A0h + A0l + p + tail from asin(c + d) (the truncation after d^8, the
//   stored coefficients' errors and every rounding of the plain order,
//   which the fused one, rounding fewer times, stays within) by 2^-69.94 of
//   it, and |tail| by 2^-19.65 of it. On row 0 with an arcCosine's tiny |x|
//   the terms of degree 3 and up may underflow: absolute errors below
//   2^-1070, nothing against a result near pi/2.
// - arcSine: B = A0h + A0l from the row (the generator's bound counts its
//   error). arcCosine: B = Bh + Bl from the base table, so the row's A0h +
//   A0l is not used: with exact A0 the bound above holds (its term for the
//   stored A0 is dropped), and |B - Bh - Bl| <= 2^-106 B <= 2^-104.4 of the
//   result (B <= 2.36, the result at least pi/4 - 2^-53).
// - Bh + g p = r0 + r1 by Fast2Sum, exact: |p| <= A1h 2^-10 (1 + u) < 2^-9
//   (A1h <= 1.4142), below Bh >= 0.785 (arcCosine: pi/2 - asin(362 / 512))
//   and below A0h >= c >= 2^-9 where j >= 1 (arcSine); for j = 0, A0h = 0.
//   lo = r1 + (Bl + g tail) in two roundings below 2 u |tail| + 4 u^2
//   |result| (|r1|, |Bl| <= u of the result): 2^-71.65 V + 2^-104. Fast2Sum
//   exact (|r0| is far above the rest).
// - V is at most the result (1.0001 of it for arcCosine, where the result
//   is pi/2 -+ V >= pi/4 - 2^-53 and V <= pi/4 + 2^-53), so the result is
//   within 2^-69.94 + 2^-71.65 + 2^-104.4 + 2^-104 <= 2^-69.55 of |hi +
//   lo|. The rounding test uses kFastErrorBound, 2^-69.
template <class Arithmetic, bool kCosine>
GEOMETRY_DETAIL_ALWAYS_INLINE void taylorArcSine(double a, bool negative, double& hi, double& lo)
{
    // 512 a is exact, so the fused and the plain multiply-add round the same
    // sum once; so is j 2^-9 and d = a - j 2^-9.
    const double shifted = Arithmetic::multiplyAdd(a, 512.0, 0x1.8p52);  // 1.5 2^52 + j, j = round(512 a)
    const std::uint64_t j = detail::bitsOf(shifted) & 0x1ffU;            // j <= 362
    const double* row = tables::kArcSineTaylor[j];
    const double d = Arithmetic::multiplyAdd(shifted - 0x1.8p52, -0x1p-9, a);
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(row[2]), Arithmetic::factor(d), p, e);
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double q01 = Arithmetic::multiplyAdd(d, row[5], row[4]);
    const double q23 = Arithmetic::multiplyAdd(d, row[7], row[6]);
    const double q45 = Arithmetic::multiplyAdd(d, row[9], row[8]);
    const double q =
        Arithmetic::multiplyAdd(d4, Arithmetic::multiplyAdd(d2, row[10], q45), Arithmetic::multiplyAdd(d2, q23, q01));
    double tail = Arithmetic::multiplyAdd(d2, q, Arithmetic::multiplyAdd(row[3], d, e));
    // B from the base table (arcCosine: pi/2 - A0 for x > 0, pi/2 + A0 for
    // x < 0) or A0 itself (arcSine); the branch on the sign measured faster
    // than multiplying d by g.
    const double* base = row;
    if (kCosine) {
        base = tables::kArcCosineBases[j] + (negative ? 2 : 0);
        if (!negative) {
            p = -p;
            tail = -tail;
        }
    }
    double r0 = 0.0;
    double r1 = 0.0;
    detail::fastTwoSum(base[0], p, r0, r1);
    detail::fastTwoSum(r0, r1 + (base[1] + tail), hi, lo);
}

// rootArcSine: T + g 2 V for |x| > K, scale = 2 g, V = asin sqrt z, z = (1
// - |x|) / 2 in [2^-54, 0.14645) (the caller's multiply-add: 1 - |x| is
// exact by Sterbenz and so is the halving, 1 - |x| >= 2^-53; |x| / 2 is
// exact, so both arithmetics round the exact z once); T = pi/2, g = -1 for
// arcSine; T = 0, g = 1 (x > K) and T = pi, g = -1 (x < -K) for arcCosine.
// V = sqrt(z) F(z) with F(z) = asin(sqrt z) / sqrt z = 1 + z/6 + 3 z^2 / 40
// + ..., analytic in z (radius 1), from the row of z0 = k / 512 nearest z
// (k <= 75; arc_sine_tables.h, kArcSineRootRows), which is read and
// evaluated while the root is computed: the root is needed only for the
// product at the end. Error, relative, u = 2^-53:
//
// - k and dz = z - z0 as j and d in taylorArcSine: exact, |dz| <= 2^-10.
// - S = sh + sl: sh the correctly rounded root of z (the instruction), rho
//   = z - sh^2 exactly (rootRemainder), |rho| <= 2.0001 u sh^2; sl = rho (sh
//   (1/2 / z)) with the reciprocal computed beside the root: sh / (2 z) =
//   (1 / (2 sh)) / (1 + rho / sh^2) is within 2.0002 u of 1 / (2 sh), and
//   the three roundings add 3 u, so sl is within 5.002 u of rho / (2 sh) <=
//   1.00005 u sh; with the dropped terms of sqrt z = sh + rho / (2 sh) -
//   ... (below u^2 sh / 2), S is within 5.51 u^2 sh of sqrt z (2^-103.5),
//   and |sl| <= 1.0001 u sh.
// - W = F(z): p + e = F1h dz exactly (as A1h d), tail = d2 q + (F1l dz + e)
//   with q = ((F2 + dz F3) + d2 (F4 + dz F5)) + d4 (F6 + dz F7). The
//   generator (root_row_bounds) bounds the distance of F0h + F0l + p + tail
//   from F(z) by 2^-73.56 F, and |tail| by 2^-23.33 F (F >= 1). w0 + w1 =
//   F0h + p by Fast2Sum, exact (F0h >= 1 > |p|); wl = (w1 + F0l) + tail in
//   two roundings: |w1|, |F0l| <= 2^-53 (w0 < 2), so below 2^-105 and
//   2^-76.3 F. So w0 + wl is within 2^-73.53 F of F, with |wl| <= 2^-23.32
//   F.
// - S W = v0 + v1 + (sl w0 + sh wl) + sl wl, v0 + v1 = sh w0 exactly (the
//   fused product, or Dekker's: sh >= 2^-27 and w0 >= 1, far from
//   underflow); sl wl, left out, is below 1.0001 u sh 2^-23.32 F: 2^-76.3 V.
// - T + scale v0 = r0 + r1 by Fast2Sum, exact: |scale v0| <= 2 V (1 + 2^-50)
//   < 0.7854 against pi/2 or pi, or T = 0, where the sums with T and Tl
//   are left out (kBased false: Fast2Sum(0, b) is b and 0, the same bits).
//   early = r1 + (Tl + scale (sl w0 + v1)): its roundings, of terms below u
//   of the result and 2.0002 u V, below 2^-103 of the result each (three at
//   most). lo = scale sh wl +
//   early in one fused or two plain roundings: below 2 u sh |wl| <= 2^-75.32
//   (2 V) and u |lo| <= 2^-76.3 of the result. Fast2Sum exact (|r0| is far
//   above the rest).
// - 2 V is at most the result: 2 V < 2 asin(sin(pi/8)) = pi/4 against pi/2
//   - 2 V or pi - 2 V, and the result itself for T = 0. So the result is
//   within 2^-73.53 + 2^-103.5 + 2^-76.3 + 2^-75.32 + 2^-76.3 + 3 2^-103 <=
//   2^-72.75 of |hi + lo|, far inside the rounding test's 2^-69.
//
// The fused arithmetic computes the same exact products and rounds each
// multiply-add once where the plain order rounds twice, within u (|a b| +
// |c|): every term above is at most what it was.
template <class Arithmetic, bool kBased>
GEOMETRY_DETAIL_ALWAYS_INLINE void rootArcSine(double z, double baseHigh, double baseLow, double scale, double& hi,
                                               double& lo)
{
    // 512 z is exact, so the fused and the plain multiply-add round the same
    // sum once; so is k 2^-9 and dz = z - k 2^-9.
    const double shifted = Arithmetic::multiplyAdd(z, 512.0, 0x1.8p52);             // 1.5 2^52 + k, k = round(512 z)
    const double* row = tables::kArcSineRootRows[detail::bitsOf(shifted) & 0x7fU];  // k <= 75
    const double dz = Arithmetic::multiplyAdd(shifted - 0x1.8p52, -0x1p-9, z);
    const double sh = detail::squareRoot(z);
    const double inverse = 0.5 / z;  // beside the root, not after it
    const double sl = rootRemainder<Arithmetic>(z, sh) * (sh * inverse);
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(row[2]), Arithmetic::factor(dz), p, e);
    const double d2 = dz * dz;
    const double d4 = d2 * d2;
    const double q01 = Arithmetic::multiplyAdd(dz, row[5], row[4]);
    const double q23 = Arithmetic::multiplyAdd(dz, row[7], row[6]);
    const double q45 = Arithmetic::multiplyAdd(dz, row[9], row[8]);
    const double q = Arithmetic::multiplyAdd(d4, q45, Arithmetic::multiplyAdd(d2, q23, q01));
    const double tail = Arithmetic::multiplyAdd(d2, q, Arithmetic::multiplyAdd(row[3], dz, e));
    double w0 = 0.0;
    double w1 = 0.0;
    detail::fastTwoSum(row[0], p, w0, w1);
    const double wl = (w1 + row[1]) + tail;
    double v0 = 0.0;
    double v1 = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(sh), Arithmetic::factor(w0), v0, v1);
    if (!kBased) {  // T = 0: r0 = scale v0 and r1 = 0
        const double early = scale * Arithmetic::multiplyAdd(sl, w0, v1);
        detail::fastTwoSum(scale * v0, Arithmetic::multiplyAdd(scale * sh, wl, early), hi, lo);
        return;
    }
    double r0 = 0.0;
    double r1 = 0.0;
    detail::fastTwoSum(baseHigh, scale * v0, r0, r1);
    const double early = r1 + (baseLow + scale * Arithmetic::multiplyAdd(sl, w0, v1));
    detail::fastTwoSum(r0, Arithmetic::multiplyAdd(scale * sh, wl, early), hi, lo);
}

// |x| in the floating-point registers, one mask of the instruction (never a
// call): x is hidden first, so that the compiler cannot reuse the integer
// mask of its bits that the direct cases computed, which would take |x|
// from the integer registers on the fast path's first step.
GEOMETRY_DETAIL_ALWAYS_INLINE double absoluteValue(double x)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_fabs(detail::hide(x));
#else
    return magnitude(x);
#endif
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastArcSine(double x, bool cosine, double& hi, double& lo)
{
    const double ax = absoluteValue(x);
    const bool negative = signBit(x);
    if (ax <= 0x1.6a09e667f3bcdp-1) {  // K, the double nearest 1/sqrt 2
        if (cosine) {
            taylorArcSine<Arithmetic, true>(ax, negative, hi, lo);
        } else {
            taylorArcSine<Arithmetic, false>(ax, negative, hi, lo);
        }
        return true;
    }
    const double z = Arithmetic::multiplyAdd(ax, -0.5, 0.5);  // (1 - |x|) / 2, exact
    if (!cosine) {
        rootArcSine<Arithmetic, true>(z, tables::kHalfPi, tables::kHalfPiLow, -2.0, hi, lo);
    } else if (negative) {
        rootArcSine<Arithmetic, true>(z, tables::kPi, tables::kPiLow, -2.0, hi, lo);
    } else {
        rootArcSine<Arithmetic, false>(z, 0.0, 0.0, 2.0, hi, lo);
    }
    return true;
}

// True for the direct cases of arcSine (cosine false) and arcCosine, with
// their value in result.
GEOMETRY_DETAIL_ALWAYS_INLINE bool directArcSine(double x, bool cosine, double& result)
{
    // The usual case first, in one unsigned comparison of |x|'s bits (they
    // order as the values, NaN's above infinity's): 2^-26 <= |x| < 1 for
    // arcSine, 0 < |x| < 1 for arcCosine.
    const std::uint64_t lowest = cosine ? 1U : 0x3e50000000000000U;  // the smallest subnormal, 2^-26
    if ((detail::bitsOf(x) & ~detail::signBit) - lowest < 0x3ff0000000000000U - lowest) {
        return false;
    }
    const double ax = magnitude(x);
    const bool negative = signBit(x);
    if (!(ax <= 1.0)) {
        result = (x - x) / (x - x);  // NaN, for NaN and |x| > 1
    } else if (ax == 1.0) {
        result = cosine ? (negative ? tables::kPi : 0.0) : withSign(tables::kHalfPi, negative);
    } else if (cosine ? ax == 0.0 : ax < 0x1p-26) {
        result = cosine ? tables::kHalfPi : x;
    } else {
        return false;
    }
    return true;
}

// The accurate path of arcSine (cosine false) or arcCosine, its sign put
// back, and the level that settled it, out of line and returned in
// registers: the caller then keeps no stack frame for the accurate path's
// result, which about 1 in 45,000 arguments reaches. Not marked cold: GCC
// would split the caller's unlikely part into a function of its own, and a
// fused entry's part without fused instructions fails the library's check.
struct SignedAccurate {
    double value;
    int level;
};

#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
inline SignedAccurate
accurateArcSineOutOfLine(double x, bool cosine)
{
    double result = 0.0;
    const int level = accurateValueFromSine(x, cosine, result);
    return {withSign(result, !cosine && signBit(x)), level};
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double arcSineWith(double x, bool cosine, int& path)
{
    double result = 0.0;
    path = arc_tangent_paths::kDirect;
    if (directArcSine(x, cosine, result)) {
        return result;
    }
    double hi = 0.0;
    double lo = 0.0;
    const bool sign = !cosine && signBit(x);
    if (fastArcSine<Arithmetic>(x, cosine, hi, lo) &&
        trigonometry::roundingIsSettledWithin(hi, lo, arc_tangent_paths::kFastErrorBound)) {
        path = arc_tangent_paths::kFast;
        return withSign(hi, sign);
    }
    // arcCosine calls the accurate path out of line, so that its fast path
    // keeps no stack frame; arcSine, which measured no faster so, inline.
    if (cosine) {
        const SignedAccurate accurate = accurateArcSineOutOfLine(x, cosine);
        path = arc_tangent_paths::kAccurate + accurate.level;
        return accurate.value;
    }
    path = arc_tangent_paths::kAccurate + accurateValueFromSine(x, cosine, result);
    return withSign(result, sign);
}

// The fast path alone (arc_tangent_paths::fastArcSine).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastArcSineWith(double x, bool cosine, double& hi, double& lo)
{
    double result = 0.0;
    return !directArcSine(x, cosine, result) && fastArcSine<Arithmetic>(x, cosine, hi, lo);
}

}  // namespace inverse_trigonometry
}  // namespace geometry

#endif  // GEOMETRY_INVERSE_TRIGONOMETRY_FAST_PATH_H
