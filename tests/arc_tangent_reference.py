"""Correctly rounded arctangents from mpmath, for the checks and the
generator of tests/data/arc_tangent_cases.inc: the precision doubles until
the value's error interval rounds to one double (subnormals and zeros
included, through exact fractions), so that even a result within 2^-3000
of a rounding midpoint is decided."""
import math
from fractions import Fraction

import mpmath

def to_fraction(value):
    """The mpf value exactly (a Fraction's float() is correctly rounded,
    ties to even, subnormals included)."""
    sign, man, exp, _ = value._mpf_
    if man == 0:
        return Fraction(0)
    f = Fraction(int(man)) * (Fraction(2) ** exp)
    return -f if sign else f


def special(y, x):
    """The special values, or None for finite nonzero y and x."""
    pi = math.pi  # the nearest double to pi, as Python's constant is
    neg_y = math.copysign(1.0, y) < 0
    neg_x = math.copysign(1.0, x) < 0

    def signed(v):
        return -v if neg_y else v

    if math.isnan(y) or math.isnan(x):
        return float("nan")
    if math.isinf(y):
        if math.isinf(x):
            return signed(float(3 * mpmath.pi / 4) if neg_x else float(mpmath.pi / 4))
        return signed(float(mpmath.pi / 2))
    if math.isinf(x) or y == 0:
        return signed(pi if neg_x else 0.0)
    if x == 0:
        return signed(float(mpmath.pi / 2))
    return None


def atan2_rounded(y, x):
    """The correctly rounded atan2(y, x) for any doubles."""
    s = special(y, x)
    if s is not None:
        return s
    prec = 160
    while True:
        with mpmath.workprec(prec):
            v = mpmath.atan2(mpmath.mpf(y), mpmath.mpf(x))
            exact = to_fraction(v)
        err = abs(exact) * Fraction(1, 2 ** (prec - 10))
        lo = float(exact - err)
        hi = float(exact + err)
        if lo == hi and (lo != 0 or math.copysign(1, lo) == math.copysign(1, hi)):
            r = lo
            if r == 0:
                r = math.copysign(0.0, y)
            return r
        prec *= 2
        if prec > 40000:
            raise RuntimeError(f"undecided atan2({y!r}, {x!r})")


def atan2_exact(y, x, prec=400):
    """atan2 as a Fraction to about prec bits."""
    with mpmath.workprec(prec):
        return to_fraction(mpmath.atan2(mpmath.mpf(y), mpmath.mpf(x)))


def _rounded(function, x):
    prec = 160
    while True:
        with mpmath.workprec(prec):
            exact = to_fraction(function(mpmath.mpf(x)))
        err = abs(exact) * Fraction(1, 2 ** (prec - 10))
        lo = float(exact - err)
        hi = float(exact + err)
        if lo == hi:
            return lo
        prec *= 2
        if prec > 40000:
            raise RuntimeError(f"undecided at {x!r}")


def asin_rounded(x):
    """The correctly rounded asin(x): NaN outside [-1, 1], the sign of zero kept."""
    if math.isnan(x) or abs(x) > 1:
        return float("nan")
    if x == 0:
        return x
    return _rounded(mpmath.asin, x)


def acos_rounded(x):
    """The correctly rounded acos(x): NaN outside [-1, 1]; acos(1) = +0."""
    if math.isnan(x) or abs(x) > 1:
        return float("nan")
    if x == 1:
        return 0.0
    return _rounded(mpmath.acos, x)
