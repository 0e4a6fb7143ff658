/// \file
/// A triangle that owns its three vertices.
#ifndef GEOMETRY_TRIANGLE_H
#define GEOMETRY_TRIANGLE_H

#include "geometry/tuple.h"

namespace geometry {

class Matrix4;

/// A triangle of three vertex points, each a heap Point owned by this
/// triangle; no two triangles share one.
class Triangle {
public:
    Point* vertex0;  ///< The first vertex.
    Point* vertex1;  ///< The second vertex.
    Point* vertex2;  ///< The third vertex.

    /// Three separate points, all at the origin.
    Triangle();
    /// Keeps copies of p0, p1, p2; the caller's points stay the caller's.
    Triangle(const Point& p0, const Point& p1, const Point& p2);
    /// The image of b under a: each vertex a new Point, a . b's vertex as
    /// Tuple4::multiply computes it. b is not changed.
    Triangle(const Matrix4& a, const Triangle& b);
    /// Copies are deep: the copy gets vertices of its own.
    Triangle(const Triangle& other);
    /// Deep assignment: this triangle's vertices take other's values.
    Triangle& operator=(const Triangle& other);
    /// Deletes the three vertices.
    ~Triangle();

    /// Writes one line per vertex, vertex0 first, each ended by "\n".
    void print() const;

    /// Returns a new Vector, owned by the caller: the unit normal
    /// (vertex1 - vertex0) x (vertex2 - vertex0). A degenerate triangle gives
    /// the zero vector.
    Vector* normal() const;
};

}  // namespace geometry

#endif  // GEOMETRY_TRIANGLE_H
