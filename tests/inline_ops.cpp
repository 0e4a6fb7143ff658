// Compiled with the flags of a hostile caller, not the library's (see
// tests/CMakeLists.txt): the inline definitions of tuple.h are compiled here.
#include "inline_ops.h"

#include "geometry/predicates.h"
#include "geometry/rotation.h"

namespace inlineops {

using geometry::Matrix4;
using geometry::Point;
using geometry::Quaternion;
using geometry::Tuple4;
using geometry::Vector;

// A function rather than a use of the macro in the test, because the macro's value can depend on
// the flags of the file that reads it.
int inlineArithmetic()
{
    return GEOMETRY_INLINE_ARITHMETIC;
}

int inlineMatrixProduct()
{
    return GEOMETRY_INLINE_MATRIX_PRODUCT;
}

bool compiledForAvx()
{
#ifdef __AVX__
    return true;
#else
    return false;
#endif
}

void cross(Vector& result, const Vector& a, const Vector& b)
{
    result.cross(a, b);
}

// The receiver is also an operand, so no field may be stored before the others are computed: (1,
// 2, 3) x (4, 5, 6) has y = 3 * 4 - 1 * 6 = 6, but with x already overwritten by -3 it would come
// out as 30.
void crossIntoA(Vector& a, const Vector& b)
{
    a.cross(a, b);
}

void crossIntoB(const Vector& a, Vector& b)
{
    b.cross(a, b);
}

void crossSelf(Vector& a)
{
    a.cross(a, a);
}

double dot(const Vector& a, const Vector& b)
{
    return a.dot(b);
}

double dotSelf(const Vector& a)
{
    return a.dot(a);
}

void between(Vector& result, const Point& from, const Point& to)
{
    result = Vector(from, to);
}

void betweenSame(Vector& result, const Point& point)
{
    // Passing one point twice lets the compiler see x - x, which -ffast-math allows it to fold to
    // 0 even for inf or NaN.
    result = Vector(point, point);
}

double normalize(Vector& v)
{
    return v.normalize();
}

void multiply(Tuple4& result, const Matrix4& a, const Tuple4& b)
{
    result.multiply(a, b);
}

void multiplyInPlace(const Matrix4& a, Tuple4& b)
{
    b.multiply(a, b);
}

void multiplyAffine(Tuple4& result, const Matrix4& a, const Tuple4& b)
{
    // With b = (inf, 0, 0, 1) the last result is NaN, not 1.
    Matrix4 affine = a;
    affine.m[3][0] = 0.0;
    affine.m[3][1] = 0.0;
    affine.m[3][2] = 0.0;
    affine.m[3][3] = 1.0;
    result.multiply(affine, b);
}

// The same list declares these functions in inline_ops.h and builds the reference versions, so one
// new entry there extends both sides.
#define OPERATION(name, expression)  \
    Values name(const Operands& o)   \
    {                                \
        return valuesOf(expression); \
    }
#include "operator_calls.inc"
#undef OPERATION

Quaternion product(const Quaternion& q, const Quaternion& r)
{
    return q * r;
}

Quaternion conjugate(const Quaternion& q)
{
    return geometry::conjugate(q);
}

Vector rotate(const Quaternion& q, const Vector& v)
{
    return geometry::rotate(q, v);
}

Point rotate(const Quaternion& q, const Point& p)
{
    return geometry::rotate(q, p);
}

Vector turn(const Quaternion& q, const Vector& v)
{
    return q * v;
}

Point turn(const Quaternion& q, const Point& p)
{
    return q * p;
}

double radians(double degrees)
{
    // Unqualified, this would call itself without end.
    return geometry::radians(degrees);
}

double degrees(double radians)
{
    return geometry::degrees(radians);
}

int predicate(int which, const double* c)
{
    // All fifteen coordinates are read whatever the predicate, so c must hold fifteen even for
    // orientationXY, which uses nine.
    const Point a(c[0], c[1], c[2]);
    const Point b(c[3], c[4], c[5]);
    const Point d(c[6], c[7], c[8]);
    const Point e(c[9], c[10], c[11]);
    const Point f(c[12], c[13], c[14]);
    switch (which) {
        case 0:
            return geometry::orientationXY(a, b, d);
        case 1:
            return geometry::orientation(a, b, d, e);
        case 2:
            return geometry::inCircleXY(a, b, d, e);
        default:
            return geometry::inSphere(a, b, d, e, f);
    }
}

}  // namespace inlineops
