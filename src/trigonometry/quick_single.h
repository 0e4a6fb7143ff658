// The rotation's quick single-precision sine and cosine, written once over
// an arithmetic (arithmetic.h): single.cpp compiles it plain, fused.cpp
// fused. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_QUICK_SINGLE_H
#define GEOMETRY_TRIGONOMETRY_QUICK_SINGLE_H

#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/fast_path.h"
#include "trigonometry/integer_reduction.h"
#include "trigonometry/reduction.h"
#include "trigonometry/tables.h"

namespace geometry {
namespace trigonometry {

// The rotation's single-precision sine and cosine without the double-double
// work: plain double arithmetic gives each value to a relative 2^-48, far
// finer than a float's 2^-24, so the float nearest to the correctly rounded
// double is almost always plain to see.
//
// Reduction as reduceCodyWaite, for 2^-27 <= |x| < 2^20, in plain doubles:
// r = (second - k * part 3) - k * part 4, two roundings (2^-53 |r| each) and
// k * part 4's (below k * 2^-141), and the parts' rest (k * 2^-142); kept
// when |r| >= k * 2^-89, so that r is within 2^-51.9 |r|. Then
// v = a + (b r + (a (cos r - 1) + b (sin r - r))), with the table's high
// parts (2^-53 each) and short series (below): with |v| >= |a|/2 and
// |b r| <= |a| (or a = 0), |v - value| < 2^-48.3 |v|. The float nearest v
// is then the float nearest the correctly rounded double when v lies more
// than 2^-47 |v| inside the float's rounding interval (quickSingle).
//
// The fused arithmetic reduces as reduceCodyWaiteFused does (reduction.h):
// k from one fused multiply-add, first = |x| - k C1 exactly, then
// r = fma(-k, C2, first), one rounding (2^-53 |r|); the dropped k (C3 +
// delta) is below k 2^-116.9, so where kept, |r| >= k 2^-64, it is below
// 2^-52.9 |r|, and r is within 2^-51.9 |r| as the plain one's is (|r| <
// 2^-8.34 as there). It computes four of the multiplies and adds of v as
// one fused operation each: the inner steps of the two series' Horner
// forms, and b r and a (cos r - 1) added in v. The bounds above hold for
// it too. Each plain pair p = fl(a b), fl(p + c) was counted with two
// roundings: within 2^-53 |a b| and within 2^-53 |p + c|. The fused
// operation rounds once, within 2^-53 |a b + c| <= 2^-53 |p + c| +
// 2^-106 |a b|, less than the two together; every other operation is the
// same. So each term of each bound is at most what it was, and
// |v - value| < 2^-48.3 |v| stands.
// quickSingle: whether the float nearest v is surely the float nearest the
// correctly rounded double of the value v stands for; result gets the float
// nearest v. It is when v - m and v + m, m = 2^-47 |v| (exact: a power of
// two times v), round to the same float: the value lies strictly between
// them (its error is below 2^-48.3 |v|), so its correctly rounded double
// lies between their rounded doubles (rounding is monotone), and so its
// float, and v's, are theirs. That is, when v lies more than m inside a
// float's rounding interval, up to the roundings of v - m and v + m.
GEOMETRY_DETAIL_ALWAYS_INLINE bool quickSingle(double v, float& result)
{
    const double margin = magnitude(v) * 0x1p-47;
    result = static_cast<float>(v);
    return static_cast<float>(v - margin) == static_cast<float>(v + margin);
}

// The reduced argument and the short series of the plain-double values, for
// 2^-27 <= |x| < 2^20; false outside that range or when the reduction is
// not kept.
struct QuickReduced {
    double r;
    double sinTail;  // sin r - r
    double cosTail;  // cos r - 1
    unsigned quarter;
    unsigned step;
};

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool quickReduce(double x, QuickReduced& out)
{
    const double ax = magnitude(x);
    if (!(ax >= 0x1p-27 && ax < 0x1p20)) {  // NaN fails too
        return false;
    }
    double r = ax;
    unsigned units = 0;
    if (ax >= 0x1.9p-9) {
        double k;
        if constexpr (Arithmetic::kFused) {
            k = nearestStepsFused<Arithmetic>(ax);
            const double first = Arithmetic::multiplyAdd(-k, tables::kPiOver512Hi, ax);  // exact
            r = Arithmetic::multiplyAdd(-k, tables::kPiOver512Lo, first);
            if (magnitude(r) < k * 0x1p-64) {
                return false;
            }
        } else {
            k = nearestSteps(ax);
            r = Arithmetic::multiplyAdd(-k, tables::kPiOver512Part[3],
                                        lessTwoParts(ax, k) - k * tables::kPiOver512Part[2]);
            if (magnitude(r) < k * 0x1p-89) {
                return false;
            }
        }
        units = stepsInTurn(k);
    }
    // sin r - r and cos r - 1 to r^5/120 and r^4/24: the first dropped terms
    // are below 2^-62 |r| and 2^-59 (|r| < 2^-8.34).
    const double z = r * r;
    out.r = r;
    out.sinTail = r * z * Arithmetic::multiplyAdd(z, 0x1.1111111111111p-7, -0x1.5555555555555p-3);
    out.cosTail = z * Arithmetic::multiplyAdd(z, 0x1.5555555555555p-5, -0.5);
    out.quarter = units >> 8;
    out.step = units & 255;
    return true;
}

// v of sin |x| (cosineShift 0) or cos x (1).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE double quickValue(const QuickReduced& q, unsigned cosineShift)
{
    double aHigh;
    double aLow;
    double bHigh;
    double bLow;
    rowFor(q.quarter + cosineShift, q.step, aHigh, aLow, bHigh, bLow);
    return aHigh + Arithmetic::multiplyAdd(bHigh, q.r, Arithmetic::multiplyAdd(aHigh, q.cosTail, bHigh * q.sinTail));
}

template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool sineCosineSingleQuick(double x, float& s, float& c)
{
    QuickReduced q;
    if (!quickReduce<Arithmetic>(x, q) || !quickSingle(quickValue<Arithmetic>(q, 0), s) ||
        !quickSingle(quickValue<Arithmetic>(q, 1), c)) {
        return false;
    }
    if (x < 0) {
        s = -s;
    }
    return true;
}

// The rotation's float(sine(x)) and float(cosine(x)) with one evaluation's
// arithmetic: sineCosineSingleQuick where it settles the rounding (true),
// else accurate's correctly rounded doubles rounded to float (false). The
// body of both evaluations' sineCosineSingle.
template <class Arithmetic, class Accurate>
GEOMETRY_DETAIL_ALWAYS_INLINE bool sineCosineSingleWith(double radians, float& s, float& c, Accurate accurate)
{
    if (sineCosineSingleQuick<Arithmetic>(radians, s, c)) {
        return true;
    }
    double sineValue = 0.0;
    double cosineValue = 0.0;
    accurate(radians, sineValue, cosineValue);
    s = static_cast<float>(sineValue);
    c = static_cast<float>(cosineValue);
    return false;
}

// The values quickSingle rounds (paths.h's quickSineCosine).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool quickSineCosine(double radians, double& s, double& c)
{
    QuickReduced q;
    if (!quickReduce<Arithmetic>(radians, q)) {
        return false;
    }
    s = quickValue<Arithmetic>(q, 0);
    c = quickValue<Arithmetic>(q, 1);
    if (radians < 0) {
        s = -s;
    }
    return true;
}

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_QUICK_SINGLE_H
