/// \file
/// Double-double arithmetic: the exact building blocks of the sine and
/// cosine. Internal: part of no interface.
///
/// Each is exact under rounding to nearest when nothing overflows or
/// underflows (Dekker 1971, Knuth TAOCP vol. 2, 4.2.2); the callers' ranges
/// rule both out. They rely on every operation being rounded on its own:
/// the library is compiled without contraction, and no caller's flags reach
/// this header. The fused exact product is the one place that asks for a
/// fused multiply-add, by name.
#ifndef GEOMETRY_DOUBLE_DOUBLE_H
#define GEOMETRY_DOUBLE_DOUBLE_H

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

// The same exact product with one fused multiply-add: a * b - product is a
// double (the low half of a product of two 53-bit significands, no
// underflow in the callers' ranges), so the fused operation, rounding once,
// gives it exactly. The error term is thus Dekker's, and so is the product
// except for the sign of a zero: Dekker's product adds the split halves
// first, and -0 splits into -0 + +0 = +0, so for a zero operand his product
// is +0 * b where this one is -0 * b (the error is +0 in both). The callers
// say why no zero operand's sign reaches a result.
//
// Only for code compiled for a CPU with the instruction (a function with
// the target "fma" on x86-64; AArch64, POWER and s390x have it always):
// there the builtin is the instruction, elsewhere it would become a call of
// the C library's fma, which tests/check_no_math_calls.cmake rejects.
#if defined(__GNUC__) || defined(__clang__)
GEOMETRY_DETAIL_ALWAYS_INLINE void exactProductFused(double a, double b, double& product, double& error)
{
    product = a * b;
    error = __builtin_fma(a, b, -product);
}
#endif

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

// a * b - c * d, rounded from its double-double: with p + pe = a * b and
// q + qe = c * d exactly (Dekker) and s + se = p - q exactly (TwoSum), the
// result is s + ((pe - qe) + se). Error, with u = 2^-53 and D the exact
// value: within u |D| + 3.01 u^2 (|a * b| + |c * d|). Where T = (pe - qe) + se
// exactly, |pe| + |qe| <= u (|p| + |q|) and |se| <= u |s| <= u (|p| + |q|),
// so the two roundings of the parenthesis miss T by at most
// (3 + u) u^2 (|p| + |q|), and the last rounding adds u |D| plus u times
// that. Under |a|, |b|, |c|, |d| < 2^996 (split's range), and with no
// product of halves below 2^-1022: otherwise a few units of 2^-1074 more.
GEOMETRY_DETAIL_ALWAYS_INLINE double differenceOfProducts(double a, double b, double c, double d)
{
    double p = 0.0;
    double pe = 0.0;
    double q = 0.0;
    double qe = 0.0;
    exactProduct(split(a), split(b), p, pe);
    exactProduct(split(c), split(d), q, qe);
    double s = 0.0;
    double se = 0.0;
    twoSum(p, -q, s, se);
    return s + ((pe - qe) + se);
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DOUBLE_DOUBLE_H
