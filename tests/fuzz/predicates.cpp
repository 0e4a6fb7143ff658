// The geometric predicates against their exact stage and against the
// symmetries their determinants have exactly. For orientationXY,
// orientation, inCircleXY and inSphere:
//   - the public function gives the exact stage's sign;
//   - a filter, and the small-integer stage, that decide give it too;
//   - swapping the first two points negates it (an odd permutation of the
//     rows), and a cyclic shift of orientationXY's three points keeps it;
//   - scaling every coordinate by 2^k keeps it (the determinant is
//     multiplied by a positive power of two) where no coordinate leaves
//     [2^-900, 2^900] on the way, so that the scaling is exact;
//   - the XY predicates do not read z.
//
// The points come from the input in one of four ways, chosen by its first
// byte, so that degenerate sets, the inputs the later stages exist for, are
// common: the doubles as they are (5 points, 15 doubles); small integers
// from the doubles' bits, times a power of two, plus one offset (the grids
// on which four points are often coplanar and cocircular); such a grid with
// one coordinate moved by one unit in the last place; or wide integers, the
// fourth point in the plane of the first three or one unit off it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/predicates.h"
#include "geometry/tuple.h"
#include "harness.h"
#include "predicates/stages.h"

using fuzzsupport::describe;
using geometry::Point;
namespace stages = geometry::predicate_stages;

namespace {

// The five points of the input being checked, for the report of a
// disagreement (written out only then: a fuzzer runs millions of inputs).
Point points[5];

std::string describePoint(const Point& p)
{
    return "(" + describe(p.x) + ", " + describe(p.y) + ", " + describe(p.z) + ")";
}

// The power of two the points were scaled by, 0 before they are.
int scale = 0;

void expectSign(int actual, int expected, const char* what)
{
    if (actual != expected) {
        std::string text = std::string(what) + ": " + std::to_string(actual) + " where the exact sign is " +
                           std::to_string(expected) + "; the points";
        if (scale != 0) {
            text += " times 2^" + std::to_string(scale) + " of";
        }
        for (const Point& p : points) {
            text += " " + describePoint(p);
        }
        fuzzsupport::fail(text);
    }
}

// A stage that decides must give the exact sign.
void expectDecidedSign(int stage, int exact, const char* what)
{
    if (stage != stages::kUndecided) {
        expectSign(stage, exact, what);
    }
}

// A coordinate of a grid point: the double's bit pattern modulo 9, minus 4,
// an integer in [-4, 4] (so that points repeat and line up often), times
// 2^exponent, plus offset. Each step is exact: the integers are small, the
// scale is a power of two and the offset a multiple of it below 2^41 of it.
double gridCoordinate(double source, int exponent, double offset)
{
    const int step = static_cast<int>(fuzzsupport::bitsOf(source) % 9) - 4;
    return std::ldexp(static_cast<double>(step), exponent) + offset;
}

// Whether p times 2^k stays exact: every coordinate zero, or with its
// magnitude and its scaled magnitude in [2^-900, 2^900].
bool scalesExactly(const Point& p, int k)
{
    for (const double c : {p.x, p.y, p.z}) {
        const double m = std::fabs(c);
        if (c != 0.0 &&
            !(m >= 0x1p-900 && m <= 0x1p900 && std::ldexp(m, k) >= 0x1p-900 && std::ldexp(m, k) <= 0x1p900)) {
            return false;
        }
    }
    return true;
}

Point scaled(const Point& p, int k)
{
    return Point(std::ldexp(p.x, k), std::ldexp(p.y, k), std::ldexp(p.z, k));
}

Point withZ(const Point& p, double z)
{
    return Point(p.x, p.y, z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Input input(data, size);
    const unsigned mode = input.firstByte() % 4;
    // The scale and offset of the grids from the 16th double: an exponent
    // in [-1071, 1016] and an offset of up to 2^40 steps of the grid.
    const std::uint64_t choice = fuzzsupport::bitsOf(input.at(15));
    const int exponent = static_cast<int>(choice % 2088) - 1071;
    double coordinates[15];
    if (mode == 0) {
        for (double& c : coordinates) {
            c = input.next();
        }
    } else if (mode < 3) {
        const double offset = std::ldexp(
            static_cast<double>(static_cast<std::int64_t>((choice >> 12) % (1ULL << 41)) - (1LL << 40)), exponent);
        const bool offsetFits = exponent <= 1020 - 42;
        for (double& c : coordinates) {
            c = gridCoordinate(input.next(), exponent, offsetFits ? offset : 0.0);
        }
        if (mode == 2) {
            // One coordinate moved by one unit in the last place, up or down.
            const std::size_t which = (choice >> 53) % 15;
            coordinates[which] = std::nextafter(coordinates[which], (choice >> 52) % 2 == 0 ? INFINITY : -INFINITY);
        }
    } else {
        // Wide integers: a, b, c and e of 3 to 20 bits and sign, and d =
        // a + s (b - a) + t (c - a) in their plane (s, t in [-3, 3]), all
        // times 2^exponent (at most 2^1016 times 2^24: exact), d then
        // moved by one unit of the grid on one axis, or not: the
        // nearly degenerate sets whose determinants need more than
        // doubles, at every scale.
        // Of 4 to 21 bits, so that the differences fall on either side
        // of each stage's limits.
        const unsigned bits = 4 + static_cast<unsigned>((choice >> 21) % 18);
        std::int64_t integers[15];
        for (std::int64_t& n : integers) {
            n = static_cast<std::int64_t>(fuzzsupport::bitsOf(input.next()) % (1ULL << bits)) - (1LL << (bits - 1));
        }
        const std::int64_t s = static_cast<std::int64_t>((choice >> 12) % 7) - 3;
        const std::int64_t t = static_cast<std::int64_t>((choice >> 15) % 7) - 3;
        for (int axis = 0; axis < 3; ++axis) {
            const std::int64_t a = integers[axis];
            integers[9 + axis] = a + s * (integers[3 + axis] - a) + t * (integers[6 + axis] - a);
        }
        const unsigned moved = (choice >> 18) % 7;  // 0 to 2 up, 3 to 5 down, 6 not at all
        if (moved < 6) {
            integers[9 + moved % 3] += moved < 3 ? 1 : -1;
        }
        const int wideExponent = exponent > 990 ? 990 : exponent;
        for (int i = 0; i < 15; ++i) {
            coordinates[i] = std::ldexp(static_cast<double>(integers[i]), wideExponent);
        }
    }
    scale = 0;
    Point* const p = points;
    for (std::size_t i = 0; i < 5; ++i) {
        p[i] = Point(coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]);
    }

    const int xy = stages::orientationXYExact(p[0], p[1], p[2]);
    const int o = stages::orientationExact(p[0], p[1], p[2], p[3]);
    const int circle = stages::inCircleXYExact(p[0], p[1], p[2], p[3]);
    const int sphere = stages::inSphereExact(p[0], p[1], p[2], p[3], p[4]);

    expectSign(geometry::orientationXY(p[0], p[1], p[2]), xy, "orientationXY");
    expectSign(geometry::orientation(p[0], p[1], p[2], p[3]), o, "orientation");
    expectSign(geometry::inCircleXY(p[0], p[1], p[2], p[3]), circle, "inCircleXY");
    expectSign(geometry::inSphere(p[0], p[1], p[2], p[3], p[4]), sphere, "inSphere");

    expectDecidedSign(stages::orientationXYFilter(p[0], p[1], p[2]), xy, "orientationXY's filter");
    expectDecidedSign(stages::orientationFilter(p[0], p[1], p[2], p[3]), o, "orientation's filter");
    expectDecidedSign(stages::inCircleXYFilter(p[0], p[1], p[2], p[3]), circle, "inCircleXY's filter");
    expectDecidedSign(stages::inSphereFilter(p[0], p[1], p[2], p[3], p[4]), sphere, "inSphere's filter");
    expectDecidedSign(stages::orientationXYSmallIntegers(p[0], p[1], p[2]), xy, "orientationXY's small integers");
    expectDecidedSign(stages::orientationSmallIntegers(p[0], p[1], p[2], p[3]), o, "orientation's small integers");
    expectDecidedSign(stages::inCircleXYSmallIntegers(p[0], p[1], p[2], p[3]), circle, "inCircleXY's small integers");
    expectDecidedSign(stages::inSphereSmallIntegers(p[0], p[1], p[2], p[3], p[4]), sphere, "inSphere's small integers");

    // The exact signs of the swapped and shifted rows, through the public
    // functions (which the checks above hold to the exact stage).
    expectSign(geometry::orientationXY(p[1], p[0], p[2]), -xy, "orientationXY, first two swapped");
    expectSign(geometry::orientationXY(p[1], p[2], p[0]), xy, "orientationXY, shifted");
    expectSign(geometry::orientation(p[1], p[0], p[2], p[3]), -o, "orientation, first two swapped");
    expectSign(geometry::inCircleXY(p[1], p[0], p[2], p[3]), -circle, "inCircleXY, first two swapped");
    expectSign(geometry::inSphere(p[1], p[0], p[2], p[3], p[4]), -sphere, "inSphere, first two swapped");
    expectSign(stages::orientationExact(p[1], p[0], p[2], p[3]), -o, "orientation's exact stage, swapped");
    expectSign(stages::inSphereExact(p[1], p[0], p[2], p[3], p[4]), -sphere, "inSphere's exact stage, swapped");

    const double otherZ = input.at(16);
    expectSign(geometry::orientationXY(withZ(p[0], otherZ), p[1], withZ(p[2], -otherZ)), xy,
               "orientationXY with other z");
    expectSign(geometry::inCircleXY(p[0], withZ(p[1], otherZ), p[2], withZ(p[3], otherZ)), circle,
               "inCircleXY with other z");

    const int k = static_cast<int>(fuzzsupport::bitsOf(input.at(17)) % 121) - 60;
    bool exact = true;
    for (const Point& q : points) {
        exact = exact && scalesExactly(q, k);
    }
    if (exact) {
        scale = k;
        Point s[5];
        for (int i = 0; i < 5; ++i) {
            s[i] = scaled(p[i], k);
        }
        expectSign(geometry::orientationXY(s[0], s[1], s[2]), xy, "orientationXY, scaled");
        expectSign(geometry::orientation(s[0], s[1], s[2], s[3]), o, "orientation, scaled");
        expectSign(geometry::inCircleXY(s[0], s[1], s[2], s[3]), circle, "inCircleXY, scaled");
        expectSign(geometry::inSphere(s[0], s[1], s[2], s[3], s[4]), sphere, "inSphere, scaled");
    }
    return 0;
}
