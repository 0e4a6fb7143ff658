// The unit axis of a rotation, shared by rotation() and
// Quaternion::fromAxisAngle. Internal: not installed.
#ifndef GEOMETRY_UNIT_AXIS_H
#define GEOMETRY_UNIT_AXIS_H

#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "geometry/detail/packed.h"
#include "geometry/detail/rescaling.h"

namespace geometry {
namespace detail {

// What unitAxis found.
enum class AxisKind {
    unit,     // x, y, z hold the unit axis
    zero,     // all three components are +0 or -0: no direction
    invalid,  // a component is infinite or NaN
};

// The direction of a rotation axis (ax, ay, az) as a unit vector (x, y, z),
// in the order that rotation() states: an axis whose largest component lies
// outside [2^-500, 2^500] is scaled by a power of two first (rescaling.h's
// rescaleAxis, out of line), then sqrt((x*x + y*y) + z*z) and true divisions
// by it, normalize's order (its packed rendering). x, y, z are written only
// for AxisKind::unit. Inline: the common case costs no call.
GEOMETRY_DETAIL_ALWAYS_INLINE AxisKind unitAxis(double ax, double ay, double az, double& x, double& y, double& z)
{
    // Decided on the bits: +inf for an infinite component, a NaN for a NaN.
    const double largest = largestMagnitude(ax, ay, az);
    const std::uint64_t bits = bitsOf(largest);
    if (bits >= infinityBits) {
        return AxisKind::invalid;
    }
    if (isZero(largest)) {
        return AxisKind::zero;
    }
    double axis[3] = {ax, ay, az};
    const std::uint64_t low = bitsOf(0x1p-500), high = bitsOf(0x1p500);
    if (bits - low > high - low) {
        rescaleAxis(axis);
    }
    lanes::normalize(axis[0], axis[1], axis[2]);
    x = axis[0];
    y = axis[1];
    z = axis[2];
    return AxisKind::unit;
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_UNIT_AXIS_H
