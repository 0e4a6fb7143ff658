// GLM's rows of reflect, project, projectOnPlane and the quaternion
// arithmetic again, named "operation/glm default": the same code as in
// peers.cpp, from a file compiled with the compiler's default flags instead
// of the benchmark's -ffp-contract=off, so that in a build for a CPU with
// fused multiply-adds GLM contracts its products into its sums, as a
// caller's default build of GLM does. (In the default build for x86-64
// there is no fused instruction to contract into, and the rows are the
// same code as GLM's in peers.cpp, placed elsewhere.)
#include <cstddef>
#include <vector>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/projection.hpp>

#include "data_loop.h"

namespace {

// From the seeds of peers.cpp's: vectors from 11 and 12, scalars from 13,
// quaternions (w, x, y, z) from 14 and 15.
struct GlmDefaultLoops {
    GlmDefaultLoops()
    {
        using G3 = glm::dvec3;
        using Q = glm::dquat;
        using Out = std::vector<double>;
        const auto vectors = [](unsigned seed) {
            return operands<G3>(seed, 3, [](const double* d) { return G3(d[0], d[1], d[2]); });
        };
        const auto quaternions = [](unsigned seed) {
            return operands<Q>(seed, 4, [](const double* d) { return Q(d[0], d[1], d[2], d[3]); });
        };
        const auto ga = vectors(11), gb = vectors(12);
        const auto gqa = quaternions(14), gqb = quaternions(15);
        const std::vector<double> s = randomDoubles(13, kOperands);
        registerData<G3>("reflect/glm default", [ga, gb](std::vector<G3>& out, std::size_t i, std::size_t j) {
            out[i] = glm::reflect(ga[i], gb[j]);
        });
        registerData<G3>("project/glm default", [ga, gb](std::vector<G3>& out, std::size_t i, std::size_t j) {
            out[i] = glm::proj(ga[i], gb[j]);
        });
        registerData<G3>("projectOnPlane/glm default", [ga, gb](std::vector<G3>& out, std::size_t i, std::size_t j) {
            out[i] = ga[i] - glm::proj(ga[i], gb[j]);
        });
        registerData<double>("quaternion dot/glm default",
                             [gqa, gqb](Out& out, std::size_t i, std::size_t j) { out[i] = glm::dot(gqa[i], gqb[j]); });
        registerData<Q>("q + r/glm default",
                        [gqa, gqb](std::vector<Q>& out, std::size_t i, std::size_t j) { out[i] = gqa[i] + gqb[j]; });
        registerData<Q>("q - r/glm default",
                        [gqa, gqb](std::vector<Q>& out, std::size_t i, std::size_t j) { out[i] = gqa[i] - gqb[j]; });
        registerData<Q>("q * s/glm default",
                        [gqa, s](std::vector<Q>& out, std::size_t i, std::size_t j) { out[i] = gqa[i] * s[j]; });
    }
};

const GlmDefaultLoops kGlmDefaultLoops;

}  // namespace
