// The out-of-line definitions, the reference: the header's inline ones are
// left out here (CMakeLists.txt compiles this source with
// GEOMETRY_OUT_OF_LINE_CALLS). These call the scalar orders of evaluation
// (orders.h); the inline ones call their packed renderings, which give the
// same bits.
#include "geometry/tuple.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "geometry/detail/orders.h"
#include "geometry/matrix.h"
#include "kernels.h"

namespace geometry {

Tuple4::Tuple4() : x(0.0), y(0.0), z(0.0), w(1.0) {}

Tuple4::Tuple4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

double& Tuple4::operator[](int i)
{
    return (&x)[i];  // x, y, z, w one after the other (checked below)
}

const double& Tuple4::operator[](int i) const
{
    return (&x)[i];
}

void Tuple4::print() const
{
    std::printf("%10.4lf %10.4lf %10.4lf %10.4lf", x, y, z, w);
}

// Points, vectors and plain tuples are laid out alike: four doubles x, y, z,
// w and nothing else, so an array of any of them is a run of four-double
// tuples for the kernels.
static_assert(sizeof(Tuple4) == 4 * sizeof(double) && sizeof(Point) == sizeof(Tuple4) &&
                  sizeof(Vector) == sizeof(Tuple4),
              "a tuple is four doubles");
static_assert(std::is_standard_layout<Point>::value, "x, y, z, w lie one after the other from the start of a point");
static_assert(std::is_standard_layout<Vector>::value, "and of a vector");

// One tuple in scalar code: for a single tuple the vector kernels' set-up
// costs more than they save. transform reads all of b before it writes.
void Tuple4::multiply(const Matrix4& a, const Tuple4& b)
{
    // Through arrays of four: all of b is read before anything is written,
    // and no write runs past a member.
    const double column[4] = {b.x, b.y, b.z, b.w};
    double result[4];
    detail::transform(a.m, column, result);
    x = result[0];
    y = result[1];
    z = result[2];
    w = result[3];
}

namespace {

template <class Element>
void applyToArray(const Matrix4& a, Element* elements, std::size_t count)
{
    if (count != 0) {  // then elements may be null
        kernels::transform(a.m, &elements[0].x, &elements[0].x, count);
    }
}

}  // namespace

void multiply(const Matrix4& a, Tuple4* tuples, std::size_t count)
{
    applyToArray(a, tuples, count);
}

void multiply(const Matrix4& a, Point* points, std::size_t count)
{
    applyToArray(a, points, count);
}

void multiply(const Matrix4& a, Vector* vectors, std::size_t count)
{
    applyToArray(a, vectors, count);
}

Point::Point() : Tuple4(0.0, 0.0, 0.0, 1.0) {}

Point::Point(double x, double y, double z) : Tuple4(x, y, z, 1.0) {}

Vector::Vector() : Tuple4(0.0, 0.0, 0.0, 0.0) {}

Vector::Vector(double x, double y, double z) : Tuple4(x, y, z, 0.0) {}

Vector::Vector(const Point& from, const Point& to) : Tuple4()
{
    const detail::Difference difference;
    x = difference(to.x, from.x);
    y = difference(to.y, from.y);
    z = difference(to.z, from.z);
    w = 0.0;  // a direction, whatever the points' w fields hold
}

// sqrt((x*x + y*y) + z*z), then true divisions of x, y and z by it; a sum
// of squares out of range goes to detail::normalizeRescaled. kernels.cpp
// defines it and picks the instructions.
double Vector::normalize()
{
    return kernels::normalize(&x);
}

void Vector::cross(const Vector& a, const Vector& b)
{
    // Every input is read before anything is written, so that this vector
    // may be a or b.
    const detail::Xyz c = detail::cross(a.x, a.y, a.z, b.x, b.y, b.z);
    x = c.x;
    y = c.y;
    z = c.z;
    w = 0.0;
}

double Vector::dot(const Vector& b) const
{
    return detail::dot(x, y, z, b.x, b.y, b.z);
}

// The operators and free functions. The componentwise ones are orders.h's
// function objects applied by its eachComponent, one double at a time: the
// reference; the inline definitions apply the same objects to lanes.

namespace {

// A Point or Vector of operation's results on the operands' x, y and z.
template <class Result, class Operation, class... Operands>
Result componentwise(Operation operation, Operands... operands)
{
    const detail::Xyzw r = detail::eachComponent<3>(operation, operands...);
    return Result(r.x, r.y, r.z);
}

// A Tuple4 of operation's results on all four components.
template <class Operation, class... Operands>
Tuple4 componentwiseTuple(Operation operation, Operands... operands)
{
    const detail::Xyzw r = detail::eachComponent<4>(operation, operands...);
    return Tuple4(r.x, r.y, r.z, r.w);
}

}  // namespace

Point operator+(const Point& p, const Vector& v)
{
    return componentwise<Point>(detail::Sum(), &p.x, &v.x);
}

Point operator-(const Point& p, const Vector& v)
{
    return componentwise<Point>(detail::Difference(), &p.x, &v.x);
}

Vector operator-(const Point& to, const Point& from)
{
    return componentwise<Vector>(detail::Difference(), &to.x, &from.x);
}

Vector operator+(const Vector& a, const Vector& b)
{
    return componentwise<Vector>(detail::Sum(), &a.x, &b.x);
}

Vector operator-(const Vector& a, const Vector& b)
{
    return componentwise<Vector>(detail::Difference(), &a.x, &b.x);
}

Vector operator-(const Vector& v)
{
    return componentwise<Vector>(detail::Negation(), &v.x);
}

Vector operator*(const Vector& v, double s)
{
    return componentwise<Vector>(detail::Scaled(), &v.x, s);
}

Vector operator*(double s, const Vector& v)
{
    return v * s;
}

Vector operator/(const Vector& v, double s)
{
    return componentwise<Vector>(detail::Quotient(), &v.x, s);
}

Point& operator+=(Point& p, const Vector& v)
{
    return p = p + v;
}

Point& operator-=(Point& p, const Vector& v)
{
    return p = p - v;
}

Vector& operator+=(Vector& a, const Vector& b)
{
    return a = a + b;
}

Vector& operator-=(Vector& a, const Vector& b)
{
    return a = a - b;
}

Vector& operator*=(Vector& v, double s)
{
    return v = v * s;
}

Vector& operator/=(Vector& v, double s)
{
    return v = v / s;
}

Tuple4 operator+(const Tuple4& a, const Tuple4& b)
{
    return componentwiseTuple(detail::Sum(), &a.x, &b.x);
}

Tuple4 operator-(const Tuple4& a, const Tuple4& b)
{
    return componentwiseTuple(detail::Difference(), &a.x, &b.x);
}

Tuple4 operator-(const Tuple4& t)
{
    return componentwiseTuple(detail::Negation(), &t.x);
}

Tuple4 operator*(const Tuple4& t, double s)
{
    return componentwiseTuple(detail::Scaled(), &t.x, s);
}

Tuple4 operator*(double s, const Tuple4& t)
{
    return t * s;
}

Tuple4 operator/(const Tuple4& t, double s)
{
    return componentwiseTuple(detail::Quotient(), &t.x, s);
}

Tuple4& operator+=(Tuple4& a, const Tuple4& b)
{
    return a = a + b;
}

Tuple4& operator-=(Tuple4& a, const Tuple4& b)
{
    return a = a - b;
}

Tuple4& operator*=(Tuple4& t, double s)
{
    return t = t * s;
}

Tuple4& operator/=(Tuple4& t, double s)
{
    return t = t / s;
}

double dot(const Vector& a, const Vector& b)
{
    return detail::dot(a.x, a.y, a.z, b.x, b.y, b.z);
}

Vector cross(const Vector& a, const Vector& b)
{
    const detail::Xyz c = detail::cross(a.x, a.y, a.z, b.x, b.y, b.z);
    return Vector(c.x, c.y, c.z);
}

double length(const Vector& v)
{
    return detail::length(v.x, v.y, v.z);
}

double distance(const Point& from, const Point& to)
{
    return detail::distance(from.x, from.y, from.z, to.x, to.y, to.z);
}

Vector normalized(const Vector& v)
{
    Vector unit(v.x, v.y, v.z);
    unit.normalize();
    return unit;
}

Point lerp(const Point& a, const Point& b, double t)
{
    return componentwise<Point>(detail::Interpolation(), &a.x, &b.x, t);
}

Vector lerp(const Vector& a, const Vector& b, double t)
{
    return componentwise<Vector>(detail::Interpolation(), &a.x, &b.x, t);
}

Tuple4 lerp(const Tuple4& a, const Tuple4& b, double t)
{
    return componentwiseTuple(detail::Interpolation(), &a.x, &b.x, t);
}

double lerp(double a, double b, double t)
{
    return detail::Interpolation()(a, b, t);
}

Vector reflect(const Vector& v, const Vector& n)
{
    const detail::Xyz r = detail::reflected({v.x, v.y, v.z}, {n.x, n.y, n.z});
    return Vector(r.x, r.y, r.z);
}

Vector project(const Vector& v, const Vector& onto)
{
    const detail::Xyz r = detail::projected({v.x, v.y, v.z}, {onto.x, onto.y, onto.z});
    return Vector(r.x, r.y, r.z);
}

Vector projectOnPlane(const Vector& v, const Vector& n)
{
    const detail::Xyz r = detail::acrossPlane({v.x, v.y, v.z}, {n.x, n.y, n.z});
    return Vector(r.x, r.y, r.z);
}

double squareRoot(double x)
{
    return detail::root(x);
}

Tuple4 operator*(const Matrix4& m, const Tuple4& t)
{
    double r[4];
    detail::transform(m.m, &t.x, r);
    return Tuple4(r[0], r[1], r[2], r[3]);
}

Point operator*(const Matrix4& m, const Point& p)
{
    double r[4];
    detail::transform(m.m, &p.x, r);
    return Point(r[0], r[1], r[2]);
}

Vector operator*(const Matrix4& m, const Vector& v)
{
    double r[4];
    detail::transform(m.m, &v.x, r);
    return Vector(r[0], r[1], r[2]);
}

}  // namespace geometry
