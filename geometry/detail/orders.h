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

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "geometry/detail/rescaling.h"
#include "geometry/detail/square_root.h"

namespace geometry {
namespace detail {

struct Xyz {
    double x, y, z;
};

// to - from, one coordinate of the direction between two points, or of a
// difference of tuples: one rounded subtraction. A function object, as the
// other componentwise orders below are, so that one applicator can run any of
// them (eachComponent below, packed.h's each); T is double, or in packed.h a
// vector of lanes that each compute the same.
struct Difference {
    template <class T>
    GEOMETRY_DETAIL_ALWAYS_INLINE T operator()(T to, T from) const
    {
        return pin(pin(to) - pin(from));
    }
};

// x, y and z, each pinned.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz pinned(double x, double y, double z)
{
    return {pin(x), pin(y), pin(z)};
}

// a x b: in each component both products are rounded, then the second is
// subtracted from the first.
// Renderings: packed.h's crossInto (AVX lanes, and crossLanes for the
// quaternion's rotation). Held to this by InlineArithmetic.* (inline_test).
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz cross(double ax, double ay, double az, double bx, double by, double bz)
{
    const Xyz a = pinned(ax, ay, az), b = pinned(bx, by, bz);
    return {pin(pin(a.y * b.z) - pin(a.z * b.y)), pin(pin(a.z * b.x) - pin(a.x * b.z)),
            pin(pin(a.x * b.y) - pin(a.y * b.x))};
}

// (ax*bx + ay*by) + az*bz, the grouping of the length.
// Renderings: packed.h's dot and dotOfPinnedLanes (x and y in two lanes).
// Held by InlineArithmetic.* and VectorFunctions.* (operators_test).
// dotOfPinned takes operands already pinned, for a caller that pins them
// once for several uses.
GEOMETRY_DETAIL_ALWAYS_INLINE double dotOfPinned(const Xyz& a, const Xyz& b)
{
    return pin(pin(pin(a.x * b.x) + pin(a.y * b.y)) + pin(a.z * b.z));
}

GEOMETRY_DETAIL_ALWAYS_INLINE double dot(double ax, double ay, double az, double bx, double by, double bz)
{
    return dotOfPinned(pinned(ax, ay, az), pinned(bx, by, bz));
}

// (x*x + y*y) + z*z: another grouping can round differently.
GEOMETRY_DETAIL_ALWAYS_INLINE double sumOfSquares(double x, double y, double z)
{
    const Xyz v = pinned(x, y, z);
    return pin(pin(pin(v.x * v.x) + pin(v.y * v.y)) + pin(v.z * v.z));
}

// The square root of a sum of squares: the instruction's (see squareRoot),
// never a library call.
GEOMETRY_DETAIL_ALWAYS_INLINE double root(double sum)
{
    return pin(squareRoot(pin(sum)));
}

// sqrt((x*x + y*y) + z*z) as it is, the length of normalize where the sum of
// squares lies in sumInRange (length below checks that).
GEOMETRY_DETAIL_ALWAYS_INLINE double lengthInRange(double x, double y, double z)
{
    return root(sumOfSquares(x, y, z));
}

// (x / size, y / size, z / size): true divisions (multiplying by 1/size
// would round twice), each with a divisor of its own: one shared divisor
// would let -freciprocal-math multiply by its reciprocal instead.
// Renderings: packed.h's quotientsAvx and quotientsInTwoLanes, in the
// inline normalize and the kernels' divisions. Held by
// Kernels.EveryDivisionByTheLengthMatchesTheScalarReference and
// InlineArithmetic.*.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz quotients(double x, double y, double z, double size)
{
    return {pin(pin(x) / pin(size)), pin(pin(y) / pin(size)), pin(pin(z) / pin(size))};
}

// The sums of squares that normalize takes as they are: from 2^-900 up to
// the largest double. There, the sum is the one that unbounded exponents
// would give, so that scaling a vector by a power of two scales its length
// by the same power and leaves its unit vector alone, bit for bit:
// - no square overflows (the sum is finite);
// - a square below 2^-1022 (on the subnormal grid, so below 2^-1021 however
//   it rounds) never changes the sum. An addend of at least 2^-968 beside it
//   absorbs it: half that addend's unit in the last place is at least
//   2^-1021. Otherwise it is x*x or y*y beside a partner below 2^-968; their
//   sum is below 2^-967, z*z is then above 2^-901, and half its unit in the
//   last place, at least 2^-954, absorbs that whole sum.
// Tested on the bits, so that -ffinite-math-only cannot take an infinite or
// NaN sum for a finite one. Every other sum (zero, subnormal or small,
// infinite, NaN) goes to normalizeRescaled (rescaling.h).
GEOMETRY_DETAIL_ALWAYS_INLINE bool sumInRange(double sum)
{
    const std::uint64_t smallest = bitsOf(0x1p-900);
    // One unsigned comparison: negative sums (none) and NaN fall outside too.
    return bitsOf(sum) - smallest < infinityBits - smallest;
}

// The length normalize returns: sqrt((x*x + y*y) + z*z) where the sum of
// squares lies in sumInRange, else lengthRescaled's (the true length
// rounded, where the plain formula would give 0 or +inf).
// Renderings: packed.h's length (the x and y squares in two lanes), and
// distance on it. Held by VectorFunctions.LengthIsTheOneNormalizeComputes and
// InlineArithmetic.*.
GEOMETRY_DETAIL_ALWAYS_INLINE double length(double x, double y, double z)
{
    const double sum = sumOfSquares(x, y, z);
    return sumInRange(sum) ? root(sum) : lengthRescaled(x, y, z);
}

// Scales (x, y, z) to unit length, the quotients by the length; returns the
// length. A sum of squares outside sumInRange (the zero vector, tiny and
// huge vectors, infinities, NaN) goes to normalizeRescaled.
// Renderings: packed.h's normalize (the divisions packed) and kernels.cpp's
// normalize (the chosen kernel's divisions). Held by InlineArithmetic.* and
// Kernels.EveryDivisionByTheLengthMatchesTheScalarReference.
GEOMETRY_DETAIL_ALWAYS_INLINE double normalize(double& x, double& y, double& z)
{
    const double sum = sumOfSquares(x, y, z);
    if (!sumInRange(sum)) {
        return normalizeRescaled(x, y, z);
    }
    const double size = root(sum);
    const Xyz unit = quotients(x, y, z, size);
    x = unit.x;
    y = unit.y;
    z = unit.z;
    return size;
}

// True when the largest magnitude among a triangle's edge components (edge1
// x, y, z, then edge2 x, y, z) lies in [2^-100, 2^511]: the range where the
// cross product of the edges is taken as it is (rescaling.h's rescaleEdges
// states why). In floating point, a few instructions: max may pass over a
// NaN component, and a flag that folds comparisons may misjudge an infinite
// or NaN one, but nothing depends on it: out of range, rescaleEdges decides
// again on the bits and leaves infinite and NaN edges alone, so such edges
// get the plain formula either way.
GEOMETRY_DETAIL_ALWAYS_INLINE bool edgesInRange(const double (&edges)[6])
{
    const double largest1 = std::max(std::max(std::fabs(edges[0]), std::fabs(edges[1])), std::fabs(edges[2]));
    const double largest2 = std::max(std::max(std::fabs(edges[3]), std::fabs(edges[4])), std::fabs(edges[5]));
    const double largest = std::max(largest1, largest2);
    return largest >= 0x1p-100 && largest <= 0x1p511;
}

// The unit normal edge1 x edge2 of a triangle's edges (as edgesInRange takes
// them): outside edgesInRange, rescaleEdges first (which leaves infinite,
// NaN and zero edges alone); then cross's order and normalize's, through
// normalizeInPlace: normalize below, or a rendering of it with its bits
// (the triangle's source passes packed.h's, whose divisions are packed). A
// zero cross product (a degenerate triangle) stays as it is, signs of zero
// included. The edges may be changed.
// Renderings: packed.h's unitNormalsInLanes with its root and quotients (the
// vector kernels of unitNormals, which hand every lane outside either range
// back to this). Held by Kernels.EveryUnitNormalMatchesTheScalarReference and
// Mesh.UnitNormalsAreTheTrianglesOwn.
template <class Normalize>
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz unitCross(double (&edges)[6], Normalize normalizeInPlace)
{
    if (!edgesInRange(edges)) {
        rescaleEdges(edges);
    }
    Xyz normal = cross(edges[0], edges[1], edges[2], edges[3], edges[4], edges[5]);
    normalizeInPlace(normal.x, normal.y, normal.z);
    return normal;
}

// The unit normal of the triangle p0, p1, p2 (each pointing to x, y, z):
// the edges p1 - p0 and p2 - p0, each component one rounded difference, then
// unitCross with normalizeInPlace. Triangle::unitNormal's order.
template <class Normalize>
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz unitNormal(const double* p0, const double* p1, const double* p2,
                                             Normalize normalizeInPlace)
{
    const Difference difference;
    double edges[6] = {difference(p1[0], p0[0]), difference(p1[1], p0[1]), difference(p1[2], p0[2]),
                       difference(p2[0], p0[0]), difference(p2[1], p0[1]), difference(p2[2], p0[2])};
    return unitCross(edges, normalizeInPlace);
}

// normalize as a function object, for unitCross and unitNormal.
struct Normalization {
    GEOMETRY_DETAIL_ALWAYS_INLINE double operator()(double& x, double& y, double& z) const
    {
        return normalize(x, y, z);
    }
};

// One coordinate of a bounding box taking in value: the order of bounds.
// A NaN is left out; otherwise lower and upper become the least and the
// greatest of themselves and value, with -0.0 below +0.0 (on the bits,
// bits.h's orderKey). The result is thus the least and the greatest of the
// values taken in, whatever their order. Renderings: packed.h's
// lowerInLanes and upperInLanes (the vector kernels of bounds). Held by
// Kernels.EveryBoundMatchesTheScalarReference.
GEOMETRY_DETAIL_ALWAYS_INLINE void takeIn(double value, double& lower, double& upper)
{
    if (isNaN(value)) {
        return;
    }
    const std::uint64_t key = orderKey(value);
    if (key < orderKey(lower)) {
        lower = value;
    }
    if (key > orderKey(upper)) {
        upper = value;
    }
}

// The tests of boxes, on x, y, z (three doubles from each pointer), every
// comparison IEEE 754's <= on the bits (bits.h's notAbove), so that no
// caller's flags can take a NaN for a number. One rendering each: mesh.h's
// overlaps and contains, inline and out of line. Held by Mesh.BoxTests and
// InlineArithmetic.*.
// aMin <= bMax and bMin <= aMax on every axis.
GEOMETRY_DETAIL_ALWAYS_INLINE bool boxesOverlap(const double* aMin, const double* aMax, const double* bMin,
                                                const double* bMax)
{
    bool all = true;
    for (int k = 0; k < 3; ++k) {
        all = all && notAbove(aMin[k], bMax[k]) && notAbove(bMin[k], aMax[k]);
    }
    return all;
}

// min <= p <= max on every axis.
GEOMETRY_DETAIL_ALWAYS_INLINE bool boxHolds(const double* min, const double* max, const double* p)
{
    bool all = true;
    for (int k = 0; k < 3; ++k) {
        all = all && notAbove(min[k], p[k]) && notAbove(p[k], max[k]);
    }
    return all;
}

// result = m . t, for t and result four doubles (x, y, z, w) each: component
// r is (((0 + m[r][0]*x) + m[r][1]*y) + m[r][2]*z) + m[r][3]*w, each product
// and sum rounded on its own. All of t is read before anything is written,
// so result may be t. The +0.0 start keeps -0.0 out of the result (a sum is
// -0.0 only when both addends are); it is pinned too, or -fno-signed-zeros
// would drop the addition. The matrix elements are hidden (see hide).
// Renderings: packed.h's transform (AVX-512, AVX, SSE2, and the two-lane
// columns of NEON) for the inline operations; its columnsAvx with
// transformWithColumnsAvx and columnsInTwoLanes with transformInTwoLanes for
// the kernels' arrays and triangles. Held by
// Kernels.EveryApplicationMatchesTheScalarReference, InlineArithmetic.* and
// MatrixOperators.TimesATupleGivesTheBitsOfMultiplyAndKeepsTheKind.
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
// Renderings: packed.h's productRowsAvx (the inline product of callers
// compiled for AVX, and the AVX kernel) and productInTwoLanes (the SSE2 and
// NEON kernel). Held by Kernels.EveryMatrixProductMatchesTheScalarReference
// and InlineArithmetic.*.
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

// The componentwise orders of the point and vector operators and of the free
// functions of tuple.h, as function objects (Difference above is one of
// them). Each component is one rounded operation on pinned operands, or a
// chain of them in the order stated. T is double, or in packed.h a vector of
// lanes, each lane of which computes the same as the double. Renderings:
// eachComponent below (the reference: src/tuple.cpp's out-of-line operators),
// packed.h's each and eachInto (the inline operators); the tests
// (operators_test.cpp, inline_test.cpp) hold the inline ones to the reference.

// a + b.
struct Sum {
    template <class T>
    GEOMETRY_DETAIL_ALWAYS_INLINE T operator()(T a, T b) const
    {
        return pin(pin(a) + pin(b));
    }
};

// -a: the sign flipped, exactly (NaN included: its sign is the CPU's).
struct Negation {
    template <class T>
    GEOMETRY_DETAIL_ALWAYS_INLINE T operator()(T a) const
    {
        return pin(-pin(a));
    }
};

// a * s.
struct Scaled {
    template <class T>
    GEOMETRY_DETAIL_ALWAYS_INLINE T operator()(T a, T s) const
    {
        return pin(pin(a) * pin(s));
    }
};

// a / s: a true division (a * (1/s) would round twice), with a divisor
// pinned of its own, so that -freciprocal-math finds no shared one to invert.
struct Quotient {
    template <class T>
    GEOMETRY_DETAIL_ALWAYS_INLINE T operator()(T a, T s) const
    {
        return pin(pin(a) / pin(s));
    }
};

// a + (b - a) * t, the interpolation from a to b: the difference rounded,
// then the product, then the sum. At t = 0 it is a for finite a and b, up to
// the sign of a zero; at t = 1 it need not be b.
struct Interpolation {
    template <class T>
    GEOMETRY_DETAIL_ALWAYS_INLINE T operator()(T a, T b, T t) const
    {
        const T from = pin(a);
        const T step = pin(pin(b) - from);
        return pin(from + pin(step * pin(t)));
    }
};

// Four results, x, y, z, w.
struct Xyzw {
    double x, y, z, w;
};

// An operand of a componentwise order: component k of a tuple's four
// doubles, or one double for every component.
GEOMETRY_DETAIL_ALWAYS_INLINE double component(const double* tuple, int k)
{
    return tuple[k];
}

GEOMETRY_DETAIL_ALWAYS_INLINE double component(double scalar, int)
{
    return scalar;
}

// operation on components k = 0 to Count - 1 of the operands in turn, one
// double at a time: the reference of every componentwise rendering. With
// Count 3 (a point or vector result), w is left +0.0. All operands are read
// before anything is written: the results come back by value.
template <int Count, class Operation, class... Operands>
GEOMETRY_DETAIL_ALWAYS_INLINE Xyzw eachComponent(Operation operation, Operands... operands)
{
    static_assert(Count == 3 || Count == 4, "a point or vector, or a whole tuple");
    return {operation(component(operands, 0)...), operation(component(operands, 1)...),
            operation(component(operands, 2)...), Count == 4 ? operation(component(operands, 3)...) : 0.0};
}

// The length of to - from: each difference rounded (as difference does),
// then length's sqrt((x*x + y*y) + z*z).
GEOMETRY_DETAIL_ALWAYS_INLINE double distance(double fromX, double fromY, double fromZ, double toX, double toY,
                                              double toZ)
{
    const Difference difference;
    return length(difference(toX, fromX), difference(toY, fromY), difference(toZ, fromZ));
}

// v - t*n per component, t = 2*dot(v, n): dot's order, then doubled by an
// addition (exact, or infinite where 2 * dot overflows), each product and
// difference rounded. Renderings: packed.h's reflectedInto (x and y in two
// lanes). Held by VectorFunctions.ReflectProjectAndTheirOrders and
// InlineArithmetic.*.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz reflected(const Xyz& v, const Xyz& n)
{
    const double d = dot(v.x, v.y, v.z, n.x, n.y, n.z);
    const double t = pin(d + d);
    return {pin(pin(v.x) - pin(t * pin(n.x))), pin(pin(v.y) - pin(t * pin(n.y))), pin(pin(v.z) - pin(t * pin(n.z)))};
}

// s * onto per component, s = dot(v, onto) / dot(onto, onto) (a true
// division); (+0, +0, +0) where dot(onto, onto) is zero, exactly or by
// underflow (tested on the bits). Renderings: packed.h's projectedInto, and
// acrossPlaneInto on the same steps; held as reflected is.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz projected(const Xyz& v, const Xyz& onto)
{
    const double squared = dot(onto.x, onto.y, onto.z, onto.x, onto.y, onto.z);
    if (isZero(squared)) {
        return {0.0, 0.0, 0.0};
    }
    const double s = pin(pin(dot(v.x, v.y, v.z, onto.x, onto.y, onto.z)) / pin(squared));
    return {pin(s * pin(onto.x)), pin(s * pin(onto.y)), pin(s * pin(onto.z))};
}

// v - projected(v, n) per component, each one rounded difference.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz acrossPlane(const Xyz& v, const Xyz& n)
{
    const Xyz p = projected(v, n);
    const Difference difference;
    return {difference(v.x, p.x), difference(v.y, p.y), difference(v.z, p.z)};
}

// A quaternion's four doubles, w the real part.
struct Wxyz {
    double w, x, y, z;
};

// ((q.w*r.w + q.x*r.x) + q.y*r.y) + q.z*r.z, each product and sum rounded:
// the quaternions' dot product, and with r = q the squared norm.
// Renderings: packed.h's quaternionDot (the products in four AVX lanes, or
// two pairs). Held by QuaternionArithmetic.* and InlineArithmetic.*.
GEOMETRY_DETAIL_ALWAYS_INLINE double quaternionDot(const Wxyz& q, const Wxyz& r)
{
    return pin(pin(pin(pin(pin(q.w) * pin(r.w)) + pin(pin(q.x) * pin(r.x))) + pin(pin(q.y) * pin(r.y))) +
               pin(pin(q.z) * pin(r.z)));
}

// q r, the Hamilton product: each component is the sum of four rounded
// products, added left to right:
//   w = ((qw*rw - qx*rx) - qy*ry) - qz*rz
//   x = ((qw*rx + qx*rw) + qy*rz) - qz*ry
//   y = ((qw*ry - qx*rz) + qy*rw) + qz*rx
//   z = ((qw*rz + qx*ry) - qy*rx) + qz*rw
// Every input is read first. Error: each component is within
// 4u/(1 - 4u) * (|q0 r0| + |q1 r1| + |q2 r2| + |q3 r3|) of the exact sum of
// its four terms, u = 2^-53 (the bound on a sum of four rounded products
// added in turn, Higham, Accuracy and Stability, (3.5)); for unit q and r the
// four magnitudes add up to at most 1 (Cauchy-Schwarz), so 2^-51.
// Renderings: packed.h's hamiltonProduct (four AVX lanes, or two pairs).
// Held by Quaternion.ProductAddsItsTermsLeftToRight and InlineArithmetic.*.
GEOMETRY_DETAIL_ALWAYS_INLINE Wxyz hamiltonProduct(const Wxyz& q, const Wxyz& r)
{
    const double qw = pin(q.w), qx = pin(q.x), qy = pin(q.y), qz = pin(q.z);
    const double rw = pin(r.w), rx = pin(r.x), ry = pin(r.y), rz = pin(r.z);
    return {pin(pin(pin(pin(qw * rw) - pin(qx * rx)) - pin(qy * ry)) - pin(qz * rz)),
            pin(pin(pin(pin(qw * rx) + pin(qx * rw)) + pin(qy * rz)) - pin(qz * ry)),
            pin(pin(pin(pin(qw * ry) - pin(qx * rz)) + pin(qy * rw)) + pin(qz * rx)),
            pin(pin(pin(pin(qw * rz) + pin(qx * ry)) - pin(qy * rx)) + pin(qz * rw))};
}

// (w, -x, -y, -z): negations, exact.
GEOMETRY_DETAIL_ALWAYS_INLINE Wxyz conjugate(const Wxyz& q)
{
    return {pin(q.w), pin(-pin(q.x)), pin(-pin(q.y)), pin(-pin(q.z))};
}

// v turned by the quaternion (w, a) with a = (ax, ay, az), in the cross form
// of q v q* for a unit q:
//   t = 2 (a x v)     a x v in cross's order, then each component s + s
//   v' = (v + w*t) + a x t
// per component, each product and sum rounded, a x t in cross's order. 15
// multiplications against the 32 of two Hamilton products.
//
// Error (u = 2^-53, |q| = 1, so |w| and |a| at most 1): each component of
// a x v is within 2u |a||v| of the exact one (two rounded products and a
// rounded difference, each product at most |a||v|); t doubles that exactly;
// w*t adds 2u |v| and a x t another 2u |a||t| plus |a| times t's error. In
// all, each component of the result is within 16u |v| of the exact value of
// the same formula on the same doubles (a count that is not sharp); for a q
// whose norm is 1 + e the formula itself differs from the rotation by q/|q|
// by at most 4|e| |v| + O(e^2).
// Renderings: packed.h's rotated (AVX lanes). Held by
// Quaternion.RotatesPointsAndVectorsInTheCrossForm and InlineArithmetic.*.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz rotated(const Wxyz& q, double vx, double vy, double vz)
{
    const double w = pin(q.w);
    const Xyz a = pinned(q.x, q.y, q.z), v = pinned(vx, vy, vz);
    const Xyz av = cross(a.x, a.y, a.z, v.x, v.y, v.z);
    const Xyz t = {pin(av.x + av.x), pin(av.y + av.y), pin(av.z + av.z)};
    const Xyz at = cross(a.x, a.y, a.z, t.x, t.y, t.z);
    return {pin(pin(v.x + pin(w * t.x)) + at.x), pin(pin(v.y + pin(w * t.y)) + at.y),
            pin(pin(v.z + pin(w * t.z)) + at.z)};
}

// value * factor, one rounded multiplication, the factor a constant (hidden,
// not pinned): degrees to radians and back, scaling by a power of two.
GEOMETRY_DETAIL_ALWAYS_INLINE double timesConstant(double value, double factor)
{
    return pin(pin(value) * hide(factor));
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_ORDERS_H
