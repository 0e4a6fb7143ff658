#!/usr/bin/env bash
# The library's sine and cosine against the C library's sin and cos on the
# same arguments (up to 1000 turns, and up to 1e9), and the rotation against
# GLM and Eigen, in the default Release build. Runs the benchmark program for
# several rounds and prints medians and ratios. Needs Debian's
# libbenchmark-dev, libglm-dev and libeigen3-dev.
#
#   bench/compare-libm.sh [ROUNDS]     (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
build=$root/build/bench-release
out=$root/build/bench-results-libm
mkdir -p "$out"
rm -f "$out"/*.json

cmake -S "$root/bench" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target geometry-trigonometry-bench >/dev/null
for ((round = 1; round <= rounds; ++round)); do
    "$build/geometry-trigonometry-bench" --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
        --benchmark_min_time=0.2 --benchmark_format=json --benchmark_out="$out/$round.json" >/dev/null 2>&1
done

python3 - "$out" <<'PY'
import glob, json, os, statistics, sys
# times[name] = [(round file, ns), ...]
times = {}
for path in glob.glob(os.path.join(sys.argv[1], "*.json")):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], []).append((path, b["cpu_time"]))

# On a shared host there are stretches in which every call and return costs
# more; the allocation probe shows them. A round is quiet when its probe
# median is within 25% of the fastest round's.
PROBE = "allocation probe/machine"
per_round = {}
for path, ns in times[PROBE]:
    per_round.setdefault(path, []).append(ns)
probe = {path: statistics.median(v) for path, v in per_round.items()}
quiet = {path for path, m in probe.items() if m <= 1.25 * min(probe.values())}

def table(rounds, title):
    m = {name: statistics.median([ns for path, ns in v if path in rounds]) for name, v in times.items()}
    print(title)
    print("| arguments | evaluation | sin + cos (C library) | sine + cosine | ratio | sineCosine | ratio |")
    print("|---|---|---|---|---|---|---|")
    # project: the public functions (the library's choice); plain and fused:
    # each evaluation this CPU runs, called through the tests' table.
    for r in ("1000 turns", "1e9"):
        libm = m["sin + cos %s/libm" % r]
        for e in ("project", "plain", "fused"):
            if "sineCosine %s/%s" % (r, e) not in m:
                continue
            apart = m["sine + cosine %s/%s" % (r, e)]
            both = m["sineCosine %s/%s" % (r, e)]
            print("| up to %s | %s | %.2f ns | %.2f ns | **%.2f** | %.2f ns | **%.2f** |"
                  % (r, e, libm, apart, apart / libm, both, both / libm))
    p, g, e = m["rotation/project"], m["rotation/glm"], m["rotation/eigen"]
    print("| rotation, angles up to 360 | project %.2f ns | GLM %.2f ns | Eigen %.2f ns | project / faster peer **%.2f** | | |"
          % (p, g, e, p / min(g, e)))
    singles = ["%s %.2f ns" % (e, m["single-precision sine and cosine/%s" % e]) for e in ("plain", "fused")
               if "single-precision sine and cosine/%s" % e in m]
    print("| the rotation's single-precision sine and cosine | %s | | | | | |" % " | ".join(singles))
    print()

table(set(probe), "all %d rounds" % len(probe))
table(quiet, "the %d quiet rounds of %d (allocation probe within 25%% of its fastest)" % (len(quiet), len(probe)))
PY
