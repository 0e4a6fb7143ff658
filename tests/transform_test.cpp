#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/matrix_elements.h"
#include "support/same_bits.h"

using geometry::Matrix4;
using geometry::RotationMatrix;
using geometry::ScaleMatrix;
using geometry::TranslationMatrix;
using testsupport::Elements;
using testsupport::expectElements;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Block = double[3][3];

// Row 3 and column 3 of every transformation are those of the identity.
void expectBlock(const Matrix4& matrix, const Block& block)
{
    Elements expected = {{0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            expected[r][c] = block[r][c];
        }
    }
    expectElements(matrix, expected);
}

TEST(TransformationMatrix, TranslationAndScaleOverwriteTheIdentity)
{
    const Elements translation = {
        {1.0, 0.0, 0.0, 2.0}, {0.0, 1.0, 0.0, 3.0}, {0.0, 0.0, 1.0, -1.5}, {0.0, 0.0, 0.0, 1.0}};
    expectElements(TranslationMatrix(2.0, 3.0, -1.5), translation);
    const Elements scale = {{2.0, 0.0, 0.0, 0.0}, {0.0, -0.0, 0.0, 0.0}, {0.0, 0.0, kInf, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    expectElements(ScaleMatrix(2.0, -0.0, kInf), scale);
}

TEST(TransformationMatrix, DegreesBecomeRadiansWithTheShortPi)
{
    EXPECT_SAME_BITS(geometry::PI, 3.14159);
}

struct RotationCase {
    const char* name;
    double angle, ax, ay, az;
    Block block;
};

// c and s below are the sine and cosine after rounding to single precision.
const double kCos90 = 1.326794858869107e-06;  // the double cosine is 1.3267948966775328e-06
const double kSin180 = 2.6535897177382139e-06;
const double kCos30 = 0.86602562665939331;  // the double cosine is 0.86602562491683677

const RotationCase kRotations[] = {
    {"30 degrees about (2, 3, -1.5)",
     30.0,
     2.0,
     3.0,
     -1.5,
     {{0.90116644589627382, 0.24476639993860605, 0.35775472773891048},
      {-0.13934394222796476, 0.94509246994237428, -0.29560698308587102},
      {-0.41046595659423113, 0.21654013980289005, 0.88579233748013864}}},
    {"0 degrees: the identity, with the signed zeros of IEEE rules",
     0.0,
     2.0,
     3.0,
     -1.5,
     {{1.0, 0.0, 0.0}, {0.0, 1.0, -0.0}, {-0.0, 0.0, 1.0}}},
    {"90 about z", 90.0, 0.0, 0.0, 1.0, {{kCos90, -1.0, 0.0}, {1.0, kCos90, 0.0}, {0.0, 0.0, 1.0}}},
    {"90 about x", 90.0, 1.0, 0.0, 0.0, {{1.0, 0.0, 0.0}, {0.0, kCos90, -1.0}, {0.0, 1.0, kCos90}}},
    {"90 about y", 90.0, 0.0, 1.0, 0.0, {{kCos90, 0.0, 1.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, kCos90}}},
    {"-90 about z", -90.0, 0.0, 0.0, 1.0, {{kCos90, 1.0, 0.0}, {-1.0, kCos90, 0.0}, {0.0, 0.0, 1.0}}},
    {"180 about z", 180.0, 0.0, 0.0, 1.0, {{-1.0, -kSin180, 0.0}, {kSin180, -1.0, 0.0}, {0.0, 0.0, 1.0}}},
    {"long axis is normalized", 90.0, 0.0, 0.0, 1e6, {{kCos90, -1.0, 0.0}, {1.0, kCos90, 0.0}, {0.0, 0.0, 1.0}}},
    // A zero axis stays zero: a uniform scale by c, not a rotation.
    {"zero axis, 30", 30.0, 0.0, 0.0, 0.0, {{kCos30, 0.0, 0.0}, {0.0, kCos30, 0.0}, {0.0, 0.0, kCos30}}},
    {"zero axis, 0", 0.0, 0.0, 0.0, 0.0, {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}},
    // Every other grouping of (x*y)*t, (x*z)*t, (y*z)*t and of the diagonal
    // x*x + (1 - x*x)*c (such as c + x*x*t) changes some element here.
    {"30 about (-0.906, 0.129, 0.892)",
     30.0,
     -0.906,
     0.129,
     0.892,
     {{0.93336273271172443, -0.3585855271851392, -0.015824922820958105},
      {0.3394100598987137, 0.86739076754236732, 0.36391491620545885},
      {-0.11676823081851084, -0.34503575856805097, 0.93129775306469476}}},
    // angle * (PI / 180) and (angle * PI) / 180 give other radians here, and
    // other single-precision sines and cosines.
    {"260640.25 about (2, 3, -1.5)",
     260640.25,
     2.0,
     3.0,
     -1.5,
     {{0.99999991205872085, 0.00020013836527370548, 0.00040015947550850857},
      {-0.00020004456124258357, 0.99999995114373386, -0.00026682379418919679},
      {-0.00040020637752406952, 0.00026675344116585531, 0.99999989837896641}}},
    // (angle / 180) * PI and angle / (180 / PI) are one unit in the last
    // place apart here, and their single-precision cosines differ. With x that
    // small, x*x + (1 - x*x)*c and x*x + (c - x*x*c) round apart at m[0][0].
    {"89.999986 about (0.002, 2, 3)",
     89.999986,
     0.002,
     2.0,
     3.0,
     {{1.8788324582189740e-06, -0.83174247460054562, 0.55516164848114213},
      {0.83235785805972562, 0.30769330073074147, 0.46098289427413253},
      {-0.55423857329237203, 0.46209229449590605, 0.69230796271825756}}},
    {"NaN axis", 30.0, kNaN, 0.0, 1.0, {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}}},
    {"NaN angle", kNaN, 0.0, 0.0, 1.0, {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}}},
    {"infinite angle", -kInf, 0.0, 0.0, 1.0, {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}}},
};

TEST(RotationMatrix, MatchesTheAxisAngleFormulaToTheBit)
{
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.name);
        expectBlock(RotationMatrix(c.angle, c.ax, c.ay, c.az), c.block);
    }
}

TEST(RotationMatrix, HugeFiniteAnglesGiveFiniteElements)
{
    // Dividing by 180 first keeps the radians finite; angle * PI would
    // overflow to infinity and make every element NaN.
    for (const double angle : {1e308, -std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(angle);
        const RotationMatrix rotation(angle, 2.0, 3.0, -1.5);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_TRUE(std::isfinite(rotation.m[r][c])) << r << ", " << c;
            }
        }
    }
}

TEST(RotationMatrix, TranslationTimesRotationKeepsBothParts)
{
    const TranslationMatrix translation(2.0, 3.0, -1.5);
    const RotationMatrix rotation(30.0, 2.0, 3.0, -1.5);
    Matrix4 product;
    product.multiply(translation, rotation);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_SAME_BITS(product.m[r][c], rotation.m[r][c]);
        }
        EXPECT_SAME_BITS(product.m[r][3], translation.m[r][3]);
    }

    // The other way round, column 3 holds the rotated offsets. The offsets
    // lie on the axis, so they come back only up to rounding.
    product.multiply(rotation, translation);
    EXPECT_SAME_BITS(product.m[0][3], 2.0);
    EXPECT_SAME_BITS(product.m[1][3], 3.0);
    EXPECT_SAME_BITS(product.m[2][3], -1.5000000000000002);
}

}  // namespace
