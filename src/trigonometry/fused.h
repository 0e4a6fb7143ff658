// The fused evaluation of sine and cosine (fused.cpp), and on x86-64 the
// choice of it at run time. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_FUSED_H
#define GEOMETRY_TRIGONOMETRY_FUSED_H

#include <atomic>

#include "trigonometry/arithmetic.h"
#include "trigonometry/paths.h"

namespace geometry {
namespace trigonometry {

#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
// The fused evaluation (fused.cpp): the public functions, the test hooks of
// paths.h and the rotation's single-precision values, each computed with
// the fused arithmetic. Their names end in Fused: the library's fused
// multiply-add instructions must all lie in functions so named
// (tests/check_unfused.cmake).
double sineFused(double radians);
double cosineFused(double radians);
void sineCosineFused(double radians, double& s, double& c);
void sineCosineOneByOneFused(double radians, double& s, double& c);  // compute's way alone
void sineCosineTracedFused(double radians, double& s, double& c, int& sinePath, int& cosinePath);
bool fastSineCosineFused(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow);
bool fastReductionFused(double radians, double& high, double& low, unsigned& steps, trigonometry_paths::Reducer& used);
void fastSeriesFused(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail);
bool sineCosineSingleFused(double radians, float& s, float& c);
bool quickSineCosineFused(double radians, double& s, double& c);
#endif

#ifdef GEOMETRY_TRIGONOMETRY_FUSED_AT_RUN_TIME
// Which evaluation the library calls on x86-64: 0 before the first call
// (then chooseEvaluation() looks at the CPU), 1 the plain one, 2 the fused
// one. A constant at start, so that a call from another static initializer
// finds it set.
extern std::atomic<int> chosenEvaluation;
int chooseEvaluation();  // defined in fused.cpp
#endif

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_FUSED_H
