#!/usr/bin/env bash
# Speed against GLM and Eigen, in the default Release build and with
# -O3 -march=native. Builds bench/ twice, runs the two programs in turn for
# several rounds (random interleaving of the benchmarks within each run), and
# prints the median CPU time of every benchmark and the ratio
# project / faster peer. Needs Debian's libbenchmark-dev, libglm-dev and
# libeigen3-dev.
#
#   bench/compare-peers.sh [ROUNDS]     (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
out=$root/build/bench-results
mkdir -p "$out"
rm -f "$out"/*.json

declare -A flags=([release]="" [native]="-O3 -march=native")
for build in release native; do
    cmake -S "$root/bench" -B "$root/build/bench-$build" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS=${flags[$build]}" >/dev/null
    cmake --build "$root/build/bench-$build" >/dev/null
done

for ((round = 1; round <= rounds; ++round)); do
    for build in release native; do
        "$root/build/bench-$build/geometry-bench" --benchmark_repetitions=3 \
            --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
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
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        times.setdefault((build, b["run_name"]), []).append(b["cpu_time"] * scale)

def median(build, name):
    values = times.get((build, name))
    return statistics.median(values) if values else None

def show(ns):
    return "%.0f us" % (ns / 1e3) if ns >= 1e5 else "%.2f ns" % ns

operations = ["product", "point", "million points", "cross", "normalize", "rotation", "normal"]
for build, title in (("release", "default Release build"), ("native", "-O3 -march=native")):
    print("%s (medians of %d runs)" % (title, len(times.get((build, "product/project"), []))))
    print("| operation | project | GLM | Eigen | project / faster peer |")
    print("|---|---|---|---|---|")
    for op in operations:
        p, g, e = (median(build, op + "/" + lib) for lib in ("project", "glm", "eigen"))
        print("| %s | %s | %s | %s | **%.2f** |" % (op, show(p), show(g), show(e), p / min(g, e)))
    inline = median(build, "cross inline/project")
    print("| (cross: the library's arithmetic compiled inline) | %s | | | %.2f |"
          % (show(inline), inline / min(median(build, "cross/glm"), median(build, "cross/eigen"))))
    allocation = median(build, "normal allocation/project")
    print("| (normal: its three allocations alone) | %s | | | %.0f%% of the normal |"
          % (show(allocation), 100.0 * allocation / median(build, "normal/project")))
    print()
PY
