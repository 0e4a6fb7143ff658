// 4x4 matrices of homogeneous coordinates.
#ifndef GEOMETRY_MATRIX_H
#define GEOMETRY_MATRIX_H

namespace geometry {

class Matrix4 {
public:
    // Row-major: m[row][col]. Under the column-vector convention a
    // translation sits in column 3.
    double m[4][4];

    Matrix4();  // the identity, with positive zeros off the diagonal
    Matrix4(const Matrix4& other) = default;
    Matrix4& operator=(const Matrix4& other) = default;
    ~Matrix4();

    // Writes the four rows to standard output, each as four "%10.4lf" fields
    // separated by single spaces and ended by "\n".
    void print() const;

    // Sets this matrix to a x b; a supplies the rows, b the columns. Either
    // operand may be this matrix itself.
    void multiply(const Matrix4& a, const Matrix4& b);

    // Sets this matrix to the transpose of a, which may be this matrix.
    void transpose(const Matrix4& a);

    // Sets this matrix to the inverse of a and returns true when a has one.
    // Returns false, leaving this matrix unchanged, when a is singular, holds
    // a NaN or an infinity, or when an element of the inverse would not be
    // finite. a may be this matrix. See matrix.cpp for the exact algorithm:
    // translations and power-of-two scales invert exactly, other
    // well-conditioned matrices to within a few units in the last place.
    bool invert(const Matrix4& a);
};

}  // namespace geometry

#endif  // GEOMETRY_MATRIX_H
