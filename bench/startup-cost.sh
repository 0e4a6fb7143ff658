#!/usr/bin/env bash
# Compares the cost of one run of geometry-demo with the floor: a C program
# that writes the same report with the same printf calls and no heap.
# Costs are instruction counts from callgrind, which repeat exactly from run
# to run on a busy machine where timings would not.
#
#   bench/startup-cost.sh [BUILD_DIR]     (default: build/default)
#
# Prints both counts and their ratio. Exits 1 when the ratio is above
# GEOMETRY_MAX_COST_RATIO (default 1.08), 2 when it cannot measure.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
demo=$build/geometry-demo
limit=${GEOMETRY_MAX_COST_RATIO:-1.08}

if [[ ! -x $demo ]]; then
    echo "startup-cost: no $demo; build first (cmake --workflow --preset default)" >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "startup-cost: valgrind is missing" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
floor=$scratch/report-floor
"${CC:-cc}" -O2 -o "$floor" "$root/bench/report_floor.c"

# Both must write the same report, or the comparison means nothing.
if ! cmp -s <("$demo") <("$floor"); then
    echo "startup-cost: geometry-demo and the floor write different reports" >&2
    exit 2
fi

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
demo_count=$(instructions "$demo")
floor_count=$(instructions "$floor")

awk -v demo="$demo_count" -v floor="$floor_count" -v limit="$limit" 'BEGIN {
    ratio = demo / floor
    printf "geometry-demo: %d instructions\n", demo
    printf "C floor:       %d instructions\n", floor
    printf "ratio:         %.3f (limit %.2f)\n", ratio, limit
    exit (ratio <= limit) ? 0 : 1
}'
