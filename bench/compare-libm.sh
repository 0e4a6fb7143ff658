#!/usr/bin/env bash
# The library's sine and cosine against the C library's sin and cos on the
# same arguments (up to 1000 turns, and up to 1e9), its arcSine, arcCosine,
# arcTangent and arcTangent2 against asin and acos (over [-1, 1]), atan
# (over [-10, 10]) and atan2 (over [-100, 100]^2),
# and the rotation against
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

PYTHONPATH="$root/bench" python3 - "$out" <<'PY'
import sys
import results

times = results.load(sys.argv[1], by_build=False)

# On a shared host there are stretches in which every call and return costs
# more; the allocation probe shows them (see results.quiet_files).
PROBE = "allocation probe/machine"
quiet, rounds = results.quiet_files(times, PROBE)
every = {path for values in times.values() for path, _ in values}

def table(rounds, title):
    m = {name: results.median(times, name, rounds) for name in times}
    print(title)
    print("| arguments | evaluation | sin + cos (C library) | sine + cosine | ratio | sincos (C library) | sineCosine"
          " | ratio to sin + cos | ratio to sincos |")
    print("|---|---|---|---|---|---|---|---|---|")
    # project: the public functions (the library's choice); plain and fused:
    # each evaluation this CPU runs, called through the tests' table. sin +
    # cos are two calls; sincos, glibc's one call for both, where there is one.
    for r in ("1000 turns", "1e9"):
        libm = m["sin + cos %s/libm" % r]
        sincos = m.get("sincos %s/libm" % r)
        for e in ("project", "plain", "fused"):
            if "sineCosine %s/%s" % (r, e) not in m:
                continue
            apart = m["sine + cosine %s/%s" % (r, e)]
            both = m["sineCosine %s/%s" % (r, e)]
            print("| up to %s | %s | %.2f ns | %.2f ns | **%.2f** | %s | %.2f ns | **%.2f** | %s |"
                  % (r, e, libm, apart, apart / libm, "%.2f ns" % sincos if sincos else "-", both, both / libm,
                     "**%.2f**" % (both / sincos) if sincos else "-"))
    p, g, e = m["rotation/project"], m["rotation/glm"], m["rotation/eigen"]
    print("| rotation, angles up to 360 | project %.2f ns | GLM %.2f ns | Eigen %.2f ns | project / faster peer **%.2f** | | |"
          % (p, g, e, p / min(g, e)))
    singles = ["%s %.2f ns" % (e, m["single-precision sine and cosine/%s" % e]) for e in ("plain", "fused")
               if "single-precision sine and cosine/%s" % e in m]
    print("| the rotation's single-precision sine and cosine | %s | | | | | |" % " | ".join(singles))
    for f, r in (("asin", "[-1, 1]"), ("acos", "[-1, 1]"), ("atan", "[-10, 10]"), ("atan2", "[-100, 100]^2")):
        p, g = m["%s %s/project" % (f, r)], m["%s %s/libm" % (f, r)]
        print("| %s, arguments in %s | project %.2f ns | C library %.2f ns | project / C library **%.2f** | | |"
              % (f, r, p, g, p / g))
    print()

table(every, "all %d rounds" % rounds)
table(quiet, "the %d quiet rounds of %d (allocation probe within 25%% of its fastest)" % (len(quiet), rounds))
PY
