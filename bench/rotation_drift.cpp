// How far accumulated orientations drift from a rotation: 10,000 and
// 1,000,000 compositions of a half-degree step about (1, -2, 1), as a
// simulation that turns a body a little every step does. Prints, after each
// count, the largest |(O^T O - I)[i][j]| of the orientation O kept as
//  - a quaternion, normalized after every product, then toMatrix;
//  - full-precision matrices (rotation()) composed, as they stand and after
//    one orthonormalized() at the end;
//  - RotationMatrix's single-precision matrices composed;
//  - GLM's dmat4 from glm::rotate composed, in this program's flags.
// No timing: run it once (bench/compare-rotations.sh does).
#include <cmath>
#include <cstdio>
#include <initializer_list>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "geometry/quaternion.h"
#include "geometry/rotation.h"
#include "geometry/transform.h"

namespace {

// Computed in long double where it is wider, so that the measurement's own
// rounding stays well below the figures.
double orthogonalityError(const double (&o)[4][4])
{
    long double worst = 0.0L;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            long double sum = 0.0L;
            for (int k = 0; k < 3; ++k) {
                sum += static_cast<long double>(o[k][i]) * o[k][j];
            }
            worst = std::fmax(worst, std::fabs(sum - (i == j ? 1.0L : 0.0L)));
        }
    }
    return static_cast<double>(worst);
}

double orthogonalityError(const glm::dmat4& m)
{
    double o[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            o[r][c] = m[c][r];
        }
    }
    return orthogonalityError(o);
}

}  // namespace

int main()
{
    const geometry::Vector axis(1.0, -2.0, 1.0);
    const double step = geometry::radians(0.5);
    const geometry::Quaternion turn = geometry::Quaternion::fromAxisAngle(step, axis);
    const geometry::Matrix4 turnMatrix = geometry::rotation(step, axis);
    const geometry::RotationMatrix turnSingle(0.5, 1.0, -2.0, 1.0);
    const glm::dmat4 turnGlm = glm::rotate(glm::dmat4(1.0), glm::radians(0.5), glm::dvec3(1.0, -2.0, 1.0));

    geometry::Quaternion quaternion;
    geometry::Matrix4 composed;
    geometry::Matrix4 single;
    glm::dmat4 glmComposed(1.0);
    std::printf(
        "| steps | quaternion, normalized each step | rotation() composed | the same, orthonormalized | "
        "RotationMatrix composed | GLM dmat4 composed |\n|---|---|---|---|---|---|\n");
    long done = 0;
    for (const long count : {10000L, 1000000L}) {
        for (; done < count; ++done) {
            quaternion = turn * quaternion;
            quaternion.normalize();
            composed.multiply(turnMatrix, composed);
            single.multiply(turnSingle, single);
            glmComposed = turnGlm * glmComposed;
        }
        std::printf("| %ld | %.3g | %.3g | %.3g | %.3g | %.3g |\n", count,
                    orthogonalityError(geometry::toMatrix(quaternion).m), orthogonalityError(composed.m),
                    orthogonalityError(geometry::orthonormalized(composed).m), orthogonalityError(single.m),
                    orthogonalityError(glmComposed));
    }
    return 0;
}
