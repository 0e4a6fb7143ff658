// The mesh operations against the per-element operations they promise the
// bits of (Tuple4::multiply, Triangle::unitNormal), and the stated rules of
// bounds and of the box tests.
#include "geometry/mesh.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"
#include "support/alloc_probe.h"
#include "support/same_bits.h"

using geometry::Box;
using geometry::Face;
using geometry::Matrix4;
using geometry::Mesh;
using geometry::Point;
using geometry::Vector;

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// All four components are compared, w included, so a result of the wrong kind fails even when its
// x, y and z agree. The checks are EXPECTs: one call can report several components, and the caller
// carries on.
void expectSameTuple(const geometry::Tuple4& actual, const geometry::Tuple4& expected, const std::string& what)
{
    // Any NaN matches any NaN: payloads are the hardware's.
    EXPECT_PRED_FORMAT2(testsupport::sameBits, actual.x, expected.x) << what << ", x";
    EXPECT_PRED_FORMAT2(testsupport::sameBits, actual.y, expected.y) << what << ", y";
    EXPECT_PRED_FORMAT2(testsupport::sameBits, actual.z, expected.z) << what << ", z";
    EXPECT_PRED_FORMAT2(testsupport::sameBits, actual.w, expected.w) << what << ", w";
}

// Random meshes whose vertices are, mesh by mesh, of one scale: ordinary,
// huge (about 2^1000), tiny (about 2^-1000) or subnormal; a few coordinates
// are then replaced by zeros, infinities or NaN. A quarter of the faces are
// degenerate: an index repeated, or a vertex on the line through the others
// (the midpoint of two, exact or nearly so).
class Meshes {
public:
    // A mesh with faces needs vertexCount of at least 1, as the indices are picked from that
    // range; with no faces, 0 is fine. The result may hold more than vertexCount vertices, since a
    // midpoint face appends its own, so callers must take sizes from the mesh.
    Mesh next(std::size_t vertexCount, std::size_t faceCount)
    {
        static const double scales[] = {1.0, 0x1p1000, 0x1p-1000, 0x1p-1060};
        const double scale = scales[pick(4)];
        Mesh mesh;
        for (std::size_t i = 0; i < vertexCount; ++i) {
            // The order in which the three arguments are drawn is unspecified in C++, so the same
            // seed may give other meshes under another compiler.
            mesh.vertices.emplace_back(coordinate(scale), coordinate(scale), coordinate(scale));
        }
        // Picks only among the first vertexCount vertices: an appended midpoint is used by the one
        // face that made it.
        const auto index = [&] { return static_cast<std::uint32_t>(pick(vertexCount)); };
        for (std::size_t i = 0; i < faceCount; ++i) {
            Face face{index(), index(), index()};
            // One face in eight repeats an index, and one in eight of the rest gets a midpoint:
            // 1/8 + 7/8 * 1/8 = 15/64, just under a quarter. Independent picks can also coincide
            // by chance.
            if (pick(8) == 0) {
                face.vertex2 = face.vertex0;
            } else if (pick(8) == 0) {
                // A midpoint: collinear, exactly where the halving is exact.
                const Point& a = mesh.vertices[face.vertex0];
                const Point& b = mesh.vertices[face.vertex1];
                // The size before the append is the index the new vertex will have.
                face.vertex2 = static_cast<std::uint32_t>(mesh.vertices.size());
                // a and b refer into the vector that grows here. The three sums are computed
                // before the call, so a reallocation cannot disturb them, but neither reference
                // may be used afterwards.
                mesh.vertices.emplace_back(a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2, a.z + (b.z - a.z) / 2);
            }
            mesh.faces.push_back(face);
        }
        return mesh;
    }
    // Uniform over 0 to n - 1, both ends included. n must not be 0: n - 1 would wrap round to the
    // largest size_t and the result could be any index.
    std::size_t pick(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

private:
    double coordinate(double scale)
    {
        static const double special[] = {0.0, -0.0, inf, -inf, nan, 0x1p-1074};
        // About one coordinate in 40 ignores the mesh's scale and takes a special value instead.
        if (pick(40) == 0) {
            return special[pick(6)];
        }
        // The factor keeps every product finite: at most 4 * 2^1000. At 2^-1060 the magnitude is
        // at most 2^-1058, so results are subnormal and round to multiples of 2^-1074.
        return std::uniform_real_distribution<double>(-4.0, 4.0)(random_) * scale;
    }
    // A fixed seed, started afresh in each Meshes object, so a test draws the same sequence
    // whatever tests ran before it.
    std::mt19937_64 random_{20270103};
};

TEST(Mesh, UnitNormalsAreTheTrianglesOwn)
{
    Meshes meshes;
    for (int round = 0; round < 3000; ++round) {
        // Every count from 0 to 9 covers each remainder of two and four lanes.
        const std::size_t faceCount = static_cast<std::size_t>(round % 10);
        // With only 1 to 6 vertices, faces often share or repeat them; with a single one, a face
        // without a midpoint is that vertex three times.
        const Mesh mesh = meshes.next(1 + meshes.pick(6), faceCount);
        // One element more than there are faces, filled with 7s, to show a write past the end.
        std::vector<Vector> normals(faceCount + 1, Vector(7.0, 7.0, 7.0));
        geometry::unitNormals(mesh.vertices.data(), mesh.faces.data(), faceCount, normals.data());
        for (std::size_t i = 0; i < faceCount; ++i) {
            const Face& f = mesh.faces[i];
            const geometry::Triangle triangle(mesh.vertices[f.vertex0], mesh.vertices[f.vertex1],
                                              mesh.vertices[f.vertex2]);
            expectSameTuple(normals[i], triangle.unitNormal(), "face " + std::to_string(i));
        }
        expectSameTuple(normals[faceCount], Vector(7.0, 7.0, 7.0), "past the last face");
        const std::vector<Vector> again = mesh.unitNormals();
        ASSERT_EQ(again.size(), faceCount);
        for (std::size_t i = 0; i < faceCount; ++i) {
            expectSameTuple(again[i], normals[i], "Mesh::unitNormals, face " + std::to_string(i));
        }
        // Failed EXPECTs do not end the loop, so stop after the first bad round rather than report
        // thousands more.
        if (HasFailure()) {
            return;
        }
    }
}

TEST(Mesh, DegenerateAndExtremeFacesByHand)
{
    // Vertex 0 is the origin, so the edges of the faces that start there are the other two
    // vertices, exactly. Edges (a, 0, 0) and (0, b, c) have the cross product (0, -a * c, a * b),
    // hence a normal near (0, -c / b, 1). For face {0, 8, 9}, c / b is 3 * 2^-1074 / 2^-150 = 3 *
    // 2^-924.
    const std::vector<Point> vertices = {Point(0.0, 0.0, 0.0),       Point(1.0, 0.0, 0.0),
                                         Point(0.0, 1.0, 0.0),       Point(2.0, 0.0, 0.0),
                                         Point(0x1p-1070, 0.0, 0.0), Point(0.0, 0x1p-1070, 0.0),
                                         Point(0x1p520, 0.0, 0.0),   Point(0.0, 0x1p-12, 0x3p-1074),
                                         Point(0x1p-150, 0.0, 0.0),  Point(0.0, 0x1p-150, 0x3p-1074)};
    const std::vector<Face> faces = {{0, 6, 7}, {0, 1, 2}, {0, 2, 1}, {0, 1, 3}, {1, 1, 1}, {0, 4, 5}, {0, 8, 9}};
    std::vector<Vector> normals(faces.size());
    geometry::unitNormals(vertices.data(), faces.data(), faces.size(), normals.data());
    // Edges above 2^511, scaled down by 2^-10 before the cross product: the
    // 3 * 2^-1074 rounds away, where the plain formula would give y a
    // subnormal -3 * 2^-1062.
    expectSameTuple(normals[0], Vector(0.0, 0.0, 1.0), "huge, rescaled");
    expectSameTuple(normals[1], Vector(0.0, 0.0, 1.0), "counterclockwise");
    expectSameTuple(normals[2], Vector(0.0, 0.0, -1.0), "clockwise");
    // The cross product is zero here, and the expected answer is the zero vector, not the NaN that
    // 0 / 0 would give.
    expectSameTuple(normals[3], Vector(0.0, 0.0, 0.0), "collinear");
    expectSameTuple(normals[4], Vector(0.0, 0.0, 0.0), "one vertex three times");
    // Subnormal edges, rescaled before the cross product: still a unit normal.
    expectSameTuple(normals[5], Vector(0.0, 0.0, 1.0), "subnormal");
    // Edges below 2^-100, scaled up by 2^660 first: the product 2^-150 *
    // 3 * 2^-1074 that the plain formula would round to zero is kept.
    expectSameTuple(normals[6], Vector(0.0, -0x3p-924, 1.0), "tiny, rescaled");
}

TEST(Mesh, MultiplyIntoGivesTheInPlaceBits)
{
    Meshes meshes;
    Matrix4 m;
    m.m[0][0] = 0.75;
    m.m[0][1] = -1.5e-3;
    // Column 3 tells points from vectors: a point's w of 1 adds 3.25 to x and, through m[2][3], -2
    // to z, while a vector's w of 0 adds nothing.
    m.m[0][3] = 3.25;
    m.m[1][2] = 7.0;
    m.m[2][0] = -0.1;
    m.m[2][3] = -2.0;
    m.m[3][3] = 1.0;
    // Counts 0 to 9 take in the empty array and each remainder of two and four lanes.
    for (std::size_t count = 0; count < 10; ++count) {
        const Mesh mesh = meshes.next(count, 0);
        std::vector<Point> inPlace = mesh.vertices;
        geometry::multiply(m, inPlace.data(), count);
        std::vector<Point> out(count + 1, Point(7.0, 7.0, 7.0));
        geometry::multiply(m, mesh.vertices.data(), count, out.data());
        std::vector<Point> same = mesh.vertices;
        // Source and destination may be the very same array; partly overlapping ones are not
        // tried.
        geometry::multiply(m, same.data(), count, same.data());
        std::vector<Vector> vectors(count);
        std::vector<Vector> vectorsOut(count);
        for (std::size_t i = 0; i < count; ++i) {
            vectors[i] = Vector(mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z);
        }
        geometry::multiply(m, vectors.data(), count, vectorsOut.data());
        for (std::size_t i = 0; i < count; ++i) {
            const std::string what = std::to_string(count) + " points, point " + std::to_string(i);
            geometry::Tuple4 expected;
            // The reference is the one-tuple product, computed from the untouched mesh, with w
            // compared too.
            expected.multiply(m, mesh.vertices[i]);
            expectSameTuple(inPlace[i], expected, what + " in place");
            expectSameTuple(out[i], expected, what + " into another array");
            expectSameTuple(same[i], expected, what + " into itself");
            geometry::Tuple4 expectedVector;
            expectedVector.multiply(m, vectors[i]);
            expectSameTuple(vectorsOut[i], expectedVector, what + " as a vector");
        }
        expectSameTuple(out[count], Point(7.0, 7.0, 7.0), "past the last point");
        const Mesh moved = mesh.transformed(m);
        ASSERT_EQ(moved.vertices.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            expectSameTuple(moved.vertices[i], out[i], "Mesh::transformed");
        }
        // transform changes its own mesh, so it works on a copy and the original stays as it was.
        Mesh inPlaceMesh = mesh;
        inPlaceMesh.transform(m);
        for (std::size_t i = 0; i < count; ++i) {
            expectSameTuple(inPlaceMesh.vertices[i], out[i], "Mesh::transform");
        }
    }
}

TEST(Mesh, BoundsTakeTheLeastAndGreatestAndLeaveNaNOut)
{
    struct Case {
        const char* what;
        std::vector<Point> points;
        Point min, max;
    };
    // In the first NaN case x sees NaN, -1 and 4, giving -1 to 4; y sees 1, NaN and 3, giving 1 to
    // 3; z sees 2, 5 and NaN, giving 2 to 5. A point with one NaN still counts on its other axes.
    const std::vector<Case> cases = {
        {"no points: the empty box", {}, Point(inf, inf, inf), Point(-inf, -inf, -inf)},
        {"one point", {Point(1.0, -2.0, 3.0)}, Point(1.0, -2.0, 3.0), Point(1.0, -2.0, 3.0)},
        {"-0 below +0, in either order",
         {Point(0.0, -0.0, -0.0), Point(-0.0, 0.0, -0.0)},
         Point(-0.0, -0.0, -0.0),
         Point(0.0, 0.0, -0.0)},
        {"NaN left out of its axis only",
         {Point(nan, 1.0, 2.0), Point(-1.0, nan, 5.0), Point(4.0, 3.0, nan)},
         Point(-1.0, 1.0, 2.0),
         Point(4.0, 3.0, 5.0)},
        {"an axis of NaN alone is empty",
         {Point(nan, 1.0, 2.0), Point(-nan, 0.5, 2.0)},
         Point(inf, 0.5, 2.0),
         Point(-inf, 1.0, 2.0)},
        {"infinities are coordinates",
         {Point(-inf, 1.0, inf), Point(2.0, inf, 3.0)},
         Point(-inf, 1.0, 3.0),
         Point(2.0, inf, inf)},
        {"five points, more than a round of lanes",
         {Point(5, 0, 1), Point(-3, 9, 1), Point(2, -7, 1), Point(8, 1, -0x1p-1074), Point(0, 2, 0x1p1023)},
         Point(-3, -7, -0x1p-1074),
         Point(8, 9, 0x1p1023)},
    };
    for (const Case& c : cases) {
        const Box box = geometry::bounds(c.points.data(), c.points.size());
        // The comparison must be by bits: -0.0 == 0.0 holds, so an ordinary equality would pass
        // whichever zero bounds returned.
        expectSameTuple(box.min, c.min, std::string(c.what) + ", min");
        expectSameTuple(box.max, c.max, std::string(c.what) + ", max");
    }
    // A null pointer is allowed with a count of 0. The resulting box runs from +inf down to -inf,
    // so no point lies in it and it does not overlap even itself.
    const Box none = geometry::bounds(nullptr, 0);
    EXPECT_FALSE(geometry::contains(none, Point()));
    EXPECT_FALSE(geometry::overlaps(none, none));
    Mesh mesh;
    mesh.vertices = cases.back().points;
    expectSameTuple(mesh.bounds().max, cases.back().max, "Mesh::bounds");
}

TEST(Mesh, BoxTestsCompareAsIEEEDoes)
{
    const Box unit{Point(0.0, 0.0, 0.0), Point(1.0, 1.0, 1.0)};
    struct Case {
        const char* what;
        Box other;
        bool overlaps;
    };
    // Boxes are closed, so a shared face counts as overlap. The near misses are one double away:
    // -2^-1074 is the next below zero, 1.0000000000000002 the next above one.
    const std::vector<Case> cases = {
        {"inside", {Point(0.25, 0.25, 0.25), Point(0.5, 0.5, 0.5)}, true},
        {"around", {Point(-1, -1, -1), Point(2, 2, 2)}, true},
        {"touching at a face", {Point(1.0, 0.0, 0.0), Point(2.0, 1.0, 1.0)}, true},
        {"touching at -0.0", {Point(-1.0, -1.0, -1.0), Point(-0.0, -0.0, -0.0)}, true},
        {"apart in x", {Point(1.5, 0, 0), Point(2, 1, 1)}, false},
        {"apart in y", {Point(0, -2, 0), Point(1, -0x1p-1074, 1)}, false},
        {"apart in z", {Point(0, 0, 1.0000000000000002), Point(1, 1, 2)}, false},
        {"a NaN", {Point(0, nan, 0), Point(1, 1, 1)}, false},
        {"a NaN at the top", {Point(0, 0, 0), Point(1, 1, nan)}, false},
        {"empty", {Point(inf, inf, inf), Point(-inf, -inf, -inf)}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geometry::overlaps(unit, c.other), c.overlaps) << c.what;
        // Swapping the arguments puts the NaN or empty box on the other side of each comparison;
        // the answer must not change.
        EXPECT_EQ(geometry::overlaps(c.other, unit), c.overlaps) << c.what << ", the other way round";
    }
    struct PointCase {
        const char* what;
        Point p;
        bool inside;
    };
    const std::vector<PointCase> points = {
        {"inside", Point(0.5, 0.5, 0.5), true},
        {"a corner", Point(1, 1, 1), true},
        {"-0.0 on the boundary", Point(-0.0, 0.5, -0.0), true},
        {"just out in x", Point(-0x1p-1074, 0.5, 0.5), false},
        {"just out in y", Point(0.5, 1.0000000000000002, 0.5), false},
        {"out in z", Point(0.5, 0.5, 2), false},
        {"NaN", Point(0.5, 0.5, nan), false},
        {"-NaN", Point(-nan, 0.5, 0.5), false},
        {"infinite", Point(inf, 0.5, 0.5), false},
    };
    for (const PointCase& c : points) {
        EXPECT_EQ(geometry::contains(unit, c.p), c.inside) << c.what;
    }
    // A box with a NaN corner holds nothing, itself least of all.
    const Box broken{Point(0, 0, 0), Point(1, nan, 1)};
    // The point is well inside on x and z, so only the NaN in y can keep it out.
    EXPECT_FALSE(geometry::contains(broken, Point(0.5, 0.5, 0.5)));
    EXPECT_FALSE(geometry::overlaps(broken, broken));
}

TEST(Mesh, TheArrayFunctionsAllocateNothing)
{
    Meshes meshes;
    const Mesh mesh = meshes.next(40, 60);
    // The output arrays are sized before the probe starts, so their own allocations are not
    // counted.
    std::vector<Point> moved(mesh.vertices.size());
    std::vector<Vector> normals(mesh.faces.size());
    Matrix4 m;
    allocprobe::start(0);
    geometry::multiply(m, mesh.vertices.data(), mesh.vertices.size(), moved.data());
    geometry::unitNormals(mesh.vertices.data(), mesh.faces.data(), mesh.faces.size(), normals.data());
    const Box box = geometry::bounds(mesh.vertices.data(), mesh.vertices.size());
    mesh.unitNormals(normals);  // the capacity is there already
    // The count is read into a local and the probe stopped before the EXPECTs, so nothing
    // GoogleTest allocates can enter it.
    const long allocations = allocprobe::allocations();
    allocprobe::stop();
    EXPECT_EQ(allocations, 0);
    // This depends on the scale and special values the seed gives: at 2^1000 coordinates reach
    // about 4e301, and such a box could hold z = 1e300. Recheck it when the seed or the order of
    // draws changes.
    EXPECT_FALSE(geometry::contains(box, Point(0.0, 0.0, 1e300)));
}

}  // namespace
