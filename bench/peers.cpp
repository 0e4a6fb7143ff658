// The same computations, in double, with this library, GLM and Eigen. Each
// benchmark is named "operation/library" so that the script can pair them.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#ifdef __AVX__
#include <immintrin.h>
#endif

#include <Eigen/Dense>
#include <Eigen/Geometry>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "geometry/transform.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"

namespace {

const double kTransform[4][4] = {{0.9011664458962738, 0.24476639993860605, 0.3577547277389105, 2.0},
                                 {-0.13934394222796476, 0.9450924699423743, -0.295606983085871, 3.0},
                                 {-0.41046595659423113, 0.21654013980289005, 0.8857923374801386, -1.5},
                                 {0.0, 0.0, 0.0, 1.0}};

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

// The loop of every two-operand benchmark: a and b go through memory before
// each computation (so it cannot be hoisted), and out after it.
template <class Input, class Output, class Compute>
void twoOperands(benchmark::State& state, Input a, Input b, Output out, Compute compute)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        compute(a, b, out);
        benchmark::DoNotOptimize(out);
    }
}

// Matrix product.
void productProject(benchmark::State& state)
{
    twoOperands(
        state, projectMatrix(), projectMatrix(), geometry::Matrix4(),
        [](const geometry::Matrix4& a, const geometry::Matrix4& b, geometry::Matrix4& out) { out.multiply(a, b); });
}
void productGlm(benchmark::State& state)
{
    twoOperands(state, glmMatrix(), glmMatrix(), glm::dmat4(),
                [](const glm::dmat4& a, const glm::dmat4& b, glm::dmat4& out) { out = a * b; });
}
void productEigen(benchmark::State& state)
{
    twoOperands(
        state, eigenMatrix(), eigenMatrix(), Eigen::Matrix4d(),
        [](const Eigen::Matrix4d& a, const Eigen::Matrix4d& b, Eigen::Matrix4d& out) { out.noalias() = a * b; });
}
#ifdef __AVX__
// The library's AVX product, compiled inline here (the bench is built without
// contraction too): what the out-of-line call costs. Only where the bench
// itself is compiled for AVX, so that the code can be inlined.
void productInline(benchmark::State& state)
{
    twoOperands(state, projectMatrix(), projectMatrix(), geometry::Matrix4(),
                [](const geometry::Matrix4& a, const geometry::Matrix4& b, geometry::Matrix4& out) {
                    const __m256d b0 = _mm256_loadu_pd(b.m[0]);
                    const __m256d b1 = _mm256_loadu_pd(b.m[1]);
                    const __m256d b2 = _mm256_loadu_pd(b.m[2]);
                    const __m256d b3 = _mm256_loadu_pd(b.m[3]);
                    __m256d result[4];
                    for (int i = 0; i < 4; ++i) {
                        __m256d sum = _mm256_setzero_pd();
                        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a.m[i][0]), b0));
                        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a.m[i][1]), b1));
                        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a.m[i][2]), b2));
                        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(&a.m[i][3]), b3));
                        result[i] = sum;
                    }
                    for (int i = 0; i < 4; ++i) {
                        _mm256_storeu_pd(out.m[i], result[i]);
                    }
                });
}
BENCHMARK(productInline)->Name("product inline/project");
#endif
BENCHMARK(productProject)->Name("product/project");
BENCHMARK(productGlm)->Name("product/glm");
BENCHMARK(productEigen)->Name("product/eigen");

// One point.
void pointProject(benchmark::State& state)
{
    const geometry::Matrix4 m = projectMatrix();
    geometry::Point p(1.0, 2.0, 4.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        p.multiply(m, p);
        benchmark::DoNotOptimize(p);
    }
}
void pointGlm(benchmark::State& state)
{
    const glm::dmat4 m = glmMatrix();
    glm::dvec4 p(1.0, 2.0, 4.0, 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        p = m * p;
        benchmark::DoNotOptimize(p);
    }
}
void pointEigen(benchmark::State& state)
{
    const Eigen::Matrix4d m = eigenMatrix();
    Eigen::Vector4d p(1.0, 2.0, 4.0, 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        p = m * p;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(pointProject)->Name("point/project");
BENCHMARK(pointGlm)->Name("point/glm");
BENCHMARK(pointEigen)->Name("point/eigen");

// A million points, in place.
const std::size_t kMillion = 1000000;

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
    Eigen::Matrix4Xd points(4, kMillion);
    points.colwise() = Eigen::Vector4d(1.0, 2.0, 4.0, 1.0);
    for (auto _ : state) {
        for (Eigen::Index i = 0; i < points.cols(); ++i) {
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
            p.w = -p.w;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(millionProject)->Name("million points/project")->Unit(benchmark::kMicrosecond);
BENCHMARK(millionMemory)->Name("million points memory/project")->Unit(benchmark::kMicrosecond);
BENCHMARK(millionGlm)->Name("million points/glm")->Unit(benchmark::kMicrosecond);
BENCHMARK(millionEigen)->Name("million points/eigen")->Unit(benchmark::kMicrosecond);

// Cross product.
void crossProject(benchmark::State& state)
{
    twoOperands(state, geometry::Vector(1.0, 2.0, 4.0), geometry::Vector(-1.0, -1.0, 2.0), geometry::Vector(),
                [](const geometry::Vector& a, const geometry::Vector& b, geometry::Vector& out) { out.cross(a, b); });
}
void crossGlm(benchmark::State& state)
{
    twoOperands(state, glm::dvec3(1.0, 2.0, 4.0), glm::dvec3(-1.0, -1.0, 2.0), glm::dvec3(),
                [](const glm::dvec3& a, const glm::dvec3& b, glm::dvec3& out) { out = glm::cross(a, b); });
}
void crossEigen(benchmark::State& state)
{
    twoOperands(state, Eigen::Vector3d(1.0, 2.0, 4.0), Eigen::Vector3d(-1.0, -1.0, 2.0), Eigen::Vector3d(),
                [](const Eigen::Vector3d& a, const Eigen::Vector3d& b, Eigen::Vector3d& out) { out = a.cross(b); });
}
BENCHMARK(crossProject)->Name("cross/project");
BENCHMARK(crossGlm)->Name("cross/glm");
BENCHMARK(crossEigen)->Name("cross/eigen");

// Normalize (a fresh copy each time, so that the input stays the same).
void normalizeProject(benchmark::State& state)
{
    const geometry::Vector input(8.0, -6.0, 1.0);
    for (auto _ : state) {
        geometry::Vector v = input;
        benchmark::DoNotOptimize(v);
        v.normalize();
        benchmark::DoNotOptimize(v);
    }
}
void normalizeGlm(benchmark::State& state)
{
    const glm::dvec3 input(8.0, -6.0, 1.0);
    for (auto _ : state) {
        glm::dvec3 v = input;
        benchmark::DoNotOptimize(v);
        v = glm::normalize(v);
        benchmark::DoNotOptimize(v);
    }
}
void normalizeEigen(benchmark::State& state)
{
    const Eigen::Vector3d input(8.0, -6.0, 1.0);
    for (auto _ : state) {
        Eigen::Vector3d v = input;
        benchmark::DoNotOptimize(v);
        v.normalize();
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(normalizeProject)->Name("normalize/project");
BENCHMARK(normalizeGlm)->Name("normalize/glm");
BENCHMARK(normalizeEigen)->Name("normalize/eigen");

// The library's cross product, compiled inline here (the bench is built
// without contraction too): what the out-of-line call costs.
void crossInline(benchmark::State& state)
{
    twoOperands(state, geometry::Vector(1.0, 2.0, 4.0), geometry::Vector(-1.0, -1.0, 2.0), geometry::Vector(),
                [](const geometry::Vector& a, const geometry::Vector& b, geometry::Vector& out) {
                    const double x = a.y * b.z - a.z * b.y;
                    const double y = a.z * b.x - a.x * b.z;
                    const double z = a.x * b.y - a.y * b.x;
                    out.x = x;
                    out.y = y;
                    out.z = z;
                    out.w = 0.0;
                });
}
BENCHMARK(crossInline)->Name("cross inline/project");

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
        geometry::Vector* normal = triangle.normal();
        benchmark::DoNotOptimize(normal->x);
        delete normal;
    }
}
void normalAllocation(benchmark::State& state)
{
    for (auto _ : state) {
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

}  // namespace

BENCHMARK_MAIN();
