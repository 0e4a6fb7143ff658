#!/usr/bin/env python3
"""Checks Quaternion::fromTo and Quaternion::lookRotation against exact
values from mpmath, on a fresh random sample of directions (random,
parallel, antiparallel, a little off antiparallel, axis-aligned, huge, tiny
and subnormal), in units of u = 2^-53:

    fromTo(a, b)          |q| within 8u of 1; q a q* (the exact turn by the
                          quaternion as it is) within 32u of b / |b| per
                          component, for the exact unit a
    lookRotation(f, up)   the same for (0, 0, 1) against f / |f|, and for
                          (0, 1, 0) against the unit part of up perpendicular
                          to f where up is not within a sine of 2^-39 of
                          parallel to f (nearer, the result is fromTo's, and
                          only its forward axis is checked)

    check_directions.py [--emulator PROGRAM]... PROBE [COUNT] [SEED]

The probe runs under the given emulator (qemu-user, wine) when the build is
for another machine. Prints the largest error of each in units of u; the
sample changes from run to run (seeded from the clock unless SEED is
given), and a failure prints the seed.
"""
import random
import sys

import mpmath

import probe_run

mpmath.mp.prec = 400
U = mpmath.mpf(2) ** -53


def unit(v):
    v = [mpmath.mpf(c) for c in v]
    n = mpmath.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def turn(q, v):
    """q (0, v) q*, exactly, for q as it is (not normalized)."""
    w, x, y, z = (mpmath.mpf(c) for c in q)
    a = [x, y, z]
    # q v q* = (w^2 - a.a) v + 2 (a.v) a + 2 w (a x v)
    av = sum(a[i] * v[i] for i in range(3))
    cr = [a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]]
    k = w * w - (x * x + y * y + z * z)
    return [k * v[i] + 2 * av * a[i] + 2 * w * cr[i] for i in range(3)]


def norm_error(q):
    return abs(mpmath.sqrt(sum(mpmath.mpf(c) ** 2 for c in q)) - 1) / U


def distance(p, r):
    return max(abs(p[i] - r[i]) for i in range(3)) / U


def perturbed(rng, v, size):
    return [c + rng.uniform(-size, size) for c in v]


def direction(rng):
    kind = rng.randrange(4)
    if kind == 0:  # axis-aligned, or on a diagonal
        return [rng.choice((-1.0, 0.0, 1.0)) for _ in range(3)] if rng.random() < 0.5 else \
            [rng.choice((-1.0, 1.0)) * (i == rng.randrange(3)) for i in range(3)]
    scale = 2.0 ** rng.choice((-1074, -1060, -1000, -500, 0, 0, 0, 0, 500, 1000, 1020))
    return [rng.gauss(0, 1) * scale for _ in range(3)]


def pair(rng):
    a = direction(rng)
    while not any(a):
        a = direction(rng)
    kind = rng.randrange(6)
    if kind == 0:
        return a, direction(rng)
    if kind == 1:  # parallel or antiparallel, up to a power of two
        k = rng.choice((-1.0, 1.0)) * 2.0 ** rng.randrange(-40, 41)
        return a, [c * k for c in a]
    if kind == 2:  # antiparallel, scaled by a double that rounds
        k = -rng.uniform(0.1, 10)
        return a, [c * k for c in a]
    # a little off parallel or antiparallel: from one degree to 2^-60
    size = max(abs(c) for c in a) * 2.0 ** -rng.uniform(6, 60)
    sign = -1.0 if kind < 5 else 1.0
    return a, perturbed(rng, [sign * c for c in a], size)


def main():
    emulator, probe, count, seed = probe_run.arguments(1000)
    rng = random.Random(seed)
    rows = []
    while len(rows) < count:
        a, b = pair(rng)
        if all(abs(c) < float("inf") for c in a + b):
            rows.append(a + b)
    lines = probe_run.run(emulator + [probe], rows)
    worst = {"fromTo norm": 0, "fromTo turn": 0, "lookRotation norm": 0, "lookRotation forward": 0,
             "lookRotation up": 0}
    limits = {"fromTo norm": 8, "fromTo turn": 32, "lookRotation norm": 8, "lookRotation forward": 32,
              "lookRotation up": 32}
    failures = 0
    ez = [mpmath.mpf(0), mpmath.mpf(0), mpmath.mpf(1)]
    ey = [mpmath.mpf(0), mpmath.mpf(1), mpmath.mpf(0)]
    for row, values in zip(rows, lines):
        q, look = values[:4], values[4:]
        a, b = row[:3], row[3:]
        errors = {}
        if any(b):
            errors["fromTo norm"] = norm_error(q)
            errors["fromTo turn"] = distance(turn(q, unit(a)), unit(b))
        f = unit(a)
        errors["lookRotation norm"] = norm_error(look)
        errors["lookRotation forward"] = distance(turn(look, ez), f)
        if any(b):
            up = [mpmath.mpf(c) for c in b]
            along = sum(up[i] * f[i] for i in range(3))
            perp = [up[i] - along * f[i] for i in range(3)]
            sine = mpmath.sqrt(sum(c * c for c in perp)) / mpmath.sqrt(sum(c * c for c in up))
            if sine > mpmath.mpf(2) ** -39:
                errors["lookRotation up"] = distance(turn(look, ey), unit(perp))
        for name, error in errors.items():
            worst[name] = max(worst[name], error)
            if error > limits[name]:
                failures += 1
                if failures <= 10:
                    print(f"{name}: {float(error):.2f}u for {' '.join(x.hex() for x in row)}")
    for name, error in worst.items():
        print(f"{name}: largest error {float(error):.2f}u (limit {limits[name]}u)")
    if len(lines) < len(rows) or failures:
        print(f"FAILED with seed {seed}: {failures} errors over the limits")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
