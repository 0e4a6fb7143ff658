#include "geometry/triangle.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"
#include "geometry/detail/packed.h"
#include "geometry/matrix.h"
#include "kernels.h"
#include "store_pair.h"

namespace geometry {

// Each constructor makes its vertices one at a time. If a later allocation
// fails, the unique_ptrs give back the earlier ones before the exception
// leaves, so a failed construction leaks nothing.

Triangle::Triangle() : vertex0(nullptr), vertex1(nullptr), vertex2(nullptr)
{
    std::unique_ptr<Point> v0(new Point());
    std::unique_ptr<Point> v1(new Point());
    std::unique_ptr<Point> v2(new Point());
    vertex0 = v0.release();
    vertex1 = v1.release();
    vertex2 = v2.release();
}

Triangle::Triangle(const Point& p0, const Point& p1, const Point& p2)
    : vertex0(nullptr), vertex1(nullptr), vertex2(nullptr)
{
    std::unique_ptr<Point> v0(new Point(p0));
    std::unique_ptr<Point> v1(new Point(p1));
    std::unique_ptr<Point> v2(new Point(p2));
    vertex0 = v0.release();
    vertex1 = v1.release();
    vertex2 = v2.release();
}

// Copies b's vertices (the three-point constructor gives back what it made
// if an allocation fails), then moves each copy; transform cannot fail.
Triangle::Triangle(const Matrix4& a, const Triangle& b) : Triangle(*b.vertex0, *b.vertex1, *b.vertex2)
{
    transform(a);
}

// Each vertex in place, through the library's kernel for three tuples: the
// bits of Tuple4::multiply for each, with the matrix's columns built once.
void Triangle::transform(const Matrix4& a)
{
    kernels::transformThree(a.m, &vertex0->x, &vertex1->x, &vertex2->x);
}

Triangle::Triangle(const Triangle& other) : Triangle(*other.vertex0, *other.vertex1, *other.vertex2) {}

Triangle::Triangle(Triangle&& other) noexcept : vertex0(other.vertex0), vertex1(other.vertex1), vertex2(other.vertex2)
{
    other.vertex0 = nullptr;
    other.vertex1 = nullptr;
    other.vertex2 = nullptr;
}

Triangle& Triangle::operator=(Triangle&& other) noexcept
{
    if (this != &other) {
        delete vertex0;
        delete vertex1;
        delete vertex2;
        vertex0 = other.vertex0;
        vertex1 = other.vertex1;
        vertex2 = other.vertex2;
        other.vertex0 = nullptr;
        other.vertex1 = nullptr;
        other.vertex2 = nullptr;
    }
    return *this;
}

Triangle& Triangle::operator=(const Triangle& other)
{
    // Copy first, then swap: if the copy fails, this triangle is unchanged.
    Triangle copy(other);
    std::swap(vertex0, copy.vertex0);
    std::swap(vertex1, copy.vertex1);
    std::swap(vertex2, copy.vertex2);
    return *this;
}

Triangle::~Triangle()
{
    delete vertex0;
    delete vertex1;
    delete vertex2;
}

void Triangle::print() const
{
    vertex0->print();
    std::printf("\n");
    vertex1->print();
    std::printf("\n");
    vertex2->print();
    std::printf("\n");
}

namespace {

// orders.h's normalize in packed.h's rendering, the same bits with the
// divisions packed.
struct PackedNormalization {
    GEOMETRY_DETAIL_ALWAYS_INLINE double operator()(double& x, double& y, double& z) const
    {
        return detail::lanes::normalize(x, y, z);
    }
};

}  // namespace

Vector Triangle::unitNormal() const
{
    // The edges as Vector's constructor takes them (orders.h's difference,
    // x and y packed), then orders.h's unitCross.
    const Vector edge1(*vertex0, *vertex1);
    const Vector edge2(*vertex0, *vertex2);
    double edges[6] = {edge1.x, edge1.y, edge1.z, edge2.x, edge2.y, edge2.z};
    const detail::Xyz unit = detail::unitCross(edges, PackedNormalization());
    // Written once, at the end, in pairs (store_pair.h), rather than worked
    // on in the caller's memory.
    Vector normal(0.0, 0.0, 0.0);
    storePair(&normal.x, unit.x, unit.y);
    storePair(&normal.z, unit.z, 0.0);
    return normal;
}

Vector* Triangle::normal() const
{
    std::unique_ptr<Vector> edge1(new Vector(*vertex0, *vertex1));
    std::unique_ptr<Vector> edge2(new Vector(*vertex0, *vertex2));
    double edges[6] = {edge1->x, edge1->y, edge1->z, edge2->x, edge2->y, edge2->z};
    const detail::Xyz unit = detail::unitCross(edges, PackedNormalization());
    Vector* result = new Vector(unit.x, unit.y, unit.z);
    edge1.reset();
    edge2.reset();
    return result;
}

}  // namespace geometry
