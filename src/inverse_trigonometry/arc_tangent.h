// The arctangent's paths (fast_path.h, arc_tangent.cpp, fused.cpp,
// accurate.cpp) and their test hooks. Internal to the library: not
// installed.
//
// arcTangent2(y, x) for finite nonzero y and x is sign(y) (base + sign *
// atan(n / m)), with n = min(|y|, |x|) and m = max(|y|, |x|), where the
// octant gives the base and the sign: 0 + for |y| <= |x| and x > 0; pi/2 -
// for |y| > |x| and x > 0; pi/2 + for |y| > |x| and x < 0; pi - for |y| <=
// |x| and x < 0. arcTangent(x) is arcTangent2(x, 1), exactly.
#ifndef GEOMETRY_INVERSE_TRIGONOMETRY_ARC_TANGENT_H
#define GEOMETRY_INVERSE_TRIGONOMETRY_ARC_TANGENT_H

#include <cstdint>

#include "trigonometry/arithmetic.h"

namespace geometry {
namespace inverse_trigonometry {

// The point's octant: n <= m, both finite and positive.
struct Octant {
    double n;
    double m;
    bool swapped;    // |y| > |x|: n = |x|
    bool xNegative;  // the sign bit of x
};

// The exact quotient's path, for the first octant (|y| <= |x|, x > 0) when
// n / m < 2^-63: atan(n / m), correctly rounded (subnormal or 0 included),
// from the quotient's bits in integers (accurate.cpp says why that
// suffices).
double arcTangentOfTinyQuotient(double n, double m);

// The accurate path: |arcTangent2| of the octant in fixed point with 32 *
// words fraction bits (words 8, 16 or 32). accurateLevel returns false when
// its error bound does not settle the rounding (result is then the nearest
// double to its approximation); accurateValue tries 256, 512 and 1024 bits
// in turn and returns the level that settled it (0, 1 or 2). Both take the
// exact quotient's path where it applies.
bool accurateLevel(const Octant& octant, int words, double& result);
int accurateValue(const Octant& octant, double& result);

// The same for |arcSine(x)| (cosine false) and arcCosine(x) (true), for
// 2^-200 <= |x| < 1 (accurate.cpp says why the callers stay there): atan2 of x and sqrt(1 - x^2), the root in fixed
// point within a quarter unit of the last bit.
bool accurateLevelFromSine(double x, bool cosine, int words, double& result);
int accurateValueFromSine(double x, bool cosine, double& result);

}  // namespace inverse_trigonometry

// arcTangent2, its traced twin and the fast path alone (as the hooks below),
// in each evaluation: plain (arc_tangent.cpp) for every CPU, and fused
// (fused.cpp) where the library has it; the public functions and the hooks
// take the one GEOMETRY_TRIGONOMETRY_CHOSEN picks (trigonometry/compute.h).
namespace trigonometry {

double arcTangent2Plain(double y, double x);
double arcTangent2TracedPlain(double y, double x, int& path);
bool fastArcTangent2Plain(double y, double x, double& hi, double& lo);
double arcTangentPlain(double x);
double arcTangentTracedPlain(double x, int& path);
bool fastArcTangentPlain(double x, double& hi, double& lo);
double arcSinePlain(double x);
double arcCosinePlain(double x);
double arcSineTracedPlain(double x, int& path);
double arcCosineTracedPlain(double x, int& path);
bool fastArcSinePlain(double x, bool cosine, double& hi, double& lo);
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
double arcTangent2Fused(double y, double x);
double arcTangent2TracedFused(double y, double x, int& path);
bool fastArcTangent2Fused(double y, double x, double& hi, double& lo);
double arcTangentFused(double x);
double arcTangentTracedFused(double x, int& path);
bool fastArcTangentFused(double x, double& hi, double& lo);
double arcSineFused(double x);
double arcCosineFused(double x);
double arcSineTracedFused(double x, int& path);
double arcCosineTracedFused(double x, int& path);
bool fastArcSineFused(double x, bool cosine, double& hi, double& lo);
#endif

}  // namespace trigonometry

// The test hooks, in the evaluation the library chooses
// (trigonometry/evaluations.h has each).
namespace arc_tangent_paths {

// Which step gave arcTangent2's result.
enum Path {
    kDirect = 0,         // NaN, an infinity or a zero among the arguments
    kExactQuotient = 1,  // the first octant with m's bits 2^58 or more above n's (n / m < 2^-63)
    kFast = 2,           // the double-double evaluation, settled by its rounding test
    kAccurate = 3        // fixed point; kAccurate + n for the n-th level (256, 512, 1024 bits)
};

// The bound the fast paths' rounding test uses: their relative errors are
// proven below 2^-69.5 (fast_path.h: taylorArcTangent where the base is
// pi/2 or pi, fastArcTangent, fastArcSine).
constexpr double kFastErrorBound = 0x1p-69;

// arcTangent2's in the first octant, where the base is 0: its relative
// error is proven below 2^-67.09 (fast_path.h, taylorArcTangent).
constexpr double kZeroBaseErrorBound = 0x1p-67;

// arcTangent2, and the path that gave it.
double arcTangent2Traced(double y, double x, int& path);

// The fast path alone, before its rounding test: |arcTangent2(y, x)| =
// hi + lo within a relative 2^-67.09 in the first octant (|y| <= |x|, x >
// 0) and 2^-69.85 elsewhere (hi >= 0). False where the fast path does not
// apply: the direct and exact-quotient cases, and max(|y|, |x|) below
// 2^-1000.
bool fastArcTangent2(double y, double x, double& hi, double& lo);

// arcTangent, and the path that gave it: kDirect below 2^-27, kFast or
// kAccurate + level for 2^-27 <= |x| < 16 (its own fast path), and
// arcTangent2(x, 1)'s path elsewhere.
double arcTangentTraced(double x, int& path);

// arcTangent's own fast path alone, before its rounding test: |atan x| = hi
// + lo within a relative 2^-69.57 for 2^-27 <= |x| < 16; false elsewhere.
bool fastArcTangent(double x, double& hi, double& lo);

// arcSine and arcCosine, and the path that gave each (kDirect, kFast or
// kAccurate + level, as for arcTangent2).
double arcSineTraced(double x, int& path);
double arcCosineTraced(double x, int& path);

// The fast path of arcSine (cosine false) or arcCosine (true) alone, before
// its rounding test: |result| = hi + lo within a relative 2^-69.55 (2^-72.75
// above 1/sqrt 2); false for the direct cases.
bool fastArcSine(double x, bool cosine, double& hi, double& lo);

// One accurate level of arcSine (cosine false) or arcCosine (true) alone,
// for 2^-200 <= |x| < 1: false when its bound does not settle the rounding.
bool accurateArcSine(double x, bool cosine, int words, double& result);

// One accurate level alone (words 8, 16 or 32) for finite nonzero y and x:
// false when its bound does not settle the rounding, result then the
// nearest double to its approximation.
bool accurateArcTangent2(double y, double x, int words, double& result);

// One accurate level's approximation before its rounding test
// (accurate.cpp): |arcTangent2(y, x)| lies within errorUnits units u =
// 2^(-32 words) of the number limbs[0] + limbs[1] * 2^32 + ... +
// limbs[words] * 2^(32 words) (the limbs above words are 0). The bound is
// the one the rounding test uses, errorUnits = 2 * terms + 3 + baseUnits:
// 2 u for each term of the series summed (t itself included), 3 u for the
// terms dropped and the table's atan c, and baseUnits for the base, 0 in
// the first octant, 2 for pi/2 and 4 for pi. False on the exact quotient's
// path. For finite nonzero y and x, words 8, 16 or 32.
struct AccurateApproximation {
    std::uint32_t limbs[33];
    std::uint32_t errorUnits;
    std::uint32_t terms;
    std::uint32_t baseUnits;
};
bool accurateApproximation(double y, double x, int words, AccurateApproximation& approximation);

// The 256-bit level's rounding test alone, on the fixed-point number limbs[0]
// + limbs[1] * 2^32 + ... + limbs[8] * 2^256 in units 2^-256 (between
// 2^-1000 and 4) with an error bound of errorUnits units: true when every
// number within the bound has the same nearest double, result the nearest
// double to the number.
bool accurateRoundingTest(const std::uint32_t* limbs, std::uint32_t errorUnits, double& result);

}  // namespace arc_tangent_paths
}  // namespace geometry

#endif  // GEOMETRY_INVERSE_TRIGONOMETRY_ARC_TANGENT_H
