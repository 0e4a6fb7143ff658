// The fast path's evaluation: sine and cosine of the reduced argument in
// double-double, combined with the table of sin(i pi/512) and cos(i pi/512),
// the proof of its error bound, and the rounding test that decides whether
// the bound settles the rounding. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_FAST_PATH_H
#define GEOMETRY_TRIGONOMETRY_FAST_PATH_H

#include <cstddef>
#include <cstdint>

#include "double_double.h"
#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/integer_reduction.h"
#include "trigonometry/reduction.h"
#include "trigonometry/tables.h"

namespace geometry {
namespace trigonometry {

// Relative error of the fast path's hi + lo, proven below 2^-67.25 (see
// evaluateFast); the rounding test uses 2^-67.
constexpr double kFastErrorBound = 0x1p-67;

// The pieces of sin r and cos r that both results share.
template <class Arithmetic>
struct FastSeries {
    double rHigh;  // r = rHigh + rLow
    double rLow;
    typename Arithmetic::Factor r;  // rHigh, as an exact product's factor
    double cosHead;                 // -r_hi^2 / 2, exact
    double cosRest;                 // the rest of cos r - 1
    double sinTail;                 // sin r - r
};

// r_hi is never zero (see reduction.h), so the two exact products give the
// same square and error.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE FastSeries<Arithmetic> remainderSeries(const FastReduced& reduced)
{
    FastSeries<Arithmetic> s;
    s.rHigh = reduced.high;
    s.rLow = reduced.low;
    s.r = Arithmetic::factor(reduced.high);
    double square;
    double squareError;
    Arithmetic::exactProduct(s.r, s.r, square, squareError);  // r_hi^2 exactly
    const double z = square;
    // cos r - 1 = -r^2/2 + r^4/24 - r^6/720 + r^8/40320 - ...; with
    // r^2 = r_hi^2 + 2 r_hi r_lo + r_lo^2. The head -r_hi^2/2 is exact; the
    // rest, below 2^-38, is kept to about 2^-88; the dropped r^8/40320 is
    // below 2^-82 (|r| < 2^-8.35), the dropped r_lo^2 below 2^-120.
    s.cosHead = -0.5 * square;
    if constexpr (Arithmetic::kFused) {
        // The same sums with each a * b + c fused: one rounding where the
        // plain evaluation has two, of no larger a quantity, so every term
        // of the bounds above is at most what it is there.
        using A = Arithmetic;
        s.cosRest = A::multiplyAdd(z * z, A::multiplyAdd(-z, 0x1.6c16c16c16c17p-10, 0x1.5555555555555p-5),
                                   A::multiplyAdd(-reduced.high, reduced.low, -0.5 * squareError));
        s.sinTail = A::multiplyAdd(
            reduced.high * z,
            A::multiplyAdd(z, A::multiplyAdd(-z, 0x1.a01a01a01a01ap-13, 0x1.1111111111111p-7), -0x1.5555555555555p-3),
            -0.5 * z * reduced.low);
        return s;
    }
    s.cosRest = (-0.5 * squareError - reduced.high * reduced.low) +
                (z * z) * (0x1.5555555555555p-5 - z * 0x1.6c16c16c16c17p-10);
    // sin r - r = -r^3/6 + r^5/120 - r^7/5040 + ...: the r_hi part in
    // Horner form and the first r_lo term, -r_hi^2 r_lo / 2. Below 2^-27.6
    // |B|; evaluated to about 5 * 2^-53 of itself; the dropped r^9/362880 is
    // below 2^-85.3 |r|.
    s.sinTail = reduced.high * z * (-0x1.5555555555555p-3 + z * (0x1.1111111111111p-7 - z * 0x1.a01a01a01a01ap-13)) -
                0.5 * z * reduced.low;
    return s;
}

// a + b*r + a*(cos r - 1) + b*(sin r - r), that is a cos r + b sin r, as
// hi + lo (|lo| <= half an ulp of hi). (a, b) is a row of the table, up to
// order and signs: (S, C) gives sin(i pi/512 + r), (C, -S) its cosine.
//
// Error, with |a|, |b| <= 1 and |b r| <= |a| / 2 (1 + 2^-17) (or a = 0):
// a row other than i = 0's has |a| >= sin(pi/512) >= 2 (pi/1024)(1 - 2^-17.2)
// and |r| <= (1/2 + 2^-24) pi/512 = pi/1024 (1 + 2^-23) (reduction.h):
// - table entries: 2^-106 |a| and 2^-114 |b r|; r: 2^-89.9 |b r|;
// - the dropped a_lo (cos r - 1) and b_lo (sin r - r): 2^-70.7 |a|, 2^-80 |b r|;
// - rounding a_hi * cosHead: 2^-70.7 |a|;
// - cosRest and sinTail: 2^-82 |a| and 2^-70 |b r|;
// - the small terms' five sums: each below 2^-53 of 2^-16.6 |b r| + 2^-37 |a|;
// - the two sums of lo: 2 * 2^-70.7 |a| + 2^-106 |hi|.
// In all below 2^-68.6 |a| + 2^-69.5 |b r| (a != 0) or 2^-69 |b r| (a = 0).
// The result is at least |a| cos r - |b r| >= |a|/2 (1 - 2^-15.5) (a != 0)
// or |b r| (1 - 2^-16) (a = 0). For a != 0 that gives (2^-68.6 +
// 2^-69.5 / 2) / (1/2) (1 + 2^-15) = 2^-67.6 (1 + 2^-1.9)(1 + 2^-15) <
// 2^-67.25, the worst case where |b r| is largest against |a|; for a = 0,
// 2^-68.9. So the relative error is below 2^-67.25.
//
// The two exact products give the same b_hi r_hi and error (an exact
// product's error term is unique), except the sign of a zero product, for
// b_hi = -0 or +0 (row 0's sine, negated or not). Then a_hi is +-1,
// a_hi + product is a_hi with error +0 either way (TwoSum: (a - a) +
// (+-0 - 0)), and the product enters nothing else.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void evaluateFast(double aHigh, double aLow, double bHigh, double bLow,
                                                const FastSeries<Arithmetic>& s, double& hi, double& lo)
{
    double product;
    double productError;
    Arithmetic::exactProduct(Arithmetic::factor(bHigh), s.r, product, productError);  // b_hi r_hi exactly
    double sum;
    double sumError;
    detail::twoSum(aHigh, product, sum, sumError);  // a_hi + b_hi r_hi exactly
    if constexpr (Arithmetic::kFused) {
        // The same sums, in the same order, with three products (b_hi r_lo,
        // a_hi cosRest, a_hi cosHead) fused into the sum that follows each:
        // one rounding of |a b + c| <= |a b| + |c| in place of two, so each
        // term of the bound is at most the plain one's.
        using A = Arithmetic;
        const double small =
            (A::multiplyAdd(bHigh, s.rLow, bLow * s.rHigh) + A::multiplyAdd(aHigh, s.cosRest, bHigh * s.sinTail)) +
            (aLow + productError);
        const double tail = A::multiplyAdd(aHigh, s.cosHead, sumError) + small;
        detail::fastTwoSum(sum, tail, hi, lo);  // |tail| is far below |sum|
        return;
    }
    const double head = aHigh * s.cosHead;  // below 2^-17.7 |a|
    const double small =
        ((bHigh * s.rLow + bLow * s.rHigh) + (aHigh * s.cosRest + bHigh * s.sinTail)) + (aLow + productError);
    const double tail = (head + sumError) + small;
    detail::fastTwoSum(sum, tail, hi, lo);  // |tail| is far below |sum|
}

// The rounding test of the fast paths: true when hi + lo is within
// relativeBound * |hi| of a value whose nearest double is surely hi.
// relativeBound is a power of two 2^-B with 60 <= B <= 90, and |hi| a normal
// number of at least 2^-900. The inverse functions' fast paths
// (src/inverse_trigonometry/) test with their own bound.
//
// First hi + w == hi with w = lo e rounded, e = 1 + 1.125 2^54 2^-B (an
// exact double): two operations and a comparison, which settle all but
// about 1.125 2^(54-B) of random results. Why it suffices, with u = 2^-53
// and g the half gap from hi to its neighbour on lo's side (at least 2^-54
// |hi|: the gap below a power of two is the smaller one):
// - hi + w rounding to hi means |w| <= g (past the midpoint the sum rounds
//   away, and rounding is monotonic).
// - |lo e| <= |w| / (1 - u) for a normal w; for a subnormal one |lo| <
//   2^-1022, far below the margin that |hi| >= 2^-900 leaves in the last
//   step. So |lo| <= g / (e (1 - u)), and g - |lo| >= g (e (1 - u) - 1) /
//   (e (1 - u)) >= 2^-54 |hi| (1.125 2^(54-B) - 2^-52) / (1 + 1.125 2^-6)
//   >= 1.105 2^-B |hi|, for B >= 60.
// - A value y within 2^-B |hi| of hi + lo is then within |lo| + 2^-B |hi| <
//   g of hi on lo's side, or within 2^-B |hi| < 2^-54 |hi| on the other: its
//   nearest double is hi, with no tie.
// (A fused hi + lo e, rounding once, would only tighten the first step.)
constexpr double clearlySettledFactor(double relativeBound)
{
    return 1.0 + relativeBound * 0x1.2p54;  // e, exact for 2^-B with B <= 90
}

GEOMETRY_DETAIL_ALWAYS_INLINE bool roundingIsClearlySettled(double hi, double lo, double relativeBound)
{
    return hi + lo * clearlySettledFactor(relativeBound) == hi;
}

// Where the first test declines, the margin itself: |lo| plus the error
// below half the gap to either neighbour of hi (the smaller gap, below a
// power of two, counts for both). That test is relative to the gap, which
// is 2^-54 to 2^-53 of |hi|, and the margin needed is relative to |hi|, so
// it declines up to twice as many results as this one; each costs a trip
// through the accurate path.
GEOMETRY_DETAIL_ALWAYS_INLINE bool roundingMarginHolds(double hi, double lo, double relativeBound)
{
    const std::uint64_t bits = bitsOf(magnitude(hi));
    const double power = fromBits(bits & ~mantissaMask);  // 2^exponent of hi
    const double halfGap = power * ((bits & mantissaMask) == 0 ? 0x1p-54 : 0x1p-53);
    const double error = magnitude(hi) * relativeBound;  // exact: a power of two
    // The computed sum is at least halfGap whenever the exact one is.
    return magnitude(lo) + error < halfGap;
}

// Both steps.
GEOMETRY_DETAIL_ALWAYS_INLINE bool roundingIsSettledWithin(double hi, double lo, double relativeBound)
{
    return roundingIsClearlySettled(hi, lo, relativeBound) || roundingMarginHolds(hi, lo, relativeBound);
}

// The rounding test of the sine and cosine's fast path, with kFastErrorBound.
GEOMETRY_DETAIL_ALWAYS_INLINE bool roundingIsSettled(double hi, double lo)
{
    return roundingIsSettledWithin(hi, lo, kFastErrorBound);
}

// The rows (a, b) of sin(quarter * pi/2 + i pi/512 + r) for quarter 0 to 3.
GEOMETRY_DETAIL_ALWAYS_INLINE void rowFor(unsigned quarter, unsigned step, double& aHigh, double& aLow, double& bHigh,
                                          double& bLow)
{
    // Quarter 0: (S, C), 1: (C, -S), 2: (-S, -C), 3: (-C, S). Chosen without
    // branches, which random arguments would mispredict: odd quarters swap
    // S and C; a is negated in quarters 2 and 3, b in quarters 1 and 2.
    // Negation only flips the sign bit.
    const double* row = tables::kSineCosineSteps[step];
    const std::size_t swap = quarter & 1U;
    const std::uint64_t aSign = static_cast<std::uint64_t>((quarter >> 1) & 1) << 63;
    const std::uint64_t bSign = static_cast<std::uint64_t>((quarter ^ (quarter >> 1)) & 1) << 63;
    const double* a = row + 2 * swap;
    const double* b = row + 2 - 2 * swap;
    aHigh = fromBits(bitsOf(a[0]) ^ aSign);
    aLow = fromBits(bitsOf(a[1]) ^ aSign);
    bHigh = fromBits(bitsOf(b[0]) ^ bSign);
    bLow = fromBits(bitsOf(b[1]) ^ bSign);
}

// sin(x) for cosineShift 0, cos(x) for 1 (cos x = sin(x + pi/2)), of |x|.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void fastApproximation(const FastReduced& reduced, const FastSeries<Arithmetic>& s,
                                                     unsigned cosineShift, double& hi, double& lo)
{
    double aHigh;
    double aLow;
    double bHigh;
    double bLow;
    rowFor(reduced.quarter + cosineShift, reduced.step, aHigh, aLow, bHigh, bLow);
    evaluateFast(aHigh, aLow, bHigh, bLow, s, hi, lo);
}

// As fastApproximation, rounded; false when the rounding is not settled.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastValue(const FastReduced& reduced, const FastSeries<Arithmetic>& s,
                                             unsigned cosineShift, double& result)
{
    double hi;
    double lo;
    fastApproximation(reduced, s, cosineShift, hi, lo);
    result = hi;
    return roundingIsSettled(hi, lo);
}

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_FAST_PATH_H
