// The fused evaluation of sine and cosine: compute.h and quick_single.h
// with the fused arithmetic (arithmetic.h), where the library has it. On
// x86-64 each function here is compiled for the target "fma" (and so for
// AVX's encoding) and only called on CPUs that have it (src/trigonometry.cpp
// chooses); the functions it calls out of line (the integer reduction, the
// accurate path) are compiled for the baseline CPU, as is everything
// outside this file. Every fused multiply-add instruction of the library
// lies in one of these functions, whose names end in Fused
// (tests/check_unfused.cmake holds the library to that).
#include "trigonometry/arithmetic.h"

#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED

#include "trigonometry/compute.h"
#include "trigonometry/quick_single.h"

namespace geometry {
namespace trigonometry {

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
    Values v;
    compute<FusedArithmetic>(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
    sinePath = v.sinePath;
    cosinePath = v.cosinePath;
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
    if (sineCosineSingleQuick<FusedArithmetic>(radians, s, c)) {
        return true;
    }
    double sineValue = 0.0;
    double cosineValue = 0.0;
    sineCosineFused(radians, sineValue, cosineValue);
    s = static_cast<float>(sineValue);
    c = static_cast<float>(cosineValue);
    return false;
}

}  // namespace trigonometry
}  // namespace geometry

#endif
