// Points and vectors in homogeneous coordinates.
//
// A Tuple4 is four doubles (x, y, z, w). A Point is a tuple with w = 1 (a
// position), a Vector one with w = 0 (a direction).
//
// The arithmetic must round the same whatever flags the caller is compiled
// with. tuple.cpp holds the out-of-line definitions, compiled with the
// library's exact options: they are the reference. With GCC and Clang, on a
// CPU that evaluates double in double and has a register constraint for it,
// this header also defines the small operations inline (see the end of the
// file), with every input and every rounded intermediate passed through an
// empty asm statement: the compiler must then treat each as an unknown value
// in a register, so that it can neither fuse a multiply into a later add,
// nor reassociate, nor fold 0.0 + p, x - x or 0 * x, whatever -ffast-math or
// -ffp-contract allow. Elsewhere (MSVC, x87 arithmetic, other compilers) the
// calls go to the out-of-line definitions. GEOMETRY_INLINE_ARITHMETIC tells
// which: 1 for the inline definitions, 0 for the calls.
//
// No barrier helps against flush-to-zero: a program linked with -ffast-math
// or -Ofast sets it for the whole process at start-up, the library included.
#ifndef GEOMETRY_TUPLE_H
#define GEOMETRY_TUPLE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/matrix.h"

// The register that holds a double in arithmetic: SSE2 on x86 (only when
// double arithmetic is SSE2's, not the x87's 80-bit registers), the FP/SIMD
// registers on AArch64 and 32-bit ARM with double-precision VFP, the
// floating-point registers on RISC-V with D, POWER and s390x.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2_MATH__)
#define GEOMETRY_DOUBLE_REGISTER "+x"
#elif defined(__aarch64__)
#define GEOMETRY_DOUBLE_REGISTER "+w"
#elif defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8) && !defined(__SOFTFP__)
#define GEOMETRY_DOUBLE_REGISTER "+w"
#elif defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64
#define GEOMETRY_DOUBLE_REGISTER "+f"
#elif (defined(__powerpc64__) || defined(__powerpc__)) && !defined(_SOFT_FLOAT) && !defined(__NO_FPRS__)
#define GEOMETRY_DOUBLE_REGISTER "+d"
#elif defined(__s390x__)
#define GEOMETRY_DOUBLE_REGISTER "+f"
#endif
#endif

// Defining GEOMETRY_OUT_OF_LINE_CALLS before the include leaves the inline
// definitions out: every call then goes to the library's (its own sources
// do this, and the tests, to reach the reference).
#if defined(GEOMETRY_DOUBLE_REGISTER) && !defined(GEOMETRY_OUT_OF_LINE_CALLS)
#define GEOMETRY_INLINE_ARITHMETIC 1
#else
#define GEOMETRY_INLINE_ARITHMETIC 0
#endif
#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GEOMETRY_ALWAYS_INLINE inline
#endif

namespace geometry {

class Tuple4 {
public:
    double x;
    double y;
    double z;
    double w;

    Tuple4();  // (0, 0, 0, 1)
    Tuple4(double x, double y, double z, double w);
    Tuple4(const Tuple4& other);
    Tuple4& operator=(const Tuple4& other) = default;
    ~Tuple4();

    // Writes "x y z w" as four "%10.4lf" fields separated by single spaces,
    // with no line end, to standard output.
    void print() const;

    // Sets this tuple to a . b, with b taken as a column: row r of a gives
    //   (((0 + m[r][0]*b.x) + m[r][1]*b.y) + m[r][2]*b.z) + m[r][3]*b.w,
    // every product and sum rounded on its own, as in Matrix4::multiply. b may
    // be this tuple itself. No result is -0.0. An affine matrix keeps w = 1 for
    // a point and w = 0 for a vector with finite coordinates; an infinite
    // coordinate meets a zero of row 3 and makes w NaN (0 * inf is NaN).
    void multiply(const Matrix4& a, const Tuple4& b);
};

class Point : public Tuple4 {
public:
    Point();  // the origin, (0, 0, 0, 1)
    Point(double x, double y, double z);
    Point(const Point& other);
    Point& operator=(const Point& other) = default;
    ~Point();
};

class Vector : public Tuple4 {
public:
    Vector();  // (0, 0, 0, 0)
    Vector(double x, double y, double z);
    // The direction from one point to another: to - from, with w = 0.
    Vector(const Point& from, const Point& to);
    Vector(const Vector& other);
    Vector& operator=(const Vector& other) = default;
    ~Vector();

    // Scales x, y, z to unit length and returns the length before scaling.
    // A vector whose length is exactly zero is left as it is.
    double normalize();

    // Sets this vector to a x b (right-handed) with w = 0. Either operand may
    // be this vector itself.
    void cross(const Vector& a, const Vector& b);

    // (x*b.x + y*b.y) + z*b.z, the grouping of normalize; w plays no part.
    double dot(const Vector& b) const;
};

// Each element of the array becomes a . element, bit for bit as
// Tuple4::multiply computes it. A count of 0 does nothing (then the pointer
// may be null).
void multiply(const Matrix4& a, Tuple4* tuples, std::size_t count);
void multiply(const Matrix4& a, Point* points, std::size_t count);
void multiply(const Matrix4& a, Vector* vectors, std::size_t count);

// The arithmetic of the operations above, each order of evaluation written
// once: the out-of-line definitions and the inline ones both call these.
// Internal to the library, not part of its interface.
namespace detail {

// v, unchanged, through an empty asm statement that holds it in a register:
// the compiler must take the result for an unknown value, so that no
// rounding step before it can be merged with one after it. Volatile, so
// that two statements with the same input are never merged into one (then
// v.cross(v, v) would fold to zero, where IEEE gives NaN for an infinite v).
// Without a register constraint it does nothing; only the library, under
// its exact options, computes there.
GEOMETRY_ALWAYS_INLINE double pin(double v)
{
#ifdef GEOMETRY_DOUBLE_REGISTER
    __asm__ __volatile__("" : GEOMETRY_DOUBLE_REGISTER(v));
#endif
    return v;
}

struct Xyz {
    double x, y, z;
};

// a x b: in each component both products are rounded, then the second is
// subtracted from the first.
GEOMETRY_ALWAYS_INLINE Xyz cross(double ax, double ay, double az, double bx, double by, double bz)
{
    ax = pin(ax);
    ay = pin(ay);
    az = pin(az);
    bx = pin(bx);
    by = pin(by);
    bz = pin(bz);
    return {pin(pin(ay * bz) - pin(az * by)), pin(pin(az * bx) - pin(ax * bz)), pin(pin(ax * by) - pin(ay * bx))};
}

// (ax*bx + ay*by) + az*bz, the grouping of the length.
GEOMETRY_ALWAYS_INLINE double dot(double ax, double ay, double az, double bx, double by, double bz)
{
    ax = pin(ax);
    ay = pin(ay);
    az = pin(az);
    bx = pin(bx);
    by = pin(by);
    bz = pin(bz);
    return pin(pin(pin(ax * bx) + pin(ay * by)) + pin(az * bz));
}

GEOMETRY_ALWAYS_INLINE double difference(double to, double from)
{
    return pin(pin(to) - pin(from));
}

// sqrt((x*x + y*y) + z*z): another grouping can round differently.
GEOMETRY_ALWAYS_INLINE double length(double x, double y, double z)
{
    x = pin(x);
    y = pin(y);
    z = pin(z);
    return pin(std::sqrt(pin(pin(pin(x * x) + pin(y * y)) + pin(z * z))));
}

// True for +0.0 and -0.0 only. Tested on the bits: under -ffinite-math-only
// a compiler may compare doubles in a way that takes NaN for equal.
GEOMETRY_ALWAYS_INLINE bool isZero(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits << 1) == 0;
}

// Scales (x, y, z) by true divisions (multiplying by 1/length would round
// twice) unless the length is zero; returns the length.
GEOMETRY_ALWAYS_INLINE double normalize(double& x, double& y, double& z)
{
    const double vx = pin(x), vy = pin(y), vz = pin(z);
    const double size = length(vx, vy, vz);
    if (isZero(size)) {
        return size;  // the zero vector has no direction; leave it alone
    }
    // A divisor of its own for each division: one shared divisor would let
    // -freciprocal-math multiply by its reciprocal instead.
    x = pin(vx / pin(size));
    y = pin(vy / pin(size));
    z = pin(vz / pin(size));
    return size;
}

// t = m . t: component r is (((0 + m[r][0]*x) + m[r][1]*y) + m[r][2]*z) +
// m[r][3]*w, each product and sum rounded on its own, from the values of t
// before the call. The +0.0 start keeps -0.0 out of the result (a sum is
// -0.0 only when both addends are); it is pinned too, or -fno-signed-zeros
// would drop the addition. The matrix elements are pinned as well: a caller
// whose matrix holds literal zeros must not have 0 * inf folded to 0.
GEOMETRY_ALWAYS_INLINE void transform(const double (&m)[4][4], double* t)
{
    const double x = pin(t[0]), y = pin(t[1]), z = pin(t[2]), w = pin(t[3]);
    const double zero = pin(0.0);
    double result[4];
    for (int r = 0; r < 4; ++r) {
        double sum = pin(zero + pin(pin(m[r][0]) * x));
        sum = pin(sum + pin(pin(m[r][1]) * y));
        sum = pin(sum + pin(pin(m[r][2]) * z));
        result[r] = pin(sum + pin(pin(m[r][3]) * w));
    }
    for (int r = 0; r < 4; ++r) {
        t[r] = result[r];
    }
}

}  // namespace detail

#if GEOMETRY_INLINE_ARITHMETIC
// The inline definitions. gnu_inline: they serve only for inlining. A call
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
    double column[4] = {b.x, b.y, b.z, b.w};  // read before anything is written
    detail::transform(a.m, column);
    x = column[0];
    y = column[1];
    z = column[2];
    w = column[3];
}

GEOMETRY_INLINE_MEMBER Vector::Vector(const Point& from, const Point& to) : Tuple4()
{
    x = detail::difference(to.x, from.x);
    y = detail::difference(to.y, from.y);
    z = detail::difference(to.z, from.z);
    w = 0.0;  // a direction, whatever the points' w fields hold
}

GEOMETRY_INLINE_MEMBER double Vector::normalize()
{
    return detail::normalize(x, y, z);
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
    return detail::dot(x, y, z, b.x, b.y, b.z);
}

#undef GEOMETRY_INLINE_MEMBER
#ifdef __clang__
#pragma clang diagnostic pop
#endif
#endif

}  // namespace geometry

#undef GEOMETRY_ALWAYS_INLINE
#undef GEOMETRY_DOUBLE_REGISTER

#endif  // GEOMETRY_TUPLE_H
