/// \file
/// The inline definitions of geometry/quaternion.h, which includes this file
/// at its end where GEOMETRY_INLINE_ARITHMETIC is 1: the product, dot, the
/// componentwise arithmetic, conjugate and rotating a point or a vector,
/// behind the barriers, as in
/// tuple_inline.h. Internal: part of no interface. Included on its own it
/// does nothing.
#if defined(GEOMETRY_QUATERNION_H) && !defined(GEOMETRY_DETAIL_QUATERNION_INLINE_H)
#define GEOMETRY_DETAIL_QUATERNION_INLINE_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/orders.h"
#include "geometry/detail/packed.h"

namespace geometry {

GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion operator*(const Quaternion& q, const Quaternion& r)
{
    const detail::Wxyz p = detail::lanes::hamiltonProduct({q.w, q.x, q.y, q.z}, {r.w, r.x, r.y, r.z});
    return Quaternion(p.w, p.x, p.y, p.z);
}

namespace detail {

// The componentwise operations' one body: operation on w, x, y, z in lanes
// (packed.h's each; the quaternion's fields are one tuple, w first).
template <class Operation, class... Operands>
GEOMETRY_DETAIL_ALWAYS_INLINE Quaternion componentwiseQuaternion(Operation operation, Operands... operands)
{
    const Xyzw r = lanes::each(operation, operands...);
    return Quaternion(r.x, r.y, r.z, r.w);  // the first lane is w
}

}  // namespace detail

GEOMETRY_DETAIL_INLINE_DEFINITION double dot(const Quaternion& q, const Quaternion& r)
{
    return detail::lanes::quaternionDot(&q.w, &r.w);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion operator+(const Quaternion& q, const Quaternion& r)
{
    return detail::componentwiseQuaternion(detail::Sum(), &q.w, &r.w);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion operator-(const Quaternion& q, const Quaternion& r)
{
    return detail::componentwiseQuaternion(detail::Difference(), &q.w, &r.w);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion operator-(const Quaternion& q)
{
    return detail::componentwiseQuaternion(detail::Negation(), &q.w);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion operator*(const Quaternion& q, double s)
{
    return detail::componentwiseQuaternion(detail::Scaled(), &q.w, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion operator*(double s, const Quaternion& q)
{
    return detail::componentwiseQuaternion(detail::Scaled(), &q.w, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion& operator+=(Quaternion& q, const Quaternion& r)
{
    return q = q + r;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion& operator-=(Quaternion& q, const Quaternion& r)
{
    return q = q - r;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion& operator*=(Quaternion& q, double s)
{
    return q = q * s;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Quaternion conjugate(const Quaternion& q)
{
    const detail::Wxyz c = detail::conjugate({q.w, q.x, q.y, q.z});
    return Quaternion(c.w, c.x, c.y, c.z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector rotate(const Quaternion& q, const Vector& v)
{
    const detail::Xyz r = detail::lanes::rotated({q.w, q.x, q.y, q.z}, &v.x);
    return Vector(r.x, r.y, r.z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point rotate(const Quaternion& q, const Point& p)
{
    const detail::Xyz r = detail::lanes::rotated({q.w, q.x, q.y, q.z}, &p.x);
    return Point(r.x, r.y, r.z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator*(const Quaternion& q, const Vector& v)
{
    return rotate(q, v);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point operator*(const Quaternion& q, const Point& p)
{
    return rotate(q, p);
}

GEOMETRY_DETAIL_END_INLINE_DEFINITIONS

}  // namespace geometry

#endif  // GEOMETRY_DETAIL_QUATERNION_INLINE_H
