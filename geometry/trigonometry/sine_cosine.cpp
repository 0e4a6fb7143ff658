// Correctly rounded sine and cosine.
//
// Outline (Ziv's strategy):
// 1. Arguments below 2^-27 in magnitude need no evaluation: their sine rounds
//    to the argument and their cosine to 1.
// 2. Fast path: reduce |x| modulo pi/512 (Cody and Waite below 2^20, else
//    Payne and Hanek in integers), evaluate sin and cos of the remainder in
//    double-double, combine them with a table of sin(i*pi/512) and
//    cos(i*pi/512), and keep the result when its proven error bound
//    (relative 2^-67.5, tested as 2^-67) cannot change its rounding.
// 3. Accurate path, for the few arguments whose value lies too near a
//    rounding boundary: the integer reduction modulo pi/2 and Taylor series in
//    256-bit fixed point, with an error bound counted in units of the last
//    bit and an exact rounding test. Exhaustive searches for the hardest
//    cases of binary64 sine and cosine (Lefevre and Muller; the CORE-MATH
//    project) found none whose value lies nearer than about 2^-120 (relative)
//    to a rounding boundary, so 256 bits always decide; should they not,
//    512 and then 1024 bits are tried.
//
// Only IEEE additions, subtractions and multiplications of doubles (exact
// products by Veltkamp/Dekker splitting, no fused multiply-add) and integer
// arithmetic are used; the library is compiled without contraction, so every
// operation is rounded on its own, the same on every platform.
//
// The pieces: geometry/detail/double_double.h (exact sums and products),
// integer_reduction.h (the argument times 2/pi in integers),
// reduction.h/.cpp (the fast path's reduction: Cody and Waite, Payne and
// Hanek), fast_path.h (the series, its evaluation and error bound, the
// rounding test), accurate_path.h/.cpp (fixed point), single.h/.cpp (the
// rotation's single-precision values), tables.h (generated). This file:
// the dispatch and the public functions.
#include "geometry/trigonometry.h"

#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "geometry/trigonometry/accurate_path.h"
#include "geometry/trigonometry/fast_path.h"
#include "geometry/trigonometry/paths.h"
#include "geometry/trigonometry/reduction.h"

namespace geometry {
namespace trigonometry {

namespace {

// NaN for NaN and infinities (x - x), or the value for arguments below
// 2^-27 (subnormals included): sin x = x - x^3/6 + ... lies within
// |x|^3/6 < 2^-56 |x| of x, closer than half the gap below |x| (at least
// 2^-54 |x|), and cos x = 1 - x^2/2 + ... within 2^-55 of 1, closer than
// half the gap below 1 (2^-54).
GEOMETRY_DETAIL_ALWAYS_INLINE bool direct(double x, double& s, double& c)
{
    const std::uint64_t field = (bitsOf(x) >> 52) & 0x7ff;
    if (field == 0x7ff) {
        s = x - x;
        c = s;
        return true;
    }
    if (field < 1023 - 27) {
        s = x;
        c = 1.0;
        return true;
    }
    return false;
}

// Sine and cosine of x, the ones asked for, and the path that settled each.
struct Values {
    double sine = 0.0;
    double cosine = 0.0;
    int sinePath = 0;
    int cosinePath = 0;
};

GEOMETRY_DETAIL_ALWAYS_INLINE void compute(double x, bool wantSine, bool wantCosine, Values& v)
{
    double& s = v.sine;
    double& c = v.cosine;
    int& sinePath = v.sinePath;
    int& cosinePath = v.cosinePath;
    if (direct(x, s, c)) {
        sinePath = trigonometry_paths::kDirect;
        cosinePath = trigonometry_paths::kDirect;
        return;
    }
    const bool negative = x < 0;
    FastReduced reduced;
    const bool reducedWell = reduceFast(magnitude(x), reduced);
    FastSeries pieces{};
    if (reducedWell) {
        pieces = remainderSeries(reduced);
    }
    if (wantSine) {
        double value = 0.0;
        if (reducedWell && fastValue(reduced, pieces, 0, value)) {
            s = negative ? -value : value;
            sinePath = trigonometry_paths::kFast;
        } else {
            sinePath = trigonometry_paths::kAccurate + accurateValue(x, false, s);
        }
    }
    if (wantCosine) {
        double value = 0.0;
        if (reducedWell && fastValue(reduced, pieces, 1, value)) {
            c = value;
            cosinePath = trigonometry_paths::kFast;
        } else {
            cosinePath = trigonometry_paths::kAccurate + accurateValue(x, true, c);
        }
    }
}

}  // namespace

}  // namespace trigonometry

double sine(double radians)
{
    trigonometry::Values v;
    trigonometry::compute(radians, true, false, v);
    return v.sine;
}

double cosine(double radians)
{
    trigonometry::Values v;
    trigonometry::compute(radians, false, true, v);
    return v.cosine;
}

void sineCosine(double radians, double& s, double& c)
{
    trigonometry::Values v;
    trigonometry::compute(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
}

namespace trigonometry_paths {

void sineCosineTraced(double radians, double& s, double& c, int& sinePath, int& cosinePath)
{
    trigonometry::Values v;
    trigonometry::compute(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
    sinePath = v.sinePath;
    cosinePath = v.cosinePath;
}

bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow)
{
    double s = 0.0;
    double c = 0.0;
    trigonometry::FastReduced reduced;
    if (trigonometry::direct(radians, s, c) || !trigonometry::reduceFast(detail::magnitude(radians), reduced)) {
        return false;
    }
    const trigonometry::FastSeries pieces = trigonometry::remainderSeries(reduced);
    trigonometry::fastApproximation(reduced, pieces, 0, sinHigh, sinLow);
    if (radians < 0) {
        sinHigh = -sinHigh;
        sinLow = -sinLow;
    }
    trigonometry::fastApproximation(reduced, pieces, 1, cosHigh, cosLow);
    return true;
}

bool accurateSine(double radians, int words, double& result)
{
    return trigonometry::accurate(radians, false, words, result);
}

bool accurateCosine(double radians, int words, double& result)
{
    return trigonometry::accurate(radians, true, words, result);
}

bool fastReduction(double radians, double& high, double& low, unsigned& steps, Reducer& used)
{
    trigonometry::FastReduced reduced;
    if (!trigonometry::reduceFast(detail::magnitude(radians), reduced, [&used](Reducer r) { used = r; })) {
        return false;
    }
    high = reduced.high;
    low = reduced.low;
    steps = reduced.quarter * 256 + reduced.step;
    return true;
}

void fastSeries(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail)
{
    const trigonometry::FastSeries s = trigonometry::remainderSeries(trigonometry::FastReduced{rHigh, rLow, 0, 0});
    cosHead = s.cosHead;
    cosRest = s.cosRest;
    sinTail = s.sinTail;
}

}  // namespace trigonometry_paths

}  // namespace geometry
