// Sums hi + lo at the edge of the fast paths' rounding tests, for the
// tests of those tests.
#ifndef GEOMETRY_TESTS_NEAR_HALF_GAP_H
#define GEOMETRY_TESTS_NEAR_HALF_GAP_H

#include <cmath>
#include <random>

namespace testsupport {

// hi, lo and g: half the gap from hi to its neighbour on lo's side (the
// smaller gap below a power of two), with |lo| within about 2^(2 - b) |hi|
// of g, on either side of it, where a rounding test with the bound 2^-b
// both settles and declines. hi lies in a binade from 2^-900 to 2^899, is
// a power of two when i is a multiple of 4, and is negative for odd i.
// g - |lo| is exact (Sterbenz), so the margin can be checked exactly.
struct NearHalfGap {
    double hi;
    double lo;
    double g;
};

inline NearHalfGap nearHalfGap(std::mt19937_64& generator, int i, int b)
{
    const int exponent = static_cast<int>(generator() % 1800) - 900;
    const bool powerOfTwo = i % 4 == 0;
    const double mantissa = powerOfTwo ? 1.0 : 1.0 + static_cast<double>(generator() >> 12) * 0x1p-52;  // [1, 2)
    const double hi = std::ldexp(i % 2 == 0 ? mantissa : -mantissa, exponent);
    const bool loNegative = (generator() & 1U) != 0;
    const bool towardsZero = loNegative != (hi < 0.0);
    const double g = std::ldexp(powerOfTwo && towardsZero ? 0x1p-54 : 0x1p-53, exponent);
    const double offset = std::ldexp(static_cast<double>(generator() >> 11) * 0x1p-53, exponent + 2 - b);
    const double magnitude = (generator() & 1U) != 0 ? g - offset : g + offset;
    return {hi, loNegative ? -magnitude : magnitude, g};
}

}  // namespace testsupport

#endif  // GEOMETRY_TESTS_NEAR_HALF_GAP_H
