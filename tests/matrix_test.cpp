#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "geometry/transform.h"
#include "support/capture_stdout.h"
#include "support/matrix_elements.h"
#include "support/same_bits.h"

using geometry::Matrix4;
using testsupport::Elements;
using testsupport::expectElements;
using testsupport::matrixOf;

namespace {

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

TEST(Matrix4Transpose, SwapsRowsAndColumnsAlsoInPlace)
{
    const Elements transposed = {
        {0.1, 1e-3, 5.5, 0.0}, {-2.5, 0.7, -0.0, 0.0}, {3.25, -0.3, 1.1, 0.0}, {7.0, 2.0, -4.0, 1.0}};
    Matrix4 t;
    t.transpose(matrixOf(kA));
    expectElements(t, transposed);
    t = matrixOf(kA);
    t.transpose(t);
    expectElements(t, transposed);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Column 0's largest element is not on the diagonal, so rows are swapped.
const Elements kGeneral = {
    {0.5, 2.0, -1.0, 3.0}, {-3.7, -1.5, 0.25, -2.0}, {2.9, 0.75, 5.0, 1.0}, {1.0, -2.5, 0.5, 6.1}};

const double kBig = 0x1.7e43c8800759bp+996;
const Elements kTie = {{2.0, 0.3, -1.1, 0.7}, {1.0, 2.9, 0.6, -0.4}, {-2.0, 0.8, 3.3, 1.3}, {0.5, -0.9, 0.2, 2.7}};
const Elements kNegativeW = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, -2.0}};

// Rows (k, k) and (1, 1 + e) in the upper left: after elimination the
// second pivot is exactly e, against terms of magnitude about 2 (row 0 is
// divided by its pivot k first, and so is the bound on its terms).
Matrix4 nearlySingular(double e, double k)
{
    Matrix4 m;
    m.m[0][0] = k;
    m.m[0][1] = k;
    m.m[1][0] = 1.0;
    m.m[1][1] = 1.0 + e;
    return m;
}

// The third pivot is 2^-50 after 2^-50 - 1 + 1 has cancelled: the element it
// comes from was 2^-50 itself, but the terms that met there are about 1.
const Elements kCancelling = {
    {1.0, 0.0, 1.0, 0.0}, {0.0, 1.0, 1.0, 0.0}, {1.0, -1.0, 0x1p-50, 0.0}, {0.0, 0.0, 0.0, 1.0}};

// Column 0 takes its pivot from row 1 and column 2 from row 3. Row 3 meets
// rows 0 and 1 in column 2 as (1 - x) + x, an exact pivot of 1, against terms
// of (1 + x) + x. With x = 2^47 - 0.5 those come to 2^48, so that the pivot
// is exactly 2^-48 of them; with x = 2^47 - 1 they come to 2^48 - 1.
Matrix4 atTheLimit(double x)
{
    return matrixOf({{0.0, 1.0, x, 0.0}, {1.0, 0.0, x, 0.0}, {0.0, 0.0, 0.5, 1.0}, {1.0, -1.0, 1.0, 0.0}});
}
const double kJustAbove = 0x1p47 - 1.0;

struct InverseCase {
    const char* name;
    Matrix4 matrix;
    Elements inverse;
};

TEST(Matrix4Invert, GaussJordanWithPartialPivotingToTheBit)
{
    const InverseCase cases[] = {
        {"identity",
         Matrix4(),
         {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        {"translation: exactly -t",
         geometry::TranslationMatrix(2.0, 3.0, -1.5),
         {{1.0, 0.0, 0.0, -2.0}, {0.0, 1.0, 0.0, -3.0}, {0.0, 0.0, 1.0, 1.5}, {0.0, 0.0, 0.0, 1.0}}},
        {"translation by 0.1: exact for any offset",
         geometry::TranslationMatrix(0.1, -1e300, 0x1p-1074),
         {{1.0, 0.0, 0.0, -0.1}, {0.0, 1.0, 0.0, 1e300}, {0.0, 0.0, 1.0, -0x1p-1074}, {0.0, 0.0, 0.0, 1.0}}},
        // Powers of two divide exactly; the negative scale's zeros come out
        // positive.
        {"scale by powers of two",
         geometry::ScaleMatrix(2.0, -0.25, 0x1p-600),
         {{0.5, 0.0, 0.0, 0.0}, {0.0, -4.0, 0.0, 0.0}, {0.0, 0.0, 0x1p600, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        // Column 0's pivot, 1, comes from row 1 and is judged against its own
        // magnitude; the 2^60 in row 0 of column 1 is another element's.
        {"a swap beside a large element",
         matrixOf({{0.0, 0x1p60, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}),
         {{0.0, 1.0, 0.0, 0.0}, {0x1p-60, 0.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        {"scale by 3: correctly rounded thirds",
         geometry::ScaleMatrix(3.0, 3.0, 3.0),
         {{1.0 / 3.0, 0.0, 0.0, 0.0}, {0.0, 1.0 / 3.0, 0.0, 0.0}, {0.0, 0.0, 1.0 / 3.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        // Not the transpose: c and s are single precision, so c^2 + s^2 != 1.
        {"the report's rotation",
         geometry::RotationMatrix(30.0, 2.0, 3.0, -1.5),
         {{0.90116644679021207, -0.13934394297346425, -0.41046595689331244, 0.0},
          {0.24476639973057146, 0.94509247043900668, 0.21654014051877524, 0.0},
          {0.35775472851475881, -0.29560698308660566, 0.88579233851313377, 0.0},
          {0.0, 0.0, 0.0, 1.0}}},
        // Partial pivoting: without it 12 elements differ. Dividing by the
        // pivot, not multiplying by its reciprocal: that gives
        // 0.063773881579570493 at [1][1] and 0.065281842895437259 at [3][1].
        {"general",
         matrixOf(kGeneral),
         {{-0.21980998929650569, -0.32038494690877395, -0.028719464256959641, 0.0077671374309719321},
          {0.32757617951559581, 0.063773881579570535, 0.077618330444337094, -0.15291788620196459},
          {0.045034241709527974, 0.16320081839106587, 0.20100593901849906, -0.0015913159614674259},
          {0.16659562577552969, 0.065281842895437273, 0.020043003419434893, 0.10012029590899187}}},
        // |2| and |-2| tie in column 0: the first of them is the pivot.
        {"a tie for the pivot",
         matrixOf(kTie),
         {{2.088874007461972, -0.8082847029560889, 0.90988233043145494, -1.0993973022098915},
          {-1.253228738161293, 0.88108676934851216, -0.62374437960394125, 0.75576389553238255},
          {1.9434612073089061, -0.90452501674160501, 1.1886539749354252, -1.210178896010714},
          {-0.94853152205108537, 0.51037979527408373, -0.46445996364679981, 0.91552664306897491}}},
        // Row 3 is divided last, by -2, and nothing is subtracted from it
        // afterwards: its zeros would be -0.0 but for the final + 0.0.
        {"negative last pivot",
         matrixOf(kNegativeW),
         {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, -0.5}}},
        // The determinant, about 1e-900, underflows; the inverse does not.
        // 1 / 1e-300 rounds to 9.999999999999999e299, just below 1e300.
        // A pivot of 2^-45 against terms of about 2 is well above the
        // working-precision limit (2^-48 of them): inverted, and exactly.
        {"nearly singular, pivot 2^-45",
         nearlySingular(0x1p-45, 1.0),
         {{0x1p45 + 1.0, -0x1p45, 0.0, 0.0}, {-0x1p45, 0x1p45, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        {"nearly singular, pivot 2^-45 after a first pivot of 1024",
         nearlySingular(0x1p-45, 1024.0),
         {{0x1p35 + 0x1p-10, -0x1p45, 0.0, 0.0},
          {-0x1p35, 0x1p45, 0.0, 0.0},
          {0.0, 0.0, 1.0, 0.0},
          {0.0, 0.0, 0.0, 1.0}}},
        {"tiny determinant",
         geometry::ScaleMatrix(1e-300, 1e-300, 1e-300),
         {{kBig, 0.0, 0.0, 0.0}, {0.0, kBig, 0.0, 0.0}, {0.0, 0.0, kBig, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        // The pivot is just above 2^-48 of its bound, after row exchanges
        // that carry the bounds along with the rows.
        {"just above the working-precision limit",
         atTheLimit(kJustAbove),
         {{-kJustAbove, kJustAbove + 1.0, 0.0, -kJustAbove},
          {1.0 - kJustAbove, kJustAbove, 0.0, -kJustAbove},
          {1.0, -1.0, 0.0, 1.0},
          {-0.5, 0.5, 1.0, -0.5}}},
        // Every pivot is -2, so every zero of the inverse is -0.0 until the
        // final + 0.0, in every row and every column.
        {"negative pivots",
         matrixOf({{0.0, 0.0, 0.0, -2.0}, {0.0, 0.0, -2.0, 0.0}, {0.0, -2.0, 0.0, 0.0}, {-2.0, 0.0, 0.0, 0.0}}),
         {{0.0, 0.0, 0.0, -0.5}, {0.0, 0.0, -0.5, 0.0}, {0.0, -0.5, 0.0, 0.0}, {-0.5, 0.0, 0.0, 0.0}}},
    };
    for (const InverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 inverse = matrixOf(kA);
        EXPECT_TRUE(inverse.invert(c.matrix));
        expectElements(inverse, c.inverse);

        Matrix4 inPlace = c.matrix;  // the receiver may be the operand
        EXPECT_TRUE(inPlace.invert(inPlace));
        expectElements(inPlace, c.inverse);
    }
}

TEST(Matrix4Invert, RefusesAndLeavesTheReceiverAloneWhenThereIsNoFiniteInverse)
{
    Matrix4 singular = matrixOf(kGeneral);
    for (int c = 0; c < 4; ++c) {
        singular.m[3][c] = 2.0 * singular.m[0][c];  // row 3 is twice row 0
    }
    Matrix4 withNaN;
    withNaN.m[2][1] = kNaN;
    Matrix4 withInf;
    withInf.m[0][3] = kInf;
    Matrix4 lastOverflows;
    lastOverflows.m[3][3] = 0x1p-1074;
    struct {
        const char* name;
        Matrix4 matrix;
    } const cases[] = {
        {"all zeros", matrixOf({})},
        {"a zero scale", geometry::ScaleMatrix(1.0, 0.0, 1.0)},
        // Elimination leaves about 1e-16 where the exact pivot is 0.
        {"row 3 twice row 0", singular},
        {"NaN", withNaN},
        {"infinity", withInf},
        {"1 / 2^-1074 overflows", geometry::ScaleMatrix(0x1p-1074, 1.0, 1.0)},
        // A pivot of 2^-50 against terms of about 2: below 2^-48 of them.
        {"singular to working precision, pivot 2^-50", nearlySingular(0x1p-50, 1.0)},
        {"singular to working precision after cancellation", matrixOf(kCancelling)},
        // A pivot of exactly 2^-48 of its bound counts as rounding error too.
        {"exactly at the working-precision limit", atTheLimit(0x1p47 - 0.5)},
        // 1 / 2^-1074 overflows at [3][3], and 0 * inf makes the rest of
        // column 3 NaN: only the last column is not finite, and the other
        // twelve elements must not reach the receiver either.
        {"1 / 2^-1074 overflows in the last column only", lastOverflows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 receiver = matrixOf(kA);
        EXPECT_FALSE(receiver.invert(c.matrix));
        expectElements(receiver, kA);
    }
}

// The largest |(A * inverse(A) - I)[r][c]|, in units of 2^-52.
double residualUlps(const Matrix4& a, const Matrix4& inverse)
{
    Matrix4 product;
    product.multiply(a, inverse);
    double largest = 0.0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            largest = std::max(largest, std::fabs(product.m[r][c] - (r == c ? 1.0 : 0.0)));
        }
    }
    return largest / 0x1p-52;
}

TEST(Matrix4Invert, LeavesAResidualOfAFewUnitsInTheLastPlace)
{
    // Measured over 100,000 of each: rotations at most 2.25, diagonally
    // dominant matrices at most 3.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    double worstRotation = 0.0;
    double worstDominant = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const double angle = 360.0 * uniform(random);
        const double ax = uniform(random);
        const double ay = uniform(random);
        const double az = uniform(random);
        const geometry::RotationMatrix rotation(angle, ax, ay, az);
        Matrix4 inverse;
        ASSERT_TRUE(inverse.invert(rotation));
        worstRotation = std::max(worstRotation, residualUlps(rotation, inverse));

        Matrix4 dominant;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                dominant.m[r][c] = uniform(random) + (r == c ? 4.0 : 0.0);
            }
        }
        ASSERT_TRUE(inverse.invert(dominant));
        worstDominant = std::max(worstDominant, residualUlps(dominant, inverse));
    }
    EXPECT_LE(worstRotation, 3.0);
    EXPECT_LE(worstDominant, 4.0);
}

}  // namespace
