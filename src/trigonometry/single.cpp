// The rotation's float(sine(x)) and float(cosine(x)), bit for bit: a quick
// plain-double evaluation where it settles the single-precision rounding,
// else the correctly rounded doubles rounded to float.
#include "trigonometry/single.h"

#include "trigonometry/arithmetic.h"
#include "trigonometry/compute.h"
#include "trigonometry/plain.h"
#include "trigonometry/quick_single.h"

namespace geometry {
namespace trigonometry {

bool sineCosineSinglePlain(double radians, float& s, float& c)
{
    return sineCosineSingleWith<PlainArithmetic>(radians, s, c, sineCosinePlain);
}

bool quickSineCosinePlain(double radians, double& s, double& c)
{
    return quickSineCosine<PlainArithmetic>(radians, s, c);
}

bool sineCosineSingle(double radians, float& s, float& c)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(sineCosineSingle, radians, s, c);
}

}  // namespace trigonometry
}  // namespace geometry
