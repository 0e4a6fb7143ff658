// The paths of sine and cosine, for the tests (paths.cpp; the accurate
// path's own hooks are in accurate_path.h). Internal: not installed.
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
// and cos x = cosHigh + cosLow within a relative 2^-67.25. False where the
// fast path does not apply (the arguments of kDirect, and reductions too
// close to a multiple of pi/512).
bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow);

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

}  // namespace trigonometry_paths
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_PATHS_H
