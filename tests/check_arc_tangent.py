#!/usr/bin/env python3
"""Compares the library's arcTangent2, arcTangent, arcSine and arcCosine with mpmath on a fresh
random sample, in each of its evaluations that this CPU runs (plain, and
fused where the library has it): every result must be the correctly rounded one, bit for bit
(the sign of zero included); the fast path's double-double magnitude within
its proven relative bound (src/inverse_trigonometry/fast_path.h: 2^-67.09 in
the first octant, 2^-69.85 elsewhere);
each accurate level (256, 512, 1024 bits) that says it settled the
rounding must give the correctly rounded result; the 256-bit level's
fixed-point approximation within its error bound in units of its last bit,
and the bound the count accurate.cpp states (2 units a series term summed,
3 for the terms dropped and the table, 0, 2 or 4 for the base of the
octant), with as many terms as the powers of the exact reduced argument
have of at least one unit (one more or fewer where a power lies near a
unit); and a result must come from the path its arguments call for (the
exact quotient's path exactly in the first octant with m's bits at least
2^58 above n's, so n / m < 2^-63; the direct path exactly for the special
values).

    check_arc_tangent.py PROBE [COUNT] [SEED]

The sample: uniform y, x in [-100, 100], arcTangent's arguments uniform in
[-10, 10], random bit patterns over the whole range, log-uniform magnitudes
from 2^-1074 to 2^1024 in every quadrant, tiny y over huge x (subnormal
results), points near the axes and the diagonals, and quotients at the fast
path's Taylor points j / 256 and halfway between them (the ties of its
rounding to the nearest point), in every octant. Prints how often each path
gave the result and the largest relative error of the fast path. The sample
changes from run to run (seeded from the clock unless SEED is given); a
failure prints the seed.
"""
import math
import os
import random
import struct
import subprocess
import sys
import time
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mpmath  # noqa: E402

from arc_tangent_reference import acos_rounded, asin_rounded, atan2_exact, atan2_rounded  # noqa: E402

# arcTangent2's proven bounds (src/inverse_trigonometry/fast_path.h,
# taylorArcTangent): 2^-67.09 in the first octant, where the base is 0, and
# 2^-69.85 elsewhere (a little above them, as exact fractions).
FIRST_OCTANT_BOUND = Fraction(1, 2 ** 67) / Fraction(1061, 1000)  # 2^-67.085
OTHER_OCTANTS_BOUND = Fraction(1, 2 ** 70) * Fraction(1110, 1000)  # 2^-69.849
PATHS = ["direct", "exact quotient", "fast", "accurate 256", "accurate 512", "accurate 1024"]


def random_double(rng):
    while True:
        v = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
        if not math.isnan(v) and not math.isinf(v):
            return v


def log_uniform(rng, low, high):
    e = rng.uniform(low, high)
    m = rng.uniform(1.0, 2.0)
    return rng.choice((-1.0, 1.0)) * math.ldexp(m, math.floor(e))


def sample(rng, count):
    pairs = []
    for i in range(count):
        kind = i % 9
        if kind == 0:
            pairs.append((rng.uniform(-100, 100), rng.uniform(-100, 100)))
        elif kind == 1:
            pairs.append((rng.uniform(-10, 10), 1.0))
        elif kind == 2:
            pairs.append((random_double(rng), random_double(rng)))
        elif kind == 3:
            pairs.append((log_uniform(rng, -1074, 1024), log_uniform(rng, -1074, 1024)))
        elif kind == 4:
            pairs.append((log_uniform(rng, -1074, -900), log_uniform(rng, 900, 1024)))
        elif kind == 5:  # near an axis: one far smaller than the other, in any order
            a = log_uniform(rng, -30, 30)
            b = log_uniform(rng, -120, -20) * abs(a)
            pairs.append((a, b) if rng.random() < 0.5 else (b, a))
        elif kind == 6:  # near a diagonal
            x = log_uniform(rng, -50, 50)
            y = math.copysign(abs(x) * (1 + rng.uniform(-2.0 ** -20, 2.0 ** -20)), rng.choice((-1, 1)))
            pairs.append((y, x))
        elif kind == 7:
            pairs.append((log_uniform(rng, -40, 40), 1.0))
        else:  # n / m at the Taylor rows' points j / 256 and halfway between, in any octant
            j = rng.randint(0, 256)
            x = log_uniform(rng, -20, 20)
            q = (j + rng.choice((0, 0.5))) / 256 + rng.choice((0, 1, -1)) * rng.choice((2.0 ** -53, 2.0 ** -40))
            n = abs(x) * min(max(q, 2.0 ** -60), 1.0)
            y, x = (n, x) if rng.random() < 0.5 else (x, n)
            pairs.append((rng.choice((-1, 1)) * y, rng.choice((-1, 1)) * x))
    return pairs


def bits(v):
    return struct.unpack("<Q", struct.pack("<d", v))[0]


def same(a, b):
    return (math.isnan(a) and math.isnan(b)) or bits(a) == bits(b)


def sine_sample(rng, count):
    """arcSine and arcCosine's arguments: uniform in [-1, 1], log-uniform
    magnitudes from 2^-80 to 1, within 2^-52 to 2^-1 of +-1 (down to the last
    doubles below 1), and the special values."""
    xs = [0.0, -0.0, 1.0, -1.0, float("nan"), 2.0, -1.0000000000000002, float("inf"), 5e-324]
    for i in range(count // 2):
        kind = i % 3
        if kind == 0:
            xs.append(rng.uniform(-1, 1))
        elif kind == 1:
            xs.append(rng.choice((-1, 1)) * math.ldexp(rng.uniform(1, 2), rng.randint(-80, -1)))
        else:
            x = 1 - math.ldexp(rng.uniform(1, 2), rng.randint(-53, -2))
            xs.append(rng.choice((-1, 1)) * x)
    return xs


def check_sine(probe, name, xs, text):
    """arcSine and arcCosine bit for bit, their paths, and the 256-bit level."""
    out = subprocess.run([probe, name, "--sine"], input=text, capture_output=True, text=True,
                         check=True).stdout.split("\n")
    failures = []
    counts = {}
    for x, line in zip(xs, out):
        f = line.split()
        for which, result, path, level, expected in (
                ("arcSine", f[1], f[2], f[5], asin_rounded(x)), ("arcCosine", f[3], f[4], f[6], acos_rounded(x))):
            value = float.fromhex(result)
            counts[(which, int(path))] = counts.get((which, int(path)), 0) + 1
            if not same(value, expected):
                failures.append(f"{which}({x.hex()}) = {value.hex()}, expected {expected.hex()}")
            direct = math.isnan(x) or abs(x) >= 1 or (abs(x) < 2.0 ** -26 if which == "arcSine" else x == 0)
            if direct != (path == "0"):
                failures.append(f"{which}({x.hex()}): path {path}")
            if level != "-":
                v, settled = level.split(",")
                if settled == "1" and not same(float.fromhex(v), expected):
                    failures.append(f"{which}({x.hex()}): the 256-bit level settled {v}")
    for key in sorted(counts):
        print(f"  {key[0]} {PATHS[key[1]] if key[1] != 1 else key[1]}: {counts[key]}")
    return [f"{name}: {line}" for line in failures]


def check_approximation(y, x, field):
    """The 256-bit level's approximation against mpmath (see the docstring)."""
    value, bound, terms, base = field.split(",")
    value, bound, terms, base = int(value, 16), int(bound), int(terms), int(base)
    unit = Fraction(1, 2 ** 256)
    errors = []
    exact = abs(atan2_exact(y, x, 600))
    if abs(value * unit - exact) > bound * unit:
        errors.append(f"arcTangent2({y.hex()}, {x.hex()}): 256-bit approximation off by "
                      f"{float(abs(value * unit - exact) / unit):.1f} units, bound {bound}")
    ay, ax = abs(y), abs(x)
    n, m = min(ay, ax), max(ay, ax)
    expected_base = 0 if (ay <= ax and x > 0) else (2 if ay > ax else 4)
    if base != expected_base or bound != 2 * terms + 3 + base:
        errors.append(f"arcTangent2({y.hex()}, {x.hex()}): bound {bound}, terms {terms}, base {base}")
    q = Fraction(n) / Fraction(m)
    d = math.frexp(n)[1] - math.frexp(m)[1]
    i = (int(n / m * 128.0) + 1) >> 1 if d >= -8 else 0
    c = Fraction(i, 64)
    t = abs((q - c) / (1 + q * c))
    counted = 0
    while t != 0 and t ** (2 * counted + 1) >= unit:
        counted += 1
    if abs(terms - counted) > 1:
        errors.append(f"arcTangent2({y.hex()}, {x.hex()}): {terms} terms, the exact series has {counted}")
    return errors


def main():
    probe = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int(time.time() * 1000) % (2 ** 32)
    rng = random.Random(seed)
    pairs = sample(rng, count)
    pairs += [(0.0, 0.0), (-0.0, -0.0), (float("inf"), -float("inf")), (float("nan"), 1.0),
              (3 * 2.0 ** -1074, 2.0), (-5 * 2.0 ** -1074, 1.0), (2.0 ** -1074, 2.0 ** 1023 * 1.5)]
    text = "".join(f"{y.hex()} {x.hex()}\n" for y, x in pairs)
    names = subprocess.run([probe, "--list"], capture_output=True, text=True, check=True).stdout.split()
    failures = []
    xs = sine_sample(rng, count)
    sine_text = "".join(f"{x.hex()}\n" for x in xs)
    for name in names:
        print(f"evaluation {name}:")
        failures += check(probe, name, pairs, text)
        failures += check_sine(probe, name, xs, sine_text)
    print(f"{len(pairs)} pairs, seed {seed}")
    if failures:
        print(f"FAILED (seed {seed}):")
        for line in failures[:40]:
            print("  " + line)
        sys.exit(1)


def check(probe, name, pairs, text):
    """The checks of the docstring for one evaluation; returns the failures."""
    out = subprocess.run([probe, name], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    failures = []
    path_counts = [0] * len(PATHS)
    worst_fast = Fraction(0)
    for (y, x), line in zip(pairs, out):
        f = line.split()
        result = float.fromhex(f[2])
        path = int(f[3])
        fast = f[4] == "1"
        hi, lo = float.fromhex(f[5]), float.fromhex(f[6])
        path_counts[path] += 1
        expected = atan2_rounded(y, x)
        if not same(result, expected):
            failures.append(f"arcTangent2({y.hex()}, {x.hex()}) = {result.hex()}, expected {expected.hex()}")
        atan = float.fromhex(f[10])
        expected_atan = atan2_rounded(y, 1.0)
        if not same(atan, expected_atan):
            failures.append(f"arcTangent({y.hex()}) = {atan.hex()}, expected {expected_atan.hex()}")
        finite = not any(math.isnan(v) or math.isinf(v) or v == 0 for v in (y, x))
        if (path == 0) == finite:
            failures.append(f"arcTangent2({y.hex()}, {x.hex()}): path {path}")
        if finite:
            ay, ax = abs(y), abs(x)
            n, m = min(ay, ax), max(ay, ax)
            tiny = ay <= ax and x > 0 and bits(m) - bits(n) >= 1 << 58
            if tiny != (path == 1):
                failures.append(f"arcTangent2({y.hex()}, {x.hex()}): path {path}, exact quotient's {tiny}")
            for level, field in enumerate(f[7:10]):
                value, settled = field.split(",")
                if settled == "1" and not same(float.fromhex(value), expected):
                    failures.append(f"arcTangent2({y.hex()}, {x.hex()}) level {level} settled {value}")
        if len(f) > 11 and f[11] != "-":
            failures += check_approximation(y, x, f[11])
        if fast:
            exact = abs(atan2_exact(y, x))
            err = abs(Fraction(hi) + Fraction(lo) - exact) / exact
            worst_fast = max(worst_fast, err)
            if err > (FIRST_OCTANT_BOUND if abs(y) <= abs(x) and x > 0 else OTHER_OCTANTS_BOUND):
                failures.append(f"arcTangent2({y.hex()}, {x.hex()}): fast error 2^{math.log2(err):.2f}")
    for path_name, c in zip(PATHS, path_counts):
        print(f"  {path_name}: {c}")
    if worst_fast:
        print(f"  largest fast-path relative error: 2^{math.log2(worst_fast):.2f} (bounds 2^-67.09, 2^-69.85)")
    return [f"{name}: {line}" for line in failures]


if __name__ == "__main__":
    main()
