// The double-double building blocks (src/double_double.h) against products
// and sums whose exact errors Python's fractions computed
// (data/make_double_double_cases.py): each must give the rounded result and
// its error bit for bit, whichever operand comes first.
#include <gtest/gtest.h>

#include <cstdint>

#include "double_double.h"
#include "support/same_bits.h"

namespace {

struct Case {
    double a;
    double b;
    double product;
    double productError;
    double sum;
    double sumError;
};

const Case kCases[] = {
#include "data/double_double_cases.inc"
};

// Significant bits of a normal double's significand: from the leading one
// to the last one.
int significantBits(double value)
{
    const std::uint64_t significand =
        (testsupport::bitsOf(value) & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    int trailing = 0;
    while (((significand >> trailing) & 1) == 0) {
        ++trailing;
    }
    return 53 - trailing;
}

// Veltkamp's halves: at most 26 significant bits in the high one and 27 in
// the low one, which is what makes every product of halves exact (at most
// 54 bits, and then the error of Dekker's product below is wrong); the two
// add up to the operand.
TEST(DoubleDouble, SplitHalvesAreNarrowAndAddUp)
{
    for (const Case& c : kCases) {
        for (const double a : {c.a, c.b}) {
            const geometry::detail::Split s = geometry::detail::split(a);
            EXPECT_LE(significantBits(s.high), 26) << testsupport::describe(a);
            if (s.low != 0.0) {
                EXPECT_LE(significantBits(s.low), 27) << testsupport::describe(a);
            }
            EXPECT_SAME_BITS(s.high + s.low, a);
            EXPECT_SAME_BITS(a - s.high, s.low);
        }
    }
}

TEST(DoubleDouble, ExactProductGivesTheRoundedProductAndItsError)
{
    for (const Case& c : kCases) {
        for (const bool swapped : {false, true}) {
            const double a = swapped ? c.b : c.a;
            const double b = swapped ? c.a : c.b;
            double product = 0.0;
            double error = 0.0;
            geometry::detail::exactProduct(geometry::detail::split(a), geometry::detail::split(b), product, error);
            EXPECT_SAME_BITS(product, c.product) << testsupport::describe(a) << " * " << testsupport::describe(b);
            EXPECT_SAME_BITS(error, c.productError) << testsupport::describe(a) << " * " << testsupport::describe(b);
        }
    }
}

// TwoSum for any order of magnitudes; Fast2Sum with the larger first.
TEST(DoubleDouble, TwoSumsGiveTheRoundedSumAndItsError)
{
    for (const Case& c : kCases) {
        for (const bool swapped : {false, true}) {
            const double a = swapped ? c.b : c.a;
            const double b = swapped ? c.a : c.b;
            double sum = 0.0;
            double error = 0.0;
            geometry::detail::twoSum(a, b, sum, error);
            EXPECT_SAME_BITS(sum, c.sum) << testsupport::describe(a) << " + " << testsupport::describe(b);
            EXPECT_SAME_BITS(error, c.sumError) << testsupport::describe(a) << " + " << testsupport::describe(b);
        }
        const bool aLarger = (testsupport::bitsOf(c.a) << 1) >= (testsupport::bitsOf(c.b) << 1);
        double sum = 0.0;
        double error = 0.0;
        geometry::detail::fastTwoSum(aLarger ? c.a : c.b, aLarger ? c.b : c.a, sum, error);
        EXPECT_SAME_BITS(sum, c.sum);
        EXPECT_SAME_BITS(error, c.sumError);
    }
}

}  // namespace
