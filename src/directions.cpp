// Quaternion::fromTo and Quaternion::lookRotation: rotations given by the
// directions they turn. Only directions matter, so each vector is first
// scaled by a power of two to a largest component in [1, 2): nothing after
// that overflows or underflows, and lengths never need normalizing before
// the end. Where two directions are nearly parallel their cross product
// cancels; it is taken from its double-double (differenceOfProducts), so its
// direction stays within about u of the exact one down to a sine of 2^-40.
//
// Error bounds use u = 2^-53.
#include <limits>

#include "double_double.h"
#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"
#include "geometry/detail/square_root.h"
#include "geometry/quaternion.h"

namespace geometry {
namespace {

using detail::Xyz;

// Below this squared sine of their angle (a sine of 2^-40) two directions
// count as parallel. Above it the cross product's direction is within
// u + 3.01 u^2 * 2 * 2 / 2^-40 < 1.01u of the exact one per unit of length
// (differenceOfProducts' bound, with products of components of at most 2
// and lengths of at least 1).
constexpr double parallelSquaredSine = 0x1p-80;

Quaternion notANumber()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return Quaternion(nan, nan, nan, nan);
}

// What scaledDirection found.
enum class Kind { direction, zero, invalid };

// v times the power of two that brings its largest component into [1, 2)
// (exact, but for components below 2^-1022 times the largest, which round
// once). Decided on the bits, whatever the caller's flags.
Kind scaledDirection(const Vector& v, Xyz& scaled)
{
    const double largest = detail::largestMagnitude(v.x, v.y, v.z);
    if (detail::bitsOf(largest) >= detail::infinityBits) {
        return Kind::invalid;
    }
    if (detail::isZero(largest)) {
        return Kind::zero;
    }
    const int k = detail::rescalingExponent(largest) - 510;
    scaled = {detail::timesPowerOfTwo(v.x, k), detail::timesPowerOfTwo(v.y, k), detail::timesPowerOfTwo(v.z, k)};
    return Kind::direction;
}

// Vector's dot order ((a.x*b.x + a.y*b.y) + a.z*b.z): within 3.01u of
// |a| |b| of the exact dot product.
double dotOf(const Xyz& a, const Xyz& b)
{
    return detail::dot(a.x, a.y, a.z, b.x, b.y, b.z);
}

// a x b with each component rounded from its double-double: within
// u |c_i| + 3.01 u^2 (|a_j b_k| + |a_k b_j|) of the exact component.
Xyz accurateCross(const Xyz& a, const Xyz& b)
{
    return {detail::differenceOfProducts(a.y, b.z, a.z, b.y), detail::differenceOfProducts(a.z, b.x, a.x, b.z),
            detail::differenceOfProducts(a.x, b.y, a.y, b.x)};
}

// a x b in plain doubles (Vector::cross's order): for the last axis of a
// frame whose first two are unit and perpendicular, where nothing cancels.
Xyz plainCross(const Xyz& a, const Xyz& b)
{
    return detail::cross(a.x, a.y, a.z, b.x, b.y, b.z);
}

// v / |v| in Vector::normalize's order (the callers' vectors lie in its
// range, so it never rescales).
Xyz unit(Xyz v)
{
    detail::normalize(v.x, v.y, v.z);
    return v;
}

// A unit vector perpendicular to a, fixed by a alone: a x e, where e is the
// coordinate axis of a's smallest component in magnitude (the first of
// equals in the order x, y, z), then made unit. a x e is exact (its
// components are two of a's, one negated, and a zero), so it is
// perpendicular to a exactly; it holds a's two larger components, so its
// length is at least sqrt(2/3) |a| and the division loses nothing.
Xyz perpendicular(const Xyz& a)
{
    const double mx = detail::magnitude(a.x);
    const double my = detail::magnitude(a.y);
    const double mz = detail::magnitude(a.z);
    if (!(mx > my) && !(mx > mz)) {
        return unit({0.0, a.z, -a.y});  // a x (1, 0, 0)
    }
    if (!(my > mz)) {
        return unit({-a.z, 0.0, a.x});  // a x (0, 1, 0)
    }
    return unit({a.y, -a.x, 0.0});  // a x (0, 0, 1)
}

// The rotation from a's direction to b's, for scaled directions. With
// n = sqrt((a.a) (b.b)) (|a| |b| within 4.51u), d = a.b and c = a x b
// (accurateCross), the exact shortest rotation is proportional to
// (n + d, c) = 2 |a| |b| cos(h) (cos(h), sin(h) axis) for the half angle h;
// it is also proportional to (c.c, (n - d) c) = |c| (n - d) / sin(h) times the
// same unit quaternion. The first is used within 90 degrees (d >= 0, where
// n + d >= n keeps the cosine's part free of cancellation), the second
// beyond it (n - d >= n), while the sine exceeds 2^-40. Nearer to
// antiparallel the shortest rotation is ill-conditioned: its axis moves by
// more than u for a change of a in its last bit. There the rotation is a
// half turn about p = perpendicular(a), which takes a to -a, followed by
// the shortest rotation from -a to b, proportional to (n - d, -c); their
// product is (c.p, (n - d) p - c x p), rounded in that order (c.p and c x p
// in dot's and cross's plain orders, then the products by n - d and the
// differences). Each result is normalized as normalize() does.
//
// Error of turning the exact unit a by the result (the exact sandwich
// product q a q*, the result as it is), per component, against the exact
// unit b, to first order: the angle is off by at most 4.51u from n, 3.01u
// from d, 1.01u from c's length and 3u from rounding the four components
// (each of them moves the angle by at most its relative error times
// min(tan(h), cot(h)) <= 1 in the form used), 11.6u in all; the axis leans
// by at most 1.01u sqrt(3) < 1.8u, which moves the turned vector by 3.6u;
// the normalization moves the direction of the four components by up to
// 3.5u relative (7u on the turned vector) and leaves the norm within 4u of
// 1 (8u on the sandwich). In all 30.2u, within the stated 32u. In the half
// turn, p leans towards a by at most 3.5u (its division), which moves the
// turned vector by 7u; the remainder's angle is below 2^-40 and costs 2u of
// rounding; with the normalization's 15u, 24u. (Measured over random,
// parallel, antiparallel and nearly antiparallel directions:
// tests/check_directions.py, under 5u.)
Quaternion turnBetween(const Xyz& a, const Xyz& b)
{
    const double n = detail::squareRoot(dotOf(a, a) * dotOf(b, b));
    const double d = dotOf(a, b);
    const Xyz c = accurateCross(a, b);
    Quaternion q;
    if (d >= 0.0) {
        q = Quaternion(n + d, c.x, c.y, c.z);
    } else {
        const double e = n - d;
        const double cc = dotOf(c, c);
        if (cc >= parallelSquaredSine * (dotOf(a, a) * dotOf(b, b))) {
            q = Quaternion(cc, e * c.x, e * c.y, e * c.z);
        } else {
            const Xyz p = perpendicular(a);
            const Xyz cp = plainCross(c, p);
            q = Quaternion(dotOf(c, p), e * p.x - cp.x, e * p.y - cp.y, e * p.z - cp.z);
        }
    }
    q.normalize();
    return q;
}

}  // namespace

Quaternion Quaternion::fromTo(const Vector& from, const Vector& to)
{
    Xyz a{};
    Xyz b{};
    const Kind fromKind = scaledDirection(from, a);
    const Kind toKind = scaledDirection(to, b);
    if (fromKind == Kind::invalid || toKind == Kind::invalid) {
        return notANumber();
    }
    if (fromKind == Kind::zero || toKind == Kind::zero) {
        return Quaternion();
    }
    return turnBetween(a, b);
}

Quaternion Quaternion::lookRotation(const Vector& forward, const Vector& up)
{
    Xyz f{};
    Xyz v{};
    const Kind forwardKind = scaledDirection(forward, f);
    const Kind upKind = scaledDirection(up, v);
    if (forwardKind == Kind::invalid || upKind == Kind::invalid) {
        return notANumber();
    }
    if (forwardKind == Kind::zero) {
        return Quaternion();
    }
    // The frame's x axis is up x forward: perpendicular to both, and
    // (up's part perpendicular to forward) x forward in direction.
    const Xyz side = accurateCross(v, f);
    if (upKind == Kind::zero || dotOf(side, side) < parallelSquaredSine * (dotOf(v, v) * dotOf(f, f))) {
        return turnBetween({0.0, 0.0, 1.0}, f);
    }
    // Directions, to first order: x within 1.8u (the cross product's lean)
    // + u (its division) of the exact one, z within u, and y = z x x within
    // those and 2u of its own rounding; each column's length within 3u of
    // 1 (6u for y), so the block is within E = 6u per element of the exact
    // frame. fromMatrix() gives a quaternion within about E + 8u per
    // component of the frame's, which moves a turned axis by up to twice
    // that, and normalize() adds 15u as in fromTo: 43u in this worst-case
    // accounting, where the sampled largest error is under 5u
    // (tests/check_directions.py, which holds both turned axes to 32u).
    const Xyz x = unit(side);
    const Xyz z = unit(f);
    const Xyz y = plainCross(z, x);
    // The matrix whose columns are x, y, z turns (1, 0, 0), (0, 1, 0) and
    // (0, 0, 1) into them.
    Matrix4 frame;
    frame.m[0][0] = x.x;
    frame.m[1][0] = x.y;
    frame.m[2][0] = x.z;
    frame.m[0][1] = y.x;
    frame.m[1][1] = y.y;
    frame.m[2][1] = y.z;
    frame.m[0][2] = z.x;
    frame.m[1][2] = z.y;
    frame.m[2][2] = z.z;
    Quaternion q = fromMatrix(frame);
    q.normalize();
    return q;
}

}  // namespace geometry
