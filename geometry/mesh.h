/// \file
/// Meshes: arrays of vertices and of faces, and the operations that work on
/// a whole array at once. Every result has the bits of the per-element
/// operation it names (Tuple4::multiply, Triangle::unitNormal), whatever flags
/// the caller is compiled with and whichever of the library's vector kernels
/// the CPU runs.
///
/// The functions that take an output array write there and nowhere else, and
/// allocate nothing; Mesh's conveniences allocate their results. A count of 0
/// does nothing, and then the pointers may be null. A face's vertex index at
/// or beyond the number of vertices is the caller's error: it is not checked,
/// and reads outside the array (undefined, as for std::vector's []).
#ifndef GEOMETRY_MESH_H
#define GEOMETRY_MESH_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/detail/barrier.h"
#include "geometry/matrix.h"
#include "geometry/tuple.h"

namespace geometry {

/// A triangle of a mesh: three indices into its vertex array, in the order
/// that gives the normal's direction (right-handed, as Triangle's).
struct Face {
    std::uint32_t vertex0;  ///< The first vertex.
    std::uint32_t vertex1;  ///< The second vertex.
    std::uint32_t vertex2;  ///< The third vertex.
};

/// An axis-aligned box: the points p with min.x <= p.x <= max.x, and so on
/// for y and z; w plays no part. A box with min above max on an axis (as
/// bounds() gives for no points) is empty: it overlaps and contains nothing.
struct Box {
    Point min;  ///< The lowest corner.
    Point max;  ///< The highest corner.
};

/// out[i] = a . points[i] for i < count: the bits of Tuple4::multiply, w
/// included (1 for a point under an affine matrix), the same as the in-place
/// multiply(a, points, count) gives points[i]. out may be points itself;
/// otherwise the two ranges must not overlap.
void multiply(const Matrix4& a, const Point* points, std::size_t count, Point* out);
/// As multiply() for points, for an array of vectors (w 0 under an affine
/// matrix).
void multiply(const Matrix4& a, const Vector* vectors, std::size_t count, Vector* out);

/// normals[i], for i < count, is the unit normal of the triangle
/// (vertices[faces[i].vertex0], vertices[faces[i].vertex1],
/// vertices[faces[i].vertex2]): the bits of Triangle::unitNormal of those
/// points, the power-of-two rescaling of huge and tiny edges included, w = 0.
/// A degenerate face (repeated indices, collinear vertices) gives the zero
/// vector, as unitNormal does: its cross product, signs of zero as they come.
/// normals must not overlap vertices or faces.
void unitNormals(const Point* vertices, const Face* faces, std::size_t count, Vector* normals);

/// The smallest box that holds points[0] to points[count - 1], axis by axis:
/// min and max are the least and the greatest coordinate, with -0.0 taken as
/// below +0.0 (so a box of +0.0 and -0.0 runs from -0.0 to +0.0), and a NaN
/// coordinate left out of its axis. An axis with no coordinate left (count
/// 0, or all NaN) runs from +inf down to -inf, empty; so does the whole box
/// for count 0. The w of min and max is 1.
Box bounds(const Point* points, std::size_t count);

/// True when the boxes share a point: a.min <= b.max and b.min <= a.max on
/// every axis, as IEEE 754 compares (touching boxes overlap; -0.0 equals
/// +0.0; any NaN coordinate makes it false). Compared on the bits.
bool overlaps(const Box& a, const Box& b);

/// True when box.min <= p <= box.max on every axis, as IEEE 754 compares:
/// the boundary is inside, -0.0 equals +0.0, and any NaN makes it false.
/// Compared on the bits.
bool contains(const Box& box, const Point& p);

/// A mesh as a value: its vertices and its faces, copied and compared as the
/// two vectors are. Its operations are the array functions above over the
/// whole mesh.
struct Mesh {
    std::vector<Point> vertices;  ///< The vertices, indexed by the faces.
    std::vector<Face> faces;      ///< The faces, three vertex indices each.

    /// Every vertex becomes a . vertex in place (multiply()).
    void transform(const Matrix4& a);
    /// A copy of this mesh with every vertex a . vertex (multiply()), the
    /// faces the same.
    Mesh transformed(const Matrix4& a) const;
    /// The unit normal of every face (unitNormals()), face by face.
    std::vector<Vector> unitNormals() const;
    /// The same into normals, resized to the number of faces: no allocation
    /// when it already has the capacity.
    void unitNormals(std::vector<Vector>& normals) const;
    /// The box of the vertices (bounds()).
    Box bounds() const;
};

}  // namespace geometry

#if GEOMETRY_INLINE_ARITHMETIC
#include "geometry/detail/mesh_inline.h"
#endif

#endif  // GEOMETRY_MESH_H
