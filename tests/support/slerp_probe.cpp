// Reads lines of nine hex floats (two quaternions q and r as w, x, y, z, and
// t) and prints slerp(q, r, t), for check_slerp.py to compare with exact
// values from mpmath.
#include <cstdio>

#include "geometry/quaternion.h"

using geometry::Quaternion;

int main()
{
    double in[9];
    for (;;) {
        for (double& value : in) {
            if (std::scanf("%la", &value) != 1) {
                return 0;
            }
        }
        const Quaternion q(in[0], in[1], in[2], in[3]);
        const Quaternion r(in[4], in[5], in[6], in[7]);
        const Quaternion s = geometry::slerp(q, r, in[8]);
        std::printf("%a %a %a %a\n", s.w, s.x, s.y, s.z);
    }
}
