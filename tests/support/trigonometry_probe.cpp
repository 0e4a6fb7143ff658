// Reads arguments as hex floats, one per line, and prints each with its
// sine and cosine, the path that settled each, the fast path's double-double
// values and reduction, the rotation's plain-double values and each accurate
// level's fixed-point approximation with its error bound, for
// check_trigonometry.py to compare with a multi-precision computation.
//
// The accurate levels close each line: six fields, the sine at 256, 512 and
// 1024 bits, then the cosine, each "-" where the level does not apply (the
// arguments of the direct path) or declines (its reduced argument is 0),
// else SIGN0xHEX,BOUND,TERMS,REDUCTION: the approximation as a hex integer
// in units of the level's last bit, its error bound in those units and the
// two counts it is made of (paths.h, accurateApproximation).
//
//   geometry-trigonometry-probe [EVALUATION]
//
// EVALUATION names one of the library's evaluations ("plain", "fused"); by
// default the library's own choice. "--list" prints the names of those
// this CPU runs instead, one a line.
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "trigonometry/accurate_path.h"
#include "trigonometry/evaluations.h"
#include "trigonometry/paths.h"

namespace {

void printAccurate(double x, bool cosine, int words, bool applies)
{
    geometry::trigonometry_paths::AccurateApproximation a{};
    if (!applies || !geometry::trigonometry_paths::accurateApproximation(x, cosine, words, a)) {
        std::printf(" -");
        return;
    }
    std::printf(" %s0x", a.negative ? "-" : "");
    for (int i = words; i >= 0; --i) {
        std::printf("%08" PRIx32, a.limbs[i]);
    }
    std::printf(",%" PRIu32 ",%" PRIu32 ",%" PRIu32, a.errorUnits, a.terms, a.reductionUnits);
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t count = 0;
    const geometry::trigonometry_evaluations::Evaluation* evaluations =
        geometry::trigonometry_evaluations::available(count);
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            std::printf("%s\n", evaluations[i].name);
        }
        return 0;
    }
    const geometry::trigonometry_evaluations::Evaluation* e = &evaluations[count - 1];
    if (argc > 1) {
        e = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (std::strcmp(argv[1], evaluations[i].name) == 0) {
                e = &evaluations[i];
            }
        }
        if (e == nullptr) {
            std::fprintf(stderr, "no evaluation %s on this CPU\n", argv[1]);
            return 2;
        }
    }
    double x = 0.0;
    while (std::scanf("%la", &x) == 1) {
        double s = 0.0;
        double c = 0.0;
        int sinePath = 0;
        int cosinePath = 0;
        e->sineCosineTraced(x, s, c, sinePath, cosinePath);
        const double alone[2] = {e->sine(x), e->cosine(x)};
        double fast[4] = {0.0, 0.0, 0.0, 0.0};
        const bool fastApplies = e->fastSineCosine(x, fast[0], fast[1], fast[2], fast[3]);
        double reduced[2] = {0.0, 0.0};
        unsigned steps = 0;
        geometry::trigonometry_paths::Reducer used = geometry::trigonometry_paths::kWithinFirstStep;
        const bool reduces = sinePath != geometry::trigonometry_paths::kDirect &&
                             e->fastReduction(x, reduced[0], reduced[1], steps, used);
        double quick[2] = {0.0, 0.0};
        const bool quickApplies = e->quickSineCosine(x, quick[0], quick[1]);
        std::printf("%a %a %a %a %a %d %d %d %a %a %a %a %d %u %a %a %d %a %a", x, s, c, alone[0], alone[1], sinePath,
                    cosinePath, fastApplies ? 1 : 0, fast[0], fast[1], fast[2], fast[3], reduces ? 1 : 0, steps,
                    reduced[0], reduced[1], quickApplies ? 1 : 0, quick[0], quick[1]);
        for (const bool cosine : {false, true}) {
            for (const int words : {8, 16, 32}) {
                printAccurate(x, cosine, words, sinePath != geometry::trigonometry_paths::kDirect);
            }
        }
        std::printf("\n");
    }
    return 0;
}
