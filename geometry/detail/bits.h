/// \file
/// Doubles as bit patterns. Internal: part of no interface, installed
/// because the public headers reach it.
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
    return fromBits(bitsOf(value) & ~(std::uint64_t{1} << 63));
}

// True for +0.0 and -0.0 only.
GEOMETRY_DETAIL_ALWAYS_INLINE bool isZero(double value)
{
    return (bitsOf(value) << 1) == 0;
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_BITS_H
