#!/usr/bin/env python3
"""Checks slerp(q, r, t) against the exact spherical interpolation from
mpmath, on a fresh random sample of unit quaternions (random pairs,
identical, opposite, nearly identical and nearly opposite from 2^-10 down to
2^-62 apart, axis-aligned) and t in [0, 1] (uniform, 0, 1, 1/2, tiny, near
1), in units of u = 2^-53:

    each component within 8u of the exact slerp of q / |q| and r / |r|
    along the shorter arc (r negated where the double dot product
    ((q.w*r.w + q.x*r.x) + q.y*r.y) + q.z*r.z is negative), and within
    7.6u + e, e the larger of ||q| - 1| and ||r| - 1| (slerp's stated
    first-order bound); t = 0 gives q and t = 1 gives r (or -r) to the bit

    check_slerp.py [--emulator PROGRAM]... PROBE [COUNT] [SEED]

The probe runs under the given emulator (qemu-user, wine) when the build is
for another machine. Prints the largest error in units of u; the sample
changes from run to run (seeded from the clock unless SEED is given), and a
failure prints the seed.
"""
import math
import random
import sys

import mpmath

import probe_run

mpmath.mp.prec = 300
U = mpmath.mpf(2) ** -53


def normalized(v):
    n = math.sqrt(((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]) + v[3] * v[3])
    return [c / n for c in v]


def random_unit(rng):
    if rng.random() < 0.1:  # a coordinate axis or a diagonal
        v = [rng.choice((-1.0, 0.0, 1.0)) for _ in range(4)]
        if not any(v):
            v[rng.randrange(4)] = 1.0
        return normalized(v)
    return normalized([rng.gauss(0, 1) for _ in range(4)])


def pair(rng):
    q = random_unit(rng)
    kind = rng.randrange(6)
    if kind == 0:
        return q, random_unit(rng)
    if kind == 1:  # identical or opposite
        return q, list(q) if rng.random() < 0.5 else [-c for c in q]
    size = 2.0 ** -rng.uniform(10, 62)
    r = normalized([c + rng.gauss(0, size) for c in q])
    if kind >= 4:  # nearly opposite
        r = [-c for c in r]
    return q, r


def parameter(rng):
    kind = rng.randrange(8)
    if kind == 0:
        return rng.choice((0.0, 1.0, 0.5))
    if kind == 1:
        return 2.0 ** -rng.uniform(1, 80)
    if kind == 2:
        return 1.0 - 2.0 ** -rng.uniform(1, 53)
    return rng.random()


def exact_slerp(q, r, t):
    d = ((q[0] * r[0] + q[1] * r[1]) + q[2] * r[2]) + q[3] * r[3]  # the library's order
    sign = -1 if d < 0 else 1
    qm = [mpmath.mpf(c) for c in q]
    rm = [sign * mpmath.mpf(c) for c in r]
    nq = mpmath.sqrt(sum(c * c for c in qm))
    nr = mpmath.sqrt(sum(c * c for c in rm))
    qm = [c / nq for c in qm]
    rm = [c / nr for c in rm]
    t = mpmath.mpf(t)
    apart = mpmath.sqrt(sum((rm[i] - qm[i]) ** 2 for i in range(4)))
    together = mpmath.sqrt(sum((rm[i] + qm[i]) ** 2 for i in range(4)))
    angle = 2 * mpmath.atan2(apart, together)
    if angle == 0:
        exact = qm
    else:
        f = mpmath.sin((1 - t) * angle) / mpmath.sin(angle)
        g = mpmath.sin(t * angle) / mpmath.sin(angle)
        exact = [f * qm[i] + g * rm[i] for i in range(4)]
    e = max(abs(nq - 1), abs(nr - 1)) / U
    return exact, e, [float(sign * c) for c in r]


def main():
    emulator, probe, count, seed = probe_run.arguments(1000)
    rng = random.Random(seed)
    rows = []
    for _ in range(count):
        q, r = pair(rng)
        rows.append(q + r + [parameter(rng)])
    lines = probe_run.run(emulator + [probe], rows)
    worst = 0
    worst_over = -100
    failures = 0
    for row, got in zip(rows, lines):
        q, r, t = row[:4], row[4:8], row[8]
        exact, e, turned = exact_slerp(q, r, t)
        error = max(abs(got[i] - exact[i]) for i in range(4)) / U
        worst = max(worst, error)
        worst_over = max(worst_over, error - e)
        problem = None
        if not error <= 8:
            problem = f"{float(error):.2f}u"
        elif not error <= 7.6 + e:
            problem = f"{float(error):.2f}u over 7.6u + e = {float(7.6 + e):.2f}u"
        elif t == 0.0 and [x.hex() for x in got] != [x.hex() for x in q]:
            problem = "t = 0 is not q"
        elif t == 1.0 and [x.hex() for x in got] != [x.hex() for x in turned]:
            problem = "t = 1 is not r or -r"
        if problem:
            failures += 1
            if failures <= 10:
                print(f"slerp: {problem} for {' '.join(x.hex() for x in row)}: {line}")
    print(f"slerp: largest error {float(worst):.2f}u (limit 8u), largest error - e {float(worst_over):.2f}u "
          f"(limit 7.6u)")
    if len(lines) < len(rows) or failures:
        print(f"FAILED with seed {seed}: {failures} errors over the limits")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
