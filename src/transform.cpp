#include "geometry/transform.h"

#include "geometry/tuple.h"
#include "rodrigues.h"
#include "store_pair.h"
#include "trigonometry/single.h"

namespace geometry {

TranslationMatrix::TranslationMatrix(double tx, double ty, double tz) : Matrix4()
{
    m[0][3] = tx;
    m[1][3] = ty;
    m[2][3] = tz;
}

ScaleMatrix::ScaleMatrix(double sx, double sy, double sz) : Matrix4()
{
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}

RotationMatrix::RotationMatrix(double angle, double ax, double ay, double az) : Matrix4(Unset())
{
    Vector axis(ax, ay, az);
    axis.normalize();
    const double x = axis.x;
    const double y = axis.y;
    const double z = axis.z;

    // Divide first, then multiply: (angle / 180) * PI.
    const double radians = (angle / 180.0) * PI;
    // float(sine(radians)) and float(cosine(radians)): the library's own
    // correctly rounded values, so that the result does not depend on the C
    // library, rounded to single precision on purpose. Every later use
    // widens them back to double exactly.
    float sineSingle = 0.0F;
    float cosineSingle = 0.0F;
    trigonometry::sineCosineSingle(radians, sineSingle, cosineSingle);
    const double s = sineSingle;
    const double c = cosineSingle;
    setRodriguesBlock(x, y, z, s, c, m);
    storePair(&m[3][0], 0.0, 0.0);  // the identity's last row
    storePair(&m[3][2], 0.0, 1.0);
}

}  // namespace geometry
