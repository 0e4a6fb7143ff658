#include "geometry/tuple.h"

#include <cmath>
#include <cstdio>

namespace geometry {

Tuple4::Tuple4() : x(0.0), y(0.0), z(0.0), w(1.0) {}

Tuple4::Tuple4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

Tuple4::Tuple4(const Tuple4& other) : x(other.x), y(other.y), z(other.z), w(other.w) {}

Tuple4::~Tuple4() {}

void Tuple4::print() const
{
    std::printf("%10.4lf %10.4lf %10.4lf %10.4lf", x, y, z, w);
}

Point::Point() : Tuple4(0.0, 0.0, 0.0, 1.0) {}

Point::Point(double x, double y, double z) : Tuple4(x, y, z, 1.0) {}

Point::Point(const Point& other) : Tuple4(other) {}

Point::~Point() {}

Vector::Vector() : Tuple4(0.0, 0.0, 0.0, 0.0) {}

Vector::Vector(double x, double y, double z) : Tuple4(x, y, z, 0.0) {}

Vector::Vector(const Point& from, const Point& to) : Tuple4()
{
    x = to.x - from.x;
    y = to.y - from.y;
    z = to.z - from.z;
    w = 0.0;  // a direction, whatever the points' w fields hold
}

Vector::Vector(const Vector& other) : Tuple4(other) {}

Vector::~Vector() {}

double Vector::normalize()
{
    // The grouping (x*x + y*y) + z*z is part of the result: another order can
    // round differently in the last bit.
    const double length = std::sqrt((x * x + y * y) + z * z);
    if (length == 0.0) {
        return length;  // the zero vector has no direction; leave it alone
    }
    // True divisions: multiplying by 1/length would round twice.
    x = x / length;
    y = y / length;
    z = z / length;
    return length;
}

void Vector::cross(const Vector& a, const Vector& b)
{
    // Read every input before writing, so that this vector may be a or b.
    const double ax = a.x, ay = a.y, az = a.z;
    const double bx = b.x, by = b.y, bz = b.z;
    const double cx = ay * bz - az * by;
    const double cy = az * bx - ax * bz;
    const double cz = ax * by - ay * bx;
    x = cx;
    y = cy;
    z = cz;
    w = 0.0;
}

}  // namespace geometry
