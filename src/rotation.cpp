// The out-of-line definitions of rotation.h; radians() and degrees() are
// also inline there, behind the barriers.
#include "geometry/rotation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"
#include "geometry/trigonometry.h"
#include "geometry/tuple.h"
#include "rodrigues.h"
#include "unit_axis.h"

namespace geometry {

double radians(double degrees)
{
    return detail::timesConstant(degrees, RADIANS_PER_DEGREE);
}

double degrees(double radians)
{
    return detail::timesConstant(radians, DEGREES_PER_RADIAN);
}

namespace {

// NaN in all nine elements of the rotation block of m; row 3 and column 3
// kept.
void clearBlock(Matrix4& m)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.m[r][c] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

Matrix4 withoutBlock(Matrix4 m)
{
    clearBlock(m);
    return m;
}

}  // namespace

// The error bound of the header, term by term (u = 2^-53; n the exact unit
// axis, x, y, z its computed components, each within 3.5u relative: the sum
// of squares within 3u, its root 1.5u + u, the division u):
//  - s and c are correctly rounded, within u relative; t = 1 - c is exact
//    for c >= 1/2 (Sterbenz) and otherwise rounds once, so within 2u of
//    1 - cos(radians) in absolute terms (|t| <= 2);
//  - the diagonal, xx + (1 - xx)*c: xx within 8u relative, 1 - xx within
//    8u xx + u, the product within that, u|c| and u more, the sum u: at most
//    8u + 3u + u + u = 13u;
//  - an off-diagonal element, xyt + sz: x*y within 8u relative, times t
//    (at most 2, within 2u) and rounded: |xy| (8u*2 + 2u) + u * 2|xy| with
//    |xy| <= 1/2, at most 10u; s*z within 5.5u; the sum u: at most 16.5u.
// So 20u bounds every element; the random sample of
// tests/check_rotations.py measures how far inside it they stay.
Matrix4 rotation(double radians, const Vector& axis)
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // One result, returned from every branch, so that it is built in the
    // caller's place and not copied there.
    Matrix4 result;
    switch (detail::unitAxis(axis.x, axis.y, axis.z, x, y, z)) {
        case detail::AxisKind::zero:
            if (!std::isfinite(radians)) {
                clearBlock(result);
            }
            return result;
        case detail::AxisKind::invalid:
            clearBlock(result);
            return result;
        case detail::AxisKind::unit:
            break;
    }

    double s = 0.0;
    double c = 0.0;
    sineCosine(radians, s, c);                   // NaN for an infinite or NaN angle
    setRodriguesBlock(x, y, z, s, c, result.m);  // RotationMatrix's groupings
    return result;
}

Matrix4 orthonormalized(const Matrix4& m)
{
    // The columns a and b of the block.
    double ax = m.m[0][0];
    double ay = m.m[1][0];
    double az = m.m[2][0];
    const double lengthA = detail::normalize(ax, ay, az);
    if (detail::isZero(lengthA) || !std::isfinite(lengthA)) {
        return withoutBlock(m);
    }
    const double across = detail::dot(ax, ay, az, m.m[0][1], m.m[1][1], m.m[2][1]);
    double bx = m.m[0][1] - across * ax;
    double by = m.m[1][1] - across * ay;
    double bz = m.m[2][1] - across * az;
    const double lengthB = detail::normalize(bx, by, bz);

    if (detail::isZero(lengthB) || !std::isfinite(lengthB)) {
        return withoutBlock(m);
    }
    const detail::Xyz c = detail::cross(ax, ay, az, bx, by, bz);
    Matrix4 result = m;
    result.m[0][0] = ax;
    result.m[1][0] = ay;
    result.m[2][0] = az;
    result.m[0][1] = bx;
    result.m[1][1] = by;
    result.m[2][1] = bz;
    result.m[0][2] = c.x;
    result.m[1][2] = c.y;
    result.m[2][2] = c.z;
    return result;
}

}  // namespace geometry
