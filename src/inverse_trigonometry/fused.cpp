// The fused evaluation of the arctangent: fast_path.h with the fused
// arithmetic (trigonometry/arithmetic.h), where the library has it. As for
// the sine and cosine (trigonometry/fused.cpp), on x86-64 each function
// here is compiled for the target "fma" and only called on CPUs that have
// it; the accurate path it calls is compiled for the baseline CPU. The
// functions are in geometry::trigonometry with names ending in Fused, where
// tests/check_unfused.cmake allows fused instructions.
#include "trigonometry/arithmetic.h"

#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED

#include "inverse_trigonometry/arc_tangent.h"
#include "inverse_trigonometry/fast_path.h"

namespace geometry {
namespace trigonometry {

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcTangent2Fused(double y, double x)
{
    int path = 0;
    return inverse_trigonometry::arcTangent2With<FusedArithmetic>(y, x, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcTangent2TracedFused(double y, double x, int& path)
{
    return inverse_trigonometry::arcTangent2With<FusedArithmetic>(y, x, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool fastArcTangent2Fused(double y, double x, double& hi, double& lo)
{
    return inverse_trigonometry::fastArcTangent2With<FusedArithmetic>(y, x, hi, lo);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcTangentFused(double x)
{
    int path = 0;
    return inverse_trigonometry::arcTangentWith<FusedArithmetic>(x, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcTangentTracedFused(double x, int& path)
{
    return inverse_trigonometry::arcTangentWith<FusedArithmetic>(x, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool fastArcTangentFused(double x, double& hi, double& lo)
{
    return inverse_trigonometry::fastArcTangent<FusedArithmetic>(x, hi, lo);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcSineFused(double x)
{
    int path = 0;
    return inverse_trigonometry::arcSineWith<FusedArithmetic>(x, false, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcCosineFused(double x)
{
    int path = 0;
    return inverse_trigonometry::arcSineWith<FusedArithmetic>(x, true, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcSineTracedFused(double x, int& path)
{
    return inverse_trigonometry::arcSineWith<FusedArithmetic>(x, false, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET double arcCosineTracedFused(double x, int& path)
{
    return inverse_trigonometry::arcSineWith<FusedArithmetic>(x, true, path);
}

GEOMETRY_TRIGONOMETRY_FUSED_TARGET bool fastArcSineFused(double x, bool cosine, double& hi, double& lo)
{
    return inverse_trigonometry::fastArcSineWith<FusedArithmetic>(x, cosine, hi, lo);
}

}  // namespace trigonometry
}  // namespace geometry

#endif
