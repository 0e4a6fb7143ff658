#include "geometry/tuple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "support/capture_stdout.h"
#include "support/matrix_elements.h"
#include "support/same_bits.h"
#include "support/square_root_cases.h"

using geometry::Matrix4;
using geometry::Point;
using geometry::Tuple4;
using geometry::Vector;
using testsupport::matrixOf;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Values that may be copied with memcpy, such as a snapshot of a whole
// state, and whose copies are inline.
static_assert(std::is_trivially_copyable<Tuple4>::value, "tuples are trivially copyable");
static_assert(std::is_trivially_copyable<Point>::value, "points are trivially copyable");
static_assert(std::is_trivially_copyable<Vector>::value, "vectors are trivially copyable");
static_assert(std::is_trivially_copyable<Matrix4>::value, "matrices are trivially copyable");
static_assert(std::is_trivially_copyable<geometry::TranslationMatrix>::value, "and translations");
static_assert(std::is_trivially_copyable<geometry::RotationMatrix>::value, "and rotations");

void expectTuple(const Tuple4& t, double x, double y, double z, double w)
{
    EXPECT_SAME_BITS(t.x, x);
    EXPECT_SAME_BITS(t.y, y);
    EXPECT_SAME_BITS(t.z, z);
    EXPECT_SAME_BITS(t.w, w);
}

TEST(TupleConstruction, SetsEveryFieldAndTheRightW)
{
    expectTuple(Tuple4(), 0.0, 0.0, 0.0, 1.0);
    expectTuple(Tuple4(1.5, -2.0, 0x1p-1074, -0.0), 1.5, -2.0, 0x1p-1074, -0.0);
    expectTuple(Point(), 0.0, 0.0, 0.0, 1.0);
    expectTuple(Point(1.0, 2.0, 4.0), 1.0, 2.0, 4.0, 1.0);
    expectTuple(Vector(), 0.0, 0.0, 0.0, 0.0);
    expectTuple(Vector(3.0, 2.0, -1.0), 3.0, 2.0, -1.0, 0.0);
    // Values pass through untouched, negative zero and NaN included.
    expectTuple(Point(-0.0, kInf, kNaN), -0.0, kInf, kNaN, 1.0);

    Vector v(3.0, 2.0, -1.0);
    v.w = 7.0;  // a copy keeps every field as it is
    expectTuple(Vector(v), 3.0, 2.0, -1.0, 7.0);
    expectTuple(Point(Point(-1.0, -1.0, 2.0)), -1.0, -1.0, 2.0, 1.0);
    expectTuple(Tuple4(Tuple4(1.0, 2.0, 3.0, 4.0)), 1.0, 2.0, 3.0, 4.0);
}

TEST(TupleConstruction, VectorBetweenTwoPointsIsADirection)
{
    Point from(1.0, 2.0, 4.0);
    Point to(-1.0, -1.0, 2.0);
    expectTuple(Vector(from, to), -2.0, -3.0, -2.0, 0.0);

    // w is 0 whatever the points hold, and is not computed from them.
    from.w = 5.0;
    to.w = kNaN;
    expectTuple(Vector(from, to), -2.0, -3.0, -2.0, 0.0);

    // to - from, not from - to: equal coordinates give +0.0.
    expectTuple(Vector(Point(2.0, -0.0, 0.0), Point(2.0, 0.0, -0.0)), 0.0, 0.0, -0.0, 0.0);
}

struct PrintCase {
    Tuple4 tuple;
    const char* text;
};

TEST(TuplePrint, WritesFourFixedWidthFieldsWithoutLineEnd)
{
    const PrintCase cases[] = {
        {Tuple4(), "    0.0000     0.0000     0.0000     1.0000"},
        {Point(), "    0.0000     0.0000     0.0000     1.0000"},
        {Vector(), "    0.0000     0.0000     0.0000     0.0000"},
        {Point(1.0, 2.0, 4.0), "    1.0000     2.0000     4.0000     1.0000"},
        {Vector(3.0, 2.0, -1.0), "    3.0000     2.0000    -1.0000     0.0000"},
        // A value wider than ten characters widens its field and pushes the
        // rest to the right; nothing is cut.
        {Tuple4(-1.5, 2.0 / 3.0, 123456.0, 0.0), "   -1.5000     0.6667 123456.0000     0.0000"},
        {Tuple4(-123456.78126, 0.00004, -0.00004, 99999.99999), "-123456.7813     0.0000    -0.0000 100000.0000"},
    };
    for (const PrintCase& c : cases) {
        EXPECT_EQ(testsupport::captureStdout([&] { c.tuple.print(); }), c.text);
    }
}

TEST(TuplePrint, TwoPrintsRunTogetherOnOneLine)
{
    const std::string text = testsupport::captureStdout([] {
        Point(1.0, 2.0, 4.0).print();
        Vector(3.0, 2.0, -1.0).print();
    });
    EXPECT_EQ(text, "    1.0000     2.0000     4.0000     1.0000    3.0000     2.0000    -1.0000     0.0000");
}

struct NormalizeCase {
    const char* name;
    Vector input;
    double length;
    double x, y, z;
};

TEST(VectorNormalize, ScalesToUnitLengthAndReturnsTheOldLength)
{
    const NormalizeCase cases[] = {
        {"3-4-5", Vector(3.0, 4.0, 0.0), 5.0, 0.6, 0.8, 0.0},
        {"already unit", Vector(0.0, 0.0, 1.0), 1.0, 0.0, 0.0, 1.0},
        {"negative unit", Vector(-0.0, -1.0, 0.0), 1.0, -0.0, -1.0, 0.0},
        {"diagonal", Vector(1.0, 1.0, 1.0), 1.7320508075688772, 0.57735026918962584, 0.57735026918962584,
         0.57735026918962584},
        {"the report's rotation axis", Vector(2.0, 3.0, -1.5), 3.905124837953327, 0.5121475197315839,
         0.76822127959737585, -0.38411063979868793},
        // (x*x + y*y) + z*z: summing y*y + z*z first gives ...992.
        {"sum grouping", Vector(3.857, 1.857, 9.0), 9.9661877365419933, 0.38700856355112956, 0.18633002398611553,
         0.90305342804256317},
        // True division: y * (1 / length) would give 0.6425294053171791.
        {"true division", Vector(8.0, 15.0, 16.0), 23.345235059857504, 0.34268234950249549, 0.64252940531717895,
         0.68536469900499097},
        // Zero length: left unchanged, no NaN, the signs of zero kept.
        {"zero", Vector(), 0.0, 0.0, 0.0, 0.0},
        {"negative zeros", Vector(-0.0, 0.0, -0.0), 0.0, -0.0, 0.0, -0.0},
        // Tiny and huge vectors are scaled by a power of two first. Before,
        // squares that underflowed to zero counted as a zero length and left
        // the vector as it was, and overflowing ones gave 0 or NaN.
        {"underflowing squares", Vector(0x1p-600, 0.0, 0.0), 0x1p-600, 1.0, 0.0, 0.0},
        {"smallest subnormal", Vector(0.0, -0x1p-1074, -0.0), 0x1p-1074, 0.0, -1.0, -0.0},
        {"subnormal 3-4-5", Vector(0x3p-1074, 0x4p-1074, 0.0), 0x5p-1074, 0.6, 0.8, 0.0},
        // Squares rounded to the subnormal grid, though their sum is normal:
        // the plain formula gives ...6635e-154, ...0597, ...1156, ...0688.
        {"squares on the subnormal grid",
         Vector(0x1.5b0199ec2fb80p-512, 0x1.a98f32dfe159cp-512, 0x1.52503846f6c80p-537), 0x1.128d2f83ce091p-511,
         0x1.438f1857bfccdp-1, 0x1.8ccde1f15da22p-1, 0x1.3b74154b38342p-26},
        {"overflowing squares", Vector(0x3p999, -0x4p999, 0.0), 0x5p999, 0.6, -0.8, 0.0},
        // A length above the largest double is +inf; the unit vector is
        // that of (1, 1, 0).
        {"length beyond the largest double", Vector(0x1.fffffffffffffp1023, 0x1.fffffffffffffp1023, 0.0), kInf,
         0.70710678118654746, 0.70710678118654746, 0.0},
        // IEEE rules beyond that: NaN spreads, an infinite length gives 0 and
        // NaN (inf / inf).
        {"NaN", Vector(kNaN, 1.0, 1.0), kNaN, kNaN, kNaN, kNaN},
        {"infinite", Vector(kInf, 1.0, -0.0), kInf, kNaN, 0.0, -0.0},
        {"infinite and NaN", Vector(-kInf, kNaN, 1.0), kNaN, kNaN, kNaN, kNaN},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector v = c.input;
        v.w = 0.25;  // never read or written
        EXPECT_SAME_BITS(v.normalize(), c.length);
        expectTuple(v, c.x, c.y, c.z, 0.25);
    }
}

// Scaling a vector by 2^k scales its length by 2^k and leaves its unit
// vector alone, bit for bit, for every k that keeps its components normal
// numbers: from squares that underflow (k below about -511) to squares that
// overflow (k above about 511).
TEST(VectorNormalize, ScalingByAPowerOfTwoLeavesTheUnitVectorAlone)
{
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_int_distribution<int> spread(-20, 20);
    for (int i = 0; i < 64; ++i) {
        const double v[3] = {std::ldexp(value(random), spread(random)), std::ldexp(value(random), spread(random)),
                             std::ldexp(value(random), spread(random))};
        Vector unit(v[0], v[1], v[2]);
        const double length = unit.normalize();
        for (int k = -1100; k <= 1100; ++k) {
            const double scaled[3] = {std::ldexp(v[0], k), std::ldexp(v[1], k), std::ldexp(v[2], k)};
            bool normal = true;
            for (const double c : scaled) {
                normal = normal && std::fpclassify(c) == FP_NORMAL;
            }
            if (!normal) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "vector " << i << ", k " << k);
            Vector w(scaled[0], scaled[1], scaled[2]);
            const double scaledLength = w.normalize();
            expectTuple(w, unit.x, unit.y, unit.z, 0.0);
            const double expectedLength = std::ldexp(length, k);
            if (std::fpclassify(expectedLength) == FP_NORMAL) {
                EXPECT_SAME_BITS(scaledLength, expectedLength);
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// The root of the length is the instruction's at every optimisation level:
// a C library call may round it twice (see square_root_cases.h).
TEST(VectorNormalize, RootsThatRoundingTwiceGetsWrong)
{
    for (const testsupport::SquareRootCase& c : testsupport::kSquareRootCases) {
        SCOPED_TRACE(testsupport::describe(c.length));
        Vector v(c.x, c.y, c.z);
        EXPECT_SAME_BITS(v.normalize(), c.length);
        expectTuple(v, c.unitX, c.unitY, c.unitZ, 0.0);
    }
}

struct CrossCase {
    const char* name;
    Vector a, b;
    double x, y, z;
};

TEST(VectorCross, IsTheRightHandedProductWithWZero)
{
    const double near1 = 1.0 + 0x1p-30;
    const CrossCase cases[] = {
        {"x cross y", Vector(1.0, 0.0, 0.0), Vector(0.0, 1.0, 0.0), 0.0, 0.0, 1.0},
        {"y cross x", Vector(0.0, 1.0, 0.0), Vector(1.0, 0.0, 0.0), 0.0, 0.0, -1.0},
        {"parallel", Vector(1.0, 1.0, 1.0), Vector(2.0, 2.0, 2.0), 0.0, 0.0, 0.0},
        {"triangle edges", Vector(1.0, 2.0, 4.0), Vector(-1.0, -1.0, 2.0), 8.0, -6.0, 1.0},
        // Each product is rounded before the subtraction; a fused
        // multiply-subtract keeps the low bits (2^-60 in x, 2^-59 more in y).
        {"rounded products", Vector(1.0, near1, 1.0 + 0x1p-29), Vector(near1, 1.0, near1), 0.0, 0x1p-29, -0x1p-29},
        // Subnormal results are kept, not flushed to zero.
        {"subnormal", Vector(0x1p-537, 0.0, 0.0), Vector(0.0, 0x1p-537, 0.0), 0.0, 0.0, 0x1p-1074},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector a = c.a;
        Vector b = c.b;
        a.w = 3.0;  // the operands' w is not read
        b.w = kNaN;
        Vector result(9.0, 9.0, 9.0);
        result.w = 9.0;
        result.cross(a, b);
        expectTuple(result, c.x, c.y, c.z, 0.0);
    }
}

TEST(VectorCross, ReceiverMayBeEitherOperandOrBoth)
{
    const Vector a(1.0, 2.0, 4.0);
    const Vector b(-1.0, -1.0, 2.0);

    Vector receiverIsA = a;
    receiverIsA.cross(receiverIsA, b);
    expectTuple(receiverIsA, 8.0, -6.0, 1.0, 0.0);

    Vector receiverIsB = b;
    receiverIsB.cross(a, receiverIsB);
    expectTuple(receiverIsB, 8.0, -6.0, 1.0, 0.0);

    Vector both(1.0, 2.0, 4.0);
    both.w = 1.0;
    both.cross(both, both);
    expectTuple(both, 0.0, 0.0, 0.0, 0.0);
}

struct DotCase {
    const char* name;
    Vector a, b;
    double dot;
};

TEST(VectorDot, SumsXAndYFirstThenZ)
{
    const double near1 = 1.0 + 0x1p-30;
    const DotCase cases[] = {
        {"axes", Vector(1.0, 0.0, 0.0), Vector(0.0, 1.0, 0.0), 0.0},
        {"the report's edges", Vector(1.0, 2.0, 4.0), Vector(-1.0, -1.0, 2.0), 5.0},
        // x*bx + (y*by + z*bz) gives ...996, (x*bx + z*bz) + y*by ...987, and
        // a fused multiply-add of z*bz onto the first sum ...969.
        {"grouping", Vector(-8.9, 1.1, -3.9), Vector(1.6, 4.4, -2.8), 1.5199999999999978},
        // Rounded products cancel exactly; fused, 2^-60 would remain.
        {"rounded products", Vector(near1, near1, 0.0), Vector(near1, -near1, 5.0), 0.0},
        {"NaN", Vector(kNaN, 0.0, 0.0), Vector(1.0, 1.0, 1.0), kNaN},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector a = c.a;
        a.w = kNaN;  // w plays no part
        EXPECT_SAME_BITS(a.dot(c.b), c.dot);
    }
    // The grouping case does tell the orders apart.
    const Vector a(-8.9, 1.1, -3.9);
    const Vector b(1.6, 4.4, -2.8);
    EXPECT_NE(a.x * b.x + (a.y * b.y + a.z * b.z), 1.5199999999999978);
    EXPECT_NE((a.x * b.x + a.z * b.z) + a.y * b.y, 1.5199999999999978);
}

// An affine matrix whose rows, applied to (2.9, 9.3, -6, w), round
// differently when summed right to left or pairwise (checked below) and with
// fused multiply-adds, both for w = 1 and for w = 0.
const testsupport::Elements kAffine = {
    {9.9, 9.8, 7.3, -4.6}, {-2.4, 7.5, -9.1, 0.3}, {-6.7, -3.4, -6.6, 6.7}, {0.0, 0.0, 0.0, 1.0}};

struct ApplyCase {
    const char* name;
    Matrix4 matrix;
    Tuple4 tuple;
    double x, y, z, w;
};

TEST(TupleMultiply, EachRowTimesTheColumnSummedLeftToRightFromPositiveZero)
{
    const double near1 = 1.0 + 0x1p-30;
    Matrix4 cancelling;
    cancelling.m[0][0] = near1;
    cancelling.m[0][1] = -near1;
    const ApplyCase cases[] = {
        {"point", matrixOf(kAffine), Point(2.9, 9.3, -6.0), 71.450000000000031, 117.68999999999998, -4.7500000000000027,
         1.0},
        {"vector: the translation column adds nothing", matrixOf(kAffine), Vector(2.9, 9.3, -6.0), 76.050000000000026,
         117.38999999999999, -11.450000000000003, 0.0},
        {"translation moves a point", geometry::TranslationMatrix(2.0, 3.0, -1.5), Point(1.0, 2.0, 4.0), 3.0, 5.0, 2.5,
         1.0},
        {"translation leaves a vector", geometry::TranslationMatrix(2.0, 3.0, -1.5), Vector(3.0, 2.0, -1.0), 3.0, 2.0,
         -1.0, 0.0},
        // The sum starts at +0.0, so four -0.0 terms still give +0.0.
        {"negative zeros", Matrix4(), Tuple4(-0.0, -0.0, -0.0, -0.0), 0.0, 0.0, 0.0, 0.0},
        // near1 * near1 rounds before the sum and cancels; fused, 2^-60 would
        // remain.
        {"rounded products", cancelling, Tuple4(near1, near1, 0.0, 0.0), 0.0, near1, 0.0, 0.0},
        // IEEE rules: the zeros of row 3 meet the infinity, and 0 * inf is NaN.
        {"infinite coordinate", Matrix4(), Point(kInf, 1.0, 2.0), kInf, kNaN, kNaN, kNaN},
        {"NaN coordinate", geometry::TranslationMatrix(2.0, 3.0, -1.5), Vector(kNaN, 1.0, 1.0), kNaN, kNaN, kNaN, kNaN},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tuple4 result(9.0, 9.0, 9.0, 9.0);
        result.multiply(c.matrix, c.tuple);
        expectTuple(result, c.x, c.y, c.z, c.w);
    }

    // The rows of kAffine do tell the orders apart, for w = 1 and w = 0.
    const double t[4] = {2.9, 9.3, -6.0, 1.0};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const double(&m)[4] = kAffine[r];
        const double leftToRight = (((0.0 + m[0] * t[0]) + m[1] * t[1]) + m[2] * t[2]) + m[3] * t[3];
        EXPECT_NE(leftToRight, (((0.0 + m[3] * t[3]) + m[2] * t[2]) + m[1] * t[1]) + m[0] * t[0]);
        EXPECT_NE(leftToRight, (m[0] * t[0] + m[1] * t[1]) + (m[2] * t[2] + m[3] * t[3]));
        const double direction = (m[0] * t[0] + m[1] * t[1]) + m[2] * t[2];
        EXPECT_NE(direction, (m[2] * t[2] + m[1] * t[1]) + m[0] * t[0]);
    }
}

TEST(TupleMultiply, ReceiverMayBeTheOperandAndKeepsItsKind)
{
    const Matrix4 affine = matrixOf(kAffine);
    Point point(2.9, 9.3, -6.0);
    point.multiply(affine, point);
    expectTuple(point, 71.450000000000031, 117.68999999999998, -4.7500000000000027, 1.0);
    Vector vector(2.9, 9.3, -6.0);
    vector.multiply(affine, vector);
    expectTuple(vector, 76.050000000000026, 117.38999999999999, -11.450000000000003, 0.0);
}

TEST(TupleMultiply, ArraysGiveTheSameBitsAsOneAtATime)
{
    const Matrix4 rotation = geometry::RotationMatrix(30.0, 2.0, 3.0, -1.5);
    Matrix4 transform;
    transform.multiply(geometry::TranslationMatrix(2.0, 3.0, -1.5), rotation);
    const double coordinates[][3] = {{1.0, 2.0, 4.0},  {-0.0, -0.0, -0.0},     {0.1, -7.25, 1e300},
                                     {kNaN, 0.0, 1.0}, {0x1p-1074, 3.0, -2.5}, {-6.5, 0.3, 2.2}};
    const std::size_t size = sizeof coordinates / sizeof coordinates[0];

    std::vector<Point> pointsBefore;
    std::vector<Vector> vectorsBefore;
    std::vector<Tuple4> tuplesBefore;
    for (const auto& c : coordinates) {
        pointsBefore.emplace_back(c[0], c[1], c[2]);
        vectorsBefore.emplace_back(c[0], c[1], c[2]);
        tuplesBefore.emplace_back(c[0], c[1], c[2], 0.5);
    }
    // The first count elements change and the rest stay as they were: none,
    // a single one, one pair, pairs and one left over, the whole array.
    const std::size_t counts[] = {0, 1, 2, 5, size};
    for (const std::size_t count : counts) {
        SCOPED_TRACE(count);
        std::vector<Point> points = pointsBefore;
        std::vector<Vector> vectors = vectorsBefore;
        std::vector<Tuple4> tuples = tuplesBefore;
        geometry::multiply(transform, points.data(), count);
        geometry::multiply(transform, vectors.data(), count);
        geometry::multiply(transform, tuples.data(), count);
        for (std::size_t i = 0; i < size; ++i) {
            SCOPED_TRACE(i);
            Tuple4 expected = pointsBefore[i];
            if (i < count) {
                expected.multiply(transform, pointsBefore[i]);
            }
            expectTuple(points[i], expected.x, expected.y, expected.z, expected.w);
            expected = vectorsBefore[i];
            if (i < count) {
                expected.multiply(transform, vectorsBefore[i]);
            }
            expectTuple(vectors[i], expected.x, expected.y, expected.z, expected.w);
            expected = tuplesBefore[i];
            if (i < count) {
                expected.multiply(transform, tuplesBefore[i]);
            }
            expectTuple(tuples[i], expected.x, expected.y, expected.z, expected.w);
        }
    }

    // Nothing to do, and no pointer to read.
    geometry::multiply(transform, static_cast<Point*>(nullptr), 0);
    geometry::multiply(transform, static_cast<Vector*>(nullptr), 0);
    geometry::multiply(transform, static_cast<Tuple4*>(nullptr), 0);
}

}  // namespace
