// The accurate path of sine and cosine, for the few arguments whose fast
// value lies too near a rounding boundary: the reduction modulo pi/2 and
// Taylor series in fixed point with an exact rounding test. Out of line:
// about one argument in 10,000 comes here. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_ACCURATE_PATH_H
#define GEOMETRY_TRIGONOMETRY_ACCURATE_PATH_H

namespace geometry {
namespace trigonometry {

// sin x (cosine false) or cos x (true), correctly rounded into result, by
// 256 bits, then 512, then 1024 until one settles the rounding; returns the
// level that did (0, 1 or 2). x is finite and at least 2^-27 in magnitude.
int accurateValue(double x, bool cosine, double& result);

// One level alone, with 32 * words fraction bits (words is 8, 16 or 32).
// Returns false when its error bound does not settle the rounding; result
// is then the nearest double to its approximation.
bool accurate(double x, bool cosine, int words, double& result);

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_ACCURATE_PATH_H
