#!/usr/bin/env python3
"""Writes tests/data/arc_sine_cases.inc: arguments with their correctly
rounded arcSine and arcCosine, computed with mpmath (Debian python3-mpmath)
at a precision raised until the rounding is decided
(tests/arc_tangent_reference.py).

    python3 tests/data/make_arc_sine_cases.py > tests/data/arc_sine_cases.inc

Each row is {x, asin x, acos x, hard asin, hard acos, |asin x| hi, lo, acos
x hi, lo} in hex-float literals, under a comment naming its group, the last
four the exact values as double-doubles (within 2^-105; 0 outside (-1, 1)),
against which the tests hold the fast path's approximations to their bound; a hard flag is 1 where the value lies
within 2^-71 (relative) of a rounding midpoint, which the fast path with its
stated bound must hand on (as for tests/data/arc_tangent_cases.inc).

Hard arguments: for arcSine, small x near the roots of asin x - x =
(j + 1/2) ulp(x) (the error of the rounded root shrinks by x^2 / 2); for
arcCosine, x = cos M rounded for rounding midpoints M near pi/2 (|x| small,
so its rounding error is far below the ulp of M). The searches are
seeded, so the file is reproducible.
"""
import math
import os
import random
import sys
from fractions import Fraction

import mpmath

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from arc_tangent_reference import acos_rounded, asin_rounded, to_fraction  # noqa: E402


def midpoint_distance(function, x):
    with mpmath.workprec(600):
        v = abs(to_fraction(function(mpmath.mpf(x))))
    if v == 0 or v < Fraction(2) ** -1022:
        return Fraction(1)
    e = math.frexp(float(v))[1] - 1
    while Fraction(2) ** e > v:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    ulp = Fraction(2) ** (e - 52)
    scaled = v / ulp
    return abs(scaled - math.floor(scaled) - Fraction(1, 2)) * ulp / v


def hard_sine(rng, count):
    xs = []
    while len(xs) < count:
        e = rng.randint(-26, -12)
        ulp = mpmath.mpf(2) ** (e - 52)
        hi = mpmath.mpf(2) ** (e + 1)
        jmax = int((mpmath.asin(hi) - hi) / ulp - 1)
        if jmax < 0:
            continue
        j = rng.randint(0, jmax)
        target = (j + mpmath.mpf(0.5)) * ulp
        with mpmath.workprec(300):
            x = mpmath.findroot(lambda v: mpmath.asin(v) - v - target, (6 * target) ** (mpmath.mpf(1) / 3))
        xd = float(x)
        if 2.0 ** e <= xd < 2.0 ** (e + 1):
            xs.append(xd if rng.random() < 0.5 else -xd)
    return xs


def hard_cosine(rng, count):
    xs = []
    while len(xs) < count:
        d = math.ldexp(rng.uniform(1, 2), rng.randint(-50, -22))
        v = math.pi / 2 + rng.choice((-1, 1)) * d
        e = math.frexp(v)[1] - 1
        ulp = Fraction(2) ** (e - 52)
        m = (math.floor(Fraction(v) / ulp) + Fraction(1, 2)) * ulp
        with mpmath.workprec(300):
            xs.append(float(mpmath.cos(mpmath.mpf(m.numerator) / m.denominator)))
    return xs


# The fast path's Taylor bands (tools/generate_inverse_trigonometry_tables.py,
# SINE_BANDS): the grid 1 / steps, the first and last j, the top |x|.
TAYLOR_BANDS = [(512, 0, 362, 0.7071067811865476), (1024, 724, 870, 870.5 / 1024), (2048, 1741, 1890, 1890.5 / 2048),
                (4096, 3781, 3940, 3940.5 / 4096)]
ROOT_ROWS = 11  # the rows in z, k = 0 .. 10: (1 - |x|) / 2 < (1 - 3940.5 / 4096) / 2


def every_row():
    """One |x| inside each row of the fast path, x and -x: a fault in any
    row's coefficients or in arcCosine's bases moves that row's results."""
    rng = random.Random(512)
    magnitudes = []
    below = 0.0
    for steps, first, last, top in TAYLOR_BANDS:
        magnitudes += [rng.uniform(max((j - 0.5) / steps, below), min((j + 0.5) / steps, top))
                       for j in range(first, last + 1)]
        below = top
    top = TAYLOR_BANDS[-1][3]
    magnitudes += [1 - 2 * rng.uniform(max(k - 0.5, 2.0 ** -20) / 512, (k + 0.5) / 512) for k in range(ROOT_ROWS - 1)]
    magnitudes += [1 - 2 * rng.uniform((ROOT_ROWS - 1.5) / 512, (1 - top) / 2 - 2.0 ** -20)]  # the last row in z
    return [s * v for v in magnitudes for s in (1, -1)]


def band_edges():
    """The bands' tops and their neighbours, and the ties between rows at
    each band's ends and middle (|d| at half the band's grid), both signs."""
    xs = []
    for steps, first, last, top in TAYLOR_BANDS:
        for j in sorted({max(first, 1) - 1 if first else 0, first, (first + last) // 2, last - 1}):
            xs.append((j + 0.5) / steps)
        xs.append(top)
    out = []
    for v in xs:
        out += [v, math.nextafter(v, 0), math.nextafter(v, 1)]
    return [s * t for t in out for s in (1, -1)]


def main():
    rng = random.Random(3737)
    inf = float("inf")
    groups = [
        ("special values and the edges of the direct cases",
         [0.0, -0.0, 1.0, -1.0, float("nan"), inf, -inf, 1.0000000000000002, -1.0000000000000002, 2.0, -1e300,
          5e-324, -5e-324, 2.0 ** -1022, 2.0 ** -27, 2.0 ** -26, -2.0 ** -26, 1.9999999999999998 * 2.0 ** -27,
          2.0 ** -60, -2.0 ** -60, 2.0 ** -30, 2.0 ** -31]),
        ("next to +-1 and to 1/sqrt 2 (where the octant changes), and 1/2",
         [1 - 2.0 ** -53, -(1 - 2.0 ** -53), 1 - 2.0 ** -52, 1 - 3 * 2.0 ** -53, 1 - 2.0 ** -40, -(1 - 2.0 ** -27),
          1 - 2.0 ** -26, 0.7071067811865475, 0.7071067811865476, -0.7071067811865475, -0.7071067811865476,
          0.5, -0.5, 0.8660254037844386, 0.49999999999999994,
          float.fromhex("0x1.ffffffc053d32p-1")]),  # 1 - x^2 near 2^-26: its double-double needs renormalizing
        ("arcSine: small x with asin x - x near a midpoint", hard_sine(rng, 50)),
        ("arcCosine: x = cos M rounded, M a midpoint near pi/2", hard_cosine(rng, 50)),
        ("random: uniform in [-1, 1], log-uniform magnitudes, near +-1",
         [rng.uniform(-1, 1) for _ in range(80)]
         + [rng.choice((-1, 1)) * math.ldexp(rng.uniform(1, 2), rng.randint(-60, -1)) for _ in range(40)]
         + [rng.choice((-1, 1)) * (1 - math.ldexp(rng.uniform(1, 2), rng.randint(-53, -2))) for _ in range(40)]),
        ("the rows' ties and their neighbours: |x| = (j + 1/2) / 512 for the Taylor rows of asin, and (1 - |x|) / 2"
         " = (k + 1/2) / 512 for the rows in z (|d| and |dz| at 2^-10, the first and last rows), both signs",
         [s * t for s in (1, -1)
          for v in [(j + 0.5) / 512 for j in (0, 1, 180, 361)] + [1 - (2 * k + 1) / 512 for k in (0, 1, 5, 9)]
          for t in (v, math.nextafter(v, 0), math.nextafter(v, 1))]),
        ("the Taylor bands' edges: each band's top (1/sqrt 2, 870.5 / 1024, 1890.5 / 2048, 3940.5 / 4096) and the ties (j + 1/2)"
         " / steps at its first, middle and last rows, with their neighbours, both signs", band_edges()),
        ("every row in both signs: |x| at random in each Taylor row of asin (|x - j / steps| <= 1 / (2 steps), in"
         " its band) and in each row in z ((1 - |x|) / 2 within 2^-10 of k / 512, above the last band)", every_row()),
    ]

    def literal(v):
        if math.isnan(v):
            return "kNaN"
        if math.isinf(v):
            return "kInf" if v > 0 else "-kInf"
        return v.hex()

    bound = Fraction(1, 2 ** 71)
    print("// Generated by tests/data/make_arc_sine_cases.py with mpmath; do not edit.")
    print("// {x, asin x, acos x, hard asin, hard acos, |asin x| = hi + lo, acos x = hi + lo}:")
    print("// correctly rounded to nearest; a hard flag is 1 where the value lies within")
    print("// 2^-71 (relative) of a midpoint; the double-doubles within 2^-105.")
    for name, xs in groups:
        print(f"// {name}")
        for x in xs:
            inside = not math.isnan(x) and abs(x) < 1
            hs = 1 if inside and abs(x) >= 2.0 ** -26 and midpoint_distance(mpmath.asin, x) < bound else 0
            hc = 1 if inside and x != 0 and midpoint_distance(mpmath.acos, x) < bound else 0
            dd = []
            for function in (mpmath.asin, mpmath.acos):
                hi = lo = 0.0
                if inside:
                    with mpmath.workprec(400):
                        exact = abs(to_fraction(function(mpmath.mpf(x))))
                    hi = float(exact)
                    lo = float(exact - Fraction(hi))
                dd += [hi.hex(), lo.hex()]
            print(f"{{{literal(x)}, {literal(asin_rounded(x))}, {literal(acos_rounded(x))}, {hs}, {hc}, "
                  f"{', '.join(dd)}}},")


if __name__ == "__main__":
    main()
