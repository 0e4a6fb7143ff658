// The evaluations this build has and this CPU runs (evaluations.h).
#include "trigonometry/evaluations.h"

#include <cstddef>

#include "inverse_trigonometry/arc_tangent.h"
#include "trigonometry/compute.h"
#include "trigonometry/fused.h"
#include "trigonometry/plain.h"
#include "trigonometry/single.h"

namespace geometry {

namespace trigonometry_evaluations {

namespace {

// Rows from count on stay zeroed, with a null name and null function pointers, so a reader must
// stop at count.
struct Table {
    // Room for the plain and the fused row; findAvailable appends without a bounds check, so a
    // further evaluation needs a larger array.
    Evaluation evaluations[2];
    std::size_t count;
};

Table findAvailable()
{
    // The empty braces matter: count must start at 0, since the next statement already uses it as
    // an index.
    Table table = {};
    // Filled by position, so the order must be that of Evaluation's members. Neighbours such as
    // sine and cosine, or arcSineTraced and arcCosineTraced, share a signature, and swapping them
    // would still compile.
    table.evaluations[table.count++] = {"plain",
                                        trigonometry::sinePlain,
                                        trigonometry::cosinePlain,
                                        trigonometry::sineCosinePlain,
                                        trigonometry::sineCosineTracedPlain,
                                        trigonometry::fastSineCosinePlain,
                                        trigonometry::fastReductionPlain,
                                        trigonometry::fastSeriesPlain,
                                        trigonometry::quickSineCosinePlain,
                                        trigonometry::sineCosineSinglePlain,
                                        trigonometry::arcTangent2Plain,
                                        trigonometry::arcTangent2TracedPlain,
                                        trigonometry::fastArcTangent2Plain,
                                        trigonometry::arcTangentTracedPlain,
                                        trigonometry::fastArcTangentPlain,
                                        trigonometry::arcSineTracedPlain,
                                        trigonometry::arcCosineTracedPlain,
                                        trigonometry::fastArcSinePlain};
#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
    // The same test that GEOMETRY_TRIGONOMETRY_CHOSEN makes, so the last row is the evaluation the
    // library's own calls take. Where the choice falls at run time, it also keeps functions
    // compiled for FMA out of the table on a CPU without it.
    if (trigonometry::fusedChosen()) {
        // Goes to index 1 and brings count to 2, in the plain row's member order, so that one
        // member can be compared across both rows.
        table.evaluations[table.count++] = {"fused",
                                            trigonometry::sineFused,
                                            trigonometry::cosineFused,
                                            trigonometry::sineCosineFused,
                                            trigonometry::sineCosineTracedFused,
                                            trigonometry::fastSineCosineFused,
                                            trigonometry::fastReductionFused,
                                            trigonometry::fastSeriesFused,
                                            trigonometry::quickSineCosineFused,
                                            trigonometry::sineCosineSingleFused,
                                            trigonometry::arcTangent2Fused,
                                            trigonometry::arcTangent2TracedFused,
                                            trigonometry::fastArcTangent2Fused,
                                            trigonometry::arcTangentTracedFused,
                                            trigonometry::fastArcTangentFused,
                                            trigonometry::arcSineTracedFused,
                                            trigonometry::arcCosineTracedFused,
                                            trigonometry::fastArcSineFused};
    }
#endif
    return table;
}

}  // namespace

// Sets count, whatever it held before, to 1 or 2. The rows belong to the function's static table:
// the caller must not free them.
const Evaluation* available(std::size_t& count)
{
    // Built once, on the first call, even when threads race to it; later calls return the same
    // rows, whatever fusedChosen would answer by then.
    static const Table table = findAvailable();
    count = table.count;
    return table.evaluations;
}

}  // namespace trigonometry_evaluations

}  // namespace geometry
