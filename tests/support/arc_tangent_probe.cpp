// Reads pairs y x as hex floats, one pair a line, and prints for each
// y x arcTangent2(y, x) PATH FAST HI LO A256 A512 A1024 ATAN APPROXIMATION:
// the result, the path that gave it (arc_tangent.h), whether the fast path
// applies and its double-double magnitude before the rounding test, each
// accurate level's result alone as VALUE,SETTLED ("-" for the direct
// cases), arcTangent(y), and the 256-bit level's approximation before its
// rounding test as 0xHEX,BOUND,TERMS,BASE (the value in units of its last
// bit, its error bound in those units and the two counts it is made of;
// "-" for the direct and exact quotient's cases), for check_arc_tangent.py
// to compare with mpmath.
//
//   geometry-arc-tangent-probe [EVALUATION [--sine]]
//
// With --sine, reads one x a line and prints x arcSine(x) PATH arcCosine(x)
// PATH S256 C256: the results with their paths and the 256-bit accurate
// level's result of each alone as VALUE,SETTLED ("-" for the direct cases
// and below 2^-200, outside the level's domain).
//
// EVALUATION names one of the library's evaluations ("plain", "fused"): the
// result, path and fast path are that evaluation's (the accurate levels are
// the same code in both); by default the library's own choice. "--list"
// prints the names of those this CPU runs instead, one a line.
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "geometry/trigonometry.h"
#include "inverse_trigonometry/arc_tangent.h"
#include "trigonometry/evaluations.h"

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
    if (argc > 2 && std::strcmp(argv[2], "--sine") == 0) {
        double x = 0.0;
        while (std::scanf("%la", &x) == 1) {
            int sinePath = 0;
            int cosinePath = 0;
            const double s = e->arcSineTraced(x, sinePath);
            const double c = e->arcCosineTraced(x, cosinePath);
            std::printf("%a %a %d %a %d", x, s, sinePath, c, cosinePath);
            for (const bool cosine : {false, true}) {
                const int path = cosine ? cosinePath : sinePath;
                if (path == geometry::arc_tangent_paths::kDirect || !(x >= 0x1p-200 || x <= -0x1p-200)) {
                    std::printf(" -");
                } else {
                    double level = 0.0;
                    const bool settled = geometry::arc_tangent_paths::accurateArcSine(x, cosine, 8, level);
                    std::printf(" %a,%d", level, settled ? 1 : 0);
                }
            }
            std::printf("\n");
        }
        return 0;
    }
    double y = 0.0;
    double x = 0.0;
    while (std::scanf("%la %la", &y, &x) == 2) {
        int path = 0;
        const double result = e->arcTangent2Traced(y, x, path);
        double hi = 0.0;
        double lo = 0.0;
        const bool fast = e->fastArcTangent2(y, x, hi, lo);
        std::printf("%a %a %a %d %d %a %a", y, x, result, path, fast ? 1 : 0, hi, lo);
        for (const int words : {8, 16, 32}) {
            if (path == geometry::arc_tangent_paths::kDirect) {
                std::printf(" -");
            } else {
                double level = 0.0;
                const bool settled = geometry::arc_tangent_paths::accurateArcTangent2(y, x, words, level);
                std::printf(" %a,%d", level, settled ? 1 : 0);
            }
        }
        std::printf(" %a", geometry::arcTangent(y));
        geometry::arc_tangent_paths::AccurateApproximation a{};
        if (path == geometry::arc_tangent_paths::kDirect ||
            !geometry::arc_tangent_paths::accurateApproximation(y, x, 8, a)) {
            std::printf(" -\n");
            continue;
        }
        std::printf(" 0x");
        for (int i = 8; i >= 0; --i) {
            std::printf("%08" PRIx32, a.limbs[i]);
        }
        std::printf(",%" PRIu32 ",%" PRIu32 ",%" PRIu32 "\n", a.errorUnits, a.terms, a.baseUnits);
    }
    return 0;
}
