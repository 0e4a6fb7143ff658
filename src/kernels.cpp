#include "kernels.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"

// Two lanes of doubles: SSE2 on x86, NEON on AArch64, written once with
// GCC's and Clang's vector types.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__SSE2__) || defined(__aarch64__))
#define GEOMETRY_HAVE_TWO_LANES 1
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define GEOMETRY_HAVE_AVX 1
#include <immintrin.h>
#endif
#if defined(__AVX__) && defined(GEOMETRY_HAVE_AVX)
// The library is compiled for CPUs with AVX, so every CPU it runs on has the
// widest kernel it contains: its calls go straight there, with nothing to
// choose at run time.
#define GEOMETRY_BASELINE_AVX 1
#endif

namespace geometry {
namespace kernels {

namespace {

// The scalar kernel: the orders of evaluation themselves, the reference
// every other kernel must match bit for bit.

// orders.h's product.
void productScalar(const Elements& a, const Elements& b, Elements& out)
{
    detail::product(a, b, out);
}

// orders.h's transform, one tuple after another.
void applyScalar(const Elements& m, double* first, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        detail::transform(m, first + 4 * i, first + 4 * i);
    }
}

// orders.h's transform, on each of three tuples.
void applyToThreeScalar(const Elements& m, double* first, double* second, double* third)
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

// The two-lane kernels, one definition for SSE2 and NEON: a multiply, add
// or divide of two lanes rounds each lane as the scalar operation does;
// loads, stores and broadcasts are exact.
#ifdef GEOMETRY_HAVE_TWO_LANES
typedef double Pair __attribute__((vector_size(16)));

Pair load(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store(double* p, Pair v)
{
    std::memcpy(p, &v, sizeof v);
}
// Row i of the product, two columns to a register: lane j adds a[i][k] times
// b[k][j] for k = 0, 1, 2, 3 in turn.
void productTwoLanes(const Elements& a, const Elements& b, Elements& out)
{
    Pair result[4][2];
    for (int i = 0; i < 4; ++i) {
        Pair sum01 = {0.0, 0.0};
        Pair sum23 = {0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            const Pair aik = {a[i][k], a[i][k]};
            sum01 = sum01 + aik * load(&b[k][0]);
            sum23 = sum23 + aik * load(&b[k][2]);
        }
        result[i][0] = sum01;
        result[i][1] = sum23;
    }
    for (int i = 0; i < 4; ++i) {
        store(&out[i][0], result[i][0]);
        store(&out[i][2], result[i][1]);
    }
}

// Column k of m, two rows to a register: lanes (m[0][k], m[1][k]) and
// (m[2][k], m[3][k]), so that lane r adds m[r][k] times the k-th coordinate.
struct TwoLaneColumns {
    Pair rows01[4];
    Pair rows23[4];
};

TwoLaneColumns columnsOf(const Elements& m)
{
    TwoLaneColumns columns;
    for (int k = 0; k < 4; ++k) {
        columns.rows01[k] = Pair{m[0][k], m[1][k]};
        columns.rows23[k] = Pair{m[2][k], m[3][k]};
    }
    return columns;
}

void transformTwoLanes(const TwoLaneColumns& columns, double* t)
{
    Pair sum01 = {0.0, 0.0};
    Pair sum23 = {0.0, 0.0};
    for (int k = 0; k < 4; ++k) {
        const Pair coordinate = {t[k], t[k]};
        sum01 = sum01 + columns.rows01[k] * coordinate;
        sum23 = sum23 + columns.rows23[k] * coordinate;
    }
    store(t, sum01);
    store(t + 2, sum23);
}

void applyTwoLanes(const Elements& m, double* first, std::size_t count)
{
    const TwoLaneColumns columns = columnsOf(m);
    for (std::size_t i = 0; i < count; ++i) {
        transformTwoLanes(columns, first + 4 * i);
    }
}

void applyToThreeTwoLanes(const Elements& m, double* first, double* second, double* third)
{
    const TwoLaneColumns columns = columnsOf(m);
    for (double* t : {first, second, third}) {
        transformTwoLanes(columns, t);
    }
}

// x and y in one division, z in a scalar one.
double divideTwoLanes(double x, double y, double z, double length, double* quotients)
{
    store(quotients, Pair{x, y} / Pair{length, length});
    quotients[2] = z / length;
    return length;
}
#endif

#ifdef GEOMETRY_HAVE_AVX
__attribute__((target("avx"))) void productAvx(const Elements& a, const Elements& b, Elements& out)
{
    const __m256d b0 = _mm256_loadu_pd(b[0]);
    const __m256d b1 = _mm256_loadu_pd(b[1]);
    const __m256d b2 = _mm256_loadu_pd(b[2]);
    const __m256d b3 = _mm256_loadu_pd(b[3]);
    __m256d result[4];
    for (int i = 0; i < 4; ++i) {
        __m256d sum = _mm256_setzero_pd();
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i][0]), b0));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i][1]), b1));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i][2]), b2));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i][3]), b3));
        result[i] = sum;
    }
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

// One tuple: lane r of columns[k] holds m[r][k], so lane r adds m[r][k]
// times the k-th coordinate, for k = 0, 1, 2, 3 in turn.
__attribute__((target("avx"))) inline void transformAvx(const __m256d (&columns)[4], double* t)
{
    __m256d sum = _mm256_setzero_pd();
    sum = _mm256_add_pd(sum, _mm256_mul_pd(columns[0], _mm256_broadcast_sd(t)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(columns[1], _mm256_broadcast_sd(t + 1)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(columns[2], _mm256_broadcast_sd(t + 2)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(columns[3], _mm256_broadcast_sd(t + 3)));
    _mm256_storeu_pd(t, sum);
}

// Columns 0 to 3 of m, lane r of column k holding m[r][k]. Rows 0 and 2,
// and rows 1 and 3, side by side, then interleaved: columns 0 and 1 from the
// first two elements of each row, 2 and 3 from the last two. Four loads and
// four shuffles, where building each column element by element takes
// sixteen loads.
struct AvxColumns {
    __m256d columns[4];
};

__attribute__((target("avx"))) inline AvxColumns columnsAvx(const Elements& m)
{
    const __m256d rows02Left = _mm256_loadu2_m128d(&m[2][0], &m[0][0]);  // m00 m01 | m20 m21
    const __m256d rows13Left = _mm256_loadu2_m128d(&m[3][0], &m[1][0]);  // m10 m11 | m30 m31
    const __m256d rows02Right = _mm256_loadu2_m128d(&m[2][2], &m[0][2]);
    const __m256d rows13Right = _mm256_loadu2_m128d(&m[3][2], &m[1][2]);
    return {{_mm256_unpacklo_pd(rows02Left, rows13Left), _mm256_unpackhi_pd(rows02Left, rows13Left),
             _mm256_unpacklo_pd(rows02Right, rows13Right), _mm256_unpackhi_pd(rows02Right, rows13Right)}};
}

__attribute__((target("avx"))) void applyAvx(const Elements& m, double* first, std::size_t count)
{
    const AvxColumns c = columnsAvx(m);
    // Two tuples a round, so that their independent sums overlap.
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        transformAvx(c.columns, first + 4 * i);
        transformAvx(c.columns, first + 4 * i + 4);
    }
    if (i < count) {
        transformAvx(c.columns, first + 4 * i);
    }
}

// A triangle's vertices where they lie: no copy in or out, the columns
// built once for the three.
__attribute__((target("avx"))) void applyToThreeAvx(const Elements& m, double* first, double* second, double* third)
{
    const AvxColumns c = columnsAvx(m);
    transformAvx(c.columns, first);
    transformAvx(c.columns, second);
    transformAvx(c.columns, third);
}

// x, y and z in one division; the fourth lane divides 0 and is dropped.
__attribute__((target("avx"))) double divideAvx(double x, double y, double z, double length, double* quotients)
{
    const __m256d all = _mm256_div_pd(_mm256_set_pd(0.0, z, y, x), _mm256_set1_pd(length));
    _mm_storeu_pd(quotients, _mm256_castpd256_pd128(all));
    _mm_store_sd(quotients + 2, _mm256_extractf128_pd(all, 1));
    return length;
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
    table.kernels[table.count++] = {"scalar", productScalar, applyScalar, applyToThreeScalar, divideScalar};
#if defined(GEOMETRY_HAVE_TWO_LANES) && defined(__aarch64__)
    table.kernels[table.count++] = {"neon", productTwoLanes, applyTwoLanes, applyToThreeTwoLanes, divideTwoLanes};
#elif defined(GEOMETRY_HAVE_TWO_LANES)
    table.kernels[table.count++] = {"sse2", productTwoLanes, applyTwoLanes, applyToThreeTwoLanes, divideTwoLanes};
#endif
#ifdef GEOMETRY_HAVE_AVX
    if (cpuHasAvx()) {
        table.kernels[table.count++] = {"avx", productAvx, applyAvx, applyToThreeAvx, divideAvx};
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
void resolveApply(const Elements& m, double* first, std::size_t count);
void resolveApplyToThree(const Elements& m, double* first, double* second, double* third);
double resolveDivide(double x, double y, double z, double length, double* quotients);

std::atomic<MatrixProduct> productKernel{resolveProduct};
std::atomic<ApplyInPlace> applyKernel{resolveApply};
std::atomic<ApplyToThree> applyToThreeKernel{resolveApplyToThree};
std::atomic<DivideByLength> divideKernel{resolveDivide};

void resolveProduct(const Elements& a, const Elements& b, Elements& out)
{
    const MatrixProduct kernel = chosen().product;
    productKernel.store(kernel, std::memory_order_relaxed);
    kernel(a, b, out);
}

void resolveApply(const Elements& m, double* first, std::size_t count)
{
    const ApplyInPlace kernel = chosen().apply;
    applyKernel.store(kernel, std::memory_order_relaxed);
    kernel(m, first, count);
}

void resolveApplyToThree(const Elements& m, double* first, double* second, double* third)
{
    const ApplyToThree kernel = chosen().applyToThree;
    applyToThreeKernel.store(kernel, std::memory_order_relaxed);
    kernel(m, first, second, third);
}

double resolveDivide(double x, double y, double z, double length, double* quotients)
{
    const DivideByLength kernel = chosen().divide;
    divideKernel.store(kernel, std::memory_order_relaxed);
    return kernel(x, y, z, length, quotients);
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

void apply(const Elements& m, double* first, std::size_t count)
{
    applyAvx(m, first, count);
}

void applyToThree(const Elements& m, double* first, double* second, double* third)
{
    applyToThreeAvx(m, first, second, third);
}
#else
void product(const Elements& a, const Elements& b, Elements& out)
{
    productKernel.load(std::memory_order_relaxed)(a, b, out);
}

void apply(const Elements& m, double* first, std::size_t count)
{
    applyKernel.load(std::memory_order_relaxed)(m, first, count);
}

void applyToThree(const Elements& m, double* first, double* second, double* third)
{
    applyToThreeKernel.load(std::memory_order_relaxed)(m, first, second, third);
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
