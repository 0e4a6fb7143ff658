// The out-of-line definitions of matrix.h, the reference (compiled with
// GEOMETRY_OUT_OF_LINE_CALLS, as CMakeLists.txt sets for it).
#include "geometry/matrix.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "kernels.h"

namespace geometry {

Matrix4::Matrix4()
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = (r == c) ? 1.0 : 0.0;
        }
    }
}

void Matrix4::print() const
{
    for (int r = 0; r < 4; ++r) {
        std::printf("%10.4lf %10.4lf %10.4lf %10.4lf\n", m[r][0], m[r][1], m[r][2], m[r][3]);
    }
}

// Element (i, j) is ((((0 + a[i][0]*b[0][j]) + a[i][1]*b[1][j]) +
// a[i][2]*b[2][j]) + a[i][3]*b[3][j]), each product and sum rounded to double
// (see kernels.cpp, which also picks the instructions). The product is built
// apart and copied at the end, so that this matrix may be a or b; no element
// is ever -0.0.
void Matrix4::multiply(const Matrix4& a, const Matrix4& b)
{
    kernels::product(a.m, b.m, m);
}

void Matrix4::transpose(const Matrix4& a)
{
    double result[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result[r][c] = a.m[c][r];
        }
    }
    std::memcpy(m, result, sizeof m);
}

// Gauss-Jordan elimination with partial pivoting on [a | I], in this exact
// order:
//   for each column c = 0, 1, 2, 3:
//     1. pivot: among rows c..3 the first with the largest |work[r][c]|.
//        Swap it with row c in both halves.
//     2. divide every element of row c, in both halves, by the pivot (true
//        divisions, so that a power-of-two pivot divides exactly);
//     3. for every other row r, in order, with f = work[r][c] read first:
//        element[r][j] = element[r][j] - f * element[c][j], for j = 0..3, the
//        product rounded before the subtraction, in both halves.
//   Last, 0.0 is added to every element of the inverse, which turns -0.0
//   into +0.0 and changes nothing else.
// A translation's pivots are all 1 and its eliminations subtract t * 1 from
// 0, so its inverse is exactly -t; a scale by powers of two divides exactly.
//
// Singular to working precision: rounding rarely leaves an exact zero where
// a singular matrix has one. Beside each element of the work half the
// elimination carries a bound on the magnitude of the terms it was formed
// from (|a| at the start; bound[r][j] + bound[r][c] * bound[c][j] for each
// elimination, bound / |pivot| for each division). A pivot no larger than
// 2^-48 of its bound, some 32 units in the last place of the terms it was
// formed from, is mostly rounding error, and the matrix counts as singular.
// A diagonal matrix, however small its elements, is never refused.
bool Matrix4::invert(const Matrix4& a)
{
    double work[4][4];
    double bound[4][4];
    double inverse[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double value = a.m[r][c];
            if (!std::isfinite(value)) {
                return false;
            }
            work[r][c] = value;
            bound[r][c] = std::fabs(value);
            inverse[r][c] = (r == c) ? 1.0 : 0.0;
        }
    }

    for (int c = 0; c < 4; ++c) {
        int pivotRow = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(work[r][c]) > std::fabs(work[pivotRow][c])) {
                pivotRow = r;
            }
        }
        const double pivot = work[pivotRow][c];
        // A zero pivot is caught here too: its bound is never negative.
        if (std::fabs(pivot) <= bound[pivotRow][c] * 0x1p-48) {
            return false;
        }
        if (pivotRow != c) {
            for (int j = 0; j < 4; ++j) {
                std::swap(work[c][j], work[pivotRow][j]);
                std::swap(bound[c][j], bound[pivotRow][j]);
                std::swap(inverse[c][j], inverse[pivotRow][j]);
            }
        }
        const double pivotMagnitude = std::fabs(pivot);
        for (int j = 0; j < 4; ++j) {
            work[c][j] = work[c][j] / pivot;
            bound[c][j] = bound[c][j] / pivotMagnitude;
            inverse[c][j] = inverse[c][j] / pivot;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == c) {
                continue;
            }
            const double f = work[r][c];
            const double fBound = bound[r][c];
            for (int j = 0; j < 4; ++j) {
                work[r][j] = work[r][j] - f * work[c][j];
                bound[r][j] = bound[r][j] + fBound * bound[c][j];
                inverse[r][j] = inverse[r][j] - f * inverse[c][j];
            }
        }
    }

    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double value = inverse[r][c] + 0.0;
            if (!std::isfinite(value)) {
                return false;
            }
            inverse[r][c] = value;
        }
    }
    std::memcpy(m, inverse, sizeof m);
    return true;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product{Matrix4::Unset()};
    kernels::product(a.m, b.m, product.m);
    return product;
}

Matrix4 transposed(const Matrix4& a)
{
    Matrix4 result{Matrix4::Unset()};
    result.transpose(a);
    return result;
}

std::optional<Matrix4> inverse(const Matrix4& a)
{
    Matrix4 result;
    if (!result.invert(a)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace geometry
