// The library's sine, cosine and arctangents against the C library's, and the rotation
// (which calls them) against GLM and Eigen. Every call takes the next of a
// set of different arguments, as a loop over data does. Names are
// "operation/implementation" for compare-libm.sh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "geometry/transform.h"
#include "geometry/trigonometry.h"
#include "trigonometry/evaluations.h"

namespace {

constexpr std::size_t kArguments = 4096;  // a power of two: the index wraps with a mask

// Uniform in [-limit, limit], the same sequence every run.
std::vector<double> arguments(double limit)
{
    std::mt19937_64 generator(2026);
    std::uniform_real_distribution<double> uniform(-limit, limit);
    std::vector<double> values(kArguments);
    for (double& v : values) {
        v = uniform(generator);
    }
    return values;
}

constexpr double kThousandTurns = 2000.0 * 3.141592653589793;

template <class Compute>
void overArguments(benchmark::State& state, double limit, Compute compute)
{
    const std::vector<double> values = arguments(limit);
    std::size_t i = 0;
    for (auto _ : state) {
        const double x = values[i++ & (kArguments - 1)];
        compute(x);
    }
}

void sineCosineProject(benchmark::State& state, double limit)
{
    overArguments(state, limit, [](double x) {
        double s = 0.0;
        double c = 0.0;
        geometry::sineCosine(x, s, c);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
    });
}
void sinePlusCosineProject(benchmark::State& state, double limit)
{
    overArguments(state, limit, [](double x) {
        benchmark::DoNotOptimize(geometry::sine(x));
        benchmark::DoNotOptimize(geometry::cosine(x));
    });
}
// Two calls, as sine + cosine makes: the compiler would otherwise merge
// sin(x) and cos(x) of one argument into one call of the C library's
// sincos, which the laundered copy of x prevents.
void sinePlusCosineLibm(benchmark::State& state, double limit)
{
    overArguments(state, limit, [](double x) {
        double y = x;
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(std::sin(x));
        benchmark::DoNotOptimize(std::cos(y));
    });
}
#ifdef __GLIBC__
// The C library's sincos (a GNU extension), for sineCosine.
void sincosLibm(benchmark::State& state, double limit)
{
    overArguments(state, limit, [](double x) {
        double s = 0.0;
        double c = 0.0;
        ::sincos(x, &s, &c);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
    });
}
#endif
// Each evaluation this CPU runs (plain, and fused where the library has
// it), called through the tests' table: the public functions above take the
// last of them.
void registerEvaluations()
{
    std::size_t count = 0;
    const geometry::trigonometry_evaluations::Evaluation* all = geometry::trigonometry_evaluations::available(count);
    for (std::size_t i = 0; i < count; ++i) {
        const geometry::trigonometry_evaluations::Evaluation e = all[i];
        for (const auto& [range, limit] : {std::pair<const char*, double>{"1000 turns", kThousandTurns},
                                           std::pair<const char*, double>{"1e9", 1e9}}) {
            benchmark::RegisterBenchmark((std::string("sineCosine ") + range + "/" + e.name).c_str(),
                                         [e, limit = limit](benchmark::State& state) {
                                             overArguments(state, limit, [e](double x) {
                                                 double s = 0.0;
                                                 double c = 0.0;
                                                 e.sineCosine(x, s, c);
                                                 benchmark::DoNotOptimize(s);
                                                 benchmark::DoNotOptimize(c);
                                             });
                                         });
            benchmark::RegisterBenchmark((std::string("sine + cosine ") + range + "/" + e.name).c_str(),
                                         [e, limit = limit](benchmark::State& state) {
                                             overArguments(state, limit, [e](double x) {
                                                 benchmark::DoNotOptimize(e.sine(x));
                                                 benchmark::DoNotOptimize(e.cosine(x));
                                             });
                                         });
        }
        benchmark::RegisterBenchmark((std::string("single-precision sine and cosine/") + e.name).c_str(),
                                     [e](benchmark::State& state) {
                                         overArguments(state, 2.0 * 3.141592653589793, [e](double x) {
                                             float s = 0.0F;
                                             float c = 0.0F;
                                             e.sineCosineSingle(x, s, c);
                                             benchmark::DoNotOptimize(s);
                                             benchmark::DoNotOptimize(c);
                                         });
                                     });
    }
}

BENCHMARK_CAPTURE(sineCosineProject, turns, kThousandTurns)->Name("sineCosine 1000 turns/project");
BENCHMARK_CAPTURE(sinePlusCosineProject, turns, kThousandTurns)->Name("sine + cosine 1000 turns/project");
BENCHMARK_CAPTURE(sinePlusCosineLibm, turns, kThousandTurns)->Name("sin + cos 1000 turns/libm");
BENCHMARK_CAPTURE(sineCosineProject, huge, 1e9)->Name("sineCosine 1e9/project");
BENCHMARK_CAPTURE(sinePlusCosineProject, huge, 1e9)->Name("sine + cosine 1e9/project");
BENCHMARK_CAPTURE(sinePlusCosineLibm, huge, 1e9)->Name("sin + cos 1e9/libm");
#ifdef __GLIBC__
BENCHMARK_CAPTURE(sincosLibm, turns, kThousandTurns)->Name("sincos 1000 turns/libm");
BENCHMARK_CAPTURE(sincosLibm, huge, 1e9)->Name("sincos 1e9/libm");
#endif

// The inverse functions: asin and acos over [-1, 1], atan over [-10, 10],
// atan2 over [-100, 100]^2, a different argument (pair) on every call.
template <class Compute>
void overPairs(benchmark::State& state, double limit, Compute compute)
{
    const std::vector<double> ys = arguments(limit);
    std::vector<double> xs = ys;
    std::mt19937_64 shuffle(37);
    for (std::size_t i = kArguments - 1; i > 0; --i) {
        std::swap(xs[i], xs[shuffle() % (i + 1)]);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (kArguments - 1);
        compute(ys[k], xs[k]);
    }
}
void arcTangentProject(benchmark::State& state)
{
    overArguments(state, 10.0, [](double x) { benchmark::DoNotOptimize(geometry::arcTangent(x)); });
}
void arcTangentLibm(benchmark::State& state)
{
    overArguments(state, 10.0, [](double x) { benchmark::DoNotOptimize(std::atan(x)); });
}
void arcTangent2Project(benchmark::State& state)
{
    overPairs(state, 100.0, [](double y, double x) { benchmark::DoNotOptimize(geometry::arcTangent2(y, x)); });
}
void arcTangent2Libm(benchmark::State& state)
{
    overPairs(state, 100.0, [](double y, double x) { benchmark::DoNotOptimize(std::atan2(y, x)); });
}
void arcSineProject(benchmark::State& state)
{
    overArguments(state, 1.0, [](double x) { benchmark::DoNotOptimize(geometry::arcSine(x)); });
}
void arcSineLibm(benchmark::State& state)
{
    overArguments(state, 1.0, [](double x) { benchmark::DoNotOptimize(std::asin(x)); });
}
void arcCosineProject(benchmark::State& state)
{
    overArguments(state, 1.0, [](double x) { benchmark::DoNotOptimize(geometry::arcCosine(x)); });
}
void arcCosineLibm(benchmark::State& state)
{
    overArguments(state, 1.0, [](double x) { benchmark::DoNotOptimize(std::acos(x)); });
}
BENCHMARK(arcSineProject)->Name("asin [-1, 1]/project");
BENCHMARK(arcSineLibm)->Name("asin [-1, 1]/libm");
BENCHMARK(arcCosineProject)->Name("acos [-1, 1]/project");
BENCHMARK(arcCosineLibm)->Name("acos [-1, 1]/libm");
BENCHMARK(arcTangentProject)->Name("atan [-10, 10]/project");
BENCHMARK(arcTangentLibm)->Name("atan [-10, 10]/libm");
BENCHMARK(arcTangent2Project)->Name("atan2 [-100, 100]^2/project");
BENCHMARK(arcTangent2Libm)->Name("atan2 [-100, 100]^2/libm");

// Rotations by angles up to 360 degrees about (2, 3, -1.5).
void rotationProject(benchmark::State& state)
{
    overArguments(state, 360.0, [](double angle) {
        const geometry::RotationMatrix rotation(angle, 2.0, 3.0, -1.5);
        benchmark::DoNotOptimize(rotation);
    });
}
void rotationGlm(benchmark::State& state)
{
    overArguments(state, 360.0, [](double angle) {
        const glm::dmat4 rotation = glm::rotate(glm::dmat4(1.0), glm::radians(angle), glm::dvec3(2.0, 3.0, -1.5));
        benchmark::DoNotOptimize(rotation);
    });
}
void rotationEigen(benchmark::State& state)
{
    overArguments(state, 360.0, [](double angle) {
        Eigen::Matrix4d rotation = Eigen::Matrix4d::Identity();
        rotation.topLeftCorner<3, 3>() =
            Eigen::AngleAxisd(angle * (EIGEN_PI / 180.0), Eigen::Vector3d(2.0, 3.0, -1.5).normalized())
                .toRotationMatrix();
        benchmark::DoNotOptimize(rotation);
    });
}
BENCHMARK(rotationProject)->Name("rotation/project");
BENCHMARK(rotationGlm)->Name("rotation/glm");
BENCHMARK(rotationEigen)->Name("rotation/eigen");

// The machine's state, with no code of the library or of the peers: three
// allocations and deletions (compare-libm.sh keeps the rounds in which this
// is near its fastest).
void allocationProbe(benchmark::State& state)
{
    for (auto _ : state) {
        double* a = new double(1.0);
        double* b = new double(2.0);
        double* c = new double(3.0);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        delete a;
        delete b;
        delete c;
    }
}
BENCHMARK(allocationProbe)->Name("allocation probe/machine");

}  // namespace

int main(int argc, char** argv)
{
    registerEvaluations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
