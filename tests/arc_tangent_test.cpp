// arcTangent and arcTangent2 against correctly rounded values from mpmath
// (tests/data/arc_tangent_cases.inc), and their paths one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "geometry/trigonometry.h"
#include "inverse_trigonometry/arc_tangent.h"
#include "inverse_trigonometry/fast_path.h"
#include "support/near_half_gap.h"
#include "support/same_bits.h"
#include "support/trigonometry_evaluations.h"
#include "trigonometry/evaluations.h"
#include "trigonometry/fast_path.h"

namespace {

namespace paths = geometry::arc_tangent_paths;
using geometry::trigonometry_evaluations::Evaluation;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Case {
    double y;
    double x;
    double expected;  // atan2(y, x), correctly rounded
    int hard;         // within 2^-71 (relative) of a rounding midpoint: the fast path must decline
    double high;      // |atan2(y, x)| = high + low within 2^-105 (0 for the special values)
    double low;
};

// Specials, tiny and huge quotients (subnormal results), every quadrant and
// axis at the paths' thresholds, the fast table's rounding points,
// continued-fraction pairs next to rounding midpoints in every octant,
// arcTangent's hard arguments (x = 1), random pairs.
const Case kCases[] = {
#include "data/arc_tangent_cases.inc"
};

bool finiteAndNonzero(double v)
{
    return v == v && v != 0.0 && v != kInf && v != -kInf;
}

// The public functions, and each evaluation this CPU runs (plain, and
// fused where the library has it).
TEST(ArcTangent, CasesAreCorrectlyRounded)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testsupport::describe(c.y) + ", " + testsupport::describe(c.x));
        EXPECT_SAME_BITS(geometry::arcTangent2(c.y, c.x), c.expected);
        if (c.x == 1.0) {
            EXPECT_SAME_BITS(geometry::arcTangent(c.y), c.expected);
        }
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            EXPECT_SAME_BITS(e.arcTangent2(c.y, c.x), c.expected) << e.name;
            if (c.x == 1.0) {
                int path = -1;
                EXPECT_SAME_BITS(e.arcTangentTraced(c.y, path), c.expected) << e.name;
            }
        }
    }
}

// arcTangent's own direct cases: the rows with x = 1 cover the rest.
TEST(ArcTangent, SpecialValuesOfOneArgument)
{
    const double pi2 = 0x1.921fb54442d18p+0;
    const struct {
        double x;
        double expected;
    } cases[] = {
        {0.0, 0.0},
        {-0.0, -0.0},
        {kInf, pi2},
        {-kInf, -pi2},
        {kNaN, kNaN},
        {0x1p-1074, 0x1p-1074},
        {-0x1p-1074, -0x1p-1074},
        {0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28},
        {0x1.fffffffffffffp+1023, pi2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        EXPECT_SAME_BITS(geometry::arcTangent(c.x), c.expected);
    }
}

// The path each pair takes: the direct cases (a zero, an infinity or NaN,
// found by either rare test of the fast path: the bits' difference or m's
// range), the exact quotient's exactly in the first octant with m's bits
// at least 2^58 above n's (exponents 65 or more apart, or 64 where m's
// fraction field is at least n's), the accurate path for both below
// 2^-1000 (whatever the fast path would say).
TEST(ArcTangentPaths, ThresholdsChooseThePath)
{
    const struct {
        double y;
        double x;
        int path;  // kFast means the fast path or, if it declines, an accurate level
    } cases[] = {
        {0.0, 1.0, paths::kDirect},          // bits 2^58 or more apart
        {-0.0, -0x1p-1000, paths::kDirect},  // m below 2^-800
        {1.0, kInf, paths::kDirect},
        {0x1p+1000, -kInf, paths::kDirect},  // m from 2^995
        {kNaN, 1.0, paths::kDirect},
        {kNaN, kNaN, paths::kDirect},
        {0x1p-64, 1.0, paths::kExactQuotient},  // the bits 2^58 apart
        {0x1.0000000000001p-64, 1.0, paths::kFast},
        {0x1.fffffffffffffp-64, 1.0, paths::kFast},                // exponents 64 apart, n's fraction larger
        {0x1.8p-64, 0x1.8p+0, paths::kExactQuotient},              // 64 apart, equal fractions
        {0x1.8p-64, 0x1.7ffffffffffffp+0, paths::kFast},           // 64 apart, m's fraction smaller
        {0x1.8p-64, 0x1.fffffffffffffp+0, paths::kExactQuotient},  // 64 apart, m's fraction larger
        {0x1p-63, 0x1.fffffffffffffp+0, paths::kFast},             // 63 apart
        {0x1.fffffffffffffp-65, 1.0, paths::kExactQuotient},       // 65 apart
        {-0x1p-64, 1.0, paths::kExactQuotient},
        {0x1p-64, -1.0, paths::kFast},                        // pi - q
        {1.0, 0x1p-64, paths::kFast},                         // pi/2 - q
        {1.0, -0x1.8p-900, paths::kFast},                     // pi/2 + q, q taken as 0
        {0x1p-1000, 0x1p-1000, paths::kFast},                 // the smallest m the fast path takes
        {-0x1.fffffffffffffp-801, 0x1.8p-801, paths::kFast},  // m scaled by 2^600 below 2^-800
        {0x1.8p-800, -0x1p-800, paths::kFast},
        {0x1.fffffffffffffp+994, 0x1p+994, paths::kFast},  // m scaled by 2^-200 from 2^995
        {-0x1p+995, 0x1.8p+994, paths::kFast},
        {0x1p-1000, -0x1p+995, paths::kFast},  // pi - q, q taken as 0 after the scaling
        {0x1p-1001, 0x1.8p-1001, paths::kAccurate},
        {0x1p-1074, -0x1p-1073, paths::kAccurate},
        {0x1p-1074, 0x1p+1023, paths::kExactQuotient},
        {0x1p+1023, 0x1p+1023, paths::kFast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::describe(c.y) + ", " + testsupport::describe(c.x));
        int path = -1;
        paths::arcTangent2Traced(c.y, c.x, path);
        if (c.path == paths::kFast) {
            double hi = 0.0;
            double lo = 0.0;
            EXPECT_TRUE(paths::fastArcTangent2(c.y, c.x, hi, lo));
            EXPECT_TRUE(path == paths::kFast || path >= paths::kAccurate) << path;
        } else if (c.path == paths::kAccurate) {
            double hi = 0.0;
            double lo = 0.0;
            EXPECT_FALSE(paths::fastArcTangent2(c.y, c.x, hi, lo));
            EXPECT_GE(path, paths::kAccurate);
        } else {
            EXPECT_EQ(path, c.path);
        }
    }
}

// atan2(2^k y, 2^k x) = atan2(y, x): both scaled by the same power of two,
// exactly, give the same bits in each evaluation, on either side of the
// fast path's scaling thresholds (m below 2^-800 scaled up, from 2^995
// down), at the largest exponents and where m is subnormal, in every
// octant and with the quotient at, between and off the Taylor points; and
// the fast approximation before its rounding test, where it applies (m from
// 2^-1000 on), is the same double-double.
TEST(ArcTangent, ScalingBothByAPowerOfTwoKeepsTheBits)
{
    const double kQuotients[] = {0x1p-9, 0x1.8p-8, 0x1.1p-7, 0.3, 0x1.0080000000001p-1, 0x1.fffffffffffffp-1, 1.0};
    const int kExponents[] = {-1060, -1001, -1000, -999, -900, -802, -801, -800,
                              -799,  993,   994,   995,  996,  998,  1000, 1022};
    const double kSigns[][2] = {{1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}};
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        for (const double q : kQuotients) {
            for (const auto& sign : kSigns) {
                for (const bool swapped : {false, true}) {
                    const double m = 0x1.3p+0;
                    const double n = m * q;
                    const double y = sign[0] * (swapped ? m : n);
                    const double x = sign[1] * (swapped ? n : m);
                    const double expected = e.arcTangent2(y, x);
                    for (const int k : kExponents) {
                        const double scale = std::ldexp(1.0, k);
                        const double sy = y * scale;
                        const double sx = x * scale;
                        if (sy / scale != y || sx / scale != x) {
                            continue;  // not exact (a subnormal n lost bits): not the same pair
                        }
                        SCOPED_TRACE(testsupport::describe(sy) + ", " + testsupport::describe(sx));
                        EXPECT_SAME_BITS(e.arcTangent2(sy, sx), expected) << e.name;
                        // The fast approximation itself is the same, bit for bit, wherever it applies.
                        double hi = 0.0;
                        double lo = 0.0;
                        double scaledHi = 0.0;
                        double scaledLo = 0.0;
                        ASSERT_TRUE(e.fastArcTangent2(y, x, hi, lo)) << e.name;
                        const bool tiny = (swapped ? sy : sx) < 0 ? -(swapped ? sy : sx) < 0x1p-1000
                                                                  : (swapped ? sy : sx) < 0x1p-1000;
                        ASSERT_EQ(e.fastArcTangent2(sy, sx, scaledHi, scaledLo), !tiny) << e.name;
                        if (!tiny) {
                            EXPECT_SAME_BITS(scaledHi, hi) << e.name;
                            EXPECT_SAME_BITS(scaledLo, lo) << e.name;
                        }
                    }
                }
            }
        }
    }
}

// The fast path hands on every pair whose value lies too near a midpoint
// for its bound, and the first accurate level settles it; on the whole
// table, each accurate level that says it settled gives the correctly
// rounded value, and the 256-bit level settles every pair.
TEST(ArcTangentPaths, HardPairsReachTheAccuratePathWhichSettlesThem)
{
    std::size_t hard = 0;
    for (const Case& c : kCases) {
        if (!finiteAndNonzero(c.y) || !finiteAndNonzero(c.x)) {
            continue;
        }
        SCOPED_TRACE(testsupport::describe(c.y) + ", " + testsupport::describe(c.x));
        if (c.hard != 0) {
            ++hard;
        }
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            int path = -1;
            EXPECT_SAME_BITS(e.arcTangent2Traced(c.y, c.x, path), c.expected) << e.name;
            if (c.hard != 0) {
                EXPECT_TRUE(path == paths::kExactQuotient || path == paths::kAccurate) << e.name << " " << path;
            }
            if (c.x == 1.0) {  // arcTangent's own fast path, where it applies, hands it on too
                EXPECT_SAME_BITS(e.arcTangentTraced(c.y, path), c.expected) << e.name;
                if (c.hard != 0) {
                    EXPECT_EQ(path, paths::kAccurate) << e.name;
                }
            }
        }
        for (const int words : {8, 16, 32}) {
            double result = 0.0;
            const bool settled = paths::accurateArcTangent2(c.y, c.x, words, result);
            EXPECT_TRUE(settled) << words;
            EXPECT_SAME_BITS(result, c.expected) << words;
        }
    }
    EXPECT_GE(hard, std::size_t{300});
}

// Each evaluation's fast approximation, before its rounding test, within
// its proven relative bound of the exact value on every row it applies to
// (the hard rows, whose values lie next to rounding midpoints, included):
// 2^-67.09 in the first octant, where the base is 0, and 2^-69.85 in the
// others.
TEST(ArcTangentPaths, FastApproximationWithinItsBound)
{
    std::size_t applied = 0;
    for (const Case& c : kCases) {
        if (!finiteAndNonzero(c.y) || !finiteAndNonzero(c.x)) {
            continue;
        }
        SCOPED_TRACE(testsupport::describe(c.y) + ", " + testsupport::describe(c.x));
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            double hi = 0.0;
            double lo = 0.0;
            if (!e.fastArcTangent2(c.y, c.x, hi, lo)) {
                continue;
            }
            ++applied;
            const double error = (hi - c.high) + (lo - c.low);  // hi - c.high is exact (Sterbenz)
            const bool firstOctant = (c.y < 0 ? -c.y : c.y) <= c.x;
            const double bound = firstOctant ? 0x1.e3p-68 : 0x1.1dp-70;  // 2^-67.084, 2^-69.845
            EXPECT_LE(error < 0 ? -error : error, c.high * bound) << e.name;
        }
    }
    EXPECT_GE(applied, std::size_t{500});
}

// The same for arcTangent's own fast path, on the rows with x = 1 in its
// range [2^-27, 16).
TEST(ArcTangentPaths, OneArgumentFastApproximationWithinItsBound)
{
    std::size_t applied = 0;
    for (const Case& c : kCases) {
        if (c.x != 1.0 || !finiteAndNonzero(c.y)) {
            continue;
        }
        SCOPED_TRACE(testsupport::describe(c.y));
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            double hi = 0.0;
            double lo = 0.0;
            const double magnitude = c.y < 0 ? -c.y : c.y;
            ASSERT_EQ(e.fastArcTangent(c.y, hi, lo), magnitude >= 0x1p-27 && magnitude < 16.0) << e.name;
            if (magnitude < 0x1p-27 || magnitude >= 16.0) {
                continue;
            }
            ++applied;
            const double error = (hi - c.high) + (lo - c.low);
            EXPECT_LE(error < 0 ? -error : error, c.high * 0x1.6a09e667f3bcdp-70) << e.name;  // 2^-69.5
        }
    }
    EXPECT_GE(applied, std::size_t{100});
}

// arcTangent's paths at its thresholds: x itself below 2^-27, its own fast
// path up to 16 (c = 0 below 2^-9, a table point from there), and
// arcTangent2(x, 1)'s from 16 on.
TEST(ArcTangentPaths, OneArgumentThresholdsChooseThePath)
{
    const struct {
        double x;
        bool own;  // arcTangent's own fast path applies
        int path;  // kFast: the fast path, or an accurate level if it declines
    } cases[] = {
        {0x1.fffffffffffffp-28, false, paths::kDirect},
        {-0x1p-27, true, paths::kFast},
        {0x1.fffffffffffffp-10, true, paths::kFast},
        {0x1p-9, true, paths::kFast},
        {0x1.fffffffffffffp-1, true, paths::kFast},
        {0x1.fffffffffffffp+3, true, paths::kFast},
        {-0x1.fffffffffffffp+3, true, paths::kFast},
        {16.0, false, paths::kFast},
        {-0x1p+1000, false, paths::kFast},
        {kInf, false, paths::kDirect},
        {kNaN, false, paths::kDirect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            double hi = 0.0;
            double lo = 0.0;
            EXPECT_EQ(e.fastArcTangent(c.x, hi, lo), c.own) << e.name;
            int path = -1;
            e.arcTangentTraced(c.x, path);
            if (c.path == paths::kFast) {
                EXPECT_TRUE(path == paths::kFast || path >= paths::kAccurate) << e.name << " " << path;
            } else {
                EXPECT_EQ(path, c.path) << e.name;
            }
        }
    }
}

// The accurate levels' rounding test looks at both ends of the bound: a
// number within errorUnits of the midpoint between 1.5 and its successor,
// on either side, is not settled; one unit farther it is, to the double on
// its side.
TEST(ArcTangentPaths, AccurateRoundingTestSeesBothEnds)
{
    constexpr std::uint32_t kError = 20;
    for (const int offset : {-21, -19, -1, 1, 19, 21}) {
        SCOPED_TRACE(offset);
        // 1.5 + 2^-53 in units 2^-256: the integer limb 1, bit 255 and bit 203.
        std::uint32_t limbs[9] = {0, 0, 0, 0, 0, 0, std::uint32_t{1} << 11, 0x80000000U, 1};
        if (offset < 0) {  // subtract from the bit-203 limb, borrowing through the limbs below it
            limbs[6] -= 1;
            for (int i = 0; i < 6; ++i) {
                limbs[i] = 0xffffffffU;
            }
            limbs[0] -= static_cast<std::uint32_t>(-offset) - 1;
        } else {
            limbs[0] += static_cast<std::uint32_t>(offset);
        }
        double result = 0.0;
        const bool settled = paths::accurateRoundingTest(limbs, kError, result);
        EXPECT_EQ(settled, (offset < 0 ? -offset : offset) > static_cast<int>(kError)) << offset;
        EXPECT_SAME_BITS(result, offset < 0 ? 1.5 : 0x1.8000000000001p+0);
    }
}

// arcTangent2's rounding test (roundingIsSettledFor), its quick step's
// factor loaded from the base's row: on each row, the same answers as
// trigonometry::roundingIsSettledWithin with the row's bound, which is the
// one its octants are proven for (2^-67 where the base is 0, 2^-69
// elsewhere), on values of lo crowded near half the gap from hi to its
// neighbour (within about 2^(2 - B) |hi|, where both tests settle and
// decline), in binades from 2^-900 up and at powers of two.
TEST(ArcTangentPaths, BaseRowsRoundingTestIsItsBoundsTest)
{
    namespace inverse = geometry::inverse_trigonometry;
    std::mt19937_64 generator(69);
    for (std::size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const double* row = inverse::kArcTangentBases[r];
        const double bound = r == 0 ? paths::kZeroBaseErrorBound : paths::kFastErrorBound;
        ASSERT_EQ(row[2], bound);
        const int b = -std::ilogb(bound);
        int settled = 0;
        int declined = 0;
        for (int i = 0; i < 50000; ++i) {
            const testsupport::NearHalfGap sum = testsupport::nearHalfGap(generator, i, b);
            const double hi = sum.hi;
            const double lo = sum.lo;
            const bool expected = geometry::trigonometry::roundingIsSettledWithin(hi, lo, bound);
            ASSERT_EQ(inverse::roundingIsSettledFor(hi, lo, row), expected)
                << testsupport::describe(hi) << " + " << testsupport::describe(lo);
            settled += expected ? 1 : 0;
            declined += expected ? 0 : 1;
        }
        EXPECT_GT(settled, 5000);
        EXPECT_GT(declined, 5000);
    }
}

// The fast path settles nearly every pair: on 100,000 random pairs over
// [-100, 100]^2 and 100,000 arguments of arcTangent in [-10, 10] (its own
// fast path), at most 1 in 5,000 goes
// on (an always-declining rounding test fails here), and none of those the
// fast path rounds wrongly (its result, where it settles, is the accurate
// path's).
TEST(ArcTangentPaths, FastPathSettlesNearlyEverything)
{
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        SCOPED_TRACE(e.name);
        std::mt19937_64 random(37);
        std::uniform_real_distribution<double> square(-100.0, 100.0);
        std::uniform_real_distribution<double> line(-10.0, 10.0);
        std::size_t declined = 0;
        constexpr int kCount = 100000;
        for (int i = 0; i < 2 * kCount; ++i) {
            const double y = i < kCount ? square(random) : line(random);
            const double x = i < kCount ? square(random) : 1.0;
            int path = -1;
            const double result = i < kCount ? e.arcTangent2Traced(y, x, path) : e.arcTangentTraced(y, path);
            if (path != paths::kFast) {
                ++declined;
            } else if (i % 50 == 0) {
                double accurate = 0.0;
                ASSERT_TRUE(paths::accurateArcTangent2(y, x, 8, accurate));
                EXPECT_SAME_BITS(result, accurate);
            }
        }
        EXPECT_LE(declined, std::size_t{2 * kCount / 5000});
    }
}

// The evaluations' fast approximations agree within twice the stated bound
// (each is within 2^-67.09 of the exact value in the first octant, and
// 2^-69.85 elsewhere) on 20,000 random pairs, and apply to the same pairs.
TEST(ArcTangentPaths, EvaluationsAgreeWithinTheirBounds)
{
    const std::vector<Evaluation> all = testsupport::trigonometryEvaluations();
    std::mt19937_64 random(38);
    std::uniform_real_distribution<double> square(-100.0, 100.0);
    for (int i = 0; i < 20000; ++i) {
        const double y = square(random);
        const double x = square(random);
        double hi0 = 0.0;
        double lo0 = 0.0;
        const bool applies = all[0].fastArcTangent2(y, x, hi0, lo0);
        for (const Evaluation& e : all) {
            double hi = 0.0;
            double lo = 0.0;
            ASSERT_EQ(e.fastArcTangent2(y, x, hi, lo), applies) << e.name;
            const double difference = (hi - hi0) + (lo - lo0);
            const double magnitude = hi0 < 0 ? -hi0 : hi0;
            const bool firstOctant = (y < 0 ? -y : y) <= x;
            const double bound = firstOctant ? 0x1.8158p-67 : 0x1.f2p-70;  // 2^-66.41, 2^-69.04
            EXPECT_LE(difference < 0 ? -difference : difference, magnitude * bound) << e.name;
        }
    }
}

}  // namespace
