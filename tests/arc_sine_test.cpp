// arcSine and arcCosine against correctly rounded values from mpmath
// (tests/data/arc_sine_cases.inc), in every evaluation, and their paths.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>

#include "geometry/trigonometry.h"
#include "inverse_trigonometry/arc_tangent.h"
#include "support/same_bits.h"
#include "support/trigonometry_evaluations.h"
#include "trigonometry/evaluations.h"

namespace {

namespace paths = geometry::arc_tangent_paths;
using geometry::trigonometry_evaluations::Evaluation;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Case {
    double x;
    double arcSine;    // correctly rounded
    double arcCosine;  // correctly rounded
    int hardSine;      // within 2^-71 (relative) of a rounding midpoint: the fast path must decline
    int hardCosine;
    double sineHigh;  // |asin x| = sineHigh + sineLow within 2^-105 (0 outside (-1, 1))
    double sineLow;
    double cosineHigh;  // acos x = cosineHigh + cosineLow
    double cosineLow;
};

// Specials and the edges of the direct cases, the neighbours of +-1 and of
// 1/sqrt 2, arcSine's and arcCosine's hard arguments, random ones, the
// Taylor bands' tops and the ties between their rows, one argument in every
// row of the fast path.
const Case kCases[] = {
#include "data/arc_sine_cases.inc"
};

TEST(ArcSine, CasesAreCorrectlyRounded)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        EXPECT_SAME_BITS(geometry::arcSine(c.x), c.arcSine);
        EXPECT_SAME_BITS(geometry::arcCosine(c.x), c.arcCosine);
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            int path = -1;
            EXPECT_SAME_BITS(e.arcSineTraced(c.x, path), c.arcSine) << e.name;
            EXPECT_SAME_BITS(e.arcCosineTraced(c.x, path), c.arcCosine) << e.name;
        }
    }
}

// The hard arguments leave the fast path, in each evaluation; the 256-bit
// level alone settles every argument it takes and gives the table's value.
TEST(ArcSinePaths, HardArgumentsReachTheAccuratePathWhichSettlesThem)
{
    std::size_t hard = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            int sinePath = -1;
            int cosinePath = -1;
            e.arcSineTraced(c.x, sinePath);
            e.arcCosineTraced(c.x, cosinePath);
            if (c.hardSine != 0) {
                EXPECT_GE(sinePath, paths::kAccurate) << e.name;
            }
            if (c.hardCosine != 0) {
                EXPECT_GE(cosinePath, paths::kAccurate) << e.name;
            }
        }
        hard += static_cast<std::size_t>(c.hardSine + c.hardCosine);
        const double magnitude = c.x < 0 ? -c.x : c.x;
        if (!(magnitude >= 0x1p-60 && magnitude < 1.0)) {
            continue;
        }
        for (const bool cosine : {false, true}) {
            if (!cosine && magnitude < 0x1p-26) {
                continue;
            }
            double result = 0.0;
            EXPECT_TRUE(paths::accurateArcSine(c.x, cosine, 8, result)) << cosine;
            EXPECT_SAME_BITS(result, cosine ? c.arcCosine : c.arcSine) << cosine;
        }
    }
    EXPECT_GE(hard, std::size_t{90});
}

// Each evaluation's fast approximation within its proven relative bound of
// the exact value on every argument it applies to: on the Taylor bands of
// asin (up to 1/sqrt 2, 870.5 / 1024, 1890.5 / 2048 and 3940.5 / 4096), the
// generator's per-band figures for arcSine and for arcCosine (tables.h:
// 2^-69.56, 2^-70.39, 2^-71.09, 2^-71.75 and 2^-69.56, 2^-69.52, 2^-69.51,
// 2^-69.52, each rounded up here); 2^-72.75 from the rows in (1 - |x|) / 2
// above.
TEST(ArcSinePaths, FastApproximationWithinItsBound)
{
    const struct {
        double top;  // the largest |x| of the range
        double sineBound;
        double cosineBound;
    } ranges[] = {
        {0x1.6a09e667f3bcdp-1, 0x1.62p-70, 0x1.62p-70},
        {870.5 / 1024, 0x1.87p-71, 0x1.67p-70},
        {1890.5 / 2048, 0x1.e2p-72, 0x1.67p-70},
        {3940.5 / 4096, 0x1.31p-72, 0x1.67p-70},
        {1.0, 0x1.31p-73, 0x1.31p-73},
    };
    std::size_t applied = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testsupport::describe(c.x));
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            for (const bool cosine : {false, true}) {
                double hi = 0.0;
                double lo = 0.0;
                if (!e.fastArcSine(c.x, cosine, hi, lo)) {
                    continue;
                }
                ++applied;
                const double high = cosine ? c.cosineHigh : c.sineHigh;
                const double error = (hi - high) + (lo - (cosine ? c.cosineLow : c.sineLow));
                const double magnitude = c.x < 0 ? -c.x : c.x;
                std::size_t range = 0;
                while (magnitude > ranges[range].top) {
                    ++range;
                }
                const double bound = cosine ? ranges[range].cosineBound : ranges[range].sineBound;
                EXPECT_LE(error < 0 ? -error : error, high * bound) << e.name << cosine;
            }
        }
    }
    EXPECT_GE(applied, std::size_t{400});
}

// The direct cases and nothing else take the direct path; on 100,000 random
// arguments in [-1, 1] at most 1 in 5,000 leaves the fast path.
TEST(ArcSinePaths, FastPathSettlesNearlyEverything)
{
    const struct {
        double x;
        bool sineDirect;
        bool cosineDirect;
    } edges[] = {
        {0.0, true, true},
        {-0.0, true, true},
        {1.0, true, true},
        {-1.0, true, true},
        {kNaN, true, true},
        {kInf, true, true},
        {1.5, true, true},
        {0x1p-1074, true, false},
        {0x1.fffffffffffffp-27, true, false},
        {0x1p-26, false, false},
        {0x1.fffffffffffffp-1, false, false},
    };
    for (const auto& c : edges) {
        SCOPED_TRACE(testsupport::describe(c.x));
        int path = -1;
        paths::arcSineTraced(c.x, path);
        EXPECT_EQ(path == paths::kDirect, c.sineDirect);
        paths::arcCosineTraced(c.x, path);
        EXPECT_EQ(path == paths::kDirect, c.cosineDirect);
    }
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        SCOPED_TRACE(e.name);
        std::mt19937_64 random(39);
        std::uniform_real_distribution<double> line(-1.0, 1.0);
        std::size_t declined = 0;
        constexpr int kCount = 100000;
        for (int i = 0; i < kCount; ++i) {
            const double x = line(random);
            int path = -1;
            e.arcSineTraced(x, path);
            declined += path >= paths::kAccurate ? 1 : 0;
            e.arcCosineTraced(x, path);
            declined += path >= paths::kAccurate ? 1 : 0;
        }
        EXPECT_LE(declined, std::size_t{2 * kCount / 5000});
    }
}

}  // namespace
