/// \file
/// The inline definitions of geometry/rotation.h, which includes this file
/// at its end where GEOMETRY_INLINE_ARITHMETIC is 1: radians() and
/// degrees(), one rounded product each, behind the barriers. Internal: part
/// of no interface. Included on its own it does nothing.
#if defined(GEOMETRY_ROTATION_H) && !defined(GEOMETRY_DETAIL_ROTATION_INLINE_H)
#define GEOMETRY_DETAIL_ROTATION_INLINE_H

#include "geometry/detail/barrier.h"
#include "geometry/detail/orders.h"

namespace geometry {

GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS

GEOMETRY_DETAIL_INLINE_DEFINITION double radians(double degrees)
{
    return detail::timesConstant(degrees, RADIANS_PER_DEGREE);
}

GEOMETRY_DETAIL_INLINE_DEFINITION double degrees(double radians)
{
    return detail::timesConstant(radians, DEGREES_PER_RADIAN);
}

GEOMETRY_DETAIL_END_INLINE_DEFINITIONS

}  // namespace geometry

#endif  // GEOMETRY_DETAIL_ROTATION_INLINE_H
