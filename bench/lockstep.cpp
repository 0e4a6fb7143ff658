// A lockstep simulation written the natural way with this library, GLM and
// Eigen: 200 triangles; on each of 10,000 steps a small rotation and a
// translation are composed into one matrix, every triangle is moved by it in
// place and its unit normal is stored. One benchmark iteration is the whole
// run of 10,000 steps; the triangles carry on from one iteration to the next.
// Each benchmark is named "lockstep/library" (bench/compare-lockstep.sh pairs
// them).
//
// Two more rows measure what the loop costs with no library arithmetic at
// all, to show how much of the gap to GLM is the data's shape: the
// benchmark's own plain C++ in GLM's operations (three rows
// ((m0 x + m1 y) + m2 z) + m3 with w left at 1, the normal by three true
// divisions, no range tests, no barriers, inline, under the benchmark's
// flags, so fused where they allow), once on the library's Triangle, whose
// three vertices are heap Points reached through pointers, and once on three
// Points stored in the triangle itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "geometry/transform.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"

namespace {

constexpr std::size_t kTriangles = 200;
constexpr int kSteps = 10000;

// The step's rotation: a small angle in degrees that changes from step to
// step, about a fixed axis; and a small translation whose sign alternates, so
// that the triangles stay near where they started.
double stepAngle(int step)
{
    return 0.5 + 0.001 * (step % 64);
}
const double kAxis[3] = {2.0, 3.0, -1.5};
double stepShift(int step)
{
    return (step % 2 == 0) ? 0.001 : -0.001;
}

// Nine coordinates per triangle in [-10, 10]; the same for every library.
std::vector<double> startingCoordinates()
{
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<double> coordinates(kTriangles * 9);
    for (double& c : coordinates) {
        c = value(random);
    }
    return coordinates;
}

// The step's matrix: the translation times the rotation.
geometry::Matrix4 stepMatrix(int step)
{
    const double shift = stepShift(step);
    geometry::Matrix4 m;
    m.multiply(geometry::TranslationMatrix(shift, -shift, 0.5 * shift),
               geometry::RotationMatrix(stepAngle(step), kAxis[0], kAxis[1], kAxis[2]));
    return m;
}

std::vector<geometry::Triangle> libraryTriangles()
{
    const std::vector<double> c = startingCoordinates();
    std::vector<geometry::Triangle> triangles;
    triangles.reserve(kTriangles);
    for (std::size_t i = 0; i < kTriangles; ++i) {
        const double* t = &c[9 * i];
        triangles.emplace_back(geometry::Point(t[0], t[1], t[2]), geometry::Point(t[3], t[4], t[5]),
                               geometry::Point(t[6], t[7], t[8]));
    }
    return triangles;
}

void lockstepProject(benchmark::State& state)
{
    std::vector<geometry::Triangle> triangles = libraryTriangles();
    std::vector<geometry::Vector> normals(kTriangles);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const geometry::Matrix4 m = stepMatrix(step);
            for (std::size_t i = 0; i < kTriangles; ++i) {
                triangles[i].transform(m);
                normals[i] = triangles[i].unitNormal();
            }
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
}

// The plain arithmetic of the two bound rows (see the top of the file).
void movePlainly(const geometry::Matrix4& matrix, geometry::Point& p)
{
    const double(&m)[4][4] = matrix.m;
    const double x = p.x, y = p.y, z = p.z;
    p.x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    p.y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    p.z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
}

geometry::Vector plainUnitNormal(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c)
{
    const double e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
    const double e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
    const double x = e1y * e2z - e1z * e2y, y = e1z * e2x - e1x * e2z, z = e1x * e2y - e1y * e2x;
    const double length = std::sqrt(x * x + y * y + z * z);
    return geometry::Vector(x / length, y / length, z / length);
}

// The bound rows' loop over any triangles: vertices(t) gives the three
// vertices of t, in order.
template <class Triangle, class Vertices>
void plainLoop(benchmark::State& state, std::vector<Triangle>& triangles, Vertices vertices)
{
    std::vector<geometry::Vector> normals(kTriangles);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const geometry::Matrix4 m = stepMatrix(step);
            for (std::size_t i = 0; i < kTriangles; ++i) {
                geometry::Point* const v[3] = {vertices(triangles[i], 0), vertices(triangles[i], 1),
                                               vertices(triangles[i], 2)};
                for (geometry::Point* p : v) {
                    movePlainly(m, *p);
                }
                normals[i] = plainUnitNormal(*v[0], *v[1], *v[2]);
            }
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
}

// The library's triangles, moved by the plain arithmetic.
void lockstepPlainOnHeapVertices(benchmark::State& state)
{
    std::vector<geometry::Triangle> triangles = libraryTriangles();
    plainLoop(state, triangles, [](geometry::Triangle& t, int k) {
        geometry::Point* const vertex[3] = {t.vertex0, t.vertex1, t.vertex2};
        return vertex[k];
    });
}

// Three Points in the triangle itself, moved by the plain arithmetic.
struct PointsInPlace {
    geometry::Point vertex[3];
};

void lockstepPlainOnVerticesInPlace(benchmark::State& state)
{
    const std::vector<double> c = startingCoordinates();
    std::vector<PointsInPlace> triangles(kTriangles);
    for (std::size_t i = 0; i < kTriangles; ++i) {
        for (int v = 0; v < 3; ++v) {
            const double* p = &c[9 * i + 3 * v];
            triangles[i].vertex[v] = geometry::Point(p[0], p[1], p[2]);
        }
    }
    plainLoop(state, triangles, [](PointsInPlace& t, int k) { return &t.vertex[k]; });
}

struct GlmTriangle {
    glm::dvec3 vertex[3];
};

void lockstepGlm(benchmark::State& state)
{
    const std::vector<double> c = startingCoordinates();
    std::vector<GlmTriangle> triangles(kTriangles);
    for (std::size_t i = 0; i < kTriangles; ++i) {
        for (int v = 0; v < 3; ++v) {
            const double* p = &c[9 * i + 3 * v];
            triangles[i].vertex[v] = glm::dvec3(p[0], p[1], p[2]);
        }
    }
    std::vector<glm::dvec3> normals(kTriangles);
    const glm::dvec3 axis(kAxis[0], kAxis[1], kAxis[2]);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const double shift = stepShift(step);
            const glm::dmat4 m = glm::translate(glm::dmat4(1.0), glm::dvec3(shift, -shift, 0.5 * shift)) *
                                 glm::rotate(glm::dmat4(1.0), glm::radians(stepAngle(step)), axis);
            for (std::size_t i = 0; i < kTriangles; ++i) {
                GlmTriangle& t = triangles[i];
                for (glm::dvec3& v : t.vertex) {
                    v = glm::dvec3(m * glm::dvec4(v, 1.0));
                }
                normals[i] = glm::normalize(glm::cross(t.vertex[1] - t.vertex[0], t.vertex[2] - t.vertex[0]));
            }
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
}

struct EigenTriangle {
    Eigen::Vector3d vertex[3];
};

void lockstepEigen(benchmark::State& state)
{
    const std::vector<double> c = startingCoordinates();
    std::vector<EigenTriangle> triangles(kTriangles);
    for (std::size_t i = 0; i < kTriangles; ++i) {
        for (int v = 0; v < 3; ++v) {
            const double* p = &c[9 * i + 3 * v];
            triangles[i].vertex[v] = Eigen::Vector3d(p[0], p[1], p[2]);
        }
    }
    std::vector<Eigen::Vector3d> normals(kTriangles);
    const Eigen::Vector3d axis = Eigen::Vector3d(kAxis[0], kAxis[1], kAxis[2]).normalized();
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const double shift = stepShift(step);
            const Eigen::Matrix4d m = (Eigen::Translation3d(shift, -shift, 0.5 * shift) *
                                       Eigen::AngleAxisd(stepAngle(step) * (EIGEN_PI / 180.0), axis))
                                          .matrix();
            for (std::size_t i = 0; i < kTriangles; ++i) {
                EigenTriangle& t = triangles[i];
                for (Eigen::Vector3d& v : t.vertex) {
                    v = (m * v.homogeneous()).head<3>();
                }
                normals[i] = (t.vertex[1] - t.vertex[0]).cross(t.vertex[2] - t.vertex[0]).normalized();
            }
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(lockstepProject)->Name("lockstep/project")->Unit(benchmark::kMillisecond);
BENCHMARK(lockstepGlm)->Name("lockstep/glm")->Unit(benchmark::kMillisecond);
BENCHMARK(lockstepEigen)->Name("lockstep/eigen")->Unit(benchmark::kMillisecond);
BENCHMARK(lockstepPlainOnHeapVertices)->Name("lockstep/plain-heap-vertices")->Unit(benchmark::kMillisecond);
BENCHMARK(lockstepPlainOnVerticesInPlace)->Name("lockstep/plain-vertices-in-place")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
