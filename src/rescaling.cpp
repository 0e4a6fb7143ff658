// The rescalings by powers of two (geometry/detail/rescaling.h states each
// one's range): normalize's, the triangle's edges' and the rotation axis's,
// side by side: the rare paths, out of line; each caller tests its range
// inline. Compiled with the library's exact options and the scalar orders of
// orders.h.
#include "geometry/detail/rescaling.h"

#include <cstdint>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"

namespace geometry {
namespace detail {

// Only here does normalize leave the range where unbounded exponents would
// give the same bits, and only here does it scale.
double normalizeRescaled(double& x, double& y, double& z)
{
    const double largest = largestMagnitude(x, y, z);
    if (bitsOf(largest) >= infinityBits || isZero(largest)) {
        // Infinite or NaN components, or the zero vector: the plain formula
        // and the IEEE rules, as before.
        const double size = lengthInRange(x, y, z);
        if (isZero(size)) {
            return size;  // the zero vector has no direction; leave it alone
        }
        const Xyz unit = quotients(x, y, z, size);
        x = unit.x;
        y = unit.y;
        z = unit.z;
        return size;
    }
    const int k = rescalingExponent(largest);
    const Xyz scaled = {timesPowerOfTwo(x, k), timesPowerOfTwo(y, k), timesPowerOfTwo(z, k)};
    // The largest scaled component lies in [2^510, 2^511): the sum of
    // squares lies in [2^1020, 2^1024), inside sumInRange.
    const double size = lengthInRange(scaled.x, scaled.y, scaled.z);
    const Xyz unit = quotients(scaled.x, scaled.y, scaled.z, size);
    x = unit.x;
    y = unit.y;
    z = unit.z;
    return timesPowerOfTwo(size, -k);
}

// The rare path's length is normalizeRescaled's: one definition of it.
double lengthRescaled(double x, double y, double z)
{
    return normalizeRescaled(x, y, z);
}

void rescaleEdges(double (&edges)[6])
{
    // The largest magnitude, on the bits: +inf for an infinite component, a
    // NaN for a NaN one.
    const double largest1 = largestMagnitude(edges[0], edges[1], edges[2]);
    const double largest2 = largestMagnitude(edges[3], edges[4], edges[5]);
    const double largest = bitsOf(largest2) > bitsOf(largest1) ? largest2 : largest1;
    const std::uint64_t low = bitsOf(0x1p-100), high = bitsOf(0x1p511);
    const std::uint64_t bits = bitsOf(largest);
    if (bits - low > high - low && bits < infinityBits && !isZero(largest)) {
        const int k = rescalingExponent(largest);
        for (double& component : edges) {
            component = timesPowerOfTwo(component, k);
        }
    }
}

void rescaleAxis(double (&axis)[3])
{
    const double factor = bitsOf(largestMagnitude(axis[0], axis[1], axis[2])) > bitsOf(0x1p500) ? 0x1p-600 : 0x1p600;
    for (double& component : axis) {
        component = timesConstant(component, factor);
    }
}

}  // namespace detail
}  // namespace geometry
