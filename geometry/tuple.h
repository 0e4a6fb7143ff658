/// \file
/// Points and vectors in homogeneous coordinates.
///
/// A Tuple4 is four doubles (x, y, z, w). A Point is a tuple with w = 1 (a
/// position), a Vector one with w = 0 (a direction).
///
/// The arithmetic must round the same whatever flags the caller is compiled
/// with. tuple.cpp holds the out-of-line definitions, compiled with the
/// library's exact options: they are the reference. With GCC and Clang, on a
/// CPU that evaluates double in double and has a register constraint for it,
/// this header also defines the small operations inline (see the end of the
/// file), with every input and every rounded intermediate passed through an
/// empty asm statement: the compiler must then treat each as an unknown value
/// in a register, so that it can neither fuse a multiply into a later add,
/// nor reassociate, nor fold 0.0 + p, x - x or 0 * x, whatever -ffast-math or
/// -ffp-contract allow. Elsewhere (MSVC, x87 arithmetic, other compilers) the
/// calls go to the out-of-line definitions. GEOMETRY_INLINE_ARITHMETIC tells
/// which: 1 for the inline definitions, 0 for the calls.
///
/// No barrier helps against flush-to-zero: a program linked with -ffast-math
/// or -Ofast sets it for the whole process at start-up, the library included.
#ifndef GEOMETRY_TUPLE_H
#define GEOMETRY_TUPLE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/detail/barrier.h"
#include "geometry/matrix.h"

// Defining GEOMETRY_OUT_OF_LINE_CALLS before the include leaves the inline
// definitions out: every call then goes to the library's (its own sources
// do this, and the tests, to reach the reference).
#if defined(GEOMETRY_DETAIL_DOUBLE_REGISTER) && !defined(GEOMETRY_OUT_OF_LINE_CALLS)
/// 1 where this header defines the small operations inline (behind
/// barriers), 0 where their calls go to the library.
#define GEOMETRY_INLINE_ARITHMETIC 1
#include "geometry/detail/packed.h"
#else
/// 1 where this header defines the small operations inline (behind
/// barriers), 0 where their calls go to the library.
#define GEOMETRY_INLINE_ARITHMETIC 0
#endif

namespace geometry {

/// Four doubles (x, y, z, w): the base of Point and Vector.
class Tuple4 {
public:
    double x;  ///< The first coordinate.
    double y;  ///< The second coordinate.
    double z;  ///< The third coordinate.
    double w;  ///< The homogeneous weight: 1 for a position, 0 for a direction.

    /// (0, 0, 0, 1).
    Tuple4();
    /// (x, y, z, w) as given.
    Tuple4(double x, double y, double z, double w);
    /// Copies x, y, z, w. Trivial, like the assignment and the destructor: a
    /// tuple may be copied with memcpy.
    Tuple4(const Tuple4& other) = default;
    /// Copies x, y, z, w.
    Tuple4& operator=(const Tuple4& other) = default;
    /// Does nothing: a tuple owns no resource.
    ~Tuple4() = default;

    /// Writes "x y z w" as four "%10.4lf" fields separated by single spaces,
    /// with no line end, to standard output.
    void print() const;

    /// Sets this tuple to a . b, with b taken as a column: row r of a gives
    ///   (((0 + m[r][0]*b.x) + m[r][1]*b.y) + m[r][2]*b.z) + m[r][3]*b.w,
    /// every product and sum rounded on its own, as in Matrix4::multiply. b may
    /// be this tuple itself. No result is -0.0. An affine matrix keeps w = 1 for
    /// a point and w = 0 for a vector with finite coordinates; an infinite
    /// coordinate meets a zero of row 3 and makes w NaN (0 * inf is NaN).
    void multiply(const Matrix4& a, const Tuple4& b);
};

/// A position: a tuple with w = 1.
class Point : public Tuple4 {
public:
    /// The origin, (0, 0, 0, 1).
    Point();
    /// (x, y, z, 1).
    Point(double x, double y, double z);
    /// Copies x, y, z, w (trivially, as Tuple4 does).
    Point(const Point& other) = default;
    /// Copies x, y, z, w.
    Point& operator=(const Point& other) = default;
    /// Does nothing.
    ~Point() = default;
};

/// A direction: a tuple with w = 0.
class Vector : public Tuple4 {
public:
    /// (0, 0, 0, 0).
    Vector();
    /// (x, y, z, 0).
    Vector(double x, double y, double z);
    /// The direction from one point to another: to - from, with w = 0.
    Vector(const Point& from, const Point& to);
    /// Copies x, y, z, w (trivially, as Tuple4 does).
    Vector(const Vector& other) = default;
    /// Copies x, y, z, w.
    Vector& operator=(const Vector& other) = default;
    /// Does nothing.
    ~Vector() = default;

    /// Scales x, y, z to unit length and returns the length before scaling:
    /// sqrt((x*x + y*y) + z*z), then true divisions by it. A vector whose
    /// length is exactly zero is left as it is.
    double normalize();

    /// Sets this vector to a x b (right-handed) with w = 0. Either operand may
    /// be this vector itself.
    void cross(const Vector& a, const Vector& b);

    /// (x*b.x + y*b.y) + z*b.z, the grouping of normalize; w plays no part.
    double dot(const Vector& b) const;
};

/// Each element of the array becomes a . element, bit for bit as
/// Tuple4::multiply computes it. A count of 0 does nothing (then the pointer
/// may be null).
void multiply(const Matrix4& a, Tuple4* tuples, std::size_t count);
/// As multiply() for tuples, for an array of points.
void multiply(const Matrix4& a, Point* points, std::size_t count);
/// As multiply() for tuples, for an array of vectors.
void multiply(const Matrix4& a, Vector* vectors, std::size_t count);

#if GEOMETRY_INLINE_ARITHMETIC
// The inline definitions: the arithmetic, and the constructors that
// Vector(from, to) and its temporaries run, so that none of them costs a
// call. gnu_inline: they serve only for inlining. A call
// that is not inlined, and the address of one of these functions, refer to
// the exported out-of-line definition; no copy compiled with the caller's
// flags is ever emitted, so none can stand in for the library's.
#ifdef __clang__
#pragma clang diagnostic push
// Clang warns that gnu_inline without extern in C++ means "externally
// available", which is what is wanted here.
#pragma clang diagnostic ignored "-Wgnu-inline-cpp-without-extern"
#endif
#define GEOMETRY_INLINE_MEMBER inline __attribute__((gnu_inline, always_inline))

GEOMETRY_INLINE_MEMBER Tuple4::Tuple4() : x(0.0), y(0.0), z(0.0), w(1.0) {}

GEOMETRY_INLINE_MEMBER Tuple4::Tuple4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

GEOMETRY_INLINE_MEMBER void Tuple4::multiply(const Matrix4& a, const Tuple4& b)
{
    // b's x, y, z, w are four doubles one after the other (tuple.cpp checks
    // the layout); transform reads them all before it writes.
    detail::lanes::transform(a.m, &b.x, &x);
}

GEOMETRY_INLINE_MEMBER Vector::Vector(const Point& from, const Point& to) : Tuple4()
{
    const detail::Xyz d = detail::lanes::difference(to.x, to.y, to.z, from.x, from.y, from.z);
    x = d.x;
    y = d.y;
    z = d.z;
    w = 0.0;  // a direction, whatever the points' w fields hold
}

GEOMETRY_INLINE_MEMBER double Vector::normalize()
{
    return detail::lanes::normalize(x, y, z);
}

GEOMETRY_INLINE_MEMBER void Vector::cross(const Vector& a, const Vector& b)
{
    const detail::Xyz c = detail::cross(a.x, a.y, a.z, b.x, b.y, b.z);  // reads every input first
    x = c.x;
    y = c.y;
    z = c.z;
    w = 0.0;
}

GEOMETRY_INLINE_MEMBER double Vector::dot(const Vector& b) const
{
    return detail::lanes::dot(x, y, z, b.x, b.y, b.z);
}

#undef GEOMETRY_INLINE_MEMBER
#ifdef __clang__
#pragma clang diagnostic pop
#endif
#endif

}  // namespace geometry

#endif  // GEOMETRY_TUPLE_H
