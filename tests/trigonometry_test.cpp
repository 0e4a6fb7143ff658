#include "geometry/trigonometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "geometry/transform.h"
#include "geometry/trigonometry_paths.h"
#include "support/same_bits.h"

namespace {

namespace paths = geometry::trigonometry_paths;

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

bool isFiniteAndNotTiny(double x)
{
    const double magnitude = x < 0 ? -x : x;
    return magnitude >= 0x1p-27 && magnitude <= std::numeric_limits<double>::max();
}

TEST(Trigonometry, EveryTabulatedArgumentGivesTheCorrectlyRoundedValues)
{
    int accurateSines = 0;
    int accurateCosines = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        EXPECT_SAME_BITS(geometry::sine(c.x), c.sine);
        EXPECT_SAME_BITS(geometry::cosine(c.x), c.cosine);
        double s = 0.0;
        double co = 0.0;
        geometry::sineCosine(c.x, s, co);
        EXPECT_SAME_BITS(s, c.sine);
        EXPECT_SAME_BITS(co, c.cosine);

        int sinePath = -1;
        int cosinePath = -1;
        paths::sineCosineTraced(c.x, s, co, sinePath, cosinePath);
        accurateSines += sinePath >= paths::kAccurate ? 1 : 0;
        accurateCosines += cosinePath >= paths::kAccurate ? 1 : 0;
    }
    // The hard cases of the table are hard for this implementation too: the
    // fast path's error bound does not settle them, and the accurate path
    // gives the right bits.
    EXPECT_GE(accurateSines, 5);
    EXPECT_GE(accurateCosines, 5);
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
    for (const Special& c : specials) {
        SCOPED_TRACE(testsupport::describe(c.x));
        double s = 1.0;
        double co = 0.0;
        geometry::sineCosine(c.x, s, co);
        EXPECT_SAME_BITS(s, c.sine);
        EXPECT_SAME_BITS(co, c.cosine);
        EXPECT_SAME_BITS(geometry::sine(c.x), c.sine);
        EXPECT_SAME_BITS(geometry::cosine(c.x), c.cosine);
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
