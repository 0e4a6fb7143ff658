// The inline operations of tuple.h, compiled with a hostile caller's flags
// (inline_ops.cpp), give the bits of the library's out-of-line definitions
// on random and special inputs, aliasing calls included.
//
// This file is compiled with the library's exact options and calls the
// out-of-line definitions only; it is linked with the hostile flags, so
// that -ffast-math's start-up code runs as it would in such a program.
#define GEOMETRY_OUT_OF_LINE_CALLS
#include "geometry/tuple.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "geometry/matrix.h"
#include "geometry/predicates.h"
#include "geometry/quaternion.h"
#include "geometry/rotation.h"
#include "inline_operations.h"
#include "inline_ops.h"
#include "support/same_bits.h"
#include "support/square_root_cases.h"

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

using geometry::Matrix4;
using geometry::Point;
using geometry::Quaternion;
using geometry::Tuple4;
using geometry::Vector;

namespace {

using inlinecases::Case;
using inlinecases::kOperations;
using inlinecases::kOperatorCalls;
using inlinecases::Operation;
using inlinecases::OperatorCall;
using inlinecases::Results;

// -ffast-math's start-up code makes the CPU flush subnormal results to zero
// (and, on x86, read subnormal inputs as zero) for the whole process. The
// library cannot undo that, so the test does, to see subnormals at all.
void keepSubnormals()
{
#if defined(__SSE__) || defined(_M_X64)
    const unsigned flushToZero = 1u << 15, denormalsAreZero = 1u << 6;
    _mm_setcsr(_mm_getcsr() & ~(flushToZero | denormalsAreZero));
#elif defined(__aarch64__)
    std::uint64_t fpcr;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    fpcr &= ~(std::uint64_t{1} << 24);  // FZ
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#elif defined(__arm__) && defined(__ARM_FP)
    std::uint32_t fpscr;
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(fpscr));
    fpscr &= ~(std::uint32_t{1} << 24);  // FZ
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(fpscr));
#endif
}

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Random doubles, a third of them special. The specials are made from bit
// patterns, so that no flag of this file's compiler can change them.
class Inputs {
public:
    double next()
    {
        static const double special[] = {
            fromBits(0x0000000000000000),  // +0
            fromBits(0x8000000000000000),  // -0
            fromBits(0x0000000000000001),  // the smallest subnormal
            fromBits(0x800c000000000000),  // a negative subnormal
            fromBits(0x0010000000000000),  // the smallest normal
            fromBits(0x7ff0000000000000),  // +inf
            fromBits(0xfff0000000000000),  // -inf
            fromBits(0x7ff8000000000000),  // NaN
            fromBits(0x7e37e43c8800759c),  // 1e300: squares overflow
            fromBits(0x81d0000000000000),  // -2^-738: squares underflow
            fromBits(0x3ff0000000000000),  // 1
            fromBits(0x3ff0000004000000),  // 1 + 2^-30: products whose low bits a fused operation keeps
            fromBits(0xbff0000008000000),  // -(1 + 2^-29)
        };
        const double pick = pick_(random_);
        if (pick < 1.0 / 3.0) {
            return special[index_(random_) % (sizeof special / sizeof special[0])];
        }
        const double value = value_(random_);
        return pick < 0.8 ? value : value * 0x1p-1000;  // some products subnormal
    }
    Vector vector()
    {
        Vector v(next(), next(), next());
        v.w = next();  // read by none of the operations
        return v;
    }
    Point point()
    {
        Point p(next(), next(), next());
        p.w = next();
        return p;
    }
    Tuple4 tuple()
    {
        return Tuple4(next(), next(), next(), next());
    }
    Quaternion quaternion()
    {
        return Quaternion(next(), next(), next(), next());
    }
    Matrix4 matrix()
    {
        Matrix4 m;
        for (auto& row : m.m) {
            for (double& element : row) {
                element = next();
            }
        }
        return m;
    }

private:
    std::mt19937_64 random_{20261215};
    std::uniform_real_distribution<double> value_{-100.0, 100.0};
    std::uniform_real_distribution<double> pick_{0.0, 1.0};
    std::uniform_int_distribution<int> index_{0, 1000};
};

std::string describe(const Case& c)
{
    const double values[] = {c.a.x,    c.a.y,  c.a.z,  c.b.x,  c.b.y, c.b.z, c.from.x, c.from.y,
                             c.from.z, c.to.x, c.to.y, c.to.z, c.t.x, c.t.y, c.t.z,    c.t.w,
                             c.q.w,    c.q.x,  c.q.y,  c.q.z,  c.r.w, c.r.x, c.r.y,    c.r.z};
    std::string text = "a, b, from, to, t, q, r:";
    for (double value : values) {
        text += " " + testsupport::describe(value);
    }
    return text;
}

std::string describe(const inlineops::Operands& o)
{
    const Tuple4 tuples[] = {o.a, o.b, o.from, o.to, o.t, o.u};
    std::string text;
    for (const Tuple4& t : tuples) {
        for (double value : {t.x, t.y, t.z, t.w}) {
            text += " " + testsupport::describe(value);
        }
        text += ";";
    }
    return text + " " + testsupport::describe(o.s);
}

TEST(InlineArithmetic, TakesThePathThatTheCallersFlagsAllow)
{
    // Inline wherever double is evaluated in double and the CPU has a
    // register constraint for it; never with x87 arithmetic.
    EXPECT_EQ(inlineops::inlineArithmetic(), GEOMETRY_EXPECT_INLINE);
    // The matrix product only where the caller is compiled for AVX too.
    EXPECT_EQ(inlineops::inlineMatrixProduct(), GEOMETRY_EXPECT_INLINE && inlineops::compiledForAvx() ? 1 : 0);
}

TEST(InlineArithmetic, SubnormalsAreNotFlushed)
{
    volatile double smallestNormal = 0x1p-1022;
    volatile double smallest = 0x1p-1074;
    EXPECT_SAME_BITS(smallestNormal * 0.5, 0x1p-1023);  // not flushed to zero
    EXPECT_SAME_BITS(smallest * 2.0, 0x1p-1073);        // not read as zero
}

TEST(InlineArithmetic, SameBitsAsTheOutOfLineDefinitions)
{
    Inputs inputs;
    const int kCases = 20000;
    int failures = 0;
    for (int i = 0; i < kCases && failures < 10; ++i) {
        const Case c = {inputs.vector(), inputs.vector(), inputs.point(),      inputs.point(),
                        inputs.matrix(), inputs.tuple(),  inputs.quaternion(), inputs.quaternion()};
        for (const Operation& operation : kOperations) {
            const Results expected = operation.reference(c);
            const Results actual = operation.inlined(c);
            for (int k = 0; k < expected.count; ++k) {
                const ::testing::AssertionResult same =
                    testsupport::sameBits("inline", "out of line", actual.values[k], expected.values[k]);
                if (!same) {
                    ADD_FAILURE() << operation.name << ", case " << i << ", result " << k << ":\n"
                                  << same.message() << "\n"
                                  << describe(c);
                    ++failures;
                    break;
                }
            }
        }
    }
}

TEST(InlineArithmetic, OperatorsGiveTheBitsOfTheOutOfLineDefinitions)
{
    Inputs inputs;
    const int kCases = 20000;
    int failures = 0;
    for (int i = 0; i < kCases && failures < 10; ++i) {
        const inlineops::Operands o = {inputs.vector(), inputs.vector(), inputs.point(),
                                       inputs.point(),  inputs.matrix(), inputs.matrix(),
                                       inputs.tuple(),  inputs.tuple(),  inputs.next()};
        for (const OperatorCall& call : kOperatorCalls) {
            const inlineops::Values expected = call.reference(o);
            const inlineops::Values actual = call.inlined(o);
            for (int k = 0; k < expected.count; ++k) {
                const ::testing::AssertionResult same =
                    testsupport::sameBits("inline", "out of line", actual.values[k], expected.values[k]);
                if (!same) {
                    ADD_FAILURE() << call.name << ", case " << i << ", result " << k << ":\n"
                                  << same.message() << "\n"
                                  << "a, b, from, to, t, u, s:" << describe(o);
                    ++failures;
                    break;
                }
            }
        }
    }
}

// Both the library's normalize and the inline one under the hostile flags
// take the root from the instruction, never from a call that may round
// twice (see square_root_cases.h).
TEST(InlineArithmetic, RootsThatRoundingTwiceGetsWrong)
{
    for (const testsupport::SquareRootCase& c : testsupport::kSquareRootCases) {
        SCOPED_TRACE(testsupport::describe(c.length));
        Vector library(c.x, c.y, c.z);
        EXPECT_SAME_BITS(library.normalize(), c.length);
        Vector inlined(c.x, c.y, c.z);
        EXPECT_SAME_BITS(inlineops::normalize(inlined), c.length);
        for (const Vector& v : {library, inlined}) {
            EXPECT_SAME_BITS(v.x, c.unitX);
            EXPECT_SAME_BITS(v.y, c.unitY);
            EXPECT_SAME_BITS(v.z, c.unitZ);
        }
    }
}

// The predicates called from the hostile caller's code give the exact
// signs: exactly degenerate points on an integer grid and the same moved by
// one ulp (where a rounded determinant is noise), a subnormal coordinate,
// coordinates far apart in magnitude, and NaN (0).
TEST(InlineArithmetic, PredicatesGiveTheExactSigns)
{
    struct PredicateCase {
        double c[15];
        int which;
        int sign;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double up = 0x1.0000000000001p+0;  // 1 + 2^-52
    const PredicateCase cases[] = {
        {{1e15, 1e15, 0, 1e15 + 2, 1e15 + 4, 0, 1e15 + 4, 1e15 + 8, 0}, 0, 0},
        {{1e15, 1e15, 0, 1e15 + 2, 1e15 + 4, 0, 1e15 + 4, 1e15 + 8.125, 0}, 0, 1},
        {{0, 0, 0, 0x1p-1074, 0x1p-1073, 0, 0x1p1000, 0x1p1001, 0}, 0, 0},
        {{0, 0, 0, 0x1p-1074, 0x1p-1072, 0, 0x1p1000, 0x1p1001, 0}, 0, -1},
        {{0, 0, 0, 3, 0, 0, 0, 3, 0, 1, 1, 0}, 1, 0},
        {{0, 0, 0, 3, 0, 0, 0, 3, 0, up, up, 0x1p-1074}, 1, -1},
        {{0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}, 2, 0},
        {{0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2 * up, 0}, 2, -1},
        {{1, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1}, 3, 0},
        {{1, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -up}, 3, -1},
        {{1, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, nan}, 3, 0},
    };
    for (const PredicateCase& c : cases) {
        EXPECT_EQ(inlineops::predicate(c.which, c.c), c.sign) << "predicate " << c.which << " case " << (&c - cases);
    }
}

}  // namespace

int main(int argc, char** argv)
{
#if defined(GEOMETRY_REQUIRES_AVX2) && (defined(__GNUC__) || defined(__clang__))
    // The operations were compiled for AVX2 and FMA: on a CPU without them
    // there is nothing to run.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        std::printf("skipped: this CPU lacks AVX2 or FMA\n");
        return 77;
    }
#endif
    keepSubnormals();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
