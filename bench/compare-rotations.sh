#!/usr/bin/env bash
# The rotations against GLM and Eigen, in the default Release build and with
# -O3 -march=native: the quaternion product, turning a vector by a
# quaternion and the rotation matrix from radians and an axis, in the
# data-loop shape. Runs both programs in turn for several rounds and prints
# the median CPU time of every benchmark and the ratio project / faster
# peer; then the drift of accumulated orientations (bench/rotation_drift.cpp).
#
#   bench/compare-rotations.sh [ROUNDS]     (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
out=$root/build/bench-results-rotations
# shellcheck source=bench/both-builds.sh
source "$root/bench/both-builds.sh"
run_both_builds "$out" "$rounds" 0.2 geometry-rotations-bench geometry-rotations-bench geometry-rotation-drift

PYTHONPATH="$root/bench" python3 - "$out" <<'PY'
import sys
import results

times = results.load(sys.argv[1])

def median(build, name):
    return results.median(times, (build, name))

for build, title in (("release", "default Release build"), ("native", "-O3 -march=native")):
    print("%s, medians of %d runs" % (title, len(times[(build, "quaternion product/project")])))
    print("| operation | project | GLM | Eigen | project / faster peer |")
    print("|---|---|---|---|---|")
    for op in ("quaternion product", "rotate vector", "rotation(radians, axis)", "fromTo", "lookRotation", "slerp"):
        p, g = (median(build, op + "/" + lib) for lib in ("project", "glm"))
        # Eigen has no look rotation.
        e = median(build, op + "/eigen")
        eigen = "%.2f ns" % e if e is not None else "-"
        print("| %s | %.2f ns | %.2f ns | %s | **%.2f** |" % (op, p, g, eigen, p / min(g, e or g)))
    arithmetic = median(build, "rotate vector arithmetic/project")
    peers = min(median(build, "rotate vector/" + lib) for lib in ("glm", "eigen"))
    print("| (rotate vector: the scalar arithmetic of the library's reference order) | %.2f ns | | | %.2f |"
          % (arithmetic, arithmetic / peers))
    print()
PY

echo "Drift, max |O^T O - I| (default Release build):"
"$root/build/bench-release/geometry-rotation-drift"
