// The rotation's float(sine(x)) and float(cosine(x)), bit for bit: a quick
// plain-double evaluation where it settles the single-precision rounding,
// else the correctly rounded doubles rounded to float.
#include "trigonometry/single.h"

#include "trigonometry/arithmetic.h"
#include "trigonometry/compute.h"
#include "trigonometry/paths.h"
#include "trigonometry/quick_single.h"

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

bool quickSineCosinePlain(double radians, double& s, double& c)
{
    return quickSineCosine<PlainArithmetic>(radians, s, c);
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

bool quickSineCosine(double radians, double& s, double& c)
{
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    if (trigonometry::fusedChosen()) {
        return trigonometry::quickSineCosineFused(radians, s, c);
    }
#endif
    return trigonometry::quickSineCosinePlain(radians, s, c);
}

}  // namespace trigonometry_paths
}  // namespace geometry
