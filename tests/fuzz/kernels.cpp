// Every kernel this build has and this CPU runs (kernels.h: the scalar
// reference, SSE2 or NEON, AVX) against the scalar reference, bit for bit:
// the matrix product (into a third matrix and into either operand), the
// array multiply (with the tuple after the last one left alone), the
// triangle's three tuples, the divisions of normalize, the library's
// normalize against the order it must equal (orders.h), and the mesh
// kernels (unit normals of faces, bounds).
//
// Input: a = doubles 0 to 15, b = 16 to 31, then the tuples (as many as
// the input's count of doubles modulo 9) from double 32 on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/detail/orders.h"
#include "harness.h"
#include "kernels.h"

using geometry::kernels::Elements;
using geometry::kernels::Kernel;

namespace {

void expectSameElements(const double* actual, const double* expected, std::size_t count, const std::string& what)
{
    for (std::size_t i = 0; i < count; ++i) {
        fuzzsupport::expectSame(actual[i], expected[i], what + ", element " + std::to_string(i));
    }
}

void fill(Elements& m, fuzzsupport::Input& input)
{
    for (auto& row : m) {
        for (double& element : row) {
            element = input.next();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Input input(data, size);
    std::size_t kernelCount = 0;
    const Kernel* kernels = geometry::kernels::available(kernelCount);
    const Kernel& reference = kernels[0];

    Elements a;
    Elements b;
    fill(a, input);
    fill(b, input);
    Elements expected;
    reference.product(a, b, expected);
    for (std::size_t k = 0; k < kernelCount; ++k) {
        const Kernel& kernel = kernels[k];
        const std::string name = kernel.name;
        Elements actual;
        kernel.product(a, b, actual);
        expectSameElements(&actual[0][0], &expected[0][0], 16, name + " product");
        Elements left;
        std::memcpy(left, a, sizeof left);
        kernel.product(left, b, left);
        expectSameElements(&left[0][0], &expected[0][0], 16, name + " product into a");
        Elements right;
        std::memcpy(right, b, sizeof right);
        kernel.product(a, right, right);
        expectSameElements(&right[0][0], &expected[0][0], 16, name + " product into b");
        Elements square;
        kernel.product(a, a, square);
        Elements expectedSquare;
        reference.product(a, a, expectedSquare);
        expectSameElements(&square[0][0], &expectedSquare[0][0], 16, name + " a x a");
    }

    // The tuples, and one more after them that no kernel may touch.
    const std::size_t count = input.count() % 9;
    std::vector<double> tuples(4 * count + 4);
    for (double& value : tuples) {
        value = input.next();
    }
    std::vector<double> transformed = tuples;
    reference.transform(a, transformed.data(), transformed.data(), count);
    for (std::size_t k = 0; k < kernelCount; ++k) {
        std::vector<double> actual = tuples;
        kernels[k].transform(a, actual.data(), actual.data(), count);
        expectSameElements(actual.data(), transformed.data(), actual.size(),
                           std::string(kernels[k].name) + " transform of " + std::to_string(count) + " tuples");
    }
    // Three tuples apart and out of order, as a triangle's vertices lie.
    double three[12];
    for (double& value : three) {
        value = input.next();
    }
    double expectedThree[12];
    std::memcpy(expectedThree, three, sizeof three);
    reference.transformThree(b, &expectedThree[8], &expectedThree[0], &expectedThree[4]);
    for (std::size_t k = 0; k < kernelCount; ++k) {
        double actual[12];
        std::memcpy(actual, three, sizeof three);
        kernels[k].transformThree(b, &actual[8], &actual[0], &actual[4]);
        expectSameElements(actual, expectedThree, 12, std::string(kernels[k].name) + " transformThree");
    }

    // The divisions, with any divisor, and the w after them left alone.
    const double x = a[0][0], y = a[0][1], z = a[0][2], length = a[0][3];
    double expectedQuotients[4] = {0.0, 0.0, 0.0, b[0][0]};
    reference.divide(x, y, z, length, expectedQuotients);
    for (std::size_t k = 0; k < kernelCount; ++k) {
        double actual[4] = {0.0, 0.0, 0.0, b[0][0]};
        const std::string name = std::string(kernels[k].name) + " divide";
        fuzzsupport::expectSame(kernels[k].divide(x, y, z, length, actual), length, name + " returns the length");
        expectSameElements(actual, expectedQuotients, 4, name);
    }

    // The library's normalize (the chosen kernel's divisions, the rescaled
    // path for sums out of range) against orders.h's.
    for (const double* v : {&a[1][0], &a[2][0], &b[1][0]}) {
        double actual[4] = {v[0], v[1], v[2], v[3]};
        double ex = v[0], ey = v[1], ez = v[2];
        const double expectedLength = geometry::detail::normalize(ex, ey, ez);
        fuzzsupport::expectSame(geometry::kernels::normalize(actual), expectedLength, "normalize's length");
        const double expectedUnit[4] = {ex, ey, ez, v[3]};
        expectSameElements(actual, expectedUnit, 4, "normalize");
    }

    // The mesh kernels: eight vertices, doubles 32 to 63 (x, y, z, w each),
    // and count % 10 faces whose indices are the patterns of doubles 0 to 26
    // modulo 8 (a corpus input writes them as small integers); then the
    // bounds of those vertices.
    const std::size_t vertexCount = 8;
    double vertices[4 * vertexCount];
    for (std::size_t i = 0; i < 4 * vertexCount; ++i) {
        vertices[i] = input.at(32 + i);
    }
    const std::size_t faceCount = input.count() % 10;
    std::uint32_t faces[27];
    for (std::size_t i = 0; i < 27; ++i) {
        faces[i] = static_cast<std::uint32_t>(fuzzsupport::bitsOf(input.at(i)) % vertexCount);
    }
    double expectedNormals[4 * 9 + 4];
    std::memset(expectedNormals, 0x55, sizeof expectedNormals);
    reference.unitNormals(vertices, faces, faceCount, expectedNormals);
    double expectedBounds[6];
    reference.bounds(vertices, vertexCount, expectedBounds, expectedBounds + 3);
    for (std::size_t k = 0; k < kernelCount; ++k) {
        double actual[4 * 9 + 4];
        std::memset(actual, 0x55, sizeof actual);
        kernels[k].unitNormals(vertices, faces, faceCount, actual);
        expectSameElements(actual, expectedNormals, 4 * faceCount + 4,
                           std::string(kernels[k].name) + " unitNormals of " + std::to_string(faceCount));
        double bounds[6];
        kernels[k].bounds(vertices, vertexCount, bounds, bounds + 3);
        expectSameElements(bounds, expectedBounds, 6, std::string(kernels[k].name) + " bounds");
    }
    return 0;
}
