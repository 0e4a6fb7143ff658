// slerp: pinned bits of the stated orders on the cases that decide them
// (the general pair, the long way round, identical, opposite and nearly
// identical quaternions, rotations nearly a half turn apart), and the exact
// ends t = 0 and t = 1. check_slerp.py checks the error bound against
// mpmath on every build.
#include <gtest/gtest.h>

#include "geometry/quaternion.h"
#include "support/same_bits.h"

namespace {

using geometry::Quaternion;

struct SlerpCase {
    double q[4];
    double r[4];
    double t;
    double expected[4];  // each within 1.1u of the exact slerp (mpmath)
};

Quaternion quaternionOf(const double (&c)[4])
{
    return Quaternion(c[0], c[1], c[2], c[3]);
}

void expectSameQuaternion(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_SAME_BITS(actual.w, expected.w);
    EXPECT_SAME_BITS(actual.x, expected.x);
    EXPECT_SAME_BITS(actual.y, expected.y);
    EXPECT_SAME_BITS(actual.z, expected.z);
}

// Each comment gives the largest component's distance from the exact slerp.
const SlerpCase slerpCases[] = {
    // a general pair at t = 1/2: 1.08u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {0x1.963268b572492p-1, 0x1.100fcc9c3f539p-1, -0x1.100fcc9c3f539p-2, -0x1.100fcc9c3f539p-3},
     0x1.0000000000000p-1,
     {0x1.dfefc95676f78p-1, 0x1.58ef820804bddp-2, -0x1.6f2e3aca54830p-5, 0x1.393ac36fb70dcp-4}},
    // a general pair at t = 1/4: 0.23u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {0x1.963268b572492p-1, 0x1.100fcc9c3f539p-1, -0x1.100fcc9c3f539p-2, -0x1.100fcc9c3f539p-3},
     0x1.0000000000000p-2,
     {0x1.e9e03744f56efp-1, 0x1.bf114d7f74b9dp-3, 0x1.201c9f5bc413cp-4, 0x1.6e19869507bd9p-3}},
    // a general pair at t = 0.9: 0.56u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {0x1.963268b572492p-1, 0x1.100fcc9c3f539p-1, -0x1.100fcc9c3f539p-2, -0x1.100fcc9c3f539p-3},
     0x1.ccccccccccccdp-1,
     {0x1.aa5cf319dd992p-1, 0x1.fe0ecfcc87e89p-2, -0x1.ca2ad4fe443efp-3, -0x1.772476e77195fp-4}},
    // the pair the long way round (dot < 0): r is negated: 1.08u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {-0x1.963268b572492p-1, -0x1.100fcc9c3f539p-1, 0x1.100fcc9c3f539p-2, 0x1.100fcc9c3f539p-3},
     0x1.0000000000000p-1,
     {0x1.dfefc95676f78p-1, 0x1.58ef820804bddp-2, -0x1.6f2e3aca54830p-5, 0x1.393ac36fb70dcp-4}},
    // identical: 0.71u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     0x1.3333333333333p-2,
     {0x1.e11f642522d1bp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2}},
    // opposite: -q is q's rotation: 0.71u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {-0x1.e11f642522d1cp-1, -0x1.7668ffa76cbe9p-4, -0x1.7668ffa76cbe9p-3, -0x1.18cebfbd918efp-2},
     0x1.3333333333333p-2,
     {0x1.e11f642522d1bp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2}},
    // 2^-30 apart: 0.61u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {0x1.e11f6425ba6ebp-1, 0x1.7668ff61a8f96p-4, 0x1.7668ffa1a8f96p-3, 0x1.18cebfc13ebb0p-2},
     0x1.3333333333333p-2,
     {0x1.e11f6425504d9p-1, 0x1.7668ff927ed03p-4, 0x1.7668ffa5b2036p-3, 0x1.18cebfbeabe8fp-2}},
    // 2^-30 apart, opposite: 0.37u from the exact slerp
    {{0x1.e11f642522d1cp-1, 0x1.7668ffa76cbe9p-4, 0x1.7668ffa76cbe9p-3, 0x1.18cebfbd918efp-2},
     {-0x1.e11f6425ba6ebp-1, -0x1.7668ff61a8f96p-4, -0x1.7668ffa1a8f96p-3, -0x1.18cebfc13ebb0p-2},
     0x1.6666666666666p-1,
     {0x1.e11f64258cf2cp-1, 0x1.7668ff7696e7cp-4, 0x1.7668ffa363b48p-3, 0x1.18cebfc024610p-2}},
    // 2^-60 apart: 0.00u from the exact slerp
    {{0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
     {0x1.0000000000000p+0, 0x1.0000000000000p-60, -0x1.8000000000000p-61, 0x1.0000000000000p-62},
     0x1.3333333333333p-2,
     {0x1.0000000000000p+0, 0x1.3333333333333p-62, -0x1.cccccccccccccp-63, 0x1.3333333333333p-64}},
    // 2^-60 apart, opposite: 0.00u from the exact slerp
    {{0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
     {-0x1.0000000000000p+0, -0x1.0000000000000p-60, 0x1.8000000000000p-61, -0x1.0000000000000p-62},
     0x1.0000000000000p-1,
     {0x1.0000000000000p+0, 0x1.0000000000000p-61, -0x1.8000000000000p-62, 0x1.0000000000000p-63}},
    // rotations 179.9 degrees apart: 0.44u from the exact slerp
    {{0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
     {0x1.c9870c6d3040cp-11, 0x0.0p+0, 0x1.6a09dd5f24e42p-1, 0x1.6a09dd5f24e42p-1},
     0x1.0000000000000p-1,
     {0x1.6a3254d0924a1p-1, 0x0.0p+0, 0x1.ffc6cbec63851p-2, 0x1.ffc6cbec63851p-2}},
    // quaternions 179.9 degrees apart: 0.05u from the exact slerp
    {{0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
     {-0x1.ffffcce4c8e64p-1, -0x1.6ed6868e132e0p-10, 0x1.e91e08bd6ee81p-12, -0x1.e91e08bd6ee81p-11},
     0x1.0000000000000p-1,
     {0x1.fffff3393210cp-1, 0x1.6ed68fb58b123p-11, -0x1.e91e14f20ec2fp-13, 0x1.e91e14f20ec2fp-12}},
    // (1 - t) theta rounded once, from the exact 1 - t and product: 0.93u
    // from the exact slerp
    {{-0x1.0000000000000p-1, -0x1.0000000000000p-1, -0x1.0000000000000p-1, -0x1.0000000000000p-1},
     {-0x1.9dc5b2b65d6c8p-2, -0x1.50e29820e28bcp-4, 0x1.abbbcf04a607dp-2, -0x1.9e860a35d0ab0p-1},
     0x1.ccccccccccccdp-2,
     {-0x1.130103c4fea6ap-1, -0x1.756abaa1e8b12p-2, -0x1.8c56237bc179ep-4, -0x1.824467d4715d0p-1}},
    // the lengths' squares summed in a double-double, not one rounding at a
    // time: 0.52u from the exact slerp
    {{0x1.8280acf5e5ad9p-1, 0x1.874a59d636ca9p-3, -0x1.3ef1c7a25c1d7p-1, 0x1.3230bc1c9763ep-4},
     {-0x1.2b151a784177bp-2, 0x1.c6eb2e7e20be6p-1, 0x1.3f6b9df45f149p-2, -0x1.564cc58679aa9p-3},
     0x1.8866962798aa8p-3,
     {0x1.833de50044425p-1, -0x1.caed582ce5650p-5, -0x1.48e3a8de2a814p-1, 0x1.c454bd3075eccp-4}},
    // the low parts of the exact squares kept: 0.31u from the exact slerp
    {{0x1.70f52961ca46ap-1, -0x1.d18d44174b7b3p-2, -0x1.84b673e943843p-2, -0x1.7114c75073cbep-2},
     {-0x1.70f52bee9be6bp-1, 0x1.d18d4d659560bp-2, 0x1.84b65ba2bd7d1p-2, 0x1.7114caf226751p-2},
     0x1.999999999999ap-2,
     {0x1.70f52a66eaf4cp-1, -0x1.d18d47d035e0bp-2, -0x1.84b66a3374564p-2, -0x1.7114c8c454e41p-2}},
    // the Newton step from the exact square of the root: 0.68u from the exact slerp
    {{-0x1.d20fbffd4ee58p-2, -0x1.4036eaffafaccp-2, 0x1.a7cfe04168744p-1, -0x1.971cf41fc20c1p-4},
     {-0x1.d1a0bf48fb65cp-2, -0x1.4054f4f9365b8p-2, 0x1.a7e70574bd596p-1, -0x1.978cd418b9a32p-4},
     0x1.51f33ba7c9b6ap-1,
     {-0x1.d1c67c18e4f17p-2, -0x1.404abf6353c10p-2, 0x1.a7df27f8084dfp-1, -0x1.9766cce525b0ep-4}},
};

TEST(Slerp, PinnedBits)
{
    for (const SlerpCase& c : slerpCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t << ", q.w = " << c.q[0] << ", r.w = " << c.r[0]);
        expectSameQuaternion(geometry::slerp(quaternionOf(c.q), quaternionOf(c.r), c.t), quaternionOf(c.expected));
    }
}

// t = 0 gives q and t = 1 gives r, or -r where dot(q, r) < 0, to the bit.
TEST(Slerp, EndsAreExact)
{
    for (const SlerpCase& c : slerpCases) {
        const Quaternion q = quaternionOf(c.q);
        const Quaternion r = quaternionOf(c.r);
        SCOPED_TRACE(testing::Message() << "q.w = " << c.q[0] << ", r.w = " << c.r[0]);
        expectSameQuaternion(geometry::slerp(q, r, 0.0), q);
        expectSameQuaternion(geometry::slerp(q, r, 1.0), geometry::dot(q, r) < 0.0 ? -r : r);
        expectSameQuaternion(geometry::slerp(q, -r, 1.0), geometry::dot(q, r) < 0.0 ? -r : r);
    }
    // -0 in r's components survives: r itself, not r times a weight of 1.
    const Quaternion r(0.0, -0.0, 1.0, -0.0);
    expectSameQuaternion(geometry::slerp(Quaternion(), r, 1.0), r);
}

}  // namespace
