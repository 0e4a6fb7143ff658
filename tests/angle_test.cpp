// angle(a, b): the formula's bits in the safe range, scale invariance
// everywhere else, and the special vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/trigonometry.h"
#include "geometry/tuple.h"
#include "support/same_bits.h"

namespace {

using geometry::Vector;

double formula(const Vector& a, const Vector& b)
{
    return geometry::arcTangent2(geometry::length(geometry::cross(a, b)), geometry::dot(a, b));
}

Vector times(const Vector& v, int k)
{
    return {std::ldexp(v.x, k), std::ldexp(v.y, k), std::ldexp(v.z, k)};
}

// v * 2^k is exact: scaling back gives v.
bool exactlyScaled(const Vector& v, int k)
{
    const Vector s = times(times(v, k), -k);
    return s.x == v.x && s.y == v.y && s.z == v.z;
}

// Random vectors with components within [2^-200, 2^200] (or zero): the
// formula's bits exactly; and each scaled by powers of two from 2^-900 to
// 2^900, wherever the scaling is exact, the same bits.
TEST(Angle, FormulaInTheSafeRangeAndScaleInvariance)
{
    std::mt19937_64 random(40);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-150, 150);
    for (int i = 0; i < 2000; ++i) {
        const int e = exponent(random);
        Vector a(std::ldexp(unit(random), e), std::ldexp(unit(random), e),
                 i % 7 == 0 ? 0.0 : std::ldexp(unit(random), e));
        Vector b(std::ldexp(unit(random), e), std::ldexp(unit(random), e), std::ldexp(unit(random), e));
        if (i % 5 == 0) {  // nearly parallel: the cross product is tiny
            b = Vector(a.x * (1 + 0x1p-40), a.y, a.z * (1 - 0x1p-45));
        } else if (i % 5 == 1) {  // nearly antiparallel
            b = Vector(-a.x, -a.y * (1 + 0x1p-30), -a.z);
        }
        SCOPED_TRACE(i);
        const double value = geometry::angle(a, b);
        EXPECT_SAME_BITS(value, formula(a, b));
        for (const int j : {-900, -301, -1, 1, 299, 900}) {
            if (exactlyScaled(a, j)) {
                EXPECT_SAME_BITS(geometry::angle(times(a, j), b), value) << j;
            }
            if (exactlyScaled(b, -j)) {
                EXPECT_SAME_BITS(geometry::angle(a, times(b, -j)), value) << j;
            }
        }
    }
}

TEST(Angle, SpecialVectors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Vector x(1.0, 0.0, 0.0);
    EXPECT_SAME_BITS(geometry::angle(Vector(0.0, -0.0, 0.0), x), 0.0);
    EXPECT_SAME_BITS(geometry::angle(x, Vector(-0.0, -0.0, -0.0)), 0.0);
    EXPECT_SAME_BITS(geometry::angle(Vector(-0.0, 0.0, -0.0), Vector(0.0, 0.0, 0.0)), 0.0);
    EXPECT_TRUE(std::isnan(geometry::angle(Vector(inf, 0.0, 0.0), x)));
    EXPECT_TRUE(std::isnan(geometry::angle(x, Vector(0.0, nan, 0.0))));
    EXPECT_SAME_BITS(geometry::angle(x, x), 0.0);
    EXPECT_SAME_BITS(geometry::angle(x, Vector(-1.0, 0.0, 0.0)), 0x1.921fb54442d18p+1);  // pi
    EXPECT_SAME_BITS(geometry::angle(x, Vector(0.0, -2.0, 0.0)), 0x1.921fb54442d18p+0);  // pi/2
    // Components far outside the safe range: the same bits as in it.
    const Vector a(3.0, -1.0, 0.5);
    const Vector b(0.25, 7.0, -2.0);
    const double value = geometry::angle(a, b);
    EXPECT_SAME_BITS(geometry::angle(times(a, -1070), times(b, 1020)), value);  // a's components subnormal, exactly
    EXPECT_SAME_BITS(geometry::angle(times(a, 1022), times(b, -1000)), value);
    // The stated range [1, 2): (2^1000, 3 * 2^-75, 0) scales to (1, 1.5 *
    // 2^-1074 rounded to 2^-1073, 0), so the angle with the x axis is 2^-1073
    // (a range of [2, 4) would keep 3 * 2^-1074).
    EXPECT_SAME_BITS(geometry::angle(Vector(0x1p1000, 0x1.8p-74, 0.0), x), 0x1p-1073);
    // The smallest and largest doubles.
    EXPECT_SAME_BITS(geometry::angle(Vector(0x1p-1074, 0.0, 0.0), Vector(0.0, 0x1.fffffffffffffp1023, 0.0)),
                     0x1.921fb54442d18p+0);
}

}  // namespace
