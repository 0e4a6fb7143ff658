// The accurate path of sine and cosine, for the few arguments whose fast
// value lies too near a rounding boundary: the reduction modulo pi/2 and
// Taylor series in fixed point with an exact rounding test. Out of line:
// about one argument in 10,000 comes here. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_ACCURATE_PATH_H
#define GEOMETRY_TRIGONOMETRY_ACCURATE_PATH_H

#include <cstdint>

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

// The accurate path's test hooks.
namespace trigonometry_paths {

// The accurate path alone with 32 * words fraction bits (words is 8, 16 or
// 32), for an argument that is finite and at least 2^-27 in magnitude.
// Returns false when its error bound does not settle the rounding; result
// is then the nearest double to its approximation.
bool accurateSine(double radians, int words, double& result);
bool accurateCosine(double radians, int words, double& result);

// The accurate path's conversion to double: the nearest double, ties to
// even, to the fixed-point number limbs[0] + limbs[1] * 2^32 + ... +
// limbs[words] * 2^(32 words), in units of 2^(-32 words) (words is 8, 16 or
// 32; the number between 2^-1000 and 2).
double nearestDoubleOfFixed(const std::uint32_t* limbs, int words);

// The accurate path's product: floor(a * b / 2^(32 words)) for fixed-point
// numbers a, b below 2 in units of 2^(-32 words), words + 1 limbs each as
// for nearestDoubleOfFixed (words is 8, 16 or 32).
void fixedProduct(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* product);

// The accurate path's exact sum and difference, and its comparison, of
// fixed-point numbers as for fixedProduct: sum gets a + b (below 2^32 in
// value), difference a - b (for a >= b); fixedLess is a < b.
void fixedSum(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* sum);
void fixedDifference(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* difference);
bool fixedLess(const std::uint32_t* a, const std::uint32_t* b, int words);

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

#endif  // GEOMETRY_TRIGONOMETRY_ACCURATE_PATH_H
