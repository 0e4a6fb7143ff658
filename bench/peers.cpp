// The same computations, in double, with this library, GLM and Eigen. Each
// benchmark is named "operation/library" so that the script can pair them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#ifdef __AVX__
#include <immintrin.h>
#endif

#include <Eigen/Dense>
#include <Eigen/Geometry>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/projection.hpp>

#include "geometry/quaternion.h"
#include "geometry/transform.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"

#include "data_loop.h"

namespace {

// The left 3x3 block is a rotation by 30 degrees about (2, 3, -1.5): its diagonal sums to 2.732 =
// 1 + 2 cos 30. The last column translates by (2, 3, -1.5), which lies along that same axis. Rows
// come first, so an entry is kTransform[row][column], and the bottom row keeps w at 1 for a point.
// The point benchmarks of the three libraries read this one table, so they apply the same
// transformation.
const double kTransform[4][4] = {{0.9011664458962738, 0.24476639993860605, 0.3577547277389105, 2.0},
                                 {-0.13934394222796476, 0.9450924699423743, -0.295606983085871, 3.0},
                                 {-0.41046595659423113, 0.21654013980289005, 0.8857923374801386, -1.5},
                                 {0.0, 0.0, 0.0, 1.0}};

// Copies the table index for index, since m.m is addressed by row and then column, as the table
// is. The three builders must agree on the meaning of r and c; if one were transposed, its library
// would time a different transformation.
geometry::Matrix4 projectMatrix()
{
    geometry::Matrix4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m.m[r][c] = kTransform[r][c];
        }
    }
    return m;
}

glm::dmat4 glmMatrix()
{
    glm::dmat4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[c][r] = kTransform[r][c];  // GLM indexes columns first
        }
    }
    return m;
}

// Eigen's call operator takes (row, column) whatever the storage order, so the indices are not
// swapped here, although Matrix4d stores its columns one after another.
Eigen::Matrix4d eigenMatrix()
{
    Eigen::Matrix4d m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m(r, c) = kTransform[r][c];
        }
    }
    return m;
}

// Makes the random operands for the matrix products. Sixteen doubles feed each matrix in row
// order, d[4 * r + c], so row 1, column 2 comes from d[6]. The GLM and Eigen versions below use
// the same formula and seed, which is what gives the three libraries mathematically equal matrices
// to multiply.
std::vector<geometry::Matrix4> projectMatrices(unsigned seed)
{
    return operands<geometry::Matrix4>(seed, 16, [](const double* d) {
        geometry::Matrix4 m;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                m.m[r][c] = d[4 * r + c];
            }
        }
        return m;
    });
}
std::vector<glm::dmat4> glmMatrices(unsigned seed)
{
    return operands<glm::dmat4>(seed, 16, [](const double* d) {
        glm::dmat4 m;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Swapped indices again: d[6] has to land in row 1, column 2, which GLM addresses
                // as m[2][1]. Without the swap the GLM benchmarks would multiply transposed
                // matrices.
                m[c][r] = d[4 * r + c];
            }
        }
        return m;
    });
}
std::vector<Eigen::Matrix4d> eigenMatrices(unsigned seed)
{
    return operands<Eigen::Matrix4d>(seed, 16, [](const double* d) {
        Eigen::Matrix4d m;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                m(r, c) = d[4 * r + c];
            }
        }
        return m;
    });
}

// Three doubles per vector, taken as x, y, z. The point version and the GLM and Eigen versions
// below consume the doubles in the same way, so element i has the same coordinates in each of them
// for a given seed.
std::vector<geometry::Vector> projectVectors(unsigned seed)
{
    return operands<geometry::Vector>(seed, 3, [](const double* d) { return geometry::Vector(d[0], d[1], d[2]); });
}
std::vector<geometry::Point> projectPoints(unsigned seed)
{
    return operands<geometry::Point>(seed, 3, [](const double* d) { return geometry::Point(d[0], d[1], d[2]); });
}
// Serves both as vectors and as points for GLM: where the project uses Point, the difference and
// distance benchmarks give the peers plain three-component vectors, with no w.
std::vector<glm::dvec3> glmVectors(unsigned seed)
{
    return operands<glm::dvec3>(seed, 3, [](const double* d) { return glm::dvec3(d[0], d[1], d[2]); });
}
std::vector<Eigen::Vector3d> eigenVectors(unsigned seed)
{
    return operands<Eigen::Vector3d>(seed, 3, [](const double* d) { return Eigen::Vector3d(d[0], d[1], d[2]); });
}

// The loop of every small benchmark: compute(i) for i = 0, 1, ...,
// kOperands - 1, 0, 1, ...; each computation puts its result through memory.
template <class Compute>
void cycle(benchmark::State& state, Compute compute)
{
    std::size_t i = 0;
    for (auto _ : state) {
        compute(i);
        i = (i + 1) % kOperands;
    }
}

// Matrix product.
void productProject(benchmark::State& state)
{
    const auto a = projectMatrices(1), b = projectMatrices(2);
    geometry::Matrix4 out;
    cycle(state, [&](std::size_t i) {
        out.multiply(a[i], b[i]);
        benchmark::DoNotOptimize(out);
    });
}
void productGlm(benchmark::State& state)
{
    const auto a = glmMatrices(1), b = glmMatrices(2);
    glm::dmat4 out;
    cycle(state, [&](std::size_t i) {
        out = a[i] * b[i];
        benchmark::DoNotOptimize(out);
    });
}
void productEigen(benchmark::State& state)
{
    const auto a = eigenMatrices(1), b = eigenMatrices(2);
    Eigen::Matrix4d out;
    cycle(state, [&](std::size_t i) {
        // Eigen normally evaluates a matrix product into a temporary in case the destination is
        // also an operand. noalias() drops that copy, which is valid here because out is distinct
        // from a[i] and b[i].
        out.noalias() = a[i] * b[i];
        benchmark::DoNotOptimize(out);
    });
}
#ifdef __AVX__
// The library's AVX product, compiled inline here (the bench is built without
// contraction too): what the out-of-line call costs. Only where the bench
// itself is compiled for AVX, so that the code can be inlined.
void productInline(benchmark::State& state)
{
    const auto a = projectMatrices(1), b = projectMatrices(2);
    geometry::Matrix4 out;
    cycle(state, [&](std::size_t i) {
        // The four rows of b are loaded once and used for each row of the result. The unaligned
        // load is needed because nothing here guarantees that a Matrix4 starts on a 32-byte
        // boundary, which the aligned form would require.
        const __m256d b0 = _mm256_loadu_pd(b[i].m[0]);
        const __m256d b1 = _mm256_loadu_pd(b[i].m[1]);
        const __m256d b2 = _mm256_loadu_pd(b[i].m[2]);
        const __m256d b3 = _mm256_loadu_pd(b[i].m[3]);
        __m256d result[4];
        for (int r = 0; r < 4; ++r) {
            // Row r of the product is the sum over k of a[r][k] times row k of b. For example, if
            // row r of a is (1, 0, 0, 2), the result is row 0 of b plus twice row 3. The
            // multiplications and additions are separate instructions, each rounding on its own,
            // and the terms are added in the order k = 0 to 3; fusing or reordering them could
            // change the last bits.
            __m256d sum = _mm256_setzero_pd();
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i].m[r][0]), b0));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i].m[r][1]), b1));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i].m[r][2]), b2));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a[i].m[r][3]), b3));
            result[r] = sum;
        }
        // Storing only after the four rows are computed means the output could even be one of the
        // operands. Writing row 0 inside the first loop would destroy input still needed for the
        // later rows in that case.
        for (int r = 0; r < 4; ++r) {
            _mm256_storeu_pd(out.m[r], result[r]);
        }
        benchmark::DoNotOptimize(out);
    });
}
// The registration stays inside the conditional because the function exists only there. It has its
// own operation name, so it is not mistaken for the ordinary "product/project" entry.
BENCHMARK(productInline)->Name("product inline/project");
#endif
// Name() replaces the default name, which would be that of the function and hold no slash. The
// part before the slash must be spelled identically for the three libraries, or the results cannot
// be paired.
BENCHMARK(productProject)->Name("product/project");
BENCHMARK(productGlm)->Name("product/glm");
BENCHMARK(productEigen)->Name("product/eigen");

// One point.
void pointProject(benchmark::State& state)
{
    const geometry::Matrix4 m = projectMatrix();
    const auto points = projectPoints(3);
    geometry::Point out;
    cycle(state, [&](std::size_t i) {
        out.multiply(m, points[i]);
        benchmark::DoNotOptimize(out);
    });
}
void pointGlm(benchmark::State& state)
{
    const glm::dmat4 m = glmMatrix();
    // Only three random doubles are used per point; the fourth component is set to 1 so that the
    // matrix's last column, the translation, takes effect. With w = 0 the point would only be
    // rotated.
    const auto points = operands<glm::dvec4>(3, 3, [](const double* d) { return glm::dvec4(d[0], d[1], d[2], 1.0); });
    glm::dvec4 out;
    cycle(state, [&](std::size_t i) {
        out = m * points[i];
        benchmark::DoNotOptimize(out);
    });
}
void pointEigen(benchmark::State& state)
{
    const Eigen::Matrix4d m = eigenMatrix();
    const auto points =
        operands<Eigen::Vector4d>(3, 3, [](const double* d) { return Eigen::Vector4d(d[0], d[1], d[2], 1.0); });
    Eigen::Vector4d out;
    cycle(state, [&](std::size_t i) {
        // The destination is separate from both operands, so noalias() can let Eigen write the
        // product straight into it.
        out.noalias() = m * points[i];
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(pointProject)->Name("point/project");
BENCHMARK(pointGlm)->Name("point/glm");
BENCHMARK(pointEigen)->Name("point/eigen");

// A million points, in place.
const std::size_t kMillion = 1000000;

// One iteration is a whole pass over the array, so the reported time is for a million points: 1000
// microseconds mean 1 nanosecond a point. Each pass transforms the output of the one before. The
// matrix is a rotation plus a shift along its own axis, so the coordinates grow only linearly with
// the number of passes and do not run off to infinity or shrink to denormals, which could distort
// the timing.
void millionProject(benchmark::State& state)
{
    const geometry::Matrix4 m = projectMatrix();
    std::vector<geometry::Point> points(kMillion, geometry::Point(1.0, 2.0, 4.0));
    for (auto _ : state) {
        geometry::multiply(m, points.data(), points.size());
        benchmark::ClobberMemory();
    }
}
void millionGlm(benchmark::State& state)
{
    const glm::dmat4 m = glmMatrix();
    // Four doubles make 32 bytes a point, 32 MB for the array, so memory traffic is a large part
    // of what these loops measure.
    std::vector<glm::dvec4> points(kMillion, glm::dvec4(1.0, 2.0, 4.0, 1.0));
    for (auto _ : state) {
        for (glm::dvec4& p : points) {
            p = m * p;
        }
        benchmark::ClobberMemory();
    }
}
void millionEigen(benchmark::State& state)
{
    const Eigen::Matrix4d m = eigenMatrix();
    // A 4 x 1000000 matrix holds one homogeneous point per column. Eigen stores columns
    // contiguously by default, so walking over the columns reads memory in order, like the vector
    // of dvec4 in the GLM version.
    Eigen::Matrix4Xd points(4, kMillion);
    points.colwise() = Eigen::Vector4d(1.0, 2.0, 4.0, 1.0);
    for (auto _ : state) {
        for (Eigen::Index i = 0; i < points.cols(); ++i) {
            // The column is copied out first because the product is written back to the same
            // place. Each component of the result depends on the four old components, so they must
            // survive until the product is complete.
            const Eigen::Vector4d p = points.col(i);
            points.col(i) = m * p;
        }
        benchmark::ClobberMemory();
    }
}
// Reading and writing the same points with no arithmetic to speak of (a
// negation): the memory traffic alone, the floor for the three above.
void millionMemory(benchmark::State& state)
{
    std::vector<geometry::Point> points(kMillion, geometry::Point(1.0, 2.0, 4.0));
    for (auto _ : state) {
        for (geometry::Point& p : points) {
            p.x = -p.x;
            p.y = -p.y;
            p.z = -p.z;
            // w is negated as well, so that the four components of the point are read and written,
            // as when a full homogeneous point is stored. Two passes restore the original values.
            p.w = -p.w;
        }
        benchmark::ClobberMemory();
    }
}
// The microsecond unit suits passes over a million points; the small benchmarks above and below
// keep the default, nanoseconds.
BENCHMARK(millionProject)->Name("million points/project")->Unit(benchmark::kMicrosecond);
BENCHMARK(millionMemory)->Name("million points memory/project")->Unit(benchmark::kMicrosecond);
BENCHMARK(millionGlm)->Name("million points/glm")->Unit(benchmark::kMicrosecond);
BENCHMARK(millionEigen)->Name("million points/eigen")->Unit(benchmark::kMicrosecond);

// Cross product.
void crossProject(benchmark::State& state)
{
    const auto a = projectVectors(4), b = projectVectors(5);
    geometry::Vector out;
    cycle(state, [&](std::size_t i) {
        out.cross(a[i], b[i]);
        benchmark::DoNotOptimize(out);
    });
}
void crossGlm(benchmark::State& state)
{
    const auto a = glmVectors(4), b = glmVectors(5);
    glm::dvec3 out;
    cycle(state, [&](std::size_t i) {
        out = glm::cross(a[i], b[i]);
        benchmark::DoNotOptimize(out);
    });
}
void crossEigen(benchmark::State& state)
{
    const auto a = eigenVectors(4), b = eigenVectors(5);
    Eigen::Vector3d out;
    cycle(state, [&](std::size_t i) {
        out = a[i].cross(b[i]);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(crossProject)->Name("cross/project");
BENCHMARK(crossGlm)->Name("cross/glm");
BENCHMARK(crossEigen)->Name("cross/eigen");

// Dot product.
void dotProject(benchmark::State& state)
{
    const auto a = projectVectors(4), b = projectVectors(5);
    cycle(state, [&](std::size_t i) {
        // The result is a local double passed to DoNotOptimize; otherwise the compiler could
        // discard the whole product as unused.
        double out = a[i].dot(b[i]);
        benchmark::DoNotOptimize(out);
    });
}
void dotGlm(benchmark::State& state)
{
    const auto a = glmVectors(4), b = glmVectors(5);
    cycle(state, [&](std::size_t i) {
        double out = glm::dot(a[i], b[i]);
        benchmark::DoNotOptimize(out);
    });
}
void dotEigen(benchmark::State& state)
{
    const auto a = eigenVectors(4), b = eigenVectors(5);
    cycle(state, [&](std::size_t i) {
        double out = a[i].dot(b[i]);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(dotProject)->Name("dot/project");
BENCHMARK(dotGlm)->Name("dot/glm");
BENCHMARK(dotEigen)->Name("dot/eigen");

// The vector from one point to another.
void betweenProject(benchmark::State& state)
{
    const auto from = projectPoints(6), to = projectPoints(7);
    geometry::Vector out;
    cycle(state, [&](std::size_t i) {
        // The constructor takes the start and then the end, while the peers subtract in the
        // opposite textual order, to[i] - from[i]. From (1, 2, 4) to (3, 2, 5) the difference is
        // (2, 0, 1).
        out = geometry::Vector(from[i], to[i]);
        benchmark::DoNotOptimize(out);
    });
}
void betweenGlm(benchmark::State& state)
{
    const auto from = glmVectors(6), to = glmVectors(7);
    glm::dvec3 out;
    cycle(state, [&](std::size_t i) {
        out = to[i] - from[i];
        benchmark::DoNotOptimize(out);
    });
}
void betweenEigen(benchmark::State& state)
{
    const auto from = eigenVectors(6), to = eigenVectors(7);
    Eigen::Vector3d out;
    cycle(state, [&](std::size_t i) {
        out = to[i] - from[i];
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(betweenProject)->Name("two-point vector/project");
BENCHMARK(betweenGlm)->Name("two-point vector/glm");
BENCHMARK(betweenEigen)->Name("two-point vector/eigen");

// Normalize, each input copied by assignment into the vector scaled.
void normalizeProject(benchmark::State& state)
{
    const auto inputs = projectVectors(8);
    geometry::Vector v;
    cycle(state, [&](std::size_t i) {
        // The copy is part of the measurement and is needed: normalize() works in place, so
        // without it every iteration after the first would be scaling a vector that already has
        // unit length.
        v = inputs[i];
        v.normalize();
        benchmark::DoNotOptimize(v);
    });
}
void normalizeGlm(benchmark::State& state)
{
    const auto inputs = glmVectors(8);
    glm::dvec3 v;
    cycle(state, [&](std::size_t i) {
        // glm::normalize returns a new vector, so no separate copy is needed; the assignment
        // stores the result in v.
        v = glm::normalize(inputs[i]);
        benchmark::DoNotOptimize(v);
    });
}
void normalizeEigen(benchmark::State& state)
{
    const auto inputs = eigenVectors(8);
    Eigen::Vector3d v;
    cycle(state, [&](std::size_t i) {
        v = inputs[i];
        v.normalize();
        benchmark::DoNotOptimize(v);
    });
}
BENCHMARK(normalizeProject)->Name("normalize/project");
BENCHMARK(normalizeGlm)->Name("normalize/glm");
BENCHMARK(normalizeEigen)->Name("normalize/eigen");

// The rotation matrix for 30 degrees about (2, 3, -1.5).
void rotationProject(benchmark::State& state)
{
    double angle = 30.0, x = 2.0, y = 3.0, z = -1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(angle);
        benchmark::DoNotOptimize(x);
        const geometry::RotationMatrix rotation(angle, x, y, z);
        benchmark::DoNotOptimize(rotation);
    }
}
void rotationGlm(benchmark::State& state)
{
    double angle = 30.0, x = 2.0, y = 3.0, z = -1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(angle);
        benchmark::DoNotOptimize(x);
        // GLM wants radians and normalizes the axis itself, so (2, 3, -1.5) goes in as it is. Its
        // rotate multiplies an existing matrix by the rotation, hence the identity as the starting
        // point.
        const glm::dmat4 rotation = glm::rotate(glm::dmat4(1.0), glm::radians(angle), glm::dvec3(x, y, z));
        benchmark::DoNotOptimize(rotation);
    }
}
void rotationEigen(benchmark::State& state)
{
    double angle = 30.0, x = 2.0, y = 3.0, z = -1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(angle);
        benchmark::DoNotOptimize(x);
        // Eigen's rotation is 3x3, so it is placed in the corner of a 4x4 identity to give the
        // same kind of result as the others. AngleAxisd requires a unit axis and does not
        // normalize it, so the division by the length, about 3.905 here, is done explicitly.
        Eigen::Matrix4d rotation = Eigen::Matrix4d::Identity();
        rotation.topLeftCorner<3, 3>() =
            Eigen::AngleAxisd(angle * (EIGEN_PI / 180.0), Eigen::Vector3d(x, y, z).normalized()).toRotationMatrix();
        benchmark::DoNotOptimize(rotation);
    }
}
BENCHMARK(rotationProject)->Name("rotation/project");
BENCHMARK(rotationGlm)->Name("rotation/glm");
BENCHMARK(rotationEigen)->Name("rotation/eigen");

// The unit normal of a triangle. The library's makes three heap vectors by
// its definition; "normal allocation" is those three allocations alone.
void normalProject(benchmark::State& state)
{
    const geometry::Triangle triangle(geometry::Point(), geometry::Point(1.0, 2.0, 4.0),
                                      geometry::Point(-1.0, -1.0, 2.0));
    for (auto _ : state) {
        // normal() hands over a heap vector that the caller must delete; the deletion is therefore
        // inside the timed loop. Reading normal->x has to come before it.
        geometry::Vector* normal = triangle.normal();
        benchmark::DoNotOptimize(normal->x);
        delete normal;
    }
}
void normalAllocation(benchmark::State& state)
{
    for (auto _ : state) {
        // The three vectors are alive together before the first is released, so the allocator
        // cannot serve them from one recycled block. Passing the pointers to DoNotOptimize
        // matters, since a compiler may remove a new and delete pair whose memory is not observed.
        geometry::Vector* a = new geometry::Vector();
        geometry::Vector* b = new geometry::Vector();
        geometry::Vector* c = new geometry::Vector();
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        delete a;
        delete b;
        delete c;
    }
}
void normalGlm(benchmark::State& state)
{
    glm::dvec3 p0(0.0), p1(1.0, 2.0, 4.0), p2(-1.0, -1.0, 2.0);
    for (auto _ : state) {
        // The corners are made opaque in each iteration, since with known constants the normal
        // could be computed at compile time. The edges from p0 are (1, 2, 4) and (-1, -1, 2);
        // their cross product is (8, -6, 1), of length sqrt(101), giving a normal of about (0.796,
        // -0.597, 0.100).
        benchmark::DoNotOptimize(p0);
        benchmark::DoNotOptimize(p1);
        benchmark::DoNotOptimize(p2);
        const glm::dvec3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        benchmark::DoNotOptimize(normal);
    }
}
void normalEigen(benchmark::State& state)
{
    Eigen::Vector3d p0(0.0, 0.0, 0.0), p1(1.0, 2.0, 4.0), p2(-1.0, -1.0, 2.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p0);
        benchmark::DoNotOptimize(p1);
        benchmark::DoNotOptimize(p2);
        const Eigen::Vector3d normal = (p1 - p0).cross(p2 - p0).normalized();
        benchmark::DoNotOptimize(normal);
    }
}
BENCHMARK(normalProject)->Name("normal/project");
BENCHMARK(normalAllocation)->Name("normal allocation/project");
BENCHMARK(normalGlm)->Name("normal/glm");
BENCHMARK(normalEigen)->Name("normal/eigen");

// Homogeneous points for the GLM point loop: the same three doubles per point as glmVectors with
// the same seed, plus w = 1 so that the translation applies.
std::vector<glm::dvec4> glmPoints4(unsigned seed)
{
    return operands<glm::dvec4>(seed, 3, [](const double* d) { return glm::dvec4(d[0], d[1], d[2], 1.0); });
}
std::vector<Eigen::Vector4d> eigenPoints4(unsigned seed)
{
    return operands<Eigen::Vector4d>(seed, 3, [](const double* d) { return Eigen::Vector4d(d[0], d[1], d[2], 1.0); });
}

// These overload pairs give the two peers one spelling, so that a single generic lambda in
// DataLoops can serve both; the argument type picks the library. The Eigen versions return a
// concrete Vector3d, which forces the lazy expression to be evaluated before its operands go out
// of scope.
glm::dvec3 crossOf(const glm::dvec3& a, const glm::dvec3& b)
{
    return glm::cross(a, b);
}
Eigen::Vector3d crossOf(const Eigen::Vector3d& a, const Eigen::Vector3d& b)
{
    return a.cross(b);
}
// Each peer's own interpolation.
glm::dvec3 lerpOf(const glm::dvec3& a, const glm::dvec3& b, double t)
{
    return glm::mix(a, b, t);
}
Eigen::Vector3d lerpOf(const Eigen::Vector3d& a, const Eigen::Vector3d& b, double t)
{
    // Gives a at t = 0 and moves towards b: components 2 and 6 with t = 0.25 give 3. glm::mix
    // computes a * (1 - t) + b * t instead, so the two can differ in the last bits and in the
    // number of operations.
    return a + (b - a) * t;
}

// Each peer's own reflection and projection (Eigen has neither: written as
// GLM's are).
glm::dvec3 reflectOf(const glm::dvec3& v, const glm::dvec3& n)
{
    return glm::reflect(v, n);
}
Eigen::Vector3d reflectOf(const Eigen::Vector3d& v, const Eigen::Vector3d& n)
{
    // The scalar 2 (n . v) is formed first, so only one scaling of n is needed. It is a mirror
    // image only for a unit n: v = (1, -1, 0) with n = (0, 1, 0) gives (1, 1, 0). For other
    // lengths the formula still evaluates, at the same cost, but is no reflection.
    return v - 2.0 * n.dot(v) * n;
}
glm::dvec3 projectOf(const glm::dvec3& v, const glm::dvec3& onto)
{
    return glm::proj(v, onto);
}
Eigen::Vector3d projectOf(const Eigen::Vector3d& v, const Eigen::Vector3d& onto)
{
    // Dividing by the squared length means onto need not be a unit vector: v = (3, 4, 0) onto (2,
    // 0, 0) has the factor 6 / 4 = 1.5 and gives (3, 0, 0). A zero onto divides zero by zero and
    // yields NaN.
    return onto * (v.dot(onto) / onto.squaredNorm());
}

// What is left of v once its part along n is removed, so the result is perpendicular to n: (3, 4,
// 0) with n = (2, 0, 0) leaves (0, 4, 0). Like the projection, it does not need a unit n.
glm::dvec3 acrossOf(const glm::dvec3& v, const glm::dvec3& n)
{
    return v - glm::proj(v, n);
}
Eigen::Vector3d acrossOf(const Eigen::Vector3d& v, const Eigen::Vector3d& n)
{
    return v - projectOf(v, n);
}

// Every operation in the data-loop shape, for the three libraries, from the
// same random doubles: a and p from seed 11, b and q from seed 12, the
// scalars (in [-10, 10]) from seed 13.
struct DataLoops {
    // The struct has no data; its constructor exists for the registrations it makes. The lambdas
    // handed to registerData capture their operands by value, because the vectors built here are
    // destroyed when the constructor returns. The helpers binary and scalar capture by reference
    // instead, which is fine as they are called only within the constructor.
    DataLoops()
    {
        using geometry::Matrix4;
        using geometry::Point;
        using geometry::Vector;
        using G3 = glm::dvec3;
        using E3 = Eigen::Vector3d;
        using Out = std::vector<double>;
        const auto p = projectPoints(11), q = projectPoints(12);
        const auto a = projectVectors(11), b = projectVectors(12);
        const auto ga = glmVectors(11), gb = glmVectors(12);
        const auto ea = eigenVectors(11), eb = eigenVectors(12);
        const std::vector<double> s = randomDoubles(13, kOperands);

        // The project's operator on points or vectors, the peers' on their
        // three-double vectors.
        const auto binary = [&](const std::string& name, const auto& left, const auto& right, auto project, auto peer) {
            using Result = decltype(project(left[0], right[0]));
            // Result is deduced from the project's operation, so an operator may return a
            // different type from its operands and the output vector still matches. The left
            // operand is indexed by i and the right by j, in the peers as well. The peers take ga
            // on the left and gb on the right whatever left and right are.
            registerData<Result>(name + "/project",
                                 [left, right, project](std::vector<Result>& out, std::size_t i, std::size_t j) {
                                     out[i] = project(left[i], right[j]);
                                 });
            registerData<G3>(name + "/glm", [ga, gb, peer](std::vector<G3>& out, std::size_t i, std::size_t j) {
                out[i] = peer(ga[i], gb[j]);
            });
            registerData<E3>(name + "/eigen", [ea, eb, peer](std::vector<E3>& out, std::size_t i, std::size_t j) {
                out[i] = peer(ea[i], eb[j]);
            });
        };
        // The explicit return type strips the reference and const from x, giving dvec3 or
        // Vector3d. For Eigen that evaluates x + y inside the lambda rather than returning an
        // unevaluated expression that refers to its operands.
        binary(
            "p + v", p, b, [](const Point& x, const Vector& y) { return x + y; },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return x + y; });
        binary(
            "p - v", p, b, [](const Point& x, const Vector& y) { return x - y; },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return x - y; });
        binary(
            "q - p", q, p, [](const Point& x, const Point& y) { return x - y; },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return x - y; });
        binary(
            "v + w", a, b, [](const Vector& x, const Vector& y) { return x + y; },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return x + y; });
        binary(
            "v - w", a, b, [](const Vector& x, const Vector& y) { return x - y; },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return x - y; });
        // Negation needs one operand, but binary passes two; the second is left unnamed and unused
        // in both lambdas.
        binary(
            "-v", a, b, [](const Vector& x, const Vector&) { return -x; },
            [](const auto& x, const auto&) -> std::decay_t<decltype(x)> { return -x; });
        binary(
            "cross", a, b, [](const Vector& x, const Vector& y) { return geometry::cross(x, y); },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return crossOf(x, y); });
        // The second operand is a random vector that is not normalized, so the results here are
        // just the values of the formula and not mirror images.
        binary(
            "reflect", a, b, [](const Vector& x, const Vector& y) { return geometry::reflect(x, y); },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return reflectOf(x, y); });
        binary(
            "project", a, b, [](const Vector& x, const Vector& y) { return geometry::project(x, y); },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return projectOf(x, y); });
        binary(
            "projectOnPlane", a, b, [](const Vector& x, const Vector& y) { return geometry::projectOnPlane(x, y); },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return acrossOf(x, y); });
        // The weight is fixed at 0.25 for the three libraries, so each result is three quarters of
        // the first operand plus a quarter of the second, up to rounding.
        binary(
            "lerp", p, q, [](const Point& x, const Point& y) { return geometry::lerp(x, y, 0.25); },
            [](const auto& x, const auto& y) -> std::decay_t<decltype(x)> { return lerpOf(x, y, 0.25); });

        // With a scalar: out[i] = a[i] op s[j].
        const auto scalar = [&](const std::string& name, auto project, auto peer) {
            // The operation receives the destination as a parameter instead of returning a value.
            // That lets one helper cover both out = x * k and the compound forms, which must act
            // on the destination itself.
            registerData<Vector>(name + "/project", [a, s, project](std::vector<Vector>& out, std::size_t i,
                                                                    std::size_t j) { project(out[i], a[i], s[j]); });
            registerData<G3>(name + "/glm", [ga, s, peer](std::vector<G3>& out, std::size_t i, std::size_t j) {
                peer(out[i], ga[i], s[j]);
            });
            registerData<E3>(name + "/eigen", [ea, s, peer](std::vector<E3>& out, std::size_t i, std::size_t j) {
                peer(out[i], ea[i], s[j]);
            });
        };
        scalar(
            "v * s", [](Vector& out, const Vector& x, double k) { out = x * k; },
            [](auto& out, const auto& x, double k) { out = x * k; });
        scalar(
            "s * v", [](Vector& out, const Vector& x, double k) { out = k * x; },
            [](auto& out, const auto& x, double k) { out = k * x; });
        scalar(
            "v / s", [](Vector& out, const Vector& x, double k) { out = x / k; },
            [](auto& out, const auto& x, double k) { out = x / k; });
        // The assignment yields a reference to out, so the compound operator then scales the
        // stored copy. The input x is const and stays as it was for the next pass.
        scalar(
            "v *= s", [](Vector& out, const Vector& x, double k) { (out = x) *= k; },
            [](auto& out, const auto& x, double k) { (out = x) *= k; });
        scalar(
            "v /= s", [](Vector& out, const Vector& x, double k) { (out = x) /= k; },
            [](auto& out, const auto& x, double k) { (out = x) /= k; });

        // Compound assignment of a point or vector: out[i] = a[i]; out[i] op= b[j].
        registerData<Point>("p += v/project", [p, b](std::vector<Point>& out, std::size_t i, std::size_t j) {
            // Resetting the element first keeps repeated passes independent. Without it the sums
            // would accumulate from pass to pass, and the benchmark would time an addition without
            // the copy.
            out[i] = p[i];
            out[i] += b[j];
        });
        registerData<Vector>("v += w/project", [a, b](std::vector<Vector>& out, std::size_t i, std::size_t j) {
            out[i] = a[i];
            out[i] += b[j];
        });
        registerData<Vector>("v -= w/project", [a, b](std::vector<Vector>& out, std::size_t i, std::size_t j) {
            out[i] = a[i];
            out[i] -= b[j];
        });
        // The peers have one type for both points and vectors, so the same loop is registered
        // under two names. Each of the project's two entries thereby finds a partner.
        for (const char* name : {"p += v/glm", "v += w/glm"}) {
            registerData<G3>(name, [ga, gb](std::vector<G3>& out, std::size_t i, std::size_t j) {
                out[i] = ga[i];
                out[i] += gb[j];
            });
        }
        for (const char* name : {"p += v/eigen", "v += w/eigen"}) {
            registerData<E3>(name, [ea, eb](std::vector<E3>& out, std::size_t i, std::size_t j) {
                out[i] = ea[i];
                out[i] += eb[j];
            });
        }
        registerData<G3>("v -= w/glm", [ga, gb](std::vector<G3>& out, std::size_t i, std::size_t j) {
            out[i] = ga[i];
            out[i] -= gb[j];
        });
        registerData<E3>("v -= w/eigen", [ea, eb](std::vector<E3>& out, std::size_t i, std::size_t j) {
            out[i] = ea[i];
            out[i] -= eb[j];
        });

        // Scalar results: out[i] = f(a[i], b[j]).
        registerData<double>("dot loop/project",
                             [a, b](Out& out, std::size_t i, std::size_t j) { out[i] = geometry::dot(a[i], b[j]); });
        registerData<double>("dot loop/glm",
                             [ga, gb](Out& out, std::size_t i, std::size_t j) { out[i] = glm::dot(ga[i], gb[j]); });
        registerData<double>("dot loop/eigen",
                             [ea, eb](Out& out, std::size_t i, std::size_t j) { out[i] = ea[i].dot(eb[j]); });
        // The scalars: the root (the peers take the C library's, inline as
        // the instruction under -fno-math-errno or a call otherwise) and the
        // interpolation of doubles.
        registerData<double>("square root/project",
                             [s](Out& out, std::size_t i, std::size_t) { out[i] = geometry::squareRoot(s[i] + 10.0); });
        registerData<double>("square root/glm",
                             [s](Out& out, std::size_t i, std::size_t) { out[i] = glm::sqrt(s[i] + 10.0); });
        registerData<double>("square root/eigen",
                             [s](Out& out, std::size_t i, std::size_t) { out[i] = std::sqrt(s[i] + 10.0); });
        // The weight is a random scalar in [-10, 10], so most results lie outside the interval
        // between the two x values: from 1 to 3 with weight 2 the result is 5. An implementation
        // that clamped the weight to [0, 1] would not be equivalent.
        registerData<double>("scalar lerp/project", [a, b, s](Out& out, std::size_t i, std::size_t j) {
            out[i] = geometry::lerp(a[i].x, b[j].x, s[i]);
        });
        registerData<double>("scalar lerp/glm", [ga, gb, s](Out& out, std::size_t i, std::size_t j) {
            out[i] = glm::mix(ga[i].x, gb[j].x, s[i]);
        });
        registerData<double>("scalar lerp/eigen", [ea, eb, s](Out& out, std::size_t i, std::size_t j) {
            out[i] = ea[i].x() + (eb[j].x() - ea[i].x()) * s[i];
        });
        // Operations with one operand ignore the second index but must still accept it, since the
        // callable is given both.
        registerData<double>("length/project",
                             [a](Out& out, std::size_t i, std::size_t) { out[i] = geometry::length(a[i]); });
        registerData<double>("length/glm", [ga](Out& out, std::size_t i, std::size_t) { out[i] = glm::length(ga[i]); });
        registerData<double>("length/eigen", [ea](Out& out, std::size_t i, std::size_t) { out[i] = ea[i].norm(); });
        registerData<double>("distance/project", [p, q](Out& out, std::size_t i, std::size_t j) {
            out[i] = geometry::distance(p[i], q[j]);
        });
        registerData<double>(
            "distance/glm", [ga, gb](Out& out, std::size_t i, std::size_t j) { out[i] = glm::distance(ga[i], gb[j]); });
        // The operands are subtracted in the reverse order from the other two versions, which does
        // not matter: the norm of a difference is the same either way.
        registerData<double>("distance/eigen",
                             [ea, eb](Out& out, std::size_t i, std::size_t j) { out[i] = (eb[j] - ea[i]).norm(); });

        // out[i] = in[i]; out[i].normalize().
        registerData<Vector>("normalize loop/project", [a](std::vector<Vector>& out, std::size_t i, std::size_t) {
            // As in the single-vector benchmark, the element is refilled before it is scaled, so a
            // later pass does not normalize an already unit vector.
            out[i] = a[i];
            out[i].normalize();
        });
        registerData<G3>("normalize loop/glm",
                         [ga](std::vector<G3>& out, std::size_t i, std::size_t) { out[i] = glm::normalize(ga[i]); });
        registerData<E3>("normalize loop/eigen", [ea](std::vector<E3>& out, std::size_t i, std::size_t) {
            out[i] = ea[i];
            out[i].normalize();
        });

        // Quaternion arithmetic: out[i] = q[i] op r[j] (q and r from seeds 14
        // and 15), against GLM's dquat and Eigen's coefficient vectors.
        using geometry::Quaternion;
        const auto quaternions = [](unsigned seed) {
            return operands<Quaternion>(seed, 4, [](const double* d) { return Quaternion(d[0], d[1], d[2], d[3]); });
        };
        const auto qa = quaternions(14), qb = quaternions(15);
        std::vector<glm::dquat> gqa, gqb;
        std::vector<Eigen::Quaterniond> eqa, eqb;
        for (std::size_t i = 0; i < kOperands; ++i) {
            // Both peers' constructors take w first. Reading the project's components by name
            // keeps the values matched without relying on the order of its own constructor's
            // arguments. The quaternions are arbitrary and not of unit length, which is enough for
            // dot, sum, difference and scaling.
            gqa.emplace_back(qa[i].w, qa[i].x, qa[i].y, qa[i].z);
            gqb.emplace_back(qb[i].w, qb[i].x, qb[i].y, qb[i].z);
            eqa.emplace_back(qa[i].w, qa[i].x, qa[i].y, qa[i].z);
            eqb.emplace_back(qb[i].w, qb[i].x, qb[i].y, qb[i].z);
        }
        registerData<double>("quaternion dot/project", [qa, qb](Out& out, std::size_t i, std::size_t j) {
            out[i] = geometry::dot(qa[i], qb[j]);
        });
        registerData<double>("quaternion dot/glm",
                             [gqa, gqb](Out& out, std::size_t i, std::size_t j) { out[i] = glm::dot(gqa[i], gqb[j]); });
        // coeffs() exposes the four components as a vector, in the order x, y, z, w. The order has
        // no effect on the sum of products mathematically, but the terms may be added in a
        // different sequence.
        registerData<double>("quaternion dot/eigen", [eqa, eqb](Out& out, std::size_t i, std::size_t j) {
            out[i] = eqa[i].coeffs().dot(eqb[j].coeffs());
        });
        registerData<Quaternion>("q + r/project", [qa, qb](std::vector<Quaternion>& out, std::size_t i, std::size_t j) {
            out[i] = qa[i] + qb[j];
        });
        registerData<glm::dquat>("q + r/glm", [gqa, gqb](std::vector<glm::dquat>& out, std::size_t i, std::size_t j) {
            out[i] = gqa[i] + gqb[j];
        });
        registerData<Eigen::Quaterniond>(
            "q + r/eigen", [eqa, eqb](std::vector<Eigen::Quaterniond>& out, std::size_t i, std::size_t j) {
                // Eigen's quaternion class has no addition, so the sum is taken on the coefficient
                // vectors and written directly into the output's storage. Subtraction and scaling
                // below work the same way, and none of them normalizes the result.
                out[i].coeffs() = eqa[i].coeffs() + eqb[j].coeffs();
            });
        registerData<Quaternion>("q - r/project", [qa, qb](std::vector<Quaternion>& out, std::size_t i, std::size_t j) {
            out[i] = qa[i] - qb[j];
        });
        registerData<glm::dquat>("q - r/glm", [gqa, gqb](std::vector<glm::dquat>& out, std::size_t i, std::size_t j) {
            out[i] = gqa[i] - gqb[j];
        });
        registerData<Eigen::Quaterniond>(
            "q - r/eigen", [eqa, eqb](std::vector<Eigen::Quaterniond>& out, std::size_t i, std::size_t j) {
                out[i].coeffs() = eqa[i].coeffs() - eqb[j].coeffs();
            });
        registerData<Quaternion>("q * s/project", [qa, s](std::vector<Quaternion>& out, std::size_t i, std::size_t j) {
            out[i] = qa[i] * s[j];
        });
        registerData<glm::dquat>("q * s/glm", [gqa, s](std::vector<glm::dquat>& out, std::size_t i, std::size_t j) {
            out[i] = gqa[i] * s[j];
        });
        registerData<Eigen::Quaterniond>("q * s/eigen",
                                         [eqa, s](std::vector<Eigen::Quaterniond>& out, std::size_t i, std::size_t j) {
                                             out[i].coeffs() = eqa[i].coeffs() * s[j];
                                         });

        // One point: out[i] = m . p[i], by multiply and by the operator.
        const Matrix4 m = projectMatrix();
        const glm::dmat4 gm = glmMatrix();
        const Eigen::Matrix4d em = eigenMatrix();
        const auto gp = glmPoints4(11);
        const auto ep = eigenPoints4(11);
        // Timed in two forms for the project: here the member writes into the output element,
        // while the operator form next to it returns a point that is then assigned. The "*" entry
        // has no peer of the same name, so it is to be compared with this one.
        registerData<Point>("point loop/project",
                            [m, p](std::vector<Point>& out, std::size_t i, std::size_t) { out[i].multiply(m, p[i]); });
        registerData<Point>("point loop */project",
                            [m, p](std::vector<Point>& out, std::size_t i, std::size_t) { out[i] = m * p[i]; });
        registerData<glm::dvec4>("point loop/glm", [gm, gp](std::vector<glm::dvec4>& out, std::size_t i, std::size_t) {
            out[i] = gm * gp[i];
        });
        // noalias() is valid because the outputs and the points ep live in separate vectors.
        registerData<Eigen::Vector4d>("point loop/eigen", [em, ep](std::vector<Eigen::Vector4d>& out, std::size_t i,
                                                                   std::size_t) { out[i].noalias() = em * ep[i]; });

        // Matrix product: out[i] = a[i] x b[j].
        const auto ma = projectMatrices(1), mb = projectMatrices(2);
        const auto gma = glmMatrices(1), gmb = glmMatrices(2);
        const auto ema = eigenMatrices(1), emb = eigenMatrices(2);
        registerData<Matrix4>("product loop/project", [ma, mb](std::vector<Matrix4>& out, std::size_t i,
                                                               std::size_t j) { out[i].multiply(ma[i], mb[j]); });
        registerData<Matrix4>("product loop */project", [ma, mb](std::vector<Matrix4>& out, std::size_t i,
                                                                 std::size_t j) { out[i] = ma[i] * mb[j]; });
        registerData<glm::dmat4>("product loop/glm", [gma, gmb](std::vector<glm::dmat4>& out, std::size_t i,
                                                                std::size_t j) { out[i] = gma[i] * gmb[j]; });
        registerData<Eigen::Matrix4d>("product loop/eigen",
                                      [ema, emb](std::vector<Eigen::Matrix4d>& out, std::size_t i, std::size_t j) {
                                          out[i].noalias() = ema[i] * emb[j];
                                      });
    }
};

// Constructing this constant is what registers the loops above. It happens during static
// initialization, before main, as with the BENCHMARK macros. Nothing else refers to it, so
// removing it would still compile but would silently drop these benchmarks.
const DataLoops kDataLoops;

}  // namespace

BENCHMARK_MAIN();
