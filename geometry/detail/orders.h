/// \file
/// Every order of evaluation of the library's tuple and matrix arithmetic,
/// written once, in scalar code. Internal: part of no interface, installed
/// because the public headers reach it.
///
/// Each function states its order; each operation in it is rounded to double
/// on its own, and every input and every rounded intermediate is pinned (see
/// barrier.h), so that these are the same bits whatever flags the code they
/// are inlined into was compiled with. They are the reference: the packed
/// renderings (packed.h) and the vector kernels (kernels.cpp) compute the
/// same operations several at a time and must give their bits.
#ifndef GEOMETRY_DETAIL_ORDERS_H
#define GEOMETRY_DETAIL_ORDERS_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "geometry/detail/square_root.h"

namespace geometry {
namespace detail {

struct Xyz {
    double x, y, z;
};

// to - from, one coordinate of the direction between two points, or of a
// difference of tuples. T is double, or in packed.h a vector of lanes that
// each compute the same.
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T difference(T to, T from)
{
    return pin(pin(to) - pin(from));
}

// x, y and z, each pinned.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz pinned(double x, double y, double z)
{
    return {pin(x), pin(y), pin(z)};
}

// a x b: in each component both products are rounded, then the second is
// subtracted from the first.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz cross(double ax, double ay, double az, double bx, double by, double bz)
{
    const Xyz a = pinned(ax, ay, az), b = pinned(bx, by, bz);
    return {pin(pin(a.y * b.z) - pin(a.z * b.y)), pin(pin(a.z * b.x) - pin(a.x * b.z)),
            pin(pin(a.x * b.y) - pin(a.y * b.x))};
}

// (ax*bx + ay*by) + az*bz, the grouping of the length.
GEOMETRY_DETAIL_ALWAYS_INLINE double dot(double ax, double ay, double az, double bx, double by, double bz)
{
    const Xyz a = pinned(ax, ay, az), b = pinned(bx, by, bz);
    return pin(pin(pin(a.x * b.x) + pin(a.y * b.y)) + pin(a.z * b.z));
}

// sqrt((x*x + y*y) + z*z): another grouping can round differently. The
// root is the instruction's (see squareRoot), never a library call.
GEOMETRY_DETAIL_ALWAYS_INLINE double length(double x, double y, double z)
{
    const Xyz v = pinned(x, y, z);
    return pin(squareRoot(pin(pin(pin(v.x * v.x) + pin(v.y * v.y)) + pin(v.z * v.z))));
}

// (x / size, y / size, z / size): true divisions (multiplying by 1/size
// would round twice), each with a divisor of its own: one shared divisor
// would let -freciprocal-math multiply by its reciprocal instead.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz quotients(double x, double y, double z, double size)
{
    return {pin(pin(x) / pin(size)), pin(pin(y) / pin(size)), pin(pin(z) / pin(size))};
}

// Scales (x, y, z) to unit length, the quotients by the length, unless the
// length is zero; returns the length.
GEOMETRY_DETAIL_ALWAYS_INLINE double normalize(double& x, double& y, double& z)
{
    const double size = length(x, y, z);
    if (isZero(size)) {
        return size;  // the zero vector has no direction; leave it alone
    }
    const Xyz unit = quotients(x, y, z, size);
    x = unit.x;
    y = unit.y;
    z = unit.z;
    return size;
}

// result = m . t, for t and result four doubles (x, y, z, w) each: component
// r is (((0 + m[r][0]*x) + m[r][1]*y) + m[r][2]*z) + m[r][3]*w, each product
// and sum rounded on its own. All of t is read before anything is written,
// so result may be t. The +0.0 start keeps -0.0 out of the result (a sum is
// -0.0 only when both addends are); it is pinned too, or -fno-signed-zeros
// would drop the addition. The matrix elements are hidden (see hide).
GEOMETRY_DETAIL_ALWAYS_INLINE void transform(const double (&m)[4][4], const double* t, double* result)
{
    const double x = pin(t[0]), y = pin(t[1]), z = pin(t[2]), w = pin(t[3]);
    const double zero = pin(0.0);
    double sums[4];
    for (int r = 0; r < 4; ++r) {
        double sum = pin(zero + pin(hide(m[r][0]) * x));
        sum = pin(sum + pin(hide(m[r][1]) * y));
        sum = pin(sum + pin(hide(m[r][2]) * z));
        sums[r] = pin(sum + pin(hide(m[r][3]) * w));
    }
    for (int r = 0; r < 4; ++r) {
        result[r] = sums[r];
    }
}

// out = a x b; a supplies the rows, b the columns. Element (i, j) is
// ((((0 + a[i][0]*b[0][j]) + a[i][1]*b[1][j]) + a[i][2]*b[2][j]) +
// a[i][3]*b[3][j]): summed left to right from +0.0, each product and sum
// rounded on its own, so that no element is ever -0.0. Every element is
// computed before any is written, so out may be a or b.
GEOMETRY_DETAIL_ALWAYS_INLINE void product(const double (&a)[4][4], const double (&b)[4][4], double (&out)[4][4])
{
    const double zero = pin(0.0);
    double result[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = zero;
            for (int k = 0; k < 4; ++k) {
                sum = pin(sum + pin(hide(a[i][k]) * hide(b[k][j])));
            }
            result[i][j] = sum;
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[i][j] = result[i][j];
        }
    }
}

// The orders of the point and vector operators and of the free functions of
// tuple.h. Each component is one rounded operation on pinned operands, or a
// chain of them in the order stated. T is double, or in packed.h a vector of
// lanes, each lane of which computes the same as the double.

// a + b, one component of a sum.
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T sum(T a, T b)
{
    return pin(pin(a) + pin(b));
}

// -a: the sign flipped, exactly (NaN included: its sign is the CPU's).
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T negation(T a)
{
    return pin(-pin(a));
}

// a * s, one component of a scaled tuple.
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T scaled(T a, T s)
{
    return pin(pin(a) * pin(s));
}

// a / s, one component of a tuple divided by s: a true division (a * (1/s)
// would round twice), with a divisor pinned of its own, so that
// -freciprocal-math finds no shared one to invert.
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T quotient(T a, T s)
{
    return pin(pin(a) / pin(s));
}

// a + (b - a) * t, one component of the interpolation from a to b: the
// difference rounded, then the product, then the sum. At t = 0 it is a for
// finite a and b, up to the sign of a zero; at t = 1 it need not be b.
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T interpolation(T a, T b, T t)
{
    const T from = pin(a);
    const T step = pin(pin(b) - from);
    return pin(from + pin(step * pin(t)));
}

// The length of to - from: each difference rounded (as difference does),
// then length's sqrt((x*x + y*y) + z*z).
GEOMETRY_DETAIL_ALWAYS_INLINE double distance(double fromX, double fromY, double fromZ, double toX, double toY,
                                              double toZ)
{
    return length(difference(toX, fromX), difference(toY, fromY), difference(toZ, fromZ));
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_ORDERS_H
