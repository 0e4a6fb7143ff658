/// \file
/// The inline definitions of geometry/tuple.h, which includes this file at
/// its end where GEOMETRY_INLINE_ARITHMETIC is 1. Internal: part of no
/// interface. Included on its own it does nothing.
///
/// The arithmetic must round the same whatever flags the caller is compiled
/// with. src/tuple.cpp holds the out-of-line definitions, compiled with the
/// library's exact options: they are the reference. Here, with GCC and Clang
/// on a CPU that evaluates double in double and has a register constraint
/// for it, the small operations are defined again with every input and every
/// rounded intermediate passed through an empty asm statement (barrier.h):
/// the compiler must then treat each as an unknown value in a register, so
/// that it can neither fuse a multiply into a later add, nor reassociate, nor
/// fold 0.0 + p, x - x or 0 * x, whatever -ffast-math or -ffp-contract allow.
/// Each definition is one call into the packed renderings of packed.h, which
/// name the order of orders.h they equal.
#if defined(GEOMETRY_TUPLE_H) && !defined(GEOMETRY_DETAIL_TUPLE_INLINE_H)
#define GEOMETRY_DETAIL_TUPLE_INLINE_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/packed.h"

namespace geometry {

GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS

// The members, and the constructors that Vector(from, to) and its temporaries
// run, so that none of them costs a call.

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4::Tuple4() : x(0.0), y(0.0), z(0.0), w(1.0) {}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4::Tuple4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

GEOMETRY_DETAIL_INLINE_DEFINITION void Tuple4::multiply(const Matrix4& a, const Tuple4& b)
{
    // b's x, y, z, w are four doubles one after the other (tuple.cpp checks
    // the layout); transform reads them all before it writes.
    detail::lanes::transform(a.m, &b.x, &x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION double& Tuple4::operator[](int i)
{
    return (&x)[i];  // x, y, z, w one after the other (tuple.cpp checks it)
}

GEOMETRY_DETAIL_INLINE_DEFINITION const double& Tuple4::operator[](int i) const
{
    return (&x)[i];
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector::Vector(const Point& from, const Point& to) : Tuple4()
{
    const detail::Xyz d = detail::lanes::differences(to.x, to.y, to.z, from.x, from.y, from.z);
    x = d.x;
    y = d.y;
    z = d.z;
    w = 0.0;  // a direction, whatever the points' w fields hold
}

GEOMETRY_DETAIL_INLINE_DEFINITION double Vector::normalize()
{
    return detail::lanes::normalize(x, y, z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION void Vector::cross(const Vector& a, const Vector& b)
{
    detail::lanes::crossInto(&a.x, &b.x, &x);  // reads every input first
}

GEOMETRY_DETAIL_INLINE_DEFINITION double Vector::dot(const Vector& b) const
{
    return detail::lanes::dot(x, y, z, b.x, b.y, b.z);
}

// The operators and free functions. The componentwise ones compute all four
// components in lanes (packed.h's each and eachInto), a Point or Vector then
// taking its own w.

// The constructors that the results are made with.
GEOMETRY_DETAIL_INLINE_DEFINITION Point::Point(double x, double y, double z) : Tuple4(x, y, z, 1.0) {}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector::Vector(double x, double y, double z) : Tuple4(x, y, z, 0.0) {}

namespace detail {

// The componentwise operators' one body: a Point or Vector whose x, y, z are
// operation's results on the operands' components and whose w is its own (1
// or 0), written in as few stores as the tuple (packed.h's eachInto); the
// compiler drops the constructor's stores.
template <class Result, class Operation, class... Operands>
GEOMETRY_DETAIL_ALWAYS_INLINE Result componentwise(Operation operation, Operands... operands)
{
    Result result(0.0, 0.0, 0.0);
    lanes::eachInto(&result.x, result.w, operation, operands...);
    return result;
}

// A Tuple4, all four of whose components are operation's results.
template <class Operation, class... Operands>
GEOMETRY_DETAIL_ALWAYS_INLINE Tuple4 componentwiseTuple(Operation operation, Operands... operands)
{
    const Xyzw r = lanes::each(operation, operands...);
    return Tuple4(r.x, r.y, r.z, r.w);
}

}  // namespace detail

GEOMETRY_DETAIL_INLINE_DEFINITION Point operator+(const Point& p, const Vector& v)
{
    return detail::componentwise<Point>(detail::Sum(), &p.x, &v.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point operator-(const Point& p, const Vector& v)
{
    return detail::componentwise<Point>(detail::Difference(), &p.x, &v.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator-(const Point& to, const Point& from)
{
    return detail::componentwise<Vector>(detail::Difference(), &to.x, &from.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator+(const Vector& a, const Vector& b)
{
    return detail::componentwise<Vector>(detail::Sum(), &a.x, &b.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator-(const Vector& a, const Vector& b)
{
    return detail::componentwise<Vector>(detail::Difference(), &a.x, &b.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator-(const Vector& v)
{
    return detail::componentwise<Vector>(detail::Negation(), &v.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator*(const Vector& v, double s)
{
    return detail::componentwise<Vector>(detail::Scaled(), &v.x, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator*(double s, const Vector& v)
{
    return detail::componentwise<Vector>(detail::Scaled(), &v.x, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator/(const Vector& v, double s)
{
    return detail::componentwise<Vector>(detail::Quotient(), &v.x, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point& operator+=(Point& p, const Vector& v)
{
    return p = p + v;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point& operator-=(Point& p, const Vector& v)
{
    return p = p - v;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector& operator+=(Vector& a, const Vector& b)
{
    return a = a + b;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector& operator-=(Vector& a, const Vector& b)
{
    return a = a - b;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector& operator*=(Vector& v, double s)
{
    return v = v * s;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector& operator/=(Vector& v, double s)
{
    return v = v / s;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator+(const Tuple4& a, const Tuple4& b)
{
    return detail::componentwiseTuple(detail::Sum(), &a.x, &b.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator-(const Tuple4& a, const Tuple4& b)
{
    return detail::componentwiseTuple(detail::Difference(), &a.x, &b.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator-(const Tuple4& t)
{
    return detail::componentwiseTuple(detail::Negation(), &t.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator*(const Tuple4& t, double s)
{
    return detail::componentwiseTuple(detail::Scaled(), &t.x, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator*(double s, const Tuple4& t)
{
    return detail::componentwiseTuple(detail::Scaled(), &t.x, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator/(const Tuple4& t, double s)
{
    return detail::componentwiseTuple(detail::Quotient(), &t.x, s);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4& operator+=(Tuple4& a, const Tuple4& b)
{
    return a = a + b;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4& operator-=(Tuple4& a, const Tuple4& b)
{
    return a = a - b;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4& operator*=(Tuple4& t, double s)
{
    return t = t * s;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4& operator/=(Tuple4& t, double s)
{
    return t = t / s;
}

GEOMETRY_DETAIL_INLINE_DEFINITION double dot(const Vector& a, const Vector& b)
{
    return detail::lanes::dot(a.x, a.y, a.z, b.x, b.y, b.z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector cross(const Vector& a, const Vector& b)
{
    Vector result(0.0, 0.0, 0.0);
    detail::lanes::crossInto(&a.x, &b.x, &result.x);
    return result;
}

GEOMETRY_DETAIL_INLINE_DEFINITION double length(const Vector& v)
{
    return detail::lanes::length(v.x, v.y, v.z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION double distance(const Point& from, const Point& to)
{
    return detail::lanes::distance(from.x, from.y, from.z, to.x, to.y, to.z);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector normalized(const Vector& v)
{
    Vector unit(v.x, v.y, v.z);
    unit.normalize();
    return unit;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point lerp(const Point& a, const Point& b, double t)
{
    return detail::componentwise<Point>(detail::Interpolation(), &a.x, &b.x, t);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector lerp(const Vector& a, const Vector& b, double t)
{
    return detail::componentwise<Vector>(detail::Interpolation(), &a.x, &b.x, t);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 lerp(const Tuple4& a, const Tuple4& b, double t)
{
    return detail::componentwiseTuple(detail::Interpolation(), &a.x, &b.x, t);
}

GEOMETRY_DETAIL_INLINE_DEFINITION double lerp(double a, double b, double t)
{
    return detail::Interpolation()(a, b, t);
}

// Each value written once: the compiler drops the constructor's stores.
GEOMETRY_DETAIL_INLINE_DEFINITION Vector reflect(const Vector& v, const Vector& n)
{
    Vector result(0.0, 0.0, 0.0);
    detail::lanes::reflectedInto({v.x, v.y, v.z}, {n.x, n.y, n.z}, &result.x);
    return result;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector project(const Vector& v, const Vector& onto)
{
    Vector result(0.0, 0.0, 0.0);
    detail::lanes::projectedInto({v.x, v.y, v.z}, {onto.x, onto.y, onto.z}, &result.x);
    return result;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector projectOnPlane(const Vector& v, const Vector& n)
{
    Vector result(0.0, 0.0, 0.0);
    detail::lanes::acrossPlaneInto({v.x, v.y, v.z}, {n.x, n.y, n.z}, &result.x);
    return result;
}

GEOMETRY_DETAIL_INLINE_DEFINITION double squareRoot(double x)
{
    return detail::root(x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Tuple4 operator*(const Matrix4& m, const Tuple4& t)
{
    double r[4];
    detail::lanes::transform(m.m, &t.x, r);
    return Tuple4(r[0], r[1], r[2], r[3]);
}

GEOMETRY_DETAIL_INLINE_DEFINITION Point operator*(const Matrix4& m, const Point& p)
{
    // Each value written once: the compiler drops the constructor's stores.
    Point result(0.0, 0.0, 0.0);
    detail::lanes::transform(m.m, &p.x, &result.x, 1.0);
    return result;
}

GEOMETRY_DETAIL_INLINE_DEFINITION Vector operator*(const Matrix4& m, const Vector& v)
{
    Vector result(0.0, 0.0, 0.0);
    detail::lanes::transform(m.m, &v.x, &result.x, 0.0);
    return result;
}

GEOMETRY_DETAIL_END_INLINE_DEFINITIONS

}  // namespace geometry

#endif  // GEOMETRY_DETAIL_TUPLE_INLINE_H
