#include "geometry/rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

#include "geometry/transform.h"
#include "support/matrix_elements.h"
#include "support/same_bits.h"

using geometry::Matrix4;
using geometry::Vector;
using testsupport::Elements;
using testsupport::expectElements;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Block = double[3][3];

const Block kIdentity = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
const Block kNaNBlock = {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}};

// The block as given, and row 3 and column 3 as given in around.
void expectBlock(const Matrix4& matrix, const Block& block, const Matrix4& around = Matrix4())
{
    // With the default around, the rest must be that of the identity; passing the input matrix
    // instead demands that its row 3 and column 3 come through unchanged.
    Elements expected;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            expected[r][c] = (r < 3 && c < 3) ? block[r][c] : around.m[r][c];
        }
    }
    expectElements(matrix, expected);
}

TEST(Radians, OneMultiplicationByTheRoundedConstant)
{
    // Hexadecimal literals state the constants exactly, with no decimal rounding in between. The
    // conversions below are a single product with them, so a constant off by one bit would shift
    // their results.
    EXPECT_SAME_BITS(geometry::RADIANS_PER_DEGREE, 0x1.1df46a2529d39p-6);
    EXPECT_SAME_BITS(geometry::DEGREES_PER_RADIAN, 0x1.ca5dc1a63c1f8p+5);
    // (degrees * pi) / 180 rounds twice, and differently for these.
    EXPECT_SAME_BITS(geometry::radians(3.0), 0.052359877559829890);  // not 0.052359877559829883
    EXPECT_SAME_BITS(geometry::radians(19.0), 0.33161255787892263);  // not 0.33161255787892258
    EXPECT_SAME_BITS(geometry::radians(180.0), 3.1415926535897931);
    EXPECT_SAME_BITS(geometry::degrees(0.1), 5.7295779513082330);  // not 5.7295779513082321
    EXPECT_SAME_BITS(geometry::degrees(1.1), 63.025357464390559);  // not 63.025357464390567
    EXPECT_SAME_BITS(geometry::degrees(3.1415926535897931), 180.0);
    // Zero keeps its sign, and infinity and NaN pass through, as one multiplication by a positive
    // constant does by itself.
    EXPECT_SAME_BITS(geometry::radians(-0.0), -0.0);
    EXPECT_SAME_BITS(geometry::degrees(-kInf), -kInf);
    EXPECT_SAME_BITS(geometry::radians(kNaN), kNaN);
}

// One call of rotation() and the block it must give. The axis need not have unit length; the name
// labels a failure in the trace.
struct RotationCase {
    const char* name;
    double radians, ax, ay, az;
    Block block;
};

// Expected bits from tests/data/rotation_orders.py, which computes the
// stated order with Python's doubles and mpmath's sine and cosine.
const RotationCase kRotations[] = {
    // The quarter turn that RotationMatrix(90, 0, 0, 1) misses by 1.3e-6:
    // x goes to (cos(pi/2 rounded), 1).
    {"quarter turn about z",
     1.5707963267948966,
     0.0,
     0.0,
     1.0,
     {{6.123233995736766e-17, -1.0, 0.0}, {1.0, 6.123233995736766e-17, 0.0}, {0.0, 0.0, 1.0}}},
    {"half a radian about (1, -2, 1)",
     0.5,
     1.0,
     -2.0,
     1.0,
     {{0.89798546824197734, -0.23653046924309176, -0.37104640672816080},
      {0.15491884383667356, 0.95919418729679096, -0.23653046924309176},
      {0.41185221943136985, 0.15491884383667356, 0.89798546824197734}}},
    // Here each (x*y)*t rounds differently from x*(y*t), and the diagonal's
    // xx + (1 - xx)*c from xx*t + c.
    {"groupings that round differently",
     -2.61,
     -5.0,
     2.0,
     -1.0,
     {{0.68966652715165622, -0.71321505154008680, 0.12523726116154579},
      {-0.52811883985328878, -0.61373405881138843, -0.58687391835633285},
      {0.49542968453514202, 0.33860714007765780, -0.79993414252039474}}},
    // Scaled by 2^-600 and 2^600 before the length: squares that would
    // overflow or underflow. The same direction, the same bits.
    {"huge axis",
     0.5,
     1e300,
     -2e300,
     1e300,
     {{0.89798546824197734, -0.23653046924309171, -0.37104640672816075},
      {0.15491884383667356, 0.95919418729679085, -0.23653046924309171},
      {0.41185221943136979, 0.15491884383667356, 0.89798546824197734}}},
    {"tiny axis",
     0.5,
     1e-300,
     -2e-300,
     1e-300,
     {{0.89798546824197734, -0.23653046924309171, -0.37104640672816075},
      {0.15491884383667356, 0.95919418729679085, -0.23653046924309171},
      {0.41185221943136979, 0.15491884383667356, 0.89798546824197734}}},
};

TEST(Rotation, RodriguesOnTheCorrectlyRoundedSineAndCosine)
{
    // In the third case the squared axis length is 30, so xx = 25/30 = 0.8333, and with cos(-2.61)
    // = -0.8620 the first element is 0.8333 + 0.1667*(-0.8620) = 0.6897. For the huge axis, 1e300
    // squared would be 1e600, past the largest double of about 1.8e308; for the tiny one, 1e-600
    // would vanish to 0.
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.name);
        expectBlock(geometry::rotation(c.radians, Vector(c.ax, c.ay, c.az)), c.block);
    }
}

TEST(Rotation, ZeroAxisTurnsNothingAndNonFiniteInputsGiveNaN)
{
    const struct {
        const char* name;
        double radians, ax, ay, az;
        // Chooses the expected block: the identity when true, NaN in all nine elements when false.
        // A zero axis earns the identity with a finite angle, but not with an infinite one.
        bool identity;
    } cases[] = {
        {"zero axis", 1.0, 0.0, 0.0, 0.0, true},
        {"negative zeros", -3.0, -0.0, 0.0, -0.0, true},
        {"zero axis, infinite angle", kInf, 0.0, 0.0, 0.0, false},
        {"infinite axis component", 1.0, 1.0, kInf, 0.0, false},
        {"NaN axis component", 1.0, kNaN, 1.0, 0.0, false},
        {"NaN angle", kNaN, 1.0, 0.0, 0.0, false},
        {"infinite angle", -kInf, 1.0, 0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectBlock(geometry::rotation(c.radians, Vector(c.ax, c.ay, c.az)), c.identity ? kIdentity : kNaNBlock);
    }
}

TEST(Rotation, TheAxisWeightIsNotRead)
{
    Vector axis(1.0, -2.0, 1.0);
    // NaN would spread into the block if w entered the length or a product, so unchanged bits show
    // that it is left out.
    axis.w = kNaN;
    // Index 1 is the case of half a radian about (1, -2, 1), the axis and angle used here;
    // reordering the table breaks this line.
    expectBlock(geometry::rotation(0.5, axis), kRotations[1].block);
}

// A matrix with a rotation block scaled by 1.0000001 and a translation.
Matrix4 stretched()
{
    // The half-radian rotation times 1.0000001: 0.897985468 becomes 0.897985558. The error is
    // small, as drift would be, but far above rounding.
    const Block block = {{0.89798555804052427, -0.23653049289613870, -0.37104644383280150},
                         {0.15491885932855795, 0.95919428321620970, -0.23653049289613870},
                         {0.41185226061659180, 0.15491885932855795, 0.89798555804052427}};
    Matrix4 m = geometry::TranslationMatrix(2.0, 3.0, -1.5);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.m[r][c] = block[r][c];
        }
    }
    return m;
}

TEST(Orthonormalized, GramSchmidtOnTheColumnsKeepsTheRest)
{
    const Matrix4 m = stretched();
    const Block expected = {{0.89798546824197734, -0.23653046924309173, -0.37104640672816075},
                            {0.15491884383667356, 0.95919418729679096, -0.23653046924309179},
                            {0.41185221943136985, 0.15491884383667356, 0.89798546824197734}};
    expectBlock(geometry::orthonormalized(m), expected, m);

    Matrix4 projective = m;
    projective.m[3][0] = 0.5;
    projective.m[3][3] = 2.0;
    expectBlock(geometry::orthonormalized(projective), expected, projective);

    // Columns so small or so large that only normalize's rescaled path takes
    // them (sums of squares below 2^-900 or above the largest double): the
    // directions, and so the block, are those of the columns scaled back.
    for (const int k : {-600, 600}) {
        Matrix4 scaled = m;
        for (int r = 0; r < 3; ++r) {
            scaled.m[r][0] = std::ldexp(m.m[r][0], k);
            scaled.m[r][1] = std::ldexp(m.m[r][1], -k);
        }
        expectBlock(geometry::orthonormalized(scaled), expected, scaled);
    }
}

TEST(Orthonormalized, DropsScalesAndReflectionsAndRefusesADegenerateBlock)
{
    expectBlock(geometry::orthonormalized(geometry::ScaleMatrix(2.0, 0.5, 3.0)), kIdentity);
    // A reflection: the third column is a x b, never the one given.
    expectBlock(geometry::orthonormalized(geometry::ScaleMatrix(1.0, 1.0, -1.0)), kIdentity);
    // The second column along the first, a zero first column, a NaN.
    Matrix4 parallel;
    parallel.m[0][1] = 2.0;
    parallel.m[1][1] = 0.0;
    expectBlock(geometry::orthonormalized(parallel), kNaNBlock);
    expectBlock(geometry::orthonormalized(geometry::ScaleMatrix(0.0, 1.0, 1.0)), kNaNBlock);
    Matrix4 notANumber;
    notANumber.m[2][0] = kNaN;
    expectBlock(geometry::orthonormalized(notANumber), kNaNBlock);
    // An infinite element in the first or second column: its length is
    // infinite, and the block is refused, whatever the rest holds.
    for (const int column : {0, 1}) {
        Matrix4 infinite = stretched();
        infinite.m[1][column] = std::numeric_limits<double>::infinity();
        expectBlock(geometry::orthonormalized(infinite), kNaNBlock, infinite);
    }
}

}  // namespace
