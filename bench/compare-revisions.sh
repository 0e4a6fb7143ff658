#!/usr/bin/env bash
# Before and after a change: every benchmark program of bench/ built from two
# revisions of the project, in the default Release build and with
# -O3 -march=native, run alternately (the order of the two revisions flips
# every round) for several rounds. Prints, for each build and benchmark, the
# median CPU time of each revision and the ratio after / before; the peers'
# rows (GLM, Eigen, the C library), whose code does not change, show how much
# the machine's noise alone moves a ratio. Needs what compare-peers.sh needs.
#
#   bench/compare-revisions.sh BEFORE [AFTER] [ROUNDS]
#
# BEFORE and AFTER are git revisions (AFTER defaults to the working tree as
# it is); ROUNDS defaults to 3. PROGRAMS="geometry-bench ..." runs only
# those programs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
before=$1
after=${2:-}
rounds=${3:-3}
work=$root/build/revisions
out=$work/results
read -r -a programs <<<"${PROGRAMS:-geometry-bench geometry-trigonometry-bench geometry-lockstep-bench geometry-rotations-bench}"
declare -A flags=([release]="" [native]="-O3 -march=native")

mkdir -p "$work"
rm -rf "$out"
mkdir -p "$out"

# A revision's sources: a detached worktree of it under build/revisions.
checkout() {
    local name=$1 revision=$2
    rm -rf "$work/src-$name"
    git -C "$root" worktree prune
    git -C "$root" worktree add --detach --force "$work/src-$name" "$revision" >/dev/null 2>&1
    echo "$work/src-$name"
}

declare -A sources
sources[before]=$(checkout before "$before")
if [[ -n $after ]]; then
    sources[after]=$(checkout after "$after")
else
    sources[after]=$root
fi

for side in before after; do
    for build in release native; do
        cmake -S "${sources[$side]}/bench" -B "$work/$side-$build" -DCMAKE_BUILD_TYPE=Release \
            "-DCMAKE_CXX_FLAGS=${flags[$build]}" >/dev/null
        cmake --build "$work/$side-$build" --target "${programs[@]}" >/dev/null
    done
done

for ((round = 1; round <= rounds; ++round)); do
    order=(before after)
    ((round % 2)) || order=(after before)
    for side in "${order[@]}"; do
        for build in release native; do
            for program in "${programs[@]}"; do
                "$work/$side-$build/$program" --benchmark_repetitions=3 \
                    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 --benchmark_format=json \
                    --benchmark_out="$out/$side.$build.$program.$round.json" >/dev/null 2>&1
            done
        done
    done
done

python3 - "$out" <<'PY'
import glob
import json
import os
import statistics
import sys

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6}
times = {}
for path in glob.glob(os.path.join(sys.argv[1], "*.json")):
    side, build, program, _ = os.path.basename(path).split(".", 3)
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") == "iteration":
                key = (build, program, b["run_name"])
                times.setdefault(key, {}).setdefault(side, []).append(b["cpu_time"] * UNITS[b["time_unit"]])

def show(ns):
    return "%.2f ms" % (ns / 1e6) if ns >= 1e6 else "%.1f us" % (ns / 1e3) if ns >= 1e4 else "%.2f ns" % ns

for build in ("release", "native"):
    print("## %s build" % ("default Release" if build == "release" else "-O3 -march=native"))
    print()
    print("| program | benchmark | before | after | after / before |")
    print("|---|---|---|---|---|")
    for key in sorted(k for k in times if k[0] == build):
        sides = times[key]
        if "before" in sides and "after" in sides:
            b, a = statistics.median(sides["before"]), statistics.median(sides["after"])
            print("| %s | %s | %s | %s | **%.2f** |" % (key[1], key[2], show(b), show(a), a / b))
    print()
PY
