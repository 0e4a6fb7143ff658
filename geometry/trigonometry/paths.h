// The paths of sine and cosine, for the tests. Internal: not installed.
#ifndef GEOMETRY_TRIGONOMETRY_PATHS_H
#define GEOMETRY_TRIGONOMETRY_PATHS_H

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

}  // namespace trigonometry_paths
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_PATHS_H
