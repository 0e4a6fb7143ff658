// The operations that tuple.h defines inline, each called as a program of
// the user's would call it. inline_ops.cpp is compiled with a caller's
// hostile flags (-Ofast, -ffast-math, -ffp-contract=fast, -march=native,
// x87 arithmetic); inline_test.cpp compares its results with the library's.
#ifndef GEOMETRY_TESTS_INLINE_OPS_H
#define GEOMETRY_TESTS_INLINE_OPS_H

#include "geometry/matrix.h"
#include "geometry/mesh.h"
#include "geometry/quaternion.h"
#include "geometry/trigonometry.h"
#include "geometry/tuple.h"

namespace inlineops {

// GEOMETRY_INLINE_ARITHMETIC as inline_ops.cpp saw it.
int inlineArithmetic();
// GEOMETRY_INLINE_MATRIX_PRODUCT as inline_ops.cpp saw it, and whether it
// was compiled for AVX.
int inlineMatrixProduct();
bool compiledForAvx();

void cross(geometry::Vector& result, const geometry::Vector& a, const geometry::Vector& b);
void crossIntoA(geometry::Vector& a, const geometry::Vector& b);
void crossIntoB(const geometry::Vector& a, geometry::Vector& b);
void crossSelf(geometry::Vector& a);
double dot(const geometry::Vector& a, const geometry::Vector& b);
double dotSelf(const geometry::Vector& a);
void between(geometry::Vector& result, const geometry::Point& from, const geometry::Point& to);
void betweenSame(geometry::Vector& result, const geometry::Point& point);
double normalize(geometry::Vector& v);
void multiply(geometry::Tuple4& result, const geometry::Matrix4& a, const geometry::Tuple4& b);
void multiplyInPlace(const geometry::Matrix4& a, geometry::Tuple4& b);
// a's rows 0 to 2 with the row (0, 0, 0, 1) written as literals where the
// compiler sees them: 0 * inf must still be NaN.
void multiplyAffine(geometry::Tuple4& result, const geometry::Matrix4& a, const geometry::Tuple4& b);
geometry::Quaternion product(const geometry::Quaternion& q, const geometry::Quaternion& r);
geometry::Quaternion conjugate(const geometry::Quaternion& q);
geometry::Vector rotate(const geometry::Quaternion& q, const geometry::Vector& v);
geometry::Point rotate(const geometry::Quaternion& q, const geometry::Point& p);
geometry::Vector turn(const geometry::Quaternion& q, const geometry::Vector& v);  // q * v
geometry::Point turn(const geometry::Quaternion& q, const geometry::Point& p);    // q * p
double radians(double degrees);
double degrees(double radians);
// The predicates of predicates.h, called from the hostile caller's code on
// points built there from the coordinates c (x, y, z of each point in
// turn): which = 0 orientationXY, 1 orientation, 2 inCircleXY, 3 inSphere.
int predicate(int which, const double* c);

// The operands of the operators and free functions (operator_calls.inc).
struct Operands {
    geometry::Vector a, b;
    geometry::Point from, to;
    geometry::Matrix4 m, n;
    geometry::Tuple4 t, u;
    double s;
};

// Up to four result doubles of one of them.
struct Values {
    double values[4];
    int count;
};

inline Values valuesOf(const geometry::Tuple4& t)
{
    return {{t.x, t.y, t.z, t.w}, 4};
}

// Row r of a matrix, for the matrix product's four results at a time.
inline Values rowOf(const geometry::Matrix4& m, int r)
{
    return {{m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}, 4};
}

inline Values valuesOf(const geometry::Quaternion& q)
{
    return {{q.w, q.x, q.y, q.z}, 4};
}

// The quaternions the quaternion operators take: t's and u's four doubles.
inline geometry::Quaternion quaternionOf(const geometry::Tuple4& t)
{
    return geometry::Quaternion(t.x, t.y, t.z, t.w);
}

inline Values valuesOf(const Values& values)
{
    return values;
}

inline Values valuesOf(double value)
{
    return {{value, 0.0, 0.0, 0.0}, 1};
}

#define OPERATION(name, expression) Values name(const Operands& o);
#include "operator_calls.inc"
#undef OPERATION

}  // namespace inlineops

#endif  // GEOMETRY_TESTS_INLINE_OPS_H
