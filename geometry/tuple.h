// Points and vectors in homogeneous coordinates.
//
// A Tuple4 is four doubles (x, y, z, w). A Point is a tuple with w = 1 (a
// position), a Vector one with w = 0 (a direction). All arithmetic lives in
// tuple.cpp so that the library's compile flags, not the caller's, decide how
// it is rounded.
#ifndef GEOMETRY_TUPLE_H
#define GEOMETRY_TUPLE_H

#include <cstddef>

namespace geometry {

class Matrix4;

class Tuple4 {
public:
    double x;
    double y;
    double z;
    double w;

    Tuple4();  // (0, 0, 0, 1)
    Tuple4(double x, double y, double z, double w);
    Tuple4(const Tuple4& other);
    Tuple4& operator=(const Tuple4& other) = default;
    ~Tuple4();

    // Writes "x y z w" as four "%10.4lf" fields separated by single spaces,
    // with no line end, to standard output.
    void print() const;

    // Sets this tuple to a . b, with b taken as a column: row r of a gives
    //   (((0 + m[r][0]*b.x) + m[r][1]*b.y) + m[r][2]*b.z) + m[r][3]*b.w,
    // every product and sum rounded on its own, as in Matrix4::multiply. b may
    // be this tuple itself. No result is -0.0. An affine matrix keeps w = 1 for
    // a point and w = 0 for a vector with finite coordinates; an infinite
    // coordinate meets a zero of row 3 and makes w NaN (0 * inf is NaN).
    void multiply(const Matrix4& a, const Tuple4& b);
};

class Point : public Tuple4 {
public:
    Point();  // the origin, (0, 0, 0, 1)
    Point(double x, double y, double z);
    Point(const Point& other);
    Point& operator=(const Point& other) = default;
    ~Point();
};

class Vector : public Tuple4 {
public:
    Vector();  // (0, 0, 0, 0)
    Vector(double x, double y, double z);
    // The direction from one point to another: to - from, with w = 0.
    Vector(const Point& from, const Point& to);
    Vector(const Vector& other);
    Vector& operator=(const Vector& other) = default;
    ~Vector();

    // Scales x, y, z to unit length and returns the length before scaling.
    // A vector whose length is exactly zero is left as it is.
    double normalize();

    // Sets this vector to a x b (right-handed) with w = 0. Either operand may
    // be this vector itself.
    void cross(const Vector& a, const Vector& b);

    // (x*b.x + y*b.y) + z*b.z, the grouping of normalize; w plays no part.
    double dot(const Vector& b) const;
};

// Each element of the array becomes a . element, bit for bit as
// Tuple4::multiply computes it. A count of 0 does nothing (then the pointer
// may be null).
void multiply(const Matrix4& a, Tuple4* tuples, std::size_t count);
void multiply(const Matrix4& a, Point* points, std::size_t count);
void multiply(const Matrix4& a, Vector* vectors, std::size_t count);

}  // namespace geometry

#endif  // GEOMETRY_TUPLE_H
