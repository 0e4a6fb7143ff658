#include "geometry/triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "geometry/transform.h"
#include "support/alloc_probe.h"
#include "support/capture_stdout.h"
#include "support/same_bits.h"

using geometry::Point;
using geometry::Triangle;
using geometry::Vector;

namespace {

const char* const kOriginLine = "    0.0000     0.0000     0.0000     1.0000\n";

void expectVector(const Vector& v, double x, double y, double z)
{
    EXPECT_SAME_BITS(v.x, x);
    EXPECT_SAME_BITS(v.y, y);
    EXPECT_SAME_BITS(v.z, z);
    EXPECT_SAME_BITS(v.w, 0.0);
}

std::string printed(const Triangle& triangle)
{
    return testsupport::captureStdout([&] { triangle.print(); });
}

TEST(TrianglePrint, WritesOneLinePerVertexInOrder)
{
    EXPECT_EQ(printed(Triangle()), std::string(kOriginLine) + kOriginLine + kOriginLine);
    EXPECT_EQ(printed(Triangle(Point(), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0))),
              "    0.0000     0.0000     0.0000     1.0000\n"
              "    1.0000     2.0000     4.0000     1.0000\n"
              "   -1.0000    -1.0000     2.0000     1.0000\n");
}

TEST(TriangleOwnership, KeepsItsOwnSeparateVertices)
{
    const Triangle byDefault;
    EXPECT_NE(byDefault.vertex0, byDefault.vertex1);
    EXPECT_NE(byDefault.vertex1, byDefault.vertex2);
    EXPECT_NE(byDefault.vertex0, byDefault.vertex2);

    auto p0 = std::make_unique<Point>();
    auto p1 = std::make_unique<Point>(1.0, 2.0, 4.0);
    auto p2 = std::make_unique<Point>(-1.0, -1.0, 2.0);
    const Triangle triangle(*p0, *p1, *p2);
    EXPECT_NE(triangle.vertex0, p0.get());
    const std::string before = printed(triangle);

    // The caller's points stay the caller's: changing or deleting them
    // afterwards changes nothing in the triangle.
    p1->x = 100.0;
    p2.reset();
    EXPECT_EQ(printed(triangle), before);
}

TEST(TriangleOwnership, CopiesAreDeep)
{
    const Triangle original(Point(), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0));
    const std::string text = printed(original);

    auto copy = std::make_unique<Triangle>(original);
    EXPECT_NE(copy->vertex1, original.vertex1);
    EXPECT_EQ(printed(*copy), text);

    // Every vertex of the target differs from the source's, so a vertex left
    // behind by the assignment shows.
    Triangle assigned(Point(9.0, 9.0, 9.0), Point(8.0, 8.0, 8.0), Point(7.0, 7.0, 7.0));
    assigned = *copy;
    EXPECT_NE(assigned.vertex2, copy->vertex2);
    copy.reset();  // deleting the source leaves the others whole
    EXPECT_EQ(printed(assigned), text);

    const Triangle& same = assigned;
    assigned = same;  // self-assignment keeps the vertices
    EXPECT_EQ(printed(assigned), text);
}

struct NormalCase {
    const char* name;
    Point p0, p1, p2;
    double x, y, z;
};

TEST(TriangleNormal, IsTheUnitCrossProductOfTheEdgesInVertexOrder)
{
    const NormalCase cases[] = {
        // (8, -6, 1) / sqrt(101)
        {"the report's triangle", Point(), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0), 0.79602975216799132,
         -0.59702231412599349, 0.099503719020998915},
        {"last two exchanged", Point(), Point(-1.0, -1.0, 2.0), Point(1.0, 2.0, 4.0), -0.79602975216799132,
         0.59702231412599349, -0.099503719020998915},
        {"cyclic rotation", Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0), Point(), 0.79602975216799132,
         -0.59702231412599349, 0.099503719020998915},
        {"xy plane", Point(), Point(1.0, 0.0, 0.0), Point(0.0, 1.0, 0.0), 0.0, 0.0, 1.0},
        {"inexact edges", Point(0.1, 0.2, 0.3), Point(1.7, -2.5, 0.9), Point(-3.3, 4.1, 2.2), -0.78631186881486059,
         -0.53473417584732152, -0.30947214113998545},
        // Degenerate triangles have a zero cross product: the normal is the
        // zero vector, not NaN.
        {"all at the origin", Point(), Point(), Point(), 0.0, 0.0, 0.0},
        {"two equal vertices", Point(1.0, 2.0, 4.0), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0), 0.0, 0.0, 0.0},
        {"collinear", Point(), Point(1.0, 1.0, 1.0), Point(2.0, 2.0, 2.0), 0.0, 0.0, 0.0},
        // Nearly degenerate: no tolerance, so the tiny cross product still
        // becomes a unit vector.
        {"nearly collinear", Point(), Point(1.0, 1.0, 1.0), Point(2.0, 2.0, 2.0 + 0x1p-51), 0.70710678118654746,
         -0.70710678118654746, 0.0},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Point p0 = c.p0;
        p0.w = 3.0;  // the vertices' w plays no part
        const Triangle triangle(p0, c.p1, c.p2);
        const std::unique_ptr<Vector> normal(triangle.normal());
        expectVector(*normal, c.x, c.y, c.z);
        expectVector(triangle.unitNormal(), c.x, c.y, c.z);
    }
}

// The report's triangle with its coordinates multiplied by s has the
// report's normal: the edges are scaled by a power of two where their cross
// product would overflow or underflow. Before, 1e-150 gave a vector that was
// not of length 1, 1e150 the zero vector and 1e200 NaN.
TEST(TriangleNormal, HugeAndTinyTrianglesHaveTheirUnitNormal)
{
    const double scales[] = {1e-150, 1e150, 1e200, 0x1p-1070, 0x1p-600, 0x1p600, 0x1p1000};
    for (const double s : scales) {
        SCOPED_TRACE(s);
        const Triangle triangle(Point(), Point(s, 2.0 * s, 4.0 * s), Point(-s, -s, 2.0 * s));
        expectVector(triangle.unitNormal(), 0.79602975216799132, -0.59702231412599349, 0.099503719020998915);
        const std::unique_ptr<Vector> normal(triangle.normal());
        expectVector(*normal, 0.79602975216799132, -0.59702231412599349, 0.099503719020998915);
    }
    // Only the second edge is out of range: the rescaling still sees it
    // (2^500 * 2^600 overflows unscaled). Either edge may be the larger.
    const double z = 0x1p600 * 0x1p-100;
    const Triangle secondLarger(Point(), Point(0x1p500, 0.0, 0.0), Point(0x1p600, 0x1p600, z));
    const Triangle firstLarger(Point(), Point(0x1p600, 0x1p600, z), Point(0x1p500, 0.0, 0.0));
    expectVector(secondLarger.unitNormal(), 0.0, -0x1p-100, 1.0);
    expectVector(firstLarger.unitNormal(), 0.0, 0x1p-100, -1.0);
    // Edges beyond the largest double (coordinates of opposite signs) are
    // infinite: the IEEE results of the plain formula.
    const double big = 0x1p1023;
    const Triangle apart(Point(-big, 0.0, 0.0), Point(big, 0.0, 0.0), Point(0.0, big, 0.0));
    const Vector normal = apart.unitNormal();
    EXPECT_TRUE(std::isnan(normal.z));
    // The range's ends, 2^-100 and 2^511, are taken as they are: the
    // plain cross product, whose product below 2^-1074 is lost at 2^-100
    // and whose 2^-563 is kept at 2^511. Scaled into [2^510, 2^511), the
    // first would keep its product and the second lose its 2^-1074.
    expectVector(Triangle(Point(), Point(0x1p-100, 0.0, 0.0), Point(0.0, 0x1p-1000, 0.0)).unitNormal(), 0.0, 0.0, 0.0);
    expectVector(Triangle(Point(), Point(0x1p511, 0.0, 0.0), Point(0.0, 0x1p-1074, 0.0)).unitNormal(), 0.0, 0.0, 1.0);
    // An infinite edge is not scaled: x's products, 2^-100 and 2^-99, would
    // both vanish under a scaling by 2^-514, and x, -2^-100 / inf = -0,
    // would come out +0.
    const double inf = std::numeric_limits<double>::infinity();
    const Triangle infinite(Point(), Point(inf, 0x1p-50, 0x1p-50), Point(1.0, 0x1p-49, 0x1p-50));
    const Vector infiniteNormal = infinite.unitNormal();
    EXPECT_SAME_BITS(infiniteNormal.x, -0.0);
    EXPECT_TRUE(std::isnan(infiniteNormal.y));
    EXPECT_TRUE(std::isnan(infiniteNormal.z));
}

// For random triangles, scaling every coordinate by 2^k leaves the normal
// alone, bit for bit, for every k that keeps the coordinates and the edge
// components normal numbers. Some triangles have coordinates 2^300 and more
// apart: their normals have components whose products come close to the
// subnormal range.
TEST(TriangleNormal, ScalingByAPowerOfTwoLeavesTheNormalAlone)
{
    std::mt19937_64 random(2025);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_int_distribution<int> narrow(-8, 8);
    std::uniform_int_distribution<int> wide(-190, 190);
    for (int i = 0; i < 64; ++i) {
        double coordinates[9];
        for (double& c : coordinates) {
            c = std::ldexp(value(random), i < 48 ? narrow(random) : wide(random));
        }
        const auto triangleTimes = [&](int k) {
            const double* c = coordinates;
            return Triangle(Point(std::ldexp(c[0], k), std::ldexp(c[1], k), std::ldexp(c[2], k)),
                            Point(std::ldexp(c[3], k), std::ldexp(c[4], k), std::ldexp(c[5], k)),
                            Point(std::ldexp(c[6], k), std::ldexp(c[7], k), std::ldexp(c[8], k)));
        };
        const Vector expected = triangleTimes(0).unitNormal();
        for (int k = -1100; k <= 1100; ++k) {
            const Triangle triangle = triangleTimes(k);
            const Vector edge1(*triangle.vertex0, *triangle.vertex1);
            const Vector edge2(*triangle.vertex0, *triangle.vertex2);
            const double values[] = {triangle.vertex0->x,
                                     triangle.vertex0->y,
                                     triangle.vertex0->z,
                                     triangle.vertex1->x,
                                     triangle.vertex1->y,
                                     triangle.vertex1->z,
                                     triangle.vertex2->x,
                                     triangle.vertex2->y,
                                     triangle.vertex2->z,
                                     edge1.x,
                                     edge1.y,
                                     edge1.z,
                                     edge2.x,
                                     edge2.y,
                                     edge2.z};
            bool normal = true;
            for (const double v : values) {
                normal = normal && std::fpclassify(v) == FP_NORMAL;
            }
            if (!normal) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "triangle " << i << ", k " << k);
            expectVector(triangle.unitNormal(), expected.x, expected.y, expected.z);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(TriangleNormal, ReturnsANewVectorEachCallAndLeavesTheTriangleAlone)
{
    const Triangle triangle(Point(), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0));
    const std::string before = printed(triangle);
    const std::unique_ptr<Vector> first(triangle.normal());
    const std::unique_ptr<Vector> second(triangle.normal());
    EXPECT_NE(first.get(), second.get());
    expectVector(*second, first->x, first->y, first->z);
    EXPECT_EQ(printed(triangle), before);
}

TEST(TriangleTransformed, EachVertexIsTheMatrixTimesTheVertex)
{
    geometry::Matrix4 transform;
    transform.multiply(geometry::TranslationMatrix(2.0, 3.0, -1.5), geometry::RotationMatrix(30.0, 2.0, 3.0, -1.5));
    Point p1(1.0, 2.0, 4.0);
    p1.w = 0.5;  // an unusual w is carried through the product, as w
    const Triangle original(Point(), p1, Point(-1.0, -1.0, 2.0));
    const std::string before = printed(original);

    const Triangle moved(transform, original);
    EXPECT_EQ(printed(original), before);
    const Point* const vertices[] = {moved.vertex0, moved.vertex1, moved.vertex2};
    const Point* const sources[] = {original.vertex0, original.vertex1, original.vertex2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(vertices[i], sources[i]);
        geometry::Tuple4 expected;
        expected.multiply(transform, *sources[i]);
        EXPECT_SAME_BITS(vertices[i]->x, expected.x);
        EXPECT_SAME_BITS(vertices[i]->y, expected.y);
        EXPECT_SAME_BITS(vertices[i]->z, expected.z);
        EXPECT_SAME_BITS(vertices[i]->w, expected.w);
    }
    // The origin goes to the translation, exactly.
    EXPECT_SAME_BITS(moved.vertex0->x, 2.0);
    EXPECT_SAME_BITS(moved.vertex0->y, 3.0);
    EXPECT_SAME_BITS(moved.vertex0->z, -1.5);
    EXPECT_SAME_BITS(moved.vertex1->w, 0.5);
}

TEST(TriangleTransform, MovesTheVerticesInPlaceWithTheBitsOfTheImage)
{
    geometry::Matrix4 transform;
    transform.multiply(geometry::TranslationMatrix(2.0, 3.0, -1.5), geometry::RotationMatrix(30.0, 2.0, 3.0, -1.5));
    Point p1(1.0, 2.0, 4.0);
    p1.w = 0.5;
    const Triangle original(Point(0.1, -7.25, 3.0), p1, Point(-1.0, -1.0, 2.0));
    const Triangle image(transform, original);

    Triangle moved(original);
    const Point* const before[] = {moved.vertex0, moved.vertex1, moved.vertex2};
    moved.transform(transform);
    const Point* const after[] = {moved.vertex0, moved.vertex1, moved.vertex2};
    const Point* const expected[] = {image.vertex0, image.vertex1, image.vertex2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i], before[i]);  // the same points, changed
        EXPECT_SAME_BITS(after[i]->x, expected[i]->x);
        EXPECT_SAME_BITS(after[i]->y, expected[i]->y);
        EXPECT_SAME_BITS(after[i]->z, expected[i]->z);
        EXPECT_SAME_BITS(after[i]->w, expected[i]->w);
    }
}

static_assert(std::is_nothrow_move_constructible<Triangle>::value,
              "a triangle moves without allocating, so that containers move it rather than copy it");
static_assert(std::is_nothrow_move_assignable<Triangle>::value, "and is move-assigned without allocating");

TEST(TriangleMove, HandsTheVerticesOverAndLeavesNullPointers)
{
    Triangle source(Point(), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0));
    const std::string text = printed(source);
    const Point* const vertices[] = {source.vertex0, source.vertex1, source.vertex2};

    Triangle moved(std::move(source));
    EXPECT_EQ(moved.vertex0, vertices[0]);
    EXPECT_EQ(moved.vertex1, vertices[1]);
    EXPECT_EQ(moved.vertex2, vertices[2]);
    // What a moved-from triangle holds is part of the interface.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_EQ(source.vertex0, nullptr);
    EXPECT_EQ(source.vertex1, nullptr);
    EXPECT_EQ(source.vertex2, nullptr);

    // Move assignment gives back the target's own vertices (the probe sees
    // every block freed) and takes the source's.
    allocprobe::start(0);
    {
        Triangle target(Point(9.0, 9.0, 9.0), Point(8.0, 8.0, 8.0), Point(7.0, 7.0, 7.0));
        target = std::move(moved);
        EXPECT_EQ(target.vertex1, vertices[1]);
        EXPECT_EQ(moved.vertex1, nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state
        EXPECT_EQ(printed(target), text);
        Triangle& same = target;
        target = std::move(same);  // self-move keeps the vertices
        EXPECT_EQ(target.vertex1, vertices[1]);
        moved = target;  // a moved-from triangle may be assigned, and is whole again
        EXPECT_EQ(printed(moved), text);
    }
    EXPECT_EQ(allocprobe::liveBlocks(), 0);
    allocprobe::stop();
}

TEST(TriangleMove, AGrowingVectorMovesItsTrianglesInsteadOfCopying)
{
    std::vector<Triangle> triangles;
    triangles.emplace_back(Point(), Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0));
    const Point* const first = triangles[0].vertex0;
    allocprobe::start(0);
    for (int i = 0; i < 16; ++i) {
        triangles.emplace_back();
    }
    const long allocations = allocprobe::allocations();
    allocprobe::stop();
    EXPECT_EQ(triangles[0].vertex0, first);
    // Three points for each new triangle, and the vector's own blocks: no
    // copies of the earlier triangles' points.
    EXPECT_LE(allocations, 16 * 3 + 6);
}

TEST(TriangleLockstep, TransformAndUnitNormalAllocateNothing)
{
    std::vector<Triangle> triangles;
    triangles.reserve(8);
    for (int i = 0; i < 8; ++i) {
        triangles.emplace_back(Point(i, 0.0, 0.0), Point(1.0, 2.0 + i, 4.0), Point(-1.0, -1.0, 2.0 - i));
    }
    std::vector<Vector> normals(triangles.size());
    geometry::Matrix4 step;
    step.multiply(geometry::TranslationMatrix(0.01, 0.02, -0.01), geometry::RotationMatrix(1.0, 2.0, 3.0, -1.5));
    allocprobe::start(0);
    for (int round = 0; round < 100; ++round) {
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            triangles[i].transform(step);
            normals[i] = triangles[i].unitNormal();
        }
    }
    const long allocations = allocprobe::allocations();
    allocprobe::stop();
    EXPECT_EQ(allocations, 0);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const std::unique_ptr<Vector> normal(triangles[i].normal());
        expectVector(normals[i], normal->x, normal->y, normal->z);
    }
}

// Runs the operation once to count its allocations, then once for each of
// them with exactly that one failing. Every failure must reach the caller as
// std::bad_alloc with every block the operation took given back.
template <class Operation>
void expectNoLeakWhenAnAllocationFails(Operation operation)
{
    allocprobe::start(0);
    operation();
    const long total = allocprobe::allocations();
    const long liveAfterSuccess = allocprobe::liveBlocks();
    allocprobe::stop();
    ASSERT_GT(total, 0);
    EXPECT_EQ(liveAfterSuccess, 0);

    for (long failAt = 1; failAt <= total; ++failAt) {
        bool threw = false;
        allocprobe::start(failAt);
        try {
            operation();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const long live = allocprobe::liveBlocks();
        allocprobe::stop();
        EXPECT_TRUE(threw) << "allocation " << failAt << " of " << total;
        EXPECT_EQ(live, 0) << "allocation " << failAt << " of " << total;
    }
}

TEST(TriangleAllocationFailure, ReleasesWhatWasAlreadyAllocated)
{
    const Point p0;
    const Point p1(1.0, 2.0, 4.0);
    const Point p2(-1.0, -1.0, 2.0);
    {
        SCOPED_TRACE("default constructor");
        expectNoLeakWhenAnAllocationFails([] { delete new Triangle(); });
    }
    {
        SCOPED_TRACE("constructor from three points");
        expectNoLeakWhenAnAllocationFails([&] { delete new Triangle(p0, p1, p2); });
    }
    const Triangle triangle(p0, p1, p2);
    {
        SCOPED_TRACE("normal");
        expectNoLeakWhenAnAllocationFails([&] { delete triangle.normal(); });
    }
    {
        SCOPED_TRACE("image under a matrix");
        const geometry::RotationMatrix rotation(30.0, 2.0, 3.0, -1.5);
        expectNoLeakWhenAnAllocationFails([&] { delete new Triangle(rotation, triangle); });
    }
    {
        SCOPED_TRACE("copy");
        expectNoLeakWhenAnAllocationFails([&] { delete new Triangle(triangle); });
    }
    {
        SCOPED_TRACE("assignment");
        Triangle target;
        const std::string before = printed(target);
        expectNoLeakWhenAnAllocationFails([&] {
            Triangle scratch;
            scratch = triangle;
        });
        // A failed assignment leaves the target as it was.
        allocprobe::start(2);
        EXPECT_THROW(target = triangle, std::bad_alloc);
        allocprobe::stop();
        EXPECT_EQ(printed(target), before);
    }
}

}  // namespace
