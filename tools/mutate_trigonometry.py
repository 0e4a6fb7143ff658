#!/usr/bin/env python3
"""Seeds faults in the sine and cosine (src/trigonometry.cpp, src/trigonometry/*.cpp, *.h)
and the arctangent (src/inverse_trigonometry/*.cpp, *.h, after them in the
list) one at a time and counts how many the tests catch.

    python3 tools/mutate_trigonometry.py [--build-dir DIR] [--sample N --seed S]
        [--rerun FILE] [--survivors FILE] [--file SUBSTRING] [--list]

The build directory (default build/default) must be configured already, as
`cmake --preset default` does. Sources are edited in place, one fault at a
time, and put back after each, whatever happens (Ctrl-C included; a run that
was killed outright is repaired at the next start from the copy kept in the
build directory). Do not edit the sources while it runs.

The faults: arithmetic swaps (+ -, * /, ++ --, += -=), relational swaps
(< <=, > >=, == !=), && ||, a ! dropped, numeric literals changed (an
integer by +1 and -1, a hex float's exponent by +1 and -1, a decimal float
by +1 and, from 1 up, -1: 0.5 -> 1.5), sign flips (a unary minus dropped, a
floating literal negated), return true/false swapped, an index off by one
([i] -> [i + 1], [i - 1]) and an expression statement deleted. Comments and
preprocessor lines are left alone, and so is tables.h, which is generated
data (tools/generate_trigonometry_tables.py); bitwise operators and shifts
are not mutated. The full list is deterministic (--list prints it); --sample
N --seed S runs a random sample of N of it, the same for the same sources,
N and S.

Each fault: the library is rebuilt (-j1 by default). A fault that does not
compile "did not build". When every library object disassembles (objdump
-drs: code, relocations and data) as the unfaulted build's did, the fault is
"same object": the compiler made it equivalent. Otherwise the test program
is built and run (tests/geometry_tests, all of it), then the CTest tests
whose names match --ctest-regex (default: the random checks against
mpmath); a failure or a timeout is "caught", else "survived". The random
checks against mpmath draw a fresh sample on every run, so a fault that
only they see now and then may come out either way.

Prints one line per fault and a summary (caught / changed is the figure),
with the faults per function, and writes the survivors, one a line, to
--survivors (default: mutation-survivors.txt in the build directory);
--rerun FILE runs again just the faults whose ids (first column) FILE lists.

Re-measure the figure with:
    python3 tools/mutate_trigonometry.py --sample 340 --seed 2026
(about 45 minutes with --jobs 2). On the sources and tests of 2026-12-16:
of 340 faults, 40 did not build, 9 gave the same object, 291 changed it:
253 caught (86.9 %), 38 survived. 33 of the 38 cannot change a result or a
path for any double argument: they change the level a test hook runs
(every level gives the same bits), the order in which `less` compares
limbs in a guard that no double's sine or cosine comes near, array sizes,
a loop bound over a limb that is zero either way, the signs of margins
that are used symmetrically, the value of an enumerator, or a boundary
where both sides give the same bits and path. The other 5 read outside
an array (undefined, unseen by this build) or move a bound by less than
any argument can show.
"""
import argparse
import collections
import fcntl
import hashlib
import json
import math
import os
import random
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIR = "src/trigonometry"
INVERSE_SOURCE_DIR = "src/inverse_trigonometry"
# The public functions, beside the folder of their stages.
PUBLIC_SOURCE = "src/trigonometry.cpp"
LEFT_OUT = {"tables.h"}
RECOVERY = "mutation-in-progress.json"
LOCK = "mutation.lock"

Mutant = collections.namedtuple("Mutant", "path line col end old new kind function")


# ---------------------------------------------------------------- sources


def mask_code(text):
    """The text with comments, string and character literals and
    preprocessor lines blanked (same length, newlines kept)."""
    out = list(text)
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        ch = text[i]
        if line_start and ch in " \t":
            i += 1
            continue
        if line_start and ch == "#":
            # A preprocessor line, with its continuations.
            while i < n and not (text[i] == "\n" and text[i - 1] != "\\"):
                out[i] = " "
                i += 1
            continue
        line_start = False
        if ch == "\n":
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out[i] = " "
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for k in range(i, end):
                if out[k] != "\n":
                    out[k] = " "
            i = end
        elif ch in "\"'":
            k = i + 1
            while k < n and text[k] != ch:
                k += 2 if text[k] == "\\" else 1
            for j in range(i + 1, min(k, n)):
                out[j] = " "
            i = k + 1
        else:
            i += 1
    return "".join(out)


CONTROL = re.compile(r"^(if|for|while|switch|else|do|namespace|struct|class|enum|union)\b")


def functions_by_line(code):
    """The name of the function whose body holds each line (1-based), or
    "(declarations)" outside function bodies."""
    names = {}
    depth = 0
    inside = None  # (name, depth of its body)
    header = []
    line = 1
    for ch in code:
        if ch == "\n":
            names[line] = inside[0] if inside else "(declarations)"
            line += 1
            header.append(" ")
            continue
        if ch == "{":
            text = " ".join("".join(header).split())
            if inside is None and "(" in text and not CONTROL.match(text) and not text.endswith("="):
                paren = text.index("(")
                match = re.search(r"(operator\W*|\w+)\s*$", text[:paren])
                inside = ((match.group(1).strip() if match else "?") + "()", depth)
                names[line] = inside[0]
            depth += 1
            header = []
        elif ch == "}":
            depth -= 1
            if inside is not None and depth == inside[1]:
                names[line] = inside[0]
                inside = None
            header = []
        elif ch == ";":
            header = []
        else:
            header.append(ch)
    names[line] = inside[0] if inside else "(declarations)"
    return names


NUMBER = re.compile(
    r"(?<![\w.])(0[xX][0-9a-fA-F]*(?:\.[0-9a-fA-F]*)?[pP][+-]?\d+|0[xX][0-9a-fA-F]+|\d+\.\d*(?:[eE][+-]?\d+)?|\d+)"
    r"([uUlLfF]*)(?![\w.])"
)


def number_mutants(code):
    """(col, end, old, new, kind) for each literal of a line."""
    for m in NUMBER.finditer(code):
        literal, suffix = m.group(1), m.group(2)
        col, end = m.start(1), m.end(1)
        if re.match(r"0[xX].*[pP]", literal):
            head, exponent = re.split(r"[pP]", literal)
            for delta in (1, -1):
                yield col, end, literal, "%sp%d" % (head, int(exponent) + delta), "literal"
            if col == 0 or code[col - 1] != "-":
                yield col, end, literal, "-" + literal, "sign"
        elif literal.lower().startswith("0x"):
            value = int(literal, 16)
            for new in (value + 1, value - 1):
                if new >= 0:
                    yield col, end, literal, hex(new), "literal"
        elif "." in literal:
            value = float(literal)
            yield col, end, literal, repr(value + 1), "literal"
            if value >= 1:
                yield col, end, literal, repr(value - 1), "literal"
            if col == 0 or code[col - 1] != "-":
                yield col, end, literal, "-" + literal, "sign"
        else:
            value = int(literal)
            for new in (value + 1, value - 1):
                if new >= 0:
                    yield col, end, literal, str(new), "literal"


# Operators written with a space on each side (clang-format's binary
# operators; a pointer's * and a template's < have none).
SWAPS = [
    (" + ", " - ", "arithmetic"),
    (" - ", " + ", "arithmetic"),
    (" * ", " / ", "arithmetic"),
    (" / ", " * ", "arithmetic"),
    (" += ", " -= ", "arithmetic"),
    (" -= ", " += ", "arithmetic"),
    (" < ", " <= ", "relational"),
    (" <= ", " < ", "relational"),
    (" > ", " >= ", "relational"),
    (" >= ", " > ", "relational"),
    (" == ", " != ", "relational"),
    (" != ", " == ", "relational"),
    (" && ", " || ", "logical"),
    (" || ", " && ", "logical"),
]

STATEMENT = re.compile(r"^\s*(?:\+\+|--)?[A-Za-z_][\w:.\[\]>-]*(?:\s*(?:[-+*/&|^]|<<|>>)?=[^=]|\s*\(|\+\+|--)")
DECLARATION_START = re.compile(
    r"^\s*(return|const|constexpr|static|using|typedef|template|typename|case|default|goto|public|private|"
    r"if|for|while|switch|else|do)\b"
)


def line_mutants(code):
    """(col, end, old, new, kind) for a line's code (comments blanked)."""
    if not code.strip():
        return
    for old, new, kind in SWAPS:
        start = 0
        while True:
            col = code.find(old, start)
            if col < 0:
                break
            start = col + 1
            # Not part of a longer operator (<<, >>, ->, <<=), nor unary.
            before = code[col - 1] if col > 0 else " "
            after = code[col + len(old)] if col + len(old) < len(code) else " "
            if before in "<>=!+-*/&|" or after in "<>=":
                continue
            yield col, col + len(old), old, new, kind
    for m in re.finditer(r"(\+\+|--)(?=[A-Za-z_])|(?<=[\w\]])(\+\+|--)", code):
        op = m.group(0)
        yield m.start(), m.end(), op, "--" if op == "++" else "++", "arithmetic"
    # A unary minus dropped: after ( , = ? : [ { return or a binary operator.
    for m in re.finditer(r"(?:^|(?<=[(,=?:\[{])|(?<=return )|(?<=[-+*/<>] ))-(?=[\w(])", code):
        if m.start() > 0 and code[m.start() - 1] == "-":
            continue
        yield m.start(), m.end(), "-", "", "sign"
    for m in re.finditer(r"!(?=[\w(])", code):
        yield m.start(), m.end(), "!", "", "logical"
    for m in re.finditer(r"\breturn (true|false);", code):
        col = m.start(1)
        yield col, m.end(1), m.group(1), "false" if m.group(1) == "true" else "true", "return"
    for m in re.finditer(r"(?<=\w)\[([^\[\]]+)\]", code):
        inside = m.group(1)
        if NUMBER.fullmatch(inside.strip()):
            continue  # a literal index: the literal mutants change it
        for delta in (" + 1", " - 1"):
            yield m.start(1), m.end(1), inside, inside + delta, "index"
    yield from number_mutants(code)


def statement_mutants(codelines):
    """Expression statements deleted: (first line, last line) 0-based."""
    previous = ";"
    i = 0
    while i < len(codelines):
        code = codelines[i]
        stripped = code.strip()
        if stripped and STATEMENT.match(code) and not DECLARATION_START.match(code) and previous[-1:] in ";{}":
            depth = 0
            last = i
            for j in range(i, min(i + 8, len(codelines))):
                depth += codelines[j].count("(") - codelines[j].count(")")
                if depth == 0 and codelines[j].rstrip().endswith(";"):
                    last = j
                    break
            else:
                last = -1
            if last >= 0:
                yield i, last
        if stripped:
            previous = stripped
        i += 1


def source_files(root, include_tables=False):
    folder = os.path.join(root, SOURCE_DIR)
    names = sorted(n for n in os.listdir(folder) if n.endswith((".cpp", ".h")))
    files = [PUBLIC_SOURCE] + [os.path.join(SOURCE_DIR, n) for n in names if include_tables or n not in LEFT_OUT]
    inverse = os.path.join(root, INVERSE_SOURCE_DIR)
    names = sorted(n for n in os.listdir(inverse) if n.endswith((".cpp", ".h")))
    return files + [os.path.join(INVERSE_SOURCE_DIR, n) for n in names if include_tables or n not in LEFT_OUT]


def all_mutants(root, include_tables=False):
    mutants = []
    for path in source_files(root, include_tables):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        code = mask_code(text)
        codelines = code.split("\n")
        names = functions_by_line(code)
        for number, line in enumerate(codelines, 1):
            for col, end, old, new, kind in line_mutants(line):
                mutants.append(Mutant(path, number, col, end, old, new, kind, names.get(number, "?")))
        for first, last in statement_mutants(codelines):
            if names.get(first + 1) == "(declarations)":
                continue
            old = " ".join(" ".join(codelines[first : last + 1]).split())
            mutants.append(Mutant(path, first + 1, 0, last + 1, old, "", "delete", names.get(first + 1, "?")))
    mutants.sort(key=lambda m: (m.path, m.line, m.col, m.kind, m.new))
    return mutants


def mutant_id(m):
    return "%s:%d:%d:%s:%s" % (m.path, m.line, m.col, m.kind, m.new.strip() or "-")


def describe(m):
    if m.kind == "delete":
        return "deleted: %s" % m.old
    return "%s: '%s' -> '%s'" % (m.kind, m.old.strip(), m.new.strip())


def apply(text, m):
    lines = text.split("\n")
    if m.kind == "delete":
        # Blank the statement's lines (their comments go too), keeping the
        # line numbers.
        for k in range(m.line - 1, m.end):
            lines[k] = ""
        return "\n".join(lines)
    line = lines[m.line - 1]
    if line[m.col : m.end] != m.old:
        raise RuntimeError("%s:%d: expected %r at column %d" % (m.path, m.line, m.old, m.col))
    lines[m.line - 1] = line[: m.col] + m.new + line[m.end :]
    return "\n".join(lines)


# ---------------------------------------------------------------- builds


class Interrupted(Exception):
    pass


def on_signal(number, frame):
    raise Interrupted("signal %d" % number)


def run(command, timeout, cwd=None):
    """(return code or None on timeout, output)."""
    try:
        p = subprocess.run(
            command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, text=True,
            errors="replace", start_new_session=True
        )
        return p.returncode, p.stdout
    except subprocess.TimeoutExpired as e:
        out = e.stdout or ""
        if isinstance(out, bytes):
            out = out.decode(errors="replace")
        return None, out


class Build:
    def __init__(self, args):
        self.dir = os.path.abspath(args.build_dir)
        self.jobs = str(args.jobs)
        self.args = args
        self.objects_dir = os.path.join(self.dir, "CMakeFiles", "geometry.dir")
        self.objdump = self.cache_value("CMAKE_OBJDUMP") or "objdump"
        self.baseline = {}

    def cache_value(self, name):
        try:
            with open(os.path.join(self.dir, "CMakeCache.txt"), encoding="utf-8") as f:
                for line in f:
                    if line.startswith(name + ":"):
                        return line.split("=", 1)[1].strip()
        except OSError:
            pass
        return None

    def build(self, targets, timeout):
        return run(["cmake", "--build", self.dir, "-j", self.jobs, "--target"] + targets, timeout)

    def objects(self):
        found = []
        for folder, _, files in os.walk(self.objects_dir):
            found.extend(os.path.join(folder, f) for f in files if f.endswith((".o", ".obj")))
        return sorted(found)

    def disassembly(self, path):
        code, out = run([self.objdump, "-drs", path], 120)
        # The first line names the file.
        return "\n".join(line for line in out.split("\n") if path not in line)

    def record_baseline(self):
        for path in self.objects():
            with open(path, "rb") as f:
                data = f.read()
            self.baseline[path] = (hashlib.sha256(data).hexdigest(), self.disassembly(path))

    def changed_objects(self):
        changed = []
        for path in self.objects():
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            base = self.baseline.get(path)
            if base is None or (digest != base[0] and self.disassembly(path) != base[1]):
                changed.append(os.path.relpath(path, self.objects_dir))
        return changed

    def ctest_names(self):
        code, out = run(["ctest", "--test-dir", self.dir, "-N", "-R", self.args.ctest_regex], 120)
        return re.findall(r"Test\s+#\d+: (\S+)", out)

    def run_tests(self):
        """None when every test passes, else what failed."""
        program = os.path.join(self.dir, "tests", "geometry_tests")
        code, out = run([program], self.args.gtest_timeout)
        if code is None:
            return "gtest: timeout"
        if code != 0:
            failed = sorted(set(re.findall(r"^\[  FAILED  \] (\w+\.\w+)", out, re.M)))
            return "gtest: " + (", ".join(failed[:3]) + (" ..." if len(failed) > 3 else "") if failed else "exit %d" % code)
        if not self.args.ctest_regex:
            return None
        code, out = run(
            ["ctest", "--test-dir", self.dir, "-R", self.args.ctest_regex, "--timeout", str(self.args.ctest_timeout)],
            self.args.ctest_timeout * 4 + 60,
        )
        if code is None:
            return "ctest: timeout"
        if code != 0:
            failed = re.findall(r"\d+ - (\S+) \((\w+)\)", out)
            return "ctest: " + (", ".join("%s (%s)" % f for f in failed) if failed else "exit %d" % code)
        return None


def lock(build_dir):
    """Holds a lock on the build directory for this run, or exits when
    another run holds it (its faulted source is not to be touched)."""
    handle = open(os.path.join(build_dir, LOCK), "w")
    try:
        fcntl.flock(handle, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit("another run is using %s" % build_dir)
    return handle


def recover(build_dir):
    """Restores the source a run that was killed outright left faulted."""
    path = os.path.join(build_dir, RECOVERY)
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        saved = json.load(f)
    with open(os.path.join(ROOT, saved["path"]), "w", encoding="utf-8") as f:
        f.write(saved["text"])
    os.remove(path)
    print("restored %s, left faulted by a run that was stopped" % saved["path"], flush=True)


def try_mutant(build, m, args):
    source = os.path.join(ROOT, m.path)
    with open(source, encoding="utf-8") as f:
        original = f.read()
    faulted = apply(original, m)
    recovery = os.path.join(build.dir, RECOVERY)
    with open(recovery, "w", encoding="utf-8") as f:
        json.dump({"path": m.path, "text": original}, f)
    try:
        with open(source, "w", encoding="utf-8") as f:
            f.write(faulted)
        code, _ = build.build(["geometry"], args.build_timeout)
        if code != 0:
            return "did not build", ""
        changed = build.changed_objects()
        if not changed:
            return "same object", ""
        code, _ = build.build(["geometry_tests"], args.build_timeout)
        if code != 0:
            return "did not build", "the tests"
        failure = build.run_tests()
        detail = ", ".join(os.path.basename(c) for c in changed)
        if failure:
            return "caught", failure
        return "survived", detail
    finally:
        with open(source, "w", encoding="utf-8") as f:
            f.write(original)
        os.remove(recovery)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--sample", type=int, help="run a random sample of this many faults")
    parser.add_argument("--seed", type=int, default=1, help="the sample's seed")
    parser.add_argument("--rerun", help="run the faults whose ids this file lists (first column)")
    parser.add_argument("--file", help="only faults in files whose path contains this")
    parser.add_argument("--list", action="store_true", help="print the faults and stop")
    parser.add_argument("--include-tables", action="store_true", help="mutate tables.h too")
    parser.add_argument("--survivors", help="where to write the survivors")
    parser.add_argument("--jobs", type=int, default=1, help="build jobs (default 1)")
    parser.add_argument("--build-timeout", type=int, default=600)
    parser.add_argument("--gtest-timeout", type=int, default=20, help="seconds for the test program")
    parser.add_argument("--ctest-timeout", type=int, default=120, help="seconds for each CTest test")
    parser.add_argument("--ctest-regex", default="random_against_mpmath", help="the CTest tests to run ('' none)")
    args = parser.parse_args()

    mutants = all_mutants(ROOT, args.include_tables)
    if args.file:
        mutants = [m for m in mutants if args.file in m.path]
    if args.rerun:
        with open(args.rerun, encoding="utf-8") as f:
            wanted = {line.split("\t")[0].strip() for line in f if line.strip() and not line.startswith("#")}
        mutants = [m for m in mutants if mutant_id(m) in wanted]
        missing = wanted - {mutant_id(m) for m in mutants}
        for w in sorted(missing):
            print("no such fault (the sources changed?): %s" % w)
    elif args.sample is not None and args.sample < len(mutants):
        total = len(mutants)
        mutants = sorted(random.Random(args.seed).sample(mutants, args.sample), key=mutants.index)
        print("sample of %d of %d faults, seed %d" % (len(mutants), total, args.seed))
    if args.list:
        for m in mutants:
            print("%s\t%s:%d\t%s\t%s" % (mutant_id(m), m.path, m.line, m.function, describe(m)))
        print("%d faults" % len(mutants))
        return 0

    held = lock(os.path.abspath(args.build_dir))
    recover(os.path.abspath(args.build_dir))
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, on_signal)
    build = Build(args)
    start = time.time()
    print("baseline: building and testing the unfaulted sources", flush=True)
    for targets in (["geometry"], ["geometry_tests"]):
        code, out = build.build(targets, args.build_timeout)
        if code != 0:
            print(out)
            print("the unfaulted build fails")
            return 2
    failure = build.run_tests()
    if failure:
        print("the unfaulted sources fail the tests: %s" % failure)
        return 2
    build.record_baseline()
    print(
        "baseline done in %.0f s; CTest tests run: %s" % (time.time() - start, ", ".join(build.ctest_names()) or "none"),
        flush=True,
    )

    outcomes = collections.Counter()
    per_function = collections.defaultdict(collections.Counter)
    survivors = []
    try:
        for index, m in enumerate(mutants, 1):
            began = time.time()
            outcome, detail = try_mutant(build, m, args)
            outcomes[outcome] += 1
            per_function["%s %s" % (os.path.basename(m.path), m.function)][outcome] += 1
            if outcome == "survived":
                survivors.append(m)
            print(
                "[%d/%d] %s:%d %s %s: %s%s (%.0f s)"
                % (index, len(mutants), m.path, m.line, m.function, describe(m), outcome,
                   " (%s)" % detail if detail else "", time.time() - began),
                flush=True,
            )
    except (KeyboardInterrupt, Interrupted):
        print("\nstopped; the sources are restored. Figures so far:")
    finally:
        # Leave the build as the sources are.
        build.build(["geometry", "geometry_tests"], args.build_timeout)

    built = outcomes["same object"] + outcomes["caught"] + outcomes["survived"]
    changed = outcomes["caught"] + outcomes["survived"]
    print("\nfaults tried per function (tried: did not build / same object / caught / survived):")
    for name in sorted(per_function):
        c = per_function[name]
        print(
            "  %-40s %3d: %3d / %3d / %3d / %3d"
            % (name, sum(c.values()), c["did not build"], c["same object"], c["caught"], c["survived"])
        )
    print(
        "\ntried %d, did not build %d, built %d, same object %d, changed %d, caught %d, survived %d"
        % (sum(outcomes.values()), outcomes["did not build"], built, outcomes["same object"], changed,
           outcomes["caught"], outcomes["survived"])
    )
    if changed:
        p = outcomes["caught"] / changed
        print(
            "caught / changed: %.1f %% (95 %% interval about +-%.1f %%)"
            % (100 * p, 196 * math.sqrt(max(p * (1 - p), 1e-9) / changed))
        )
    path = args.survivors or os.path.join(build.dir, "mutation-survivors.txt")
    with open(path, "w", encoding="utf-8") as f:
        for m in survivors:
            f.write("%s\t%s:%d\t%s\t%s\n" % (mutant_id(m), m.path, m.line, m.function, describe(m)))
    print("survivors written to %s; %.0f s in all" % (path, time.time() - start))
    held.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
