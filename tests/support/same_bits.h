// Bit-exact comparison of doubles for GoogleTest.
//
// EXPECT_SAME_BITS(actual, expected) passes only when both doubles have the
// same bit pattern, so 0.0 and -0.0 differ and no tolerance hides a wrong last
// bit. Any NaN matches any NaN: its sign and payload are the hardware's.
#ifndef GEOMETRY_TESTS_SAME_BITS_H
#define GEOMETRY_TESTS_SAME_BITS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace testsupport {

inline std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::string describe(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

inline ::testing::AssertionResult sameBits(const char* actualExpr, const char* expectedExpr, double actual,
                                           double expected)
{
    if (std::isnan(actual) && std::isnan(expected)) {
        return ::testing::AssertionSuccess();
    }
    if (bitsOf(actual) == bitsOf(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actualExpr << " is " << describe(actual) << "\n"
                                         << expectedExpr << " is " << describe(expected);
}

}  // namespace testsupport

#define EXPECT_SAME_BITS(actual, expected) EXPECT_PRED_FORMAT2(::testsupport::sameBits, actual, expected)

#endif  // GEOMETRY_TESTS_SAME_BITS_H
