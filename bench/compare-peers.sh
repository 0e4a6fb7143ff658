#!/usr/bin/env bash
# Speed against GLM and Eigen, in the default Release build and with
# -O3 -march=native. Builds bench/ twice, runs the two programs in turn for
# several rounds (random interleaving of the benchmarks within each run), and
# prints the median CPU time of every benchmark and the ratio
# project / faster peer: over all rounds, and over the quiet ones (see the
# probe below). Needs Debian's libbenchmark-dev, libglm-dev and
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
# times[(build, benchmark)] = [(run file, ns), ...]
times = {}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    build = os.path.basename(path).split("-")[0]
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        times.setdefault((build, b["run_name"]), []).append((path, b["cpu_time"] * scale))

# The machine's state, from a benchmark with no code of the library or of the
# peers in it: three allocations and deletions. On a shared host there are
# periods in which every call and return costs more (this probe then takes
# about 1.7 times as long), while the peers' inline loops hardly change. A run
# is quiet when its probe median is within 25% of the fastest run's.
PROBE = "normal allocation/project"

def quiet_runs(build):
    per_run = {}
    for path, ns in times.get((build, PROBE), []):
        per_run.setdefault(path, []).append(ns)
    medians = {path: statistics.median(v) for path, v in per_run.items()}
    fastest = min(medians.values())
    return {path for path, m in medians.items() if m <= 1.25 * fastest}, len(medians)

def median(build, name, runs=None):
    values = [ns for path, ns in times.get((build, name), []) if runs is None or path in runs]
    return statistics.median(values) if values else None

def show(ns):
    return "%.0f us" % (ns / 1e3) if ns >= 1e5 else "%.2f ns" % ns

operations = ["product", "point", "million points", "cross", "dot", "two-point vector", "normalize", "rotation",
              "normal"]

# (row, the project's benchmark, the peers' benchmark) of the data-loop shape.
data_loops = [(op, op, op) for op in ("p + v", "p - v", "q - p", "v + w", "v - w", "-v", "v * s", "s * v", "v / s",
                                      "p += v", "v += w", "v -= w", "v *= s", "v /= s", "length", "distance", "lerp",
                                      "cross")] + [
    ("dot", "dot loop", "dot loop"),
    ("normalize", "normalize loop", "normalize loop"),
    ("one point: multiply", "point loop", "point loop"),
    ("one point: Matrix4 * Point", "point loop *", "point loop"),
    ("matrix product: multiply", "product loop", "product loop"),
    ("matrix product: *", "product loop *", "product loop"),
]

def table(build, runs):
    print("| operation | project | GLM | Eigen | project / faster peer |")
    print("|---|---|---|---|---|")
    for op in operations:
        p, g, e = (median(build, op + "/" + lib, runs) for lib in ("project", "glm", "eigen"))
        print("| %s | %s | %s | %s | **%.2f** |" % (op, show(p), show(g), show(e), p / min(g, e)))
    memory = median(build, "million points memory/project", runs)
    print("| (million points: negating them in place, the memory traffic alone) | %s | | | %.2f |"
          % (show(memory), memory / min(median(build, "million points/glm", runs),
                                        median(build, "million points/eigen", runs))))
    inline = median(build, "product inline/project", runs)
    if inline is not None:  # only in builds for AVX
        print("| (product: the library's AVX kernel compiled inline) | %s | | | %.2f |"
              % (show(inline), inline / min(median(build, "product/glm", runs), median(build, "product/eigen", runs))))
    print()
    print("The data-loop shape (operands from arrays of 64, a different one on every call, each result stored):")
    print()
    print("| operation | project | GLM | Eigen | project / faster peer |")
    print("|---|---|---|---|---|")
    for label, project, peer in data_loops:
        p, g, e = (median(build, project + "/project", runs), median(build, peer + "/glm", runs),
                   median(build, peer + "/eigen", runs))
        print("| %s | %s | %s | %s | **%.2f** |" % (label, show(p), show(g), show(e), p / min(g, e)))
    print()
    allocation = median(build, PROBE, runs)
    print("| (normal: its three allocations alone) | %s | | | %.0f%% of the normal |"
          % (show(allocation), 100.0 * allocation / median(build, "normal/project", runs)))
    print()

for build, title in (("release", "default Release build"), ("native", "-O3 -march=native")):
    quiet, rounds = quiet_runs(build)
    print("%s, all %d rounds (medians of %d runs)"
          % (title, rounds, len(times.get((build, "product/project"), []))))
    table(build, None)
    print("%s, the %d quiet rounds of %d (allocation probe within 25%% of its fastest)"
          % (title, len(quiet), rounds))
    table(build, quiet)
PY
