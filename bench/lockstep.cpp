// A lockstep simulation written the natural way with this library, GLM and
// Eigen: 200 triangles; on each of 10,000 steps a small rotation and a
// translation are composed into one matrix, every triangle is moved by it in
// place and its unit normal is stored. One benchmark iteration is the whole
// run of 10,000 steps; the triangles carry on from one iteration to the next.
// Each benchmark is named "lockstep/library" (bench/compare-lockstep.sh pairs
// them).
#include <benchmark/benchmark.h>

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

void lockstepProject(benchmark::State& state)
{
    const std::vector<double> c = startingCoordinates();
    std::vector<geometry::Triangle> triangles;
    triangles.reserve(kTriangles);
    for (std::size_t i = 0; i < kTriangles; ++i) {
        const double* t = &c[9 * i];
        triangles.emplace_back(geometry::Point(t[0], t[1], t[2]), geometry::Point(t[3], t[4], t[5]),
                               geometry::Point(t[6], t[7], t[8]));
    }
    std::vector<geometry::Vector> normals(kTriangles);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            const double shift = stepShift(step);
            geometry::Matrix4 m;
            m.multiply(geometry::TranslationMatrix(shift, -shift, 0.5 * shift),
                       geometry::RotationMatrix(stepAngle(step), kAxis[0], kAxis[1], kAxis[2]));
            for (std::size_t i = 0; i < kTriangles; ++i) {
                triangles[i].transform(m);
                normals[i] = triangles[i].unitNormal();
            }
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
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

}  // namespace

BENCHMARK_MAIN();
