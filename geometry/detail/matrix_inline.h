/// \file
/// The inline definition of geometry/matrix.h's product, which that header
/// includes at its end where GEOMETRY_INLINE_MATRIX_PRODUCT is 1 (callers
/// compiled for AVX): the four-lane product of packed.h behind the barriers,
/// with the bits of the library's definition (src/matrix.cpp). Internal:
/// part of no interface. Included on its own it does nothing.
#if defined(GEOMETRY_MATRIX_H) && !defined(GEOMETRY_DETAIL_MATRIX_INLINE_H)
#define GEOMETRY_DETAIL_MATRIX_INLINE_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/packed.h"

namespace geometry {

GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS

// The result is built in registers where the caller's copy of it can read
// them, instead of in the library's stores, which a wider copy would have to
// wait for.
GEOMETRY_DETAIL_INLINE_DEFINITION Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product{Matrix4::Unset()};
    detail::lanes::product(a.m, b.m, product.m);
    return product;
}

GEOMETRY_DETAIL_END_INLINE_DEFINITIONS

}  // namespace geometry

#endif  // GEOMETRY_DETAIL_MATRIX_INLINE_H
