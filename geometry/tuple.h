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

#include "geometry/detail/square_root.h"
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
/// 1 where this header defines the small operations inline (behind
/// barriers), 0 where their calls go to the library.
#define GEOMETRY_INLINE_ARITHMETIC 1
#else
/// 1 where this header defines the small operations inline (behind
/// barriers), 0 where their calls go to the library.
#define GEOMETRY_INLINE_ARITHMETIC 0
#endif
// Packed lanes, where the register that holds a double holds two (SSE2 on
// x86, AArch64) or four (AVX, when the caller is compiled for it): each lane
// of a packed operation rounds as the scalar one does.
#if defined(GEOMETRY_DOUBLE_REGISTER) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
#define GEOMETRY_PACKED_LANES 1
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#endif

#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GEOMETRY_ALWAYS_INLINE inline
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
    /// Copies x, y, z, w.
    Tuple4(const Tuple4& other);
    /// Copies x, y, z, w.
    Tuple4& operator=(const Tuple4& other) = default;
    /// Does nothing: a tuple owns no resource.
    ~Tuple4();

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
    /// Copies x, y, z, w.
    Point(const Point& other);
    /// Copies x, y, z, w.
    Point& operator=(const Point& other) = default;
    /// Does nothing.
    ~Point();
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
    /// Copies x, y, z, w.
    Vector(const Vector& other);
    /// Copies x, y, z, w.
    Vector& operator=(const Vector& other) = default;
    /// Does nothing.
    ~Vector();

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
// its exact options, computes there. v is a double, or on CPUs with packed
// lanes a vector of them (one register all the same).
template <class T>
GEOMETRY_ALWAYS_INLINE T pin(T v)
{
#ifdef GEOMETRY_DOUBLE_REGISTER
    __asm__ __volatile__("" : GEOMETRY_DOUBLE_REGISTER(v));
#endif
    return v;
}

// pin without volatile: the compiler may still merge two of these with the
// same input, or take one out of a loop, as it may with any computation of
// its input. Only for values that serve just as factors of pinned products,
// such as the matrix elements of transform: they are hidden so that a
// literal 0 or 1 in a caller's matrix cannot fold 0 * inf to 0 or drop a
// product, and a loop that keeps its matrix may still load the rows once,
// outside it.
template <class T>
GEOMETRY_ALWAYS_INLINE T hide(T v)
{
#ifdef GEOMETRY_DOUBLE_REGISTER
    __asm__("" : GEOMETRY_DOUBLE_REGISTER(v));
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
#ifdef GEOMETRY_PACKED_LANES
    // The x and y products in one multiply.
    typedef double Lanes2 __attribute__((vector_size(16)));
    const Lanes2 xy = pin(pin(Lanes2{ax, ay}) * pin(Lanes2{bx, by}));
    return pin(pin(xy[0] + xy[1]) + pin(pin(az) * pin(bz)));
#else
    ax = pin(ax);
    ay = pin(ay);
    az = pin(az);
    bx = pin(bx);
    by = pin(by);
    bz = pin(bz);
    return pin(pin(pin(ax * bx) + pin(ay * by)) + pin(az * bz));
#endif
}

GEOMETRY_ALWAYS_INLINE double difference(double to, double from)
{
    return pin(pin(to) - pin(from));
}

// sqrt((x*x + y*y) + z*z): another grouping can round differently. The
// root is the instruction's (see squareRoot), never a library call.
GEOMETRY_ALWAYS_INLINE double length(double x, double y, double z)
{
    x = pin(x);
    y = pin(y);
    z = pin(z);
    return pin(squareRoot(pin(pin(pin(x * x) + pin(y * y)) + pin(z * z))));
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
    // -freciprocal-math multiply by its reciprocal instead. Packed where the
    // CPU has lanes: the divider is the slow part, and a packed division
    // takes it about as long as a scalar one.
#if defined(GEOMETRY_PACKED_LANES) && defined(__AVX__)
    typedef double Lanes4 __attribute__((vector_size(32)));
    const Lanes4 quotients = pin(pin(Lanes4{vx, vy, vz, vz}) / pin(Lanes4{size, size, size, size}));
    x = quotients[0];
    y = quotients[1];
    z = quotients[2];
#elif defined(GEOMETRY_PACKED_LANES)
    typedef double Lanes2 __attribute__((vector_size(16)));
    const Lanes2 quotients = pin(pin(Lanes2{vx, vy}) / pin(Lanes2{size, size}));
    x = quotients[0];
    y = quotients[1];
    z = pin(vz / pin(size));
#else
    x = pin(vx / pin(size));
    y = pin(vy / pin(size));
    z = pin(vz / pin(size));
#endif
    return size;
}

// result = m . t, for t and result four doubles (x, y, z, w) each: component
// r is (((0 + m[r][0]*x) + m[r][1]*y) + m[r][2]*z) + m[r][3]*w, each product
// and sum rounded on its own. All of t is read before anything is written,
// so result may be t. The +0.0 start keeps -0.0 out of the result (a sum is
// -0.0 only when both addends are); it is pinned too, or -fno-signed-zeros
// would drop the addition. The matrix elements are hidden (see hide).
GEOMETRY_ALWAYS_INLINE void transform(const double (&m)[4][4], const double* t, double* result)
{
#if defined(GEOMETRY_PACKED_LANES) && defined(__AVX__)
    // Four rounded products to a multiply, arranged so that two in-lane
    // moves give q[k], whose lane r holds m[r][k] times coordinate k: the
    // lanes then add them in the scalar order. Each product rounds as the
    // scalar one does; moving them is exact.
    const __m256d xyxy = pin(_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(t)));
    const __m256d zwzw = pin(_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(t + 2)));
    // (m[0][0]*x, m[0][1]*y, m[2][0]*x, m[2][1]*y), and so on.
    const __m256d products02xy = pin(_mm256_mul_pd(hide(_mm256_loadu2_m128d(&m[2][0], &m[0][0])), xyxy));
    const __m256d products13xy = pin(_mm256_mul_pd(hide(_mm256_loadu2_m128d(&m[3][0], &m[1][0])), xyxy));
    const __m256d products02zw = pin(_mm256_mul_pd(hide(_mm256_loadu2_m128d(&m[2][2], &m[0][2])), zwzw));
    const __m256d products13zw = pin(_mm256_mul_pd(hide(_mm256_loadu2_m128d(&m[3][2], &m[1][2])), zwzw));
    const __m256d q[4] = {
        _mm256_unpacklo_pd(products02xy, products13xy), _mm256_unpackhi_pd(products02xy, products13xy),
        _mm256_unpacklo_pd(products02zw, products13zw), _mm256_unpackhi_pd(products02zw, products13zw)};
    // Lanes come out in the order of rows 0, 1, 2, 3.
    __m256d sum = pin(_mm256_setzero_pd());
    for (int k = 0; k < 4; ++k) {
        sum = pin(_mm256_add_pd(sum, q[k]));
    }
    _mm256_storeu_pd(result, sum);
#elif defined(GEOMETRY_PACKED_LANES) && (defined(__x86_64__) || defined(__i386__))
    // As with AVX, two lanes wide: rows 0 and 1 side by side, then 2 and 3.
    const __m128d xy = pin(_mm_loadu_pd(t)), zw = pin(_mm_loadu_pd(t + 2));
    __m128d sums[2];
    for (int r = 0; r < 4; r += 2) {
        const __m128d first01 = pin(_mm_mul_pd(hide(_mm_loadu_pd(&m[r][0])), xy));
        const __m128d first23 = pin(_mm_mul_pd(hide(_mm_loadu_pd(&m[r][2])), zw));
        const __m128d second01 = pin(_mm_mul_pd(hide(_mm_loadu_pd(&m[r + 1][0])), xy));
        const __m128d second23 = pin(_mm_mul_pd(hide(_mm_loadu_pd(&m[r + 1][2])), zw));
        __m128d sum = pin(_mm_setzero_pd());
        sum = pin(_mm_add_pd(sum, _mm_unpacklo_pd(first01, second01)));
        sum = pin(_mm_add_pd(sum, _mm_unpackhi_pd(first01, second01)));
        sum = pin(_mm_add_pd(sum, _mm_unpacklo_pd(first23, second23)));
        sum = pin(_mm_add_pd(sum, _mm_unpackhi_pd(first23, second23)));
        sums[r / 2] = sum;
    }
    _mm_storeu_pd(result, sums[0]);
    _mm_storeu_pd(result + 2, sums[1]);
#elif defined(GEOMETRY_PACKED_LANES)
    // Lane r of column k holds m[r][k], so that lane r adds m[r][k] times
    // coordinate k, for k = 0, 1, 2, 3 in turn: rows 0 and 1 side by side,
    // then rows 2 and 3.
    typedef double Lanes2 __attribute__((vector_size(16)));
    const double coordinates[4] = {pin(t[0]), pin(t[1]), pin(t[2]), pin(t[3])};
    Lanes2 sum01 = pin(Lanes2{0.0, 0.0});
    Lanes2 sum23 = pin(Lanes2{0.0, 0.0});
    for (int k = 0; k < 4; ++k) {
        const double c = coordinates[k];
        sum01 = pin(sum01 + pin(hide(Lanes2{m[0][k], m[1][k]}) * pin(Lanes2{c, c})));
        sum23 = pin(sum23 + pin(hide(Lanes2{m[2][k], m[3][k]}) * pin(Lanes2{c, c})));
    }
    result[0] = sum01[0];
    result[1] = sum01[1];
    result[2] = sum23[0];
    result[3] = sum23[1];
#else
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
#endif
}

}  // namespace detail

#if GEOMETRY_INLINE_ARITHMETIC
// The inline definitions: the arithmetic, and the constructors and
// destructors that Vector(from, to) and its temporaries run, so that none of
// them costs a call. gnu_inline: they serve only for inlining. A call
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

// Empty, but a call all the same where it is out of line: every temporary
// Vector(from, to) would pay for one.
GEOMETRY_INLINE_MEMBER Tuple4::~Tuple4() {}

GEOMETRY_INLINE_MEMBER Point::~Point() {}

GEOMETRY_INLINE_MEMBER Vector::~Vector() {}

GEOMETRY_INLINE_MEMBER void Tuple4::multiply(const Matrix4& a, const Tuple4& b)
{
    // b's x, y, z, w are four doubles one after the other (tuple.cpp checks
    // the layout); transform reads them all before it writes.
    detail::transform(a.m, &b.x, &x);
}

GEOMETRY_INLINE_MEMBER Vector::Vector(const Point& from, const Point& to) : Tuple4()
{
#ifdef GEOMETRY_PACKED_LANES
    // x and y in one subtraction; each lane rounds as a scalar one.
    typedef double Lanes2 __attribute__((vector_size(16)));
    const Lanes2 xy = detail::pin(detail::pin(Lanes2{to.x, to.y}) - detail::pin(Lanes2{from.x, from.y}));
    x = xy[0];
    y = xy[1];
#else
    x = detail::difference(to.x, from.x);
    y = detail::difference(to.y, from.y);
#endif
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
#undef GEOMETRY_PACKED_LANES

#endif  // GEOMETRY_TUPLE_H
