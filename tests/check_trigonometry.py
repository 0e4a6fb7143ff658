#!/usr/bin/env python3
"""Compares the library's sine and cosine with mpmath on a fresh random
sample, in each of its evaluations that this CPU runs (plain, and fused
where the library has it): every value must be the correctly rounded one,
bit for bit, and each approximation within its stated bound
(src/trigonometry/): the fast path's double-double values within a
relative 2^-67.25, its reduced argument within 2^-89.9 of the exact
remainder, the rotation's plain-double values within 2^-48.3. Each accurate
level's fixed-point approximation (256, 512 and 1024 bits) must lie within
its error bound in units of its last bit, and the bound must be the count
accurate_path.cpp states: 6 units for each Taylor term summed, 7 for the
terms dropped, 3 for the reduced argument after a reduction (0 below 0.78,
where it is the argument itself), with as many terms as the series of the
exact reduced argument has terms of at least one unit (one more or fewer
where a term lies near a unit). Besides the random sample, every run takes
doubles nearest multiples of pi/2, their neighbours and 100 of the hard
arguments of tests/data/trigonometry_references.inc, which the accurate
path settles.

    check_trigonometry.py PROBE [COUNT] [SEED]

Prints how often each path settled a value, the largest relative error
of each approximation, and for each accurate level the largest error in
units against the largest bound and the largest ratio of error to bound. The sample changes from run to
run (seeded from the clock unless SEED is given); a failure prints the seed.
"""
import os
import random
import struct
import subprocess
import sys
import time

import mpmath

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "trigonometry_references.inc")


def sample(rng, count):
    """Uniform over [-1000 turns, 1000 turns], over [-1e9, 1e9], log-uniform
    from 2^-30 to 2^1024, and random bit patterns (NaNs skipped)."""
    xs = []
    for i in range(count):
        kind = i % 4
        if kind == 0:
            xs.append(rng.uniform(-6283.2, 6283.2))
        elif kind == 1:
            xs.append(rng.uniform(-1e9, 1e9))
        elif kind == 2:
            xs.append(rng.choice((-1.0, 1.0)) * 2.0 ** rng.uniform(-30, 1023.99))
        else:
            while True:
                x = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
                if x == x and abs(x) != float("inf"):
                    xs.append(x)
                    break
    return xs


def near_multiples(rng, count):
    """Doubles nearest k * pi/2 and their neighbours, for k up to 2^1020;
    the double nearest a multiple of pi/2 of all (about 4.687e-19 away)."""
    xs = [6381956970095103 * 2.0 ** 797, -6381956970095103 * 2.0 ** 797]
    for i in range(count):
        k = rng.randrange(1, 2 ** rng.choice((4, 20, 40, 60, 1020)))
        with mpmath.workprec(1200):
            d = float(k * mpmath.pi / 2)
        if d == float("inf"):
            continue
        pattern = struct.unpack("<Q", struct.pack("<d", d))[0]
        xs += [d, -d] + [struct.unpack("<d", struct.pack("<Q", pattern + j))[0] for j in (-1, 1)]
    return xs


def hard_arguments(rng, count):
    """count arguments of the committed table of values near a midpoint."""
    with open(REFERENCES) as f:
        xs = [float.fromhex(line[1:line.index(",")]) for line in f if line.startswith("{")]
    return rng.sample(xs, count)


def bits(v):
    return struct.pack("<d", v)


BOUNDS = {"fast": mpmath.mpf(2) ** -67.25, "reduction": mpmath.mpf(2) ** -89.9, "quick": mpmath.mpf(2) ** -48.3}


def relative(approx, exact):
    return abs(approx - exact) / abs(exact)


def reduction_error(x, steps, high, low):
    """Relative error of high + low against |x| - steps * pi/512, brought
    within pi of zero by whole turns."""
    remainder = abs(mpmath.mpf(x)) - steps * mpmath.pi / 512
    remainder -= 2 * mpmath.pi * mpmath.nint(remainder / (2 * mpmath.pi))
    return relative(mpmath.mpf(high) + mpmath.mpf(low), remainder)


def main():
    probe = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else time.time_ns() % 2**32
    rng = random.Random(seed)
    xs = sample(rng, count) + near_multiples(rng, 20) + hard_arguments(rng, 100)
    evaluations = subprocess.run([probe, "--list"], capture_output=True, text=True, check=True).stdout.split()
    # The exact values once, for every evaluation, to well below the 1024-bit
    # level's last bit (a sine or cosine of a double exceeds 2^-64).
    exact = []
    for x in xs:
        exponent = mpmath.mpf(x).man_exp[1] + 53 if x != 0 else 0
        with mpmath.workprec(max(1200, exponent + 1200)):
            exact.append((+mpmath.sin(mpmath.mpf(x)), +mpmath.cos(mpmath.mpf(x))))
    failed = 0
    for evaluation in evaluations:
        failed += check(probe, evaluation, seed, xs, exact)
    return 1 if failed else 0


LEVELS = (8, 16, 32)  # words of 32 fraction bits


def taylor_terms(x, cosine):
    """For each level, how many terms of the series accurate_path.cpp sums
    for the exact reduced argument are at least one unit of the level's last
    bit (the leading r or 1 included)."""
    ax = abs(mpmath.mpf(x))
    quarter = int(mpmath.nint(ax / (mpmath.pi / 2))) if ax >= 0.78 else 0
    r = abs(ax - quarter * mpmath.pi / 2)
    power = 0 if (quarter + cosine) % 2 else 1  # the cosine's series, or the sine's
    units = [mpmath.mpf(2) ** (-32 * words) for words in LEVELS]
    counts = [0 for _ in LEVELS]
    term = r if power else mpmath.mpf(1)
    n = power
    while term >= units[-1]:
        for i, unit in enumerate(units):
            counts[i] += 1 if term >= unit else 0
        term = term * r * r / ((n + 1) * (n + 2))
        n += 2
    return counts


def check_accurate(fields, x, sine, cosine, worst):
    """The six accurate approximations of a probe line against the exact
    values; returns the messages of the failures. worst[words] keeps the
    largest error in units, the largest bound and the largest ratio."""
    messages = []
    for cosine_wanted, value, tokens in ((0, sine, fields[19:22]), (1, cosine, fields[22:25])):
        counts = taylor_terms(x, cosine_wanted) if any(t != "-" for t in tokens) else None
        for words, token, count in zip(LEVELS, tokens, counts or LEVELS):
            name = f"{'cosine' if cosine_wanted else 'sine'} at {32 * words} bits"
            if token == "-":
                if x != 0 and abs(x) >= 2.0 ** -27 and abs(value) > mpmath.mpf(2) ** (-32 * words + 8):
                    messages.append(f"{name}: no approximation")
                continue
            approx, bound, terms, reduction = token.split(",")
            bound, terms, reduction = int(bound), int(terms), int(reduction)
            error = abs(mpmath.mpf(int(approx, 16)) - value * mpmath.mpf(2) ** (32 * words))
            entry = worst.setdefault(words, [mpmath.mpf(0), 0, mpmath.mpf(0)])
            entry[0] = max(entry[0], error)
            entry[1] = max(entry[1], bound)
            entry[2] = max(entry[2], error / bound)
            if error > bound:
                messages.append(f"{name}: off by {float(error):.3f} units, bound {bound}")
            if reduction != (0 if abs(x) < 0.78 else 3):
                messages.append(f"{name}: reduced argument's error counted as {reduction} units")
            if bound != 6 * terms + 7 + reduction:
                messages.append(f"{name}: bound {bound} for {terms} terms and {reduction} units of reduction")
            if abs(terms - count) > 1:
                messages.append(f"{name}: {terms} terms summed, {count} at least one unit")
    return messages


def check(probe, evaluation, seed, xs, exact):
    run = subprocess.run([probe, evaluation], input="".join(x.hex() + "\n" for x in xs), capture_output=True,
                         text=True, check=True)
    lines = run.stdout.splitlines()
    count = len(xs)
    if len(lines) != len(xs):
        print(f"{evaluation}, seed {seed}: {len(lines)} lines for {len(xs)} arguments")
        return 1
    wrong = 0
    worst = {name: mpmath.mpf(0) for name in BOUNDS}
    worst_accurate = {}
    paths = {}
    for x, line, (sine, cosine) in zip(xs, lines, exact):
        fields = line.split()
        values = [float.fromhex(f) for f in fields[1:5]]
        for path in fields[5:7]:
            paths[path] = paths.get(path, 0) + 1
        s, c = float(sine), float(cosine)
        exponent = mpmath.mpf(x).man_exp[1] + 53 if x != 0 else 0
        with mpmath.workprec(max(200, exponent + 200)):
            errors = []
            if fields[7] == "1":
                for hi, lo, value in ((fields[8], fields[9], sine), (fields[10], fields[11], cosine)):
                    approx = mpmath.mpf(float.fromhex(hi)) + mpmath.mpf(float.fromhex(lo))
                    errors.append(("fast", relative(approx, value)))
            if fields[12] == "1":
                errors.append(("reduction", reduction_error(x, int(fields[13]), float.fromhex(fields[14]),
                                                            float.fromhex(fields[15]))))
            if fields[16] == "1":
                errors.append(("quick", relative(mpmath.mpf(float.fromhex(fields[17])), sine)))
                errors.append(("quick", relative(mpmath.mpf(float.fromhex(fields[18])), cosine)))
            for name, error in errors:
                worst[name] = max(worst[name], error)
                if error >= BOUNDS[name]:
                    wrong += 1
                    print(f"{evaluation} {x.hex()}: {name} approximation off by 2^{float(mpmath.log(error, 2)):.2f}")
        with mpmath.workprec(max(1200, exponent + 1200)):
            for message in check_accurate(fields, x, sine, cosine, worst_accurate):
                wrong += 1
                print(f"{evaluation} {x.hex()}: accurate {message}")
        expected = [s, c, s, c]
        if any(bits(a) != bits(e) for a, e in zip(values, expected)):
            wrong += 1
            if wrong <= 10:
                print(f"{evaluation} {x.hex()}: got {' '.join(v.hex() for v in values)}, "
                      f"expected {s.hex()} {c.hex()}")
    names = {"0": "direct", "1": "fast", "2": "accurate 256", "3": "accurate 512", "4": "accurate 1024"}
    summary = ", ".join(f"{names.get(k, k)} {v}" for k, v in sorted(paths.items()))
    largest = ", ".join(f"{name} 2^{float(mpmath.log(e, 2)):.2f}" if e else f"{name} 0" for name, e in worst.items())
    accurate = ", ".join(f"{32 * words} bits {float(e):.2f} units (bounds up to {b}, error/bound at most {float(q):.3f})"
                         for words, (e, b, q) in sorted(worst_accurate.items()))
    print(f"{evaluation}, seed {seed}: {count} arguments, {wrong} wrong; values by path: {summary}; "
          f"largest relative errors: {largest}; accurate levels, largest errors: {accurate}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
