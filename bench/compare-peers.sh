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
#
# BENCHMARK_FILTER=REGEX runs only the benchmarks it matches (rows without
# them are left out of the tables).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
out=$root/build/bench-results
# shellcheck source=bench/both-builds.sh
source "$root/bench/both-builds.sh"
run_both_builds "$out" "$rounds" 0.2 geometry-bench

PYTHONPATH="$root/bench" python3 - "$out" <<'PY'
import sys
import results

times = results.load(sys.argv[1])

# The machine's state, from a benchmark with no code of the library or of the
# peers in it: three allocations and deletions (see results.quiet_files).
PROBE = "normal allocation/project"

def quiet_runs(build):
    if (build, PROBE) not in times:  # filtered out: every round counts as quiet
        files = {path for key, runs in times.items() if key[0] == build for path, _ in runs}
        return files, len(files)
    return results.quiet_files(times, (build, PROBE))

def median(build, name, runs=None):
    return results.median(times, (build, name), runs)

def show(ns):
    return "%.0f us" % (ns / 1e3) if ns >= 1e5 else "%.2f ns" % ns

operations = ["product", "point", "million points", "cross", "dot", "two-point vector", "normalize", "rotation",
              "normal"]

# (row, the project's benchmark, the peers' benchmark) of the data-loop shape.
data_loops = [(op, op, op) for op in ("p + v", "p - v", "q - p", "v + w", "v - w", "-v", "v * s", "s * v", "v / s",
                                      "p += v", "v += w", "v -= w", "v *= s", "v /= s", "length", "distance", "lerp",
                                      "cross", "reflect", "project", "projectOnPlane", "q + r", "q - r", "q * s",
                                      "square root", "scalar lerp")] + [
    ("quaternion dot", "quaternion dot", "quaternion dot"),
    ("dot", "dot loop", "dot loop"),
    ("normalize", "normalize loop", "normalize loop"),
    ("one point: multiply", "point loop", "point loop"),
    ("one point: Matrix4 * Point", "point loop *", "point loop"),
    ("matrix product: multiply", "product loop", "product loop"),
    ("matrix product: *", "product loop *", "product loop"),
]

# The rows that bench/peers_glm_default.cpp measures again for GLM.
glm_default_rows = ["reflect", "project", "projectOnPlane", "quaternion dot", "q + r", "q - r", "q * s"]

def table(build, runs):
    if median(build, "product/project", runs) is not None:
        print("| operation | project | GLM | Eigen | project / faster peer |")
        print("|---|---|---|---|---|")
    for op in operations:
        p, g, e = (median(build, op + "/" + lib, runs) for lib in ("project", "glm", "eigen"))
        if None in (p, g, e):
            continue
        print("| %s | %s | %s | %s | **%.2f** |" % (op, show(p), show(g), show(e), p / min(g, e)))
    memory = median(build, "million points memory/project", runs)
    if memory is not None:
        print("| (million points: negating them in place, the memory traffic alone) | %s | | | %.2f |"
              % (show(memory), memory / min(median(build, "million points/glm", runs),
                                            median(build, "million points/eigen", runs))))
    inline = median(build, "product inline/project", runs)
    if inline is not None and median(build, "product/glm", runs) is not None:  # only in builds for AVX
        print("| (product: the library's AVX kernel compiled inline) | %s | | | %.2f |"
              % (show(inline), inline / min(median(build, "product/glm", runs), median(build, "product/eigen", runs))))
    print()
    print("The data-loop shape (operands from arrays of 64, a different one on every call, each result stored;")
    print("sixteen calls written out per pass of the measured loop):")
    print()
    print("| operation | project | GLM | Eigen | project / faster peer |")
    print("|---|---|---|---|---|")
    for label, project, peer in data_loops:
        p, g, e = (median(build, project + "/project", runs), median(build, peer + "/glm", runs),
                   median(build, peer + "/eigen", runs))
        if None in (p, g, e):
            continue
        print("| %s | %s | %s | %s | **%.2f** |" % (label, show(p), show(g), show(e), p / min(g, e)))
    print()
    print("GLM's rows beside GLM compiled with the compiler's default flags (bench/peers_glm_default.cpp; with")
    print("-march=native it contracts products into sums):")
    print()
    print("| operation | project | GLM, -ffp-contract=off | GLM, default flags | project / GLM | project / GLM default |")
    print("|---|---|---|---|---|---|")
    for op in glm_default_rows:
        p, g, d = (median(build, op + "/" + lib, runs) for lib in ("project", "glm", "glm default"))
        if None in (p, g, d):
            continue
        print("| %s | %s | %s | %s | **%.2f** | **%.2f** |" % (op, show(p), show(g), show(d), p / g, p / d))
    print()
    allocation = median(build, PROBE, runs)
    if allocation is not None and median(build, "normal/project", runs) is not None:
        print("| (normal: its three allocations alone) | %s | | | %.0f%% of the normal |"
              % (show(allocation), 100.0 * allocation / median(build, "normal/project", runs)))
    print()

for build, title in (("release", "default Release build"), ("native", "-O3 -march=native")):
    quiet, rounds = quiet_runs(build)
    print("%s, all %d rounds (medians of %d runs)"
          % (title, rounds, max(len(v) for k, v in times.items() if k[0] == build)))
    table(build, None)
    print("%s, the %d quiet rounds of %d (allocation probe within 25%% of its fastest)"
          % (title, len(quiet), rounds))
    table(build, quiet)
PY
