#!/usr/bin/env python3
"""Seeds again, one at a time, faults that a list names by their text, and
counts how many the tests catch.

    python3 tools/replay_mutants.py LIST [--workers N] [--jobs J]
        [--preset NAME [--emulator "qemu-aarch64 -L /usr/aarch64-linux-gnu"]]
        [--file SUBSTRING] [--ctest-regex REGEX] [--results FILE]
        [--full-only] [--dry-run]

LIST holds entries of three lines each (lines starting with # are
comments):

    src/quaternion.cpp:120 [ror] survived
        - if (scale > 0.0) {
        + if (scale >= 0.0) {

the file and line where the fault was seeded, then the original line and
the faulted one ("+ (line deleted)" deletes it). The line number is a hint
only: each entry is applied by its original text (the occurrence nearest
the line), so a list still applies after the sources moved; a path from
before the move (geometry/NAME.cpp, geometry/detail/NAME.h) is looked up
under src/ and geometry/ too. Where the original text is gone (a rename, a
qualifier added), the fault is carried over to the most similar line of
today's sources that still holds its changed part with some context
("moved:" lines show each such choice; read them). Entries that
tools/harmless-mutants.txt lists (file, original and faulted text as
applied) count as harmless and are not run; two entries that come to the
same fault run once. --dry-run prints where each fault goes.

Each worker copies the tracked files of the worktree into
build/replay/PRESET-N and configures its build there (--preset, default
the default preset), so the worktree itself is never edited and several
faults build at once. For each fault everything is built: a build that
fails (warnings are errors) "did not build"; when every object file is the
same as the unfaulted build's, "same object" (the fault is in code this
build does not compile, or the compiler made it equivalent: a rendering
for another CPU needs that CPU's preset). Otherwise the test program runs
(tests/geometry_tests, under --emulator for a cross preset), and when it
passes, the whole CTest suite (or --ctest-regex's part): a failure or a
timeout is "caught", else "survived". The results go to --results
(default build/replay/results.tsv), one line per fault: outcome, file,
line, original, faulted, what failed.
"""
import argparse
import concurrent.futures
import difflib
import hashlib
import os
import re
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HARMLESS = os.path.join(ROOT, "tools", "harmless-mutants.txt")
HEADER = re.compile(r"^(\S+?):(\d+)\s")


def parse(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if not line.startswith("#")]
    i = 0
    while i < len(lines):
        m = HEADER.match(lines[i])
        if not m or i + 2 >= len(lines):
            i += 1
            continue
        old, new = lines[i + 1].strip(), lines[i + 2].strip()
        if old.startswith("- ") and (new.startswith("+ ") or new == "+"):
            new = new[2:].strip()
            entries.append((m.group(1), int(m.group(2)), old[2:].strip(), "" if new == "(line deleted)" else new))
            i += 3
        else:
            i += 1
    return entries


def candidates(path):
    base = os.path.basename(path)
    found = [path]
    if path.startswith("geometry/"):
        found += ["src/" + base, "src/" + path[len("geometry/"):], "geometry/" + base, "geometry/detail/" + base]
    return [p for i, p in enumerate(found) if p not in found[:i] and os.path.isfile(os.path.join(ROOT, p))]


def locate(path, line, old):
    """(current file, 1-based line) of the occurrence of old nearest line."""
    best = None
    for p in candidates(path):
        with open(os.path.join(ROOT, p), encoding="utf-8") as f:
            for number, text in enumerate(f, 1):
                if text.strip() == old:
                    distance = abs(number - line) + (0 if p == path else 0.5)
                    if best is None or distance < best[2]:
                        best = (p, number, distance)
    return best[:2] if best else None


def source_lines():
    """(file, 1-based line, text) of every library and program source."""
    found = []
    for folder in ("geometry", "src", "app"):
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")) and "trigonometry" not in base:
                    path = os.path.relpath(os.path.join(base, name), ROOT)
                    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                        found.extend((path, n, t.strip()) for n, t in enumerate(f, 1))
    return found


def transplant(old, new, path, line, everywhere):
    """The fault carried over to the most similar line of today's sources when
    the original text is gone (a rename, an added qualifier): the changed
    part of old -> new, found with as much of its context as the line still
    has. (file, line, today's text, its faulted form) or None."""
    p = 0
    while p < min(len(old), len(new)) and old[p] == new[p]:
        p += 1
    s = 0
    while s < min(len(old), len(new)) - p and old[-1 - s] == new[-1 - s]:
        s += 1
    before, removed, added, after = old[:p], old[p:len(old) - s], new[p:len(new) - s], old[len(old) - s:]
    scored = []
    base = os.path.basename(path)
    for file, number, text in everywhere:
        if not text:
            continue
        ratio = difflib.SequenceMatcher(None, old, text).quick_ratio()
        if ratio < 0.5:
            continue
        ratio = difflib.SequenceMatcher(None, old, text).ratio()
        if ratio >= 0.75:
            scored.append((ratio + (0.05 if os.path.basename(file) == base else 0), file, number, text))
    scored.sort(reverse=True)
    for _, file, number, text in scored[:5]:
        for k in range(min(12, max(len(before), len(after))), 0, -1):
            probe = before[-k:] + removed + after[:k]
            at = text.find(probe)
            if at >= 0 and text.find(probe, at + 1) < 0:
                at += len(before[-k:])
                return file, number, text, text[:at] + added + text[at + len(removed):]
    return None


def harmless():
    listed = set()
    if os.path.exists(HARMLESS):
        with open(HARMLESS, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) >= 3:
                    listed.add((fields[0], fields[1].strip(), fields[2].strip()))
    return listed


def run(command, cwd, timeout):
    try:
        p = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           errors="replace", timeout=timeout, start_new_session=True)
        return p.returncode, p.stdout
    except subprocess.TimeoutExpired:
        return None, ""


class Worker:
    def __init__(self, number, args):
        self.tree = os.path.join(ROOT, "build", "replay", "%s-%d" % (args.preset, number))
        self.preset = args.preset
        self.build = os.path.join(self.tree, "build", args.preset)
        self.jobs = str(args.jobs)
        self.regex = args.ctest_regex
        self.program = os.path.join(self.build, "tests", "geometry_tests")
        self.emulator = args.emulator.split() if args.emulator else []

    def prepare(self):
        files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, stdout=subprocess.PIPE, check=True).stdout
        for name in files.decode().split("\0"):
            if not name:
                continue
            source, target = os.path.join(ROOT, name), os.path.join(self.tree, name)
            if not os.path.isfile(source):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(source, "rb") as f:
                data = f.read()
            if not os.path.exists(target) or open(target, "rb").read() != data:
                with open(target, "wb") as f:
                    f.write(data)
        code, out = run(["cmake", "--preset", self.preset], self.tree, 600)
        if code != 0:
            sys.exit(out)
        code, out = run(["cmake", "--build", self.build, "-j", self.jobs], self.tree, 1200)
        if code != 0:
            sys.exit(out)
        self.baseline = self.objects()

    def objects(self, paths=None):
        """A digest of every object file of the build (or of those paths: the
        unfaulted build's, for the tests themselves build more, the
        installed package's consumer)."""
        if paths is None:
            paths = [os.path.join(folder, name) for folder, _, names in os.walk(self.build) for name in names
                     if name.endswith((".o", ".obj"))]
        digests = {}
        for path in paths:
            try:
                with open(path, "rb") as f:
                    digests[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                digests[path] = None
        return digests

    def test(self, full_only):
        code, _ = run(["cmake", "--build", self.build, "-j", self.jobs], self.tree, 900)
        if code != 0:
            return "did not build", ""
        if self.objects(self.baseline) == self.baseline:
            return "same object", ""
        if not full_only:
            code, out = run(self.emulator + [self.program], self.tree, 300)
            if code != 0:
                failed = sorted(set(re.findall(r"^\[  FAILED  \] (\w+\.\w+)", out, re.M)))
                return "caught", "gtest " + (" ".join(failed[:3]) if failed else "exit %s" % code)
        code, out = run(["ctest", "--test-dir", self.build, "-j", self.jobs, "--timeout", "180"]
                        + (["-R", self.regex] if self.regex else []), self.tree, 1200)
        if code != 0:
            failed = re.findall(r"\d+ - (\S+) \(", out)
            return "caught", "ctest " + (" ".join(failed[:4]) if failed else "exit %s" % code)
        return "survived", ""

    def attempt(self, path, line, old, new, full_only):
        source = os.path.join(self.tree, path)
        with open(source, encoding="utf-8") as f:
            original = f.read()
        lines = original.split("\n")
        text = lines[line - 1]
        indent = text[: len(text) - len(text.lstrip())]
        lines[line - 1] = indent + new
        try:
            with open(source, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
            return self.test(full_only)
        finally:
            with open(source, "w", encoding="utf-8") as f:
                f.write(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("list")
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4, help="build and test jobs per worker")
    parser.add_argument("--file", help="only entries whose file contains this")
    parser.add_argument("--results", default=os.path.join(ROOT, "build", "replay", "results.tsv"))
    parser.add_argument("--full-only", action="store_true", help="skip the quick test program run")
    parser.add_argument("--preset", default="default", help="the configure preset of each worker's build")
    parser.add_argument("--ctest-regex", help="run only the CTest tests whose names match")
    parser.add_argument("--emulator", help="how to run the test program (for a cross preset: qemu-riscv64 -L ...)")
    parser.add_argument("--dry-run", action="store_true", help="print where each fault goes and stop")
    args = parser.parse_args()

    listed = harmless()
    todo, outcomes = [], []
    everywhere = source_lines()
    seen = set()
    for path, line, old, new in parse(args.list):
        if args.file and args.file not in path:
            continue
        where = locate(path, line, old)
        if where is None:
            moved = transplant(old, new, path, line, everywhere)
            if moved is None:
                outcomes.append(("not found", path, line, old, new, ""))
                continue
            print("moved: %s:%d %s  ->  %s:%d %s  ->  %s" % ((path, line, old) + moved), flush=True)
            where, old, new = moved[:2], moved[2], moved[3]
        if (where[0], where[1], new) in seen:
            outcomes.append(("duplicate", where[0], where[1], old, new, ""))
            continue
        seen.add((where[0], where[1], new))
        if (where[0], old, new) in listed:
            outcomes.append(("harmless", where[0], where[1], old, new, ""))
        else:
            todo.append((where[0], where[1], old, new))
    print("%d to run, %d harmless, %d the same as an earlier one, %d not found"
          % (len(todo), sum(o[0] == "harmless" for o in outcomes), sum(o[0] == "duplicate" for o in outcomes),
             sum(o[0] == "not found" for o in outcomes)), flush=True)
    if args.dry_run:
        for entry in todo:
            print("%s:%d\t%s  ->  %s" % entry)
        return 0
    workers = [Worker(n, args) for n in range(args.workers)]
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(Worker.prepare, workers))
    free = list(workers)
    lock = threading.Lock()

    def one(entry):
        with lock:
            worker = free.pop()
        try:
            result = worker.attempt(*entry, args.full_only)
        finally:
            with lock:
                free.append(worker)
        row = (result[0], entry[0], entry[1], entry[2], entry[3], result[1])
        with lock:
            outcomes.append(row)
            print("%s\t%s:%d\t%s  ->  %s\t%s" % (row[0], row[1], row[2], row[3], row[4], row[5]), flush=True)

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(one, todo))
    os.makedirs(os.path.dirname(args.results), exist_ok=True)
    with open(args.results, "w", encoding="utf-8") as f:
        for row in outcomes:
            f.write("%s\t%s\t%d\t%s\t%s\t%s\n" % row)
    counts = {}
    for row in outcomes:
        counts[row[0]] = counts.get(row[0], 0) + 1
    print(" ".join("%s %d" % kv for kv in sorted(counts.items())))
    changed = counts.get("caught", 0) + counts.get("survived", 0)
    if changed:
        print("caught / (run - did not build): %d / %d" % (counts.get("caught", 0), changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
