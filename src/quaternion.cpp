// The out-of-line definitions of quaternion.h: the reference for the inline
// ones, which call the same orders of evaluation (orders.h) or their packed
// renderings (packed.h).
#include "geometry/quaternion.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"
#include "geometry/detail/square_root.h"
#include "geometry/trigonometry.h"
#include "unit_axis.h"

namespace geometry {

// w, x, y, z are four doubles one after the other from the start: the
// componentwise operations take them as one tuple (w first).
static_assert(sizeof(Quaternion) == 4 * sizeof(double) && std::is_standard_layout<Quaternion>::value,
              "w, x, y, z lie one after the other from the start of a quaternion");

namespace {

detail::Wxyz wxyz(const Quaternion& q)
{
    return {q.w, q.x, q.y, q.z};
}

// ((w*w + x*x) + y*y) + z*z: dot's order.
double squaredNorm(const Quaternion& q)
{
    return detail::quaternionDot(wxyz(q), wxyz(q));
}

// A quaternion of operation's results on the operands' w, x, y, z: orders.h's
// componentwise orders, one double at a time (the reference).
template <class Operation, class... Operands>
Quaternion componentwise(Operation operation, Operands... operands)
{
    const detail::Xyzw r = detail::eachComponent<4>(operation, operands...);
    return Quaternion(r.x, r.y, r.z, r.w);  // the first component is w
}

}  // namespace

Quaternion Quaternion::fromAxisAngle(double radians, const Vector& axis)
{
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    switch (detail::unitAxis(axis.x, axis.y, axis.z, x, y, z)) {
        case detail::AxisKind::zero:
            return std::isfinite(radians) ? Quaternion() : Quaternion(notANumber, notANumber, notANumber, notANumber);
        case detail::AxisKind::invalid:
            return Quaternion(notANumber, notANumber, notANumber, notANumber);
        case detail::AxisKind::unit:
            break;
    }
    double s = 0.0;
    double c = 0.0;
    sineCosine(radians * 0.5, s, c);
    return Quaternion(c, s * x, s * y, s * z);
}

Quaternion Quaternion::fromMatrix(const Matrix4& m)
{
    const double(&b)[4][4] = m.m;
    const double trace = (b[0][0] + b[1][1]) + b[2][2];
    Quaternion q;
    // The largest of trace, b00, b11, b22, the first of equals.
    if (!(b[0][0] > trace) && !(b[1][1] > trace) && !(b[2][2] > trace)) {
        const double r = detail::squareRoot(1.0 + trace);
        const double d = r + r;
        q = Quaternion(r * 0.5, (b[2][1] - b[1][2]) / d, (b[0][2] - b[2][0]) / d, (b[1][0] - b[0][1]) / d);
    } else if (!(b[1][1] > b[0][0]) && !(b[2][2] > b[0][0])) {
        const double r = detail::squareRoot(((1.0 + b[0][0]) - b[1][1]) - b[2][2]);
        const double d = r + r;
        q = Quaternion((b[2][1] - b[1][2]) / d, r * 0.5, (b[0][1] + b[1][0]) / d, (b[0][2] + b[2][0]) / d);
    } else if (!(b[2][2] > b[1][1])) {
        const double r = detail::squareRoot(((1.0 - b[0][0]) + b[1][1]) - b[2][2]);
        const double d = r + r;
        q = Quaternion((b[0][2] - b[2][0]) / d, (b[0][1] + b[1][0]) / d, r * 0.5, (b[1][2] + b[2][1]) / d);
    } else {
        const double r = detail::squareRoot(((1.0 - b[0][0]) - b[1][1]) + b[2][2]);
        const double d = r + r;
        q = Quaternion((b[1][0] - b[0][1]) / d, (b[0][2] + b[2][0]) / d, (b[1][2] + b[2][1]) / d, r * 0.5);
    }
    if (q.w < 0.0) {
        q = Quaternion(-q.w, -q.x, -q.y, -q.z);
    }
    return q;
}

double Quaternion::normalize()
{
    const double size = detail::squareRoot(squaredNorm(*this));
    if (detail::isZero(size)) {
        return size;  // the zero quaternion has no direction; leave it alone
    }
    w = w / size;
    x = x / size;
    y = y / size;
    z = z / size;
    return size;
}

Quaternion operator*(const Quaternion& q, const Quaternion& r)
{
    const detail::Wxyz p = detail::hamiltonProduct(wxyz(q), wxyz(r));
    return Quaternion(p.w, p.x, p.y, p.z);
}

Quaternion conjugate(const Quaternion& q)
{
    const detail::Wxyz c = detail::conjugate(wxyz(q));
    return Quaternion(c.w, c.x, c.y, c.z);
}

Quaternion normalized(const Quaternion& q)
{
    Quaternion unit = q;
    unit.normalize();
    return unit;
}

Vector rotate(const Quaternion& q, const Vector& v)
{
    const detail::Xyz r = detail::rotated(wxyz(q), v.x, v.y, v.z);
    return Vector(r.x, r.y, r.z);
}

Point rotate(const Quaternion& q, const Point& p)
{
    const detail::Xyz r = detail::rotated(wxyz(q), p.x, p.y, p.z);
    return Point(r.x, r.y, r.z);
}

Vector operator*(const Quaternion& q, const Vector& v)
{
    return rotate(q, v);
}

Point operator*(const Quaternion& q, const Point& p)
{
    return rotate(q, p);
}

namespace {

// toMatrix's quaternion: q itself when its largest component lies in
// [2^-500, 2^500]; else q scaled by 2^600 (below) or 2^-600 (above), exactly
// but for components 2^1100 below the largest, whose squares do not reach the
// last bit of n. q's rotation matrix is that of any multiple of q, and a
// power of two changes none of its bits where nothing overflows or is
// subnormal: n scales by its square, s = 2 / n by the inverse square, each
// xs, ys, zs by the inverse of the factor, and each product of two
// components and s is the same double. Outside the range, n could be
// subnormal (s overflows to inf for n below 2^-1023, and 0 * inf is NaN) or
// above 2^1023 (s is subnormal and loses its last bits).
Quaternion inMatrixRange(const Quaternion& q)
{
    const std::uint64_t wBits = detail::bitsOf(q.w) & ~detail::signBit;
    const std::uint64_t xyzBits = detail::bitsOf(detail::largestMagnitude(q.x, q.y, q.z));
    const std::uint64_t bits = wBits > xyzBits ? wBits : xyzBits;
    const std::uint64_t low = detail::bitsOf(0x1p-500), high = detail::bitsOf(0x1p500);
    if (bits - low <= high - low) {
        return q;
    }
    const double factor = bits > high ? 0x1p-600 : 0x1p600;
    return Quaternion(detail::timesConstant(q.w, factor), detail::timesConstant(q.x, factor),
                      detail::timesConstant(q.y, factor), detail::timesConstant(q.z, factor));
}

}  // namespace

Matrix4 toMatrix(const Quaternion& q)
{
    Matrix4 result;
    const double unscaledNorm = squaredNorm(q);
    if (detail::isZero(unscaledNorm) || !std::isfinite(unscaledNorm)) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                result.m[r][c] = std::numeric_limits<double>::quiet_NaN();
            }
        }
        return result;
    }
    const Quaternion scaled = inMatrixRange(q);
    const double n = squaredNorm(scaled);
    const double s = 2.0 / n;
    const double xs = scaled.x * s;
    const double ys = scaled.y * s;
    const double zs = scaled.z * s;
    const double wx = scaled.w * xs;
    const double wy = scaled.w * ys;
    const double wz = scaled.w * zs;
    const double xx = scaled.x * xs;
    const double xy = scaled.x * ys;
    const double xz = scaled.x * zs;
    const double yy = scaled.y * ys;
    const double yz = scaled.y * zs;
    const double zz = scaled.z * zs;
    result.m[0][0] = 1.0 - (yy + zz);
    result.m[0][1] = xy - wz;
    result.m[0][2] = xz + wy;
    result.m[1][0] = xy + wz;
    result.m[1][1] = 1.0 - (xx + zz);
    result.m[1][2] = yz - wx;
    result.m[2][0] = xz - wy;
    result.m[2][1] = yz + wx;
    result.m[2][2] = 1.0 - (xx + yy);
    return result;
}

double dot(const Quaternion& q, const Quaternion& r)
{
    return detail::quaternionDot(wxyz(q), wxyz(r));
}

Quaternion operator+(const Quaternion& q, const Quaternion& r)
{
    return componentwise(detail::Sum(), &q.w, &r.w);
}

Quaternion operator-(const Quaternion& q, const Quaternion& r)
{
    return componentwise(detail::Difference(), &q.w, &r.w);
}

Quaternion operator-(const Quaternion& q)
{
    return componentwise(detail::Negation(), &q.w);
}

Quaternion operator*(const Quaternion& q, double s)
{
    return componentwise(detail::Scaled(), &q.w, s);
}

Quaternion operator*(double s, const Quaternion& q)
{
    return q * s;
}

Quaternion& operator+=(Quaternion& q, const Quaternion& r)
{
    return q = q + r;
}

Quaternion& operator-=(Quaternion& q, const Quaternion& r)
{
    return q = q - r;
}

Quaternion& operator*=(Quaternion& q, double s)
{
    return q = q * s;
}

Quaternion nlerp(const Quaternion& q, const Quaternion& r, double t)
{
    const double d = dot(q, r);
    const Quaternion to = d < 0.0 ? -r : r;
    // Each component a + (b - a) * t: the tuple lerp's order.
    Quaternion between = componentwise(detail::Interpolation(), &q.w, &to.w, t);
    between.normalize();
    return between;
}

}  // namespace geometry
