/// \file
/// Points and vectors in homogeneous coordinates.
///
/// A Tuple4 is four doubles (x, y, z, w). A Point is a tuple with w = 1 (a
/// position), a Vector one with w = 0 (a direction).
///
/// Every result has the bits of the library's out-of-line definitions,
/// whatever flags the caller is compiled with. With GCC and Clang on a CPU
/// that evaluates double in double, the small operations are also defined
/// inline behind barriers that pin every rounding
/// (geometry/detail/tuple_inline.h); elsewhere (MSVC, x87 arithmetic, other
/// compilers) they are calls into the library. GEOMETRY_INLINE_ARITHMETIC
/// tells which: 1 for the inline definitions, 0 for the calls.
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

    /// Component i: x, y, z and w for i = 0, 1, 2, 3. Any other i is the
    /// caller's error (undefined, as for std::array's []).
    double& operator[](int i);
    /// Component i, read only, as above.
    const double& operator[](int i) const;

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

// ---------------------------------------------------------------------------
// Point and vector arithmetic as it is written in mathematics: operators and
// free functions. Each component of a result is one rounded operation, or a
// chain of them in the order stated, with the bits of the library's
// out-of-line definitions whatever flags the caller is compiled with (inline
// behind barriers, or calls, as for the members above). A Point or Vector
// result computes x, y and z and sets w to 1 or 0; a Tuple4 result computes
// all four components.

/// p + v, each of x, y, z one rounded sum; w = 1.
Point operator+(const Point& p, const Vector& v);
/// p - v, each of x, y, z one rounded difference; w = 1.
Point operator-(const Point& p, const Vector& v);
/// to - from: the bits of Vector(from, to); w = 0.
Vector operator-(const Point& to, const Point& from);
/// a + b, each of x, y, z one rounded sum; w = 0.
Vector operator+(const Vector& a, const Vector& b);
/// a - b, each of x, y, z one rounded difference; w = 0.
Vector operator-(const Vector& a, const Vector& b);
/// -v: the sign of x, y and z flipped, exactly; w = 0.
Vector operator-(const Vector& v);
/// v * s, each of x, y, z one rounded product; w = 0 (even for an infinite s).
Vector operator*(const Vector& v, double s);
/// s * v, the same bits as v * s.
Vector operator*(double s, const Vector& v);
/// v / s: x / s, y / s, z / s, true divisions (never a multiplication by
/// 1 / s, which rounds twice); w = 0.
Vector operator/(const Vector& v, double s);

/// p = p + v.
Point& operator+=(Point& p, const Vector& v);
/// p = p - v.
Point& operator-=(Point& p, const Vector& v);
/// a = a + b.
Vector& operator+=(Vector& a, const Vector& b);
/// a = a - b.
Vector& operator-=(Vector& a, const Vector& b);
/// v = v * s.
Vector& operator*=(Vector& v, double s);
/// v = v / s, true divisions.
Vector& operator/=(Vector& v, double s);

/// a + b on all four components, each one rounded sum (two points give w = 2:
/// a homogeneous sum, a Tuple4, not a Point).
Tuple4 operator+(const Tuple4& a, const Tuple4& b);
/// a - b on all four components, each one rounded difference.
Tuple4 operator-(const Tuple4& a, const Tuple4& b);
/// -t on all four components, exactly.
Tuple4 operator-(const Tuple4& t);
/// t * s on all four components, each one rounded product.
Tuple4 operator*(const Tuple4& t, double s);
/// s * t, the same bits as t * s.
Tuple4 operator*(double s, const Tuple4& t);
/// t / s on all four components, true divisions.
Tuple4 operator/(const Tuple4& t, double s);
/// a = a + b on all four components.
Tuple4& operator+=(Tuple4& a, const Tuple4& b);
/// a = a - b on all four components.
Tuple4& operator-=(Tuple4& a, const Tuple4& b);
/// t = t * s on all four components.
Tuple4& operator*=(Tuple4& t, double s);
/// t = t / s on all four components, true divisions.
Tuple4& operator/=(Tuple4& t, double s);

/// Not defined: it would change the point's w. Add a Vector, or compute in
/// Tuple4.
Point& operator+=(Point& p, const Tuple4& t) = delete;
/// Not defined: it would change the point's w. Subtract a Vector.
Point& operator-=(Point& p, const Tuple4& t) = delete;
/// Not defined: it would change the point's w (p * s is a Tuple4).
Point& operator*=(Point& p, double s) = delete;
/// Not defined: it would change the point's w (p / s is a Tuple4).
Point& operator/=(Point& p, double s) = delete;
/// Not defined: adding a point or tuple would change the vector's w.
Vector& operator+=(Vector& v, const Tuple4& t) = delete;
/// Not defined: subtracting a point or tuple would change the vector's w.
Vector& operator-=(Vector& v, const Tuple4& t) = delete;

/// (a.x*b.x + a.y*b.y) + a.z*b.z: the bits of a.dot(b); w plays no part.
double dot(const Vector& a, const Vector& b);
/// a x b (right-handed): the bits of Vector::cross; w = 0.
Vector cross(const Vector& a, const Vector& b);
/// sqrt((x*x + y*y) + z*z), the length that normalize computes; w plays no
/// part.
double length(const Vector& v);
/// length(to - from): the three rounded differences of to - from, then
/// length's order.
double distance(const Point& from, const Point& to);
/// A copy of v scaled as v.normalize() scales it (a zero vector stays as it
/// is), with w = 0.
Vector normalized(const Vector& v);
/// a + (b - a) * t for x, y, z, each step rounded on its own (the
/// difference, the product, the sum); w = 1. At t = 0 it is a (for finite
/// coordinates, up to the sign of a zero), at t = 1 not always exactly b.
Point lerp(const Point& a, const Point& b, double t);
/// a + (b - a) * t for x, y, z, each step rounded on its own; w = 0.
Vector lerp(const Vector& a, const Vector& b, double t);
/// a + (b - a) * t for all four components, each step rounded on its own.
Tuple4 lerp(const Tuple4& a, const Tuple4& b, double t);
/// a + (b - a) * t on doubles, each step rounded: the order of the tuple
/// lerp, one component of it.
double lerp(double a, double b, double t);

/// v mirrored in the plane through the origin across n: v - t * n per
/// component, with t = 2 * dot(v, n) (dot's order, then doubled, exactly)
/// and each product and difference rounded; w = 0. n is taken as given: a
/// unit normal for a mirror.
Vector reflect(const Vector& v, const Vector& n);
/// The part of v along onto: s * onto per component, s = dot(v, onto) /
/// dot(onto, onto) (dot's order twice, a true division, each product
/// rounded); w = 0. (+0, +0, +0) where dot(onto, onto) is zero, exactly or
/// by underflow.
Vector project(const Vector& v, const Vector& onto);
/// The part of v across n: v - project(v, n), each component one rounded
/// difference; v itself (its zeros' signs kept) where project gives zero.
Vector projectOnPlane(const Vector& v, const Vector& n);

/// The square root of x, correctly rounded (IEEE 754): the CPU's
/// instruction, at every optimisation level, never the C library's sqrt
/// (which rounds twice on x87 arithmetic and in MinGW-w64's debug builds).
/// squareRoot(-0) is -0; a negative x or NaN gives NaN.
double squareRoot(double x);

/// m . t, the bits of Tuple4::multiply: row r of m gives
/// (((0 + m[r][0]*t.x) + m[r][1]*t.y) + m[r][2]*t.z) + m[r][3]*t.w.
Tuple4 operator*(const Matrix4& m, const Tuple4& t);
/// m . p for an affine m: x, y, z those of Tuple4::multiply (with p's w as it
/// is, normally 1), w = 1 whatever row 3 of m holds. A projective matrix (row 3 not
/// (0, 0, 0, 1)) wants the Tuple4 product and a division by its w.
Point operator*(const Matrix4& m, const Point& p);
/// m . v for an affine m: x, y, z those of Tuple4::multiply, w = 0 whatever
/// row 3 of m holds. A projective matrix wants the Tuple4 product.
Vector operator*(const Matrix4& m, const Vector& v);

}  // namespace geometry

#if GEOMETRY_INLINE_ARITHMETIC
#include "geometry/detail/tuple_inline.h"
#endif

#endif  // GEOMETRY_TUPLE_H
