// Reads lines of six hex floats (two vectors a and b) and prints
// Quaternion::fromTo(a, b) and Quaternion::lookRotation(a, b), for
// check_directions.py to compare with exact values from mpmath.
#include <cstdio>

#include "geometry/quaternion.h"

using geometry::Quaternion;
using geometry::Vector;

namespace {

void printQuaternion(const Quaternion& q)
{
    std::printf(" %a %a %a %a", q.w, q.x, q.y, q.z);
}

}  // namespace

int main()
{
    double in[6];
    for (;;) {
        for (double& value : in) {
            if (std::scanf("%la", &value) != 1) {
                return 0;
            }
        }
        const Vector a(in[0], in[1], in[2]);
        const Vector b(in[3], in[4], in[5]);
        printQuaternion(Quaternion::fromTo(a, b));
        printQuaternion(Quaternion::lookRotation(a, b));
        std::printf("\n");
    }
}
