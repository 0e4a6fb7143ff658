// One evaluation of sine and cosine, written once over an arithmetic
// (arithmetic.h): the direct cases, the fast path and the hand-over to the
// accurate path. plain.cpp compiles it with the plain arithmetic, fused.cpp
// with the fused one; the library calls the fused one where the
// CPU has the instruction. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_COMPUTE_H
#define GEOMETRY_TRIGONOMETRY_COMPUTE_H

#include <atomic>
#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "trigonometry/accurate_path.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/fast_path.h"
#include "trigonometry/fused.h"
#include "trigonometry/paths.h"
#include "trigonometry/reduction.h"

namespace geometry {
namespace trigonometry {

// NaN for NaN and infinities (x - x), or the value for arguments below
// 2^-27 (subnormals included): sin x = x - x^3/6 + ... lies within
// |x|^3/6 < 2^-56 |x| of x, closer than half the gap below |x| (at least
// 2^-54 |x|), and cos x = 1 - x^2/2 + ... within 2^-55 of 1, closer than
// half the gap below 1 (2^-54).
GEOMETRY_DETAIL_ALWAYS_INLINE bool direct(double x, double& s, double& c)
{
    const int field = detail::exponentField(bitsOf(x));
    if (field == 0x7ff) {
        s = x - x;
        c = s;
        return true;
    }
    if (field < detail::exponentBias - 27) {
        s = x;
        c = 1.0;
        return true;
    }
    return false;
}

#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_TRIGONOMETRY_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define GEOMETRY_TRIGONOMETRY_NOINLINE __declspec(noinline)
#else
#define GEOMETRY_TRIGONOMETRY_NOINLINE
#endif

// Sine and cosine of x, the ones asked for, and the path that settled each.
struct Values {
    double sine = 0.0;
    double cosine = 0.0;
    int sinePath = 0;
    int cosinePath = 0;
};

template <class Arithmetic>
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
    FastReduced reduced{};  // left as it is when the reduction declines
    const bool reducedWell = reduceFast<Arithmetic>(magnitude(x), reduced);
    FastSeries<Arithmetic> pieces{};
    if (reducedWell) {
        pieces = remainderSeries<Arithmetic>(reduced);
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

// sineCosine's direct cases and fast path alone, with nothing of the
// accurate path: both values when the argument is direct, or when the
// reduction keeps it and the fast path settles both; else false, and the
// caller goes the whole way (compute, out of line, so that this stays
// small).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastBoth(double x, double& s, double& c)
{
    if (direct(x, s, c)) {
        return true;
    }
    FastReduced reduced;
    if (!reduceFast<Arithmetic>(magnitude(x), reduced)) {
        return false;
    }
    const FastSeries<Arithmetic> pieces = remainderSeries<Arithmetic>(reduced);
    double sv;
    double cv;
    if (!fastValue(reduced, pieces, 0, sv) || !fastValue(reduced, pieces, 1, cv)) {
        return false;
    }
    s = x < 0 ? -sv : sv;
    c = cv;
    return true;
}

// The fast path alone, before its rounding test (paths.h's fastSineCosine).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh,
                                                  double& cosLow)
{
    double s = 0.0;
    double c = 0.0;
    FastReduced reduced;
    if (direct(radians, s, c) || !reduceFast<Arithmetic>(magnitude(radians), reduced)) {
        return false;
    }
    const FastSeries<Arithmetic> pieces = remainderSeries<Arithmetic>(reduced);
    fastApproximation(reduced, pieces, 0, sinHigh, sinLow);
    if (radians < 0) {
        sinHigh = -sinHigh;
        sinLow = -sinLow;
    }
    fastApproximation(reduced, pieces, 1, cosHigh, cosLow);
    return true;
}

// The fast path's reduction alone (paths.h's fastReduction).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE bool fastReduction(double radians, double& high, double& low, unsigned& steps,
                                                 trigonometry_paths::Reducer& used)
{
    FastReduced reduced;
    if (!reduceFast<Arithmetic>(magnitude(radians), reduced, [&used](trigonometry_paths::Reducer r) { used = r; })) {
        return false;
    }
    high = reduced.high;
    low = reduced.low;
    steps = reduced.quarter * 256 + reduced.step;
    return true;
}

// The fast path's series alone (paths.h's fastSeries).
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void fastSeries(double rHigh, double rLow, double& cosHead, double& cosRest,
                                              double& sinTail)
{
    const FastSeries<Arithmetic> s = remainderSeries<Arithmetic>(FastReduced{rHigh, rLow, 0, 0});
    cosHead = s.cosHead;
    cosRest = s.cosRest;
    sinTail = s.sinTail;
}

// Whether the library's own calls take the fused evaluation: on x86-64
// when the CPU and the operating system support FMA, always where every CPU
// has the instruction, never where the library has none.
GEOMETRY_DETAIL_ALWAYS_INLINE bool fusedChosen()
{
#if defined(GEOMETRY_TRIGONOMETRY_FUSED_AT_RUN_TIME)
    int chosen = chosenEvaluation.load(std::memory_order_relaxed);
    if (chosen == 0) {
        chosen = chooseEvaluation();
    }
    return chosen == 2;
#elif defined(GEOMETRY_TRIGONOMETRY_HAVE_FUSED)
    return true;
#else
    return false;
#endif
}

// name##Fused(arguments...) where the library's calls take the fused
// evaluation, else name##Plain(arguments...): the one dispatch of every
// function that has both evaluations (the public functions and the test
// hooks). Direct calls either way; a void function gives a void expression.
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
#define GEOMETRY_TRIGONOMETRY_CHOSEN(name, ...) \
    (::geometry::trigonometry::fusedChosen() ? name##Fused(__VA_ARGS__) : name##Plain(__VA_ARGS__))
#else
#define GEOMETRY_TRIGONOMETRY_CHOSEN(name, ...) (name##Plain(__VA_ARGS__))
#endif

// compute's sine and cosine with the path each took, for the test hook
// sineCosineTraced: the body of both evaluations' hook.
template <class Arithmetic>
GEOMETRY_DETAIL_ALWAYS_INLINE void sineCosineTracedWith(double radians, double& s, double& c, int& sinePath,
                                                        int& cosinePath)
{
    Values v;
    compute<Arithmetic>(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
    sinePath = v.sinePath;
    cosinePath = v.cosinePath;
}

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_COMPUTE_H
