/// \file
/// The inline definitions of geometry/mesh.h, which includes this file at
/// its end where GEOMETRY_INLINE_ARITHMETIC is 1: the box tests, comparisons
/// on the bits (orders.h's boxesOverlap and boxHolds), the same code as the
/// library's out-of-line ones. Internal: part of no interface. Included on
/// its own it does nothing.
#if defined(GEOMETRY_MESH_H) && !defined(GEOMETRY_DETAIL_MESH_INLINE_H)
#define GEOMETRY_DETAIL_MESH_INLINE_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/orders.h"

namespace geometry {

GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS

GEOMETRY_DETAIL_INLINE_DEFINITION bool overlaps(const Box& a, const Box& b)
{
    return detail::boxesOverlap(&a.min.x, &a.max.x, &b.min.x, &b.max.x);
}

GEOMETRY_DETAIL_INLINE_DEFINITION bool contains(const Box& box, const Point& p)
{
    return detail::boxHolds(&box.min.x, &box.max.x, &p.x);
}

GEOMETRY_DETAIL_END_INLINE_DEFINITIONS

}  // namespace geometry

#endif  // GEOMETRY_DETAIL_MESH_INLINE_H
