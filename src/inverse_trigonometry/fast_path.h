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
#include "inverse_trigonometry/arc_tangent_tables.h"
#include "inverse_trigonometry/tables.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/fast_path.h"

namespace geometry {
namespace inverse_trigonometry {

using detail::bitsOf;
using detail::exponentField;
using detail::magnitude;
using trigonometry::clearlySettledFactor;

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

enum class Fast { kApproximated, kDirect, kExactQuotient, kAccurate };

// atan c + atan t = vh + vl for t = th + tl, |t| <= 2^-8.999 and |tl| <=
// 6 u |th|, with atan c = row[0] + row[1] from a table (arcTangent's fast
// path, fastArcTangent below): the series atan t = th + th P + tl (1 -
// th^2), P = z (S0 + z (S1 + z S2)), z = th^2, and the table's sum. Its
// error in units of |t|, u = 2^-53, for t within 17.3 u^2 |t| of the exact
// t' with |tl| <= 3.02 u |th| (as fastArcTangent's):
//
// - atan t = th + th f(th^2) + tl (1 - th^2) + O(tl th^4), f(w) = -w/3 +
//   w^2/5 - w^3/7 + ...: the terms from t^9/9 on are below 2^-75.1 |t|
//   (t^8 / 9 <= 2^-71.99 / 9), and tl th^4 below 2^-89 |t|.
// - S the nearest doubles to -1/3, 1/5, -1/7: |S0 + 1/3| <= 2^-55 (a
//   relative 0.75 u), the inner roundings of terms below 2^-20.3 and 0.2, so
//   S0 + ... within 1.751 u of its value, which is at least 0.3333; with z's
//   and the last rounding, P within 3.752 u |P| <= 2^-70.66 of f(th^2) (|P|
//   <= 2^-19.57). th P rounds within 2^-72.57 |t|, small = (tl - tl z) + th
//   P within 2^-72.56 |t| (the rest below 2^-106 |t|). So th + small is
//   within 2^-70.04 |t| of atan t, and of atan t' with 2^-75.1 |t| and t's
//   error (2^-101.9 |t|).
// - With the table's atan c = Ah + Al (2^-106 relative): s + se = Ah + th
//   exactly (TwoSum), tail = se + (Al + small) in two roundings, below
//   2^-72.56 |t| each (and 2^-105 |s|); Fast2Sum exact. For c = 0 (row 0:
//   Ah = Al = 0) vh + vl = th + small exactly.
//
// The fused arithmetic fuses the two Horner steps of P and th P + (tl - tl
// z): each fused a b + c rounds once, within u |a b + c| <= u (|a b| +
// |c|), where the plain order rounds the product and the sum, so every term
// above is at most what it was.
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

// n - q d exactly, where the caller knows it to be a double: the remainder
// of the rounded quotient q = n / d, or with q = d = r that of the
// correctly rounded root r of n. One fused multiply-add, rounding once, in
// the fused arithmetic; Dekker's exact product, n - p exact by Sterbenz (p
// is within a factor 2 of n), and the error term subtracted, in the plain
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

// |v| with the sign bit of s, in the bits: no branch on the sign, which
// random arguments would mispredict (measured faster for arcTangent2;
// arcTangent's withSign is compiled well as it is).
GEOMETRY_DETAIL_ALWAYS_INLINE double withSignOf(double v, double s)
{
    return detail::fromBits((bitsOf(v) & ~detail::signBit) | (bitsOf(s) & detail::signBit));
}

// The octants' signed bases sigma B (arc_tangent.h) as hi + lo, by index
// 2 swapped + (x < 0): 0; -pi; -pi/2; pi/2 (within 2^-107 relatively), each
// with the rounding test's bound (taylorArcTangent) and that test's factor
// for it, loaded rather than chosen by a branch or computed on the path.
constexpr double kArcTangentBases[4][4] = {
    {0.0, 0.0, arc_tangent_paths::kZeroBaseErrorBound, clearlySettledFactor(arc_tangent_paths::kZeroBaseErrorBound)},
    {-tables::kPi, -tables::kPiLow, arc_tangent_paths::kFastErrorBound,
     clearlySettledFactor(arc_tangent_paths::kFastErrorBound)},
    {-tables::kHalfPi, -tables::kHalfPiLow, arc_tangent_paths::kFastErrorBound,
     clearlySettledFactor(arc_tangent_paths::kFastErrorBound)},
    {tables::kHalfPi, tables::kHalfPiLow, arc_tangent_paths::kFastErrorBound,
     clearlySettledFactor(arc_tangent_paths::kFastErrorBound)}};

// trigonometry::roundingIsSettledWithin(hi, lo, base[2]) with its first
// step's factor base[3] loaded from the base's row: the common path takes
// no product and sum for it.
GEOMETRY_DETAIL_ALWAYS_INLINE bool roundingIsSettledFor(double hi, double lo, const double* base)
{
    return hi + lo * base[3] == hi || trigonometry::roundingMarginHolds(hi, lo, base[2]);
}

// hi + lo = sigma B + atan q, whose magnitude is B + sigma atan q (sigma =
// +-1; the sign of hi is sigma's), for q = qh + delta in [0, 1], |delta| <=
// u q (u = 2^-53) and ql within 3 u |delta| of delta, with sigma B and its
// low part from base (kArcTangentBases, whose row holds the bound for the
// rounding test: arc_tangent_paths::kZeroBaseErrorBound for B = 0,
// kFastErrorBound otherwise). Every term of atan q keeps its sign, so no
// product by sigma waits on the path.
//
// From the Taylor row of the point c = j / 256 nearest qh (tables::
// kArcTangentTaylor, arc_tangent_tables.h), with no division:
//
// - j = round(256 qh), ties to even, by one addition: qh + 1.5 2^44, in
//   [2^44, 2^45) where the gap is 2^-8, rounds to 1.5 2^44 + j 2^-8, whose
//   last bits are j <= 256; c = that sum less 1.5 2^44, exactly (Sterbenz),
//   and d = qh - c exactly: for j >= 1, qh >= 2^-9, so the gap of qh
//   divides 2^-8 and with it c, and |d| <= 2^-9 is below 2^53 of those
//   gaps; for j = 0, c = 0 and d = qh. No product and no multiply-add: both
//   arithmetics take the same three roundings, each exact but the first.
// - atan q = atan qh + delta atan'(qh) + E2, |E2| <= delta^2 / 3, and atan
//   qh = A0 + A1 d + d^2 Q(d) + R, Q = A2 + ... + A8 d^6: p + e = A1h d
//   exactly (the fused product, or Dekker's: A1h <= 1 and |d| <= 2^-9, and
//   |d| >= 2^-82 or 0, far from split's limit and from underflow), Q by
//   Horner's scheme in d2 = d^2 rounded (pairs in d), delta atan'(qh) as
//   correction = ql A1h + (ql d) 2 A2 (2 A2 stored in the row, exactly; ql d
//   taken before the row arrives;
//   the dropped delta 3 A3 d^2 and the rest of atan'(qh) counted in the
//   bound below), low = ((A1l d + e) + correction) + (r1 + (t1 + (sigma Bl +
//   A0l))) with t1 and r1 from the Fast2Sums below, and tail = d2 Q + low:
//   the sums paired so that low waits on two additions after the last of
//   its terms, not four. The generator (tools/
//   generate_inverse_trigonometry_tables.py, arc_tangent_row_bounds) bounds,
//   row by row with |d| at 2^-9 and |delta| at u (c + 2^-9), the distance
//   of r0 + tail from sigma B + atan q (the truncation after d^8, the
//   stored coefficients' errors, delta's terms and those dropped from them,
//   B's 2^-107 and every rounding of the plain order,
//   which the fused one, rounding fewer times, stays within; r1 and t1
//   below u |r0| and u |t0|) by 2^-67.09 of it for B = 0 and 2^-69.85
//   otherwise, and |tail| by 2^-16.78 and 2^-19.59 of it.
// - sigma Bh + A0h = t0 + t1 by Fast2Sum, exact: |Bh| >= pi/2 > A0h, or
//   Bh = 0. t0 + p = r0 + r1 by Fast2Sum, exact: |p| <= A1h 2^-9 <= 2^-9,
//   and |t0| >= pi/4 where B != 0; for B = 0, t0 = A0h with A0h >=
//   atan 2^-8 > 2^-9 for j >= 1, and t0 = 0 for j = 0. r0 + tail = hi + lo
//   by Fast2Sum, exact: |tail| is below 2^-10 of |r0| (the generator checks
//   it), so hi + lo is within the bound of the value.
//
// The rounding test's bounds, 2^-67 and 2^-69, leave the margin for |hi| in
// place of the exact magnitude.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void taylorArcTangent(double qh, double ql, const double* base, double& hi, double& lo)
{
    const double shifted = qh + 0x1.8p44;  // 1.5 2^44 + j 2^-8, j = round(256 qh)
    const double* row = tables::kArcTangentTaylor[bitsOf(shifted) & 0x1ffU];
    const double d = qh - (shifted - 0x1.8p44);
    double p = 0.0;
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(row[2]), Arithmetic::factor(d), p, e);
    const double d2 = d * d;
    const double q01 = Arithmetic::multiplyAdd(d, row[5], row[4]);
    const double q23 = Arithmetic::multiplyAdd(d, row[7], row[6]);
    const double q45 = Arithmetic::multiplyAdd(d, row[9], row[8]);
    const double q =
        Arithmetic::multiplyAdd(d2, Arithmetic::multiplyAdd(d2, Arithmetic::multiplyAdd(d2, row[10], q45), q23), q01);
    const double qd = ql * d;                                                     // before the row arrives
    const double correction = Arithmetic::multiplyAdd(qd, row[11], ql * row[2]);  // row[11] = 2 A2
    double t0 = 0.0;
    double t1 = 0.0;
    detail::fastTwoSum(base[0], row[0], t0, t1);
    double r0 = 0.0;
    double r1 = 0.0;
    detail::fastTwoSum(t0, p, r0, r1);
    const double low = (Arithmetic::multiplyAdd(row[3], d, e) + correction) + (r1 + (t1 + (base[1] + row[1])));
    detail::fastTwoSum(r0, Arithmetic::multiplyAdd(d2, q, low), hi, lo);
}

// The fast approximation hi + lo of atan2's magnitude, B + sigma atan q for
// the octant (arc_tangent.h), q = n / m, with one division and the
// reciprocal beside it; base is the octant's row of kArcTangentBases (the
// rounding test's bound and factor). Where the fast path
// declines: the direct cases (a zero, an infinity or NaN), the exact
// quotient's path (the first octant, m's bits at least 2^58 above n's) and
// m below 2^-1000 (the accurate path).
//
// - n = min(|y|, |x|) and m = max by their bits (which order as the values,
//   NaN's above infinity's), without a branch: the octant of random
//   arguments is random.
// - The direct cases cost the common path no test of their own: a zero n
//   gives m's bits at least 2^58 above n's for m >= 2^-959, and m below
//   2^-800 otherwise; an infinite or NaN m lies above 2^995. Each of those
//   two rare branches looks for them first.
// - The exponents from the difference of the bits, mBits - nBits = 2^52 D +
//   F, D = em - en from the exponent fields (a subnormal's is 0) and F = fm -
//   fn from the fraction fields, |F| < 2^52; q = n / m < 2^(1 - D), and q <
//   2^-D where F > 0. At least 2^58 only if D >= 64: q < 2^-63, as the exact
//   quotient's path needs (the first octant). Above 80 2^52 only if D >= 81,
//   or D = 80 and F > 0: q < 2^-80 either way, and n is taken as 0 (the
//   other octants): atan q < 2^-80 against a result of at least pi/2, a
//   relative 2^-80.6: with the generator's 2^-69.853, 2^-69.852. Otherwise
//   D <= 80 and n is normal (a subnormal n with m >= 2^-800 has them more
//   than 222 2^52 apart), so q >= 2^(-D - 1) >= 2^-81.
// - Outside [2^-800, 2^995), both are scaled by 2^600 (m from 2^-1000) or
//   2^-200, exactly: scaled up, any double is exact; scaled down, n could
//   lose bits only below 2^-822, where q < 2^-1617 and n is already 0.
// - qh = n / m rounded, and delta = q - qh = rho / m with rho = n - qh m, a
//   double (quotientRemainder): its exponent is at least eq + em - 104 >
//   -1074, with n = 0 or: unscaled, m >= 2^-800 and q >= 2^-81, and -81 -
//   800 - 104 > -1074; scaled up, m >= 2^-400 and q >= 2^-1074 / 2^-800.
//   |delta| <= u q, and ql = rho (1 / m), the reciprocal rounded beside qh:
//   within (2 + u) u |delta| of delta. 1 / m is normal (m < 2^995).
// - The base and sigma: 0 and +1 for |y| <= |x|, x > 0; pi/2 and -1 for
//   |y| > |x|, x > 0; pi/2 and +1 for |y| > |x|, x < 0; pi and -1 for |y|
//   <= |x|, x < 0 (taylorArcTangent). hi + lo is sigma times the magnitude.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE Fast fastMagnitude(double y, double x, double& hi, double& lo, const double*& base)
{
    const std::uint64_t yBits = bitsOf(y) & ~detail::signBit;
    const std::uint64_t xBits = bitsOf(x) & ~detail::signBit;
    const bool swapped = yBits > xBits;
    const bool xNegative = signBit(x);
    const std::uint64_t nBits = swapped ? xBits : yBits;
    const std::uint64_t mBits = swapped ? yBits : xBits;
    double n = detail::fromBits(nBits);
    double m = detail::fromBits(mBits);
    const std::uint64_t apart = mBits - nBits;
    if (apart >= std::uint64_t{64} << 52) {
        if (nBits == 0 || mBits > bitsOf(kLargest)) {
            return Fast::kDirect;
        }
        if (!swapped && !xNegative) {
            return Fast::kExactQuotient;
        }
        n = apart > std::uint64_t{80} << 52 ? 0.0 : n;
    }
    const std::uint64_t lowest = bitsOf(0x1p-800);
    if (mBits - lowest >= bitsOf(0x1p995) - lowest) {
        if (nBits == 0 || mBits > bitsOf(kLargest)) {
            return Fast::kDirect;
        }
        if (mBits < bitsOf(0x1p-1000)) {
            return Fast::kAccurate;
        }
        const double scale = mBits < lowest ? 0x1p600 : 0x1p-200;
        n *= scale;
        m *= scale;
    }
    const double qh = n / m;
    const double inverse = 1.0 / m;  // beside qh, not after it
    const double ql = quotientRemainder<Arithmetic>(n, qh, m) * inverse;
    // The signed base's row in integers, not by a branch.
    const std::uint64_t row = (swapped ? 2U : 0U) + (bitsOf(x) >> 63);
    base = kArcTangentBases[row];
    taylorArcTangent<Arithmetic>(qh, ql, base, hi, lo);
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
// - The series and the table's sum (seriesAndStep), in units of |t|: for c
//   = 0 (no table, atan |x| >= (1 - 2^-18) |x| and t = |x|) 2^-70.04 +
//   2^-75.1, so 2^-69.99 of the result; elsewhere (2^-70.04 + 2 * 2^-72.56 +
//   2^-75.1) |t| plus t's own error and the table's 2^-106 and 2^-105, with
//   |t| at most 2^-8.65 of the result: below 2^-77.
//
// The fused arithmetic: the same exact products, and seriesAndStep's fused
// steps. The rounding test uses kFastErrorBound, 2^-69.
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
    const double* base = nullptr;
    if (fastMagnitude<Arithmetic>(y, x, hi, lo, base) != Fast::kApproximated) {
        return false;
    }
    if (signBit(hi)) {  // sigma B + atan q: the magnitude is its negation
        hi = -hi;
        lo = -lo;
    }
    return true;
}

// arcTangent2 and the path that gave it.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double arcTangent2With(double y, double x, int& path)
{
    double hi = 0.0;
    double lo = 0.0;
    const double* base = nullptr;
    const Fast fast = fastMagnitude<Arithmetic>(y, x, hi, lo, base);
    if (fast == Fast::kApproximated && roundingIsSettledFor(hi, lo, base)) {
        path = arc_tangent_paths::kFast;
        return withSignOf(hi, y);
    }
    double result = 0.0;
    if (fast == Fast::kDirect) {
        directValue(y, x, result);  // true: fastMagnitude found a zero, an infinity or NaN
        path = arc_tangent_paths::kDirect;
        return result;
    }
    const Octant octant = octantOf(y, x);
    if (fast == Fast::kExactQuotient) {
        path = arc_tangent_paths::kExactQuotient;
        return withSign(arcTangentOfTinyQuotient(octant.n, octant.m), signBit(y));
    }
    path = arc_tangent_paths::kAccurate + accurateValue(octant, result);
    return withSign(result, signBit(y));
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

// The product and tail of a row of the arcsine's Taylor rows or of the
// rows in z (C0h, C0l, C1h, C1l, C2 .. C8, the last for kEighth only) at
// the offset d: p + e = C1h d exactly (the fused product, or Dekker's), and
// tail = d2 q + (C1l d + e) with q = ((C2 + d C3) + d2 (C4 + d C5)) + d4
// ((C6 + d C7) + d2 C8) in Estrin's order (two steps after the pairs, not
// three), without the d2 C8 for degree 7; d2 = d^2 and d4 = d2^2 rounded.
// The generator's estrin_tail bounds it in this order.
template <class Arithmetic, bool kEighth>
GEOMETRY_DETAIL_ALWAYS_INLINE void rowProductAndTail(const double* row, double d, double& p, double& tail)
{
    double e = 0.0;
    Arithmetic::exactProduct(Arithmetic::factor(row[2]), Arithmetic::factor(d), p, e);
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double q01 = Arithmetic::multiplyAdd(d, row[5], row[4]);
    const double q23 = Arithmetic::multiplyAdd(d, row[7], row[6]);
    const double q45 = Arithmetic::multiplyAdd(d, row[9], row[8]);
    const double high = kEighth ? Arithmetic::multiplyAdd(d2, row[10], q45) : q45;
    const double q = Arithmetic::multiplyAdd(d4, high, Arithmetic::multiplyAdd(d2, q23, q01));
    tail = Arithmetic::multiplyAdd(d2, q, Arithmetic::multiplyAdd(row[3], d, e));
}

// The point j 2^-9 of the rows in z nearest v in [0, 1) (ties to even),
// returning j, with offset = v - j 2^-9: 512 v is exact, so the fused and
// the plain multiply-add round the same sum 1.5 2^52 + j once, j its last
// bits; so is j 2^-9, and the offset is exact where the caller's proof says
// so (rootArcSine).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE std::uint64_t nearestGridPoint(double v, double& offset)
{
    const double shifted = Arithmetic::multiplyAdd(v, 512.0, 0x1.8p52);
    offset = Arithmetic::multiplyAdd(shifted - 0x1.8p52, -0x1p-9, v);
    return detail::bitsOf(shifted) & 0x1ffU;
}

// The fast path. Up to T3 = 0.962 (the Taylor bands' top, below), asin |x|
// = V and acos x = pi/2 -+ V (the sign of x) with V = asin |x| from a Taylor
// row of asin (taylorArcSine); above T3, asin |x| = pi/2 - 2 V and acos x =
// 2 V or pi - 2 V (x > T3 or x < -T3) with V = asin sqrt z = sqrt(z) F(z),
// z = (1 - |x|) / 2, from a row of F (rootArcSine).
//
// taylorArcSine: V for |x| <= T3 (arcSine, the caller puts the sign back),
// or B + g (V - A0) (arcCosine, g = -+1 the opposite of x's sign) with B =
// pi/2 + g A0 from the base table (arc_sine_tables.h, kArcCosineBases: a row
// holds pi/2 - A0 and pi/2 + A0 as hi + lo, within 2^-106 of themselves),
// a = |x| and bits its pattern, from the Taylor row of the point c nearest
// a on its band's grid (tables.h, kArcSineTaylor), A0 = asin c. The bands
// (kArcSineBandTops, kArcSineBandOrigins): band b, b = 0 .. 3, holds the
// points c = j h, h = 2^-(9 + b), for T(b-1) < a <= Tb, with T0 = K (the
// double nearest 1/sqrt 2, above it), T1 = 870.5 / 1024 = 0.850, T2 =
// 1890.5 / 2048 = 0.923, T3 = 3940.5 / 4096 = 0.962: the grid halves as 1
// - c does, which keeps |d| / (1 - c), the ratio that sets the truncation
// and |tail| against acos x, as small as on the first band. Error,
// relative, u = 2^-53:
//
// - b from comparisons of the bits (they order as the values), and the
//   shift S = 1.5 2^(43 - b) and the origin chosen by branches: band 0
//   first, which takes 71 % of uniform arguments (branches measured faster
//   than choosing the band in the integer registers without one, whose
//   latency delays the first addition). a + S lies in [S, S + 1), within
//   [2^(43 - b), 2^(44 - b)) where the gap of the doubles is h: the
//   addition (no multiply-add, so the same rounding in both arithmetics)
//   rounds a to the nearest multiple j h of h, ties to even j, so |d| <=
//   h / 2. c = (a + S) - S exactly (Sterbenz), and d = a - c exactly: for
//   j >= 1, c >= h and |d| <= h / 2 put a within [c / 2, 2 c] (Sterbenz
//   again); for j = 0, c = 0 and d = a.
//   The bits of a + S are those of S plus j (the same binade, gap h), so
//   the row is those bits less the origin, the bits of S plus the band's
//   first j less its first row. j's range: band 0, 512 a <= 512 K =
//   362.04, so j <= 362; band 1, 1024 a > 1024 K = 724.08 and 1024 a <=
//   870.5, so 724 <= j <= 870 (the tie at the top goes to the even 870);
//   band 2, 2048 a > 1741 and 2048 a <= 1890.5, so 1741 <= j <= 1890; band
//   3, 4096 a > 3781 and 4096 a <= 3940.5, so 3781 <= j <= 3940. Every row
//   read is the band's.
// - asin(c + d) = A0 + A1 d + d^2 Q(d) + R. p + e = A1h d exactly (the fused
//   product, or Dekker's: A1h d is 0 or at least 2^-62 for j >= 1, d a
//   multiple of the gap of a >= 2^-10, far from underflow; for j = 0, A1h =
//   1 and A1l = 0, and a product by 1 is exact in both arithmetics). q =
//   ((A2 + d A3) + d2 (A4 + d A5)) + d4 ((A6 + d A7) + d2 A8) (Estrin's
//   order: two steps after the pairs, not three), d2 = d^2 and d4 = d2^2
//   rounded, and tail = d2 q + (A1l d + e). The generator (tools/
//   generate_inverse_trigonometry_tables.py, taylor_row_bounds and
//   taylor_row_totals) bounds, row by row with |d| at h / 2, the distance of
//   A0h + A0l + p + tail from asin(c + d) (the truncation after d^8, the
//   stored coefficients' errors and every rounding of the plain order,
//   which the fused one, rounding fewer times, stays within) by 2^-69.94,
//   2^-70.77, 2^-71.46 and 2^-72.14 of it on bands 0 .. 3, and |tail| by
//   2^-19.65, 2^-20.48, 2^-21.22 and 2^-21.81 of it. On row 0 with an
//   arcCosine's tiny |x| the terms of degree 3 and up may underflow:
//   absolute errors below 2^-1070, nothing against a result near pi/2.
// - arcSine: B = A0h + A0l from the row (the generator's bound counts its
//   error). arcCosine: B = Bh + Bl from the base table, so the row's A0h +
//   A0l is not used: with exact A0 the bound above holds (its term for the
//   stored A0 is dropped), and |B - Bh - Bl| <= 2^-106 B.
// - Bh + g p = r0 + r1 by Fast2Sum, exact: |p| <= A1h (h / 2) (1 + u) <
//   2^-9 (A1h <= 1.4142 on band 0, 1.90, 2.60 and 3.66 on bands 1 .. 3),
//   below Bh >= acos(3940 / 4096) = 0.2768 (arcCosine; pi/2 + A0 for x < 0
//   is larger) and below A0h >= c >= 2^-9 where j >= 1 (arcSine); for j =
//   0, A0h = 0 (the generator checks |p| below A0h and acos c row by row).
//   lo = r1 + (Bl + g tail) in two roundings below 2 u |tail| + 4 u^2
//   |result| (|r1|, |Bl| <= u of the result). Fast2Sum exact (|r0| is far
//   above the rest).
// - The generator sums these per row against the least result on it,
//   asin(c - h / 2) for arcSine (|d| = h / 2 on row 0) and acos(c + h / 2)
//   for arcCosine (x > 0: the least; pi/2 + V for x < 0 is at least pi/2
//   and its base's 2^-106 B at most 2^-104.4 of it): the result is within
//   2^-69.56, 2^-70.39, 2^-71.09, 2^-71.75 of |hi + lo| for arcSine on
//   bands 0 .. 3, and 2^-69.56, 2^-69.52, 2^-69.51, 2^-69.52 for arcCosine
//   (tables.h's figures). The rounding test uses kFastErrorBound, 2^-69.
template <class Arithmetic, bool kCosine>
GEOMETRY_DETAIL_ALWAYS_INLINE void taylorArcSine(double a, std::uint64_t bits, bool negative, double& hi, double& lo)
{
    double shift = 0x1.8p43;  // S = 1.5 2^(43 - b) and band b's origin; |x| <= T3 here
    std::uint64_t origin = tables::kArcSineBandOrigins[0];
    if (bits > detail::bitsOf(tables::kArcSineBandTops[0])) {
        if (bits <= detail::bitsOf(tables::kArcSineBandTops[1])) {
            shift = 0x1.8p42;
            origin = tables::kArcSineBandOrigins[1];
        } else if (bits <= detail::bitsOf(tables::kArcSineBandTops[2])) {
            shift = 0x1.8p41;
            origin = tables::kArcSineBandOrigins[2];
        } else {
            shift = 0x1.8p40;
            origin = tables::kArcSineBandOrigins[3];
        }
    }
    const double shifted = a + shift;  // S + j h, j = round(a / h)
    const double d = a - (shifted - shift);
    const std::uint64_t j = detail::bitsOf(shifted) - origin;  // the row, below 820
    const double* row = tables::kArcSineTaylor[j];
    double p = 0.0;
    double tail = 0.0;
    rowProductAndTail<Arithmetic, true>(row, d, p, tail);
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

// rootArcSine: T + g 2 V for |x| > T3, scale = 2 g, V = asin sqrt z, z = (1
// - |x|) / 2 in [2^-54, 0.019) (the caller's multiply-add: 1 - |x| is
// exact by Sterbenz and so is the halving, 1 - |x| >= 2^-53; |x| / 2 is
// exact, so both arithmetics round the exact z once); T = pi/2, g = -1 for
// arcSine; T = 0, g = 1 (x > T3) and T = pi, g = -1 (x < -T3) for arcCosine.
// V = sqrt(z) F(z) with F(z) = asin(sqrt z) / sqrt z = 1 + z/6 + 3 z^2 / 40
// + ..., analytic in z (radius 1), from the row of z0 = k / 512 nearest z
// (k <= 10; arc_sine_tables.h, kArcSineRootRows), which is read and
// evaluated while the root is computed: the root is needed only for the
// product at the end. Error, relative, u = 2^-53:
//
// - k and dz = z - z0 as j and d in taylorArcSine: exact, |dz| <= 2^-10.
// - S = sh + sl: sh the correctly rounded root of z (the instruction), rho
//   = z - sh^2 exactly (quotientRemainder), |rho| <= 2.0001 u sh^2; sl = rho (sh
//   (1/2 / z)) with the reciprocal computed beside the root: sh / (2 z) =
//   (1 / (2 sh)) / (1 + rho / sh^2) is within 2.0002 u of 1 / (2 sh), and
//   the three roundings add 3 u, so sl is within 5.002 u of rho / (2 sh) <=
//   1.00005 u sh; with the dropped terms of sqrt z = sh + rho / (2 sh) -
//   ... (below u^2 sh / 2), S is within 5.51 u^2 sh of sqrt z (2^-103.5),
//   and |sl| <= 1.0001 u sh.
// - W = F(z): p + e = F1h dz exactly (as A1h d), tail = d2 q + (F1l dz + e)
//   with q = ((F2 + dz F3) + d2 (F4 + dz F5)) + d4 (F6 + dz F7). The
//   generator (root_row_bounds) bounds the distance of F0h + F0l + p + tail
//   from F(z) by 2^-73.94 F, and |tail| by 2^-23.69 F (F >= 1); the sums
//   below take the larger 2^-73.56 F and 2^-23.33 F. w0 + w1 =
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
    double dz = 0.0;
    const double* row = tables::kArcSineRootRows[nearestGridPoint<Arithmetic>(z, dz)];  // k <= 10
    const double sh = detail::squareRoot(z);
    const double inverse = 0.5 / z;  // beside the root, not after it
    const double sl = quotientRemainder<Arithmetic>(z, sh, sh) * (sh * inverse);
    double p = 0.0;
    double tail = 0.0;
    rowProductAndTail<Arithmetic, false>(row, dz, p, tail);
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

constexpr double kArcSineSplit = tables::kArcSineBandTops[3];  // T3, the Taylor rows' top

// The fast path for |x| <= T3 (taylorArcSine) and for T3 < |x| < 1
// (rootArcSine).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void fastArcSineBelow(double x, bool cosine, double& hi, double& lo)
{
    const double ax = absoluteValue(x);
    const std::uint64_t bits = detail::bitsOf(x) & ~detail::signBit;
    const bool negative = signBit(x);
    if (cosine) {
        taylorArcSine<Arithmetic, true>(ax, bits, negative, hi, lo);
    } else {
        taylorArcSine<Arithmetic, false>(ax, bits, negative, hi, lo);
    }
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void fastArcSineAbove(double x, bool cosine, double& hi, double& lo)
{
    const double ax = absoluteValue(x);
    const bool negative = signBit(x);
    const double z = Arithmetic::multiplyAdd(ax, -0.5, 0.5);  // (1 - |x|) / 2, exact
    if (!cosine) {
        rootArcSine<Arithmetic, true>(z, tables::kHalfPi, tables::kHalfPiLow, -2.0, hi, lo);
    } else if (negative) {
        rootArcSine<Arithmetic, true>(z, tables::kPi, tables::kPiLow, -2.0, hi, lo);
    } else {
        rootArcSine<Arithmetic, false>(z, 0.0, 0.0, 2.0, hi, lo);
    }
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastArcSine(double x, bool cosine, double& hi, double& lo)
{
    if (magnitude(x) <= kArcSineSplit) {
        fastArcSineBelow<Arithmetic>(x, cosine, hi, lo);
    } else {
        fastArcSineAbove<Arithmetic>(x, cosine, hi, lo);
    }
    return true;
}

// The bits of the least |x| that is not a direct case: the smallest
// subnormal for arcCosine, 2^-26 for arcSine (below it, arcSine(x) rounds
// to x).
GEOMETRY_DETAIL_ALWAYS_INLINE std::uint64_t leastUsualBits(bool cosine)
{
    return cosine ? 1U : 0x3e50000000000000U;
}

// True for the direct cases of arcSine (cosine false) and arcCosine, with
// their value in result.
GEOMETRY_DETAIL_ALWAYS_INLINE bool directArcSine(double x, bool cosine, double& result)
{
    // The usual case first, in one unsigned comparison of |x|'s bits (they
    // order as the values, NaN's above infinity's): 2^-26 <= |x| < 1 for
    // arcSine, 0 < |x| < 1 for arcCosine.
    const std::uint64_t lowest = leastUsualBits(cosine);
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

// arcSine (cosine false) or arcCosine and the path that gave it. |x|'s bits
// (they order as the values, NaN's above infinity's) choose the range in
// two unsigned comparisons, the direct cases last: 2^-26 <= |x| <= T3 for
// arcSine, 0 < |x| <= T3 for arcCosine (the Taylor rows), then T3 < |x| <
// 1 (the rows in z); what is left, tiny |x|, |x| >= 1 and NaN, is
// directArcSine's. The accurate path is called out of line, so that the
// fast paths keep no stack frame for its result.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double arcSineWith(double x, bool cosine, int& path)
{
    const std::uint64_t bits = detail::bitsOf(x) & ~detail::signBit;
    const std::uint64_t lowest = leastUsualBits(cosine);
    const std::uint64_t split = detail::bitsOf(kArcSineSplit);
    double hi = 0.0;
    double lo = 0.0;
    if (bits - lowest <= split - lowest) {
        fastArcSineBelow<Arithmetic>(x, cosine, hi, lo);
    } else if (bits - (split + 1U) < 0x3ff0000000000000U - (split + 1U)) {
        fastArcSineAbove<Arithmetic>(x, cosine, hi, lo);
    } else {
        double result = 0.0;
        directArcSine(x, cosine, result);
        path = arc_tangent_paths::kDirect;
        return result;
    }
    if (trigonometry::roundingIsSettledWithin(hi, lo, arc_tangent_paths::kFastErrorBound)) {
        path = arc_tangent_paths::kFast;
        return withSign(hi, !cosine && signBit(x));
    }
    const SignedAccurate accurate = accurateArcSineOutOfLine(x, cosine);
    path = arc_tangent_paths::kAccurate + accurate.level;
    return accurate.value;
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
