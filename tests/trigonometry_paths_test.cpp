// The paths of sine and cosine one by one: the accurate path, each level's
// approximation with its error bound, and its conversion to double, the
// stated error bound of each approximation, the thresholds between the
// paths and the share of arguments each path takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "geometry/trigonometry.h"
#include "support/near_half_gap.h"
#include "support/same_bits.h"
#include "support/trigonometry_evaluations.h"
#include "trigonometry/accurate_path.h"
#include "trigonometry/evaluations.h"
#include "trigonometry/fast_path.h"
#include "trigonometry/paths.h"
#include "trigonometry/single.h"

namespace {

namespace paths = geometry::trigonometry_paths;
using geometry::trigonometry_evaluations::Evaluation;

// An argument with its sine and cosine to about 160 bits, each as three
// doubles (the first one the correctly rounded value), from mpmath. hard
// marks the values within 2^-68.8 of themselves of a rounding midpoint, which
// the fast path must hand on: 1 the sine, 2 the cosine. Most arguments of the
// table come from a search for values near a midpoint; the accurate path
// settles 3,195 of their values.
struct Reference {
    double x;
    double sine[3];
    double cosine[3];
    int hard;
};

const Reference kReferences[] = {
#include "data/trigonometry_references.inc"
};

// Relative error of hi + lo (or of hi alone, lo = 0) against v[0] + v[1] +
// v[2]: hi and v[0] lie within a few ulps of each other, so hi - v[0] is
// exact, and the rest is rounded to about 2^-105 of v[0].
double relativeError(double hi, double lo, const double (&v)[3])
{
    const double error = ((hi - v[0]) + (lo - v[1])) - v[2];
    return std::fabs(error / v[0]);
}

// e's single-precision sine and cosine of x, the rotation's values: the floats
// of the correctly rounded doubles, whichever way e took. Returns whether e's
// quick evaluation kept them.
bool expectSingleValuesRounded(const Evaluation& e, double x)
{
    float s = 0.0F;
    float c = 0.0F;
    const bool kept = e.sineCosineSingle(x, s, c);
    EXPECT_SAME_BITS(s, static_cast<double>(static_cast<float>(geometry::sine(x))));
    EXPECT_SAME_BITS(c, static_cast<double>(static_cast<float>(geometry::cosine(x))));
    return kept;
}

// Every level of the accurate path alone settles every argument of the table
// and gives the correctly rounded value, the hard ones included.
TEST(TrigonometryAccurate, EachLevelAloneGivesTheCorrectlyRoundedValues)
{
    for (const int words : {8, 16, 32}) {
        SCOPED_TRACE(words);
        for (const Reference& r : kReferences) {
            double s = 0.0;
            double c = 0.0;
            const bool sineSettled = paths::accurateSine(r.x, words, s);
            const bool cosineSettled = paths::accurateCosine(r.x, words, c);
            if (!sineSettled || !cosineSettled || testsupport::bitsOf(s) != testsupport::bitsOf(r.sine[0]) ||
                testsupport::bitsOf(c) != testsupport::bitsOf(r.cosine[0])) {
                ADD_FAILURE() << testsupport::describe(r.x) << ": settled " << sineSettled << cosineSettled << ", sine "
                              << testsupport::describe(s) << ", cosine " << testsupport::describe(c);
            }
        }
    }
}

// The exact |sin x| or |cos x| in a level's fixed point, floored (it is never
// an integer there), with the sign and the error bound accurate_path.cpp
// states for the level: errorUnits = 6 terms + 7 + reductionUnits.
struct ExactFixed {
    double x;
    int cosine;
    int words;
    int negative;
    std::uint32_t terms;
    std::uint32_t reductionUnits;
    std::uint32_t errorUnits;
    std::uint32_t limbs[33];
};

const ExactFixed kExactFixed[] = {
#include "data/accurate_approximations.inc"
};

// Each level's approximation before its rounding test, against the exact
// value from mpmath: the sign, the bound the rounding test uses (so a
// looser count fails too), and |approximation - exact| <= errorUnits, that
// is floor + 1 - errorUnits <= approximation <= floor + errorUnits, with the
// limbs above the level's 0 (paths.h).
TEST(TrigonometryAccurate, EachLevelsApproximationIsWithinItsStatedBound)
{
    for (const ExactFixed& e : kExactFixed) {
        SCOPED_TRACE(testing::Message() << testsupport::describe(e.x) << (e.cosine != 0 ? " cosine, " : " sine, ")
                                        << e.words << " words");
        paths::AccurateApproximation a{};
        ASSERT_TRUE(paths::accurateApproximation(e.x, e.cosine != 0, e.words, a));
        EXPECT_EQ(a.negative, e.negative != 0);
        EXPECT_EQ(a.terms, e.terms);
        EXPECT_EQ(a.reductionUnits, e.reductionUnits);
        EXPECT_EQ(a.errorUnits, e.errorUnits);
        // approximation - floor, limb by limb: within 2^31 of zero, its
        // limbs above the lowest are all 0 or all 1 bits.
        std::uint64_t borrow = 0;
        std::uint32_t difference[33] = {};
        for (int i = 0; i <= e.words; ++i) {
            const std::uint64_t value = std::uint64_t{a.limbs[i]} - e.limbs[i] - borrow;
            difference[i] = static_cast<std::uint32_t>(value);
            borrow = (value >> 32) != 0 ? 1 : 0;
        }
        const std::uint32_t fill = (difference[0] >> 31) != 0 ? 0xFFFFFFFFU : 0U;
        bool small = true;
        for (int i = 1; i <= e.words; ++i) {
            small = small && difference[i] == fill;
        }
        ASSERT_TRUE(small) << "the approximation is off by 2^31 units or more";
        for (int i = e.words + 1; i < 33; ++i) {
            EXPECT_EQ(a.limbs[i], 0U) << "limb " << i << ", above the level's";
        }
        const std::int64_t off =
            fill != 0 ? static_cast<std::int64_t>(difference[0]) - (std::int64_t{1} << 32) : difference[0];
        EXPECT_LE(off, std::int64_t{e.errorUnits});
        EXPECT_GE(off, 1 - std::int64_t{e.errorUnits});
    }
}

// The fixed-point product, floored, where every partial product carries:
// (1 - u)^2 = 1 - 2u + u^2 and (2 - u)^2 = 4 - 4u + u^2, u the last bit.
// The approximations above cannot see a carry lost at the lowest limbs,
// which moves a product by one unit, well inside their bounds.
TEST(TrigonometryAccurate, TheProductCarriesThroughEveryLimb)
{
    struct Case {
        std::uint32_t factorInteger;   // 1 - u: 0; 2 - u: 1
        std::uint32_t productInteger;  // 0 or 3
        std::uint32_t productLowest;   // the fraction's other limbs are all ones
    };
    const Case cases[] = {{0, 0, 0xFFFFFFFEU}, {1, 3, 0xFFFFFFFCU}};
    for (const int words : {8, 16, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << words << " words, " << c.factorInteger + 1 << " - u squared");
            std::vector<std::uint32_t> factor(words + 1, 0xFFFFFFFFU);
            factor[words] = c.factorInteger;
            std::vector<std::uint32_t> expected(words + 1, 0xFFFFFFFFU);
            expected[0] = c.productLowest;
            expected[words] = c.productInteger;
            std::vector<std::uint32_t> product(words + 1, 0);
            paths::fixedProduct(factor.data(), factor.data(), words, product.data());
            EXPECT_EQ(product, expected);
        }
    }
}

// The fixed-point sum, difference and comparison where a carry or a borrow
// runs through every limb ((1 - u) + u = 1, 1 - u), where two numbers differ
// in the lowest limb or the integer limb alone, and for equal numbers. The
// approximations above cannot see a unit lost or gained at the lowest limb,
// and no double's value comes near the comparison's one use in the rounding
// test (a value below its own error bound).
TEST(TrigonometryAccurate, TheSumDifferenceAndComparisonCarryThroughEveryLimb)
{
    for (const int words : {8, 16, 32}) {
        SCOPED_TRACE(testing::Message() << words << " words");
        const auto size = static_cast<std::size_t>(words) + 1;
        const std::vector<std::uint32_t> zero(size, 0);
        std::vector<std::uint32_t> unit(size, 0);  // u
        unit[0] = 1;
        std::vector<std::uint32_t> one(size, 0);
        one[size - 1] = 1;
        std::vector<std::uint32_t> oneLessUnit(size, 0xFFFFFFFFU);  // 1 - u
        oneLessUnit[size - 1] = 0;
        std::vector<std::uint32_t> oneLessTwoUnits = oneLessUnit;  // 1 - 2u
        oneLessTwoUnits[0] = 0xFFFFFFFEU;

        std::vector<std::uint32_t> out(size, 0xA5A5A5A5U);
        paths::fixedSum(oneLessUnit.data(), unit.data(), words, out.data());
        EXPECT_EQ(out, one);
        paths::fixedSum(zero.data(), zero.data(), words, out.data());
        EXPECT_EQ(out, zero);
        paths::fixedDifference(one.data(), unit.data(), words, out.data());
        EXPECT_EQ(out, oneLessUnit);
        paths::fixedDifference(one.data(), zero.data(), words, out.data());
        EXPECT_EQ(out, one);

        struct Order {
            const std::vector<std::uint32_t>& a;
            const std::vector<std::uint32_t>& b;
            bool less;
        } const orders[] = {
            {oneLessTwoUnits, oneLessUnit, true},  // the lowest limb alone differs
            {oneLessUnit, oneLessTwoUnits, false},
            {oneLessUnit, one, true},  // every limb differs, the integer limb first
            {one, oneLessUnit, false},
            {unit, zero, false},
            {oneLessUnit, oneLessUnit, false},  // equal: every limb compared
        };
        for (const Order& o : orders) {
            EXPECT_EQ(paths::fixedLess(o.a.data(), o.b.data(), words), o.less)
                << "limbs 0 and " << words << ": " << o.a[0] << ", " << o.a[size - 1] << " against " << o.b[0] << ", "
                << o.b[size - 1];
        }
    }
}

// Whether the fast path's hi + lo, with its stated error bound 2^-67.25 |hi|
// (fast_path.h, evaluateFast), may lie on either side of a midpoint
// between hi and a neighbour: then its rounding is not settled.
bool boundReachesAMidpoint(double hi, double lo)
{
    const double magnitude = std::fabs(hi);
    const double along = hi < 0 ? -lo : lo;  // lo in the direction of |hi|
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    const double halfUlp = std::ldexp(1.0, exponent - 54);
    const double halfGapBelow = fraction == 0.5 ? halfUlp / 2 : halfUlp;  // narrower below a power of two
    const double error = magnitude * 0x1.ae89f995ad3adp-68;               // 2^-67.25, rounded down
    return halfUlp - along <= error || halfGapBelow + along <= error;
}

// The public functions on the same table. The fast path hands on every
// value whose fast approximation its stated error bound cannot settle, and
// the hard values (within 2^-68.8 of themselves of a midpoint, which that
// bound never settles) are settled by the first accurate level (256 bits).
TEST(TrigonometryAccurate, ValuesTheFastBoundCannotSettleAreHandedOn)
{
    int unsettled = 0;
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(testsupport::describe(r.x));
        double s = 0.0;
        double c = 0.0;
        int sinePath = -1;
        int cosinePath = -1;
        paths::sineCosineTraced(r.x, s, c, sinePath, cosinePath);
        EXPECT_SAME_BITS(s, r.sine[0]);
        EXPECT_SAME_BITS(c, r.cosine[0]);
        EXPECT_SAME_BITS(geometry::sine(r.x), r.sine[0]);
        EXPECT_SAME_BITS(geometry::cosine(r.x), r.cosine[0]);
        EXPECT_TRUE(sinePath == paths::kFast || sinePath == paths::kAccurate) << sinePath;
        EXPECT_TRUE(cosinePath == paths::kFast || cosinePath == paths::kAccurate) << cosinePath;
        if ((r.hard & 1) != 0) {
            EXPECT_EQ(sinePath, paths::kAccurate);
        }
        if ((r.hard & 2) != 0) {
            EXPECT_EQ(cosinePath, paths::kAccurate);
        }
        double fast[4] = {0.0, 0.0, 0.0, 0.0};
        if (paths::fastSineCosine(r.x, fast[0], fast[1], fast[2], fast[3])) {
            if (boundReachesAMidpoint(fast[0], fast[1])) {
                ++unsettled;
                EXPECT_NE(sinePath, paths::kFast);
            }
            if (boundReachesAMidpoint(fast[2], fast[3])) {
                ++unsettled;
                EXPECT_NE(cosinePath, paths::kFast);
            }
        }
    }
    EXPECT_GE(unsettled, 3000);
    EXPECT_GE(
        std::count_if(std::begin(kReferences), std::end(kReferences), [](const Reference& r) { return r.hard != 0; }),
        1500);
}

// The accurate path's conversion to double, on fixed-point numbers at a
// rounding midpoint and one unit of the last bit either side of it, at
// several positions in the limbs and at powers of two.
TEST(TrigonometryAccurate, TheConversionToDoubleRoundsToNearestEven)
{
    const int kNothing = -1;  // nothing under the half bit
    const int kAllOnes = -2;  // every bit under the half bit set
    struct Conversion {
        int words;
        int lead;                // the leading bit's position, in units of the last bit
        std::uint64_t mantissa;  // the 53 bits from the leading one on
        int half;                // the bit after them
        int below;               // the one bit set under the half bit, kNothing or kAllOnes
        double expected;
    } const cases[] = {
        {8, 256, 0x10000000000004, 1, kNothing, 0x1.0000000000004p+0},   // tie, even: down
        {8, 256, 0x10000000000005, 1, kNothing, 0x1.0000000000006p+0},   // tie, odd: up
        {8, 256, 0x10000000000004, 1, 0, 0x1.0000000000005p+0},          // above by the last bit: up
        {8, 256, 0x10000000000004, 0, kAllOnes, 0x1.0000000000004p+0},   // below by the last bit: down
        {8, 256, 0x10000000000005, 0, kAllOnes, 0x1.0000000000005p+0},   // the same, odd: down
        {16, 511, 0x10000000000004, 1, kNothing, 0x1.0000000000004p-1},  // as above, below 1
        {16, 511, 0x10000000000005, 1, kNothing, 0x1.0000000000006p-1},
        {16, 511, 0x10000000000004, 1, 0, 0x1.0000000000005p-1},
        {16, 511, 0x10000000000004, 0, kAllOnes, 0x1.0000000000004p-1},
        {16, 511, 0x10000000000005, 0, kAllOnes, 0x1.0000000000005p-1},
        {32, 984, 0x10000000000004, 1, kNothing, 0x1.0000000000004p-40},  // and off the limbs' edges
        {32, 984, 0x10000000000005, 1, kNothing, 0x1.0000000000006p-40},
        {32, 984, 0x10000000000004, 1, 0, 0x1.0000000000005p-40},
        {32, 984, 0x10000000000004, 0, kAllOnes, 0x1.0000000000004p-40},
        {32, 984, 0x10000000000005, 0, kAllOnes, 0x1.0000000000005p-40},
        // Above the midpoint by one bit under the half bit: the highest one
        // (alone in its group of 32 in the second row), or the top bit of a
        // limb; and a tie with 31 bits in the last group under the half bit.
        {8, 255, 0x10000000000004, 1, 201, 0x1.0000000000005p-1},
        {8, 246, 0x10000000000004, 1, 192, 0x1.0000000000005p-10},
        {8, 256, 0x10000000000004, 1, 31, 0x1.0000000000005p+0},
        {16, 512, 0x10000000000004, 1, 447, 0x1.0000000000005p+0},
        {32, 1000, 0x10000000000004, 1, 927, 0x1.0000000000005p-24},
        {16, 500, 0x10000000000004, 1, kNothing, 0x1.0000000000004p-12},
        // Below a power of two: up to it, carrying into the exponent, or not.
        {8, 256, 0x1fffffffffffff, 1, kNothing, 0x1.0000000000000p+1},
        {16, 511, 0x1fffffffffffff, 1, 0, 0x1.0000000000000p+0},
        {32, 1023, 0x1fffffffffffff, 0, kAllOnes, 0x1.fffffffffffffp-1},
        // Above a power of two, where the midpoint is half as far.
        {8, 256, 0x10000000000000, 1, kNothing, 0x1.0000000000000p+0},
        {16, 480, 0x10000000000000, 0, kAllOnes, 0x1.0000000000000p-32},
        {32, 1000, 0x10000000000000, 1, 0, 0x1.0000000000001p-24},
        // The half bit at a limb's edge: bit 32 and bit 31, ties to odd and
        // to even.
        {8, 85, 0x10000000000005, 1, kNothing, 0x1.0000000000006p-171},
        {8, 85, 0x10000000000004, 1, kNothing, 0x1.0000000000004p-171},
        {8, 84, 0x10000000000004, 1, 0, 0x1.0000000000005p-172},
        // Everything in the lowest limbs, or in the lowest alone (no bit
        // under the last one of the 53).
        {16, 64, 0x10000000000004, 0, kAllOnes, 0x1.0000000000004p-448},
        {8, 31, 0x10000000200000, 0, kNothing, 0x1.00000002p-225},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.words << " words, lead " << c.lead << ", below " << c.below);
        std::vector<std::uint32_t> limbs(static_cast<std::size_t>(c.words) + 1, 0);
        const auto set = [&limbs](int bit) { limbs[static_cast<std::size_t>(bit / 32)] |= 1U << (bit % 32); };
        for (int i = 0; i < 53; ++i) {
            if (((c.mantissa >> i) & 1) != 0) {
                set(c.lead - 52 + i);
            }
        }
        if (c.half != 0) {
            set(c.lead - 53);
        }
        if (c.below >= 0) {
            set(c.below);
        } else if (c.below == kAllOnes) {
            for (int bit = 0; bit < c.lead - 53; ++bit) {
                set(bit);
            }
        }
        EXPECT_SAME_BITS(paths::nearestDoubleOfFixed(limbs.data(), c.words), c.expected);
    }
}

// Over the table's arguments, the sine and cosine (each hi + lo) that
// approximate(x, values) gives where it returns true, each within bound of
// the table's values relatively; at least least of them.
template <class Approximate>
void expectWithinBound(double bound, int least, Approximate approximate)
{
    int measured = 0;
    for (const Reference& r : kReferences) {
        double values[4] = {0.0, 0.0, 0.0, 0.0};
        if (!approximate(r.x, values)) {
            continue;
        }
        ++measured;
        EXPECT_LT(relativeError(values[0], values[1], r.sine), bound) << testsupport::describe(r.x);
        EXPECT_LT(relativeError(values[2], values[3], r.cosine), bound) << testsupport::describe(r.x);
    }
    EXPECT_GE(measured, least);
}

// Each evaluation's fast approximation before its rounding test, within its
// stated relative 2^-67.25 (fast_path.h, evaluateFast) of the table's values.
TEST(TrigonometryBounds, TheFastApproximationIsWithinItsBound)
{
    const double bound = 0x1.ae89f995ad3adp-68;  // 2^-67.25, rounded down
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        SCOPED_TRACE(e.name);
        expectWithinBound(bound, 2000,
                          [&e](double x, double(&v)[4]) { return e.fastSineCosine(x, v[0], v[1], v[2], v[3]); });
    }
}

// Each evaluation's reduction against the exact remainder (mpmath): the
// steps of pi/512 nearest |x| modulo a turn, high the remainder's nearest
// double and high + low within its stated relative 2^-89.9 (paths.h,
// fastReduction), and the reduction each takes: none below pi/1024 (high is
// |x| and low +0); Cody and Waite's from the first step to the last argument
// below 2^20, where the steps must be the nearest, odd ones included;
// Payne and Hanek's from 2^20. The three after 0x1p+0 lie 2^-47.5 k from
// the k-th multiple, near the least remainder Cody and Waite's keeps, where
// the low parts of pi/512 and of its products count most.
// 0x1.4bf4c8e82ff66p+85 lies 2^-23.5 steps from a multiple of pi/512, with
// the fewest fraction bits the words of 2/pi give (183): one word fewer
// would miss the bound by far.
TEST(TrigonometryBounds, TheFastReductionIsWithinItsBound)
{
    const paths::Reducer none = paths::kWithinFirstStep;
    const paths::Reducer codyWaite = paths::kCodyWaite;
    const paths::Reducer payneHanek = paths::kPayneHanek;
    struct Remainder {
        double x;
        double r[3];
        unsigned steps;
        paths::Reducer used;
    } const cases[] = {
        {0x1.8ffffffffffffp-9, {0x1.8ffffffffffffp-9, 0.0, 0.0}, 0, none},
        {0x1.9p-9, {0x1.9p-9, 0.0, 0.0}, 0, codyWaite},
        {0x1.8f5c28f5c28f6p-1,
         {0x1.82cc70210dfa8p-11, -0x1.6cf35719a7699p-66, -0x1.2f0d6092d8f2ap-121},
         127,
         codyWaite},
        {0x1p+0, {-0x1.460d4ed16ce9ep-13, -0x1.94a50bed30c26p-67, -0x1.64b471debdc08p-121}, 163, codyWaite},
        {0x1.2f01d97fe9242p+9, {0x1.10d30b1fd012fp-31, -0x1.6d026f334454ap-88, 0x1.ccab031066d00p-143}, 461, codyWaite},
        {0x1.71e22bd5b9d36p+19,
         {-0x1.4d0686cfe3c77p-21, -0x1.94c9ea9cb9a7fp-75, 0x1.9a30171f55af1p-132},
         277,
         codyWaite},
        {0x1.fd545e889153ap+19,
         {0x1.ca92f78dc9959p-21, 0x1.1b0f342c8355ap-75, -0x1.0aa1c4d0fb301p-131},
         643,
         codyWaite},
        {0x1.fffffffffffffp+19,
         {-0x1.54a76bd1830eep-11, -0x1.c66f1d081359ap-65, 0x1.003e2932b2f19p-119},
         55,
         codyWaite},
        {0x1p+20, {-0x1.54a767d1830eep-11, -0x1.c66f1d081359ap-65, 0x1.003e2932b2f19p-119}, 55, payneHanek},
        {0x1.4bf4c8e82ff66p+85,
         {-0x1.229abf0bca46ap-31, -0x1.91b73466aea5bp-86, -0x1.c3ff0c0a845a7p-141},
         56,
         payneHanek},
        {0x1.7e43c8800759cp+996,
         {0x1.0e9d86dbd9c4cp-11, 0x1.ca0bdbc7fbe34p-66, 0x1.700ccae9c5f84p-120},
         668,
         payneHanek},
    };
    const double bound = std::ldexp(1.0717734625362931, -90);  // 2^-89.9
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        for (const Remainder& c : cases) {
            SCOPED_TRACE(std::string(e.name) + " " + testsupport::describe(c.x));
            double high = 0.0;
            double low = 0.0;
            unsigned steps = 0;
            auto used = static_cast<paths::Reducer>(3);  // none of the three
            ASSERT_TRUE(e.fastReduction(c.x, high, low, steps, used));
            EXPECT_EQ(used, c.used);
            EXPECT_EQ(steps, c.steps);
            EXPECT_SAME_BITS(high, c.r[0]);
            if (c.used == none) {
                EXPECT_SAME_BITS(low, 0.0);
            }
            EXPECT_LT(relativeError(high, low, c.r), bound);
        }
    }
}

// Each evaluation's series of the fast path for reduced arguments up to
// pi/1024, against mpmath, within the bounds fast_path.h's remainderSeries
// states: cos r - 1 within 2^-81.9 (the first dropped term, r^8/8!, is below
// 2^-82.1; the rest is rounding near 2^-90), sin r - r within 5 * 2^-53 of
// itself (its rounding) and 2^-85 |r| (the first dropped term, r^9/9!, is
// below 2^-85.3 |r|). A wrong coefficient or sign in the series, or in the
// terms of rLow, is larger than that.
TEST(TrigonometryBounds, TheFastSeriesAreWithinTheirBounds)
{
    struct SeriesReference {
        double rHigh;
        double rLow;
        double cosMinusOne[3];
        double sinMinusR[3];
    } const references[] = {
#include "data/fast_series_references.inc"
    };
    const double cosineBound = std::ldexp(1.0717734625362931, -82);  // 2^-81.9
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        SCOPED_TRACE(e.name);
        for (const SeriesReference& s : references) {
            SCOPED_TRACE(testsupport::describe(s.rHigh));
            double cosHead = 0.0;
            double cosRest = 0.0;
            double sinTail = 0.0;
            e.fastSeries(s.rHigh, s.rLow, cosHead, cosRest, sinTail);
            const double cosError = ((cosHead - s.cosMinusOne[0]) + (cosRest - s.cosMinusOne[1])) - s.cosMinusOne[2];
            EXPECT_LT(std::fabs(cosError), cosineBound);
            const double sinError = ((sinTail - s.sinMinusR[0]) - s.sinMinusR[1]) - s.sinMinusR[2];
            EXPECT_LT(std::fabs(sinError),
                      5 * std::ldexp(std::fabs(sinTail), -53) + std::ldexp(std::fabs(s.rHigh), -85));
        }
    }
}

// Each evaluation's plain-double values of the rotation within their stated
// relative 2^-48.3 (quick_single.h) of the table's values.
TEST(TrigonometryBounds, TheQuickSinglePrecisionValuesAreWithinTheirBound)
{
    const double bound = std::ldexp(1.6245047927124710, -49);  // 2^-48.3
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        SCOPED_TRACE(e.name);
        expectWithinBound(bound, 1000, [&e](double x, double(&v)[4]) {
            return e.quickSineCosine(x, v[0], v[2]);  // no low parts
        });
    }
}

// Arguments on both sides of each threshold, with the path each takes and
// whether the accurate path reduces them.
TEST(TrigonometryPaths, EachSideOfEachThreshold)
{
    const int kNone = -1;  // no fast reduction: the argument is settled directly
    const int kDeclined = -2;
    struct Edge {
        double x;
        int reduction;  // the fast path's reduction, kNone or kDeclined
        int path;       // of both the sine and the cosine
        bool quick;     // the rotation's plain-double evaluation applies
    } const edges[] = {
        // The accurate path reduces from 0.78 on; below, r is |x| itself.
        {0x1.8f5c28f5c28f5p-1, paths::kCodyWaite, paths::kFast, true},
        {0x1.8f5c28f5c28f6p-1, paths::kCodyWaite, paths::kFast, true},
        // 2^-27: below it the values are the argument and 1.
        {0x1.fffffffffffffp-28, kNone, paths::kDirect, false},
        {-0x1.fffffffffffffp-28, kNone, paths::kDirect, false},
        {0x1p-27, paths::kWithinFirstStep, paths::kFast, true},
        {-0x1p-27, paths::kWithinFirstStep, paths::kFast, true},
        // pi/1024 < 0x1.9p-9: below it nothing to reduce.
        {0x1.8ffffffffffffp-9, paths::kWithinFirstStep, paths::kFast, true},
        {0x1.9p-9, paths::kCodyWaite, paths::kFast, true},
        // Cody and Waite up to 2^20 (the rotation's quick path too), then
        // Payne and Hanek.
        {0x1.fffffffffffffp+19, paths::kCodyWaite, paths::kFast, true},
        {-0x1.fffffffffffffp+19, paths::kCodyWaite, paths::kFast, true},
        {0x1p20, paths::kPayneHanek, paths::kFast, false},
        {-0x1p20, paths::kPayneHanek, paths::kFast, false},
        // Cody and Waite keeps |r| >= k * 2^-49: 5000 steps of pi/512 and
        // |r| = k * 2^-49 * 1.0155 (kept) or * 0.9844 (on to Payne and Hanek).
        {0x1.eadfb4c5d42f7p+4, paths::kCodyWaite, paths::kFast, true},
        {0x1.eadfb4c5d2f21p+4, paths::kCodyWaite, paths::kFast, true},
        {0x1.eadfb4c5d42a9p+4, paths::kPayneHanek, paths::kFast, true},
        {0x1.eadfb4c5d2f6fp+4, paths::kPayneHanek, paths::kFast, true},
        // Payne and Hanek keeps fractions of at least 2^-40 steps: 100 steps
        // and 1.1347 * 2^-40 or -1.1333 * 2^-40 (kept), 0.8760 * 2^-40 or
        // -0.8747 * 2^-40 (on to the accurate path).
        {0x1.3a28c59d54374p-1, paths::kPayneHanek, paths::kFast, true},
        {0x1.3a28c59d54302p-1, paths::kPayneHanek, paths::kFast, true},
        {0x1.3a28c59d54367p-1, kDeclined, paths::kAccurate, true},
        {0x1.3a28c59d5430fp-1, kDeclined, paths::kAccurate, true},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(testsupport::describe(e.x));
        double high = 0.0;
        double low = 0.0;
        unsigned steps = 0;
        // None of the three: each reduction must say it was the one.
        auto used = static_cast<paths::Reducer>(3);
        if (e.reduction != kNone) {
            const bool kept = paths::fastReduction(e.x, high, low, steps, used);
            EXPECT_EQ(kept, e.reduction != kDeclined);
            EXPECT_EQ(used, e.reduction == kDeclined ? paths::kPayneHanek : e.reduction);
            for (const bool cosine : {false, true}) {
                paths::AccurateApproximation a{};
                ASSERT_TRUE(paths::accurateApproximation(e.x, cosine, 8, a));
                EXPECT_EQ(a.reductionUnits, std::fabs(e.x) < 0.78 ? 0U : 3U);
            }
        }
        double s = 0.0;
        double c = 0.0;
        int sinePath = -1;
        int cosinePath = -1;
        paths::sineCosineTraced(e.x, s, c, sinePath, cosinePath);
        EXPECT_EQ(sinePath, e.path);
        EXPECT_EQ(cosinePath, e.path);
        EXPECT_EQ(paths::quickSineCosine(e.x, s, c), e.quick);
        float single = 0.0F;
        float singleCosine = 0.0F;
        EXPECT_EQ(geometry::trigonometry::sineCosineSingle(e.x, single, singleCosine), e.quick);
    }
}

// The rotation's quick evaluation keeps a value only more than 2^-47 of
// itself inside its float's rounding interval (single.cpp,
// quickSingle): values found by search 2^-46.2 and 2^-46.6 inside (kept),
// 2^-47.25 and 2^-47.76 inside (handed on), the float of the correctly
// rounded double either way, in each evaluation.
TEST(TrigonometryPaths, TheQuickEvaluationKeepsValuesBeyondItsMargin)
{
    struct Margin {
        double x;
        bool kept;
    } const cases[] = {
        {-0x1.293764bb40ad8p+9, true},    // the cosine 2^-46.22 inside
        {0x1.0866ec7baa993p+12, true},    // the sine 2^-46.60 inside
        {-0x1.cb89f0b739028p+10, false},  // the cosine 2^-47.25 inside
        {0x1.abfefd7cdde8p+5, false},     // the sine 2^-47.76 inside
    };
    for (const Margin& m : cases) {
        for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
            SCOPED_TRACE(testing::Message() << e.name << " " << testsupport::describe(m.x));
            EXPECT_EQ(expectSingleValuesRounded(e, m.x), m.kept);
        }
    }
}

// The rotation's quick reduction keeps a remainder only where its bound
// holds (quick_single.h): the plain one from |r| >= k * 2^-89 on, the fused
// one, which leaves out the last of pi/512's three pieces, from k * 2^-64.
// Here 5001 and 5117 steps of pi/512 with |r| = 0.63 and 1.42 k * 2^-64
// (mpmath): the fused evaluation hands the first on and keeps the second,
// the plain one keeps both; and 9,206,271 steps with |r| = 0.45 k * 2^-89,
// the smallest |r| / k of any double below 2^16 (a convergent of the
// continued fraction of 2^-37 / (pi/512)), which both hand on. The
// rotation's values are the doubles' either way.
TEST(TrigonometryPaths, TheQuickReductionKeepsTheRemaindersItsBoundAllows)
{
    struct NearAStep {
        double x;
        bool plainKeeps;
        bool fusedKeeps;
    } const cases[] = {
        {0x1.eaf8d6c127d4fp+4, true, false},
        {0x1.f65c3ca356b96p+4, true, true},
        {0x1.b951f1572eba5p+15, false, false},
    };
    for (const Evaluation& e : testsupport::trigonometryEvaluations()) {
        const bool fused = std::string(e.name) == "fused";
        for (const NearAStep& n : cases) {
            SCOPED_TRACE(testing::Message() << e.name << " " << testsupport::describe(n.x));
            double s = 0.0;
            double c = 0.0;
            EXPECT_EQ(e.quickSineCosine(n.x, s, c), fused ? n.fusedKeeps : n.plainKeeps);
            expectSingleValuesRounded(e, n.x);
        }
    }
}

// The fast path's rounding test (fast_path.h, roundingIsSettled) at its
// edges: |lo| plus the error allowed, 2^-67 |hi|, exactly half the gap from
// hi to a neighbour is not settled; the next double of lo towards zero is.
// Below a power of two the gap is half the one above; above it the quick
// first test settles what the margin alone, which takes the smaller gap for
// both sides, would not. Every sum here is exact.
TEST(TrigonometryPaths, TheFastRoundingTestAtItsEdges)
{
    struct Edge {
        double hi;
        double lo;
        bool settled;
    } const edges[] = {
        {1.5, 0x1.fff4p-54, false},  // 2^-53 - 1.5 * 2^-67
        {1.5, 0x1.fff3fffffffffp-54, true},  {-1.5, -0x1.fff4p-54, false},
        {-1.5, 0x1.fff3fffffffffp-54, true}, {1.0, -0x1.fffp-55, false},  // 2^-54 - 2^-67
        {1.0, -0x1.ffeffffffffffp-55, true}, {1.0, 0x1.fffp-55, true},
    };
    for (const Edge& e : edges) {
        EXPECT_EQ(geometry::trigonometry::roundingIsSettled(e.hi, e.lo), e.settled)
            << testsupport::describe(e.hi) << " + " << testsupport::describe(e.lo);
    }
}

// Its first, quick test (roundingIsClearlySettled), hi + lo e == hi with e =
// 1 + 1.125 2^-13 for the bound 2^-67, at its edges: the largest |lo| it
// settles lies 1.5 times the allowed error, 2^-67 |hi|, below half the gap
// from hi = 1.5 to a neighbour, and 1.125 times it below the smaller half
// gap under a power of two; the next double of lo is not settled.
TEST(TrigonometryPaths, TheQuickRoundingTestAtItsEdges)
{
    struct Edge {
        double hi;
        double lo;
        bool settled;
    } const edges[] = {
        {1.5, 0x1.ffee00a1fa4e4p-54, true},   {1.5, 0x1.ffee00a1fa4e5p-54, false},
        {-1.5, -0x1.ffee00a1fa4e4p-54, true}, {-1.5, -0x1.ffee00a1fa4e5p-54, false},
        {-1.5, 0x1.ffee00a1fa4e4p-54, true},  {-1.5, 0x1.ffee00a1fa4e5p-54, false},
        {1.0, -0x1.ffee00a1fa4e4p-55, true},  {1.0, -0x1.ffee00a1fa4e5p-55, false},
        {1.0, 0x1.ffee00a1fa4e4p-54, true},   {1.0, 0x1.ffee00a1fa4e5p-54, false},
    };
    for (const Edge& e : edges) {
        EXPECT_EQ(geometry::trigonometry::roundingIsClearlySettled(e.hi, e.lo, geometry::trigonometry::kFastErrorBound),
                  e.settled)
            << testsupport::describe(e.hi) << " + " << testsupport::describe(e.lo);
    }
}

// What the rounding test and its quick first step promise, for both bounds
// the fast paths use: a settled hi + lo leaves more than the bound, 2^-B
// |hi|, between |lo| and half the gap from hi to its neighbour on lo's side
// (the smaller one below a power of two). Checked exactly (g - |lo| is
// exact by Sterbenz's lemma) on values of lo crowded near that half gap, in
// binades from 2^-900 up and at powers of two, where the test must both
// settle and decline.
TEST(TrigonometryPaths, TheRoundingTestLeavesTheBoundItIsGiven)
{
    std::mt19937_64 generator(67);
    for (const int b : {67, 69}) {
        const double bound = std::ldexp(1.0, -b);
        int quickSettled = 0;
        int settled = 0;
        int declined = 0;
        for (int i = 0; i < 200000; ++i) {
            const testsupport::NearHalfGap sum = testsupport::nearHalfGap(generator, i, b);
            const double hi = sum.hi;
            const double lo = sum.lo;
            const double g = sum.g;
            const bool quick = geometry::trigonometry::roundingIsClearlySettled(hi, lo, bound);
            const bool either = geometry::trigonometry::roundingIsSettledWithin(hi, lo, bound);
            if (quick || either) {
                ASSERT_GT(g - std::fabs(lo), bound * std::fabs(hi))
                    << b << ": " << testsupport::describe(hi) << " + " << testsupport::describe(lo);
            }
            ASSERT_TRUE(either || !quick);
            quickSettled += quick ? 1 : 0;
            settled += either ? 1 : 0;
            declined += either ? 0 : 1;
        }
        // Both settle and decline here, and the margin settles some that
        // the quick test declines.
        EXPECT_GT(quickSettled, 10000) << b;
        EXPECT_GT(settled, quickSettled + 10000) << b;
        EXPECT_GT(declined, 10000) << b;
    }
}

// On random arguments of ordinary size the fast path settles all but about
// 1 value in 5,000 to 12,000 (1 in 10,000 on this sample), and the
// rotation's quick evaluation all but about 1 argument in 5 million: a fault
// that hands every value on costs only speed, and only this test sees it.
TEST(TrigonometryPaths, RandomOrdinaryArgumentsTakeTheFastPaths)
{
    std::mt19937_64 generator(28);
    std::uniform_real_distribution<double> turns(-6283.2, 6283.2);  // 1000 turns
    std::uniform_real_distribution<double> large(-1e9, 1e9);        // Payne and Hanek from 2^20
    const int count = 100000;
    int handedOn = 0;
    int beyondFirstLevel = 0;
    int quickDeclined = 0;
    for (int i = 0; i < count; ++i) {
        const double x = i % 2 == 0 ? turns(generator) : large(generator);
        double s = 0.0;
        double c = 0.0;
        int sinePath = 0;
        int cosinePath = 0;
        paths::sineCosineTraced(x, s, c, sinePath, cosinePath);
        for (const int path : {sinePath, cosinePath}) {
            handedOn += path != paths::kFast ? 1 : 0;
            beyondFirstLevel += path > paths::kAccurate ? 1 : 0;
        }
        if (i % 2 == 0) {
            float single = 0.0F;
            float singleCosine = 0.0F;
            quickDeclined += geometry::trigonometry::sineCosineSingle(x, single, singleCosine) ? 0 : 1;
        }
    }
    // 200,000 values: 20 handed on; at most 1 in 5,000 allowed.
    EXPECT_LE(handedOn, 2 * count / 5000);
    EXPECT_EQ(beyondFirstLevel, 0);
    // 50,000 quick evaluations: about 0.01 declined expected.
    EXPECT_LE(quickDeclined, 1);
}

}  // namespace
