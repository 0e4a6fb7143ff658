// Every kernel this build has and this CPU runs gives the bits of the scalar
// reference, on random and on special inputs.
#include "kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/tuple.h"
#include "support/same_bits.h"

using geometry::kernels::Elements;
using geometry::kernels::Kernel;

namespace {

std::vector<Kernel> availableKernels()
{
    std::size_t count = 0;
    const Kernel* kernels = geometry::kernels::available(count);
    return std::vector<Kernel>(kernels, kernels + count);
}

// Random doubles, a quarter of them special: signed zeros, subnormals,
// infinities, NaN, and values whose products overflow or underflow.
class Inputs {
public:
    double next()
    {
        static const double special[] = {0.0,
                                         -0.0,
                                         0x1p-1074,
                                         -0x1.8p-1030,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         1e300,
                                         -3e-300,
                                         1.0,
                                         -1.0};
        if (pick_(random_) < 0.25) {
            return special[index_(random_) % (sizeof special / sizeof special[0])];
        }
        return value_(random_) * (pick_(random_) < 0.5 ? 1.0 : 1e-3);
    }
    // Either sign of zero: products of these are all zeros, and a sum of
    // them is -0.0 only if it starts from -0.0, where the definition starts
    // from +0.0.
    double nextZero()
    {
        return pick_(random_) < 0.5 ? 0.0 : -0.0;
    }
    void fill(Elements& m, bool zerosOnly = false)
    {
        for (auto& row : m) {
            for (double& element : row) {
                element = zerosOnly ? nextZero() : next();
            }
        }
    }

private:
    std::mt19937_64 random_{20261215};
    std::uniform_real_distribution<double> value_{-100.0, 100.0};
    std::uniform_real_distribution<double> pick_{0.0, 1.0};
    std::uniform_int_distribution<int> index_{0, 1000};
};

void expectSameElements(const double* actual, const double* expected, std::size_t count, const std::string& what)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Any NaN matches any NaN: payloads are the hardware's.
        ASSERT_PRED_FORMAT2(testsupport::sameBits, actual[i], expected[i]) << what << ", element " << i;
    }
}

TEST(Kernels, TheScalarReferenceComesFirstAndTheLibraryUsesTheLast)
{
    const std::vector<Kernel> kernels = availableKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_STREQ(kernels.front().name, "scalar");
    EXPECT_STREQ(geometry::kernels::chosen().name, kernels.back().name);

    std::string names;
    for (const Kernel& kernel : kernels) {
        names += (names.empty() ? "" : ",") + std::string(kernel.name);
    }
    std::printf("kernels: %s\n", names.c_str());
    // Each kernel is named for its instructions: two lanes wherever doubles
    // are packed (SSE2 on every x86 CPU the library builds for, NEON on
    // every AArch64 one), then AVX where this CPU has it.
    std::string known = "scalar";
#if defined(GEOMETRY_DETAIL_PACKED_LANES) && defined(__aarch64__)
    known += ",neon";
#elif defined(GEOMETRY_DETAIL_PACKED_LANES)
    known += ",sse2";
#endif
#ifdef GEOMETRY_DETAIL_AVX_RENDERINGS
    if (__builtin_cpu_supports("avx")) {
        known += ",avx";
    }
#endif
    EXPECT_EQ(names, known);
    // Set where the CPU is known, as under an emulated CPU without AVX.
    if (const char* expected = std::getenv("GEOMETRY_EXPECT_KERNELS")) {
        EXPECT_EQ(names, expected);
    }
}

TEST(Kernels, EveryMatrixProductMatchesTheScalarReference)
{
    const std::vector<Kernel> kernels = availableKernels();
    Inputs inputs;
    for (int round = 0; round < 20000; ++round) {
        Elements a;
        Elements b;
        const bool zerosOnly = round % 100 == 0;
        inputs.fill(a, zerosOnly);
        inputs.fill(b, zerosOnly);
        Elements expected;
        kernels.front().product(a, b, expected);
        for (const Kernel& kernel : kernels) {
            Elements actual;
            kernel.product(a, b, actual);
            expectSameElements(&actual[0][0], &expected[0][0], 16, std::string(kernel.name) + " product");
            // The result may replace either operand.
            Elements left;
            std::memcpy(left, a, sizeof left);
            kernel.product(left, b, left);
            expectSameElements(&left[0][0], &expected[0][0], 16, std::string(kernel.name) + " into a");
            Elements right;
            std::memcpy(right, b, sizeof right);
            kernel.product(a, right, right);
            expectSameElements(&right[0][0], &expected[0][0], 16, std::string(kernel.name) + " into b");
        }
    }
}

TEST(Kernels, EveryApplicationMatchesTheScalarReference)
{
    const std::vector<Kernel> kernels = availableKernels();
    Inputs inputs;
    for (int round = 0; round < 2000; ++round) {
        Elements m;
        const bool zerosOnly = round % 20 == 0;
        inputs.fill(m, zerosOnly);
        const std::size_t count = static_cast<std::size_t>(round % 11);
        std::vector<double> tuples(4 * count + 4);
        for (double& value : tuples) {
            value = zerosOnly ? inputs.nextZero() : inputs.next();
        }
        std::vector<double> expected = tuples;
        kernels.front().transform(m, expected.data(), expected.data(), count);
        for (const Kernel& kernel : kernels) {
            std::vector<double> actual = tuples;
            kernel.transform(m, actual.data(), actual.data(), count);
            // The tuple after the last one is left alone.
            expectSameElements(actual.data(), expected.data(), actual.size(), std::string(kernel.name) + " transform");
            // Into another array: the source stays as it was, and nothing
            // is written past the last result.
            std::vector<double> into(tuples.size(), 7.0);
            const std::vector<double> source = tuples;
            kernel.transform(m, source.data(), into.data(), count);
            std::vector<double> expectedInto = expected;
            std::fill(expectedInto.end() - 4, expectedInto.end(), 7.0);
            expectSameElements(into.data(), expectedInto.data(), into.size(),
                               std::string(kernel.name) + " transform into");
            expectSameElements(source.data(), tuples.data(), source.size(), std::string(kernel.name) + " source");
        }
        // Three tuples apart and out of order, as a triangle's vertices lie.
        if (count >= 5) {
            for (const Kernel& kernel : kernels) {
                std::vector<double> actual = tuples;
                kernel.transformThree(m, &actual[12], &actual[0], &actual[4]);
                std::vector<double> expectedThree = tuples;
                for (std::size_t i : {0, 1, 3}) {
                    std::memcpy(&expectedThree[4 * i], &expected[4 * i], 4 * sizeof(double));
                }
                expectSameElements(actual.data(), expectedThree.data(), actual.size(),
                                   std::string(kernel.name) + " transformThree");
            }
        }
    }
}

TEST(Kernels, EveryDivisionByTheLengthMatchesTheScalarReference)
{
    const std::vector<Kernel> kernels = availableKernels();
    Inputs inputs;
    for (int round = 0; round < 20000; ++round) {
        // x, y, z, then a w that must be left alone; a divisor from the same
        // mix of special and ordinary values, which comes back as the result.
        double vector[4];
        for (double& value : vector) {
            value = inputs.next();
        }
        const double length = inputs.next();
        double expected[4];
        std::memcpy(expected, vector, sizeof expected);
        kernels.front().divide(vector[0], vector[1], vector[2], length, expected);
        for (const Kernel& kernel : kernels) {
            double actual[4];
            std::memcpy(actual, vector, sizeof actual);
            const double returned = kernel.divide(vector[0], vector[1], vector[2], length, actual);
            const std::string what = std::string(kernel.name) + " divide";
            ASSERT_PRED_FORMAT2(testsupport::sameBits, returned, length) << what << " returns the length";
            expectSameElements(actual, expected, 4, what);
        }
    }
}

// Vertices of one scale a mesh (ordinary, huge, tiny, subnormal), a mix of
// Inputs' special values among them; faces with repeated indices now and
// then. Every count from 0 to 9: each remainder of two and four lanes, and
// rounds where one lane is rare (out of range, or NaN) beside plain ones.
TEST(Kernels, EveryUnitNormalMatchesTheScalarReference)
{
    const std::vector<Kernel> kernels = availableKernels();
    // Every face of a few vertices by hand, each in every lane: edges just
    // outside each end of the range where the reference takes the cross
    // product as it is, beside a component that its rescaling rounds away
    // (where the plain evaluation would keep it, and differ).
    const double threshold[][4] = {{0.0, 0.0, 0.0, 1.0},
                                   {0x1p520, 0.0, 0.0, 1.0},
                                   {0.0, 0x1p-12, 0x3p-1074, 1.0},
                                   {0x1p-101, 0.0, 0.0, 1.0},
                                   {0.0, 0x1p-101, 0x5p-1074, 1.0},
                                   {0x1p511, 0x1p-600, 0.0, 1.0},
                                   {1.0, 1.0, -0.0, 1.0},
                                   {1.0, 0.0, 0.0, 1.0},
                                   // With the origin and (1, 0, 0): the cross product (0, -c, b),
                                   // whose plain sum of squares (about 2^-996) is below normalize's
                                   // range; there c*c is subnormal and rounds so that the sum, its
                                   // root and the quotients differ from the rescaled ones.
                                   {0.0, 0x1.f06c145c33116p-499, 0x1.0000000000001p-525, 1.0}};
    std::vector<std::uint32_t> all;
    const std::uint32_t vertexCount = sizeof threshold / sizeof threshold[0];
    for (std::uint32_t a = 0; a < vertexCount; ++a) {
        for (std::uint32_t b = 0; b < vertexCount; ++b) {
            for (std::uint32_t c = 0; c < vertexCount; ++c) {
                all.insert(all.end(), {a, b, c});
            }
        }
    }
    const std::size_t allCount = all.size() / 3;
    std::vector<double> allExpected(4 * allCount);
    kernels.front().unitNormals(&threshold[0][0], all.data(), allCount, allExpected.data());
    for (const Kernel& kernel : kernels) {
        for (std::size_t shift = 0; shift < 4; ++shift) {
            std::vector<double> actual(4 * allCount);
            kernel.unitNormals(&threshold[0][0], all.data() + 3 * shift, allCount - shift, actual.data());
            expectSameElements(actual.data(), allExpected.data() + 4 * shift, actual.size() - 4 * shift,
                               std::string(kernel.name) + " unitNormals by hand, shifted " + std::to_string(shift));
        }
    }
    Inputs inputs;
    std::mt19937_64 random(20270103);
    // 2^-150: edges the reference rescales whose plain sum of squares would
    // still lie in range, so that only the edge range test tells them apart.
    const double scales[] = {1.0, 0x1p1000, 0x1p-1000, 0x1p-1070, 0x1p-520, 0x1p-150};
    for (int round = 0; round < 20000; ++round) {
        const std::size_t count = static_cast<std::size_t>(round % 10);
        const std::size_t vertexCount = 1 + random() % 7;
        const double scale = scales[random() % 6];
        std::vector<double> vertices(4 * vertexCount);
        for (double& value : vertices) {
            // Now and then a special value, or one far below the mesh's
            // scale, whose products with the others are subnormal.
            const double ordinary = (static_cast<double>(random() % 2001) - 1000.0) * scale;
            const unsigned kind = random() % 8;
            value = kind == 0 ? inputs.next() : kind == 1 ? ordinary * 0x1p-800 : ordinary;
        }
        std::vector<std::uint32_t> faces(3 * count);
        for (std::uint32_t& index : faces) {
            index = static_cast<std::uint32_t>(random() % vertexCount);
        }
        std::vector<double> expected(4 * count + 4, 7.0);
        kernels.front().unitNormals(vertices.data(), faces.data(), count, expected.data());
        for (const Kernel& kernel : kernels) {
            std::vector<double> actual(4 * count + 4, 7.0);
            kernel.unitNormals(vertices.data(), faces.data(), count, actual.data());
            // The normal after the last one is left alone.
            expectSameElements(actual.data(), expected.data(), actual.size(),
                               std::string(kernel.name) + " unitNormals of " + std::to_string(count));
        }
    }
}

TEST(Kernels, EveryBoundMatchesTheScalarReference)
{
    const std::vector<Kernel> kernels = availableKernels();
    Inputs inputs;
    for (int round = 0; round < 20000; ++round) {
        const std::size_t count = static_cast<std::size_t>(round % 10);
        std::vector<double> points(4 * count);
        for (double& value : points) {
            // Zeros of both signs often, so that equal-but-for-the-sign meets.
            value = round % 3 == 0 ? inputs.nextZero() : inputs.next();
        }
        double expected[6];
        kernels.front().bounds(points.data(), count, expected, expected + 3);
        for (const Kernel& kernel : kernels) {
            double actual[6];
            kernel.bounds(points.data(), count, actual, actual + 3);
            expectSameElements(actual, expected, 6, std::string(kernel.name) + " bounds of " + std::to_string(count));
        }
    }
}

}  // namespace
