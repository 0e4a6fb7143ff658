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
mkdir -p "$out"
rm -f "$out"/*.json

declare -A flags=([release]="" [native]="-O3 -march=native")
for build in release native; do
    cmake -S "$root/bench" -B "$root/build/bench-$build" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS=${flags[$build]}" >/dev/null
    cmake --build "$root/build/bench-$build" --target geometry-rotations-bench geometry-rotation-drift >/dev/null
done

for ((round = 1; round <= rounds; ++round)); do
    for build in release native; do
        "$root/build/bench-$build/geometry-rotations-bench" --benchmark_repetitions=3 \
            --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
            --benchmark_format=json --benchmark_out="$out/$build-$round.json" >/dev/null 2>&1
    done
done

python3 - "$out" <<'PY'
import glob, json, os, statistics, sys
times = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    build = os.path.basename(path).split("-")[0]
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "iteration":
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            times.setdefault((build, b["run_name"]), []).append(b["cpu_time"] * scale)
for build, title in (("release", "default Release build"), ("native", "-O3 -march=native")):
    print("%s, medians of %d runs" % (title, len(times[(build, "quaternion product/project")])))
    print("| operation | project | GLM | Eigen | project / faster peer |")
    print("|---|---|---|---|---|")
    for op in ("quaternion product", "rotate vector", "rotation(radians, axis)"):
        p, g, e = (statistics.median(times[(build, op + "/" + lib)]) for lib in ("project", "glm", "eigen"))
        print("| %s | %.2f ns | %.2f ns | %.2f ns | **%.2f** |" % (op, p, g, e, p / min(g, e)))
    arithmetic = statistics.median(times[(build, "rotate vector arithmetic/project")])
    peers = min(statistics.median(times[(build, "rotate vector/" + lib)]) for lib in ("glm", "eigen"))
    print("| (rotate vector: the arithmetic alone, without the call to Vector(x, y, z)) | %.2f ns | | | %.2f |"
          % (arithmetic, arithmetic / peers))
    print()
PY

echo "Drift, max |O^T O - I| (default Release build):"
"$root/build/bench-release/geometry-rotation-drift"
