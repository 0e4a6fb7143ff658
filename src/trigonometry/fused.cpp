// The fused evaluation of sine and cosine: compute.h and quick_single.h
// with the fused arithmetic (arithmetic.h), where the library has it. On
// x86-64 each function here is compiled for the target "fma" (and so for
// AVX's encoding) and only called on CPUs that have it (chooseEvaluation below
// decides); the functions it calls out of line (the integer reduction, the
// accurate path) are compiled for the baseline CPU, as is everything
// outside this file. Every fused multiply-add instruction of the library
// lies in one of these functions, whose names end in Fused
// (tests/check_unfused.cmake holds the library to that).
#include "trigonometry/arithmetic.h"

#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED

#include "trigonometry/compute.h"
#include "trigonometry/fused.h"
#include "trigonometry/quick_single.h"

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

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double sineFused(double radians)
{
    Values v;
    compute<FusedArithmetic>(radians, true, false, v);
    return v.sine;
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double cosineFused(double radians)
{
    Values v;
    compute<FusedArithmetic>(radians, false, true, v);
    return v.cosine;
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET GEOMETRY_TRIGONOMETRY_NOINLINE void sineCosineOneByOneFused(double radians,
                                                                                               double& s, double& c)
{
    Values v;
    compute<FusedArithmetic>(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET void sineCosineFused(double radians, double& s, double& c)
{
    if (fastBoth<FusedArithmetic>(radians, s, c)) {
        return;
    }
    sineCosineOneByOneFused(radians, s, c);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET void sineCosineTracedFused(double radians, double& s, double& c, int& sinePath,
                                                              int& cosinePath)
{
    sineCosineTracedWith<FusedArithmetic>(radians, s, c, sinePath, cosinePath);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool fastSineCosineFused(double radians, double& sinHigh, double& sinLow,
                                                            double& cosHigh, double& cosLow)
{
    return fastSineCosine<FusedArithmetic>(radians, sinHigh, sinLow, cosHigh, cosLow);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool fastReductionFused(double radians, double& high, double& low, unsigned& steps,
                                                           trigonometry_paths::Reducer& used)
{
    return fastReduction<FusedArithmetic>(radians, high, low, steps, used);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET void fastSeriesFused(double rHigh, double rLow, double& cosHead, double& cosRest,
                                                        double& sinTail)
{
    fastSeries<FusedArithmetic>(rHigh, rLow, cosHead, cosRest, sinTail);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool quickSineCosineFused(double radians, double& s, double& c)
{
    return quickSineCosine<FusedArithmetic>(radians, s, c);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool sineCosineSingleFused(double radians, float& s, float& c)
{
    return sineCosineSingleWith<FusedArithmetic>(radians, s, c, sineCosineFused);
}

}  // namespace trigonometry
}  // namespace geometry

#endif
