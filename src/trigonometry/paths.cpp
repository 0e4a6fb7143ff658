// The test hooks of paths.h: each stage of the evaluation the library
// chooses, on its own (the accurate path's hooks are in accurate_path.cpp).
#include "trigonometry/paths.h"

#include "trigonometry/compute.h"
#include "trigonometry/fused.h"
#include "trigonometry/plain.h"
#include "trigonometry/single.h"

namespace geometry {

namespace trigonometry_paths {

void sineCosineTraced(double radians, double& s, double& c, int& sinePath, int& cosinePath)
{
    GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::sineCosineTraced, radians, s, c, sinePath, cosinePath);
}

bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::fastSineCosine, radians, sinHigh, sinLow, cosHigh, cosLow);
}

bool fastReduction(double radians, double& high, double& low, unsigned& steps, Reducer& used)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::fastReduction, radians, high, low, steps, used);
}

void fastSeries(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail)
{
    GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::fastSeries, rHigh, rLow, cosHead, cosRest, sinTail);
}

bool quickSineCosine(double radians, double& s, double& c)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::quickSineCosine, radians, s, c);
}

}  // namespace trigonometry_paths

}  // namespace geometry
