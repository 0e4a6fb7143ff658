// The paths of sine and cosine, for the tests. Internal: not installed.
#ifndef GEOMETRY_TRIGONOMETRY_PATHS_H
#define GEOMETRY_TRIGONOMETRY_PATHS_H

#include <cstdint>

namespace geometry {
namespace trigonometry_paths {

// Which step settled a result.
enum Path {
    kDirect = 0,   // NaN, infinity, or an argument below 2^-27: no evaluation
    kFast = 1,     // double-double evaluation, relative error below 2^-67
    kAccurate = 2  // fixed point; the value is 32 * words of this level
};

// As sineCosine, and says which path gave each value: kDirect, kFast, or
// kAccurate + n for the n-th accurate level (0: 256 bits, 1: 512, 2: 1024).
void sineCosineTraced(double radians, double& s, double& c, int& sinePath, int& cosinePath);

// The fast path alone, before its rounding test: sin x = sinHigh + sinLow
// and cos x = cosHigh + cosLow within a relative 2^-67.5. False where the
// fast path does not apply (the arguments of kDirect, and reductions too
// close to a multiple of pi/512).
bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow);

// The accurate path alone with 32 * words fraction bits (words is 8, 16 or
// 32), for an argument that is finite and at least 2^-27 in magnitude.
// Returns false when its error bound does not settle the rounding; result
// is then the nearest double to its approximation.
bool accurateSine(double radians, int words, double& result);
bool accurateCosine(double radians, int words, double& result);

// The fast path's argument reduction, in the evaluation the library
// chooses (evaluations.h has each): |x| = steps * pi/512 + high + low
// (modulo 2 pi, steps below 1024), within a relative 2^-89.9 of the exact
// remainder. used gets the reduction tried last: below pi/1024 none is
// needed (high = |x|); Cody and Waite's below 2^20 unless it declines;
// else Payne and Hanek's. False when the last one declines (the accurate path
// takes the argument). For finite |x| >= 2^-27.
enum Reducer { kWithinFirstStep, kCodyWaite, kPayneHanek };
bool fastReduction(double radians, double& high, double& low, unsigned& steps, Reducer& used);

// The fast path's series, in the evaluation the library chooses, for
// r = rHigh + rLow (|r| < 2^-8.34, the fast reduction's bound;
// |rLow| <= 2^-52 |rHigh|): cos r - 1 = cosHead + cosRest
// within 2^-81.9, and sin r - r = sinTail within 5 * 2^-53 |sinTail| +
// 2^-85 |r| (fast_path.h, remainderSeries).
void fastSeries(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail);

// The plain-double values of sin x and cos x that sineCosineSingle rounds,
// in the evaluation the library chooses, within a relative 2^-48.3; false
// where it does not evaluate them (|x| outside [2^-27, 2^20), or a
// reduction too close to a multiple of pi/512).
bool quickSineCosine(double radians, double& s, double& c);

// The accurate path's conversion to double: the nearest double, ties to
// even, to the fixed-point number limbs[0] + limbs[1] * 2^32 + ... +
// limbs[words] * 2^(32 words), in units of 2^(-32 words) (words is 8, 16 or
// 32; the number between 2^-1000 and 2).
double nearestDoubleOfFixed(const std::uint32_t* limbs, int words);

// The accurate path's product: floor(a * b / 2^(32 words)) for fixed-point
// numbers a, b below 2 in units of 2^(-32 words), words + 1 limbs each as
// for nearestDoubleOfFixed (words is 8, 16 or 32).
void fixedProduct(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* product);

// One accurate level's approximation before its rounding test
// (accurate_path.cpp): |sin x| or |cos x| lies within errorUnits units u =
// 2^(-32 words) of the number limbs[0] + limbs[1] * 2^32 + ... +
// limbs[words] * 2^(32 words) (in units u; the limbs above words are 0),
// and negative is the sign. The bound is the one the rounding test uses,
// errorUnits = 6 * terms + 7 + reductionUnits: 6 u for each Taylor term
// summed, the leading r or 1 included, 7 u for the terms dropped, and the
// error of the reduced argument r, 0 below 0.78 (r = |x| exactly) and 3 u
// after a reduction. False when r is 0: the level then settles nothing. For
// a finite argument at least 2^-27 in magnitude, words 8, 16 or 32.
struct AccurateApproximation {
    std::uint32_t limbs[33];
    bool negative;
    std::uint32_t errorUnits;
    std::uint32_t terms;
    std::uint32_t reductionUnits;
};
bool accurateApproximation(double radians, bool cosine, int words, AccurateApproximation& approximation);

}  // namespace trigonometry_paths
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_PATHS_H
