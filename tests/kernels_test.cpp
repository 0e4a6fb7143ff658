// Every kernel this build has and this CPU runs gives the bits of the scalar
// reference, on random and on special inputs.
#include "kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

}  // namespace
