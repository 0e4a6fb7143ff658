// The operators and free functions of points, vectors, tuples and matrices:
// each component one rounded operation, or a chain in its stated order, w
// set by the kind of the result, and the bits of the members where they mean
// the same.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "geometry/tuple.h"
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
const double kTiny = 0x1p-1074;  // the smallest subnormal

void expectTuple(const Tuple4& t, double x, double y, double z, double w)
{
    EXPECT_SAME_BITS(t.x, x);
    EXPECT_SAME_BITS(t.y, y);
    EXPECT_SAME_BITS(t.z, z);
    EXPECT_SAME_BITS(t.w, w);
}

void expectSame(const Tuple4& actual, const Tuple4& expected)
{
    expectTuple(actual, expected.x, expected.y, expected.z, expected.w);
}

// Operands whose w is not what their kind says: a result's w must be set,
// not computed from them.
Point pointW(double x, double y, double z, double w = 5.0)
{
    Point p(x, y, z);
    p.w = w;
    return p;
}

Vector vectorW(double x, double y, double z, double w = kNaN)
{
    Vector v(x, y, z);
    v.w = w;
    return v;
}

struct Case {
    const char* name;
    Tuple4 result;
    double x, y, z, w;
};

void expectCases(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        expectTuple(c->result, c->x, c->y, c->z, c->w);
    }
}

TEST(PointVectorOperators, EachComponentIsOneRoundedOperationAndTheKindSetsW)
{
    const Case cases[] = {
        // Sums: rounded, signed zeros kept, inf - inf is NaN, subnormals kept.
        {"p + v", pointW(0.1, -0.0, kInf) + vectorW(0.2, -0.0, -kInf), 0.30000000000000004, -0.0, kNaN, 1.0},
        {"p + v, subnormal and overflow", pointW(kTiny, -0.0, 1e308) + vectorW(kTiny, 0.0, 1e308), 0x1p-1073, 0.0, kInf,
         1.0},
        // Differences: left minus right, x - x is +0.0.
        {"p - v", pointW(0.3, -0.0, 2.0) - vectorW(0.1, 0.0, 2.0), 0.19999999999999998, -0.0, 0.0, 1.0},
        {"to - from", pointW(1.0, -0.0, kInf) - pointW(3.0, -0.0, kInf, kNaN), -2.0, 0.0, kNaN, 0.0},
        {"a + b", vectorW(0.1, -0.0, kTiny) + vectorW(0.2, -0.0, -kTiny, 3.0), 0.30000000000000004, -0.0, 0.0, 0.0},
        {"a - b", vectorW(0.3, -0.0, -kInf) - vectorW(0.1, 0.0, kInf), 0.19999999999999998, -0.0, -kInf, 0.0},
        // Negation flips the sign, zeros included.
        {"-v", -vectorW(0.0, -kInf, kTiny), -0.0, kInf, -kTiny, 0.0},
        // Products: rounded; w stays 0 where 0 * inf would be NaN.
        {"v * s", vectorW(0.1, -0.0, kTiny) * 3.0, 0.30000000000000004, -0.0, 0x1.8p-1073, 0.0},
        {"s * v", 3.0 * vectorW(0.1, -0.0, kTiny), 0.30000000000000004, -0.0, 0x1.8p-1073, 0.0},
        {"v * inf", vectorW(0.0, 1.0, -2.0) * kInf, kNaN, kInf, -kInf, 0.0},
        // True divisions: 5 * (1 / 3) would give ...665, 7 * (1 / 3) ...333.
        {"v / s", vectorW(5.0, 7.0, -0.0) / 3.0, 1.6666666666666667, 2.3333333333333335, -0.0, 0.0},
        {"v / 0", vectorW(1.0, -1.0, 0.0) / 0.0, kInf, -kInf, kNaN, 0.0},
        // Tuples: all four components computed, w included.
        {"tuple + tuple", Tuple4(1.0, -0.0, kInf, 0.1) + Tuple4(2.0, -0.0, 1.0, 0.2), 3.0, -0.0, kInf,
         0.30000000000000004},
        {"point + point: a homogeneous sum", Point(1.0, 2.0, 3.0) + Point(1.0, 2.0, 3.0), 2.0, 4.0, 6.0, 2.0},
        {"tuple - tuple", Tuple4(1.0, 0.0, kInf, 0.3) - Tuple4(3.0, 0.0, kInf, 0.1), -2.0, 0.0, kNaN,
         0.19999999999999998},
        {"-tuple", -Tuple4(0.0, -1.0, kInf, 1.0), -0.0, 1.0, -kInf, -1.0},
        {"tuple * s", Tuple4(0.1, -0.0, kTiny, 0.1) * 3.0, 0.30000000000000004, -0.0, 0x1.8p-1073, 0.30000000000000004},
        {"s * point: w scaled too", 3.0 * Point(0.1, 1.0, 2.0), 0.30000000000000004, 3.0, 6.0, 3.0},
        {"tuple / s", Tuple4(5.0, 7.0, -0.0, 0.0) / 3.0, 1.6666666666666667, 2.3333333333333335, -0.0, 0.0},
    };
    expectCases(std::begin(cases), std::end(cases));

    // The operator's difference is the two-point constructor's.
    const Point from = pointW(0.1, -0.0, 7.25), to = pointW(0.3, 0.0, kTiny);
    expectSame(to - from, Vector(from, to));
}

TEST(PointVectorOperators, CompoundAssignmentGivesTheBitsOfTheOperator)
{
    const Point p = pointW(0.1, -0.0, kInf);
    const Vector a = vectorW(0.2, -0.0, -kInf), b = vectorW(0.3, 0.0, kTiny, 2.0);
    const Tuple4 t(0.1, -0.0, kTiny, 0.1), u(0.2, 0.0, kInf, 0.2);

    Point q = p;
    expectSame(q += a, p + a);
    q = p;
    expectSame(q -= a, p - a);
    Vector v = a;
    expectSame(v += b, a + b);
    v = a;
    expectSame(v -= b, a - b);
    v = a;
    expectSame(v *= 3.0, a * 3.0);
    v = a;
    expectSame(v /= 3.0, a / 3.0);
    Tuple4 r = t;
    expectSame(r += u, t + u);
    r = t;
    expectSame(r -= u, t - u);
    r = t;
    expectSame(r *= 3.0, t * 3.0);
    r = t;
    expectSame(r /= 3.0, t / 3.0);

    // The receiver may be the operand: inf - inf is NaN, not a folded 0.
    const Vector& operand = v;  // the same object under another name
    v = a;
    v -= operand;
    expectTuple(v, 0.0, 0.0, kNaN, 0.0);
    v = a;
    v += operand;
    expectTuple(v, 0.4, -0.0, -kInf, 0.0);
}

// Whether `a op= b` compiles.
template <class A, class B, class = void>
struct CanAddTo : std::false_type {
};
template <class A, class B>
struct CanAddTo<A, B, decltype(void(std::declval<A&>() += std::declval<B>()))> : std::true_type {
};
template <class A, class B, class = void>
struct CanScale : std::false_type {
};
template <class A, class B>
struct CanScale<A, B, decltype(void(std::declval<A&>() *= std::declval<B>()))> : std::true_type {
};

// A compound assignment that would change the receiver's w does not compile;
// the value-returning operators give a Tuple4 instead.
static_assert(CanAddTo<Point, Vector>::value, "p += v");
static_assert(CanAddTo<Vector, Vector>::value, "a += b");
static_assert(CanAddTo<Tuple4, Point>::value, "a tuple takes anything");
static_assert(!CanAddTo<Point, Point>::value, "p += q would make w = 2");
static_assert(!CanAddTo<Point, Tuple4>::value, "nor may a tuple change it");
static_assert(!CanAddTo<Vector, Point>::value, "v += p would make w = 1");
static_assert(CanScale<Vector, double>::value, "v *= s");
static_assert(CanScale<Tuple4, double>::value, "t *= s");
static_assert(!CanScale<Point, double>::value, "p *= s would scale w");
static_assert(std::is_same<decltype(Point() + Point()), Tuple4>::value, "a homogeneous sum");
static_assert(std::is_same<decltype(Point() - Point()), Vector>::value, "the direction between them");

TEST(VectorFunctions, GiveTheMembersBitsAndTheirStatedOrders)
{
    // (x*bx + y*by) + z*bz: the other groupings give ...996 and ...987.
    const Vector a = vectorW(-8.9, 1.1, -3.9), b(1.6, 4.4, -2.8);
    EXPECT_SAME_BITS(geometry::dot(a, b), 1.5199999999999978);
    EXPECT_SAME_BITS(geometry::dot(a, b), a.dot(b));

    // Products rounded before the subtraction: fused, 2^-60 would remain.
    const double near1 = 1.0 + 0x1p-30;
    const Vector c = vectorW(1.0, near1, 1.0 + 0x1p-29), d = vectorW(near1, 1.0, near1, 4.0);
    expectTuple(geometry::cross(c, d), 0.0, 0x1p-29, -0x1p-29, 0.0);
    Vector member;
    member.cross(c, d);
    expectSame(geometry::cross(c, d), member);
}

struct LengthCase {
    const char* name;
    Vector v;
    double length;
};

TEST(VectorFunctions, LengthIsTheOneNormalizeComputes)
{
    const LengthCase cases[] = {
        // (x*x + y*y) + z*z: summing y*y + z*z first gives ...992.
        {"sum grouping", vectorW(3.857, 1.857, 9.0), 9.9661877365419933},
        {"negative zeros", vectorW(-0.0, 0.0, -0.0), 0.0},
        // Sums of squares out of range: the true length, as normalize gives.
        {"squares underflow", vectorW(0x1p-600, 0.0, 0.0), 0x1p-600},
        {"squares overflow", vectorW(1e300, 0.0, 0.0), 1e300},
        {"length beyond the largest double", vectorW(-1.5e308, 1.5e308, 0.0), kInf},
        {"infinite", vectorW(-kInf, kNaN, 0.0), kNaN},
        {"NaN", vectorW(kNaN, 1.0, 0.0), kNaN},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_SAME_BITS(geometry::length(c.v), c.length);
        Vector scaled = c.v;
        EXPECT_SAME_BITS(geometry::length(c.v), scaled.normalize());
    }
}

TEST(VectorFunctions, DistanceIsTheLengthOfTheRoundedDifference)
{
    // The differences round (to 6.8, 2.6, 1.7 and a bit); summing y*y + z*z
    // first would give ...266.
    const Point from = pointW(-3.0, 6.9, 7.4), to = pointW(3.8, 9.5, 9.1);
    EXPECT_SAME_BITS(geometry::distance(from, to), 7.475961476626267);
    EXPECT_SAME_BITS(geometry::distance(from, to), geometry::length(to - from));
    EXPECT_SAME_BITS(geometry::distance(pointW(kInf, 0.0, 0.0), pointW(kInf, 0.0, 0.0)), kNaN);
}

TEST(VectorFunctions, NormalizedIsACopyScaledAsNormalizeScales)
{
    const Vector inputs[] = {vectorW(8.0, 15.0, 16.0), vectorW(-0.0, 0.0, -0.0), vectorW(kInf, 1.0, 0.0),
                             vectorW(2.2085588309729804e+71, 5.7001949947329254e+63, 0.0)};
    for (const Vector& input : inputs) {
        SCOPED_TRACE(testsupport::describe(input.x));
        Vector expected(input.x, input.y, input.z);
        expected.normalize();
        const Vector unit = geometry::normalized(input);
        expectSame(unit, expected);  // w = 0 whatever the input's
        EXPECT_TRUE(std::isnan(input.w));
    }
    // True divisions: y * (1 / length) would give 0.6425294053171791.
    expectTuple(geometry::normalized(Vector(8.0, 15.0, 16.0)), 0.34268234950249549, 0.64252940531717895,
                0.68536469900499097, 0.0);
}

TEST(VectorFunctions, LerpIsAPlusTheRoundedStepTimesT)
{
    // a + (b - a) * t with each step rounded: a fused multiply-add gives
    // -7.672, -2.4280000000000004 and -0.612, a * (1 - t) + b * t gives
    // -7.672, -2.4280000000000004 and -0.6119999999999998.
    const Case cases[] = {
        {"points", geometry::lerp(pointW(3.0, 0.7, -8.8), pointW(-8.6, -2.7, 0.1, 0.0), 0.92), -7.672000000000001,
         -2.428000000000001, -0.6120000000000001, 1.0},
        {"vectors", geometry::lerp(vectorW(3.0, 0.7, -8.8), vectorW(-8.6, -2.7, 0.1, 1.0), 0.92), -7.672000000000001,
         -2.428000000000001, -0.6120000000000001, 0.0},
        {"tuples", geometry::lerp(Tuple4(3.0, 0.7, -8.8, 1.0), Tuple4(-8.6, -2.7, 0.1, 0.0), 0.92), -7.672000000000001,
         -2.428000000000001, -0.6120000000000001, 0.07999999999999996},
        // t = 1 gives a + (b - a), not always b; t = 0 turns -0.0 into +0.0.
        {"t = 1", geometry::lerp(pointW(2.3, 1.0, kInf), pointW(-7.5, 2.0, 1.0), 1.0), -7.500000000000001, 2.0, kNaN,
         1.0},
        {"t = 0", geometry::lerp(vectorW(-0.0, kTiny, -0.0), vectorW(1.0, 0.0, -1.0), 0.0), 0.0, kTiny, -0.0, 0.0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// reflect, project and projectOnPlane in their stated orders: dot's grouping
// (which the other groupings and exact arithmetic would not give: exactly,
// the reflection ends in ...b8, ...453 and ...b9c), one rounding a step.
TEST(VectorFunctions, ReflectProjectAndTheirOrders)
{
    const Vector v = vectorW(-8.9, 1.1, -3.9), n = vectorW(1.6, 4.4, -2.8);
    expectTuple(geometry::reflect(v, n), -0x1.b872b020c49b7p+3, -0x1.88d4fdf3b6450p+3, 0x1.272b020c49b96p+2, 0.0);
    expectTuple(geometry::project(v, n), 0x1.4eba14eba14e3p-4, 0x1.cc3fdcc3fdcb8p-3, -0x1.24e2d24e2d246p-3, 0.0);
    expectTuple(geometry::projectOnPlane(v, n), -0x1.1f6a40f6a40f7p+3, 0x1.c0233c0233c06p-1, -0x1.e0e5060e5060fp+1,
                0.0);
    // A unit mirror, and signed zeros: t = -0 + -0, then -0 - (-0 * 1) = +0.
    expectTuple(geometry::reflect(Vector(1.0, 2.0, 3.0), Vector(0.0, 0.0, 1.0)), 1.0, 2.0, -3.0, 0.0);
    const Vector minusZero(-0.0, -0.0, -0.0), xAxis(1.0, 0.0, 0.0);
    expectTuple(geometry::reflect(minusZero, xAxis), 0.0, 0.0, 0.0, 0.0);
    expectTuple(geometry::project(minusZero, xAxis), -0.0, -0.0, -0.0, 0.0);
    expectTuple(geometry::projectOnPlane(minusZero, xAxis), 0.0, 0.0, 0.0, 0.0);
    // Onto a vector whose dot with itself is zero, exactly or by underflow:
    // +0 throughout, and the part across it is v itself, zeros' signs kept.
    for (const Vector& onto : {Vector(0.0, -0.0, 0.0), Vector(0x1p-600, 0.0, 0.0), Vector(kTiny, -kTiny, 0.0)}) {
        expectTuple(geometry::project(Vector(1.0, 2.0, 3.0), onto), 0.0, 0.0, 0.0, 0.0);
        expectTuple(geometry::projectOnPlane(Vector(-0.0, 2.0, -3.0), onto), -0.0, 2.0, -3.0, 0.0);
    }
    // NaN and infinity: the IEEE results of the formula.
    const Vector nan = geometry::reflect(Vector(kNaN, 0.0, 0.0), n);
    const Vector huge = geometry::project(Vector(kInf, 1.0, 0.0), Vector(1.0, 0.0, 0.0));
    EXPECT_TRUE(std::isnan(nan.x) && std::isnan(nan.y) && std::isnan(nan.z));
    EXPECT_SAME_BITS(huge.x, kInf);  // s = inf, and inf * 0 is NaN
    EXPECT_TRUE(std::isnan(huge.y) && std::isnan(huge.z));
}

// lerp of doubles is one component of the tuple lerp; squareRoot is the
// correctly rounded root, also where the x87's two roundings are wrong.
TEST(VectorFunctions, ScalarLerpAndSquareRoot)
{
    // (b - a) * t, rounded, then added: exactly it would be ...eb.
    EXPECT_SAME_BITS(geometry::lerp(0.1, 0.7, 0.3), 0x1.1eb851eb851ecp-2);
    EXPECT_SAME_BITS(geometry::lerp(0.1, 0.7, 0.3),
                     geometry::lerp(Vector(0.1, 0.0, 0.0), Vector(0.7, 0.0, 0.0), 0.3).x);
    EXPECT_SAME_BITS(geometry::lerp(-0.0, -0.0, 0.5), 0.0);  // -0 + (+0 * t): a's zero loses its sign

    const std::pair<double, double> roots[] = {{2.0, 0x1.6a09e667f3bcdp+0},
                                               {-0.0, -0.0},
                                               {0.0, 0.0},
                                               {kInf, kInf},
                                               {kTiny, 0x1p-537},
                                               {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+511}};
    for (const auto& root : roots) {
        SCOPED_TRACE(root.first);
        EXPECT_SAME_BITS(geometry::squareRoot(root.first), root.second);
    }
    EXPECT_TRUE(std::isnan(geometry::squareRoot(-1.0)));
    EXPECT_TRUE(std::isnan(geometry::squareRoot(kNaN)));
    for (const testsupport::SquareRootCase& c : testsupport::kSquareRootCases) {
        EXPECT_SAME_BITS(geometry::squareRoot((c.x * c.x + c.y * c.y) + c.z * c.z), c.length);
    }
}

TEST(TupleComponents, IndexReadsAndWritesXYZW)
{
    Tuple4 t(1.0, -0.0, kTiny, kInf);
    const Tuple4& constant = t;
    EXPECT_SAME_BITS(constant[0], 1.0);
    EXPECT_SAME_BITS(constant[1], -0.0);
    EXPECT_SAME_BITS(constant[2], kTiny);
    EXPECT_SAME_BITS(constant[3], kInf);
    t[1] = 5.0;
    t[3] = -2.0;
    expectTuple(t, 1.0, 5.0, kTiny, -2.0);
    EXPECT_EQ(&t[2], &t.z);
}

// An affine matrix whose rows round differently in other orders (see
// tuple_test.cpp), and the same with a projective row 3.
const testsupport::Elements kAffine = {
    {9.9, 9.8, 7.3, -4.6}, {-2.4, 7.5, -9.1, 0.3}, {-6.7, -3.4, -6.6, 6.7}, {0.0, 0.0, 0.0, 1.0}};
const testsupport::Elements kProjective = {
    {9.9, 9.8, 7.3, -4.6}, {-2.4, 7.5, -9.1, 0.3}, {-6.7, -3.4, -6.6, 6.7}, {0.0, 0.0, -0.5, 0.0}};

TEST(MatrixOperators, TimesATupleGivesTheBitsOfMultiplyAndKeepsTheKind)
{
    const Matrix4 affine = matrixOf(kAffine), projective = matrixOf(kProjective);
    expectTuple(affine * Point(2.9, 9.3, -6.0), 71.450000000000031, 117.68999999999998, -4.7500000000000027, 1.0);
    expectTuple(affine * Vector(2.9, 9.3, -6.0), 76.050000000000026, 117.38999999999999, -11.450000000000003, 0.0);

    const Tuple4 tuples[] = {Tuple4(2.9, 9.3, -6.0, 1.0), Tuple4(-0.0, -0.0, -0.0, -0.0), Tuple4(kInf, 1.0, 2.0, 1.0),
                             Tuple4(kTiny, kNaN, 1.0, 0.5)};
    for (const Matrix4& m : {affine, projective}) {
        for (const Tuple4& t : tuples) {
            SCOPED_TRACE(testsupport::describe(t.x));
            Tuple4 expected;
            expected.multiply(m, t);
            expectSame(m * t, expected);
            // A point or vector takes x, y, z and keeps its w: 1 even under
            // the projective row, 0 even where 0 * inf makes the tuple's NaN.
            Tuple4 asPoint;
            asPoint.multiply(m, Point(t.x, t.y, t.z));
            expectTuple(m * Point(t.x, t.y, t.z), asPoint.x, asPoint.y, asPoint.z, 1.0);
            Tuple4 asVector;
            asVector.multiply(m, Vector(t.x, t.y, t.z));
            expectTuple(m * Vector(t.x, t.y, t.z), asVector.x, asVector.y, asVector.z, 0.0);
        }
    }
}

TEST(MatrixOperators, ProductTransposeAndInverseAsValues)
{
    const Matrix4 a = matrixOf(kProjective);
    const Matrix4 b = geometry::RotationMatrix(30.0, 2.0, 3.0, -1.5);
    Matrix4 expected;
    expected.multiply(a, b);
    testsupport::expectElements(a * b, expected.m);
    expected.multiply(b, a);
    testsupport::expectElements(b * a, expected.m);  // not commutative: a supplies the rows

    expected.transpose(a);
    testsupport::expectElements(geometry::transposed(a), expected.m);

    ASSERT_TRUE(expected.invert(b));
    const std::optional<Matrix4> inverse = geometry::inverse(b);
    ASSERT_TRUE(inverse.has_value());
    testsupport::expectElements(*inverse, expected.m);

    // Where invert refuses, nothing.
    EXPECT_FALSE(geometry::inverse(geometry::ScaleMatrix(1.0, 0.0, 1.0)).has_value());
    Matrix4 withNaN;
    withNaN.m[1][2] = kNaN;
    EXPECT_FALSE(geometry::inverse(withNaN).has_value());
}

}  // namespace
