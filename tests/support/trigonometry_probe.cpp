// Reads arguments as hex floats, one per line, and prints each with its
// sine and cosine, the path that settled each, the fast path's double-double
// values and reduction, and the rotation's plain-double values, for
// check_trigonometry.py to compare with a multi-precision computation.
#include <cstdio>

#include "geometry/trigonometry.h"
#include "geometry/trigonometry/paths.h"

int main()
{
    double x = 0.0;
    while (std::scanf("%la", &x) == 1) {
        double s = 0.0;
        double c = 0.0;
        int sinePath = 0;
        int cosinePath = 0;
        geometry::trigonometry_paths::sineCosineTraced(x, s, c, sinePath, cosinePath);
        const double alone[2] = {geometry::sine(x), geometry::cosine(x)};
        double fast[4] = {0.0, 0.0, 0.0, 0.0};
        const bool fastApplies = geometry::trigonometry_paths::fastSineCosine(x, fast[0], fast[1], fast[2], fast[3]);
        double reduced[2] = {0.0, 0.0};
        unsigned steps = 0;
        geometry::trigonometry_paths::Reducer used = geometry::trigonometry_paths::kWithinFirstStep;
        const bool reduces = sinePath != geometry::trigonometry_paths::kDirect &&
                             geometry::trigonometry_paths::fastReduction(x, reduced[0], reduced[1], steps, used);
        double quick[2] = {0.0, 0.0};
        const bool quickApplies = geometry::trigonometry_paths::quickSineCosine(x, quick[0], quick[1]);
        std::printf("%a %a %a %a %a %d %d %d %a %a %a %a %d %u %a %a %d %a %a\n", x, s, c, alone[0], alone[1], sinePath,
                    cosinePath, fastApplies ? 1 : 0, fast[0], fast[1], fast[2], fast[3], reduces ? 1 : 0, steps,
                    reduced[0], reduced[1], quickApplies ? 1 : 0, quick[0], quick[1]);
    }
    return 0;
}
