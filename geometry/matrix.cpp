#include "geometry/matrix.h"

#include <cstdio>
#include <cstring>

namespace geometry {

Matrix4::Matrix4()
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = (r == c) ? 1.0 : 0.0;
        }
    }
}

Matrix4::~Matrix4() {}

void Matrix4::print() const
{
    for (int r = 0; r < 4; ++r) {
        std::printf("%10.4lf %10.4lf %10.4lf %10.4lf\n", m[r][0], m[r][1], m[r][2], m[r][3]);
    }
}

void Matrix4::multiply(const Matrix4& a, const Matrix4& b)
{
    // The product is built apart and copied at the end, so that this matrix
    // may be a or b.
    double result[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Summed strictly left to right from +0.0, each product and sum
            // rounded to double: ((((0 + p0) + p1) + p2) + p3). Starting at
            // +0.0 also means no element of a product is ever -0.0.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            result[i][j] = sum;
        }
    }
    std::memcpy(m, result, sizeof m);
}

}  // namespace geometry
