// Correctly rounded arctangent: arcTangent2(y, x) and arcTangent(x) =
// arcTangent2(x, 1); and arcSine and arcCosine, with a fast path of their
// own (fast_path.h, fastArcSine) and the accurate path through atan2 of x and
// sqrt(1 - x^2).
//
// Outline (Ziv's strategy, as for the sine and cosine):
// 1. Direct: NaN, infinities and zeros (the special values of
//    geometry/trigonometry.h), and arcTangent(x) = x below 2^-27.
// 2. The octant (arc_tangent.h): the angle is a base of 0, pi/2 or pi plus or
//    minus atan(q), q = n / m in [0, 1].
// 3. The exact quotient's path, in the first octant when m's bits lie 2^58
//    or more above n's, so q < 2^-63: there atan(q) lies so close below q
//    that the bits of q decide the rounding (accurate.cpp), subnormal
//    results included.
// 4. Fast path: one division qh = n / m, its low part from the exact
//    remainder times 1 / m (computed beside it), the Taylor row of atan at
//    the point j / 256 nearest qh, and the signed base of the octant added,
//    in double-double; kept when its proven error bound (relative 2^-67.41
//    in the first octant, 2^-70.04 elsewhere, tested as 2^-67 and 2^-69)
//    cannot change the rounding. arcTangent has one of its own below 16,
//    with the table point c nearest x itself, t = (|x| - c) / (1 + |x| c)
//    and a short series (fast_path.h, fastArcTangent).
// 5. Accurate path (accurate.cpp): the same reduction with exact integers
//    and the series in fixed point at 256, 512 and then 1024 bits, with an
//    error counted in units of the last bit and an exact rounding test.
//
// Steps 1 to 4 are written once over an arithmetic (fast_path.h) and
// compiled twice, as the sine and cosine's: plain here, IEEE operations each
// rounded on its own and exact products by Veltkamp's split and Dekker's
// product; fused in fused.cpp, where the CPU has the instruction (chosen at
// run time on x86-64, as for the sine and cosine). Both give the same bits:
// the results are correctly rounded and the bound is proven for both. No C
// library function is called.
#include "inverse_trigonometry/arc_tangent.h"
#include "geometry/detail/bits.h"
#include "geometry/trigonometry.h"
#include "inverse_trigonometry/fast_path.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/compute.h"

namespace geometry {

namespace trigonometry {

double arcTangent2Plain(double y, double x)
{
    int path = 0;
    return inverse_trigonometry::arcTangent2With<PlainArithmetic>(y, x, path);
}

double arcTangent2TracedPlain(double y, double x, int& path)
{
    return inverse_trigonometry::arcTangent2With<PlainArithmetic>(y, x, path);
}

bool fastArcTangent2Plain(double y, double x, double& hi, double& lo)
{
    return inverse_trigonometry::fastArcTangent2With<PlainArithmetic>(y, x, hi, lo);
}

double arcTangentPlain(double x)
{
    int path = 0;
    return inverse_trigonometry::arcTangentWith<PlainArithmetic>(x, path);
}

double arcTangentTracedPlain(double x, int& path)
{
    return inverse_trigonometry::arcTangentWith<PlainArithmetic>(x, path);
}

bool fastArcTangentPlain(double x, double& hi, double& lo)
{
    return inverse_trigonometry::fastArcTangent<PlainArithmetic>(x, hi, lo);
}

double arcSinePlain(double x)
{
    int path = 0;
    return inverse_trigonometry::arcSineWith<PlainArithmetic>(x, false, path);
}

double arcCosinePlain(double x)
{
    int path = 0;
    return inverse_trigonometry::arcSineWith<PlainArithmetic>(x, true, path);
}

double arcSineTracedPlain(double x, int& path)
{
    return inverse_trigonometry::arcSineWith<PlainArithmetic>(x, false, path);
}

double arcCosineTracedPlain(double x, int& path)
{
    return inverse_trigonometry::arcSineWith<PlainArithmetic>(x, true, path);
}

bool fastArcSinePlain(double x, bool cosine, double& hi, double& lo)
{
    return inverse_trigonometry::fastArcSineWith<PlainArithmetic>(x, cosine, hi, lo);
}

}  // namespace trigonometry

double arcTangent2(double y, double x)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcTangent2, y, x);
}
double arcSine(double x)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcSine, x);
}

double arcCosine(double x)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcCosine, x);
}

double arcTangent(double x)
{
    // atan x = x - x^3/3 + ...: below 2^-27, x^3/3 is below a third of
    // 2^-54 |x|, less than half the gap below |x| even at a power of two, so
    // the result rounds to x (zeros and subnormals included): the direct
    // case of both evaluations (fast_path.h, arcTangentWith).
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcTangent, x);
}

namespace arc_tangent_paths {

double arcTangent2Traced(double y, double x, int& path)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcTangent2Traced, y, x, path);
}

bool fastArcTangent2(double y, double x, double& hi, double& lo)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::fastArcTangent2, y, x, hi, lo);
}

double arcTangentTraced(double x, int& path)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcTangentTraced, x, path);
}

bool fastArcTangent(double x, double& hi, double& lo)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::fastArcTangent, x, hi, lo);
}

double arcSineTraced(double x, int& path)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcSineTraced, x, path);
}

double arcCosineTraced(double x, int& path)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::arcCosineTraced, x, path);
}

bool fastArcSine(double x, bool cosine, double& hi, double& lo)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::fastArcSine, x, cosine, hi, lo);
}

bool accurateArcSine(double x, bool cosine, int words, double& result)
{
    const bool settled = inverse_trigonometry::accurateLevelFromSine(x, cosine, words, result);
    result = inverse_trigonometry::withSign(result, !cosine && inverse_trigonometry::signBit(x));
    return settled;
}

bool accurateArcTangent2(double y, double x, int words, double& result)
{
    const bool settled = inverse_trigonometry::accurateLevel(inverse_trigonometry::octantOf(y, x), words, result);
    result = inverse_trigonometry::withSign(result, inverse_trigonometry::signBit(y));
    return settled;
}

}  // namespace arc_tangent_paths
}  // namespace geometry
