// Reads pairs y x as hex floats, one pair a line, and prints for each
// y x arcTangent2(y, x) PATH FAST HI LO A256 A512 A1024 ATAN: the result,
// the path that gave it (arc_tangent.h), whether the fast path applies and
// its double-double magnitude before the rounding test, each accurate
// level's result alone as VALUE,SETTLED ("-" for the direct cases), and
// arcTangent(y), for check_arc_tangent.py to compare with mpmath.
#include <cstdio>
#include <initializer_list>

#include "geometry/trigonometry.h"
#include "inverse_trigonometry/arc_tangent.h"

int main()
{
    double y = 0.0;
    double x = 0.0;
    while (std::scanf("%la %la", &y, &x) == 2) {
        int path = 0;
        const double result = geometry::arc_tangent_paths::arcTangent2Traced(y, x, path);
        double hi = 0.0;
        double lo = 0.0;
        const bool fast = geometry::arc_tangent_paths::fastArcTangent2(y, x, hi, lo);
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
        std::printf(" %a\n", geometry::arcTangent(y));
    }
    return 0;
}
