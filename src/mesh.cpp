// The mesh operations, out of line: the arrays go to the library's kernels
// (kernels.h), the box tests are orders.h's comparisons on the bits, the
// same code as the inline ones (left out here: CMakeLists.txt compiles this
// source with GEOMETRY_OUT_OF_LINE_CALLS).
#include "geometry/mesh.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "geometry/detail/orders.h"
#include "geometry/matrix.h"
#include "geometry/tuple.h"
#include "kernels.h"

namespace geometry {

// A face is three indices one after the other, so an array of faces is a
// run of them for the kernels.
static_assert(sizeof(Face) == 3 * sizeof(std::uint32_t) && std::is_standard_layout<Face>::value,
              "a face is three indices");

namespace {

template <class Element>
void multiplyInto(const Matrix4& a, const Element* elements, std::size_t count, Element* out)
{
    if (count != 0) {  // then the pointers may be null
        kernels::transform(a.m, &elements[0].x, &out[0].x, count);
    }
}

}  // namespace

void multiply(const Matrix4& a, const Point* points, std::size_t count, Point* out)
{
    multiplyInto(a, points, count, out);
}

void multiply(const Matrix4& a, const Vector* vectors, std::size_t count, Vector* out)
{
    multiplyInto(a, vectors, count, out);
}

void unitNormals(const Point* vertices, const Face* faces, std::size_t count, Vector* normals)
{
    if (count != 0) {
        kernels::unitNormals(&vertices[0].x, &faces[0].vertex0, count, &normals[0].x);
    }
}

Box bounds(const Point* points, std::size_t count)
{
    double lower[3];
    double upper[3];
    // With no points the kernel reads none: the pointer may be null.
    kernels::bounds(count != 0 ? &points[0].x : nullptr, count, lower, upper);
    return {Point(lower[0], lower[1], lower[2]), Point(upper[0], upper[1], upper[2])};
}

bool overlaps(const Box& a, const Box& b)
{
    return detail::boxesOverlap(&a.min.x, &a.max.x, &b.min.x, &b.max.x);
}

bool contains(const Box& box, const Point& p)
{
    return detail::boxHolds(&box.min.x, &box.max.x, &p.x);
}

void Mesh::transform(const Matrix4& a)
{
    multiply(a, vertices.data(), vertices.size(), vertices.data());
}

Mesh Mesh::transformed(const Matrix4& a) const
{
    Mesh result;
    result.vertices.resize(vertices.size());
    result.faces = faces;
    multiply(a, vertices.data(), vertices.size(), result.vertices.data());
    return result;
}

std::vector<Vector> Mesh::unitNormals() const
{
    std::vector<Vector> normals;
    unitNormals(normals);
    return normals;
}

void Mesh::unitNormals(std::vector<Vector>& normals) const
{
    normals.resize(faces.size());
    geometry::unitNormals(vertices.data(), faces.data(), faces.size(), normals.data());
}

Box Mesh::bounds() const
{
    return geometry::bounds(vertices.data(), vertices.size());
}

}  // namespace geometry
