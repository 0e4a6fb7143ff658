// Matrices from element tables, and bit-exact comparison of all sixteen
// elements of a matrix.
#ifndef GEOMETRY_TESTS_MATRIX_ELEMENTS_H
#define GEOMETRY_TESTS_MATRIX_ELEMENTS_H

#include <gtest/gtest.h>

#include "geometry/matrix.h"
#include "support/same_bits.h"

namespace testsupport {

using Elements = double[4][4];

inline geometry::Matrix4 matrixOf(const Elements& elements)
{
    geometry::Matrix4 matrix;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            matrix.m[r][c] = elements[r][c];
        }
    }
    return matrix;
}

inline void expectElements(const geometry::Matrix4& matrix, const Elements& expected)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "m[" << r << "][" << c << "]");
            EXPECT_SAME_BITS(matrix.m[r][c], expected[r][c]);
        }
    }
}

}  // namespace testsupport

#endif  // GEOMETRY_TESTS_MATRIX_ELEMENTS_H
