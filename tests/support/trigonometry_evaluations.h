// The evaluations of sine and cosine this build has and this CPU runs, as a
// vector the tests can loop over (the plain one first).
#ifndef GEOMETRY_TESTS_TRIGONOMETRY_EVALUATIONS_H
#define GEOMETRY_TESTS_TRIGONOMETRY_EVALUATIONS_H

#include <cstddef>
#include <vector>

#include "trigonometry/evaluations.h"

namespace testsupport {

inline std::vector<geometry::trigonometry_evaluations::Evaluation> trigonometryEvaluations()
{
    std::size_t count = 0;
    const geometry::trigonometry_evaluations::Evaluation* first = geometry::trigonometry_evaluations::available(count);
    return {first, first + count};
}

}  // namespace testsupport

#endif  // GEOMETRY_TESTS_TRIGONOMETRY_EVALUATIONS_H
