// The two stages of the geometric predicates, for the tests and the
// benchmarks. Internal: not installed.
#ifndef GEOMETRY_PREDICATES_STAGES_H
#define GEOMETRY_PREDICATES_STAGES_H

#include "geometry/tuple.h"

namespace geometry {
namespace predicate_stages {

// What a filter returns when its error bound does not settle the sign.
constexpr int kUndecided = 2;

// The filters' coefficients, in the order orientationXY, orientation,
// inCircleXY, inSphere, with the inequality each must satisfy
// (predicates.cpp derives them): c (1 - j1 u)^n1 (1 - j2 u)^n2
// (1 - j3 u)^n3 >= multiple * u, u = 2^-53.
struct FilterBound {
    double coefficient;
    int multiple;
    int factors[3][2];  // {j, n}
};
constexpr FilterBound kFilterBounds[4] = {{0x1.0000000000008p-51, 4, {{8, 1}, {1, 2}, {0, 0}}},
                                          {0x1.800000000000cp-48, 48, {{8, 1}, {1, 7}, {0, 0}}},
                                          {0x1.0800000000021p-47, 66, {{11, 1}, {1, 9}, {0, 0}}},
                                          {0x1.8000000000030p-45, 384, {{16, 1}, {1, 5}, {10, 3}}}};

// The filters in double arithmetic (predicates.cpp): -1 or +1 when the
// rounded determinant exceeds its proven error bound, else kUndecided
// (always for non-finite coordinates, differences above 2^180 and
// determinants below about 2^-500).
int orientationXYFilter(const Point& a, const Point& b, const Point& c);
int orientationFilter(const Point& a, const Point& b, const Point& c, const Point& d);
int inCircleXYFilter(const Point& a, const Point& b, const Point& c, const Point& d);
int inSphereFilter(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e);

// The second stage (predicates.cpp): the sign when the differences of the
// coordinates, scaled by one power of two, are small integers (then the
// determinant in doubles is exact), else kUndecided.
int orientationXYSmallIntegers(const Point& a, const Point& b, const Point& c);
int orientationSmallIntegers(const Point& a, const Point& b, const Point& c, const Point& d);
int inCircleXYSmallIntegers(const Point& a, const Point& b, const Point& c, const Point& d);
int inSphereSmallIntegers(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e);

// The exact stage (predicates/exact.cpp): the sign of the exact determinant for
// every finite input, and 0 when a coordinate read is infinite or NaN.
int orientationXYExact(const Point& a, const Point& b, const Point& c);
int orientationExact(const Point& a, const Point& b, const Point& c, const Point& d);
int inCircleXYExact(const Point& a, const Point& b, const Point& c, const Point& d);
int inSphereExact(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e);

}  // namespace predicate_stages
}  // namespace geometry

#endif  // GEOMETRY_PREDICATES_STAGES_H
