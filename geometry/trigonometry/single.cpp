// The rotation's float(sine(x)) and float(cosine(x)), bit for bit: a quick
// plain-double evaluation where it settles the single-precision rounding,
// else the correctly rounded doubles rounded to float.
#include "geometry/trigonometry/single.h"

#include "geometry/trigonometry/arithmetic.h"
#include "geometry/trigonometry/compute.h"
#include "geometry/trigonometry/paths.h"
#include "geometry/trigonometry/quick_single.h"

namespace geometry {
namespace trigonometry {

bool sineCosineSinglePlain(double radians, float& s, float& c)
{
    if (sineCosineSingleQuick<PlainArithmetic>(radians, s, c)) {
        return true;
    }
    double sineValue = 0.0;
    double cosineValue = 0.0;
    sineCosinePlain(radians, sineValue, cosineValue);
    s = static_cast<float>(sineValue);
    c = static_cast<float>(cosineValue);
    return false;
}

bool sineCosineSingle(double radians, float& s, float& c)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (fusedChosen()) {
        return sineCosineSingleFused(radians, s, c);
    }
#endif
    return sineCosineSinglePlain(radians, s, c);
}

}  // namespace trigonometry

namespace trigonometry_paths {

// The plain arithmetic's values; the fused one's are within the same bound.
bool quickSineCosine(double radians, double& s, double& c)
{
    trigonometry::QuickReduced q;
    if (!trigonometry::quickReduce<trigonometry::PlainArithmetic>(radians, q)) {
        return false;
    }
    s = trigonometry::quickValue<trigonometry::PlainArithmetic>(q, 0);
    c = trigonometry::quickValue<trigonometry::PlainArithmetic>(q, 1);
    if (radians < 0) {
        s = -s;
    }
    return true;
}

}  // namespace trigonometry_paths
}  // namespace geometry
