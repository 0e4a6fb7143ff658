// Quaternion::fromTo and Quaternion::lookRotation: the branches, the rules
// for parallel and zero directions, and pinned bits that every build must
// reproduce. Their error bounds are checked against mpmath by
// check_directions.py.
#include <gtest/gtest.h>

#include <limits>

#include "geometry/quaternion.h"
#include "support/same_bits.h"

using geometry::Quaternion;
using geometry::Vector;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kHalfRoot = 0x1.6a09e667f3bccp-1;  // 1 / the double nearest sqrt(2)

void expectQuaternion(const Quaternion& q, const Quaternion& expected)
{
    EXPECT_SAME_BITS(q.w, expected.w);
    EXPECT_SAME_BITS(q.x, expected.x);
    EXPECT_SAME_BITS(q.y, expected.y);
    EXPECT_SAME_BITS(q.z, expected.z);
}

struct DirectionCase {
    const char* what;
    Vector a, b;
    Quaternion fromTo, lookRotation;
};

TEST(QuaternionDirections, PinnedCases)
{
    const DirectionCase cases[] = {
        {"a quarter turn", Vector(1, 0, 0), Vector(0, 1, 0), Quaternion(kHalfRoot, 0, 0, kHalfRoot),
         Quaternion(0x1.6a09e667f3bcdp-1, 0, kHalfRoot, 0)},
        {"subnormal to huge", Vector(0x1p-1074, 0, 0), Vector(0, 0x1p1023, 0), Quaternion(kHalfRoot, 0, 0, kHalfRoot),
         Quaternion(0x1.6a09e667f3bcdp-1, 0, kHalfRoot, 0)},
        // Exactly antiparallel: a half turn about x's fixed perpendicular
        // x x (0, 1, 0) = (0, 0, 1); up is antiparallel to forward, so the
        // look rotation is fromTo((0, 0, 1), x).
        {"antiparallel", Vector(1, 0, 0), Vector(-1, 0, 0), Quaternion(0, -0.0, 0, 1),
         Quaternion(kHalfRoot, 0, kHalfRoot, 0)},
        // A sine of 2^-30 from antiparallel: still the shortest rotation,
        // about -y; up's part perpendicular to x is z.
        {"2^-30 from antiparallel", Vector(1, 0, 0), Vector(-1, 0, 0x1p-30), Quaternion(0x1p-31, 0, -1, 0),
         Quaternion(0.5, 0.5, 0.5, 0.5)},
        // 2^-50: the half turn about z, then the remainder.
        {"2^-50 from antiparallel", Vector(1, 0, 0), Vector(-1, 0, 0x1p-50), Quaternion(0, 0x1p-51, 0, 1),
         Quaternion(kHalfRoot, 0, kHalfRoot, 0)},
        {"-z to z", Vector(0, 0, -1), Vector(0, 0, 1), Quaternion(0, 0, -1, 0), Quaternion(0, 0, 1, -0.0)},
        // At exactly 90 degrees (d = 0) the first form, (n + d, c), is taken;
        // the second, (c.c, (n - d) c), would round differently.
        {"90 degrees", Vector(1, 1, 0), Vector(1, -1, 1),
         Quaternion(kHalfRoot, 0x1.279a74590331dp-2, -0x1.279a74590331dp-2, -0x1.279a74590331dp-1),
         Quaternion(0x1.eb8b69ae15c3p-5, -0x1.14ccd007788ebp-1, -0x1.d2b4db57399f9p-2, -0x1.68bb9be36839cp-1)},
        {"parallel", Vector(1, 2, 3), Vector(2, 4, 6), Quaternion(1, 0, 0, 0),
         Quaternion(0x1.e5f769ab8754ap-1, -0x1.2056242db3cadp-2, 0x1.2056242db3cadp-3, 0)},
        {"general", Vector(1, 2, 3), Vector(-1, 4, 0.125),
         Quaternion(0x1.b81dbc0f187f4p-1, -0x1.c5715b7120cdp-2, -0x1.e262ce36fcc45p-4, 0x1.cf172c5dbf74dp-3),
         Quaternion(0x1.ddaaac740ee14p-1, -0x1.00e19157267c3p-2, 0x1.85891f2dbba77p-3, 0x1.65b978ac5bcd7p-3)},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectQuaternion(Quaternion::fromTo(c.a, c.b), c.fromTo);
        expectQuaternion(Quaternion::lookRotation(c.a, c.b), c.lookRotation);
    }
}

TEST(QuaternionDirections, OnlyDirectionsMatter)
{
    // Scaling by powers of two is undone exactly, whatever the exponents:
    // subnormal components too (2^-1070 keeps every bit of these), one
    // vector or both. The second pair is more than a right angle apart.
    const Vector pairs[][2] = {{Vector(1, 2, 3), Vector(-1, 4, 0.125)}, {Vector(1, 2, 3), Vector(-1, -2, 0.125)}};
    for (const auto& pair : pairs) {
        const Vector& a = pair[0];
        const Vector& b = pair[1];
        const Quaternion fromTo = Quaternion::fromTo(a, b);
        const Quaternion look = Quaternion::lookRotation(a, b);
        for (const double k : {0x1p-1070, 0x1p-1000, 0x1p-60, 0x1p40, 0x1p1000}) {
            SCOPED_TRACE(k);
            expectQuaternion(Quaternion::fromTo(a * k, b), fromTo);
            expectQuaternion(Quaternion::fromTo(a, b * k), fromTo);
            expectQuaternion(Quaternion::fromTo(a * k, b * k), fromTo);
            expectQuaternion(Quaternion::lookRotation(a * k, b), look);
            expectQuaternion(Quaternion::lookRotation(a, b * k), look);
            expectQuaternion(Quaternion::lookRotation(a * k, b * k), look);
        }
    }
}

TEST(QuaternionDirections, UpWithoutADirectionGivesFromTo)
{
    const Vector forward(1, 2, 3);
    const Quaternion expected = Quaternion::fromTo(Vector(0, 0, 1), forward);
    for (const Vector& up : {Vector(0, -0.0, 0), Vector(2, 4, 6), Vector(-0.5, -1, -1.5), Vector(1, 2, 3 + 0x1p-51),
                             Vector(1, 2, 3 - 0x1p-51)}) {
        SCOPED_TRACE(up.z);
        expectQuaternion(Quaternion::lookRotation(forward, up), expected);
    }
    // Just above the threshold, up counts.
    const Quaternion tilted = Quaternion::lookRotation(Vector(1, 0, 0), Vector(1, 0, 0x1p-38));
    expectQuaternion(tilted, Quaternion(0.5, 0.5, 0.5, 0.5));
}

TEST(QuaternionDirections, ZeroAndNonFiniteVectors)
{
    const Quaternion nan(kNaN, kNaN, kNaN, kNaN);
    expectQuaternion(Quaternion::fromTo(Vector(0, 0, 0), Vector(1, 0, 0)), Quaternion());
    expectQuaternion(Quaternion::fromTo(Vector(1, 0, 0), Vector(-0.0, 0, -0.0)), Quaternion());
    expectQuaternion(Quaternion::lookRotation(Vector(0, -0.0, 0), Vector(0, 1, 0)), Quaternion());
    expectQuaternion(Quaternion::lookRotation(Vector(0, 0, 0), Vector(0, 0, 0)), Quaternion());
    for (const Vector& bad : {Vector(kNaN, 0, 0), Vector(0, kInf, 0), Vector(1, 0, -kInf)}) {
        expectQuaternion(Quaternion::fromTo(bad, Vector(1, 0, 0)), nan);
        expectQuaternion(Quaternion::fromTo(Vector(0, 0, 0), bad), nan);
        expectQuaternion(Quaternion::lookRotation(bad, Vector(0, 1, 0)), nan);
        expectQuaternion(Quaternion::lookRotation(Vector(0, 0, 1), bad), nan);
        expectQuaternion(Quaternion::lookRotation(Vector(0, 0, 0), bad), nan);
    }
}

}  // namespace
