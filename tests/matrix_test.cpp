#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/capture_stdout.h"
#include "support/matrix_elements.h"
#include "support/same_bits.h"

using geometry::Matrix4;
using testsupport::Elements;
using testsupport::expectElements;

namespace {

Matrix4 matrixOf(const Elements& elements)
{
    Matrix4 matrix;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            matrix.m[r][c] = elements[r][c];
        }
    }
    return matrix;
}

const Elements kIdentity = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

// Two general affine matrices and their products, summed left to right.
const Elements kA = {{0.1, -2.5, 3.25, 7.0}, {1e-3, 0.7, -0.3, 2.0}, {5.5, -0.0, 1.1, -4.0}, {0.0, 0.0, 0.0, 1.0}};
const Elements kB = {{1.3, 0.2, -0.9, 0.5}, {-1.7, 2.9, 0.4, -3.0}, {0.6, -0.8, 1.9, 1.5}, {0.0, 0.0, 0.0, 1.0}};
const Elements kAB = {{6.33, -9.83, 5.085, 19.425},
                      {-1.3686999999999998, 2.2702, -0.2909, -0.54949999999999921},
                      {7.8100000000000005, 0.21999999999999997, -2.8600000000000003, 0.40000000000000036},
                      {0.0, 0.0, 0.0, 1.0}};
const Elements kBA = {{-4.8198, -3.11, 3.1750000000000007, 13.6},
                      {2.0329, 6.2799999999999994, -5.9549999999999992, -10.700000000000001},
                      {10.5092, -2.06, 4.2799999999999994, -3.5},
                      {0.0, 0.0, 0.0, 1.0}};
const Elements kAA = {{17.8825, -2.0, 4.65, -10.3},
                      {-1.6492, 0.48749999999999993, -0.53675000000000006, 4.6069999999999993},
                      {6.6000000000000005, -13.75, 19.085, 30.1},
                      {0.0, 0.0, 0.0, 1.0}};

TEST(Matrix4Identity, HasOnesOnTheDiagonalAndPositiveZerosElsewhere)
{
    expectElements(Matrix4(), kIdentity);
}

TEST(Matrix4Print, WritesFourRowsEachEndedByALineEnd)
{
    EXPECT_EQ(testsupport::captureStdout([] { Matrix4().print(); }),
              "    1.0000     0.0000     0.0000     0.0000\n"
              "    0.0000     1.0000     0.0000     0.0000\n"
              "    0.0000     0.0000     1.0000     0.0000\n"
              "    0.0000     0.0000     0.0000     1.0000\n");
    Matrix4 wide;
    wide.m[0][0] = 123456.0;
    wide.m[2][3] = -1.5;
    EXPECT_EQ(testsupport::captureStdout([&] { wide.print(); }),
              "123456.0000     0.0000     0.0000     0.0000\n"
              "    0.0000     1.0000     0.0000     0.0000\n"
              "    0.0000     0.0000     1.0000    -1.5000\n"
              "    0.0000     0.0000     0.0000     1.0000\n");
}

TEST(Matrix4Multiply, RowsOfTheLeftOperandTimesColumnsOfTheRight)
{
    Matrix4 product;
    product.multiply(matrixOf(kA), matrixOf(kB));
    expectElements(product, kAB);
    product.multiply(matrixOf(kB), matrixOf(kA));
    expectElements(product, kBA);
}

TEST(Matrix4Multiply, ReceiverMayBeEitherOperandOrBoth)
{
    Matrix4 p = matrixOf(kA);
    p.multiply(p, matrixOf(kB));
    expectElements(p, kAB);

    p = matrixOf(kA);
    p.multiply(matrixOf(kB), p);
    expectElements(p, kBA);

    p = matrixOf(kA);
    p.multiply(p, p);
    expectElements(p, kAA);
}

TEST(Matrix4Multiply, IdentityOnEitherSideTurnsNegativeZeroPositive)
{
    Elements withNegativeZero = {
        {1.5, -0.0, 2.0, -0.0}, {0.0, -3.0, -0.0, 4.0}, {-0.0, 0.25, 1.0, 0.0}, {-0.0, -0.0, -0.0, 1.0}};
    Elements expected = {{1.5, 0.0, 2.0, 0.0}, {0.0, -3.0, 0.0, 4.0}, {0.0, 0.25, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    Matrix4 product;
    product.multiply(Matrix4(), matrixOf(withNegativeZero));
    expectElements(product, expected);
    product.multiply(matrixOf(withNegativeZero), Matrix4());
    expectElements(product, expected);

    // All four terms negative zeros: the +0.0 start keeps the sum positive.
    const Elements negativeZeros = {
        {-0.0, -0.0, -0.0, -0.0}, {-0.0, -0.0, -0.0, -0.0}, {-0.0, -0.0, -0.0, -0.0}, {-0.0, -0.0, -0.0, -0.0}};
    const Elements zeros = {};
    product.multiply(matrixOf(negativeZeros), Matrix4());
    expectElements(product, zeros);
    EXPECT_EQ(testsupport::captureStdout([&] { product.print(); }).find('-'), std::string::npos);
}

TEST(Matrix4Multiply, SumsEachElementLeftToRightWithRoundedProducts)
{
    const double near1 = 1.0 + 0x1p-30;
    // Row 0 with column 0: (((0 + 1e16) + 1) + -1e16) + 1 is 1, where the
    // pairwise (1e16 + 1) + (-1e16 + 1) is 0.
    // Row 1 with column 1: near1^2 rounds to 1 + 2^-29 before the sum, so the
    // two terms cancel exactly; a fused multiply-add would leave -2^-60.
    Matrix4 a;
    Matrix4 b;
    a.m[0][0] = 1e16;
    a.m[0][1] = 1.0;
    a.m[0][2] = -1e16;
    a.m[0][3] = 1.0;
    b.m[0][0] = b.m[1][0] = b.m[2][0] = b.m[3][0] = 1.0;
    a.m[1][0] = near1;
    a.m[1][1] = near1;
    b.m[0][1] = near1;
    b.m[1][1] = -near1;
    b.m[2][1] = b.m[3][1] = 0.0;
    Matrix4 product;
    product.multiply(a, b);
    EXPECT_SAME_BITS(product.m[0][0], 1.0);
    EXPECT_SAME_BITS(product.m[1][1], 0.0);
}

TEST(Matrix4Multiply, NaNReachesItsRowAndColumn)
{
    Matrix4 a;
    a.m[1][2] = std::numeric_limits<double>::quiet_NaN();
    Matrix4 product;
    product.multiply(a, Matrix4());
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(std::isnan(product.m[1][c])) << c;
        EXPECT_FALSE(std::isnan(product.m[0][c])) << c;
    }
}

}  // namespace
