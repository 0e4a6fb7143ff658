// angle(a, b): the angle between two vectors, as the arctangent of the
// length of their cross product over their dot product, on each vector
// scaled by a power of two first.
#include <cstdint>
#include <limits>

#include "geometry/detail/bits.h"
#include "geometry/trigonometry.h"
#include "geometry/tuple.h"

namespace geometry {

namespace {

// The exponent e with 2^e <= magnitude < 2^(e + 1), for a finite nonzero
// magnitude (subnormals included).
int exponentOf(double magnitude)
{
    const int field = detail::exponentField(detail::bitsOf(magnitude));
    if (field != 0) {
        return field - detail::exponentBias;
    }
    std::uint64_t mantissa = detail::bitsOf(magnitude) & detail::mantissaMask;
    int exponent = -detail::exponentBias;
    while ((mantissa >> 51) == 0) {
        mantissa <<= 1;
        --exponent;
    }
    return exponent;
}

// v scaled by the power of two that brings its largest component into
// [1, 2), each component rounded once (timesPowerOfTwo); for a finite
// nonzero v.
Vector scaledToUnitRange(const Vector& v)
{
    double largest = detail::magnitude(v.x);
    largest = detail::magnitude(v.y) > largest ? detail::magnitude(v.y) : largest;
    largest = detail::magnitude(v.z) > largest ? detail::magnitude(v.z) : largest;
    const int k = -exponentOf(largest);
    return {detail::timesPowerOfTwo(v.x, k), detail::timesPowerOfTwo(v.y, k), detail::timesPowerOfTwo(v.z, k)};
}

bool finite(const Vector& v)
{
    constexpr double kLargest = 0x1.fffffffffffffp1023;
    return detail::magnitude(v.x) <= kLargest && detail::magnitude(v.y) <= kLargest &&
           detail::magnitude(v.z) <= kLargest;  // false for NaN too
}

bool zero(const Vector& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

}  // namespace

// Scaling a vector by 2^k is exact where its components stay normal, and
// then its cross products, dot products and lengths scale by the same
// powers, exactly, wherever they neither overflow nor underflow: with
// components in [2^-200, 2^200] or zero, scaled into [2^-400, 2), every
// product is at least 2^-800, every nonzero sum of two at least an ulp of
// that, every square of a cross component at least 2^-904. So the result on
// the scaled vectors is the one on the vectors themselves there
// (arcTangent2 depends on the quotient alone), and it is scale-invariant
// everywhere by construction.
double angle(const Vector& a, const Vector& b)
{
    if (!finite(a) || !finite(b)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (zero(a) || zero(b)) {
        return 0.0;
    }
    const Vector sa = scaledToUnitRange(a);
    const Vector sb = scaledToUnitRange(b);
    return arcTangent2(length(cross(sa, sb)), dot(sa, sb));
}

}  // namespace geometry
