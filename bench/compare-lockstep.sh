#!/usr/bin/env bash
# The lockstep simulation (bench/lockstep.cpp) with the library, GLM and
# Eigen, in the default Release build and with -O3 -march=native. Builds
# bench/ twice (the same build directories as compare-peers.sh), runs the two
# programs in turn for several rounds, and prints the median CPU time of each
# and the ratios project / GLM and project / faster peer.
#
#   bench/compare-lockstep.sh [ROUNDS]     (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
out=$root/build/lockstep-results
# shellcheck source=bench/both-builds.sh
source "$root/bench/both-builds.sh"
run_both_builds "$out" "$rounds" 0.5 geometry-lockstep-bench geometry-lockstep-bench

PYTHONPATH="$root/bench" python3 - "$out" <<'PY'
import sys
import results

times = results.load(sys.argv[1])

def milliseconds(build, name):
    return results.median(times, (build, name)) / 1e6

print("| build | project | GLM | Eigen | project / GLM | project / faster peer |")
print("|---|---|---|---|---|---|")
for build, title in (("release", "default Release"), ("native", "-O3 -march=native")):
    p, g, e = (milliseconds(build, "lockstep/" + lib) for lib in ("project", "glm", "eigen"))
    print("| %s | %.1f ms | %.1f ms | %.1f ms | **%.2f** | **%.2f** |" % (title, p, g, e, p / g, p / min(g, e)))

print()
print("The same loop in plain C++ with no library arithmetic (bench/lockstep.cpp):")
print()
print("| build | on the library's Triangle | / GLM | on Points in place | / GLM |")
print("|---|---|---|---|---|")
for build, title in (("release", "default Release"), ("native", "-O3 -march=native")):
    g = milliseconds(build, "lockstep/glm")
    h, f = (milliseconds(build, "lockstep/plain-" + row) for row in ("heap-vertices", "vertices-in-place"))
    print("| %s | %.1f ms | **%.2f** | %.1f ms | **%.2f** |" % (title, h, h / g, f, f / g))
PY
