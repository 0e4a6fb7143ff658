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
    /// Takes other's three vertices, the same Point objects, without
    /// allocating. other is left holding three null pointers: it may then be
    /// destroyed or assigned a new value (which makes it whole again), and
    /// nothing else.
    Triangle(Triangle&& other) noexcept;
    /// Deep assignment: this triangle's vertices take other's values. other
    /// must not be a moved-from triangle.
    Triangle& operator=(const Triangle& other);
    /// Deletes this triangle's vertices and takes other's, without
    /// allocating; other is left holding three null pointers, as after the
    /// move constructor. Assigning a triangle to itself changes nothing.
    Triangle& operator=(Triangle&& other) noexcept;
    /// Deletes the three vertices (none, for a moved-from triangle).
    ~Triangle();

    /// Writes one line per vertex, vertex0 first, each ended by "\n".
    void print() const;

    /// Each vertex becomes a . vertex, in place, as Tuple4::multiply computes
    /// it: the bits of Triangle(a, *this). Allocates nothing.
    void transform(const Matrix4& a);

    /// The unit normal (vertex1 - vertex0) x (vertex2 - vertex0), by value,
    /// without allocating: the bits of normal(). A degenerate triangle gives
    /// the zero vector.
    ///
    /// With the largest edge component in [2^-100, 2^511]: the edges' cross
    /// product, then Vector::normalize. Otherwise, for finite edges, both
    /// edges are first scaled by the power of two that brings their largest
    /// component into [2^510, 2^511), which leaves the unit normal as it is
    /// wherever no product of edge components is subnormal: so huge and tiny
    /// triangles get a unit normal, and scaling a triangle by a power of two
    /// leaves its normal alone, bit for bit, as long as its coordinates and
    /// edge components stay normal numbers and its nonzero edge components
    /// span less than 2^411. An infinite or NaN coordinate or edge component
    /// (a NaN for coordinates more than the largest double apart) gives the
    /// IEEE results of the plain formula, NaN components among them.
    Vector unitNormal() const;

    /// Returns a new Vector, owned by the caller: unitNormal(), through the
    /// heap (each edge is a new Vector too).
    Vector* normal() const;
};

}  // namespace geometry

#endif  // GEOMETRY_TRIANGLE_H
