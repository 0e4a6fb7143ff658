#!/usr/bin/env python3
"""Writes tests/data/arc_tangent_cases.inc: pairs (y, x) with the correctly
rounded arcTangent2(y, x), computed with mpmath (Debian python3-mpmath),
an implementation independent of the library's, at a precision raised until
the rounding is decided (tests/arc_tangent_reference.py).

    python3 tests/data/make_arc_tangent_cases.py > tests/data/arc_tangent_cases.inc

Each row is {y, x, atan2(y, x), hard, hi, lo} in hex-float literals, under a
comment naming its group, with hi + lo the exact |atan2(y, x)| as a
double-double (within 2^-105 relatively; 0 for the special values), against
which the tests hold the fast path's approximation to its bound; arcTangent(y) is arcTangent2(y, 1) (the rows with x = 1).
hard is 1 where the exact value lies within 2^-71 (relative) of a rounding
midpoint: the fast paths' rounding test, with its bound of 2^-69 and an
approximation within 2^-69.56 (each fast path's bound is at least that
tight), must hand such a pair on (it declines whenever the distance is below
(2^-69 - 2^-69.56) |v|, about 2^-70.6 |v|),
and the first accurate level settle it. A rounding test with a looser
bound accepts some of them.

Hard pairs come from continued fractions: for a midpoint M between two
doubles, the convergents p/q of tan M with p, q below 2^53 give atan(p/q)
within about 2^-106 of M, in every octant by swapping and signs; with p, q
below 2^36 to 2^38, within about 2^-72 to 2^-76, the distances at which
only a correct rounding test's bound declines. For
arcTangent alone (x = 1), x near tan M for midpoints M where 1 + x^2 is
large (|x| above 2^10: the error of x shrinks by x^2), and x near the roots
of x - atan x = (j + 1/2) ulp(x) for small x. The searches are seeded, so
the file is reproducible.
"""
import math
import os
import random
import sys
from fractions import Fraction

import mpmath

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from arc_tangent_reference import atan2_exact, atan2_rounded  # noqa: E402

mpmath.mp.prec = 400


def midpoint_distance(y, x):
    """Relative distance of atan2(y, x) from the nearest rounding midpoint
    (normal results; subnormal and zero results count as far)."""
    v = abs(atan2_exact(y, x, 800))
    if v < Fraction(2) ** -1022:
        return Fraction(1)
    e = math.floor(math.log2(float(v)))
    if Fraction(2) ** e > v:
        e -= 1
    elif Fraction(2) ** (e + 1) <= v:
        e += 1
    ulp = Fraction(2) ** (e - 52)
    scaled = v / ulp
    frac = scaled - math.floor(scaled)
    return abs(frac - Fraction(1, 2)) * ulp / v


def convergents(value, limit):
    """Convergents p/q of the Fraction value with p, q below limit."""
    a = value
    p0, q0, p1, q1 = 0, 1, 1, 0
    out = []
    for _ in range(200):
        whole = math.floor(a)
        p0, q0, p1, q1 = p1, q1, whole * p1 + p0, whole * q1 + q0
        if p1 >= limit or q1 >= limit:
            break
        out.append((p1, q1))
        if a == whole:
            break
        a = 1 / (a - whole)
    return out


def to_fraction(v):
    sign, man, exp, _ = v._mpf_
    f = Fraction(int(man)) * Fraction(2) ** exp
    return -f if sign else f


def random_midpoint(rng, low, high):
    """A rounding midpoint between two doubles in [low, high)."""
    v = rng.uniform(low, high)
    e = math.frexp(v)[1] - 1
    ulp = Fraction(2) ** (e - 52)
    k = math.floor(Fraction(v) / ulp)
    return (k + Fraction(1, 2)) * ulp


def hard_atan2(rng, count, limit_bits=(53,)):
    pairs = []
    while len(pairs) < count:
        quadrant = len(pairs) % 4
        # angles in (0, pi): quadrants (0, pi/4), (pi/4, pi/2), (pi/2, 3pi/4), (3pi/4, pi)
        low, high = [(2.0 ** -rng.uniform(0.5, 40), 0.78), (0.79, 1.57), (1.58, 2.35), (2.36, 3.14)][quadrant]
        if quadrant == 0:
            low = high = None
            m = random_midpoint(rng, 2.0 ** -rng.uniform(1, 40), 0.78)
        else:
            m = random_midpoint(rng, low, high)
        with mpmath.workprec(400):
            t = to_fraction(mpmath.tan(mpmath.mpf(m.numerator) / m.denominator))
        negative_x = t < 0
        t = abs(t)
        cs = convergents(t, 2 ** rng.choice(limit_bits))
        if not cs:
            continue
        p, q = cs[-1]
        y, x = float(p), float(q)
        if negative_x:
            x = -x
        scale = rng.randint(-60, 60)
        y, x = math.ldexp(y, scale), math.ldexp(x, scale)
        if rng.random() < 0.5:
            y = -y
        pairs.append((y, x))
    return pairs


def hard_atan(rng, count):
    xs = []
    # Large |x|: x = tan M rounded, M a midpoint near pi/2.
    while len(xs) < count // 2:
        m = random_midpoint(rng, 1.5707963, 1.5707963267948966)
        e = rng.uniform(12, 60)
        m = random_midpoint(rng, math.pi / 2 - 2.0 ** -e * 1.5, math.pi / 2 - 2.0 ** -e)
        with mpmath.workprec(400):
            x = float(mpmath.tan(mpmath.mpf(m.numerator) / m.denominator))
        xs.append(x if rng.random() < 0.5 else -x)
    # Small x: x - atan x = (j + 1/2) ulp(x).
    while len(xs) < count:
        e = rng.randint(-27, -18)
        ulp = mpmath.mpf(2) ** (e - 52)
        lo, hi = mpmath.mpf(2) ** e, mpmath.mpf(2) ** (e + 1)
        jmax = int((hi - mpmath.atan(hi)) / ulp - 1)
        if jmax < 0:
            continue
        j = rng.randint(0, jmax)
        target = (j + mpmath.mpf(0.5)) * ulp
        x = mpmath.findroot(lambda v: v - mpmath.atan(v) - target, (3 * target) ** (mpmath.mpf(1) / 3))
        xd = float(x)
        if not (2.0 ** e <= xd < 2.0 ** (e + 1)):
            continue
        xs.append(xd if rng.random() < 0.5 else -xd)
    return xs


def main():
    rng = random.Random(37)
    inf = float("inf")
    nan = float("nan")
    groups = []
    special_values = []
    for y in (0.0, -0.0):
        for x in (0.0, -0.0, 1.0, -1.0, 5e-324, -5e-324, inf, -inf, nan):
            special_values.append((y, x))
    for y in (1.0, -1.0, 5e-324, -1e300):
        for x in (0.0, -0.0, inf, -inf, nan):
            special_values.append((y, x))
    largest = 1.7976931348623157e308
    for y in (inf, -inf):
        for x in (0.0, -0.0, 1.0, -1.0, 1e308, largest, -largest, inf, -inf, nan):
            special_values.append((y, x))
    for x in (inf, -inf):
        special_values += [(largest, x), (-largest, x)]
    special_values.append((nan, nan))
    special_values.append((nan, 1.0))
    groups.append(("special values", special_values))

    tiny = [
        (3 * 2.0 ** -1074, 2.0),  # q exactly a midpoint: rounds down, below it
        (-3 * 2.0 ** -1074, 2.0),
        (5 * 2.0 ** -1074, 1.0),  # q exactly a double
        (2.0 ** -1074, 2.0),  # q = 2^-1075: just below the midpoint of 0 and 2^-1074
        (2.0 ** -1074, 1.5),
        (2.0 ** -1074, 1.9999999999999998),
        (2.0 ** -1074, 1e308),
        (1e-300, 1e300),
        (-1e-300, 1e300),
        (2.2250738585072014e-308, 1.0000000000000002),  # just below the smallest normal number
        (2.2250738585072014e-308, 1.0),
        (math.ldexp(1.0, -1022) * 1.5, 3.0),
        (1.0, 2.0 ** 63), (1.0, 2.0 ** 64), (1.0, 2.0 ** 62), (1.0, 2.0 ** 65) , (1.5, 2.0 ** 64),
        (-1.9999999999999998, 2.0 ** 64), (1.0, 1.9999999999999998 * 2.0 ** 63),
        (1.0, -2.0 ** 64), (2.0 ** 64, 1.0), (2.0 ** 64, -1.0), (-2.0 ** 90, -1.0), (1.0, -2.0 ** 90),
        (5e-324, -1e308), (-5e-324, -1e308), (1e308, 5e-324), (1e308, -5e-324),
        (5e-324, 5e-324), (-5e-324, -5e-324), (5e-324, 1e-323), (1.7976931348623157e308, 1.7976931348623157e308),
        (-1.7976931348623157e308, 1.7976931348623157e308), (1.7976931348623157e308, -8.98846567431158e307),
        (2.0 ** -1022, 2.0 ** -1023), (2.0 ** -1001, 2.0 ** -1000), (2.0 ** -999, 2.0 ** -1000),
        (1.0, 1.0), (-1.0, -1.0), (1.0, -1.0), (1.0000000000000002, 1.0), (1.0, 1.0000000000000002),
    ]
    groups.append(("tiny and huge quotients, subnormal results, the largest and smallest doubles, the diagonals",
                   tiny))

    axes = []
    for e in (-80, -79, -66, -64, -63, -62, -40, -27, -26, -9, -8, -7):
        for sy in (1.0, -1.0):
            for sx in (1.0, -1.0):
                axes.append((sy * 1.2345 * 2.0 ** e, sx * 1.0))
                axes.append((sy * 1.0, sx * 1.2345 * 2.0 ** e))
    groups.append(("every quadrant and axis, at the thresholds of the paths", axes))

    steps = []
    for i in (1, 2, 63, 64, 127, 128, 255, 256):
        for d in (-2.0 ** -53, 0.0, 2.0 ** -53):
            c = (i - 0.5) / 256 + d
            steps.append((c, 1.0))
            steps.append((-c, -1.0))
    groups.append(("around the fast table's rounding points (i - 1/2) / 256", steps))

    points = []
    for e in (-9, -8, -5, -1, 0, 1, 3):
        for k in (0, 1, 127, 255):
            for d in (-1, 0, 1):
                y = math.ldexp(1 + (k + 0.5) / 256, e)
                y = y + d * math.ldexp(1.0, e - 52)
                points.append((y, 1.0))
                points.append((-y, 1.0))
    for y in map(float.fromhex, ("0x1.fffffffffffffp-10", "0x1.f8p-10", "0x1.fffffffffffffp+3", "0x1.ff9p+3")):
        points += [(y, 1.0), (-y, 1.0)]
    groups.append(("arcTangent's own table: around its rounding points 2^e (1 + (k + 1/2) / 256), below 2^-9 "
                   "and below 16", points))

    groups.append(("atan2: continued fractions of tan M, M a rounding midpoint, every octant",
                   hard_atan2(rng, 160)))
    groups.append(("atan2: the same with p, q below 2^36 to 2^38",
                   hard_atan2(rng, 120, (36, 37, 38))))
    groups.append(("atan: x near tan M (large) and x - atan x near a midpoint (small)",
                   [(x, 1.0) for x in hard_atan(rng, 60)]))

    randoms = []
    for _ in range(120):
        randoms.append((rng.uniform(-100, 100), rng.uniform(-100, 100)))
    for _ in range(60):
        randoms.append((rng.uniform(-10, 10), 1.0))
    for _ in range(60):
        ey, ex = rng.uniform(-1074, 1023), rng.uniform(-1074, 1023)
        randoms.append((rng.choice((-1, 1)) * math.ldexp(rng.uniform(1, 2), math.floor(ey)),
                        rng.choice((-1, 1)) * math.ldexp(rng.uniform(1, 2), math.floor(ex))))
    groups.append(("random: [-100, 100]^2, [-10, 10] over 1, the whole range", randoms))

    def literal(v):
        if math.isnan(v):
            return "kNaN"
        if math.isinf(v):
            return "kInf" if v > 0 else "-kInf"
        return v.hex()

    print("// Generated by tests/data/make_arc_tangent_cases.py with mpmath; do not edit.")
    print("// {y, x, atan2(y, x) correctly rounded to nearest, hard, hi, lo}: hard is 1")
    print("// where the value lies within 2^-71 (relative) of a rounding midpoint;")
    print("// hi + lo is |atan2(y, x)| within 2^-105 (0 for the special values).")
    bound = Fraction(1, 2 ** 71)
    for name, pairs in groups:
        print(f"// {name}")
        for y, x in pairs:
            r = atan2_rounded(y, x)
            finite = all(not (math.isnan(v) or math.isinf(v)) and v != 0 for v in (y, x))
            hard = 1 if finite and midpoint_distance(y, x) < bound else 0
            hi = lo = 0.0
            if finite:
                exact = abs(atan2_exact(y, x, 400))
                hi = float(exact)
                lo = float(exact - Fraction(hi))
            print(f"{{{literal(y)}, {literal(x)}, {literal(r)}, {hard}, {hi.hex()}, {lo.hex()}}},")


if __name__ == "__main__":
    main()
