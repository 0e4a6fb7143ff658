// The data-loop shape of bench/peers.cpp, shared by its translation units:
// operands from arrays of kOperands (in the first-level cache), a different
// operand on every call, each result stored to an array element. Every
// translation unit that includes it gets its own copies (an unnamed
// namespace), so that a file compiled with other flags measures its own
// code.
#ifndef GEOMETRY_BENCH_DATA_LOOP_H
#define GEOMETRY_BENCH_DATA_LOOP_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Calls per pass of a data loop's measured loop (a divisor of kOperands):
// each call's code is a copy of its own, at its own place in the loop body.
// Set to 1 (-DGEOMETRY_BENCH_CALLS_PER_PASS=1), it is the earlier shape, a
// loop of one call, whose time moved by up to 40% with where the compiler
// happened to put the loop.
#ifndef GEOMETRY_BENCH_CALLS_PER_PASS
#define GEOMETRY_BENCH_CALLS_PER_PASS 16
#endif

namespace {

// The small operations take different operands on every call, as a loop
// over a user's data does: call i uses operand set i modulo kOperands, few
// enough that they stay in the first-level cache.
constexpr std::size_t kOperands = 64;
constexpr std::size_t kCallsPerPass = GEOMETRY_BENCH_CALLS_PER_PASS;
static_assert(kOperands % kCallsPerPass == 0, "the passes cover the operands exactly");

// count doubles in [-10, 10]; the same ones for every library.
inline std::vector<double> randomDoubles(unsigned seed, std::size_t count)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<double> values(count);
    for (double& v : values) {
        v = value(random);
    }
    return values;
}

// kOperands objects, each made from `width` of the random doubles of seed.
template <class T, class Make>
std::vector<T> operands(unsigned seed, std::size_t width, Make make)
{
    const std::vector<double> values = randomDoubles(seed, kOperands * width);
    std::vector<T> made;
    made.reserve(kOperands);
    for (std::size_t i = 0; i < kOperands; ++i) {
        made.push_back(make(&values[i * width]));
    }
    return made;
}

// Calls i + k for each k of the pass, the memory clobbered after each.
template <class Out, class Compute, std::size_t... k>
inline __attribute__((always_inline)) void pass(std::vector<Out>& out, std::size_t i, const Compute& compute,
                                                std::index_sequence<k...>)
{
    ((compute(out, i + k, kOperands - 1 - (i + k)), benchmark::ClobberMemory()), ...);
}

// The data loop: out[i] = a[i] + b[j] with j running the other way, or
// out[i] = in[i]; out[i].normalize(). The memory is clobbered after every
// call, so no result stays in a register and no store is skipped. Each pass
// of the measured loop makes kCallsPerPass calls, written out one after the
// other, and the benchmark counts each call as an iteration: the time per
// call is then an average over as many copies of the code, at as many
// offsets from the fetch and cache-line boundaries, and the loop's own
// branch and index arithmetic are shared by all of them. The loop is a
// function of its own, never inlined, starting on a 64-byte boundary, with
// every call inlined into it (flatten: with sixteen copies the compiler
// would otherwise call some of them out of line). With one call per pass,
// the earlier shape, it is inlined where the compiler likes, as it was.
#if GEOMETRY_BENCH_CALLS_PER_PASS > 1
#define GEOMETRY_BENCH_LOOP_FUNCTION __attribute__((noinline, flatten, aligned(64)))
#else
#define GEOMETRY_BENCH_LOOP_FUNCTION inline
#endif
template <class Out, class Compute>
GEOMETRY_BENCH_LOOP_FUNCTION void overData(benchmark::State& state, const Compute& compute)
{
    std::vector<Out> out(kOperands);
    benchmark::DoNotOptimize(out.data());
    std::size_t i = 0;
    while (state.KeepRunningBatch(kCallsPerPass)) {
        pass(out, i, compute, std::make_index_sequence<kCallsPerPass>());
        i = (i + kCallsPerPass) % kOperands;
    }
}

// Registers name/library as a data loop whose results are of type Out.
template <class Out, class Compute>
void registerData(const std::string& name, Compute compute)
{
    benchmark::RegisterBenchmark(name.c_str(), [compute](benchmark::State& state) { overData<Out>(state, compute); });
}

}  // namespace

#endif  // GEOMETRY_BENCH_DATA_LOOP_H
