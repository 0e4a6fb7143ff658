// The plain evaluation of sine and cosine: compute.h and fast_path.h with
// the plain arithmetic (arithmetic.h), exact products by Veltkamp and
// Dekker's splitting: every CPU runs it, and it is the library's evaluation
// where the fused one is missing or not chosen. fused.cpp is its twin.
#include "trigonometry/plain.h"

#include "trigonometry/arithmetic.h"
#include "trigonometry/compute.h"

namespace geometry {
namespace trigonometry {

namespace {

// compute's way alone, out of line: the fast pair's fallback.
GEOMETRY_TRIGONOMETRY_NOINLINE void sineCosineOneByOnePlain(double radians, double& s, double& c)
{
    Values v;
    compute<PlainArithmetic>(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
}

}  // namespace

void sineCosinePlain(double radians, double& s, double& c)
{
    if (fastBoth<PlainArithmetic>(radians, s, c)) {
        return;
    }
    sineCosineOneByOnePlain(radians, s, c);
}

double sinePlain(double radians)
{
    Values v;
    compute<PlainArithmetic>(radians, true, false, v);
    return v.sine;
}

double cosinePlain(double radians)
{
    Values v;
    compute<PlainArithmetic>(radians, false, true, v);
    return v.cosine;
}

void sineCosineTracedPlain(double radians, double& s, double& c, int& sinePath, int& cosinePath)
{
    sineCosineTracedWith<PlainArithmetic>(radians, s, c, sinePath, cosinePath);
}

bool fastSineCosinePlain(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow)
{
    return fastSineCosine<PlainArithmetic>(radians, sinHigh, sinLow, cosHigh, cosLow);
}

bool fastReductionPlain(double radians, double& high, double& low, unsigned& steps, trigonometry_paths::Reducer& used)
{
    return fastReduction<PlainArithmetic>(radians, high, low, steps, used);
}

void fastSeriesPlain(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail)
{
    fastSeries<PlainArithmetic>(rHigh, rLow, cosHead, cosRest, sinTail);
}

}  // namespace trigonometry
}  // namespace geometry
