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
mkdir -p "$out"
rm -f "$out"/*.json

declare -A flags=([release]="" [native]="-O3 -march=native")
for build in release native; do
    cmake -S "$root/bench" -B "$root/build/bench-$build" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS=${flags[$build]}" >/dev/null
    cmake --build "$root/build/bench-$build" --target geometry-lockstep-bench >/dev/null
done

for ((round = 1; round <= rounds; ++round)); do
    for build in release native; do
        "$root/build/bench-$build/geometry-lockstep-bench" --benchmark_repetitions=3 \
            --benchmark_enable_random_interleaving=true --benchmark_min_time=0.5 \
            --benchmark_format=json --benchmark_out="$out/$build-$round.json" >/dev/null 2>&1
    done
done

python3 - "$out" <<'PY'
import glob, json, os, statistics, sys
out = sys.argv[1]
times = {}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    build = os.path.basename(path).split("-")[0]
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
        times.setdefault((build, b["run_name"]), []).append(b["cpu_time"] * scale)
print("| build | project | GLM | Eigen | project / GLM | project / faster peer |")
print("|---|---|---|---|---|---|")
for build, title in (("release", "default Release"), ("native", "-O3 -march=native")):
    p, g, e = (statistics.median(times[(build, "lockstep/" + lib)]) for lib in ("project", "glm", "eigen"))
    print("| %s | %.1f ms | %.1f ms | %.1f ms | **%.2f** | **%.2f** |" % (title, p, g, e, p / g, p / min(g, e)))
PY
