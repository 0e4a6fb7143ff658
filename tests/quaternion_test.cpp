#include "geometry/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/rotation.h"
#include "geometry/transform.h"
#include "support/matrix_elements.h"
#include "support/same_bits.h"

using geometry::Matrix4;
using geometry::Point;
using geometry::Quaternion;
using geometry::Vector;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Block = double[3][3];

// By bits rather than with ==, under which 0.0 equals -0.0 and NaN differs from itself; the tests
// below expect signed zeros and NaN as results.
void expectQuaternion(const Quaternion& q, const Quaternion& expected)
{
    EXPECT_SAME_BITS(q.w, expected.w);
    EXPECT_SAME_BITS(q.x, expected.x);
    EXPECT_SAME_BITS(q.y, expected.y);
    EXPECT_SAME_BITS(q.z, expected.z);
}

// The block is the upper-left 3x3; row 3 and column 3 must be those of the identity, even where
// the block itself is NaN.
void expectBlock(const Matrix4& matrix, const Block& block)
{
    testsupport::Elements expected = {
        {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            expected[r][c] = block[r][c];
        }
    }
    testsupport::expectElements(matrix, expected);
}

// Expected bits from tests/data/rotation_orders.py, which computes the
// stated orders with Python's doubles and mpmath's sine and cosine.

// Half a radian about (1, -2, 1).
const Quaternion kHalfRadian(0.96891242171064473, 0.10100224341965022, -0.20200448683930045, 0.10100224341965022);

TEST(Quaternion, DefaultIsTheIdentity)
{
    expectQuaternion(Quaternion(), Quaternion(1.0, 0.0, 0.0, 0.0));
}

TEST(Quaternion, FromAxisAngleTakesTheHalfAngle)
{
    expectQuaternion(Quaternion::fromAxisAngle(0.5, Vector(1.0, -2.0, 1.0)), kHalfRadian);
    // Only the axis's direction counts.
    expectQuaternion(Quaternion::fromAxisAngle(1.5707963267948966, Vector(0.0, 0.0, 2.0)),
                     Quaternion(0.70710678118654757, 0.0, 0.0, 0.70710678118654746));
    expectQuaternion(Quaternion::fromAxisAngle(2.0, Vector(0.0, -0.0, 0.0)), Quaternion());
    // A huge axis is scaled by 2^-600 before its length is taken: its third
    // component becomes 2.5 * 2^-1074 and rounds to 2 * 2^-1074 (ties to
    // even), then divides by sqrt(2) and meets sin(pi/6), rounding to +0.
    // Normalizing without that scaling first would round only once, to
    // 2^-1074.
    const Quaternion huge = Quaternion::fromAxisAngle(1.0471975511965976, Vector(0x1p600, 0x1p600, 0x1.4p-473));
    EXPECT_SAME_BITS(huge.z, 0.0);
    // A largest component of exactly 2^500 is still taken as it is: scaled
    // by 2^-600, the third component would round on the subnormal grid.
    expectQuaternion(Quaternion::fromAxisAngle(1.0, Vector(0x1p500, 0.0, 0x1.0000000000001p-450)),
                     Quaternion::fromAxisAngle(1.0, Vector(1.0, 0.0, 0x1.0000000000001p-950)));
    for (const Quaternion& q : {Quaternion::fromAxisAngle(kInf, Vector(0.0, 0.0, 0.0)),
                                Quaternion::fromAxisAngle(1.0, Vector(kNaN, 1.0, 0.0)),
                                Quaternion::fromAxisAngle(kNaN, Vector(1.0, 0.0, 0.0))}) {
        expectQuaternion(q, Quaternion(kNaN, kNaN, kNaN, kNaN));
    }
}

// dot adds its four products left to right: the other groupings of these
// give 0 and 2.
TEST(QuaternionArithmetic, DotAddsItsProductsLeftToRight)
{
    const Quaternion q(1e16, 1.0, -1e16, 1.0), r(1.0, 1.0, 1.0, 1.0);
    EXPECT_SAME_BITS(geometry::dot(q, r), 1.0);
    EXPECT_SAME_BITS(geometry::dot(Quaternion(-0.0, 0.0, -0.0, 0.0), Quaternion(1.0, -1.0, 1.0, 1.0)), 0.0);
    EXPECT_SAME_BITS(geometry::dot(Quaternion(-0.0, 0.0, -0.0, -0.0), Quaternion(1.0, -1.0, 1.0, 1.0)), -0.0);
}

// +, -, unary - and the scalar product: one rounding per component (w, x, y,
// z in turn), signed zeros and a subnormal kept; the compound forms and
// s * q give the same bits.
TEST(QuaternionArithmetic, ComponentwiseOperatorsRoundEachComponentOnce)
{
    const double tiny = 0x1p-1074;
    const Quaternion q(0.5, -0.0, tiny, -2.0), r(0.25, -0.0, -tiny, 3.0);
    expectQuaternion(q + r, Quaternion(0.75, -0.0, 0.0, 1.0));
    expectQuaternion(q - r, Quaternion(0.25, 0.0, 0x1p-1073, -5.0));
    expectQuaternion(-q, Quaternion(-0.5, 0.0, -tiny, 2.0));
    expectQuaternion(q * 0.1, Quaternion(0x1.999999999999ap-5, -0.0, 0.0, -0x1.999999999999ap-3));
    expectQuaternion(0.1 * q, q * 0.1);
    Quaternion sum = q, difference = q, scaled = q;
    expectQuaternion(sum += r, q + r);
    expectQuaternion(difference -= r, q - r);
    expectQuaternion(scaled *= 0.1, q * 0.1);
    expectQuaternion(sum, q + r);
}

TEST(Quaternion, ProductAddsItsTermsLeftToRight)
{
    // For each component ((p0 + p1) + p2) + p3 rounds differently from
    // (p0 + p1) + (p2 + p3).
    const struct {
        Quaternion q, r, product;
    } cases[] = {
        {Quaternion(0.65, 0.83, -0.24, 1.0), Quaternion(0.51, 0.78, -0.7, 0.56),
         Quaternion(-1.0439000000000001, 1.4959, -0.26219999999999999, 0.48020000000000007)},
        {Quaternion(0.07, -0.04, -0.76, -0.59), Quaternion(0.95, 0.71, -0.52, 0.66),
         Quaternion(0.089100000000000013, -0.79670000000000007, -1.1509, 0.04610000000000003)},
    };
    for (const auto& c : cases) {
        // The x of the first case is 0.65*0.78 + 0.83*0.51 - 0.24*0.56 + 1.0*0.7 = 1.4959. With
        // the operands swapped the last two terms change sign and x would be 0.3647, so the cases
        // pin the operand order too.
        expectQuaternion(c.q * c.r, c.product);
    }
    // The identity changes no bit, -0.0 included.
    const Quaternion signedZeros(-0.0, 0.5, -0.0, 2.0);
    expectQuaternion(Quaternion() * signedZeros, Quaternion(0.0, 0.5, 0.0, 2.0));
}

TEST(Quaternion, ConjugateNegatesTheVectorPart)
{
    // A sign flip, not a subtraction from zero: 0.0 - 0.0 is 0.0, while the x expected here is
    // -0.0.
    expectQuaternion(geometry::conjugate(Quaternion(-1.0, 0.0, -0.0, kInf)), Quaternion(-1.0, -0.0, 0.0, -kInf));
}

TEST(Quaternion, RotatesPointsAndVectorsInTheCrossForm)
{
    // (v + w*t) + a x t rounds differently from v + (w*t + a x t) in every
    // component here.
    const Quaternion q(-0.95, -0.09, 0.54, 0.39);
    Vector v(7.2, 3.7, 5.3);
    v.w = 5.0;  // not read
    // With a the vector part of q, t = 2(a x v) = (2.838, 6.57, -8.442), and x becomes 7.2 -
    // 0.95*2.838 - 7.12098 = -2.61708. The squared norm of q is 1.3543 and is not divided out, so
    // the bare formula is what these numbers pin.
    const Vector turned = geometry::rotate(q, v);
    EXPECT_SAME_BITS(turned.x, -2.6170800000000014);
    EXPECT_SAME_BITS(turned.y, -2.1944599999999999);
    EXPECT_SAME_BITS(turned.z, 11.19608);
    EXPECT_SAME_BITS(turned.w, 0.0);
    // A point takes the same formula as a vector; the results differ in w alone, 1 for the point
    // and 0 for the vector.
    const Point p = q * Point(7.2, 3.7, 5.3);
    EXPECT_SAME_BITS(p.x, turned.x);
    EXPECT_SAME_BITS(p.y, turned.y);
    EXPECT_SAME_BITS(p.z, turned.z);
    EXPECT_SAME_BITS(p.w, 1.0);
    const Vector viaOperator = q * v;
    EXPECT_SAME_BITS(viaOperator.x, turned.x);
    EXPECT_SAME_BITS(viaOperator.z, turned.z);
}

TEST(Quaternion, ToMatrixIsTheRotationOfAnyNonzeroNorm)
{
    const Block halfRadian = {{0.89798546824197722, -0.23653046924309185, -0.37104640672816086},
                              {0.15491884383667359, 0.95919418729679085, -0.23653046924309185},
                              {0.41185221943137001, 0.15491884383667359, 0.89798546824197722}};
    expectBlock(geometry::toMatrix(kHalfRadian), halfRadian);
    // Twice the quaternion, the same rotation: s = 2 / n takes the norm out.
    expectBlock(geometry::toMatrix(
                    Quaternion(2.0 * kHalfRadian.w, 2.0 * kHalfRadian.x, 2.0 * kHalfRadian.y, 2.0 * kHalfRadian.z)),
                halfRadian);
    const Block norm37 = {{-0.56756756756756754, -0.75675675675675680, 0.32432432432432434},
                          {0.32432432432432434, -0.56756756756756754, -0.75675675675675680},
                          {0.75675675675675680, -0.32432432432432434, 0.56756756756756754}};
    expectBlock(geometry::toMatrix(Quaternion(0.5, 0.5, -0.5, 1.25)), norm37);
    // Each diagonal element is 1 - (a + b): (1 - a) - b gives another last bit
    // in all three for this one.
    const Block diagonalOrder = {{0.4240159441953163, -0.1185849526656701, -0.8978574987543597},
                                 {-0.8978574987543597, -0.18485301444942692, -0.3996013951170902},
                                 {-0.1185849526656701, 0.9755854509217738, -0.18485301444942692}};
    expectBlock(geometry::toMatrix(Quaternion(-0.46, -0.6, 0.34, 0.34)), diagonalOrder);
    expectBlock(geometry::toMatrix(Quaternion()), {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}});
    const Block nan = {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}};
    expectBlock(geometry::toMatrix(Quaternion(0.0, -0.0, 0.0, 0.0)), nan);
    expectBlock(geometry::toMatrix(Quaternion(1e200, 0.0, 0.0, 0.0)), nan);  // n overflows
    expectBlock(geometry::toMatrix(Quaternion(1.0, kNaN, 0.0, 0.0)), nan);
}

// q scaled by a power of two is the same rotation, and toMatrix gives the
// same bits for it as long as its squared norm n is finite and nonzero: a
// tiny q, whose n is subnormal (s = 2 / n would overflow, and 0 * inf is
// NaN), and a huge one, whose n is above 2^1023 (s would be subnormal), are
// scaled into range first.
TEST(Quaternion, ToMatrixIsTheSameForEveryPowerOfTwoTimesQ)
{
    const Block halfRadian = {{0.89798546824197722, -0.23653046924309185, -0.37104640672816086},
                              {0.15491884383667359, 0.95919418729679085, -0.23653046924309185},
                              {0.41185221943137001, 0.15491884383667359, 0.89798546824197722}};
    const Block norm37 = {{-0.56756756756756754, -0.75675675675675680, 0.32432432432432434},
                          {0.32432432432432434, -0.56756756756756754, -0.75675675675675680},
                          {0.75675675675675680, -0.32432432432432434, 0.56756756756756754}};
    const struct {
        Quaternion q;
        const Block& block;
    } rotations[] = {{kHalfRadian, halfRadian}, {Quaternion(0.5, 0.5, -0.5, 1.25), norm37}};
    for (const auto& r : rotations) {
        for (const int k : {-530, -520, -512, -501, -499, -300, 300, 499, 501, 510, 511}) {
            SCOPED_TRACE(k);
            const Quaternion scaled(std::ldexp(r.q.w, k), std::ldexp(r.q.x, k), std::ldexp(r.q.y, k),
                                    std::ldexp(r.q.z, k));
            expectBlock(geometry::toMatrix(scaled), r.block);
        }
    }
    // The smallest and the largest of all: n is the smallest subnormal, or
    // just below the overflow; w alone gives the identity.
    const Block identity = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    expectBlock(geometry::toMatrix(Quaternion(0x1p-537, 0.0, 0.0, 0.0)), identity);
    expectBlock(geometry::toMatrix(Quaternion(0x1.fffffffffffffp511, 0.0, 0.0, 0.0)), identity);
    expectBlock(geometry::toMatrix(Quaternion(0x1p-538, 0.0, 0.0, 0.0)),
                {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}});  // n is 0
}

TEST(Quaternion, FromMatrixTakesTheLargestDiagonalTermAndKeepsWNonNegative)
{
    // The first four cases make the trace, b00, b11 and b22 the largest in turn. For b00 at 3
    // radians the trace is 1 + 2*cos(3) = -0.98, while b00 is 0.905.
    const struct {
        const char* name;
        double radians, ax, ay, az;
        Quaternion expected;
    } cases[] = {
        {"trace", 0.5, 1.0, -2.0, 1.0,
         Quaternion(0.96891242171064484, 0.10100224341965021, -0.20200448683930042, 0.10100224341965021)},
        {"b00", 3.0, 1.0, 0.2, 0.1,
         Quaternion(0.070737201667702906, 0.97345543019269276, 0.19469108603853857, 0.097345543019269287)},
        {"b11", 3.0, 0.2, 1.0, 0.1,
         Quaternion(0.070737201667702906, 0.19469108603853857, 0.97345543019269276, 0.097345543019269287)},
        {"b22", 3.0, 0.1, 0.2, 1.0,
         Quaternion(0.070737201667702906, 0.097345543019269287, 0.19469108603853857, 0.97345543019269276)},
        // cos(2) < 0: the other of q and -q.
        {"b00, negated", 4.0, 1.0, 0.2, 0.1,
         Quaternion(0.41614683654714235, -0.88738342517109625, -0.17747668503421923, -0.088738342517109617)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going through a matrix costs rounding: the trace case has the angle and axis of
        // kHalfRadian but differs from it in the last digits.
        expectQuaternion(Quaternion::fromMatrix(geometry::rotation(c.radians, Vector(c.ax, c.ay, c.az))), c.expected);
    }
}

// Blocks that need not be rotations (data/make_from_matrix_cases.py): with
// unrelated elements every operand of the documented formulas shows in the
// result, and so does the choice between equal candidates and the sign of
// a half turn's zero w. The rest of the matrix is NaN: it is not read.
TEST(Quaternion, FromMatrixFollowsItsDocumentedFormulasOnAnyBlock)
{
    const double cases[][13] = {
#include "data/from_matrix_cases.inc"
    };
    for (const auto& c : cases) {
        Matrix4 m;
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                m.m[r][k] = r < 3 && k < 3 ? c[3 * r + k] : kNaN;
            }
        }
        SCOPED_TRACE(testing::Message() << "diagonal " << c[0] << ", " << c[4] << ", " << c[8]);
        expectQuaternion(Quaternion::fromMatrix(m), Quaternion(c[9], c[10], c[11], c[12]));
    }
}

TEST(Quaternion, NormalizeDividesByTheNormAndReturnsIt)
{
    // ((ww + xx) + yy) + zz = 10.64 here; (ww + xx) + (yy + zz) would give
    // 10.640000000000001.
    Quaternion q(1.8, 1.4, -2.0, -1.2);
    // q is changed in place and its old norm returned: sqrt(10.64) = 3.2619, and w becomes 1.8 /
    // 3.2619 = 0.5518.
    EXPECT_SAME_BITS(q.normalize(), 3.2619012860600178);
    const Quaternion unit(0.5518254055364693, 0.42919753763947605, -0.61313933948496591, -0.3678836036909795);
    expectQuaternion(q, unit);
    expectQuaternion(geometry::normalized(Quaternion(1.8, 1.4, -2.0, -1.2)), unit);

    // Nothing to divide by: the norm 0 is returned and the fields keep their bits, signs of zero
    // included.
    Quaternion zero(0.0, -0.0, 0.0, -0.0);
    EXPECT_SAME_BITS(zero.normalize(), 0.0);
    expectQuaternion(zero, Quaternion(0.0, -0.0, 0.0, -0.0));
}

TEST(Quaternion, NlerpTakesTheShorterWay)
{
    // r and -r are the same rotation: the interpolation must not care.
    const Quaternion r = Quaternion::fromAxisAngle(1.0, Vector(0.0, 1.0, 1.0));
    const Quaternion minusR(-r.w, -r.x, -r.y, -r.z);
    const Quaternion quarter(0.99244306812697791, 0.0, 0.086766227665811185, 0.086766227665811185);
    expectQuaternion(geometry::nlerp(Quaternion(), r, 0.25), quarter);
    expectQuaternion(geometry::nlerp(Quaternion(), minusR, 0.25), quarter);
    expectQuaternion(geometry::nlerp(Quaternion(2.0, 0.0, 0.0, 0.0), r, 0.0), Quaternion());
    // d = 0 is not below zero: r is kept as it is, not negated.
    expectQuaternion(geometry::nlerp(Quaternion(), Quaternion(0.0, 1.0, 0.0, 0.0), 0.5),
                     Quaternion(0.70710678118654746, 0.70710678118654746, 0.0, 0.0));
}

// The largest |(O^T O - I)[i][j]| of the rotation block, computed in double
// (its own rounding is a few units of 2^-53, far below the bounds).
double orthogonalityError(const Matrix4& o)
{
    double worst = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                // k runs down the rows, so this is the dot product of columns i and j.
                sum += o.m[k][i] * o.m[k][j];
            }
            worst = std::fmax(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
        }
    }
    return worst;
}

// 10,000 steps of half a degree about (1, -2, 1), composed as a program
// that accumulates an orientation does (bench/rotation_drift.cpp goes on to
// a million steps and compares GLM).
TEST(Drift, TenThousandStepsStayOrthogonal)
{
    const Vector axis(1.0, -2.0, 1.0);
    const double step = geometry::radians(0.5);
    const Quaternion turn = Quaternion::fromAxisAngle(step, axis);
    const Matrix4 turnMatrix = geometry::rotation(step, axis);
    Quaternion orientation;
    Matrix4 composed;
    for (int i = 0; i < 10000; ++i) {
        orientation = turn * orientation;
        // Rounding would let the norm wander from 1. The composed matrix gets no such correction
        // in the loop, and its bound below is a thousand times looser.
        orientation.normalize();
        composed.multiply(turnMatrix, composed);
    }
    EXPECT_LE(orthogonalityError(geometry::toMatrix(orientation)), 2e-15);
    EXPECT_LE(orthogonalityError(composed), 2e-12);
    // One orthonormalization at the end brings the drifted matrix back under the quaternion's
    // bound.
    EXPECT_LE(orthogonalityError(geometry::orthonormalized(composed)), 2e-15);
}

}  // namespace
