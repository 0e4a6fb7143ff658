#include "geometry/trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/transform.h"
#include "support/same_bits.h"
#include "support/trigonometry_evaluations.h"
#include "trigonometry/accurate_path.h"
#include "trigonometry/arithmetic.h"
#include "trigonometry/compute.h"
#include "trigonometry/evaluations.h"
#include "trigonometry/paths.h"
#include "trigonometry/single.h"

namespace {

namespace paths = geometry::trigonometry_paths;
using geometry::trigonometry_evaluations::Evaluation;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Case {
    double x;
    double sine;
    double cosine;
};

// Arguments with their correctly rounded sine and cosine from an independent
// multi-precision computation: specials, doubles nearest multiples of pi/2,
// powers of two, the hardest arguments of a seeded search, random doubles.
const Case kCases[] = {
#include "data/sine_cosine_cases.inc"
};

// The plain evaluation and, where the library has it and the CPU runs it,
// the fused one: each must give the same bits.
std::vector<Evaluation> evaluations()
{
    return testsupport::trigonometryEvaluations();
}

bool isFiniteAndNotTiny(double x)
{
    const double magnitude = x < 0 ? -x : x;
    return magnitude >= 0x1p-27 && magnitude <= std::numeric_limits<double>::max();
}

// The evaluations the library finds: the fused one too where the build has
// it and the CPU has FMA (asked here on its own), and the one the test's
// environment names where the CPU is known (an emulated one without FMA);
// the library calls the last.
TEST(Trigonometry, ThePlainEvaluationComesFirstAndTheLibraryUsesTheLast)
{
    const std::vector<Evaluation> all = evaluations();
    ASSERT_FALSE(all.empty());
    EXPECT_STREQ(all.front().name, "plain");
    std::string names;
    for (const Evaluation& e : all) {
        names += (names.empty() ? "" : ",") + std::string(e.name);
    }
    std::printf("evaluations of sine and cosine: %s\n", names.c_str());
#if defined(GEOMETRY_TRIGONOMETRY_FUSED_AT_RUN_TIME)
    __builtin_cpu_init();
    const bool fused = __builtin_cpu_supports("fma") != 0;
#elif defined(GEOMETRY_TRIGONOMETRY_HAVE_FUSED)
    const bool fused = true;
#else
    const bool fused = false;
#endif
    EXPECT_EQ(names, fused ? "plain,fused" : "plain");
    if (const char* expected = std::getenv("GEOMETRY_EXPECT_EVALUATIONS")) {
        EXPECT_EQ(names, expected);
    }
    // The public functions are the last one's, path for path.
    for (const double x : {0x1.0p-20, 2.5, -1e6, 1e300}) {
        double s = 0.0;
        double c = 0.0;
        int paths[2][2] = {};
        paths::sineCosineTraced(x, s, c, paths[0][0], paths[0][1]);
        all.back().sineCosineTraced(x, s, c, paths[1][0], paths[1][1]);
        EXPECT_EQ(paths[0][0], paths[1][0]);
        EXPECT_EQ(paths[0][1], paths[1][1]);
    }
}

#if defined(GEOMETRY_TRIGONOMETRY_FUSED_AT_RUN_TIME)
// On x86-64 the library chooses its evaluation at the first call: on a CPU
// with FMA the fused one, so the public functions' way to the plain one,
// which CPUs without FMA take, runs here only with the choice set to it.
// The fixture sets it for one test and puts it back, after the table of
// evaluations is made (the library makes it once, from the choice then).
class TrigonometryPlainChosen : public testing::Test {
protected:
    void SetUp() override
    {
        evaluations_ = evaluations();
        saved_ = geometry::trigonometry::chosenEvaluation.load();
        geometry::trigonometry::chosenEvaluation.store(1);
    }

    void TearDown() override
    {
        geometry::trigonometry::chosenEvaluation.store(saved_);
    }

    std::vector<Evaluation> evaluations_;

private:
    int saved_ = 0;
};

// The public functions and the hooks of paths.h then give the plain
// evaluation's values and paths, bit for bit.
TEST_F(TrigonometryPlainChosen, TheFunctionsAndHooksAreThePlainEvaluations)
{
    const Evaluation& plain = evaluations_.front();
    for (const double x : {0x1.0p-20, 2.5, -1e6, 1e300, 0x1.a24821ce292d2p+11}) {
        SCOPED_TRACE(testsupport::describe(x));
        double s[2] = {};
        double c[2] = {};
        int sinePath[2] = {-1, -2};
        int cosinePath[2] = {-1, -2};
        EXPECT_SAME_BITS(geometry::sine(x), plain.sine(x));
        EXPECT_SAME_BITS(geometry::cosine(x), plain.cosine(x));
        geometry::sineCosine(x, s[0], c[0]);
        plain.sineCosine(x, s[1], c[1]);
        EXPECT_SAME_BITS(s[0], s[1]);
        EXPECT_SAME_BITS(c[0], c[1]);
        paths::sineCosineTraced(x, s[0], c[0], sinePath[0], cosinePath[0]);
        plain.sineCosineTraced(x, s[1], c[1], sinePath[1], cosinePath[1]);
        EXPECT_SAME_BITS(s[0], s[1]);
        EXPECT_SAME_BITS(c[0], c[1]);
        EXPECT_EQ(sinePath[0], sinePath[1]);
        EXPECT_EQ(cosinePath[0], cosinePath[1]);

        double fast[2][4] = {};
        EXPECT_EQ(paths::fastSineCosine(x, fast[0][0], fast[0][1], fast[0][2], fast[0][3]),
                  plain.fastSineCosine(x, fast[1][0], fast[1][1], fast[1][2], fast[1][3]));
        for (int k = 0; k < 4; ++k) {
            EXPECT_SAME_BITS(fast[0][k], fast[1][k]);
        }
        double reduced[2][2] = {};
        unsigned steps[2] = {0, 1};
        paths::Reducer used[2] = {paths::kWithinFirstStep, paths::kPayneHanek};
        EXPECT_EQ(paths::fastReduction(x, reduced[0][0], reduced[0][1], steps[0], used[0]),
                  plain.fastReduction(x, reduced[1][0], reduced[1][1], steps[1], used[1]));
        EXPECT_SAME_BITS(reduced[0][0], reduced[1][0]);
        EXPECT_SAME_BITS(reduced[0][1], reduced[1][1]);
        EXPECT_EQ(steps[0], steps[1]);
        EXPECT_EQ(used[0], used[1]);
        double series[2][3] = {{1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}};
        paths::fastSeries(reduced[1][0], reduced[1][1], series[0][0], series[0][1], series[0][2]);
        plain.fastSeries(reduced[1][0], reduced[1][1], series[1][0], series[1][1], series[1][2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_SAME_BITS(series[0][k], series[1][k]);
        }
        double quick[2][2] = {};
        EXPECT_EQ(paths::quickSineCosine(x, quick[0][0], quick[0][1]),
                  plain.quickSineCosine(x, quick[1][0], quick[1][1]));
        EXPECT_SAME_BITS(quick[0][0], quick[1][0]);
        EXPECT_SAME_BITS(quick[0][1], quick[1][1]);
        float single[2][2] = {};
        EXPECT_EQ(geometry::trigonometry::sineCosineSingle(x, single[0][0], single[0][1]),
                  plain.sineCosineSingle(x, single[1][0], single[1][1]));
        EXPECT_SAME_BITS(single[0][0], single[1][0]);
        EXPECT_SAME_BITS(single[0][1], single[1][1]);
    }
}
#endif

TEST(Trigonometry, EveryTabulatedArgumentGivesTheCorrectlyRoundedValues)
{
    const std::vector<Evaluation> all = evaluations();
    for (const Evaluation& e : all) {
        SCOPED_TRACE(e.name);
        int accurateSines = 0;
        int accurateCosines = 0;
        for (const Case& c : kCases) {
            SCOPED_TRACE(testsupport::describe(c.x));
            EXPECT_SAME_BITS(e.sine(c.x), c.sine);
            EXPECT_SAME_BITS(e.cosine(c.x), c.cosine);
            double s = 0.0;
            double co = 0.0;
            e.sineCosine(c.x, s, co);
            EXPECT_SAME_BITS(s, c.sine);
            EXPECT_SAME_BITS(co, c.cosine);

            int sinePath = -1;
            int cosinePath = -1;
            e.sineCosineTraced(c.x, s, co, sinePath, cosinePath);
            EXPECT_SAME_BITS(s, c.sine);
            EXPECT_SAME_BITS(co, c.cosine);
            accurateSines += sinePath >= paths::kAccurate ? 1 : 0;
            accurateCosines += cosinePath >= paths::kAccurate ? 1 : 0;
        }
        // The hard cases of the table are hard for this implementation too:
        // the fast path's error bound does not settle them, and the accurate
        // path gives the right bits.
        EXPECT_GE(accurateSines, 5);
        EXPECT_GE(accurateCosines, 5);
    }
    // And the public functions, whichever evaluation they take.
    for (const Case& c : kCases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        EXPECT_SAME_BITS(geometry::sine(c.x), c.sine);
        EXPECT_SAME_BITS(geometry::cosine(c.x), c.cosine);
        double s = 0.0;
        double co = 0.0;
        geometry::sineCosine(c.x, s, co);
        EXPECT_SAME_BITS(s, c.sine);
        EXPECT_SAME_BITS(co, c.cosine);
    }
}

// The evaluations' fast paths take different orders (the fused one's
// reduction, series and sums are its own), each within a relative 2^-67.25
// of the exact value, so their double-double values lie within 2^-66.25 of
// each other before the rounding test, on random arguments from 2^-28 to
// 2^51: a slip in either shows here even where the rounding would hide it.
TEST(Trigonometry, TheEvaluationsFastPathsAgreeWithinTheirBounds)
{
    const std::vector<Evaluation> all = evaluations();
    std::mt19937_64 generator(26);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double bound = 0x1.ae89f995ad3adp-67;  // 2^-66.25, rounded down
    for (int i = 0; i < 20000; ++i) {
        const double x = std::ldexp(unit(generator), i % 80 - 28);
        double expected[4] = {};
        const bool applies = all.front().fastSineCosine(x, expected[0], expected[1], expected[2], expected[3]);
        for (const Evaluation& e : all) {
            double actual[4] = {};
            ASSERT_EQ(e.fastSineCosine(x, actual[0], actual[1], actual[2], actual[3]), applies)
                << e.name << " " << testsupport::describe(x);
            for (int k = 0; k < 4 && applies; k += 2) {
                // The highs lie within a few units of each other: their
                // difference is exact.
                const double difference = (actual[k] - expected[k]) + (actual[k + 1] - expected[k + 1]);
                ASSERT_LE(std::fabs(difference), bound * std::fabs(expected[k]))
                    << e.name << " " << testsupport::describe(x) << ", " << (k == 0 ? "sine" : "cosine");
            }
        }
    }
}

// Every level of the accurate path on its own, including the ones that the
// 256-bit level leaves nothing to do for: each settles every argument and
// gives the correctly rounded value.
TEST(Trigonometry, EachAccurateLevelAloneGivesTheSameBits)
{
    for (const int words : {8, 16, 32}) {
        SCOPED_TRACE(words);
        for (const Case& c : kCases) {
            if (!isFiniteAndNotTiny(c.x)) {
                continue;
            }
            SCOPED_TRACE(testsupport::describe(c.x));
            double s = 0.0;
            double co = 0.0;
            EXPECT_TRUE(paths::accurateSine(c.x, words, s));
            EXPECT_TRUE(paths::accurateCosine(c.x, words, co));
            EXPECT_SAME_BITS(s, c.sine);
            EXPECT_SAME_BITS(co, c.cosine);
        }
    }
}

// Cosines within the fast path's error bound of the midpoint below 1, a power
// of two whose rounding interval is narrower below it: the fast path must
// hand them on, whichever side of the midpoint they lie.
TEST(Trigonometry, ValuesAtAMidpointBelowAPowerOfTwoTakeTheAccuratePath)
{
    struct Midpoint {
        double x, cosine;
    } const cases[] = {
        {0x1.6a09e667f3bccp-27, 1.0},                   // cos x - (1 - 2^-54) is about +1e-32
        {0x1.6a09e667f3bcdp-27, 0x1.fffffffffffffp-1},  // and about -7e-33
    };
    for (const Evaluation& e : evaluations()) {
        for (const Midpoint& c : cases) {
            SCOPED_TRACE(std::string(e.name) + " " + testsupport::describe(c.x));
            double s = 0.0;
            double co = 0.0;
            int sinePath = 0;
            int cosinePath = 0;
            e.sineCosineTraced(c.x, s, co, sinePath, cosinePath);
            EXPECT_GE(cosinePath, paths::kAccurate);
            EXPECT_SAME_BITS(co, c.cosine);
        }
    }
}

TEST(Trigonometry, SpecialArguments)
{
    struct Special {
        double x, sine, cosine;
    } const specials[] = {
        {0.0, 0.0, 1.0},
        {-0.0, -0.0, 1.0},
        {kInf, kNaN, kNaN},
        {-kInf, kNaN, kNaN},
        {kNaN, kNaN, kNaN},
        {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min(), 1.0},
        {-0x1.fffffffffffffp-28, -0x1.fffffffffffffp-28, 1.0},
    };
    for (const Evaluation& e : evaluations()) {
        for (const Special& c : specials) {
            SCOPED_TRACE(std::string(e.name) + " " + testsupport::describe(c.x));
            double s = 1.0;
            double co = 0.0;
            e.sineCosine(c.x, s, co);
            EXPECT_SAME_BITS(s, c.sine);
            EXPECT_SAME_BITS(co, c.cosine);
            EXPECT_SAME_BITS(e.sine(c.x), c.sine);
            EXPECT_SAME_BITS(e.cosine(c.x), c.cosine);
        }
    }
}

// The rotation's single-precision sine and cosine: float(sine(x)) and
// float(cosine(x)) bit for bit, over the rotation's usual arguments and
// beyond, including arguments whose sine or cosine lies within 2^-47 of a
// float rounding boundary (found by search, values from mpmath), where the
// quick evaluation must hand over to the correctly rounded doubles.
TEST(Trigonometry, TheRotationsSinglePrecisionValuesAreThoseOfTheDoubles)
{
    const std::vector<Evaluation> all = evaluations();
    std::mt19937_64 generator(16);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 30000; ++i) {
        const double x = std::ldexp(unit(generator), i % 50 - 28);  // 2^-28 to 2^21
        const double sine = static_cast<float>(geometry::sine(x));
        const double cosine = static_cast<float>(geometry::cosine(x));
        for (const Evaluation& e : all) {
            float s = 0.0F;
            float c = 0.0F;
            e.sineCosineSingle(x, s, c);
            ASSERT_EQ(testsupport::bitsOf(s), testsupport::bitsOf(sine)) << e.name << " " << testsupport::describe(x);
            ASSERT_EQ(testsupport::bitsOf(c), testsupport::bitsOf(cosine)) << e.name << " " << testsupport::describe(x);
        }
    }
    struct Single {
        double x;
        float sine, cosine;
    } const nearBoundaries[] = {
        {-0x1.785e9bd3cc938p+0, -0.9949437975883484F, 0.1004331037402153F},
        {0x1.8177cefdf9572p+1, 0.12975698709487915F, -0.9915458559989929F},
        {0x1.9c84c93b6ea6p+14, -0.680280327796936F, 0.7329520583152771F},
        {0x1.73bdc4307026fp+2, -0.4570964574813843F, 0.8894171118736267F},
        // sin x just above the midpoint below 0.5, a power of two: the
        // rounding interval of 0.5 is narrower below it.
        {0x1.0c1522ef09fc4p-1, 0.5F, 0.8660253882408142F},
    };
    for (const Evaluation& e : all) {
        SCOPED_TRACE(e.name);
        for (const Single& n : nearBoundaries) {
            SCOPED_TRACE(testsupport::describe(n.x));
            float s = 0.0F;
            float c = 0.0F;
            EXPECT_FALSE(e.sineCosineSingle(n.x, s, c));
            EXPECT_SAME_BITS(s, n.sine);
            EXPECT_SAME_BITS(c, n.cosine);
        }
    }
    // And the rotation's own call, whichever evaluation it takes.
    for (const Single& n : nearBoundaries) {
        float s = 0.0F;
        float c = 0.0F;
        geometry::trigonometry::sineCosineSingle(n.x, s, c);
        EXPECT_SAME_BITS(s, n.sine) << testsupport::describe(n.x);
        EXPECT_SAME_BITS(c, n.cosine) << testsupport::describe(n.x);
    }
}

// The rotation takes the library's sine and cosine, so huge angles give the
// correctly rounded values on every platform (C libraries differ there).
TEST(Trigonometry, RotationsOfHugeAnglesAreTheSameEverywhere)
{
    const geometry::RotationMatrix a(1e14, 0.0, 0.0, 1.0);
    EXPECT_SAME_BITS(a.m[0][0], 0.89479959011077881);
    EXPECT_SAME_BITS(a.m[1][0], -0.44646802544593811);
    EXPECT_SAME_BITS(a.m[0][1], 0.44646802544593811);
    const geometry::RotationMatrix b(1e20, 0.0, 0.0, 1.0);
    EXPECT_SAME_BITS(b.m[0][0], -0.36866658926010132);
    EXPECT_SAME_BITS(b.m[1][0], -0.92956167459487915);
    EXPECT_SAME_BITS(b.m[1][1], -0.36866658926010132);
}

}  // namespace
