#include "geometry/kernels.h"

#include <atomic>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#define GEOMETRY_HAVE_SSE2 1
#include <emmintrin.h>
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
#if defined(__aarch64__)
#define GEOMETRY_HAVE_NEON 1
#include <arm_neon.h>
#endif

namespace geometry {
namespace kernels {

namespace {

// The scalar definitions: the reference every other kernel must match bit
// for bit.

// Element (i, j) is ((((0 + a[i][0]*b[0][j]) + a[i][1]*b[1][j]) +
// a[i][2]*b[2][j]) + a[i][3]*b[3][j]): summed left to right from +0.0, each
// product and sum rounded to double. Starting at +0.0 also means no element
// of a product is ever -0.0.
void productScalar(const Elements& a, const Elements& b, Elements& out)
{
    double result[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a[i][k] * b[k][j];
            }
            result[i][j] = sum;
        }
    }
    std::memcpy(out, result, sizeof result);
}

// Each tuple as transformScalar (kernels.h) defines it.
void applyScalar(const Elements& m, double* first, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        transformScalar(m, first + 4 * i);
    }
}

// The true divisions of normalize.
double divideScalar(double x, double y, double z, double length, double* quotients)
{
    quotients[0] = x / length;
    quotients[1] = y / length;
    quotients[2] = z / length;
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

#ifdef GEOMETRY_HAVE_SSE2
void productSse2(const Elements& a, const Elements& b, Elements& out)
{
    __m128d result[4][2];
    for (int i = 0; i < 4; ++i) {
        __m128d sum01 = _mm_setzero_pd();
        __m128d sum23 = _mm_setzero_pd();
        for (int k = 0; k < 4; ++k) {
            const __m128d aik = _mm_set1_pd(a[i][k]);
            sum01 = _mm_add_pd(sum01, _mm_mul_pd(aik, _mm_loadu_pd(&b[k][0])));
            sum23 = _mm_add_pd(sum23, _mm_mul_pd(aik, _mm_loadu_pd(&b[k][2])));
        }
        result[i][0] = sum01;
        result[i][1] = sum23;
    }
    for (int i = 0; i < 4; ++i) {
        _mm_storeu_pd(&out[i][0], result[i][0]);
        _mm_storeu_pd(&out[i][2], result[i][1]);
    }
}

// Column k of m, two rows to a register: lanes (m[0][k], m[1][k]) and
// (m[2][k], m[3][k]), so that lane r adds m[r][k] times the k-th coordinate.
void applySse2(const Elements& m, double* first, std::size_t count)
{
    __m128d column01[4];
    __m128d column23[4];
    for (int k = 0; k < 4; ++k) {
        column01[k] = _mm_set_pd(m[1][k], m[0][k]);
        column23[k] = _mm_set_pd(m[3][k], m[2][k]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        double* t = first + 4 * i;
        __m128d sum01 = _mm_setzero_pd();
        __m128d sum23 = _mm_setzero_pd();
        for (int k = 0; k < 4; ++k) {
            const __m128d coordinate = _mm_set1_pd(t[k]);
            sum01 = _mm_add_pd(sum01, _mm_mul_pd(column01[k], coordinate));
            sum23 = _mm_add_pd(sum23, _mm_mul_pd(column23[k], coordinate));
        }
        _mm_storeu_pd(t, sum01);
        _mm_storeu_pd(t + 2, sum23);
    }
}

// x and y in one division, z in a scalar one.
double divideSse2(double x, double y, double z, double length, double* quotients)
{
    _mm_storeu_pd(quotients, _mm_div_pd(_mm_set_pd(y, x), _mm_set1_pd(length)));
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
    for (int i = 0; i < 4; ++i) {
        _mm256_storeu_pd(out[i], result[i]);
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

__attribute__((target("avx"))) void applyAvx(const Elements& m, double* first, std::size_t count)
{
    __m256d columns[4];
    for (int k = 0; k < 4; ++k) {
        columns[k] = _mm256_set_pd(m[3][k], m[2][k], m[1][k], m[0][k]);
    }
    // Two tuples a round, so that their independent sums overlap.
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        transformAvx(columns, first + 4 * i);
        transformAvx(columns, first + 4 * i + 4);
    }
    if (i < count) {
        transformAvx(columns, first + 4 * i);
    }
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

#ifdef GEOMETRY_HAVE_NEON
void productNeon(const Elements& a, const Elements& b, Elements& out)
{
    float64x2_t result[4][2];
    for (int i = 0; i < 4; ++i) {
        float64x2_t sum01 = vdupq_n_f64(0.0);
        float64x2_t sum23 = vdupq_n_f64(0.0);
        for (int k = 0; k < 4; ++k) {
            const float64x2_t aik = vdupq_n_f64(a[i][k]);
            sum01 = vaddq_f64(sum01, vmulq_f64(aik, vld1q_f64(&b[k][0])));
            sum23 = vaddq_f64(sum23, vmulq_f64(aik, vld1q_f64(&b[k][2])));
        }
        result[i][0] = sum01;
        result[i][1] = sum23;
    }
    for (int i = 0; i < 4; ++i) {
        vst1q_f64(&out[i][0], result[i][0]);
        vst1q_f64(&out[i][2], result[i][1]);
    }
}

void applyNeon(const Elements& m, double* first, std::size_t count)
{
    float64x2_t column01[4];
    float64x2_t column23[4];
    for (int k = 0; k < 4; ++k) {
        const double low01[2] = {m[0][k], m[1][k]};
        const double low23[2] = {m[2][k], m[3][k]};
        column01[k] = vld1q_f64(low01);
        column23[k] = vld1q_f64(low23);
    }
    for (std::size_t i = 0; i < count; ++i) {
        double* t = first + 4 * i;
        float64x2_t sum01 = vdupq_n_f64(0.0);
        float64x2_t sum23 = vdupq_n_f64(0.0);
        for (int k = 0; k < 4; ++k) {
            const float64x2_t coordinate = vdupq_n_f64(t[k]);
            sum01 = vaddq_f64(sum01, vmulq_f64(column01[k], coordinate));
            sum23 = vaddq_f64(sum23, vmulq_f64(column23[k], coordinate));
        }
        vst1q_f64(t, sum01);
        vst1q_f64(t + 2, sum23);
    }
}

// x and y in one division, z in a scalar one.
double divideNeon(double x, double y, double z, double length, double* quotients)
{
    const float64x2_t xy = vsetq_lane_f64(y, vdupq_n_f64(x), 1);
    vst1q_f64(quotients, vdivq_f64(xy, vdupq_n_f64(length)));
    quotients[2] = z / length;
    return length;
}
#endif

struct Table {
    Kernel kernels[4];
    std::size_t count;
};

Table findAvailable()
{
    Table table = {};
    table.kernels[table.count++] = {"scalar", productScalar, applyScalar, divideScalar};
#ifdef GEOMETRY_HAVE_SSE2
    table.kernels[table.count++] = {"sse2", productSse2, applySse2, divideSse2};
#endif
#ifdef GEOMETRY_HAVE_AVX
    if (cpuHasAvx()) {
        table.kernels[table.count++] = {"avx", productAvx, applyAvx, divideAvx};
    }
#endif
#ifdef GEOMETRY_HAVE_NEON
    table.kernels[table.count++] = {"neon", productNeon, applyNeon, divideNeon};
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
double resolveDivide(double x, double y, double z, double length, double* quotients);

std::atomic<MatrixProduct> productKernel{resolveProduct};
std::atomic<ApplyInPlace> applyKernel{resolveApply};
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
#else
void product(const Elements& a, const Elements& b, Elements& out)
{
    productKernel.load(std::memory_order_relaxed)(a, b, out);
}

void apply(const Elements& m, double* first, std::size_t count)
{
    applyKernel.load(std::memory_order_relaxed)(m, first, count);
}
#endif

// The length as the inline normalize computes it (tuple.h), the grouping
// (x*x + y*y) + z*z included; only the divisions differ, and every kernel's
// quotient is the correctly rounded one.
double normalize(double* xyz)
{
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    const double length = detail::length(x, y, z);
    if (detail::isZero(length)) {
        return length;  // the zero vector has no direction; leave it alone
    }
#ifdef GEOMETRY_BASELINE_AVX
    return divideAvx(x, y, z, length, xyz);
#else
    return divideKernel.load(std::memory_order_relaxed)(x, y, z, length, xyz);
#endif
}

}  // namespace kernels
}  // namespace geometry
