// The rotations stay finite where their inputs are: toMatrix(q),
// Quaternion::fromMatrix(toMatrix(q)) and the matrices of rotation() and of
// Quaternion::fromAxisAngle for a finite q whose squared norm
// ((w*w + x*x) + y*y) + z*z is finite and nonzero, and for finite angles and
// axes; fromMatrix picks w >= 0. Quaternion::fromTo and lookRotation of
// finite vectors are unit quaternions (the squared norm within 16u of 1,
// from the stated 4u of the norm and the 3u of taking its square here),
// the identity where a vector that decides it is zero. Every other operation on quaternions and
// rotations runs on the same inputs, NaNs and infinities included, for the
// sanitizers to watch their reads and writes.
//
// Input: q = doubles 0 to 3, r = 4 to 7 (their x, y, z also the two
// vectors of fromTo and lookRotation), an angle and an axis from 8 to
// 11, a scalar t from 12, going round the input as needed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/rotation.h"
#include "geometry/state.h"
#include "geometry/tuple.h"
#include "harness.h"

using fuzzsupport::describe;
using geometry::Matrix4;
using geometry::Quaternion;
using geometry::Vector;

namespace {

std::string describeQuaternion(const Quaternion& q)
{
    return "(" + describe(q.w) + ", " + describe(q.x) + ", " + describe(q.y) + ", " + describe(q.z) + ")";
}

void expectFiniteBlock(const Matrix4& m, const std::string& what)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(m.m[r][c])) {
                fuzzsupport::fail(what + ": element (" + std::to_string(r) + ", " + std::to_string(c) + ") is " +
                                  describe(m.m[r][c]));
            }
        }
    }
}

void expectFinite(const Quaternion& q, const std::string& what)
{
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
        fuzzsupport::fail(what + " is " + describeQuaternion(q));
    }
}

// Where the results of the calls made only for the sanitizers go.
volatile std::uint64_t sink = 0;

bool finite(const Quaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// The squared norm in toMatrix's order.
double squaredNorm(const Quaternion& q)
{
    return ((q.w * q.w + q.x * q.x) + q.y * q.y) + q.z * q.z;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Input input(data, size);
    const Quaternion q(input.next(), input.next(), input.next(), input.next());
    const Quaternion r(input.next(), input.next(), input.next(), input.next());
    const double angle = input.next();
    Vector axis(input.next(), input.next(), input.next());
    axis.w = input.next();
    const double t = input.next();

    const Matrix4 matrix = geometry::toMatrix(q);
    const Quaternion back = Quaternion::fromMatrix(matrix);
    const double n = squaredNorm(q);
    if (finite(q) && std::isfinite(n) && n != 0.0) {
        const std::string of = " of q = " + describeQuaternion(q);
        expectFiniteBlock(matrix, "toMatrix" + of);
        expectFinite(back, "fromMatrix(toMatrix(q))" + of);
        if (back.w < 0.0) {
            fuzzsupport::fail("fromMatrix(toMatrix(q)) has w < 0" + of + ": " + describeQuaternion(back));
        }
    }

    const Matrix4 turn = geometry::rotation(angle, axis);
    const Quaternion fromAxis = Quaternion::fromAxisAngle(angle, axis);
    if (std::isfinite(angle) && std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z)) {
        const std::string of = " of " + describe(angle) + " about (" + describe(axis.x) + ", " + describe(axis.y) +
                               ", " + describe(axis.z) + ")";
        expectFiniteBlock(turn, "rotation" + of);
        expectFinite(fromAxis, "fromAxisAngle" + of);
        expectFiniteBlock(geometry::toMatrix(fromAxis), "toMatrix(fromAxisAngle)" + of);
        const Quaternion again = Quaternion::fromMatrix(turn);
        expectFinite(again, "fromMatrix(rotation)" + of);
    }

    const Vector a(q.x, q.y, q.z), b(r.x, r.y, r.z);
    const Quaternion between = Quaternion::fromTo(a, b);
    const Quaternion look = Quaternion::lookRotation(a, b);
    if (finite(Quaternion(0.0, a.x, a.y, a.z)) && finite(Quaternion(0.0, b.x, b.y, b.z))) {
        const std::string of = " of " + describeQuaternion(Quaternion(0.0, a.x, a.y, a.z)) + " and " +
                               describeQuaternion(Quaternion(0.0, b.x, b.y, b.z));
        const bool aZero = a.x == 0.0 && a.y == 0.0 && a.z == 0.0;
        const bool bZero = b.x == 0.0 && b.y == 0.0 && b.z == 0.0;
        struct Check {
            const char* name;
            Quaternion result;
            bool identity;  // a vector that decides the result is zero
        };
        const Check checks[] = {{"fromTo", between, aZero || bZero}, {"lookRotation", look, aZero}};
        for (const Check& check : checks) {
            const Quaternion& result = check.result;
            const bool isIdentity = result.w == 1.0 && result.x == 0.0 && result.y == 0.0 && result.z == 0.0;
            if (check.identity && !isIdentity) {
                fuzzsupport::fail(std::string(check.name) + of + " is not the identity: " + describeQuaternion(result));
            }
            if (!(std::fabs(squaredNorm(result) - 1.0) <= 0x1p-49)) {
                fuzzsupport::fail(std::string(check.name) + of +
                                  " is not a unit quaternion: " + describeQuaternion(result));
            }
        }
    }

    // Everything else, for the sanitizers.
    Quaternion unit = q;
    unit.normalize();
    const Quaternion results[] = {q * r,
                                  geometry::conjugate(q),
                                  geometry::normalized(q),
                                  q + r,
                                  q - r,
                                  -q,
                                  q * t,
                                  t * r,
                                  geometry::nlerp(q, r, t),
                                  unit * back};
    const Vector rotated = geometry::rotate(q, axis);
    const Matrix4 orthonormal = geometry::orthonormalized(turn * matrix);
    const double degrees = geometry::degrees(geometry::radians(angle));
    const std::uint64_t hash = geometry::stableHash(results, sizeof results / sizeof results[0]);
    sink = geometry::stableHash(rotated, geometry::stableHash(orthonormal, geometry::stableHash(degrees, hash)));
    return 0;
}
