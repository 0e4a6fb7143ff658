#include "geometry/tuple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/capture_stdout.h"
#include "support/same_bits.h"

using geometry::Point;
using geometry::Tuple4;
using geometry::Vector;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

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
        // Squares that underflow to zero count as a zero length too.
        {"underflowing squares", Vector(0x1p-600, 0.0, 0.0), 0.0, 0x1p-600, 0.0, 0.0},
        // IEEE rules beyond that: NaN spreads, an infinite length gives 0 and NaN.
        {"NaN", Vector(kNaN, 1.0, 1.0), kNaN, kNaN, kNaN, kNaN},
        {"infinite", Vector(kInf, 1.0, 0.0), kInf, kNaN, 0.0, 0.0},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector v = c.input;
        v.w = 0.25;  // never read or written
        EXPECT_SAME_BITS(v.normalize(), c.length);
        expectTuple(v, c.x, c.y, c.z, 0.25);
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

}  // namespace
