#!/usr/bin/env python3
"""Compares the library's sine and cosine with mpmath on a fresh random
sample, in each of its evaluations that this CPU runs (plain, and fused
where the library has it): every value must be the correctly rounded one,
bit for bit, and each approximation within its stated bound
(geometry/trigonometry/): the fast path's double-double values within a
relative 2^-67.5, its reduced argument within 2^-89.9 of the exact
remainder, the rotation's plain-double values within 2^-48.3.

    check_trigonometry.py PROBE [COUNT] [SEED]

Prints how often each path settled a value and the largest relative error
of each approximation. The sample changes from run to
run (seeded from the clock unless SEED is given); a failure prints the seed.
"""
import random
import struct
import subprocess
import sys
import time

import mpmath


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


def bits(v):
    return struct.pack("<d", v)


BOUNDS = {"fast": mpmath.mpf(2) ** -67.5, "reduction": mpmath.mpf(2) ** -89.9, "quick": mpmath.mpf(2) ** -48.3}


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
    xs = sample(random.Random(seed), count)
    evaluations = subprocess.run([probe, "--list"], capture_output=True, text=True, check=True).stdout.split()
    # The exact values once, for every evaluation.
    exact = []
    for x in xs:
        exponent = mpmath.mpf(x).man_exp[1] + 53 if x != 0 else 0
        with mpmath.workprec(max(200, exponent + 200)):
            exact.append((+mpmath.sin(mpmath.mpf(x)), +mpmath.cos(mpmath.mpf(x))))
    failed = 0
    for evaluation in evaluations:
        failed += check(probe, evaluation, seed, xs, exact)
    return 1 if failed else 0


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
        expected = [s, c, s, c]
        if any(bits(a) != bits(e) for a, e in zip(values, expected)):
            wrong += 1
            if wrong <= 10:
                print(f"{evaluation} {x.hex()}: got {' '.join(v.hex() for v in values)}, "
                      f"expected {s.hex()} {c.hex()}")
    names = {"0": "direct", "1": "fast", "2": "accurate 256", "3": "accurate 512", "4": "accurate 1024"}
    summary = ", ".join(f"{names.get(k, k)} {v}" for k, v in sorted(paths.items()))
    largest = ", ".join(f"{name} 2^{float(mpmath.log(e, 2)):.2f}" if e else f"{name} 0" for name, e in worst.items())
    print(f"{evaluation}, seed {seed}: {count} arguments, {wrong} wrong; values by path: {summary}; "
          f"largest relative errors: {largest}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
