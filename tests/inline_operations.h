// The inline operations of tuple.h and quaternion.h against their
// out-of-line definitions: each case of kOperations and kOperatorCalls
// computes one operation both ways, the library's (reference) and the
// hostile caller's (inlined, inline_ops.cpp). Shared by the test that
// samples them (inline_test.cpp) and the fuzzing harness that searches them
// (fuzz/inline.cpp).
//
// The file that includes this one must be compiled with the library's
// exact options and define GEOMETRY_OUT_OF_LINE_CALLS before it includes
// any of the library's headers, so that the reference calls reach the
// out-of-line definitions.
#ifndef GEOMETRY_TESTS_INLINE_OPERATIONS_H
#define GEOMETRY_TESTS_INLINE_OPERATIONS_H

#ifndef GEOMETRY_OUT_OF_LINE_CALLS
#error define GEOMETRY_OUT_OF_LINE_CALLS first: the reference calls must reach the out-of-line definitions
#endif

#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/rotation.h"
#include "geometry/tuple.h"
#include "inline_ops.h"

namespace inlinecases {

using geometry::Matrix4;
using geometry::Point;
using geometry::Quaternion;
using geometry::Tuple4;
using geometry::Vector;

struct Case {
    Vector a, b;
    Point from, to;
    Matrix4 m;
    Tuple4 t;
    Quaternion q, r;
};

// Up to five result doubles of one operation.
struct Results {
    double values[5];
    int count;
};

inline Results of(const Tuple4& t)
{
    return {{t.x, t.y, t.z, t.w}, 4};
}

inline Results of(double length, const Tuple4& t)
{
    return {{length, t.x, t.y, t.z, t.w}, 5};
}

inline Results of(const Quaternion& q)
{
    return {{q.w, q.x, q.y, q.z}, 4};
}

// Every receiver starts as garbage, to see that all four fields are written.
inline const Vector kGarbage(-7.25, 7.25, -7.25);

struct Operation {
    const char* name;
    Results (*reference)(const Case&);
    Results (*inlined)(const Case&);
};

inline const Operation kOperations[] = {
    {"r.cross(a, b)",
     [](const Case& c) {
         Vector r = kGarbage;
         r.cross(c.a, c.b);
         return of(r);
     },
     [](const Case& c) {
         Vector r = kGarbage;
         inlineops::cross(r, c.a, c.b);
         return of(r);
     }},
    {"a.cross(a, b)",
     [](const Case& c) {
         Vector a = c.a;
         a.cross(a, c.b);
         return of(a);
     },
     [](const Case& c) {
         Vector a = c.a;
         inlineops::crossIntoA(a, c.b);
         return of(a);
     }},
    {"b.cross(a, b)",
     [](const Case& c) {
         Vector b = c.b;
         b.cross(c.a, b);
         return of(b);
     },
     [](const Case& c) {
         Vector b = c.b;
         inlineops::crossIntoB(c.a, b);
         return of(b);
     }},
    // x - x is 0 only for finite x: inf and NaN give NaN.
    {"a.cross(a, a)",
     [](const Case& c) {
         Vector a = c.a;
         a.cross(a, a);
         return of(a);
     },
     [](const Case& c) {
         Vector a = c.a;
         inlineops::crossSelf(a);
         return of(a);
     }},
    {"a.dot(b)",
     [](const Case& c) {
         return Results{{c.a.dot(c.b)}, 1};
     },
     [](const Case& c) {
         return Results{{inlineops::dot(c.a, c.b)}, 1};
     }},
    {"a.dot(a)",
     [](const Case& c) {
         return Results{{c.a.dot(c.a)}, 1};
     },
     [](const Case& c) {
         return Results{{inlineops::dotSelf(c.a)}, 1};
     }},
    {"Vector(from, to)",
     [](const Case& c) {
         Vector r = kGarbage;
         r = Vector(c.from, c.to);
         return of(r);
     },
     [](const Case& c) {
         Vector r = kGarbage;
         inlineops::between(r, c.from, c.to);
         return of(r);
     }},
    {"Vector(from, from)",
     [](const Case& c) {
         Vector r = kGarbage;
         r = Vector(c.from, c.from);
         return of(r);
     },
     [](const Case& c) {
         Vector r = kGarbage;
         inlineops::betweenSame(r, c.from);
         return of(r);
     }},
    {"a.normalize()",
     [](const Case& c) {
         Vector a = c.a;
         const double length = a.normalize();
         return of(length, a);
     },
     [](const Case& c) {
         Vector a = c.a;
         const double length = inlineops::normalize(a);
         return of(length, a);
     }},
    {"r.multiply(m, t)",
     [](const Case& c) {
         Tuple4 r = kGarbage;
         r.multiply(c.m, c.t);
         return of(r);
     },
     [](const Case& c) {
         Tuple4 r = kGarbage;
         inlineops::multiply(r, c.m, c.t);
         return of(r);
     }},
    {"t.multiply(m, t)",
     [](const Case& c) {
         Tuple4 t = c.t;
         t.multiply(c.m, t);
         return of(t);
     },
     [](const Case& c) {
         Tuple4 t = c.t;
         inlineops::multiplyInPlace(c.m, t);
         return of(t);
     }},
    {"r.multiply(affine m, t)",
     [](const Case& c) {
         Matrix4 affine = c.m;
         affine.m[3][0] = affine.m[3][1] = affine.m[3][2] = 0.0;
         affine.m[3][3] = 1.0;
         Tuple4 r = kGarbage;
         r.multiply(affine, c.t);
         return of(r);
     },
     [](const Case& c) {
         Tuple4 r = kGarbage;
         inlineops::multiplyAffine(r, c.m, c.t);
         return of(r);
     }},
    {"q * r", [](const Case& c) { return of(c.q * c.r); },
     [](const Case& c) { return of(inlineops::product(c.q, c.r)); }},
    {"q * q", [](const Case& c) { return of(c.q * c.q); },
     [](const Case& c) { return of(inlineops::product(c.q, c.q)); }},
    {"conjugate(q)", [](const Case& c) { return of(geometry::conjugate(c.q)); },
     [](const Case& c) { return of(inlineops::conjugate(c.q)); }},
    {"rotate(q, v)", [](const Case& c) { return of(geometry::rotate(c.q, c.a)); },
     [](const Case& c) { return of(inlineops::rotate(c.q, c.a)); }},
    {"rotate(q, p)", [](const Case& c) { return of(geometry::rotate(c.q, c.from)); },
     [](const Case& c) { return of(inlineops::rotate(c.q, c.from)); }},
    {"q * v", [](const Case& c) { return of(c.q * c.a); }, [](const Case& c) { return of(inlineops::turn(c.q, c.a)); }},
    {"q * p", [](const Case& c) { return of(c.q * c.from); },
     [](const Case& c) { return of(inlineops::turn(c.q, c.from)); }},
    {"radians(x), degrees(x)",
     [](const Case& c) {
         return Results{{geometry::radians(c.a.x), geometry::degrees(c.a.y)}, 2};
     },
     [](const Case& c) {
         return Results{{inlineops::radians(c.a.x), inlineops::degrees(c.a.y)}, 2};
     }},
};

// The operators and free functions as the library computes them: the same
// calls as inline_ops.cpp makes, here compiled with the library's options
// and going to its out-of-line definitions.
namespace reference {

using inlineops::Operands;
using inlineops::Values;
using inlineops::valuesOf;

#define OPERATION(name, expression)       \
    inline Values name(const Operands& o) \
    {                                     \
        return valuesOf(expression);      \
    }
#include "operator_calls.inc"
#undef OPERATION

}  // namespace reference

struct OperatorCall {
    const char* name;
    inlineops::Values (*reference)(const inlineops::Operands&);
    inlineops::Values (*inlined)(const inlineops::Operands&);
};

inline const OperatorCall kOperatorCalls[] = {
#define OPERATION(name, expression) {#name, reference::name, inlineops::name},
#include "operator_calls.inc"
#undef OPERATION
};

}  // namespace inlinecases

#endif  // GEOMETRY_TESTS_INLINE_OPERATIONS_H
