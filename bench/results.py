"""Reading the JSON results that the compare-*.sh scripts collect.

Each script runs Google Benchmark programs with --benchmark_out into one
directory, a file per run: BUILD-ROUND.json (BUILD is "release" or
"native") or ROUND.json. These helpers load them, take medians and find the
quiet runs.
"""
import glob
import json
import os
import statistics

_NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6}


def load(directory, by_build=True):
    """Every measured repetition in the directory's JSON files, in
    nanoseconds of CPU time: times[(build, name)] (by_build) or times[name]
    = [(file, ns), ...]. The build is a file name's part before its first
    "-"."""
    times = {}
    for path in sorted(glob.glob(os.path.join(directory, "*.json"))):
        build = os.path.basename(path).split("-")[0]
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            key = (build, b["run_name"]) if by_build else b["run_name"]
            times.setdefault(key, []).append((path, b["cpu_time"] * _NANOSECONDS[b["time_unit"]]))
    return times


def median(times, key, files=None):
    """The median of key's repetitions (those from files, when given), or
    None when there are none."""
    values = [ns for path, ns in times.get(key, []) if files is None or path in files]
    return statistics.median(values) if values else None


def quiet_files(times, probe):
    """The runs in which the probe, a benchmark with no code of the library
    or of the peers in it, took at most 25% longer than in its fastest run,
    and the number of runs. On a shared host there are stretches in which
    every call and return costs more, while inline loops hardly change; the
    probe shows them."""
    per_file = {}
    for path, ns in times.get(probe, []):
        per_file.setdefault(path, []).append(ns)
    medians = {path: statistics.median(v) for path, v in per_file.items()}
    fastest = min(medians.values())
    return {path for path, m in medians.items() if m <= 1.25 * fastest}, len(medians)
