#!/usr/bin/env bash
# The exact predicates against CGAL's filtered exact predicates
# (Exact_predicates_inexact_constructions_kernel) and against the plain
# double formula, in the default Release build: random points in [-1, 1]^3
# and exactly degenerate sets on small integer grids, 4,096 sets, a
# different one on every call. Runs the benchmark program for several
# rounds (every benchmark three times a round, randomly interleaved) and
# prints, per predicate and kind, the median times and the median over the
# rounds of each round's ratios; then how often each implementation gives
# the exact sign. Needs Debian's libbenchmark-dev; libcgal-dev for the CGAL
# rows (without it they are left out).
#
#   bench/compare-predicates.sh [ROUNDS]     (default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
build=$root/build/bench-release
out=$root/build/bench-results-predicates
mkdir -p "$out"
rm -f "$out"/*.json

cmake -S "$root/bench" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target geometry-predicates-bench >/dev/null
for ((round = 1; round <= rounds; ++round)); do
    "$build/geometry-predicates-bench" --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
        --benchmark_min_time=0.1 --benchmark_format=json --benchmark_out="$out/$round.json" >/dev/null 2>&1
done

PYTHONPATH="$root/bench" python3 - "$out" <<'PY'
import statistics
import sys
import results

times = results.load(sys.argv[1], by_build=False)
files = sorted({path for values in times.values() for path, _ in values})

def median(name, runs=None):
    return results.median(times, name, runs)

def ratio(a, b):
    """The median over the rounds of each round's a / b, or None."""
    per_round = []
    for f in files:
        x, y = median(a, {f}), median(b, {f})
        if x is not None and y is not None:
            per_round.append(x / y)
    return statistics.median(per_round) if per_round else None

def show(value, unit=" ns"):
    return "-" if value is None else "%.2f%s" % (value, unit)

print("medians of %d rounds" % len(files))
print("| predicate | points | project | CGAL | plain formula | project / CGAL | project / plain |")
print("|---|---|---|---|---|---|---|")
for predicate in ("orientationXY", "orientation", "inCircleXY", "inSphere"):
    for kind in ("random", "degenerate"):
        row = "%s %s/" % (predicate, kind)
        cgal = ratio(row + "project", row + "cgal")
        print("| %s | %s | %s | %s | %s | %s | %s |"
              % (predicate, kind, show(median(row + "project")), show(median(row + "cgal")),
                 show(median(row + "plain")), "**%.2f**" % cgal if cgal is not None else "-",
                 show(ratio(row + "project", row + "plain"), "")))
PY
echo
"$build/geometry-predicates-bench" --agreement
