// The inline operations of tuple.h and quaternion.h compiled with a hostile
// caller's flags (inline_ops.cpp, in an object of its own: -Ofast
// -ffast-math with -march=native, -march=haswell or the baseline on x86-64,
// see harnesses.cmake) against the library's
// out-of-line definitions, bit for bit: every case of inline_operations.h,
// the operators and free functions of operator_calls.inc and the named
// calls (aliasing ones included).
//
// This file is compiled with the library's exact options, and its calls of
// the library go to the out-of-line definitions.
//
// Input: a, b, from, to (four doubles each, w included), m (sixteen), t,
// q, r (four each), then n (sixteen), u (four) and s, going round the input
// as needed.
#define GEOMETRY_OUT_OF_LINE_CALLS
#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/tuple.h"
#include "harness.h"
#include "inline_operations.h"
#include "inline_ops.h"

using geometry::Matrix4;
using geometry::Point;
using geometry::Tuple4;
using geometry::Vector;

namespace {

Vector vector(fuzzsupport::Input& input)
{
    Vector v(input.next(), input.next(), input.next());
    v.w = input.next();
    return v;
}

Point point(fuzzsupport::Input& input)
{
    Point p(input.next(), input.next(), input.next());
    p.w = input.next();
    return p;
}

Tuple4 tuple(fuzzsupport::Input& input)
{
    return Tuple4(input.next(), input.next(), input.next(), input.next());
}

Matrix4 matrix(fuzzsupport::Input& input)
{
    Matrix4 m;
    for (auto& row : m.m) {
        for (double& element : row) {
            element = input.next();
        }
    }
    return m;
}

void expectSameValues(const double* actual, const double* expected, int count, const std::string& what)
{
    for (int k = 0; k < count; ++k) {
        fuzzsupport::expectSame(actual[k], expected[k], what + ", result " + std::to_string(k) + ", inline");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#ifdef GEOMETRY_FUZZ_REQUIRES_AVX2
    // This copy's hostile caller was compiled for AVX2 and FMA: on a CPU
    // without them there is nothing to run.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        return 0;
    }
#endif
    fuzzsupport::Input input(data, size);
    inlinecases::Case c;
    c.a = vector(input);
    c.b = vector(input);
    c.from = point(input);
    c.to = point(input);
    c.m = matrix(input);
    c.t = tuple(input);
    const Tuple4 q = tuple(input);
    const Tuple4 r = tuple(input);
    c.q = inlineops::quaternionOf(q);
    c.r = inlineops::quaternionOf(r);
    const inlineops::Operands o = {c.a, c.b, c.from, c.to, c.m, matrix(input), c.t, tuple(input), input.next()};

    for (const inlinecases::Operation& operation : inlinecases::kOperations) {
        const inlinecases::Results expected = operation.reference(c);
        const inlinecases::Results actual = operation.inlined(c);
        expectSameValues(actual.values, expected.values, expected.count, operation.name);
    }
    for (const inlinecases::OperatorCall& call : inlinecases::kOperatorCalls) {
        const inlineops::Values expected = call.reference(o);
        const inlineops::Values actual = call.inlined(o);
        expectSameValues(actual.values, expected.values, expected.count, call.name);
    }
    return 0;
}
