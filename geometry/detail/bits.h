/// \file
/// Doubles as bit patterns, and scaling by powers of two. Internal: part of
/// no interface, installed because the public headers reach it. The one home
/// of the IEEE binary64 constants and of the power-of-two helpers.
///
/// Tests on the bits hold whatever the caller's flags: under
/// -ffinite-math-only a compiler may compare doubles in a way that takes a
/// NaN for equal to anything.
#ifndef GEOMETRY_DETAIL_BITS_H
#define GEOMETRY_DETAIL_BITS_H

#include <cstdint>
#include <cstring>

#include "geometry/detail/barrier.h"

namespace geometry {
namespace detail {

// The fields of an IEEE binary64 pattern: sign, 11 exponent bits biased by
// 1023, 52 fraction bits.
constexpr int mantissaBits = 52;
constexpr int exponentBias = 1023;
constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
constexpr std::uint64_t mantissaMask = (std::uint64_t{1} << mantissaBits) - 1;
// +inf: the exponent field all ones, the fraction zero. A pattern with the
// sign cleared is finite below it and NaN above it.
constexpr std::uint64_t infinityBits = std::uint64_t{0x7ff} << mantissaBits;
// The quiet NaN that stands for every NaN where one pattern is wanted.
constexpr std::uint64_t canonicalNaNBits = 0x7ff8000000000000u;

// The biased exponent field: 0 for zeros and subnormals, 0x7ff for the
// infinities and NaN.
GEOMETRY_DETAIL_ALWAYS_INLINE int exponentField(std::uint64_t bits)
{
    return static_cast<int>((bits >> mantissaBits) & 0x7ff);
}

// The IEEE binary64 pattern of value, and back.
GEOMETRY_DETAIL_ALWAYS_INLINE std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

GEOMETRY_DETAIL_ALWAYS_INLINE double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// |value|: the sign bit cleared, NaN included.
GEOMETRY_DETAIL_ALWAYS_INLINE double magnitude(double value)
{
    return fromBits(bitsOf(value) & ~signBit);
}

// True for +0.0 and -0.0 only.
GEOMETRY_DETAIL_ALWAYS_INLINE bool isZero(double value)
{
    return (bitsOf(value) << 1) == 0;
}

// True for every NaN, whatever the sign and payload.
GEOMETRY_DETAIL_ALWAYS_INLINE bool isNaN(double value)
{
    return (bitsOf(value) & ~signBit) > infinityBits;
}

// A key that orders the doubles other than NaN as numbers, with -0.0 just
// below +0.0: for such a and b, orderKey(a) < orderKey(b) exactly when a
// comes before b in that order (IEEE 754's totalOrder, restricted to
// them). Negative patterns are reversed below the positive ones. A NaN's
// key means nothing: test for NaN first.
GEOMETRY_DETAIL_ALWAYS_INLINE std::uint64_t orderKey(double value)
{
    const std::uint64_t bits = bitsOf(value);
    return (bits & signBit) != 0 ? ~bits : bits | signBit;
}

// a <= b as IEEE 754 compares, on the bits: false when either is NaN, and
// true for the two zeros either way round.
GEOMETRY_DETAIL_ALWAYS_INLINE bool notAbove(double a, double b)
{
    if (isNaN(a) || isNaN(b)) {
        return false;
    }
    return orderKey(a) <= orderKey(b) || (isZero(a) && isZero(b));
}

// 2^k as a double, for -1022 <= k <= 1023: a normal number, exactly.
GEOMETRY_DETAIL_ALWAYS_INLINE double powerOfTwo(int k)
{
    return fromBits(static_cast<std::uint64_t>(k + exponentBias) << mantissaBits);
}

// v * 2^k, for -2000 <= k <= 2000, rounded once: in two multiplications when
// 2^k is out of the range of a double, the first of them exact for the
// values it is given here (a scale up below the largest double, or a scale
// down that stays a normal number), the second rounding.
GEOMETRY_DETAIL_ALWAYS_INLINE double timesPowerOfTwo(double v, int k)
{
    if (k > 1000) {
        v = pin(pin(v) * pin(powerOfTwo(k - 1000)));
        k = 1000;
    } else if (k < -1000) {
        v = pin(pin(v) * pin(powerOfTwo(k + 1000)));
        k = -1000;
    }
    return pin(pin(v) * pin(powerOfTwo(k)));
}

// For a finite nonzero magnitude, the k that brings magnitude * 2^k into
// [2^510, 2^511): the range where three squares of values up to that size
// sum without overflow and a sum of squares is at least 2^1020.
GEOMETRY_DETAIL_ALWAYS_INLINE int rescalingExponent(double magnitude)
{
    int exponent = exponentField(bitsOf(magnitude)) - exponentBias;
    if (exponent == -exponentBias) {  // subnormal: 2^64 times it is normal, exactly
        exponent = exponentField(bitsOf(pin(pin(magnitude) * pin(0x1p64)))) - exponentBias - 64;
    }
    return 510 - exponent;
}

// The largest of |x|, |y|, |z|, compared on the bits: +inf for an infinite
// one, and a NaN whenever one is NaN.
GEOMETRY_DETAIL_ALWAYS_INLINE double largestMagnitude(double x, double y, double z)
{
    std::uint64_t largest = bitsOf(x) & ~signBit;
    const std::uint64_t others[2] = {bitsOf(y) & ~signBit, bitsOf(z) & ~signBit};
    for (const std::uint64_t bits : others) {
        largest = bits > largest ? bits : largest;
    }
    return fromBits(largest);
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_BITS_H
