// sine, cosine and sineCosine: every evaluation this build has and this CPU
// runs (plain, fused) against the plain one, bit for bit, for the public
// functions and the traced ones, and the rotation's single-precision values
// against the floats of the doubles; sineCosine against the two calls; the
// exact symmetries sine(-x) = -sine(x) and cosine(-x) = cosine(x); the fast
// path against the accurate path's first level, which must settle every
// argument; and the evaluations' fast double-double values before their
// rounding test within their bounds of each other (2^-66.25 relative), and
// their reductions within theirs (2^-88.9), where a slip shows even when
// the rounding would hide it.
//
// The inverse functions the same way: arcTangent2, arcSine and arcCosine in
// every evaluation against the plain one (the traced ones too); the exact
// symmetries arcTangent2(-y, x) = -arcTangent2(y, x), arcTangent(-x) =
// -arcTangent(x) and arcSine(-x) = -arcSine(x); arcTangent(x) =
// arcTangent2(x, 1); and each accurate level that settles an argument
// agreeing with the result (hard cases may need more than one level, so
// settling is not demanded).
//
// Input: every double is an argument, and every two in a row (y, x) a
// point for arcTangent2.
#include <cmath>
#include <cstddef>
#include <string>

#include "geometry/trigonometry.h"
#include "harness.h"
#include "inverse_trigonometry/arc_tangent.h"
#include "trigonometry/accurate_path.h"
#include "trigonometry/evaluations.h"
#include "trigonometry/paths.h"

using fuzzsupport::describe;
using fuzzsupport::expectSame;
using geometry::trigonometry_evaluations::Evaluation;
namespace paths = geometry::trigonometry_paths;

namespace {

void check(double x, const Evaluation* evaluations, std::size_t count)
{
    const std::string at = " at " + describe(x);
    const Evaluation& plain = evaluations[0];
    const double s = plain.sine(x);
    const double c = plain.cosine(x);
    expectSame(geometry::sine(x), s, "sine against the plain evaluation" + at);
    expectSame(geometry::cosine(x), c, "cosine against the plain evaluation" + at);
    double bothS = 0.0;
    double bothC = 0.0;
    geometry::sineCosine(x, bothS, bothC);
    expectSame(bothS, s, "sineCosine's sine" + at);
    expectSame(bothC, c, "sineCosine's cosine" + at);

    expectSame(geometry::sine(-x), -s, "sine(-x) against -sine(x)" + at);
    expectSame(geometry::cosine(-x), c, "cosine(-x) against cosine(x)" + at);

    double fast[4] = {};
    const bool fastApplies = plain.fastSineCosine(x, fast[0], fast[1], fast[2], fast[3]);
    for (std::size_t k = 0; k < count; ++k) {
        const Evaluation& e = evaluations[k];
        const std::string in = std::string(" in the ") + e.name + " evaluation" + at;
        expectSame(e.sine(x), s, "sine" + in);
        expectSame(e.cosine(x), c, "cosine" + in);
        double es = 0.0;
        double ec = 0.0;
        e.sineCosine(x, es, ec);
        expectSame(es, s, "sineCosine's sine" + in);
        expectSame(ec, c, "sineCosine's cosine" + in);
        int sinePath = 0;
        int cosinePath = 0;
        e.sineCosineTraced(x, es, ec, sinePath, cosinePath);
        expectSame(es, s, "the traced sine" + in);
        expectSame(ec, c, "the traced cosine" + in);
        e.sineCosine(-x, es, ec);
        expectSame(es, -s, "sineCosine(-x)'s sine" + in);
        expectSame(ec, c, "sineCosine(-x)'s cosine" + in);
        // The rotation's single-precision values, quick where the quick
        // evaluation settles them: the floats of the correctly rounded doubles.
        float singleSine = 0.0F;
        float singleCosine = 0.0F;
        e.sineCosineSingle(x, singleSine, singleCosine);
        expectSame(singleSine, static_cast<float>(s), "the single-precision sine" + in);
        expectSame(singleCosine, static_cast<float>(c), "the single-precision cosine" + in);

        double actual[4] = {};
        if (e.fastSineCosine(x, actual[0], actual[1], actual[2], actual[3]) != fastApplies) {
            fuzzsupport::fail("whether the fast path applies" + in);
        }
        const double bound = 0x1.ae89f995ad3adp-67;  // 2^-66.25, rounded down
        for (int j = 0; j < 4 && fastApplies; j += 2) {
            // The highs lie within a few units of each other: their
            // difference is exact.
            const double difference = (actual[j] - fast[j]) + (actual[j + 1] - fast[j + 1]);
            if (!(std::fabs(difference) <= bound * std::fabs(fast[j]))) {
                fuzzsupport::fail(std::string("the fast ") + (j == 0 ? "sine" : "cosine") + " before rounding, " +
                                  describe(actual[j]) + " + " + describe(actual[j + 1]) + ", beyond 2^-66.25 of " +
                                  describe(fast[j]) + " + " + describe(fast[j + 1]) + in);
            }
        }
    }

    // The fast reductions: where two evaluations keep the same steps of
    // pi/512, each remainder lies within 2^-89.9 of the exact one, so the
    // two within 2^-88.9 of each other (relative).
    if (std::isfinite(x) && std::fabs(x) >= 0x1p-27) {
        double high = 0.0;
        double low = 0.0;
        unsigned steps = 0;
        paths::Reducer used = paths::kWithinFirstStep;
        if (plain.fastReduction(x, high, low, steps, used)) {
            for (std::size_t k = 1; k < count; ++k) {
                double otherHigh = 0.0;
                double otherLow = 0.0;
                unsigned otherSteps = 0;
                paths::Reducer otherUsed = paths::kWithinFirstStep;
                if (!evaluations[k].fastReduction(x, otherHigh, otherLow, otherSteps, otherUsed) ||
                    otherSteps != steps) {
                    continue;  // declined, or a remainder at the edge of a step
                }
                const double difference = (otherHigh - high) + (otherLow - low);
                if (!(std::fabs(difference) <= std::exp2(-88.9) * std::fabs(high))) {
                    fuzzsupport::fail(std::string("the ") + evaluations[k].name + " reduction " + describe(otherHigh) +
                                      " + " + describe(otherLow) + " beyond 2^-88.9 of the plain one's " +
                                      describe(high) + " + " + describe(low) + ", " + std::to_string(steps) + " steps" +
                                      at);
                }
            }
        }
    }

    // The accurate path applies to every finite argument from 2^-27 on, and
    // its first level (256 bits) settles every one: no double's sine or
    // cosine lies nearer a rounding boundary than about 2^-120 (relative).
    if (std::isfinite(x) && std::fabs(x) >= 0x1p-27) {
        double accurate = 0.0;
        if (!paths::accurateSine(x, 8, accurate)) {
            fuzzsupport::fail("the accurate sine's first level does not settle" + at);
        }
        expectSame(accurate, s, "the accurate sine against the library's" + at);
        if (!paths::accurateCosine(x, 8, accurate)) {
            fuzzsupport::fail("the accurate cosine's first level does not settle" + at);
        }
        expectSame(accurate, c, "the accurate cosine against the library's" + at);
    }
}

void checkInverse(double y, double x, const Evaluation* evaluations, std::size_t count)
{
    namespace inverse = geometry::arc_tangent_paths;
    const std::string at = " at (" + describe(y) + ", " + describe(x) + ")";
    const double angle = evaluations[0].arcTangent2(y, x);
    const double sine = geometry::arcSine(y);
    const double cosine = geometry::arcCosine(y);
    expectSame(geometry::arcTangent2(y, x), angle, "arcTangent2 against the plain evaluation" + at);
    for (std::size_t k = 0; k < count; ++k) {
        const Evaluation& e = evaluations[k];
        const std::string in = std::string(" in the ") + e.name + " evaluation" + at;
        int path = 0;
        expectSame(e.arcTangent2(y, x), angle, "arcTangent2" + in);
        expectSame(e.arcTangent2Traced(y, x, path), angle, "the traced arcTangent2" + in);
        expectSame(e.arcSineTraced(y, path), sine, "the traced arcSine" + in);
        expectSame(e.arcCosineTraced(y, path), cosine, "the traced arcCosine" + in);
    }
    expectSame(geometry::arcTangent(y), geometry::arcTangent2(y, 1.0), "arcTangent against arcTangent2(y, 1)" + at);
    if (!std::isnan(y) && !std::isnan(x)) {
        expectSame(geometry::arcTangent2(-y, x), -angle, "arcTangent2(-y, x) against -arcTangent2(y, x)" + at);
        expectSame(geometry::arcTangent(-y), -geometry::arcTangent(y), "arcTangent(-y) against -arcTangent(y)" + at);
        expectSame(geometry::arcSine(-y), -sine, "arcSine(-y) against -arcSine(y)" + at);
    }
    if (std::isfinite(y) && std::isfinite(x) && y != 0.0 && x != 0.0) {
        for (const int words : {8, 16}) {
            double accurate = 0.0;
            if (inverse::accurateArcTangent2(y, x, words, accurate)) {
                expectSame(accurate, angle, "an accurate level of arcTangent2 against the result" + at);
            }
        }
    }
    if (std::fabs(y) >= 0x1p-200 && std::fabs(y) < 1.0) {
        for (const bool ofCosine : {false, true}) {
            double accurate = 0.0;
            if (inverse::accurateArcSine(y, ofCosine, 8, accurate)) {
                expectSame(
                    accurate, ofCosine ? cosine : sine,
                    std::string("the accurate ") + (ofCosine ? "arcCosine" : "arcSine") + " against the result" + at);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Input input(data, size);
    std::size_t count = 0;
    const Evaluation* evaluations = geometry::trigonometry_evaluations::available(count);
    for (std::size_t i = 0; i < input.count(); ++i) {
        check(input.at(i), evaluations, count);
        checkInverse(input.at(i), input.at(i + 1), evaluations, count);
    }
    return 0;
}
