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
// Only IEEE additions, subtractions and multiplications of doubles and
// integer arithmetic are used; the library is compiled without contraction,
// so every operation is rounded on its own, the same on every platform.
// Steps 1 and 2 are written once (compute.h) over an arithmetic
// (arithmetic.h) and compiled twice: plain, exact products by
// Veltkamp/Dekker splitting, here; and fused, exact products and a few
// multiply-adds as fused multiply-adds, in fused.cpp, which the library
// calls where the CPU has the instruction (chosen at run time on x86-64).
// Both give the same bits: the results are correctly rounded, and the bound
// of each is proven for both.
//
// The pieces: src/double_double.h (exact sums and products),
// integer_reduction.h (the argument times 2/pi in integers),
// reduction.h/.cpp (the fast path's reduction: Cody and Waite, Payne and
// Hanek), fast_path.h (the series, its evaluation and error bound, the
// rounding test), accurate_path.h/.cpp (fixed point), single.h/.cpp (the
// rotation's single-precision values), tables.h (generated), compute.h (the
// outline above, over an arithmetic), fused.cpp (the fused evaluation).
// This file: the plain evaluation, the choice between the two, the public
// functions and the test hooks.
#include "geometry/trigonometry.h"

#include <atomic>
#include <cstddef>

#include "geometry/detail/bits.h"
#include "trigonometry/accurate_path.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/compute.h"
#include "trigonometry/evaluations.h"
#include "trigonometry/paths.h"
#include "trigonometry/single.h"

namespace geometry {
namespace trigonometry {

#ifdef GEOMETRY_TRIGONOMETRY_FUSED_AT_RUN_TIME
std::atomic<int> chosenEvaluation{0};

namespace {

bool cpuHasFma()
{
    // The CPU's FMA flag, counted only when the operating system saves the
    // AVX registers, whose encoding the instructions use.
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

}  // namespace

int chooseEvaluation()
{
    const int chosen = cpuHasFma() ? 2 : 1;
    chosenEvaluation.store(chosen, std::memory_order_relaxed);
    return chosen;
}
#endif

namespace {

GEOMETRY_TRIGONOMETRY_NOINLINE void sineCosineOneByOnePlain(double radians, double& s, double& c)
{
    Values v;
    compute<PlainArithmetic>(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
}

}  // namespace

void sineCosinePlain(double radians, double& s, double& c)
{
    if (fastBoth<PlainArithmetic>(radians, s, c)) {
        return;
    }
    sineCosineOneByOnePlain(radians, s, c);
}

namespace {

double sinePlain(double radians)
{
    Values v;
    compute<PlainArithmetic>(radians, true, false, v);
    return v.sine;
}

double cosinePlain(double radians)
{
    Values v;
    compute<PlainArithmetic>(radians, false, true, v);
    return v.cosine;
}

void sineCosineTracedPlain(double radians, double& s, double& c, int& sinePath, int& cosinePath)
{
    Values v;
    compute<PlainArithmetic>(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
    sinePath = v.sinePath;
    cosinePath = v.cosinePath;
}

bool fastSineCosinePlain(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow)
{
    return fastSineCosine<PlainArithmetic>(radians, sinHigh, sinLow, cosHigh, cosLow);
}

bool fastReductionPlain(double radians, double& high, double& low, unsigned& steps, trigonometry_paths::Reducer& used)
{
    return fastReduction<PlainArithmetic>(radians, high, low, steps, used);
}

void fastSeriesPlain(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail)
{
    fastSeries<PlainArithmetic>(rHigh, rLow, cosHead, cosRest, sinTail);
}

}  // namespace

}  // namespace trigonometry

// The public functions: the fused evaluation where chosen, else the plain
// one, inline here.
double sine(double radians)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        return trigonometry::sineFused(radians);
    }
#endif
    return trigonometry::sinePlain(radians);
}

double cosine(double radians)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        return trigonometry::cosineFused(radians);
    }
#endif
    return trigonometry::cosinePlain(radians);
}

void sineCosine(double radians, double& s, double& c)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        trigonometry::sineCosineFused(radians, s, c);
        return;
    }
#endif
    trigonometry::sineCosinePlain(radians, s, c);
}

namespace trigonometry_paths {

void sineCosineTraced(double radians, double& s, double& c, int& sinePath, int& cosinePath)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        trigonometry::sineCosineTracedFused(radians, s, c, sinePath, cosinePath);
        return;
    }
#endif
    trigonometry::sineCosineTracedPlain(radians, s, c, sinePath, cosinePath);
}

bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        return trigonometry::fastSineCosineFused(radians, sinHigh, sinLow, cosHigh, cosLow);
    }
#endif
    return trigonometry::fastSineCosinePlain(radians, sinHigh, sinLow, cosHigh, cosLow);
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
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        return trigonometry::fastReductionFused(radians, high, low, steps, used);
    }
#endif
    return trigonometry::fastReductionPlain(radians, high, low, steps, used);
}

void fastSeries(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        trigonometry::fastSeriesFused(rHigh, rLow, cosHead, cosRest, sinTail);
        return;
    }
#endif
    trigonometry::fastSeriesPlain(rHigh, rLow, cosHead, cosRest, sinTail);
}

}  // namespace trigonometry_paths

namespace trigonometry_evaluations {

namespace {

struct Table {
    Evaluation evaluations[2];
    std::size_t count;
};

Table findAvailable()
{
    Table table = {};
    table.evaluations[table.count++] = {"plain",
                                        trigonometry::sinePlain,
                                        trigonometry::cosinePlain,
                                        trigonometry::sineCosinePlain,
                                        trigonometry::sineCosineTracedPlain,
                                        trigonometry::fastSineCosinePlain,
                                        trigonometry::fastReductionPlain,
                                        trigonometry::fastSeriesPlain,
                                        trigonometry::quickSineCosinePlain,
                                        trigonometry::sineCosineSinglePlain};
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        table.evaluations[table.count++] = {"fused",
                                            trigonometry::sineFused,
                                            trigonometry::cosineFused,
                                            trigonometry::sineCosineFused,
                                            trigonometry::sineCosineTracedFused,
                                            trigonometry::fastSineCosineFused,
                                            trigonometry::fastReductionFused,
                                            trigonometry::fastSeriesFused,
                                            trigonometry::quickSineCosineFused,
                                            trigonometry::sineCosineSingleFused};
    }
#endif
    return table;
}

}  // namespace

const Evaluation* available(std::size_t& count)
{
    static const Table table = findAvailable();
    count = table.count;
    return table.evaluations;
}

}  // namespace trigonometry_evaluations

}  // namespace geometry
