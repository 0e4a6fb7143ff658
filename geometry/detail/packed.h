/// \file
/// Every vector operation of the library (SSE2, AVX, AVX-512, NEON: lane
/// arithmetic, loads, broadcasts, shuffles, blends), as renderings of the
/// orders of evaluation: those the inline operations use (packed lanes where
/// the caller's CPU has them, else the scalar orders themselves) and those
/// the library's kernels loop over (src/kernels.cpp). Internal: part of no
/// interface, installed because the public headers reach it.
///
/// Each lane of a packed multiply, add, subtract or divide rounds as the
/// scalar operation does, so a rendering that computes the same operations
/// of orders.h side by side gives their bits; each function names the
/// function of orders.h that it equals bit for bit, and the tests hold it to
/// it. Lane vectors are pinned like doubles (barrier.h) in the inline
/// renderings; a rendering shared with the kernels takes its barrier as a
/// parameter (Pinned, Unpinned).
#ifndef GEOMETRY_DETAIL_PACKED_H
#define GEOMETRY_DETAIL_PACKED_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"

#if defined(GEOMETRY_DETAIL_PACKED_LANES) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#elif defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace geometry {
namespace detail {
namespace lanes {

#ifdef GEOMETRY_DETAIL_PACKED_LANES
typedef double Lanes2 __attribute__((vector_size(16)));
#if defined(__x86_64__) || defined(__i386__)
// Four lanes, AVX. Defined on every x86 build, not only for callers compiled
// for AVX: the library's kernels are compiled for AVX function by function
// (target("avx"), chosen at run time) and use the AVX renderings below, the
// same ones as the inline operations of a caller compiled for AVX.
typedef double Lanes4 __attribute__((vector_size(32)));
#define GEOMETRY_DETAIL_AVX_RENDERINGS 1
#define GEOMETRY_DETAIL_AVX_INLINE __attribute__((target("avx"), always_inline)) inline
#endif
#endif

// The barrier of a rendering that serves both the inline operations and the
// library's kernels (src/kernels.cpp): Pinned for the inline operations,
// whose caller's flags may fuse, reassociate or fold (see pin and hide);
// Unpinned for the kernels, which the library compiles with its exact
// options, so that nothing needs pinning and a barrier would only keep the
// compiler from interleaving the work of independent elements.
struct Pinned {
    template <class T>
    static GEOMETRY_DETAIL_ALWAYS_INLINE T pin(T v)
    {
        return detail::pin(v);
    }
    template <class T>
    static GEOMETRY_DETAIL_ALWAYS_INLINE T hide(T v)
    {
        return detail::hide(v);
    }
};

// The identity. Four lanes have an overload of their own, compiled for AVX
// as the kernels that call it are (a function that takes them without AVX
// would have another calling convention).
struct Unpinned {
    template <class T>
    static GEOMETRY_DETAIL_ALWAYS_INLINE T pin(T v)
    {
        return v;
    }
    template <class T>
    static GEOMETRY_DETAIL_ALWAYS_INLINE T hide(T v)
    {
        return v;
    }
#ifdef GEOMETRY_DETAIL_AVX_RENDERINGS
    static GEOMETRY_DETAIL_AVX_INLINE __m256d pin(__m256d v)
    {
        return v;
    }
    static GEOMETRY_DETAIL_AVX_INLINE __m256d hide(__m256d v)
    {
        return v;
    }
#endif
};

#ifdef GEOMETRY_DETAIL_PACKED_LANES
// Loads and broadcasts of lanes: exact moves.

// Lanes from memory: a tuple's doubles from first on; or one double in
// every lane, moved, not computed (0 + -0.0 would be +0.0).
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T operandLanes(const double* tuple, int first)
{
    T lanes;
    __builtin_memcpy(&lanes, tuple + first, sizeof lanes);
    return lanes;
}

GEOMETRY_DETAIL_ALWAYS_INLINE Lanes2 broadcast(double scalar, const Lanes2*)
{
    return Lanes2{scalar, scalar};
}
#if defined(__AVX__)
GEOMETRY_DETAIL_ALWAYS_INLINE Lanes4 broadcast(double scalar, const Lanes4*)
{
    return Lanes4{scalar, scalar, scalar, scalar};
}
#endif

template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T operandLanes(double scalar, int)
{
    return broadcast(scalar, static_cast<const T*>(nullptr));
}

// orders.h's transform, two lanes wide (SSE2, NEON), with the columns of the
// matrix built once: lane r of rows01[k] (r = 0, 1) and of rows23[k]
// (r = 2, 3) holds m[r][k].
struct TwoLaneColumns {
    Lanes2 rows01[4];
    Lanes2 rows23[4];
};

template <class Barrier>
GEOMETRY_DETAIL_ALWAYS_INLINE TwoLaneColumns columnsInTwoLanes(const double (&m)[4][4])
{
    TwoLaneColumns columns;
    for (int k = 0; k < 4; ++k) {
        columns.rows01[k] = Barrier::hide(Lanes2{m[0][k], m[1][k]});
        columns.rows23[k] = Barrier::hide(Lanes2{m[2][k], m[3][k]});
    }
    return columns;
}

// Lane r of sums[0] (rows 0, 1) and sums[1] (rows 2, 3) adds m[r][k] times
// coordinate k of t, for k = 0, 1, 2, 3 in turn, from +0.0: the scalar sum
// of row r. All of t is read before the caller stores anything.
template <class Barrier>
GEOMETRY_DETAIL_ALWAYS_INLINE void transformInTwoLanes(const TwoLaneColumns& columns, const double* t,
                                                       Lanes2 (&sums)[2])
{
    Lanes2 sum01 = Barrier::pin(Lanes2{0.0, 0.0});
    Lanes2 sum23 = Barrier::pin(Lanes2{0.0, 0.0});
    for (int k = 0; k < 4; ++k) {
        const double c = Barrier::pin(t[k]);
        const Lanes2 coordinate = Barrier::pin(Lanes2{c, c});
        sum01 = Barrier::pin(sum01 + Barrier::pin(columns.rows01[k] * coordinate));
        sum23 = Barrier::pin(sum23 + Barrier::pin(columns.rows23[k] * coordinate));
    }
    sums[0] = sum01;
    sums[1] = sum23;
}

// orders.h's product, two columns to a register: lane j of rows[i][0]
// (j = 0, 1) and of rows[i][1] (j = 2, 3) adds a[i][k] times b[k][j] for
// k = 0, 1, 2, 3 in turn, from +0.0. All of a and b is read before the
// caller stores anything. For the library's kernels only, which compile it
// under the library's exact options: it has no barriers (with them GCC
// schedules it worse, about 10% slower; no inline operation needs it).
GEOMETRY_DETAIL_ALWAYS_INLINE void productInTwoLanes(const double (&a)[4][4], const double (&b)[4][4],
                                                     Lanes2 (&rows)[4][2])
{
    for (int i = 0; i < 4; ++i) {
        Lanes2 sum01 = {0.0, 0.0};
        Lanes2 sum23 = {0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            const Lanes2 aik = {a[i][k], a[i][k]};
            sum01 = sum01 + aik * operandLanes<Lanes2>(&b[k][0], 0);
            sum23 = sum23 + aik * operandLanes<Lanes2>(&b[k][2], 0);
        }
        rows[i][0] = sum01;
        rows[i][1] = sum23;
    }
}

// orders.h's quotients x / size and y / size in one division: each lane the
// correctly rounded quotient, as a scalar division is.
template <class Barrier>
GEOMETRY_DETAIL_ALWAYS_INLINE Lanes2 quotientsInTwoLanes(double x, double y, double size)
{
    return Barrier::pin(Barrier::pin(Lanes2{x, y}) / Barrier::pin(Lanes2{size, size}));
}
#endif

#ifdef GEOMETRY_DETAIL_AVX_RENDERINGS
// Row i of orders.h's product, for i = 0, 1, 2, 3, in rows[i]: lane j adds
// a[i][k] (in every lane) times row k of b for k = 0, 1, 2, 3 in turn, from
// +0.0. All of a and b is read before the caller stores anything.
template <class Barrier>
GEOMETRY_DETAIL_AVX_INLINE void productRowsAvx(const double (&a)[4][4], const double (&b)[4][4], __m256d (&rows)[4])
{
    const __m256d bRows[4] = {Barrier::hide(_mm256_loadu_pd(b[0])), Barrier::hide(_mm256_loadu_pd(b[1])),
                              Barrier::hide(_mm256_loadu_pd(b[2])), Barrier::hide(_mm256_loadu_pd(b[3]))};
    for (int i = 0; i < 4; ++i) {
        __m256d sum = Barrier::pin(_mm256_setzero_pd());
        for (int k = 0; k < 4; ++k) {
            const __m256d aik = Barrier::hide(_mm256_broadcast_sd(&a[i][k]));
            sum = Barrier::pin(_mm256_add_pd(sum, Barrier::pin(_mm256_mul_pd(aik, bRows[k]))));
        }
        rows[i] = sum;
    }
}

// Columns 0 to 3 of m, lane r of column k holding m[r][k]. Rows 0 and 2, and
// rows 1 and 3, side by side, then interleaved: columns 0 and 1 from the
// first two elements of each row, 2 and 3 from the last two. Four loads and
// four shuffles, where building each column element by element takes
// sixteen loads.
struct AvxColumns {
    __m256d columns[4];
};

template <class Barrier>
GEOMETRY_DETAIL_AVX_INLINE AvxColumns columnsAvx(const double (&m)[4][4])
{
    const __m256d rows02Left = _mm256_loadu2_m128d(&m[2][0], &m[0][0]);  // m00 m01 | m20 m21
    const __m256d rows13Left = _mm256_loadu2_m128d(&m[3][0], &m[1][0]);  // m10 m11 | m30 m31
    const __m256d rows02Right = _mm256_loadu2_m128d(&m[2][2], &m[0][2]);
    const __m256d rows13Right = _mm256_loadu2_m128d(&m[3][2], &m[1][2]);
    return {{Barrier::hide(_mm256_unpacklo_pd(rows02Left, rows13Left)),
             Barrier::hide(_mm256_unpackhi_pd(rows02Left, rows13Left)),
             Barrier::hide(_mm256_unpacklo_pd(rows02Right, rows13Right)),
             Barrier::hide(_mm256_unpackhi_pd(rows02Right, rows13Right))}};
}

// orders.h's transform of t with the columns of m: lane r adds m[r][k] times
// coordinate k for k = 0, 1, 2, 3 in turn, from +0.0. All of t is read
// before the caller stores anything.
template <class Barrier>
GEOMETRY_DETAIL_AVX_INLINE __m256d transformWithColumnsAvx(const AvxColumns& c, const double* t)
{
    __m256d sum = Barrier::pin(_mm256_setzero_pd());
    for (int k = 0; k < 4; ++k) {
        sum = Barrier::pin(
            _mm256_add_pd(sum, Barrier::pin(_mm256_mul_pd(c.columns[k], Barrier::pin(_mm256_broadcast_sd(t + k))))));
    }
    return sum;
}

// orders.h's quotients x / size, y / size and z / size in lanes 0 to 2 of
// one division (lane 3 divides z again and is dropped): each lane the
// correctly rounded quotient, as a scalar division is.
template <class Barrier>
GEOMETRY_DETAIL_AVX_INLINE __m256d quotientsAvx(double x, double y, double z, double size)
{
    return Barrier::pin(_mm256_div_pd(Barrier::pin(_mm256_set_pd(z, z, y, x)), Barrier::pin(_mm256_set1_pd(size))));
}
#endif

#ifdef GEOMETRY_DETAIL_PACKED_LANES
// The renderings of the mesh kernels (src/kernels.cpp), on lanes of any
// width: L is Lanes2 (SSE2, NEON) or Lanes4 (AVX, where the kernel that
// instantiates them is compiled for AVX), and each lane is one element (a
// face, or an axis). The arithmetic is the compilers' vector operators,
// which compile to the width's own instructions, each lane rounding as the
// scalar operation does; the moves, the minimum and maximum, the square root
// and the reading of a mask are each width's own below. For the kernels
// only, compiled under the library's exact options: no barriers.
//
// Lanes go in and out by reference throughout: a function that takes or
// returns AVX lanes by value without being compiled for AVX would have
// another calling convention (and GCC warns of it), and the templates are
// compiled for every width. The AVX operations are not always_inline, so
// that a template of any width may name them; they are inlined once the
// template sits in the AVX kernel, which is compiled for AVX.

// The integer lanes that a comparison of L's lanes gives: all ones where it
// holds, zero where not.
template <class L>
using MaskOf = decltype(L{} < L{});

// value in every lane.
template <class L>
GEOMETRY_DETAIL_ALWAYS_INLINE void everyLane(double value, L& lanes)
{
    for (unsigned j = 0; j < sizeof(L) / sizeof(double); ++j) {
        lanes[j] = value;
    }
}

// out = a < b ? a : b and a > b ? a : b lane by lane: b where either is NaN,
// and b where they are equal (the zeros of either sign included). x86's
// minimum and maximum are exactly these; NEON's own treat NaN and the zeros
// otherwise, so there it is a comparison and a select.
GEOMETRY_DETAIL_ALWAYS_INLINE void lesserInto(const Lanes2& a, const Lanes2& b, Lanes2& out)
{
#if defined(__aarch64__)
    out = vbslq_f64(vcltq_f64(a, b), a, b);
#else
    out = _mm_min_pd(a, b);
#endif
}
GEOMETRY_DETAIL_ALWAYS_INLINE void greaterInto(const Lanes2& a, const Lanes2& b, Lanes2& out)
{
#if defined(__aarch64__)
    out = vbslq_f64(vcgtq_f64(a, b), a, b);
#else
    out = _mm_max_pd(a, b);
#endif
}

// Bit j set where lane j of mask is all ones.
GEOMETRY_DETAIL_ALWAYS_INLINE unsigned laneBits(const MaskOf<Lanes2>& mask)
{
#if defined(__aarch64__)
    return (mask[0] != 0 ? 1u : 0u) | (mask[1] != 0 ? 2u : 0u);
#else
    return static_cast<unsigned>(_mm_movemask_pd((__m128d)mask));
#endif
}

// The correctly rounded square root of each lane: the packed instruction,
// whose every lane rounds as the scalar one does (square_root.h).
GEOMETRY_DETAIL_ALWAYS_INLINE void rootInLanes(const Lanes2& sum, Lanes2& root)
{
#if defined(__aarch64__)
    root = vsqrtq_f64(sum);
#else
    root = _mm_sqrt_pd(sum);
#endif
}

// x, y and z of several points or vectors, lane j each.
template <class L>
struct LanesXyz {
    L x, y, z;
};

// The x, y and z of the points from[j] (each four doubles x, y, z, w; all
// four are read) in lane j: loads and moves, exact.
GEOMETRY_DETAIL_ALWAYS_INLINE void gatherLanes(const double* const (&from)[2], LanesXyz<Lanes2>& out)
{
    Lanes2 xy0, xy1;
    __builtin_memcpy(&xy0, from[0], sizeof xy0);
    __builtin_memcpy(&xy1, from[1], sizeof xy1);
    out.x = __builtin_shufflevector(xy0, xy1, 0, 2);
    out.y = __builtin_shufflevector(xy0, xy1, 1, 3);
    out.z = Lanes2{from[0][2], from[1][2]};
}

// The normal in lane j of n to[j][0..3] as x, y, z and +0.0: moves and
// stores, exact.
GEOMETRY_DETAIL_ALWAYS_INLINE void scatterLanes(const LanesXyz<Lanes2>& n, double* const (&to)[2])
{
    const Lanes2 zero = {0.0, 0.0};
    const Lanes2 xy0 = __builtin_shufflevector(n.x, n.y, 0, 2), z0 = __builtin_shufflevector(n.z, zero, 0, 2);
    const Lanes2 xy1 = __builtin_shufflevector(n.x, n.y, 1, 3), z1 = __builtin_shufflevector(n.z, zero, 1, 3);
    __builtin_memcpy(to[0], &xy0, sizeof xy0);
    __builtin_memcpy(to[0] + 2, &z0, sizeof z0);
    __builtin_memcpy(to[1], &xy1, sizeof xy1);
    __builtin_memcpy(to[1] + 2, &z1, sizeof z1);
}

#ifdef GEOMETRY_DETAIL_AVX_RENDERINGS
__attribute__((target("avx"))) inline void lesserInto(const Lanes4& a, const Lanes4& b, Lanes4& out)
{
    out = _mm256_min_pd(a, b);
}
__attribute__((target("avx"))) inline void greaterInto(const Lanes4& a, const Lanes4& b, Lanes4& out)
{
    out = _mm256_max_pd(a, b);
}
__attribute__((target("avx"))) inline unsigned laneBits(const MaskOf<Lanes4>& mask)
{
    return static_cast<unsigned>(_mm256_movemask_pd((__m256d)mask));
}
__attribute__((target("avx"))) inline void rootInLanes(const Lanes4& sum, Lanes4& root)
{
    root = _mm256_sqrt_pd(sum);
}

// Four points' x, y, z, w read whole and transposed: the pairs (x0 x1 | z0
// z1), (y0 y1 | w0 w1) and the same for points 2 and 3, then their halves
// joined.
__attribute__((target("avx"))) inline void gatherLanes(const double* const (&from)[4], LanesXyz<Lanes4>& out)
{
    const __m256d r0 = _mm256_loadu_pd(from[0]), r1 = _mm256_loadu_pd(from[1]);
    const __m256d r2 = _mm256_loadu_pd(from[2]), r3 = _mm256_loadu_pd(from[3]);
    const __m256d xz01 = _mm256_unpacklo_pd(r0, r1), yw01 = _mm256_unpackhi_pd(r0, r1);
    const __m256d xz23 = _mm256_unpacklo_pd(r2, r3), yw23 = _mm256_unpackhi_pd(r2, r3);
    out.x = _mm256_permute2f128_pd(xz01, xz23, 0x20);
    out.y = _mm256_permute2f128_pd(yw01, yw23, 0x20);
    out.z = _mm256_permute2f128_pd(xz01, xz23, 0x31);
}

// The transpose back, with +0.0 for w: (x0 y0 | x2 y2), (x1 y1 | x3 y3),
// (z0 0 | z2 0), (z1 0 | z3 0), then halves joined into whole normals.
__attribute__((target("avx"))) inline void scatterLanes(const LanesXyz<Lanes4>& n, double* const (&to)[4])
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d xy02 = _mm256_unpacklo_pd(n.x, n.y), xy13 = _mm256_unpackhi_pd(n.x, n.y);
    const __m256d z02 = _mm256_unpacklo_pd(n.z, zero), z13 = _mm256_unpackhi_pd(n.z, zero);
    _mm256_storeu_pd(to[0], _mm256_permute2f128_pd(xy02, z02, 0x20));
    _mm256_storeu_pd(to[1], _mm256_permute2f128_pd(xy13, z13, 0x20));
    _mm256_storeu_pd(to[2], _mm256_permute2f128_pd(xy02, z02, 0x31));
    _mm256_storeu_pd(to[3], _mm256_permute2f128_pd(xy13, z13, 0x31));
}
#endif

// orders.h's unitNormal of the triangles p0, p1, p2, lane j the face in
// lane j of the three: the same rounded differences, cross product, sum of
// squares, root and true divisions, each an operation of its own, into
// normal. Returns the lanes (bit j for lane j) where unitNormal would leave
// the plain evaluation, the caller to replace their normals by the
// reference's: the largest edge magnitude outside [2^-100, 2^511]
// (edgesInRange, here on floating-point comparisons), or the sum of squares
// outside [2^-900, the largest double] (sumInRange). Every other lane has
// the reference's bits. An infinite or NaN edge component reaches two
// components of the cross product, whose squares then make the sum infinite
// or NaN: such a lane fails the second test, whatever the first made of it.
template <class L>
GEOMETRY_DETAIL_ALWAYS_INLINE unsigned unitNormalsInLanes(const LanesXyz<L>& p0, const LanesXyz<L>& p1,
                                                          const LanesXyz<L>& p2, LanesXyz<L>& normal)
{
    typedef MaskOf<L> M;
    L signs, low, high, smallestSum, largestSum;
    everyLane(-0.0, signs);
    everyLane(0x1p-100, low);
    everyLane(0x1p511, high);
    everyLane(0x1p-900, smallestSum);
    everyLane(0x1.fffffffffffffp1023, largestSum);
    const LanesXyz<L> e1 = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const LanesXyz<L> e2 = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    // The magnitudes, the sign bits cleared; then the largest of the six.
    const M magnitudeBits = ~(M)signs;
    const L m[6] = {(L)((M)e1.x & magnitudeBits), (L)((M)e1.y & magnitudeBits), (L)((M)e1.z & magnitudeBits),
                    (L)((M)e2.x & magnitudeBits), (L)((M)e2.y & magnitudeBits), (L)((M)e2.z & magnitudeBits)};
    L largest = m[0];
    for (int k = 1; k < 6; ++k) {
        greaterInto(m[k], largest, largest);
    }
    const M edgesInRange = (largest >= low) & (largest <= high);
    // orders.h's cross: both products rounded, then the difference.
    const LanesXyz<L> c = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    // sumOfSquares: (x*x + y*y) + z*z.
    const L sum = (c.x * c.x + c.y * c.y) + c.z * c.z;
    const M sumInRange = (sum >= smallestSum) & (sum <= largestSum);
    L length;
    rootInLanes(sum, length);
    normal = {c.x / length, c.y / length, c.z / length};
    return laneBits(~(edgesInRange & sumInRange));
}

// orders.h's takeIn, lane by lane: the lower bound becomes value where
// value < lower (lesserInto), and where the two are equal it takes value's
// sign bit too (an OR of the patterns: equal numbers have equal patterns
// but for the zeros, and -0.0 is the lower); the upper bound becomes value
// where value > upper, and where equal it keeps only the sign bits both
// have (an AND: +0.0 is the upper). A NaN value compares neither less,
// greater nor equal, and changes nothing.
template <class L>
GEOMETRY_DETAIL_ALWAYS_INLINE void takeInLanes(const L& value, L& lower, L& upper)
{
    typedef MaskOf<L> M;
    const M equalLower = value == lower;
    L least;
    lesserInto(value, lower, least);
    lower = (L)((M)least | ((M)value & equalLower));
    const M equalUpper = value == upper;
    L greatest;
    greaterInto(value, upper, greatest);
    upper = (L)((M)greatest & ((M)value | ~equalUpper));
}
#endif

// orders.h's difference for each coordinate: to - from.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz differences(double toX, double toY, double toZ, double fromX, double fromY,
                                              double fromZ)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    // x and y in one subtraction.
    const Lanes2 xy = pin(pin(Lanes2{toX, toY}) - pin(Lanes2{fromX, fromY}));
    return {xy[0], xy[1], Difference()(toZ, fromZ)};
#else
    const Difference difference;
    return {difference(toX, fromX), difference(toY, fromY), difference(toZ, fromZ)};
#endif
}

// orders.h's dot: (ax*bx + ay*by) + az*bz.
GEOMETRY_DETAIL_ALWAYS_INLINE double dot(double ax, double ay, double az, double bx, double by, double bz)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    // The x and y products in one multiply.
    const Lanes2 xy = pin(pin(Lanes2{ax, ay}) * pin(Lanes2{bx, by}));
    return pin(pin(xy[0] + xy[1]) + pin(pin(az) * pin(bz)));
#else
    return detail::dot(ax, ay, az, bx, by, bz);
#endif
}

#ifdef GEOMETRY_DETAIL_PACKED_LANES
// A point's or vector's x and y in two lanes and z alone, each pinned once:
// the operands of reflected, projected and acrossPlane, which use each of
// them more than once. A pinned value is unknown to the compiler wherever it
// is used (a barrier on each use would add nothing), and each use rounds as
// the scalar order's; pinning a value again only costs a register copy,
// which the two-operand SSE2 forms need for a value that the barrier
// rewrites in place. Each operand has barriers of its own (volatile, never
// merged with another's), so that v and n given as the same vector are
// still two unknown values.
struct PinnedXyz {
    Lanes2 xy;
    double z;
};

GEOMETRY_DETAIL_ALWAYS_INLINE PinnedXyz pinnedLanes(const Xyz& v)
{
    return {pin(Lanes2{v.x, v.y}), pin(v.z)};
}

// orders.h's dot of pinned operands: (ax*bx + ay*by) + az*bz, the x and y
// products in one multiply.
GEOMETRY_DETAIL_ALWAYS_INLINE double dotOfPinnedLanes(const PinnedXyz& a, const PinnedXyz& b)
{
    const Lanes2 xy = pin(a.xy * b.xy);
    return pin(pin(xy[0] + xy[1]) + pin(a.z * b.z));
}
#endif

// A vector result, x, y and z, written to result[0..3] with w = +0.0: moves
// and stores, exact. With SSE2 lanes and no AVX, as two pairs: x and y as
// they are, and z with +0.0 beside it (a move that clears the upper lane),
// where storing z and w apart would take a store more. With AVX the three
// stores (the pair x, y, then z and w) measured faster than both the two
// pairs and one four-lane store; NEON keeps them too.
GEOMETRY_DETAIL_ALWAYS_INLINE void vectorInto(double* result, const Xyz& r)
{
    result[0] = r.x;
    result[1] = r.y;
    result[2] = r.z;
    result[3] = 0.0;
}

#ifdef GEOMETRY_DETAIL_PACKED_LANES
GEOMETRY_DETAIL_ALWAYS_INLINE void vectorInto(double* result, Lanes2 xy, double z)
{
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
    const Lanes2 zw = {z, 0.0};
    __builtin_memcpy(result, &xy, sizeof xy);
    __builtin_memcpy(result + 2, &zw, sizeof zw);
#else
    __builtin_memcpy(result, &xy, sizeof xy);
    result[2] = z;
    result[3] = 0.0;
#endif
}
#endif

// orders.h's reflected into result (vectorInto): dot above, t = d + d, then
// v - t*n with x and y in one multiply and one subtraction.
GEOMETRY_DETAIL_ALWAYS_INLINE void reflectedInto(const Xyz& v, const Xyz& n, double* result)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    const PinnedXyz a = pinnedLanes(v), b = pinnedLanes(n);
    const double d = dotOfPinnedLanes(a, b);
    const double t = pin(d + d);
    const Lanes2 xy = pin(a.xy - pin(Lanes2{t, t} * b.xy));
    vectorInto(result, xy, pin(a.z - pin(t * b.z)));
#else
    vectorInto(result, detail::reflected(v, n));
#endif
}

#ifdef GEOMETRY_DETAIL_PACKED_LANES
// The operands of projected and acrossPlane. With SSE2 and no AVX,
// pinnedLanes: the dot products in two lanes, with fewer of the copies that
// the two-operand forms need. Elsewhere x, y and z pinned one by one and the
// dot products scalar (dotOfPinned), which measured faster with AVX, whose
// three-operand forms need no copies (NEON keeps them too). Both are read
// through the overloads below.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
GEOMETRY_DETAIL_ALWAYS_INLINE PinnedXyz projectionOperand(const Xyz& v)
{
    return pinnedLanes(v);
}
#else
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz projectionOperand(const Xyz& v)
{
    return pinned(v.x, v.y, v.z);
}
#endif

GEOMETRY_DETAIL_ALWAYS_INLINE double dotOfOperands(const PinnedXyz& a, const PinnedXyz& b)
{
    return dotOfPinnedLanes(a, b);
}
GEOMETRY_DETAIL_ALWAYS_INLINE double dotOfOperands(const Xyz& a, const Xyz& b)
{
    return dotOfPinned(a, b);
}
GEOMETRY_DETAIL_ALWAYS_INLINE Lanes2 xyOf(const PinnedXyz& a)
{
    return a.xy;
}
GEOMETRY_DETAIL_ALWAYS_INLINE Lanes2 xyOf(const Xyz& a)
{
    return Lanes2{a.x, a.y};
}
GEOMETRY_DETAIL_ALWAYS_INLINE double zOf(const PinnedXyz& a)
{
    return a.z;
}
GEOMETRY_DETAIL_ALWAYS_INLINE double zOf(const Xyz& a)
{
    return a.z;
}

// orders.h's projected on the operands a and onto o (projectionOperand):
// false where dot(o, o) is zero (on the bits); otherwise
// s = dot(a, o) / dot(o, o), a true division, and s * o with x and y in one
// multiply.
template <class Operand>
GEOMETRY_DETAIL_ALWAYS_INLINE bool projectedLanes(const Operand& a, const Operand& o, Lanes2& xy, double& z)
{
    const double squared = dotOfOperands(o, o);
    if (isZero(squared)) {
        return false;
    }
    const double s = pin(dotOfOperands(a, o) / squared);
    xy = pin(Lanes2{s, s} * xyOf(o));
    z = pin(s * zOf(o));
    return true;
}
#endif

// orders.h's projected into result (vectorInto): (+0, +0, +0) where
// dot(onto, onto) is zero.
GEOMETRY_DETAIL_ALWAYS_INLINE void projectedInto(const Xyz& v, const Xyz& onto, double* result)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    Lanes2 xy{};
    double z = 0.0;
    if (!projectedLanes(projectionOperand(v), projectionOperand(onto), xy, z)) {
        xy = Lanes2{0.0, 0.0};
        z = 0.0;
    }
    vectorInto(result, xy, z);
#else
    vectorInto(result, detail::projected(v, onto));
#endif
}

// orders.h's acrossPlane into result (vectorInto): v - projected(v, n), x
// and y in one subtraction; where the projection is (+0, +0, +0) the
// subtractions still take place.
GEOMETRY_DETAIL_ALWAYS_INLINE void acrossPlaneInto(const Xyz& v, const Xyz& n, double* result)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    const auto a = projectionOperand(v);
    Lanes2 pxy{};
    double pz = 0.0;
    if (!projectedLanes(a, projectionOperand(n), pxy, pz)) {
        pxy = pin(Lanes2{0.0, 0.0});
        pz = pin(0.0);
    }
    vectorInto(result, pin(xyOf(a) - pxy), pin(zOf(a) - pz));
#else
    vectorInto(result, detail::acrossPlane(v, n));
#endif
}

// orders.h's normalize: the same sum of squares, the same range test and
// the same rare path (normalizeRescaled, out of line), and the same true
// divisions, packed. The divider is the slow part, and a packed division
// takes it about as long as a scalar one.
GEOMETRY_DETAIL_ALWAYS_INLINE double normalize(double& x, double& y, double& z)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    const double vx = pin(x), vy = pin(y), vz = pin(z);
    const double sum = sumOfSquares(vx, vy, vz);
    if (!sumInRange(sum)) {
        return normalizeRescaled(x, y, z);
    }
    const double size = root(sum);
#if defined(__AVX__)
    const Lanes4 unit = quotientsAvx<Pinned>(vx, vy, vz, size);
    x = unit[0];
    y = unit[1];
    z = unit[2];
#else
    const Lanes2 unit = quotientsInTwoLanes<Pinned>(vx, vy, size);
    x = unit[0];
    y = unit[1];
    z = pin(vz / pin(size));
#endif
    return size;
#else
    return detail::normalize(x, y, z);
#endif
}

#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
// all with lane 3 replaced by w (1 for a point, 0 for a vector): a move,
// exact.
GEOMETRY_DETAIL_ALWAYS_INLINE Lanes4 withLast(Lanes4 all, double w)
{
    return _mm256_blend_pd(all, _mm256_set1_pd(w), 8);
}
#endif

// orders.h's transform: result = m . t, row r summed from +0.0 over
// m[r][k] * t[k] for k = 0, 1, 2, 3 in turn. All of t is read before
// anything is written; the matrix elements are hidden, not pinned. With
// Row3 false, result[3] is w instead of row 3's sum, put in its lane before
// the store: a point or vector result is then written in as few stores as
// the whole tuple.
template <bool Row3>
GEOMETRY_DETAIL_ALWAYS_INLINE void transformRows(const double (&m)[4][4], const double* t, double* result, double w)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX512F__)
    // Rows 0 and 1 in one register and rows 2 and 3 in another, each row
    // times (x, y, z, w): the sixteen rounded products in two multiplies.
    // Lane r of each addend is then product (r, k), element 4r + k of the
    // two registers taken as one, for k = 0, 1, 2, 3 in turn: the lanes add
    // them in the scalar order. Moving products is exact. (The zero-masked
    // broadcast is the plain one: GCC 12's plain one warns of an
    // uninitialized value with -Wall.)
    const __m512d twice = pin(_mm512_maskz_broadcast_f64x4(0xff, _mm256_loadu_pd(t)));
    const __m512d products01 = pin(_mm512_mul_pd(hide(_mm512_loadu_pd(&m[0][0])), twice));
    const __m512d products23 = pin(_mm512_mul_pd(hide(_mm512_loadu_pd(&m[2][0])), twice));
    Lanes4 sum = pin(Lanes4{0.0, 0.0, 0.0, 0.0});
    for (long long k = 0; k < 4; ++k) {
        const __m512d picked =
            _mm512_permutex2var_pd(products01, _mm512_setr_epi64(k, 4 + k, 8 + k, 12 + k, 0, 0, 0, 0), products23);
        sum = pin(sum + __builtin_shufflevector(picked, picked, 0, 1, 2, 3));
    }
    if (!Row3) {
        sum = withLast(sum, w);
    }
    _mm256_storeu_pd(result, sum);
#elif defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    // Four rounded products to a multiply, arranged so that two in-lane
    // moves give q[k], whose lane r holds m[r][k] times coordinate k: the
    // lanes then add them in the scalar order. Moving products is exact.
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
    if (!Row3) {
        sum = withLast(sum, w);
    }
    _mm256_storeu_pd(result, sum);
#elif defined(GEOMETRY_DETAIL_PACKED_LANES) && (defined(__x86_64__) || defined(__i386__))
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
    if (!Row3) {
        sums[1] = __builtin_shufflevector(sums[1], Lanes2{w, w}, 0, 3);
    }
    _mm_storeu_pd(result, sums[0]);
    _mm_storeu_pd(result + 2, sums[1]);
#elif defined(GEOMETRY_DETAIL_PACKED_LANES)
    // The kernels' rendering: rows 0 and 1 side by side, then rows 2 and 3.
    Lanes2 sums[2];
    transformInTwoLanes<Pinned>(columnsInTwoLanes<Pinned>(m), t, sums);
    result[0] = sums[0][0];
    result[1] = sums[0][1];
    result[2] = sums[1][0];
    result[3] = Row3 ? sums[1][1] : w;
#else
    detail::transform(m, t, result);
    if (!Row3) {
        result[3] = w;
    }
#endif
}

GEOMETRY_DETAIL_ALWAYS_INLINE void transform(const double (&m)[4][4], const double* t, double* result)
{
    transformRows<true>(m, t, result, 0.0);
}

// x, y, z of transform(m, t), and w as given (1 for a point, 0 for a
// vector): the affine product of Matrix4 * Point and * Vector.
GEOMETRY_DETAIL_ALWAYS_INLINE void transform(const double (&m)[4][4], const double* t, double* result, double w)
{
    transformRows<false>(m, t, result, w);
}

// orders.h's product: out = a x b, element (i, j) summed from +0.0 over
// a[i][k] * b[k][j] for k = 0, 1, 2, 3 in turn, each product and sum rounded
// on its own. With AVX, lane j of row i's register multiplies a[i][k], in
// every lane, by row k of b. All of a and b is read before out is written;
// the elements are hidden, not pinned.
GEOMETRY_DETAIL_ALWAYS_INLINE void product(const double (&a)[4][4], const double (&b)[4][4], double (&out)[4][4])
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    __m256d rows[4];
    productRowsAvx<Pinned>(a, b, rows);
    for (int i = 0; i < 4; ++i) {
        _mm256_storeu_pd(out[i], rows[i]);
    }
#else
    detail::product(a, b, out);
#endif
}

// The componentwise orders of orders.h (Sum, Difference, Negation, Scaled,
// Quotient, Interpolation) on four doubles at a time, a tuple's x, y, z and
// w: one AVX register where the caller is compiled for AVX, two SSE2 or
// NEON registers otherwise, orders.h's eachComponent where there are no
// lanes. The operation is orders.h's own function object, applied to lanes
// instead of doubles, so each lane rounds as the scalar order does.

// op on the components k = 0, 1, 2, 3 of the operands, each result
// operation(operand[k]...) with orders.h's rounding. All operands are read
// before anything is written: the results come back by value.
template <class Operation, class... Operands>
GEOMETRY_DETAIL_ALWAYS_INLINE Xyzw each(Operation operation, Operands... operands)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    const Lanes4 all = operation(operandLanes<Lanes4>(operands, 0)...);
    return {all[0], all[1], all[2], all[3]};
#elif defined(GEOMETRY_DETAIL_PACKED_LANES)
    const Lanes2 xy = operation(operandLanes<Lanes2>(operands, 0)...);
    const Lanes2 zw = operation(operandLanes<Lanes2>(operands, 2)...);
    return {xy[0], xy[1], zw[0], zw[1]};
#else
    return eachComponent<4>(operation, operands...);
#endif
}

#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
// orders.h's cross of a and b in lanes 0 to 2: lane k is
// a[k+1]*b[k+2] - a[k+2]*b[k+1], indices modulo 3, the scalar component's
// two rounded products and rounded difference. a comes already arranged as
// (a.y, a.z, a.x) and (a.z, a.x, a.y) in lanes 0 to 2; lane 3 computes on
// whatever lane 3 holds and is for the caller to drop. Moving lanes is
// exact.
GEOMETRY_DETAIL_ALWAYS_INLINE Lanes4 crossLanes(Lanes4 aYzx, Lanes4 aZxy, Lanes4 b)
{
    return pin(pin(aYzx * __builtin_shufflevector(b, b, 2, 0, 1, 3)) -
               pin(aZxy * __builtin_shufflevector(b, b, 1, 2, 0, 3)));
}
#endif

// each(), written to result[0..3] with w in place of the last component's
// result (1 for a point, 0 for a vector). With AVX, w goes into its lane and
// the tuple is written in one store: a caller that copies the result soon
// after reads it whole, where three stores of different widths would make
// the copy wait for them.
template <class Operation, class... Operands>
GEOMETRY_DETAIL_ALWAYS_INLINE void eachInto(double* result, double w, Operation operation, Operands... operands)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    const Lanes4 all = withLast(operation(operandLanes<Lanes4>(operands, 0)...), w);
    __builtin_memcpy(result, &all, sizeof all);
#else
    const Xyzw r = each(operation, operands...);
    result[0] = r.x;
    result[1] = r.y;
    result[2] = r.z;
    result[3] = w;
#endif
}

// orders.h's cross of a and b (each four doubles, read before anything is
// written) into result[0..2], and result[3] = +0.0; with AVX in lanes
// (crossLanes), the tuple written in one store.
GEOMETRY_DETAIL_ALWAYS_INLINE void crossInto(const double* a, const double* b, double* result)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    const Lanes4 as = pin(operandLanes<Lanes4>(a, 0));
    const Lanes4 bs = pin(operandLanes<Lanes4>(b, 0));
    const Lanes4 all = withLast(
        crossLanes(__builtin_shufflevector(as, as, 1, 2, 0, 3), __builtin_shufflevector(as, as, 2, 0, 1, 3), bs), 0.0);
    __builtin_memcpy(result, &all, sizeof all);
#else
    const Xyz c = detail::cross(a[0], a[1], a[2], b[0], b[1], b[2]);
    result[0] = c.x;
    result[1] = c.y;
    result[2] = c.z;
    result[3] = 0.0;
#endif
}

// orders.h's length: sqrt((x*x + y*y) + z*z), the x and y squares in one
// multiply, where the sum of squares lies in sumInRange; else
// lengthRescaled's.
GEOMETRY_DETAIL_ALWAYS_INLINE double length(double x, double y, double z)
{
#ifdef GEOMETRY_DETAIL_PACKED_LANES
    const Lanes2 xy = pin(Lanes2{x, y});
    const Lanes2 squares = pin(xy * xy);
    const double vz = pin(z);
    const double sum = pin(pin(squares[0] + squares[1]) + pin(vz * vz));
    return sumInRange(sum) ? root(sum) : lengthRescaled(x, y, z);
#else
    return detail::length(x, y, z);
#endif
}

// orders.h's distance: the length of to - from, the differences those of
// differences() above.
GEOMETRY_DETAIL_ALWAYS_INLINE double distance(double fromX, double fromY, double fromZ, double toX, double toY,
                                              double toZ)
{
    const Xyz d = differences(toX, toY, toZ, fromX, fromY, fromZ);
    return length(d.x, d.y, d.z);
}

// orders.h's hamiltonProduct: lane by lane the same four rounded products,
// added in the same order. A subtracted product is added with its sign
// flipped, which rounds the same (a - b is a + (-b), and -(q*r) is (-q)*r,
// exactly); the signs go on the broadcast factor of q, by flipping its sign
// bit, before the products. With two lanes, a term whose two lanes both
// subtract, or whose signs are the other's lanes reversed, is subtracted
// instead (a - (-q)*r is a + q*r, again exactly): two sign flips where
// there were four, which made the product measurably slower than Eigen's.
GEOMETRY_DETAIL_ALWAYS_INLINE Wxyz hamiltonProduct(const Wxyz& q, const Wxyz& r)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    typedef unsigned long long Bits4 __attribute__((vector_size(32)));
    const unsigned long long minus = 0x8000000000000000ULL;  // the sign bit
    const Lanes4 qs = pin(Lanes4{q.w, q.x, q.y, q.z});
    const Lanes4 rs = pin(Lanes4{r.w, r.x, r.y, r.z});
    // Lane k of term j: q_j times the r component that component k takes
    // from it, with its sign.
    const Lanes4 qw = __builtin_shufflevector(qs, qs, 0, 0, 0, 0);
    const Lanes4 qx = (Lanes4)((Bits4)__builtin_shufflevector(qs, qs, 1, 1, 1, 1) ^ Bits4{minus, 0, minus, 0});
    const Lanes4 qy = (Lanes4)((Bits4)__builtin_shufflevector(qs, qs, 2, 2, 2, 2) ^ Bits4{minus, 0, 0, minus});
    const Lanes4 qz = (Lanes4)((Bits4)__builtin_shufflevector(qs, qs, 3, 3, 3, 3) ^ Bits4{minus, minus, 0, 0});
    Lanes4 sum = pin(qw * rs);                                               // rw, rx, ry, rz
    sum = pin(sum + pin(qx * __builtin_shufflevector(rs, rs, 1, 0, 3, 2)));  // rx, rw, rz, ry
    sum = pin(sum + pin(qy * __builtin_shufflevector(rs, rs, 2, 3, 0, 1)));  // ry, rz, rw, rx
    sum = pin(sum + pin(qz * __builtin_shufflevector(rs, rs, 3, 2, 1, 0)));  // rz, ry, rx, rw
    return {sum[0], sum[1], sum[2], sum[3]};
#elif defined(GEOMETRY_DETAIL_PACKED_LANES)
    typedef unsigned long long Bits2 __attribute__((vector_size(16)));
    const unsigned long long minus = 0x8000000000000000ULL;  // the sign bit
    // Components w and x side by side, then y and z.
    const Lanes2 qwx = pin(Lanes2{q.w, q.x}), qyz = pin(Lanes2{q.y, q.z});
    const Lanes2 rwx = pin(Lanes2{r.w, r.x}), ryz = pin(Lanes2{r.y, r.z});
    const Lanes2 rxw = __builtin_shufflevector(rwx, rwx, 1, 0), rzy = __builtin_shufflevector(ryz, ryz, 1, 0);
    const Lanes2 qw = __builtin_shufflevector(qwx, qwx, 0, 0);
    const Lanes2 qx = (Lanes2)((Bits2)__builtin_shufflevector(qwx, qwx, 1, 1) ^ Bits2{minus, 0});
    const Lanes2 qy = __builtin_shufflevector(qyz, qyz, 0, 0);
    const Lanes2 qz = __builtin_shufflevector(qyz, qyz, 1, 1);
    const Lanes2 qyMinusPlus = (Lanes2)((Bits2)qy ^ Bits2{minus, 0});
    Lanes2 wx = pin(qw * rwx);              // rw, rx
    Lanes2 yz = pin(qw * ryz);              // ry, rz
    wx = pin(wx + pin(qx * rxw));           // -rx, rw
    yz = pin(yz + pin(qx * rzy));           // -rz, ry
    wx = pin(wx + pin(qyMinusPlus * ryz));  // -ry, rz
    yz = pin(yz - pin(qyMinusPlus * rwx));  // rw, -rx: minus (-rw, rx)
    wx = pin(wx - pin(qz * rzy));           // -rz, -ry: minus (rz, ry)
    yz = pin(yz + pin(qz * rxw));           // rx, rw
    return {wx[0], wx[1], yz[0], yz[1]};
#else
    return detail::hamiltonProduct(q, r);
#endif
}

// orders.h's quaternionDot of the quaternions whose four doubles (w, x, y,
// z) start at q and r: the four products rounded in lanes (one AVX
// multiply, or two of two lanes), then added one after the other, w's
// first, as the scalar order adds them. Each operand is read whole in its
// lanes and pinned once.
GEOMETRY_DETAIL_ALWAYS_INLINE double quaternionDot(const double* q, const double* r)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    const Lanes4 products = pin(pin(operandLanes<Lanes4>(q, 0)) * pin(operandLanes<Lanes4>(r, 0)));
    return pin(pin(pin(products[0] + products[1]) + products[2]) + products[3]);
#elif defined(GEOMETRY_DETAIL_PACKED_LANES)
    const Lanes2 wx = pin(pin(operandLanes<Lanes2>(q, 0)) * pin(operandLanes<Lanes2>(r, 0)));
    const Lanes2 yz = pin(pin(operandLanes<Lanes2>(q, 2)) * pin(operandLanes<Lanes2>(r, 2)));
    return pin(pin(pin(wx[0] + wx[1]) + yz[0]) + yz[1]);
#else
    return detail::quaternionDot({q[0], q[1], q[2], q[3]}, {r[0], r[1], r[2], r[3]});
#endif
}

// orders.h's rotated: the same two cross products, t = (a x v) + (a x v),
// and (v + w*t) + a x t, in lanes 0 to 2 of one AVX register. Lane k of a
// cross product b x c is b[k+1] * c[k+2] - b[k+2] * c[k+1], indices modulo
// 3: the scalar component's two rounded products and rounded difference.
// xyzw points to the tuple's four doubles, read as one load; lane 3 computes
// on its w and q's w and is dropped. Moving lanes is exact.
GEOMETRY_DETAIL_ALWAYS_INLINE Xyz rotated(const Wxyz& q, const double* xyzw)
{
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__)
    const Lanes4 qs = pin(Lanes4{q.w, q.x, q.y, q.z});
    const Lanes4 v = pin(Lanes4{xyzw[0], xyzw[1], xyzw[2], xyzw[3]});
    const Lanes4 w = __builtin_shufflevector(qs, qs, 0, 0, 0, 0);
    const Lanes4 aYzx = __builtin_shufflevector(qs, qs, 2, 3, 1, 0);
    const Lanes4 aZxy = __builtin_shufflevector(qs, qs, 3, 1, 2, 0);
    const Lanes4 av = crossLanes(aYzx, aZxy, v);
    const Lanes4 t = pin(av + av);
    const Lanes4 at = crossLanes(aYzx, aZxy, t);
    const Lanes4 r = pin(pin(v + pin(w * t)) + at);
    return {r[0], r[1], r[2]};
#else
    return detail::rotated(q, xyzw[0], xyzw[1], xyzw[2]);
#endif
}

}  // namespace lanes
}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_PACKED_H
