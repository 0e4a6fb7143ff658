/// \file
/// Double-double arithmetic: the exact building blocks of the sine and
/// cosine. Internal: part of no interface.
///
/// Each is exact under rounding to nearest when nothing overflows or
/// underflows (Dekker 1971, Knuth TAOCP vol. 2, 4.2.2); the callers' ranges
/// rule both out. They rely on every operation being rounded on its own:
/// the library is compiled without contraction, and no caller's flags reach
/// this header.
#ifndef GEOMETRY_DETAIL_DOUBLE_DOUBLE_H
#define GEOMETRY_DETAIL_DOUBLE_DOUBLE_H

#include "geometry/detail/barrier.h"

namespace geometry {
namespace detail {

// A double as the sum of two halves with at most 26 significant bits each
// (the low half's sign carries one more).
struct Split {
    double high;
    double low;
};

// Veltkamp: high has at most 26 significant bits, high + low = a exactly
// (|a| < 2^996, so that 2^27 + 1 times it does not overflow).
GEOMETRY_DETAIL_ALWAYS_INLINE Split split(double a)
{
    const double scaled = 134217729.0 * a;  // 2^27 + 1
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

// Dekker: product + error = a * b exactly, from the split factors; every
// partial product of halves is exact.
GEOMETRY_DETAIL_ALWAYS_INLINE void exactProduct(const Split& a, const Split& b, double& product, double& error)
{
    product = (a.high + a.low) * (b.high + b.low);
    error = ((a.high * b.high - product) + a.high * b.low + a.low * b.high) + a.low * b.low;
}

// Knuth's TwoSum: sum + error = a + b exactly, any magnitudes.
GEOMETRY_DETAIL_ALWAYS_INLINE void twoSum(double a, double b, double& sum, double& error)
{
    sum = a + b;
    const double bPart = sum - a;
    error = (a - (sum - bPart)) + (b - bPart);
}

// Dekker's Fast2Sum: sum + error = a + b exactly when |a| >= |b| (or a = 0):
// renormalizes a double-double whose low part is the smaller.
GEOMETRY_DETAIL_ALWAYS_INLINE void fastTwoSum(double a, double b, double& sum, double& error)
{
    sum = a + b;
    error = b - (sum - a);
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_DOUBLE_DOUBLE_H
