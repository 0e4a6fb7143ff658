#include "geometry/triangle.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "geometry/matrix.h"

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
// if an allocation fails), then moves each copy; multiply cannot fail.
Triangle::Triangle(const Matrix4& a, const Triangle& b) : Triangle(*b.vertex0, *b.vertex1, *b.vertex2)
{
    vertex0->multiply(a, *vertex0);
    vertex1->multiply(a, *vertex1);
    vertex2->multiply(a, *vertex2);
}

Triangle::Triangle(const Triangle& other) : Triangle(*other.vertex0, *other.vertex1, *other.vertex2) {}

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

Vector* Triangle::normal() const
{
    std::unique_ptr<Vector> edge1(new Vector(*vertex0, *vertex1));
    std::unique_ptr<Vector> edge2(new Vector(*vertex0, *vertex2));
    edge1->cross(*edge1, *edge2);  // cross reads both operands before writing
    edge1->normalize();
    Vector* result = new Vector(*edge1);
    edge1.reset();
    edge2.reset();
    return result;
}

}  // namespace geometry
