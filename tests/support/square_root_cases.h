// Vectors whose length a twice-rounded square root gets wrong: the exact
// root of each squared length lies just beside the midpoint of two doubles,
// so that rounding it first to the x87's 64-bit significand lands on the
// midpoint, and then to double goes to the even neighbour, which here is
// the wrong one. A C library sqrt that works in the x87 unit (MinGW-w64's)
// fails every one of them; the instruction gets them all right.
#ifndef GEOMETRY_TESTS_SQUARE_ROOT_CASES_H
#define GEOMETRY_TESTS_SQUARE_ROOT_CASES_H

namespace testsupport {

struct SquareRootCase {
    double x, y, z;
    double length;               // the correctly rounded root of (x*x + y*y) + z*z
    double unitX, unitY, unitZ;  // x / length, y / length, z / length
};

const SquareRootCase kSquareRootCases[] = {
#include "data/square_root_cases.inc"
};

}  // namespace testsupport

#endif  // GEOMETRY_TESTS_SQUARE_ROOT_CASES_H
