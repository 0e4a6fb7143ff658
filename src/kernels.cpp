#include "kernels.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"
#include "geometry/detail/packed.h"

// The kernels are loops over the renderings of packed.h (unpinned: this
// source is compiled with the library's exact options), their loads and
// stores, and the choice among them at run time; every lane operation is
// packed.h's. Two lanes: SSE2 on x86, NEON on AArch64. Four: AVX, compiled
// function by function for it and chosen when the CPU has it: where
// packed.h has the renderings (GEOMETRY_DETAIL_PACKED_LANES,
// GEOMETRY_DETAIL_AVX_RENDERINGS).
#if defined(__AVX__) && defined(GEOMETRY_DETAIL_AVX_RENDERINGS)
// The library is compiled for CPUs with AVX, so every CPU it runs on has the
// widest kernel it contains: its calls go straight there, with nothing to
// choose at run time.
#define GEOMETRY_BASELINE_AVX 1
#endif

namespace geometry {
namespace kernels {

namespace {

using detail::lanes::Unpinned;

// The scalar kernel: the orders of evaluation themselves, the reference
// every other kernel must match bit for bit.

// orders.h's product.
void productScalar(const Elements& a, const Elements& b, Elements& out)
{
    detail::product(a, b, out);
}

// orders.h's transform, one tuple after another.
void transformScalar(const Elements& m, const double* from, double* to, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        detail::transform(m, from + 4 * i, to + 4 * i);
    }
}

// orders.h's transform, on each of three tuples.
void transformThreeScalar(const Elements& m, double* first, double* second, double* third)
{
    for (double* t : {first, second, third}) {
        detail::transform(m, t, t);
    }
}

// orders.h's quotients, the divisions of normalize.
double divideScalar(double x, double y, double z, double length, double* quotients)
{
    const detail::Xyz unit = detail::quotients(x, y, z, length);
    quotients[0] = unit.x;
    quotients[1] = unit.y;
    quotients[2] = unit.z;
    return length;
}

// orders.h's unitNormal of one face into normal[0..3], w = +0.0.
void unitNormalOfFace(const double* vertices, const std::uint32_t* face, double* normal)
{
    const detail::Xyz unit =
        detail::unitNormal(vertices + 4 * std::size_t{face[0]}, vertices + 4 * std::size_t{face[1]},
                           vertices + 4 * std::size_t{face[2]}, detail::Normalization());
    normal[0] = unit.x;
    normal[1] = unit.y;
    normal[2] = unit.z;
    normal[3] = 0.0;
}

void unitNormalsScalar(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals)
{
    for (std::size_t i = 0; i < count; ++i) {
        unitNormalOfFace(vertices, faces + 3 * i, normals + 4 * i);
    }
}

// orders.h's takeIn, point after point, from the empty box.
void boundsScalar(const double* points, std::size_t count, double* lower, double* upper)
{
    for (int k = 0; k < 3; ++k) {
        lower[k] = std::numeric_limits<double>::infinity();
        upper[k] = -std::numeric_limits<double>::infinity();
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            detail::takeIn(points[4 * i + k], lower[k], upper[k]);
        }
    }
}

// The vector kernels compute the same sums, several output elements side by
// side: the accumulator lanes start at +0.0, and for k = 0, 1, 2, 3 in turn
// each lane adds its own product, with a multiply instruction and then an add
// instruction (never a fused one: the library is compiled without
// contraction, and the AVX kernels' target has no FMA). Lane j of row i thus
// rounds exactly as the scalar element (i, j) does.
//
// The vector divides of normalize divide two or three components by the
// length in one instruction: each lane of a packed division is the correctly
// rounded quotient, as a scalar division is. The divider is the slow part of
// normalize, and on many CPUs a packed division takes it no longer than a
// single one.

#ifdef GEOMETRY_DETAIL_PACKED_LANES
using detail::lanes::Lanes2;

void store(double* p, Lanes2 v)
{
    std::memcpy(p, &v, sizeof v);
}

void productTwoLanes(const Elements& a, const Elements& b, Elements& out)
{
    Lanes2 result[4][2];
    detail::lanes::productInTwoLanes(a, b, result);
    for (int i = 0; i < 4; ++i) {
        store(&out[i][0], result[i][0]);
        store(&out[i][2], result[i][1]);
    }
}

void transformTupleTwoLanes(const detail::lanes::TwoLaneColumns& columns, const double* from, double* to)
{
    Lanes2 sums[2];
    detail::lanes::transformInTwoLanes<Unpinned>(columns, from, sums);
    store(to, sums[0]);
    store(to + 2, sums[1]);
}

void transformTwoLanes(const Elements& m, const double* from, double* to, std::size_t count)
{
    const detail::lanes::TwoLaneColumns columns = detail::lanes::columnsInTwoLanes<Unpinned>(m);
    for (std::size_t i = 0; i < count; ++i) {
        transformTupleTwoLanes(columns, from + 4 * i, to + 4 * i);
    }
}

void transformThreeTwoLanes(const Elements& m, double* first, double* second, double* third)
{
    const detail::lanes::TwoLaneColumns columns = detail::lanes::columnsInTwoLanes<Unpinned>(m);
    for (double* t : {first, second, third}) {
        transformTupleTwoLanes(columns, t, t);
    }
}

// x and y in one division, z in a scalar one.
double divideTwoLanes(double x, double y, double z, double length, double* quotients)
{
    store(quotients, detail::lanes::quotientsInTwoLanes<Unpinned>(x, y, length));
    quotients[2] = z / length;
    return length;
}
#endif

#ifdef GEOMETRY_DETAIL_PACKED_LANES
// The mesh kernels of every width, lanes L (packed.h's renderings of any
// width): instantiated for Lanes2 by the two-lane kernels and for Lanes4
// inside the AVX ones, which are compiled for AVX.

// count faces, as many a round as L has lanes: the vertices' coordinates
// gathered lane by lane, the normals stored face by face. The lanes that
// unitNormalsInLanes hands back, and the faces after the last whole round,
// are the scalar reference's.
template <class L>
GEOMETRY_DETAIL_ALWAYS_INLINE void unitNormalsInRounds(const double* vertices, const std::uint32_t* faces,
                                                       std::size_t count, double* normals)
{
    constexpr std::size_t width = sizeof(L) / sizeof(double);
    std::size_t i = 0;
    for (; i + width <= count; i += width) {
        const std::uint32_t* face = faces + 3 * i;
        const double* from0[width];
        const double* from1[width];
        const double* from2[width];
        for (std::size_t j = 0; j < width; ++j) {
            from0[j] = vertices + 4 * std::size_t{face[3 * j]};
            from1[j] = vertices + 4 * std::size_t{face[3 * j + 1]};
            from2[j] = vertices + 4 * std::size_t{face[3 * j + 2]};
        }
        detail::lanes::LanesXyz<L> p0, p1, p2;
        detail::lanes::gatherLanes(from0, p0);
        detail::lanes::gatherLanes(from1, p1);
        detail::lanes::gatherLanes(from2, p2);
        detail::lanes::LanesXyz<L> n;
        const unsigned rare = detail::lanes::unitNormalsInLanes(p0, p1, p2, n);
        double* to[width];
        for (std::size_t j = 0; j < width; ++j) {
            to[j] = normals + 4 * (i + j);
        }
        detail::lanes::scatterLanes(n, to);
        if (rare != 0) {
            for (std::size_t j = 0; j < width; ++j) {
                if ((rare >> j & 1u) != 0) {
                    unitNormalOfFace(vertices, faces + 3 * (i + j), to[j]);
                }
            }
        }
    }
    unitNormalsScalar(vertices, faces + 3 * i, count - i, normals + 4 * i);
}

// count points, the lanes of L the axes: a point's four doubles are
// 4 / width vectors of lanes, each taken in by the lanes of its axes (w's
// lane too, and dropped). Two sets of bounds, for the even and the odd
// points, so that two chains of comparisons overlap; then the odd ones'
// taken in by the even ones', as takeIn's order allows (the least and the
// greatest of the parts' are those of the whole).
template <class L>
GEOMETRY_DETAIL_ALWAYS_INLINE void boundsInRounds(const double* points, std::size_t count, double* lower, double* upper)
{
    constexpr std::size_t width = sizeof(L) / sizeof(double);
    constexpr std::size_t parts = 4 / width;
    L lowEven[parts], highEven[parts], lowOdd[parts], highOdd[parts];
    for (std::size_t k = 0; k < parts; ++k) {
        detail::lanes::everyLane(std::numeric_limits<double>::infinity(), lowEven[k]);
        detail::lanes::everyLane(-std::numeric_limits<double>::infinity(), highEven[k]);
        lowOdd[k] = lowEven[k];
        highOdd[k] = highEven[k];
    }
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        for (std::size_t k = 0; k < parts; ++k) {
            L even, odd;
            std::memcpy(&even, points + 4 * i + width * k, sizeof even);
            std::memcpy(&odd, points + 4 * i + 4 + width * k, sizeof odd);
            detail::lanes::takeInLanes(even, lowEven[k], highEven[k]);
            detail::lanes::takeInLanes(odd, lowOdd[k], highOdd[k]);
        }
    }
    for (std::size_t k = 0; k < parts; ++k) {
        if (i < count) {
            L last;
            std::memcpy(&last, points + 4 * i + width * k, sizeof last);
            detail::lanes::takeInLanes(last, lowEven[k], highEven[k]);
        }
        // The odd points' lower bound into the lower one alone, their upper
        // into the upper alone (an unused +inf must not raise the upper).
        L unusedUpper = highEven[k];
        detail::lanes::takeInLanes(lowOdd[k], lowEven[k], unusedUpper);
        L unusedLower = lowEven[k];
        detail::lanes::takeInLanes(highOdd[k], unusedLower, highEven[k]);
        double low[width], high[width];
        std::memcpy(low, &lowEven[k], sizeof low);
        std::memcpy(high, &highEven[k], sizeof high);
        for (std::size_t j = 0; j < width && width * k + j < 3; ++j) {
            lower[width * k + j] = low[j];
            upper[width * k + j] = high[j];
        }
    }
}

void unitNormalsTwoLanes(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals)
{
    unitNormalsInRounds<Lanes2>(vertices, faces, count, normals);
}

void boundsTwoLanes(const double* points, std::size_t count, double* lower, double* upper)
{
    boundsInRounds<Lanes2>(points, count, lower, upper);
}
#endif

#ifdef GEOMETRY_DETAIL_AVX_RENDERINGS
__attribute__((target("avx"))) void productAvx(const Elements& a, const Elements& b, Elements& out)
{
    __m256d result[4];
    detail::lanes::productRowsAvx<Unpinned>(a, b, result);
    // Stored in pieces as wide as a caller's copy of the result: a copy's
    // load that spans two stores still in flight cannot take its data from
    // them and waits until they reach the cache. A library built for AVX
    // expects callers built for it too, which copy 32 bytes or more at a
    // time; otherwise callers are taken to copy 16 bytes at a time.
    for (int i = 0; i < 4; ++i) {
#ifdef GEOMETRY_BASELINE_AVX
        _mm256_storeu_pd(out[i], result[i]);
#else
        _mm_storeu_pd(&out[i][0], _mm256_castpd256_pd128(result[i]));
        _mm_storeu_pd(&out[i][2], _mm256_extractf128_pd(result[i], 1));
#endif
    }
}

__attribute__((target("avx"))) inline void transformTupleAvx(const detail::lanes::AvxColumns& columns,
                                                             const double* from, double* to)
{
    _mm256_storeu_pd(to, detail::lanes::transformWithColumnsAvx<Unpinned>(columns, from));
}

__attribute__((target("avx"))) void transformAvx(const Elements& m, const double* from, double* to, std::size_t count)
{
    const detail::lanes::AvxColumns c = detail::lanes::columnsAvx<Unpinned>(m);
    // Two tuples a round, so that their independent sums overlap.
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        transformTupleAvx(c, from + 4 * i, to + 4 * i);
        transformTupleAvx(c, from + 4 * i + 4, to + 4 * i + 4);
    }
    if (i < count) {
        transformTupleAvx(c, from + 4 * i, to + 4 * i);
    }
}

// A triangle's vertices where they lie: no copy in or out, the columns
// built once for the three.
__attribute__((target("avx"))) void transformThreeAvx(const Elements& m, double* first, double* second, double* third)
{
    const detail::lanes::AvxColumns c = detail::lanes::columnsAvx<Unpinned>(m);
    transformTupleAvx(c, first, first);
    transformTupleAvx(c, second, second);
    transformTupleAvx(c, third, third);
}

// x, y and z in one division; the fourth lane is dropped.
__attribute__((target("avx"))) double divideAvx(double x, double y, double z, double length, double* quotients)
{
    const __m256d all = detail::lanes::quotientsAvx<Unpinned>(x, y, z, length);
    _mm_storeu_pd(quotients, _mm256_castpd256_pd128(all));
    _mm_store_sd(quotients + 2, _mm256_extractf128_pd(all, 1));
    return length;
}

__attribute__((target("avx"))) void unitNormalsAvx(const double* vertices, const std::uint32_t* faces,
                                                   std::size_t count, double* normals)
{
    unitNormalsInRounds<detail::lanes::Lanes4>(vertices, faces, count, normals);
}

__attribute__((target("avx"))) void boundsAvx(const double* points, std::size_t count, double* lower, double* upper)
{
    boundsInRounds<detail::lanes::Lanes4>(points, count, lower, upper);
}

bool cpuHasAvx()
{
    // Checks the CPU and that the operating system saves the AVX registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
#endif

struct Table {
    Kernel kernels[4];
    std::size_t count;
};

Table findAvailable()
{
    Table table = {};
    table.kernels[table.count++] = {"scalar",     productScalar,     transformScalar, transformThreeScalar,
                                    divideScalar, unitNormalsScalar, boundsScalar};
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__aarch64__)
    table.kernels[table.count++] = {"neon",         productTwoLanes,     transformTwoLanes, transformThreeTwoLanes,
                                    divideTwoLanes, unitNormalsTwoLanes, boundsTwoLanes};
#elif defined(GEOMETRY_DETAIL_PACKED_LANES)
    table.kernels[table.count++] = {"sse2",         productTwoLanes,     transformTwoLanes, transformThreeTwoLanes,
                                    divideTwoLanes, unitNormalsTwoLanes, boundsTwoLanes};
#endif
#ifdef GEOMETRY_DETAIL_AVX_RENDERINGS
    if (cpuHasAvx()) {
        table.kernels[table.count++] = {"avx",     productAvx,     transformAvx, transformThreeAvx,
                                        divideAvx, unitNormalsAvx, boundsAvx};
    }
#endif
    return table;
}

const Table& table()
{
    static const Table found = findAvailable();
    return found;
}

#ifndef GEOMETRY_BASELINE_AVX
// The library's own calls go through these pointers. They start at
// resolvers, which are constants (so a call from another static initializer
// finds them set), and the first call of each puts the chosen kernel in its
// place: later calls cost one load and an indirect call, no guard.
void resolveProduct(const Elements& a, const Elements& b, Elements& out);
void resolveTransform(const Elements& m, const double* from, double* to, std::size_t count);
void resolveTransformThree(const Elements& m, double* first, double* second, double* third);
double resolveDivide(double x, double y, double z, double length, double* quotients);
void resolveUnitNormals(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals);
void resolveBounds(const double* points, std::size_t count, double* lower, double* upper);

std::atomic<MatrixProduct> productKernel{resolveProduct};
std::atomic<Transform> transformKernel{resolveTransform};
std::atomic<TransformThree> transformThreeKernel{resolveTransformThree};
std::atomic<DivideByLength> divideKernel{resolveDivide};
std::atomic<UnitNormals> unitNormalsKernel{resolveUnitNormals};
std::atomic<Bounds> boundsKernel{resolveBounds};

void resolveProduct(const Elements& a, const Elements& b, Elements& out)
{
    const MatrixProduct kernel = chosen().product;
    productKernel.store(kernel, std::memory_order_relaxed);
    kernel(a, b, out);
}

void resolveTransform(const Elements& m, const double* from, double* to, std::size_t count)
{
    const Transform kernel = chosen().transform;
    transformKernel.store(kernel, std::memory_order_relaxed);
    kernel(m, from, to, count);
}

void resolveTransformThree(const Elements& m, double* first, double* second, double* third)
{
    const TransformThree kernel = chosen().transformThree;
    transformThreeKernel.store(kernel, std::memory_order_relaxed);
    kernel(m, first, second, third);
}

double resolveDivide(double x, double y, double z, double length, double* quotients)
{
    const DivideByLength kernel = chosen().divide;
    divideKernel.store(kernel, std::memory_order_relaxed);
    return kernel(x, y, z, length, quotients);
}

void resolveUnitNormals(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals)
{
    const UnitNormals kernel = chosen().unitNormals;
    unitNormalsKernel.store(kernel, std::memory_order_relaxed);
    kernel(vertices, faces, count, normals);
}

void resolveBounds(const double* points, std::size_t count, double* lower, double* upper)
{
    const Bounds kernel = chosen().bounds;
    boundsKernel.store(kernel, std::memory_order_relaxed);
    kernel(points, count, lower, upper);
}
#endif

}  // namespace

const Kernel* available(std::size_t& count)
{
    count = table().count;
    return table().kernels;
}

const Kernel& chosen()
{
    const Table& kernels = table();
    return kernels.kernels[kernels.count - 1];
}

#if defined(GEOMETRY_BASELINE_AVX)
void product(const Elements& a, const Elements& b, Elements& out)
{
    productAvx(a, b, out);
}

void transform(const Elements& m, const double* from, double* to, std::size_t count)
{
    transformAvx(m, from, to, count);
}

void unitNormals(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals)
{
    unitNormalsAvx(vertices, faces, count, normals);
}

void bounds(const double* points, std::size_t count, double* lower, double* upper)
{
    boundsAvx(points, count, lower, upper);
}

void transformThree(const Elements& m, double* first, double* second, double* third)
{
    transformThreeAvx(m, first, second, third);
}
#else
void product(const Elements& a, const Elements& b, Elements& out)
{
    productKernel.load(std::memory_order_relaxed)(a, b, out);
}

void transform(const Elements& m, const double* from, double* to, std::size_t count)
{
    transformKernel.load(std::memory_order_relaxed)(m, from, to, count);
}

void unitNormals(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals)
{
    unitNormalsKernel.load(std::memory_order_relaxed)(vertices, faces, count, normals);
}

void bounds(const double* points, std::size_t count, double* lower, double* upper)
{
    boundsKernel.load(std::memory_order_relaxed)(points, count, lower, upper);
}

void transformThree(const Elements& m, double* first, double* second, double* third)
{
    transformThreeKernel.load(std::memory_order_relaxed)(m, first, second, third);
}
#endif

// orders.h's normalize: its sum of squares, its range test and its rare
// path (detail::normalizeRescaled); only the divisions are the kernel's,
// and every kernel's quotient is the correctly rounded one.
double normalize(double* xyz)
{
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    const double sum = detail::sumOfSquares(x, y, z);
    if (!detail::sumInRange(sum)) {
        return detail::normalizeRescaled(xyz[0], xyz[1], xyz[2]);
    }
    const double length = detail::root(sum);
#ifdef GEOMETRY_BASELINE_AVX
    return divideAvx(x, y, z, length, xyz);
#else
    return divideKernel.load(std::memory_order_relaxed)(x, y, z, length, xyz);
#endif
}

}  // namespace kernels
}  // namespace geometry
