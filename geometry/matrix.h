/// \file
/// 4x4 matrices of homogeneous coordinates.
#ifndef GEOMETRY_MATRIX_H
#define GEOMETRY_MATRIX_H

// std::optional is C++17: a caller compiled as C++14 (clang's default, with
// the pkg-config flags) gets the rest of the header, without inverse().
#if __cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#define GEOMETRY_HAVE_OPTIONAL 1
#include <optional>
#endif

#include "geometry/detail/barrier.h"

// The matrix product is inline only for callers compiled for AVX, whose
// four-lane code matches the library's kernel; for others the library's
// kernel, which finds AVX at run time, is the faster. Defining
// GEOMETRY_OUT_OF_LINE_CALLS before the include leaves it out, as in tuple.h.
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__AVX__) && !defined(GEOMETRY_OUT_OF_LINE_CALLS)
/// 1 where this header defines the matrix product inline (behind barriers),
/// 0 where its calls go to the library.
#define GEOMETRY_INLINE_MATRIX_PRODUCT 1
#else
/// 1 where this header defines the matrix product inline (behind barriers),
/// 0 where its calls go to the library.
#define GEOMETRY_INLINE_MATRIX_PRODUCT 0
#endif

namespace geometry {

/// A 4x4 matrix of doubles; the base of the transformation matrices.
class Matrix4 {
public:
    /// Row-major: m[row][col]. Under the column-vector convention a
    /// translation sits in column 3.
    double m[4][4];

    /// The identity, with positive zeros off the diagonal.
    Matrix4();
    /// Copies the sixteen elements. Trivial, like the assignment and the
    /// destructor: a matrix may be copied with memcpy.
    Matrix4(const Matrix4& other) = default;
    /// Copies the sixteen elements.
    Matrix4& operator=(const Matrix4& other) = default;
    /// Does nothing: a matrix owns no resource.
    ~Matrix4() = default;

    /// Writes the four rows to standard output, each as four "%10.4lf" fields
    /// separated by single spaces and ended by "\n".
    void print() const;

    /// Sets this matrix to a x b; a supplies the rows, b the columns. Either
    /// operand may be this matrix itself. Element (i, j) is
    /// ((((0 + a[i][0]*b[0][j]) + a[i][1]*b[1][j]) + a[i][2]*b[2][j]) +
    /// a[i][3]*b[3][j]), each product and sum rounded to double on its own.
    void multiply(const Matrix4& a, const Matrix4& b);

    /// Sets this matrix to the transpose of a, which may be this matrix.
    void transpose(const Matrix4& a);

    /// Sets this matrix to the inverse of a and returns true when a has one.
    /// Returns false, leaving this matrix unchanged, when a is singular, holds
    /// a NaN or an infinity, or when an element of the inverse would not be
    /// finite. a may be this matrix. See matrix.cpp for the exact algorithm:
    /// translations and power-of-two scales invert exactly, other
    /// well-conditioned matrices to within a few units in the last place.
    [[nodiscard]] bool invert(const Matrix4& a);

protected:
    /// Tag for the constructor below.
    struct Unset {};

    /// A matrix whose elements are left unset, for the value functions below
    /// and the derived matrices that write all sixteen before anything reads
    /// them. Writing the identity first would cost more than the stores
    /// themselves: the caller then copies the result out while both sets of
    /// stores are in flight.
    explicit Matrix4(Unset) {}

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    friend Matrix4 transposed(const Matrix4& a);
};

// ---------------------------------------------------------------------------
// Matrices as values.

/// a x b: the bits of Matrix4::multiply. Inline for callers compiled for
/// AVX with GCC or Clang (GEOMETRY_INLINE_MATRIX_PRODUCT), whatever their
/// other flags; a call to the library's product otherwise.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

/// The transpose of a.
Matrix4 transposed(const Matrix4& a);

#ifdef GEOMETRY_HAVE_OPTIONAL
/// The inverse of a, bit for bit as Matrix4::invert computes it; empty where
/// invert refuses (a singular to working precision, a NaN or an infinity in
/// a, an inverse with an element that is not finite). C++17 and later.
std::optional<Matrix4> inverse(const Matrix4& a);
#endif

}  // namespace geometry

#if GEOMETRY_INLINE_MATRIX_PRODUCT
#include "geometry/detail/matrix_inline.h"
#endif

#endif  // GEOMETRY_MATRIX_H
