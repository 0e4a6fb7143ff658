#include "geometry/triangle.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "geometry/detail/bits.h"
#include "geometry/detail/orders.h"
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
// if an allocation fails), then moves each copy; transform cannot fail.
Triangle::Triangle(const Matrix4& a, const Triangle& b) : Triangle(*b.vertex0, *b.vertex1, *b.vertex2)
{
    transform(a);
}

void Triangle::transform(const Matrix4& a)
{
    vertex0->multiply(a, *vertex0);
    vertex1->multiply(a, *vertex1);
    vertex2->multiply(a, *vertex2);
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

// Replaces edge1 by the unit normal edge1 x edge2 (see unitNormal).
void unitCross(Vector& edge1, Vector& edge2)
{
    double* const components[6] = {&edge1.x, &edge1.y, &edge1.z, &edge2.x, &edge2.y, &edge2.z};
    // Nonzero magnitudes in [2^-500, 2^511] have products in [2^-1000,
    // 2^1022] and differences of products below 2^1023: nothing overflows,
    // no product is subnormal, and a difference that is subnormal is exact.
    // The cross product is then the one that unbounded exponents would give.
    const std::uint64_t sign = std::uint64_t{1} << 63;
    const std::uint64_t low = detail::bitsOf(0x1p-500), high = detail::bitsOf(0x1p511);
    std::uint64_t largest = 0;
    bool inRange = true;
    for (const double* component : components) {
        const std::uint64_t bits = detail::bitsOf(*component) & ~sign;
        inRange = inRange && (bits == 0 || bits - low <= high - low);
        largest = bits > largest ? bits : largest;
    }
    const std::uint64_t infinity = std::uint64_t{0x7ff} << 52;
    if (!inRange && largest < infinity) {
        // Finite, and not all zero: scaled exactly, except that a component
        // more than 2^1532 below the largest rounds to the subnormal grid on
        // the way down.
        const int k = detail::rescalingExponent(detail::fromBits(largest));
        for (double* component : components) {
            *component = detail::timesPowerOfTwo(*component, k);
        }
    }
    edge1.cross(edge1, edge2);  // cross reads both operands before writing
    edge1.normalize();
}

}  // namespace

Vector Triangle::unitNormal() const
{
    Vector edge1(*vertex0, *vertex1);
    Vector edge2(*vertex0, *vertex2);
    unitCross(edge1, edge2);
    return edge1;
}

Vector* Triangle::normal() const
{
    std::unique_ptr<Vector> edge1(new Vector(*vertex0, *vertex1));
    std::unique_ptr<Vector> edge2(new Vector(*vertex0, *vertex2));
    unitCross(*edge1, *edge2);
    Vector* result = new Vector(*edge1);
    edge1.reset();
    edge2.reset();
    return result;
}

}  // namespace geometry
