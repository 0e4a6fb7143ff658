#include "geometry/predicates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "exact_integer.h"
#include "geometry/detail/bits.h"
#include "predicates/stages.h"

namespace {

namespace stages = geometry::predicate_stages;
using geometry::Point;
using geometry::detail::fromBits;

struct PredicateCase {
    const char* group;
    int predicate;  // 0 orientationXY, 1 orientation, 2 inCircleXY, 3 inSphere
    int sign;       // of the exact determinant
    double coordinates[15];
};

// From tests/data/make_predicate_cases.py: exact signs in rationals.
const PredicateCase kCases[] = {
#include "data/predicate_cases.inc"
};

constexpr int kPoints[] = {3, 4, 4, 5};
constexpr int kAxes[] = {2, 3, 2, 3};
const char* const kNames[] = {"orientationXY", "orientation", "inCircleXY", "inSphere"};

// The three ways to evaluate: the public function, and each stage alone.
enum Stage { kPublic, kFilter, kSmallIntegers, kExact };

// The predicate on points whose unread coordinates (z of the XY predicates,
// w) are NaN: they must change nothing.
int evaluate(int predicate, const Point* p, Stage stage)
{
    switch (predicate) {
        case 0:
            return stage == kPublic          ? geometry::orientationXY(p[0], p[1], p[2])
                   : stage == kFilter        ? stages::orientationXYFilter(p[0], p[1], p[2])
                   : stage == kSmallIntegers ? stages::orientationXYSmallIntegers(p[0], p[1], p[2])
                                             : stages::orientationXYExact(p[0], p[1], p[2]);
        case 1:
            return stage == kPublic          ? geometry::orientation(p[0], p[1], p[2], p[3])
                   : stage == kFilter        ? stages::orientationFilter(p[0], p[1], p[2], p[3])
                   : stage == kSmallIntegers ? stages::orientationSmallIntegers(p[0], p[1], p[2], p[3])
                                             : stages::orientationExact(p[0], p[1], p[2], p[3]);
        case 2:
            return stage == kPublic          ? geometry::inCircleXY(p[0], p[1], p[2], p[3])
                   : stage == kFilter        ? stages::inCircleXYFilter(p[0], p[1], p[2], p[3])
                   : stage == kSmallIntegers ? stages::inCircleXYSmallIntegers(p[0], p[1], p[2], p[3])
                                             : stages::inCircleXYExact(p[0], p[1], p[2], p[3]);
        default:
            return stage == kPublic          ? geometry::inSphere(p[0], p[1], p[2], p[3], p[4])
                   : stage == kFilter        ? stages::inSphereFilter(p[0], p[1], p[2], p[3], p[4])
                   : stage == kSmallIntegers ? stages::inSphereSmallIntegers(p[0], p[1], p[2], p[3], p[4])
                                             : stages::inSphereExact(p[0], p[1], p[2], p[3], p[4]);
    }
}

const double kNaN = fromBits(geometry::detail::canonicalNaNBits);

// The points of a case: the coordinates read, the rest NaN.
void pointsOf(int predicate, const double* coordinates, Point* p)
{
    const int axes = kAxes[predicate];
    const double* row = coordinates;
    for (int i = 0; i < kPoints[predicate]; ++i, row += axes) {
        p[i] = Point(row[0], row[1], axes == 3 ? row[2] : kNaN);
        p[i].w = kNaN;
    }
}

std::string describe(const PredicateCase& c)
{
    std::string text = std::string(kNames[c.predicate]) + " (" + c.group + "):";
    for (int i = 0; i < kPoints[c.predicate] * kAxes[c.predicate]; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, " %a", c.coordinates[i]);
        text += number;
    }
    return text;
}

// Every case of the table: the public function and the exact stage give the
// exact sign; the filter and the small-integer stage give it or decline.
TEST(Predicates, TableOfExactSigns)
{
    for (const PredicateCase& c : kCases) {
        Point p[5];
        pointsOf(c.predicate, c.coordinates, p);
        EXPECT_EQ(evaluate(c.predicate, p, kPublic), c.sign) << describe(c);
        EXPECT_EQ(evaluate(c.predicate, p, kExact), c.sign) << describe(c);
        for (const Stage stage : {kFilter, kSmallIntegers}) {
            const int sign = evaluate(c.predicate, p, stage);
            if (sign != stages::kUndecided) {
                EXPECT_EQ(sign, c.sign) << describe(c) << " stage " << stage;
            }
        }
    }
}

// Lattice points of the circle of radius 15625 = 5^6, four at a time, whose
// differences reach [2^13, 2^14) and are not all multiples of 4: exactly
// cocircular, and found (by a search over random quadruples) to evaluate to
// a nonzero value in doubles, so that a small-integer stage that took
// differences of 14 bits instead of 12 would answer +-1.
TEST(Predicates, WideLatticeCirclesAreCocircular)
{
    const double sets[][8] = {
        {-5500, -14625, -8400, 13175, 0, 15625, -15625, 0},
        {-5500, -14625, 1185, -15580, -13175, 8400, -15000, -4375},
        {-14625, -5500, 1185, 15580, 0, 15625, -12500, 9375},
        {-10296, 11753, -5500, 14625, -1185, -15580, -15580, -1185},
        {-8400, 13175, -4375, -15000, 0, 15625, -15625, 0},
        {4375, 15000, 4375, -15000, 12500, 9375, 15580, 1185},
    };
    for (const auto& v : sets) {
        const Point a(v[0], v[1], 0), b(v[2], v[3], 0), c(v[4], v[5], 0), d(v[6], v[7], 0);
        EXPECT_EQ(geometry::inCircleXY(a, b, c, d), 0) << v[0] << ", " << v[1] << " ...";
    }
}

// What the signs mean, on the smallest examples: +1 for a counterclockwise
// turn, a point below a counterclockwise plane, inside a counterclockwise
// circle, inside a positively oriented sphere; swapping two points flips
// each.
TEST(Predicates, SignConventions)
{
    const Point o(0, 0, 0);
    const Point x(1, 0, 0);
    const Point y(0, 1, 0);
    const Point below(0, 0, -1);
    EXPECT_EQ(geometry::orientationXY(o, x, y), 1);
    EXPECT_EQ(geometry::orientationXY(x, o, y), -1);
    EXPECT_EQ(geometry::orientation(o, x, y, below), 1);
    EXPECT_EQ(geometry::orientation(o, x, y, Point(0, 0, 1)), -1);
    EXPECT_EQ(geometry::orientation(x, o, y, below), -1);
    const Point inside(0.25, 0.25, 0);
    EXPECT_EQ(geometry::inCircleXY(o, x, y, inside), 1);
    EXPECT_EQ(geometry::inCircleXY(x, o, y, inside), -1);
    EXPECT_EQ(geometry::inCircleXY(o, x, y, Point(2, 2, 0)), -1);
    EXPECT_EQ(geometry::inCircleXY(o, x, y, Point(1, 1, 0)), 0);
    ASSERT_EQ(geometry::orientation(o, x, y, below), 1);
    EXPECT_EQ(geometry::inSphere(o, x, y, below, Point(0.25, 0.25, -0.25)), 1);
    EXPECT_EQ(geometry::inSphere(x, o, y, below, Point(0.25, 0.25, -0.25)), -1);
    EXPECT_EQ(geometry::inSphere(o, x, y, below, Point(2, 2, 2)), -1);
    EXPECT_EQ(geometry::inSphere(o, x, y, below, Point(1, 1, -1)), 0);
}

// An infinite or NaN coordinate that a predicate reads gives 0, whatever
// the other coordinates; one that it does not read (z of the XY
// predicates) changes nothing. Each special in each position.
TEST(Predicates, NonFiniteCoordinatesGiveZero)
{
    const std::uint64_t specialValues[] = {
        geometry::detail::infinityBits,                                  // +inf
        geometry::detail::infinityBits | geometry::detail::signBit,      // -inf
        geometry::detail::canonicalNaNBits,                              // quiet NaN
        geometry::detail::canonicalNaNBits | geometry::detail::signBit,  // negative NaN
        geometry::detail::infinityBits | 1,                              // signalling NaN
        ~std::uint64_t{0},                                               // all ones
    };
    // Nondegenerate inputs (every sign nonzero), to which the specialValues are
    // added.
    const double base[15] = {0.5, -0.25, 3, 1, 2, -1, -2, 0.75, 1.5, 0.125, 4, 0.3, -0.7, 0.9, 0.2};
    for (int predicate = 0; predicate < 4; ++predicate) {
        Point p[5];
        pointsOf(predicate, base, p);
        const int expected = evaluate(predicate, p, kPublic);
        ASSERT_NE(expected, 0) << kNames[predicate];
        for (const std::uint64_t bits : specialValues) {
            for (int i = 0; i < kPoints[predicate]; ++i) {
                for (int k = 0; k < 3; ++k) {
                    Point q[5];
                    pointsOf(predicate, base, q);
                    q[i][k] = fromBits(bits);
                    const bool read = k < kAxes[predicate];
                    EXPECT_EQ(evaluate(predicate, q, kPublic), read ? 0 : expected)
                        << kNames[predicate] << " point " << i << " axis " << k << " bits " << std::hex << bits;
                    EXPECT_EQ(evaluate(predicate, q, kExact), read ? 0 : expected) << kNames[predicate];
                    if (read) {
                        EXPECT_EQ(evaluate(predicate, q, kFilter), stages::kUndecided) << kNames[predicate];
                        EXPECT_EQ(evaluate(predicate, q, kSmallIntegers), stages::kUndecided) << kNames[predicate];
                    }
                }
            }
        }
    }
}

// Random inputs: the exact stage agrees with the filter wherever the filter
// decides, and swapping two points flips the sign of both stages. The
// points are random, nearly degenerate (the last one put on the line,
// plane, circle or sphere of the others by rounded arithmetic) and of
// random scale, from 2^-1074 up.
TEST(Predicates, StagesAgreeOnRandomInputs)
{
    std::mt19937_64 random(38);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-1074, 1000);
    int decided[4] = {};
    for (int trial = 0; trial < 4000; ++trial) {
        const int predicate = trial % 4;
        double coordinates[15];
        const double scale = trial % 3 == 0 ? 1.0 : geometry::detail::timesPowerOfTwo(1.0, exponent(random) / 2);
        for (double& c : coordinates) {
            c = unit(random) * scale;
        }
        if (trial / 4 % 2 == 0) {  // the last point on the others' line or plane, rounded
            const int axes = kAxes[predicate];
            const int last = axes * (kPoints[predicate] - 1);
            const double s = unit(random);
            for (int k = 0; k < axes; ++k) {
                coordinates[last + k] = coordinates[k] + s * (coordinates[axes + k] - coordinates[k]);
            }
        }
        Point p[5];
        pointsOf(predicate, coordinates, p);
        const int exact = evaluate(predicate, p, kExact);
        const int filtered = evaluate(predicate, p, kFilter);
        if (filtered != stages::kUndecided) {
            ++decided[predicate];
            ASSERT_EQ(filtered, exact) << kNames[predicate] << " trial " << trial;
        }
        EXPECT_EQ(evaluate(predicate, p, kPublic), exact);
        const Point first = p[0];
        p[0] = p[1];
        p[1] = first;
        EXPECT_EQ(evaluate(predicate, p, kExact), -exact) << kNames[predicate] << " trial " << trial;
        const int swapped = evaluate(predicate, p, kFilter);
        if (swapped != stages::kUndecided) {
            EXPECT_EQ(swapped, -exact) << kNames[predicate] << " trial " << trial;
        }
    }
    // The filter must decide most of them, or this test would test little.
    for (const int count : decided) {
        EXPECT_GT(count, 200) << decided[0] << " " << decided[1] << " " << decided[2] << " " << decided[3];
    }
}

// Each filter coefficient c covers its error bound: with c = C 2^-q,
// c (1 - j1 u)^n1 (1 - j2 u)^n2 (1 - j3 u)^n3 >= multiple u, that is
// C (2^53 - j1)^n1 (2^53 - j2)^n2 (2^53 - j3)^n3
//   >= multiple 2^(q + 53 (n1 + n2 + n3) - 53), in exact integers.
TEST(Predicates, FilterCoefficientsCoverTheirBounds)
{
    using geometry::detail::ExactInteger;
    const auto integer = [](std::uint64_t value, int shift) {
        ExactInteger out;
        geometry::detail::setShifted(out, false, value, shift);
        return out;
    };
    const std::uint64_t two53 = std::uint64_t{1} << 53;
    for (const stages::FilterBound& bound : stages::kFilterBounds) {
        const std::uint64_t bits = geometry::detail::bitsOf(bound.coefficient);
        const std::uint64_t significand = (bits & geometry::detail::mantissaMask) | two53 / 2;
        const int q =
            geometry::detail::exponentBias + geometry::detail::mantissaBits - geometry::detail::exponentField(bits);
        ExactInteger left = integer(significand, 0);
        int powers = 0;
        for (const auto& factor : bound.factors) {
            for (int i = 0; i < factor[1]; ++i) {
                ExactInteger product;
                geometry::detail::multiply(left, integer(two53 - static_cast<std::uint64_t>(factor[0]), 0), product);
                left = product;
                ++powers;
            }
        }
        const ExactInteger right = integer(static_cast<std::uint64_t>(bound.multiple), q + 53 * powers - 53);
        EXPECT_GE(geometry::detail::compareMagnitudes(left, right), 0) << bound.coefficient;
    }
}

}  // namespace
