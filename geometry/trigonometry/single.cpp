// The rotation's float(sine(x)) and float(cosine(x)), bit for bit: a quick
// plain-double evaluation where it settles the single-precision rounding,
// else the correctly rounded doubles rounded to float.
#include "geometry/trigonometry/single.h"

#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "geometry/trigonometry.h"
#include "geometry/trigonometry/fast_path.h"
#include "geometry/trigonometry/integer_reduction.h"
#include "geometry/trigonometry/paths.h"
#include "geometry/trigonometry/reduction.h"
#include "geometry/trigonometry/tables.h"

namespace geometry {
namespace trigonometry {

namespace {

// The rotation's single-precision sine and cosine without the double-double
// work: plain double arithmetic gives each value to a relative 2^-48, far
// finer than a float's 2^-24, so the float nearest to the correctly rounded
// double is almost always plain to see.
//
// Reduction as reduceCodyWaite, for 2^-27 <= |x| < 2^20, in plain doubles:
// r = (second - k * part 3) - k * part 4, two roundings (2^-53 |r| each) and
// k * part 4's (below k * 2^-141), and the parts' rest (k * 2^-142); kept
// when |r| >= k * 2^-89, so that r is within 2^-51.9 |r|. Then
// v = a + (b r + (a (cos r - 1) + b (sin r - r))), with the table's high
// parts (2^-53 each) and short series (below): with |v| >= |a|/2 and
// |b r| <= |a| (or a = 0), |v - value| < 2^-48.3 |v|. The float nearest v is then the float nearest
// the correctly rounded double when v lies more than 2^-47 |v| (the error
// plus the double's own rounding, 2^-53) inside the float's rounding
// interval.
//
// quickSingle: whether the float nearest v is surely the float nearest the
// correctly rounded double of the value v stands for; result gets the float
// nearest v.
GEOMETRY_DETAIL_ALWAYS_INLINE bool quickSingle(double v, float& result)
{
    const float nearest = static_cast<float>(v);
    const double wide = nearest;
    const double distance = magnitude(v - wide);  // exact: v and wide are within a float's ulp
    const std::uint64_t bits = bitsOf(magnitude(wide));
    const double power = fromBits(bits & ~kMantissaMask);
    // Half the float gap below |wide| (the smaller one at a power of two).
    const double halfGap = power * ((bits & kMantissaMask) == 0 ? 0x1p-25 : 0x1p-24);
    result = nearest;
    return distance + magnitude(v) * 0x1p-47 < halfGap;
}

// The reduced argument and the short series of the plain-double values, for
// 2^-27 <= |x| < 2^20; false outside that range or when the reduction is
// not kept.
struct QuickReduced {
    double r;
    double sinTail;  // sin r - r
    double cosTail;  // cos r - 1
    unsigned quarter;
    unsigned step;
};

GEOMETRY_DETAIL_ALWAYS_INLINE bool quickReduce(double x, QuickReduced& out)
{
    const double ax = magnitude(x);
    if (!(ax >= 0x1p-27 && ax < 0x1p20)) {  // NaN fails too
        return false;
    }
    double r = ax;
    unsigned units = 0;
    if (ax >= 0x1.9p-9) {
        const double k = nearestSteps(ax);
        r = (lessTwoParts(ax, k) - k * tables::kPiOver512Part[2]) - k * tables::kPiOver512Part[3];
        if (magnitude(r) < k * 0x1p-89) {
            return false;
        }
        units = stepsInTurn(k);
    }
    // sin r - r and cos r - 1 to r^5/120 and r^4/24: the first dropped terms
    // are below 2^-62 |r| and 2^-59 (|r| < 2^-8.34).
    const double z = r * r;
    out.r = r;
    out.sinTail = r * z * (-0x1.5555555555555p-3 + z * 0x1.1111111111111p-7);
    out.cosTail = z * (-0.5 + z * 0x1.5555555555555p-5);
    out.quarter = units >> 8;
    out.step = units & 255;
    return true;
}

// v of sin |x| (cosineShift 0) or cos x (1).
GEOMETRY_DETAIL_ALWAYS_INLINE double quickValue(const QuickReduced& q, unsigned cosineShift)
{
    double aHigh;
    double aLow;
    double bHigh;
    double bLow;
    rowFor(q.quarter + cosineShift, q.step, aHigh, aLow, bHigh, bLow);
    return aHigh + (bHigh * q.r + (aHigh * q.cosTail + bHigh * q.sinTail));
}

GEOMETRY_DETAIL_ALWAYS_INLINE bool sineCosineSingleQuick(double x, float& s, float& c)
{
    QuickReduced q;
    if (!quickReduce(x, q) || !quickSingle(quickValue(q, 0), s) || !quickSingle(quickValue(q, 1), c)) {
        return false;
    }
    if (x < 0) {
        s = -s;
    }
    return true;
}

}  // namespace

bool sineCosineSingle(double radians, float& s, float& c)
{
    if (sineCosineSingleQuick(radians, s, c)) {
        return true;
    }
    double sineValue = 0.0;
    double cosineValue = 0.0;
    sineCosine(radians, sineValue, cosineValue);
    s = static_cast<float>(sineValue);
    c = static_cast<float>(cosineValue);
    return false;
}

}  // namespace trigonometry

namespace trigonometry_paths {

bool quickSineCosine(double radians, double& s, double& c)
{
    trigonometry::QuickReduced q;
    if (!trigonometry::quickReduce(radians, q)) {
        return false;
    }
    s = trigonometry::quickValue(q, 0);
    c = trigonometry::quickValue(q, 1);
    if (radians < 0) {
        s = -s;
    }
    return true;
}

}  // namespace trigonometry_paths
}  // namespace geometry
