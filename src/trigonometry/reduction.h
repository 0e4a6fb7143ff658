// The fast path's argument reduction: the argument less the nearest
// multiple of pi/512, as a double-double. Cody and Waite's below 2^20, in
// doubles; Payne and Hanek's above (reduction.cpp), in integers. Internal to
// the library.
#ifndef GEOMETRY_TRIGONOMETRY_REDUCTION_H
#define GEOMETRY_TRIGONOMETRY_REDUCTION_H

#include <cstdint>

#include "double_double.h"
#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/paths.h"
#include "trigonometry/tables.h"

namespace geometry {
namespace trigonometry {

using detail::magnitude;

// The reduced argument: x = (quarter * 256 + step) * pi/512 + r, modulo 2pi,
// with |r| <= pi/1024 < 2^-8.35, r = high + low, |low| <= 2^-52 |high|.
struct FastReduced {
    double high;
    double low;
    unsigned quarter;
    unsigned step;
};

// Cody and Waite, for pi/1024 <= |x| < 2^20: k = nearest integer to
// |x| * 512/pi (or one next to it: the product's rounding moves it by less
// than 2^-24 steps, so |r| <= (1/2 + 2^-24) pi/512 < 2^-8.34), then
// r = |x| - k * pi/512 with pi/512 in four parts. k < 2^28, so k times each
// of the first three parts (25 bits) is exact. The first two differences are
// exact too: each operand is a multiple of g = min(ulp of |x|, 2^-58) (k *
// part 1 of 2^-32, k * part 2 of 2^-58), and each difference is below
// 2^53 g: below 2^-5 + 2^-33 where g = 2^-58 (|x| >= 2^-5), below 2^-8
// where |x| < 2^-5 (then k <= 5 and g >= 2^-61). The third is exact by
// TwoSum. Error: the parts' rest below 2^-142 and k * part 4's rounding,
// below k * 2^-140 together, and the last two sums, below 2^-105 |r|. Kept
// only when |r| >= k * 2^-49, where this is below 2^-89.9 |r|, as the integer
// reduction's is.
// k, the whole number of steps of pi/512 nearest |x| (or one next to it).
GEOMETRY_DETAIL_ALWAYS_INLINE double nearestSteps(double ax)
{
    const double shifter = 0x1.8p52;  // adding it rounds to an integer (|y| < 2^51)
    return (ax * tables::kStepsPerRadian + shifter) - shifter;
}

// (|x| - k * part 1) - k * part 2: both differences exact (see above).
GEOMETRY_DETAIL_ALWAYS_INLINE double lessTwoParts(double ax, double k)
{
    return (ax - k * tables::kPiOver512Part[0]) - k * tables::kPiOver512Part[1];
}

// k modulo one turn (1024 steps).
GEOMETRY_DETAIL_ALWAYS_INLINE unsigned stepsInTurn(double k)
{
    return static_cast<unsigned>(static_cast<std::int64_t>(k)) & 1023;
}

// The same reduction with fused multiply-adds (Boldo, Daumas and Li's
// exact remainder), for the fused arithmetic; its k may differ from the
// plain one's by one where |x| lies near a half step, which the bound on |r|
// allows for both. With C1 + C2 + C3 = pi/512 (tables: Hi, Lo, Tail; the
// rest, delta, below 2^-171.6) and pi/1024 <= |x| < 2^20:
// - k = fma(|x|, 512/pi, 1.5 * 2^52) - 1.5 * 2^52: the fused sum lies in
//   [2^52, 2^53), so it rounds |x| * 512/pi to an integer, and the
//   subtraction is exact. 512/pi's rounding moves the product by less than
//   2^28 * 2^-53 = 2^-25 steps: |r| <= (1/2 + 2^-25) pi/512 < 2^-8.34, and
//   0 <= k < 2^28.
// - first = fma(-k, C1, |x|) = |x| - k C1 exactly: |x| is a multiple of
//   2^-61 (|x| >= 2^-9) and k C1 of 2^-60, and |x| - k C1 = r + k (C2 + C3 +
//   delta) lies below 2^-8.34 + 2^28 * 2^-61.8 < 2^-8.33, fewer than 2^53
//   multiples of 2^-61.
// - k C2 = p + pe exactly (the fused exact product; k, C2 >= 0).
// - Kept only when |first| >= k 2^-49; then |r| >= k (2^-49 - 2^-61.8) and
//   |p| < k 2^-61.8 <= |first|, so FastTwoSum gives high + e = first - p
//   exactly.
// - low = e - fma(k, C3, pe): |k C3 + pe| <= k (2^-117 + 2^-114.8) (|pe| is
//   at most half an ulp of k C2), rounded within k 2^-167.5; the difference,
//   below 2^-53 |high| + k 2^-114.5, within 2^-106 |high| + k 2^-167.5.
// Error, with k delta: below 2^-106 |high| + k 2^-166.4, that is below
// 2^-105.9 |r|, and |low| <= 2^-52 |high|.
// k as above, from one fused multiply-add.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double nearestStepsFused(double ax)
{
    const double shifter = 0x1.8p52;
    return Arithmetic::multiplyAdd(ax, tables::kStepsPerRadian, shifter) - shifter;
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool reduceCodyWaiteFused(double ax, FastReduced& out)
{
    using A = Arithmetic;
    const double k = nearestStepsFused<A>(ax);
    const double first = A::multiplyAdd(-k, tables::kPiOver512Hi, ax);  // exact
    double p;
    double pe;
    A::exactProduct(k, tables::kPiOver512Lo, p, pe);
    if (magnitude(first) < k * 0x1p-49) {
        return false;
    }
    double high;
    double e;
    detail::fastTwoSum(first, -p, high, e);
    const double low = e - A::multiplyAdd(k, tables::kPiOver512Tail, pe);
    const unsigned units = stepsInTurn(k);
    out = {high, low, units >> 8, units & 255};
    return true;
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool reduceCodyWaite(double ax, FastReduced& out)
{
    if constexpr (Arithmetic::kFused) {
        return reduceCodyWaiteFused<Arithmetic>(ax, out);
    }
    const double* part = tables::kPiOver512Part;
    const double k = nearestSteps(ax);
    const double second = lessTwoParts(ax, k);
    double sum;
    double sumError;
    detail::twoSum(second, -(k * part[2]), sum, sumError);
    double high;
    double low;
    detail::fastTwoSum(sum, sumError - k * part[3], high, low);
    if (magnitude(high) < k * 0x1p-49) {
        return false;
    }
    const unsigned units = stepsInTurn(k);
    out = {high, low, units >> 8, units & 255};
    return true;
}

// Payne and Hanek, for |x| >= 2^-27: x in units of pi/512 as
// k + (phiHigh + phiLow) with |phi| <= 1/2, phiHigh + phiLow within a
// relative 2^-105 of phi and the reduction's own error below 2^-90 |phi|;
// turnUnits is k modulo one turn (1024 steps). Returns false when the
// fraction is so small (below 2^-40 units) that the reduction error could
// matter: the accurate path takes it. In integers, out of line (rare below
// 2^20), in reduction.cpp.
struct TurnFraction {
    double phiHigh;
    double phiLow;
    unsigned turnUnits;
    bool negative;
};
bool reduceToSteps(double ax, TurnFraction& out);

// r = phi * pi/512, with pi/512 as a double-double: the exact product of
// the high parts, and the two small products (below 2^-51 |product|): a
// relative error below 2^-104 from here, 2^-89.9 with the reduction's. The
// exact product's two factors are positive (phi != 0), so the fused one's
// zero sign does not arise.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool reducePayneHanek(double ax, FastReduced& out)
{
    TurnFraction fraction;
    if (!reduceToSteps(ax, fraction)) {
        return false;
    }
    double product;
    double productError;
    Arithmetic::exactProduct(Arithmetic::factor(fraction.phiHigh), Arithmetic::factor(tables::kPiOver512Hi), product,
                             productError);
    const double rest =
        productError + (fraction.phiHigh * tables::kPiOver512Lo + fraction.phiLow * tables::kPiOver512Hi);
    double high;
    double low;
    detail::fastTwoSum(product, rest, high, low);  // |rest| < 2^-51 |product|
    if (fraction.negative) {
        high = -high;
        low = -low;
    }
    out = {high, low, (fraction.turnUnits >> 8) & 3, fraction.turnUnits & 255};
    return true;
}

// note(reduction) is told the reduction tried last: the tests' hook keeps
// it, the entry points ignore it.
struct IgnoreReduction {
    void operator()(trigonometry_paths::Reducer /*unused*/) const {}
};

template <class Arithmetic, class Note = IgnoreReduction>
GEOMETRY_DETAIL_ALWAYS_INLINE bool reduceFast(double ax, FastReduced& out, Note note = Note())
{
    if (ax < 0x1.9p-9) {  // below pi/1024: nothing to reduce, r = x exactly
        note(trigonometry_paths::kWithinFirstStep);
        out = {ax, 0.0, 0, 0};
        return true;
    }
    if (ax < 0x1p20 && reduceCodyWaite<Arithmetic>(ax, out)) {
        note(trigonometry_paths::kCodyWaite);
        return true;
    }
    note(trigonometry_paths::kPayneHanek);
    return reducePayneHanek<Arithmetic>(ax, out);
}

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_REDUCTION_H
