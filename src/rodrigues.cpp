// Rodrigues' rotation block (rodrigues.h), compiled with the library's exact
// options.
#include "rodrigues.h"

#include "store_pair.h"

namespace geometry {

void setRodriguesBlock(double x, double y, double z, double s, double c, double (&m)[4][4])
{
    const double t = 1.0 - c;

    const double xx = x * x;
    const double yy = y * y;
    const double zz = z * z;
    const double xyt = (x * y) * t;
    const double xzt = (x * z) * t;
    const double yzt = (y * z) * t;
    const double sx = s * x;
    const double sy = s * y;
    const double sz = s * z;

    // In pairs (store_pair.h), column 3 with the identity's +0.0.
    storePair(&m[0][0], xx + (1.0 - xx) * c, xyt - sz);
    storePair(&m[0][2], xzt + sy, 0.0);
    storePair(&m[1][0], xyt + sz, yy + (1.0 - yy) * c);
    storePair(&m[1][2], yzt - sx, 0.0);
    storePair(&m[2][0], xzt - sy, yzt + sx);
    storePair(&m[2][2], zz + (1.0 - zz) * c, 0.0);
}

}  // namespace geometry
