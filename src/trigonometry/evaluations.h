// The evaluations of sine, cosine and the arctangent this build has and this CPU can run,
// for the tests: each must give the same bits. Internal: not installed.
#ifndef GEOMETRY_TRIGONOMETRY_EVALUATIONS_H
#define GEOMETRY_TRIGONOMETRY_EVALUATIONS_H

#include <cstddef>

#include "trigonometry/paths.h"

namespace geometry {
namespace trigonometry_evaluations {

// One evaluation's sine, cosine and sineCosine, the hooks of paths.h
// (sineCosineTraced, fastSineCosine, fastReduction, fastSeries,
// quickSineCosine) and the rotation's single-precision values, all computed
// with its arithmetic.
struct Evaluation {
    const char* name;  // "plain" or "fused"
    double (*sine)(double radians);
    double (*cosine)(double radians);
    void (*sineCosine)(double radians, double& s, double& c);
    void (*sineCosineTraced)(double radians, double& s, double& c, int& sinePath, int& cosinePath);
    bool (*fastSineCosine)(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow);
    bool (*fastReduction)(double radians, double& high, double& low, unsigned& steps,
                          trigonometry_paths::Reducer& used);
    void (*fastSeries)(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail);
    bool (*quickSineCosine)(double radians, double& s, double& c);
    bool (*sineCosineSingle)(double radians, float& s, float& c);
    // The arctangent in the same arithmetic (inverse_trigonometry/arc_tangent.h):
    // arcTangent2, its traced twin and the fast path alone; arcTangent's traced
    // function and its own fast path; arcSine's and arcCosine's.
    double (*arcTangent2)(double y, double x);
    double (*arcTangent2Traced)(double y, double x, int& path);
    bool (*fastArcTangent2)(double y, double x, double& hi, double& lo);
    double (*arcTangentTraced)(double x, int& path);
    bool (*fastArcTangent)(double x, double& hi, double& lo);
    double (*arcSineTraced)(double x, int& path);
    double (*arcCosineTraced)(double x, int& path);
    bool (*fastArcSine)(double x, bool cosine, double& hi, double& lo);
};

// The plain evaluation first, then the fused one where the library has it
// and the CPU runs it; the library's own calls take the last.
const Evaluation* available(std::size_t& count);

}  // namespace trigonometry_evaluations
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_EVALUATIONS_H
