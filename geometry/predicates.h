/// \file
/// Exact geometric predicates: on which side of a line, a plane, a circle or
/// a sphere a point lies.
///
/// Each function returns -1, 0 or +1: the sign of a determinant of the
/// coordinates as given, computed as if in exact real arithmetic. The answer
/// is exact for every finite double, subnormals and the largest doubles
/// included, and for coordinates of any mix of magnitudes in one call: no
/// intermediate overflow or underflow changes it. 0 means that the points
/// are exactly degenerate (collinear, coplanar, cocircular, cospherical).
///
/// A coordinate that the function reads and that is infinite or NaN gives 0:
/// such points have no side. The test is made on the bit patterns, so it
/// holds whatever the caller's flags.
///
/// The functions are compiled into the library with its own floating-point
/// options and called out of line: the same answer under any caller flags,
/// on every compiler and CPU. A filter in double arithmetic with a proven
/// error bound decides almost every input; a stage for small integers and
/// one in exact big integers decide the rest (docs/predicates.md). The w of
/// the points is not read.
/// They keep no state: safe to call from any thread.
///
/// Signs: orientationXY, inCircleXY and inSphere have the signs of
/// Shewchuk's orient2d, incircle and insphere, and orientation that of his
/// orient3d. CGAL's 3-D orientation and side_of_oriented_sphere have the
/// opposite signs; its 2-D orientation and side_of_oriented_circle the same.
#ifndef GEOMETRY_PREDICATES_H
#define GEOMETRY_PREDICATES_H

#include "geometry/tuple.h"

namespace geometry {

/// The sign of (a.x - c.x)(b.y - c.y) - (a.y - c.y)(b.x - c.x): +1 when a, b,
/// c turn counterclockwise in the x-y plane, -1 when clockwise, 0 when they
/// are collinear. z is not read.
int orientationXY(const Point& a, const Point& b, const Point& c);

/// The sign of the determinant of the rows a - d, b - d, c - d (x, y, z):
/// +1 when d lies below the plane through a, b, c, "below" being the side
/// opposite the one from which a, b, c appear counterclockwise; -1 above;
/// 0 when the four points are coplanar.
int orientation(const Point& a, const Point& b, const Point& c, const Point& d);

/// The sign of the determinant of the rows (p.x - d.x, p.y - d.y,
/// (p.x - d.x)^2 + (p.y - d.y)^2) for p = a, b, c: when a, b, c turn
/// counterclockwise, +1 when d lies inside the circle through them, -1
/// outside, 0 on it (the signs swap when they turn clockwise). z is not
/// read.
int inCircleXY(const Point& a, const Point& b, const Point& c, const Point& d);

/// The sign of the determinant of the rows (p - e, |p - e|^2) for p = a, b,
/// c, d (x, y, z and the squared distance): when orientation(a, b, c, d) is
/// +1, +1 when e lies inside the sphere through a, b, c, d, -1 outside, 0 on
/// it (the signs swap when the orientation is -1).
int inSphere(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e);

}  // namespace geometry

#endif  // GEOMETRY_PREDICATES_H
