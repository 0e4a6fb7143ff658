#!/usr/bin/env bash
# Meshes in lockstep and the unit normals alone (bench/mesh_lockstep.cpp)
# with the library's batch calls, GLM and Eigen, in the default Release
# build and with -O3 -march=native. Builds bench/ twice (the same build
# directories as compare-peers.sh), runs the two programs in turn for
# several rounds, and prints the median CPU time of each and the ratios
# project / GLM and project / faster peer.
#
#   bench/compare-meshes.sh [ROUNDS]     (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
out=$root/build/meshes-results
# shellcheck source=bench/both-builds.sh
source "$root/bench/both-builds.sh"
run_both_builds "$out" "$rounds" 0.5 geometry-meshes-bench geometry-meshes-bench

PYTHONPATH="$root/bench" python3 - "$out" <<'PY'
import sys
import results

times = results.load(sys.argv[1])

def median(build, name):
    return results.median(times, (build, name))

print("| build | benchmark | project | GLM | Eigen | project / GLM | project / faster peer |")
print("|---|---|---|---|---|---|---|")
for build, title in (("release", "default Release"), ("native", "-O3 -march=native")):
    for bench, label, scale, unit in (("meshes", "mesh lockstep", 1e6, "ms"), ("normals", "unit normals, 4,096 faces", 1e3, "us")):
        p, g, e = (median(build, bench + "/" + lib) / scale for lib in ("project", "glm", "eigen"))
        print("| %s | %s | %.2f %s | %.2f %s | %.2f %s | **%.2f** | **%.2f** |"
              % (title, label, p, unit, g, unit, e, unit, p / g, p / min(g, e)))
PY
