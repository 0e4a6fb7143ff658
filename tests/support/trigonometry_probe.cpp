// Reads arguments as hex floats, one per line, and prints each with its
// sine and cosine, the path that settled each and the fast path's
// double-double values, for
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
        std::printf("%a %a %a %a %a %d %d %d %a %a %a %a\n", x, s, c, alone[0], alone[1], sinePath, cosinePath,
                    fastApplies ? 1 : 0, fast[0], fast[1], fast[2], fast[3]);
    }
    return 0;
}
