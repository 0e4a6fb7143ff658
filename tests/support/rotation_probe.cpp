// Reads lines of twelve hex floats (an angle and an axis, a vector, a second
// angle and axis, a parameter t) and prints what the rotations compute from
// them, for check_rotations.py to compare with exact values from mpmath.
#include <cstdio>

#include "geometry/quaternion.h"
#include "geometry/rotation.h"

using geometry::Matrix4;
using geometry::Quaternion;
using geometry::Vector;

namespace {

void printBlock(const Matrix4& m)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            std::printf(" %a", m.m[r][c]);
        }
    }
}

void printQuaternion(const Quaternion& q)
{
    std::printf(" %a %a %a %a", q.w, q.x, q.y, q.z);
}

}  // namespace

int main()
{
    double in[12];
    for (;;) {
        for (double& value : in) {
            if (std::scanf("%la", &value) != 1) {
                return 0;
            }
        }
        const Vector axis(in[1], in[2], in[3]);
        const Vector v(in[4], in[5], in[6]);
        const Vector other(in[8], in[9], in[10]);
        const Matrix4 r = geometry::rotation(in[0], axis);
        const Quaternion q = Quaternion::fromAxisAngle(in[0], axis);
        const Quaternion p = Quaternion::fromAxisAngle(in[7], other);
        Matrix4 product;
        product.multiply(r, geometry::rotation(in[7], other));
        const Vector turned = geometry::rotate(q, v);
        // rotation, fromAxisAngle (q, then p), q * p, toMatrix, rotate, fromMatrix,
        // normalized of a raw quaternion, nlerp, radians, degrees,
        // orthonormalized of a product of two rotations.
        printBlock(r);
        printQuaternion(q);
        printQuaternion(p);
        printQuaternion(q * p);
        printBlock(geometry::toMatrix(q));
        std::printf(" %a %a %a", turned.x, turned.y, turned.z);
        printQuaternion(Quaternion::fromMatrix(r));
        printQuaternion(geometry::normalized(Quaternion(in[4], in[5], in[6], in[7])));
        printQuaternion(geometry::nlerp(q, p, in[11]));
        std::printf(" %a %a", geometry::radians(in[4]), geometry::degrees(in[5]));
        printBlock(product);
        printBlock(geometry::orthonormalized(product));
        std::printf("\n");
    }
}
