// The rotations against GLM and Eigen, in the shape of a loop over a user's
// data: operands read from arrays of 64 (in the first-level cache), a
// different operand on every call, each result stored to an element of an
// array. Each benchmark is named "operation/library" for
// bench/compare-rotations.sh.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <random>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "geometry/quaternion.h"
#include "geometry/rotation.h"

namespace {

constexpr std::size_t kOperands = 64;

// kOperands sets of four doubles in [-1, 1] (quaternions, axes with an
// angle), the same for every library; seed picks the set.
std::array<std::array<double, 4>, kOperands> randomSets(unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::array<std::array<double, 4>, kOperands> sets{};
    for (auto& set : sets) {
        for (double& v : set) {
            v = value(random);
        }
    }
    return sets;
}

template <class T, class Make>
std::array<T, kOperands> operands(unsigned seed, Make make)
{
    const auto sets = randomSets(seed);
    std::array<T, kOperands> made{};
    for (std::size_t i = 0; i < kOperands; ++i) {
        made[i] = make(sets[i]);
    }
    return made;
}

using Set = std::array<double, 4>;

geometry::Quaternion projectQuaternion(const Set& s)
{
    return geometry::normalized(geometry::Quaternion(s[0], s[1], s[2], s[3]));
}
glm::dquat glmQuaternion(const Set& s)
{
    return glm::normalize(glm::dquat(s[0], s[1], s[2], s[3]));
}
Eigen::Quaterniond eigenQuaternion(const Set& s)
{
    return Eigen::Quaterniond(s[0], s[1], s[2], s[3]).normalized();
}

// The loop: compute(i) for i = 0, 1, ..., kOperands - 1, 0, 1, ...; the
// results array escapes, and every store is made before the next call.
template <class Out, class Compute>
void cycle(benchmark::State& state, Out& out, Compute compute)
{
    benchmark::DoNotOptimize(out.data());
    std::size_t i = 0;
    for (auto _ : state) {
        compute(i);
        benchmark::ClobberMemory();
        i = (i + 1) % kOperands;
    }
}

// The quaternion product, out[i] = a[i] * b[i].
void productProject(benchmark::State& state)
{
    const auto a = operands<geometry::Quaternion>(1, projectQuaternion);
    const auto b = operands<geometry::Quaternion>(2, projectQuaternion);
    std::array<geometry::Quaternion, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = a[i] * b[i]; });
}
void productGlm(benchmark::State& state)
{
    const auto a = operands<glm::dquat>(1, glmQuaternion);
    const auto b = operands<glm::dquat>(2, glmQuaternion);
    std::array<glm::dquat, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = a[i] * b[i]; });
}
void productEigen(benchmark::State& state)
{
    const auto a = operands<Eigen::Quaterniond>(1, eigenQuaternion);
    const auto b = operands<Eigen::Quaterniond>(2, eigenQuaternion);
    std::array<Eigen::Quaterniond, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = a[i] * b[i]; });
}
BENCHMARK(productProject)->Name("quaternion product/project");
BENCHMARK(productGlm)->Name("quaternion product/glm");
BENCHMARK(productEigen)->Name("quaternion product/eigen");

// A vector turned by a unit quaternion, out[i] = q[i] * v[i].
void turnProject(benchmark::State& state)
{
    const auto q = operands<geometry::Quaternion>(3, projectQuaternion);
    const auto v = operands<geometry::Vector>(4, [](const Set& s) { return geometry::Vector(s[0], s[1], s[2]); });
    std::array<geometry::Vector, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = q[i] * v[i]; });
}
void turnGlm(benchmark::State& state)
{
    const auto q = operands<glm::dquat>(3, glmQuaternion);
    const auto v = operands<glm::dvec3>(4, [](const Set& s) { return glm::dvec3(s[0], s[1], s[2]); });
    std::array<glm::dvec3, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = q[i] * v[i]; });
}
void turnEigen(benchmark::State& state)
{
    const auto q = operands<Eigen::Quaterniond>(3, eigenQuaternion);
    const auto v = operands<Eigen::Vector3d>(4, [](const Set& s) { return Eigen::Vector3d(s[0], s[1], s[2]); });
    std::array<Eigen::Vector3d, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = q[i] * v[i]; });
}
// The library's reference order of the same arithmetic, written out in the
// loop with the components stored one by one: what the operator's own code
// adds to it (in a loop of their own the two compile alike).
void turnArithmetic(benchmark::State& state)
{
    const auto q = operands<geometry::Quaternion>(3, projectQuaternion);
    const auto v = operands<geometry::Vector>(4, [](const Set& s) { return geometry::Vector(s[0], s[1], s[2]); });
    std::array<geometry::Vector, kOperands> out{};
    cycle(state, out, [&](std::size_t i) {
        const geometry::detail::Xyz r =
            geometry::detail::rotated({q[i].w, q[i].x, q[i].y, q[i].z}, v[i].x, v[i].y, v[i].z);
        out[i].x = r.x;
        out[i].y = r.y;
        out[i].z = r.z;
        out[i].w = 0.0;
    });
}
BENCHMARK(turnProject)->Name("rotate vector/project");
BENCHMARK(turnArithmetic)->Name("rotate vector arithmetic/project");
BENCHMARK(turnGlm)->Name("rotate vector/glm");
BENCHMARK(turnEigen)->Name("rotate vector/eigen");

// The 4x4 rotation matrix from an angle in radians (up to pi) and an axis
// that is not of unit length, out[i] = rotation(angle[i], axis[i]).
void rotationProject(benchmark::State& state)
{
    const auto sets = randomSets(5);
    std::array<geometry::Vector, kOperands> axes{};
    std::array<double, kOperands> angles{};
    for (std::size_t i = 0; i < kOperands; ++i) {
        axes[i] = geometry::Vector(sets[i][0], sets[i][1], sets[i][2]);
        angles[i] = 3.14 * sets[i][3];
    }
    std::array<geometry::Matrix4, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = geometry::rotation(angles[i], axes[i]); });
}
void rotationGlm(benchmark::State& state)
{
    const auto sets = randomSets(5);
    std::array<glm::dvec3, kOperands> axes{};
    std::array<double, kOperands> angles{};
    for (std::size_t i = 0; i < kOperands; ++i) {
        axes[i] = glm::dvec3(sets[i][0], sets[i][1], sets[i][2]);
        angles[i] = 3.14 * sets[i][3];
    }
    std::array<glm::dmat4, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = glm::rotate(glm::dmat4(1.0), angles[i], axes[i]); });
}
void rotationEigen(benchmark::State& state)
{
    const auto sets = randomSets(5);
    std::array<Eigen::Vector3d, kOperands> axes{};
    std::array<double, kOperands> angles{};
    for (std::size_t i = 0; i < kOperands; ++i) {
        axes[i] = Eigen::Vector3d(sets[i][0], sets[i][1], sets[i][2]);
        angles[i] = 3.14 * sets[i][3];
    }
    std::array<Eigen::Matrix4d, kOperands> out{};
    cycle(state, out, [&](std::size_t i) {
        out[i].setIdentity();
        out[i].topLeftCorner<3, 3>() = Eigen::AngleAxisd(angles[i], axes[i].normalized()).toRotationMatrix();
    });
}
BENCHMARK(rotationProject)->Name("rotation(radians, axis)/project");
BENCHMARK(rotationGlm)->Name("rotation(radians, axis)/glm");
BENCHMARK(rotationEigen)->Name("rotation(radians, axis)/eigen");

// Rotations from directions, out[i] = fromTo(a[i], b[i]) (GLM's
// rotation(from, to) and Eigen's FromTwoVectors; GLM's wants unit vectors
// and gets them, the library and Eigen take any length) and
// lookRotation(a[i], b[i]) (GLM's quatLookAt, unit forward; Eigen has none).
geometry::Vector projectVector(const Set& s)
{
    return geometry::Vector(s[0], s[1], s[2]);
}
glm::dvec3 glmVector(const Set& s)
{
    return glm::dvec3(s[0], s[1], s[2]);
}
glm::dvec3 glmUnit(const Set& s)
{
    return glm::normalize(glmVector(s));
}
Eigen::Vector3d eigenVector(const Set& s)
{
    return Eigen::Vector3d(s[0], s[1], s[2]);
}
void fromToProject(benchmark::State& state)
{
    const auto a = operands<geometry::Vector>(5, projectVector);
    const auto b = operands<geometry::Vector>(6, projectVector);
    std::array<geometry::Quaternion, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = geometry::Quaternion::fromTo(a[i], b[i]); });
}
void fromToGlm(benchmark::State& state)
{
    const auto a = operands<glm::dvec3>(5, glmUnit);
    const auto b = operands<glm::dvec3>(6, glmUnit);
    std::array<glm::dquat, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = glm::rotation(a[i], b[i]); });
}
void fromToEigen(benchmark::State& state)
{
    const auto a = operands<Eigen::Vector3d>(5, eigenVector);
    const auto b = operands<Eigen::Vector3d>(6, eigenVector);
    std::array<Eigen::Quaterniond, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = Eigen::Quaterniond::FromTwoVectors(a[i], b[i]); });
}
BENCHMARK(fromToProject)->Name("fromTo/project");
BENCHMARK(fromToGlm)->Name("fromTo/glm");
BENCHMARK(fromToEigen)->Name("fromTo/eigen");

void lookRotationProject(benchmark::State& state)
{
    const auto a = operands<geometry::Vector>(7, projectVector);
    const auto b = operands<geometry::Vector>(8, projectVector);
    std::array<geometry::Quaternion, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = geometry::Quaternion::lookRotation(a[i], b[i]); });
}
void lookRotationGlm(benchmark::State& state)
{
    const auto a = operands<glm::dvec3>(7, glmUnit);
    const auto b = operands<glm::dvec3>(8, glmVector);
    std::array<glm::dquat, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = glm::quatLookAt(a[i], b[i]); });
}
BENCHMARK(lookRotationProject)->Name("lookRotation/project");
BENCHMARK(lookRotationGlm)->Name("lookRotation/glm");

// out[i] = slerp(a[i], b[i], t[i]) of unit quaternions, t in [0, 1].
double parameterOf(const Set& s)
{
    return 0.5 * (s[0] + 1.0);
}
void slerpProject(benchmark::State& state)
{
    const auto a = operands<geometry::Quaternion>(9, projectQuaternion);
    const auto b = operands<geometry::Quaternion>(10, projectQuaternion);
    const auto t = operands<double>(11, parameterOf);
    std::array<geometry::Quaternion, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = geometry::slerp(a[i], b[i], t[i]); });
}
void slerpGlm(benchmark::State& state)
{
    const auto a = operands<glm::dquat>(9, glmQuaternion);
    const auto b = operands<glm::dquat>(10, glmQuaternion);
    const auto t = operands<double>(11, parameterOf);
    std::array<glm::dquat, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = glm::slerp(a[i], b[i], t[i]); });
}
void slerpEigen(benchmark::State& state)
{
    const auto a = operands<Eigen::Quaterniond>(9, eigenQuaternion);
    const auto b = operands<Eigen::Quaterniond>(10, eigenQuaternion);
    const auto t = operands<double>(11, parameterOf);
    std::array<Eigen::Quaterniond, kOperands> out{};
    cycle(state, out, [&](std::size_t i) { out[i] = a[i].slerp(t[i], b[i]); });
}
BENCHMARK(slerpProject)->Name("slerp/project");
BENCHMARK(slerpGlm)->Name("slerp/glm");
BENCHMARK(slerpEigen)->Name("slerp/eigen");

}  // namespace

BENCHMARK_MAIN();
