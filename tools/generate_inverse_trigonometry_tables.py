#!/usr/bin/env python3
"""Writes src/inverse_trigonometry/tables.h: the constants of the library's
arctangent (src/inverse_trigonometry/) and the arcsine's Taylor rows,
computed with mpmath at far more precision than they carry; with
--arc-sine-root, the arcsine's rows in z = (1 - |x|) / 2 and the
arccosine's bases pi/2 -+ asin c for the Taylor rows' points c
(src/inverse_trigonometry/arc_sine_tables.h).

    python3 tools/generate_inverse_trigonometry_tables.py > src/inverse_trigonometry/tables.h
    python3 tools/generate_inverse_trigonometry_tables.py --arc-sine-root > src/inverse_trigonometry/arc_sine_tables.h

and, with the argument arc-tangent, src/inverse_trigonometry/arc_tangent_tables.h:
the Taylor rows of the arctangent's fast paths.

    python3 tools/generate_inverse_trigonometry_tables.py arc-tangent > src/inverse_trigonometry/arc_tangent_tables.h
"""
import struct
import sys

import mpmath

mpmath.mp.prec = 4000

ACCURATE_STEPS = 64  # the accurate path's table: atan(i / 64), i = 0 .. 64
ACCURATE_WORDS = 33  # the widest accurate level uses 32 words of fraction
# The arcsine's Taylor rows, in bands of finer grids toward 1: band b holds
# the points c = j / steps for first <= j <= last, for the |x| up to its
# top, where |d| = ||x| - c| <= 1 / (2 steps). The first band's top is K,
# the double nearest 1/sqrt 2 (above it); each other top is (last + 1/2) /
# steps with last even, so that the tie there rounds to the last row, and
# the next band's first point is 2 last + 1 on the grid twice as fine. The
# tops are the highest such points where every row's bound, arcCosine's
# relative to acos(c + 1 / (2 steps)) (taylor_row_totals), stays within
# 2^-69.5: the ratio |d| / (1 - c) sets both the truncation and |tail| /
# acos x, so the grids halve as 1 - c does.
SINE_BANDS = [(512, 0, 362), (1024, 724, 870), (2048, 1741, 1890), (4096, 3781, 3940)]
SINE_SPLIT = float.fromhex("0x1.6a09e667f3bcdp-1")  # K


def sine_band_top(band):
    steps, _, last = SINE_BANDS[band]
    return SINE_SPLIT if band == 0 else (last + 0.5) / steps


def sine_rows():
    """(steps, j) for every Taylor row of asin, in the tables' order."""
    return [(steps, j) for steps, first, last in SINE_BANDS for j in range(first, last + 1)]


SINE_ROWS = len(sine_rows())


def fraction_words(value, count):
    """The first count 32-bit words of value's bits after the binary point
    (value in [0, 1)), truncated."""
    scaled = int(mpmath.floor(value * mpmath.mpf(2) ** (32 * count)))
    return [(scaled >> (32 * (count - 1 - n))) & 0xFFFFFFFF for n in range(count)]


def double_double(value):
    hi = float(value)  # mpmath rounds to nearest
    lo = float(value - mpmath.mpf(hi))
    return hi, lo


U = mpmath.mpf(2) ** -53
TAYLOR_DEGREE = 8  # the Taylor rows: asin(c + d) to d^8, F(z0 + dz) to dz^7 (ROOT_DEGREE)
TAYLOR_RADIUS = mpmath.mpf(2) ** -10  # |dz| <= 2^-10 on the rows in z


def stored_row(coefficients):
    """A Taylor row as the tables store it: the first two coefficients as
    double-doubles (hi + lo), the rest as their nearest doubles."""
    return list(double_double(coefficients[0])) + list(double_double(coefficients[1])) + [
        float(a) for a in coefficients[2:]]


def row_text(values):
    return "    {" + ", ".join(v.hex() for v in values) + "},"


def open_header(add, guard, includes=()):
    """The include guard, the includes and the namespaces of a generated header."""
    add(f"#ifndef {guard}")
    add(f"#define {guard}")
    add("")
    for include in includes:
        add(f"#include {include}")
        add("")
    add("namespace geometry {")
    add("namespace inverse_trigonometry {")
    add("namespace tables {")
    add("")
    add("// clang-format off")


def close_header(add, guard):
    add("// clang-format on")
    add("")
    add("}  // namespace tables")
    add("}  // namespace inverse_trigonometry")
    add("}  // namespace geometry")
    add("")
    add(f"#endif  // {guard}")


def arc_sine_taylor(c, degree):
    """The Taylor coefficients of asin at c: A_0 = asin c, A_k = g_(k-1) / k,
    g the coefficients of 1 / sqrt(1 - x^2) at c, from (1 - x^2) g' = x g:
    g_(n+1) = ((2n + 1) c g_n + n g_(n-1)) / ((1 - c^2) (n + 1))."""
    w = 1 - c * c
    g = [1 / mpmath.sqrt(w)]
    previous = mpmath.mpf(0)
    for n in range(degree):
        following = ((2 * n + 1) * c * g[n] + n * previous) / (w * (n + 1))
        previous = g[n]
        g.append(following)
    return [mpmath.asin(c)] + [g[k - 1] / k for k in range(1, degree + 1)]


class Bound:
    """A majorant of an exact intermediate value (with |d| at its largest)
    and a bound on the computed value's distance from it, each operation
    rounding with a relative error of at most u (the plain order: the fused
    one rounds fewer times, so its error is at most this)."""

    def __init__(self, magnitude, error):
        self.magnitude = magnitude
        self.error = error

    def __mul__(self, other):
        error = self.error * other.magnitude + other.error * self.magnitude + self.error * other.error
        computed = (self.magnitude + self.error) * (other.magnitude + other.error)
        return Bound(self.magnitude * other.magnitude, error + U * computed)

    def __add__(self, other):
        error = self.error + other.error
        computed = self.magnitude + other.magnitude + error
        return Bound(self.magnitude + other.magnitude, error + U * computed)


def estrin_tail(coefficients, stored, r):
    """The tail of a row evaluated as fast_path.h does it for the arcsine's
    Taylor rows and the rows in z (coefficients C_0 .. C_n exact, n = 8 or
    7, stored = C0h, C0l, C1h, C1l, C2 .. Cn as doubles), at |d| = r: tail
    = d2 q + (C1l d + e), p + e = C1h d exactly, q in Estrin's order ((C2 +
    d C3) + d2 (C4 + d C5)) + d4 ((C6 + d C7) + d2 C8), without the d2 C8
    for n = 7. Returns the tail as a Bound (its error: the stored
    coefficients' and every rounding of the plain order) and the head C0 -
    C0h - C0l, both absolute."""
    assert all(a >= 0 for a in coefficients)
    c2, c3, c4, c5, c6, c7, *c8 = [Bound(abs(a), abs(mpmath.mpf(s) - a)) for a, s in zip(coefficients[2:], stored[4:])]
    d = Bound(r, 0)
    d2 = d * d
    d4 = d2 * d2
    high = c6 + d * c7
    if c8:
        high = high + d2 * c8[0]
    q = ((c2 + d * c3) + d2 * (c4 + d * c5)) + d4 * high
    c1h = mpmath.mpf(stored[2])
    c1l = mpmath.mpf(stored[3])
    product_low = Bound(abs(c1l), 0) * d + Bound(U * c1h * r, 0)  # C1l d + e, |e| <= u |C1h d|
    product_low.error += abs(coefficients[1] - c1h - c1l) * r
    head = abs(coefficients[0] - mpmath.mpf(stored[0]) - mpmath.mpf(stored[1]))
    return d2 * q + product_low, head


def taylor_row_bounds(steps, j, coefficients, stored):
    """For row j of the grid 1 / steps (coefficients A_0 .. A_8 exact, stored
    = A0h, A0l, A1h, A1l, A2 .. A8 as doubles), |d| <= r = 1 / (2 steps): a
    bound on the distance of A0 + p + tail from asin(c + d), p + e = A1h d
    exactly and tail = d2 q + (A1l d + e) as fast_path.h evaluates it (the
    truncation after d^8, the stored coefficients' errors and the roundings;
    not A0's own, returned apart as head), and the majorant of |tail|, all
    absolute. Row 0's are polynomials in |d| with nonnegative coefficients
    and no constant term (A0 = 0, A1 = 1, e = 0), so that their ratio to
    |d| <= V grows with |d|: taken at |d| = r, they bound it."""
    c = mpmath.mpf(j) / steps
    r = 1 / mpmath.mpf(2 * steps)
    tail, head = estrin_tail(coefficients, stored, r)
    # |A_k| <= (1 - c)^(1 - k) / sqrt(1 - c^2) (majorize the series of
    # (1 - x)^(-1/2) and (1 + x)^(-1/2) at c), so the terms after d^8 sum to
    # at most (1 - c) rho^9 / (sqrt(1 - c^2) (1 - rho)), rho = |d| / (1 - c).
    rho = r / (1 - c)
    truncation = (1 - c) * rho ** (TAYLOR_DEGREE + 1) / (mpmath.sqrt(1 - c * c) * (1 - rho))
    a1h = mpmath.mpf(stored[2])
    assert abs(a1h) * r * (1 + U) < min(mpmath.mpf(stored[0]) if j else 1, mpmath.acos(c))  # the Fast2Sums
    return tail.error + truncation, head, tail.magnitude


def taylor_row_totals(steps, j, coefficients, stored):
    """Row j's bounds relative to the result, as fast_path.h (taylorArcSine)
    states them: (the distance of A0h + A0l + p + tail from V, |tail|) over
    the least V = asin(c - r) on the row (|d| = r on row 0), and the
    distance of hi + lo from the result for arcSine and for arcCosine,
    whose least result is acos(c + r) (x > 0; pi/2 + V for x < 0 is larger).
    hi + lo adds to the series' error lo's two roundings, below 2 u |tail| +
    4 u^2 of the result (|r1| and |Bl| at most u of it), and arcSine the
    head A0 - A0h - A0l, arcCosine the base's 2^-106 B instead, B = acos c
    or pi/2 + asin c."""
    c = mpmath.mpf(j) / steps
    r = 1 / mpmath.mpf(2 * steps)
    series, head, tail = taylor_row_bounds(steps, j, coefficients, stored)
    sine_least = r if j == 0 else mpmath.asin(c - r)
    cosine_least = mpmath.acos(min(c + r, mpmath.mpf(1)))
    rounding = 2 * U * tail
    sine = (series + head + rounding) / sine_least + 4 * U * U
    cosine = (series + rounding + mpmath.mpf(2) ** -106 * mpmath.acos(c)) / cosine_least + 4 * U * U
    return (series + head) / sine_least, tail / sine_least, sine, cosine


ARC_TANGENT_STEPS = 256  # the arctangent's Taylor rows: c = j / 256 for j = 0 .. 256 (q <= 1)
ARC_TANGENT_ROWS = 257
ARC_TANGENT_RADIUS = mpmath.mpf(2) ** -9  # |d| = |qh - c| <= 2^-9


def arc_tangent_taylor(c, degree):
    """The Taylor coefficients of atan at c: A_0 = atan c and, from
    atan'(x) = 1 / (1 + x^2) = (1 / (x - i) - 1 / (x + i)) / (2 i),
    A_(n+1) = (-1)^n ((c - i)^-(n+1) - (c + i)^-(n+1)) / (2 i (n + 1))."""
    i = mpmath.mpc(0, 1)
    out = [mpmath.atan(c)]
    for n in range(degree):
        g = (-1) ** n * ((c - i) ** -(n + 1) - (c + i) ** -(n + 1)) / (2 * i)
        out.append(mpmath.re(g) / (n + 1))
    return out


def arc_tangent_row_bounds(j, coefficients, stored, based):
    """For row j of the arctangent's rows, a bound on the relative distance of
    hi + lo = r0 + tail, as fast_path.h (seriesAndStep) evaluates it, from
    V = B + sigma atan(q), q = qh + delta with qh = c + d (d exact, |d| <=
    2^-9) and |delta| <= u q, ql within 3 u |delta| of delta; and the
    majorant of |tail| / V. based False: B = 0, V = atan q; True: B = pi/2 or
    pi (magnitudes taken at pi, V at least pi/2 - atan(c + 2^-9)). Each
    operation rounds with a relative error of at most u (the plain order; the
    fused one rounds fewer times, so its error is at most this). Row 0
    unbased is relative to |d| = 2^-9: every term is a polynomial in |d| and
    |delta| <= u (1 + u) |d| with nonnegative coefficients and no constant
    term, so its ratio to |d| grows with |d|, and atan q >= (1 - u) |d|
    atan(2^-9) / 2^-9."""
    c = mpmath.mpf(j) / ARC_TANGENT_STEPS
    r = ARC_TANGENT_RADIUS
    s = [mpmath.mpf(v) for v in stored]
    a = [None, None] + [Bound(abs(x), abs(y - x)) for x, y in zip(coefficients[2:], s[4:])]
    d = Bound(r, 0)
    d2 = d * d
    # Q = (A2 + d A3) + d2 ((A4 + d A5) + d2 ((A6 + d A7) + d2 A8))
    q = (a[2] + d * a[3]) + d2 * ((a[4] + d * a[5]) + d2 * ((a[6] + d * a[7]) + d2 * a[8]))
    a0h, a0l, a1h, a1l = abs(s[0]), abs(s[1]), s[2], s[3]
    # atan(qh) = sum A_k d^k; |A_k| <= (1 + c^2)^(-k/2) / k (the coefficients
    # of 1 / (x -+ i) at c have modulus |c - i|^-(n+1)), so the terms after
    # d^8 sum to at most rho^9 / (9 (1 - rho)), rho = r / sqrt(1 + c^2).
    rho = r / mpmath.sqrt(1 + c * c)
    truncation = rho ** (TAYLOR_DEGREE + 1) / ((TAYLOR_DEGREE + 1) * (1 - rho))
    head = abs(coefficients[0] - s[0] - s[1])
    # A1l d + e, |e| <= u |A1h d|, with A1's own error.
    product_low = Bound(abs(a1l), 0) * d + Bound(U * a1h * r, 0)
    product_low.error += abs(coefficients[1] - a1h - a1l) * r
    # atan q = atan qh + delta atan'(qh) + E2, |E2| <= delta^2 / 3 (|atan''| / 2
    # <= 0.33); delta atan'(qh) as ql A1h + (ql d) (2 A2), for atan'(qh) = sum
    # k A_k d^(k-1): 2 A2 (exact, twice the stored A2) stands for 2 A2 + 3 A3
    # d, off by at most 3 |A3| |d|, and the terms from k = 4 on are below
    # rho^3 / ((1 - rho) sqrt(1 + c^2)), times |ql| <= (1 + 3 u) delta.
    q_largest = min(c + r, mpmath.mpf(1)) * (1 + 2 * U)
    delta = U * q_largest
    slope_d = Bound(2 * abs(coefficients[2]), 2 * abs(s[4] - coefficients[2]) + 3 * abs(coefficients[3]) * r)
    ql = Bound(delta, 3 * U * delta)
    correction = ql * Bound(abs(a1h), abs(coefficients[1] - a1h)) + (ql * d) * slope_d
    correction.error += (1 + 3 * U) * delta * rho ** 3 / ((1 - rho) * mpmath.sqrt(1 + c * c))
    correction.error += delta ** 2 / 3
    low = product_low + correction
    p = a1h * r
    if based:
        magnitude = mpmath.pi
        t0 = magnitude + a0h
        # (t1 + Bl) + A0l: |t1| <= u |t0|, |Bl| <= u B, B - Bh - Bl within 2^-107 B
        base = Bound(U * t0, 0) + (Bound(U * magnitude, mpmath.mpf(2) ** -107 * magnitude) + Bound(a0l, 0))
        smallest = mpmath.pi / 2 - mpmath.atan(q_largest)
        r0_smallest = mpmath.pi / 4
    else:
        t0 = a0h
        base = Bound(a0l, 0)  # t1 = Bl = 0
        smallest = mpmath.atan(r) * (1 - 2 * U) if j == 0 else mpmath.atan((c - r) * (1 - 2 * U))
        r0_smallest = smallest / 2
        assert j == 0 or a0h >= p  # Fast2Sum(t0, p)
    # fma(d2, Q, (A1l d + e + correction) + (r1 + base)), |r1| <= u |r0|
    tail = d2 * q + (low + (Bound(U * (t0 + p), 0) + base))
    assert tail.magnitude < r0_smallest * mpmath.mpf(2) ** -10  # Fast2Sum(r0, tail)
    return (tail.error + truncation + head) / smallest, tail.magnitude / smallest


def arc_tangent_tables():
    """src/inverse_trigonometry/arc_tangent_tables.h: the Taylor rows of the
    arctangent's fast paths."""
    out = []
    add = out.append
    add("// Generated by tools/generate_inverse_trigonometry_tables.py arc-tangent with mpmath; do not edit.")
    add("// The Taylor rows of the arctangent's fast paths (src/inverse_trigonometry/fast_path.h).")
    add("// Internal: not installed.")
    open_header(add, "GEOMETRY_INVERSE_TRIGONOMETRY_ARC_TANGENT_TABLES_H")
    rows = []
    worst = {}
    for j in range(ARC_TANGENT_ROWS):
        coefficients = arc_tangent_taylor(mpmath.mpf(j) / ARC_TANGENT_STEPS, TAYLOR_DEGREE)
        stored = stored_row(coefficients)
        for based in (False, True):
            key = "first" if j == 1 and not based else "based" if based else "unbased"
            error, tail = arc_tangent_row_bounds(j, coefficients, stored, based)
            previous = worst.get(key, (mpmath.mpf(0), mpmath.mpf(0)))
            worst[key] = (max(previous[0], error), max(previous[1], tail))
        rows.append(row_text(stored + [2 * stored[4]]))  # 2 A2: exact, a power of two times A2

    def log2(v):
        return f"2^{float(mpmath.log(v, 2)):.2f}"

    add(f"// Row j for c = j / {ARC_TANGENT_STEPS} (j = 0 .. {ARC_TANGENT_ROWS - 1}): atan(c + d) = A0 + A1 d + ... + A8 d^8")
    add("// + R, with A0 = atan c and A1 = 1 / (1 + c^2) as hi + lo (each the nearest double,")
    add("// then the nearest double to the rest) and A2 .. A8 the nearest doubles, and 2 A2")
    add("// (exact): {A0h, A0l, A1h, A1l, A2, .., A8, 2 A2}, twelve doubles, a row's index")
    add("// times 96 bytes. Over |d| <= 2^-9, with q = c + d + delta, |delta| <= u q,")
    add("// the generator's bound (arc_tangent_row_bounds: the truncation, the stored")
    add("// coefficients, delta's terms and the plain order's roundings up to hi + lo) on")
    add("// the relative distance from B + sigma atan q is, with |tail| below the second")
    add(f"// figure: {log2(worst['unbased'][0])} and {log2(worst['unbased'][1])} for B = 0 on rows other than 1; "
        f"{log2(worst['first'][0])} and {log2(worst['first'][1])}")
    add(f"// for B = 0 on row 1; {log2(worst['based'][0])} and {log2(worst['based'][1])} for B = pi/2 or pi.")
    add(f"constexpr double kArcTangentTaylor[{ARC_TANGENT_ROWS}][{TAYLOR_DEGREE + 4}] = {{")
    out.extend(rows)
    add("};")
    close_header(add, "GEOMETRY_INVERSE_TRIGONOMETRY_ARC_TANGENT_TABLES_H")
    print("\n".join(out))


ROOT_STEPS = 512  # the arcsine's rows in z: z0 = k / 512, z = (1 - |x|) / 2 < (1 - top) / 2
ROOT_ROWS = int((1 - sine_band_top(len(SINE_BANDS) - 1)) / 2 * ROOT_STEPS + 0.5) + 1
ROOT_DEGREE = 7  # F(z0 + dz) to dz^7, |dz| <= 2^-10


def root_series(z0, degree):
    """The Taylor coefficients at z0 of F(z) = asin(sqrt z) / sqrt z = sum
    c_n z^n, c_n = binomial(2n, n) / (4^n (2n + 1)): F_k = sum over n >= k
    of c_n binomial(n, k) z0^(n - k). For z0 <= 0.147 the terms after n =
    400 are below 2^-1000 of the first (c_n binomial(n, k) <= 2^n)."""
    with mpmath.workprec(600):
        z0 = mpmath.mpf(z0)
        c = [mpmath.mpf(1)]
        for n in range(1, 401):
            c.append(c[-1] * mpmath.mpf((2 * n - 1) * (2 * n - 1)) / (2 * n * (2 * n + 1)))
        return [mpmath.fsum(c[n] * mpmath.binomial(n, k) * z0 ** (n - k) for n in range(k, 401))
                for k in range(degree + 1)]


def root_row_bounds(k, coefficients, stored):
    """For row k of the rows in z (coefficients F_0 .. F_7 exact, stored =
    F0h, F0l, F1h, F1l, F2 .. F7 as doubles): a bound on the distance of
    F0h + F0l + p + tail from F(z0 + dz), p + e = F1h dz exactly and tail =
    d2 q + (F1l dz + e), q = ((F2 + dz F3) + d2 (F4 + dz F5)) + d4 (F6 + dz
    F7), as fast_path.h (rootArcSine) evaluates it (the truncation after
    dz^7, the stored coefficients' errors and the plain order's roundings),
    and the majorant of |tail|, both relative to F >= 1."""
    z0 = mpmath.mpf(k) / ROOT_STEPS
    r = TAYLOR_RADIUS
    tail, head = estrin_tail(coefficients, stored, r)
    # The c_n are at most 1, so F_k <= sum binomial(n, k) z0^(n - k) = (1 -
    # z0)^(-k - 1), and the terms after dz^7 sum to at most rho^8 / ((1 - z0)
    # (1 - rho)), rho = |dz| / (1 - z0).
    rho = r / (1 - z0)
    truncation = rho ** (ROOT_DEGREE + 1) / ((1 - z0) * (1 - rho))
    return tail.error + truncation + head, tail.magnitude


def arc_sine_root_header():
    out = []
    add = out.append
    add("// Generated by tools/generate_inverse_trigonometry_tables.py --arc-sine-root with mpmath; do not edit.")
    add("// The arcsine's rows above its Taylor rows (src/inverse_trigonometry/fast_path.h, rootArcSine)")
    add("// and the arcCosine's bases on them (taylorArcSine).")
    add("// Internal: not installed.")
    open_header(add, "GEOMETRY_INVERSE_TRIGONOMETRY_ARC_SINE_TABLES_H")
    add(f"// Row k for z0 = k / {ROOT_STEPS} (k = 0 .. {ROOT_ROWS - 1}): F(z0 + dz) = F0 + F1 dz + ... + F7 dz^7 + R,")
    add("// F(z) = asin(sqrt z) / sqrt z, with F0 and F1 as hi + lo (each the nearest double, then")
    add("// the nearest double to the rest) and F2 .. F7 the nearest doubles: {F0h, F0l, F1h, F1l,")
    add("// F2, .., F7}.")
    worst_error = mpmath.mpf(0)
    worst_tail = mpmath.mpf(0)
    rows = []
    for k in range(ROOT_ROWS):
        coefficients = root_series(mpmath.mpf(k) / ROOT_STEPS, ROOT_DEGREE)
        stored = stored_row(coefficients)
        error, tail = root_row_bounds(k, coefficients, stored)
        worst_error = max(worst_error, error)
        worst_tail = max(worst_tail, tail)
        rows.append(row_text(stored))
    add("// Over |dz| <= 2^-10, the generator's bound (root_row_bounds: the truncation, the stored")
    add("// coefficients and the plain order's roundings up to the tail) is")
    add(f"// 2^{float(mpmath.log(worst_error, 2)):.2f} of F at most, and |tail| <= 2^{float(mpmath.log(worst_tail, 2)):.2f} F.")
    add(f"constexpr double kArcSineRootRows[{ROOT_ROWS}][{ROOT_DEGREE + 3}] = {{")
    out.extend(rows)
    add("};")
    add("")
    add("// The arcCosine's bases on the Taylor rows (taylorArcSine), in kArcSineTaylor's order, for its")
    add("// points c: {pi/2 - asin c, pi/2 + asin c}, each as hi + lo (the nearest double, then the")
    add("// nearest double to the rest; relative error below 2^-106), the acos of c and of -c.")
    add(f"constexpr double kArcCosineBases[{SINE_ROWS}][4] = {{")
    for steps, j in sine_rows():
        a0 = mpmath.asin(mpmath.mpf(j) / steps)
        stored = list(double_double(mpmath.pi / 2 - a0)) + list(double_double(mpmath.pi / 2 + a0))
        add(row_text(stored))
    add("};")
    close_header(add, "GEOMETRY_INVERSE_TRIGONOMETRY_ARC_SINE_TABLES_H")
    print("\n".join(out))


def main():
    pi = mpmath.pi
    out = []
    add = out.append
    add("// Generated by tools/generate_inverse_trigonometry_tables.py with mpmath; do not edit.")
    add("// Constants of the arctangent (src/inverse_trigonometry/). Internal: not installed.")
    open_header(add, "GEOMETRY_INVERSE_TRIGONOMETRY_TABLES_H", ["<cstdint>"])
    add("// The nearest doubles to pi, pi/2, pi/4 and 3 pi/4 (the special values).")
    add(f"constexpr double kPi = {float(pi).hex()};")
    add(f"constexpr double kHalfPi = {float(pi / 2).hex()};")
    add(f"constexpr double kQuarterPi = {float(pi / 4).hex()};")
    add(f"constexpr double kThreeQuarterPi = {float(3 * pi / 4).hex()};")
    add("")
    add("// pi = kPi + kPiLow and pi/2 = kHalfPi + kHalfPiLow within 2^-107 relatively.")
    add(f"constexpr double kPiLow = {double_double(pi)[1].hex()};")
    add(f"constexpr double kHalfPiLow = {double_double(pi / 2)[1].hex()};")
    add("")
    add("// The fast path's series: atan t = t + t * z * (kSeries[0] + z * (kSeries[1]")
    add("// + z * kSeries[2])) + ..., z = t^2: -1/3, 1/5 and -1/7, each the nearest double.")
    add("constexpr double kSeries[3] = {" + ", ".join(float(mpmath.mpf(c)).hex() for c in
                                                  (mpmath.mpf(-1) / 3, mpmath.mpf(1) / 5, mpmath.mpf(-1) / 7)) + "};")
    add("")
    add("// The fast paths' table: row 0 is atan 0; row 1 + 256 (e + 9) + k holds")
    add("// atan(2^e (1 + k / 256)) for e = -9 .. 3 and k = 0 .. 255, and the last row")
    add("// atan 16; each as hi + lo (relative error below 2^-106).")
    rows = 13 * 256 + 2
    add(f"constexpr double kArcTangentPoints[{rows}][2] = {{")
    add("    {0x0.0p+0, 0x0.0p+0},")
    for r in range(rows - 1):
        hi, lo = double_double(mpmath.atan(mpmath.mpf(2) ** (r // 256 - 9) * (1 + mpmath.mpf(r % 256) / 256)))
        add(f"    {{{hi.hex()}, {lo.hex()}}},")
    add("};")
    add("")
    add("// The arcsine's Taylor rows, in bands: band b for the |x| up to kArcSineBandTops[b],")
    add("// with c = j / steps for first <= j <= last, in rows start + j - first:")
    start = 0
    for band, (steps, first, last) in enumerate(SINE_BANDS):
        add(f"// band {band}: steps {steps}, j = {first} .. {last}, rows {start} .. {start + last - first}, |d| <= 1 / {2 * steps}.")
        start += last - first + 1
    add("// Row: asin(c + d) = A0 + A1 d + ... + A8 d^8 + R, with A0 = asin c and A1 =")
    add("// 1 / sqrt(1 - c^2) as hi + lo (each the nearest double, then the nearest double")
    add("// to the rest) and A2 .. A8 the nearest doubles: {A0h, A0l, A1h, A1l, A2, .., A8}.")
    worst = [[mpmath.mpf(0)] * 4 for _ in SINE_BANDS]
    rows = []
    for steps, j in sine_rows():
        coefficients = arc_sine_taylor(mpmath.mpf(j) / steps, TAYLOR_DEGREE)
        stored = stored_row(coefficients)
        band = [b[0] for b in SINE_BANDS].index(steps)
        worst[band] = [max(w, v) for w, v in zip(worst[band], taylor_row_totals(steps, j, coefficients, stored))]
        assert max(worst[band][2:]) <= mpmath.mpf(2) ** -69.5  # the margin below the rounding test's 2^-69
        rows.append(row_text(stored))

    def log2(v):
        return f"2^{float(mpmath.log(v, 2)):.2f}"

    add("// The generator's bounds (taylor_row_totals: the truncation, the stored coefficients")
    add("// and the plain order's roundings), relative to the least result on each row: the")
    add("// distance of A0h + A0l + p + tail from V = asin(c + d), |tail| / V, and the distance")
    add("// of hi + lo from arcSine's and from arcCosine's result, by band:")
    for band, w in enumerate(worst):
        add(f"// band {band}: {', '.join(log2(v) for v in w)}.")
    add(f"constexpr double kArcSineTaylor[{SINE_ROWS}][{TAYLOR_DEGREE + 3}] = {{")
    out.extend(rows)
    add("};")
    add("")
    add("// The bands' tops: K, the double nearest 1/sqrt 2 (above it), then (last + 1/2) / steps.")
    add(f"constexpr double kArcSineBandTops[{len(SINE_BANDS)}] = {{"
        + ", ".join(sine_band_top(b).hex() for b in range(len(SINE_BANDS))) + "};")
    add("// The bands' origins: the row of |x| in band b is the bits of |x| + 1.5 2^52 / steps less")
    add("// its origin, the bits of 1.5 2^52 / steps plus first less start.")
    origins = []
    start = 0
    for steps, first, last in SINE_BANDS:
        shift = struct.unpack("<Q", struct.pack("<d", 1.5 * 2.0 ** 52 / steps))[0]
        origins.append(f"0x{shift + first - start:016x}U")
        start += last - first + 1
    add(f"constexpr std::uint64_t kArcSineBandOrigins[{len(SINE_BANDS)}] = {{" + ", ".join(origins) + "};")
    add("")
    add(f"// Row i: atan(i / {ACCURATE_STEPS}) in fixed point, word n holding bits 32n + 1 to")
    add("// 32n + 32 after the binary point (truncated; every value is below 1).")
    add(f"constexpr std::uint32_t kArcTangentFixed[{ACCURATE_STEPS + 1}][{ACCURATE_WORDS}] = {{")
    for i in range(ACCURATE_STEPS + 1):
        words = fraction_words(mpmath.atan(mpmath.mpf(i) / ACCURATE_STEPS), ACCURATE_WORDS)
        add("    {")
        for start in range(0, len(words), 6):
            add("        " + ", ".join(f"0x{w:08x}" for w in words[start:start + 6]) + ",")
        add("    },")
    add("};")
    close_header(add, "GEOMETRY_INVERSE_TRIGONOMETRY_TABLES_H")
    print("\n".join(out))


if __name__ == "__main__":
    if sys.argv[1:] == ["--arc-sine-root"]:
        arc_sine_root_header()
    elif sys.argv[1:] == ["arc-tangent"]:
        arc_tangent_tables()
    else:
        main()
