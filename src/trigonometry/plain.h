// The plain evaluation of sine and cosine (plain.cpp): the public
// functions and the test hooks of paths.h, each computed with the plain
// arithmetic; fused.h declares their fused twins. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_PLAIN_H
#define GEOMETRY_TRIGONOMETRY_PLAIN_H

#include "trigonometry/paths.h"

namespace geometry {
namespace trigonometry {

double sinePlain(double radians);
double cosinePlain(double radians);
void sineCosinePlain(double radians, double& s, double& c);
void sineCosineTracedPlain(double radians, double& s, double& c, int& sinePath, int& cosinePath);
bool fastSineCosinePlain(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow);
bool fastReductionPlain(double radians, double& high, double& low, unsigned& steps, trigonometry_paths::Reducer& used);
void fastSeriesPlain(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail);

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_PLAIN_H
