#!/usr/bin/env python3
"""Writes square_root_cases.inc: vectors whose length a twice-rounded square
root gets wrong.

A square root computed in the x87 unit is rounded first to a 64-bit
significand and then to double. When the exact root lies just beside the
midpoint of two doubles, the first rounding lands on the midpoint and the
second goes to the even neighbour, which may be the wrong one: about one
argument in 2,000. The search draws squared lengths s at several scales,
keeps those where the two roundings disagree, and makes a vector
(x, y, 0) (in some order and signs) whose (x*x + y*y) + z*z is s in double
arithmetic: x has 26 significant bits, so that x*x is exact, and y supplies
the rest. Each line holds x, y, z, the correctly rounded length and the three
true quotients, as C hexadecimal floats.

Python's float operations are IEEE double, correctly rounded; the roots are
computed exactly in integers.

    python3 tests/data/make_square_root_cases.py > tests/data/square_root_cases.inc
"""
import math
import random


def round_to_bits(n, inexact, p):
    """n > 0 an integer (inexact: a nonzero remainder lies below it),
    rounded to p significant bits, ties to even: (significand, shift)."""
    shift = n.bit_length() - p
    if shift <= 0:
        return n, 0
    q, r = n >> shift, n & ((1 << shift) - 1)
    half = 1 << (shift - 1)
    if r > half or (r == half and (inexact or q & 1)):
        q += 1
    return q, shift


def rounded_root(s, precisions):
    """sqrt(s) for a positive double s, rounded to each precision in turn."""
    m, d = s.as_integer_ratio()
    e = -(d.bit_length() - 1)  # s = m * 2^e
    k = 200 + (e % 2)  # so that e - 2k is even and the root has 200 bits
    n = m << (2 * k)
    if e % 2:
        n <<= 1
        e -= 1
    root = math.isqrt(n)
    inexact = root * root != n
    shift = 0
    for p in precisions:
        root, more = round_to_bits(root, inexact, p)
        shift += more
        inexact = False
    return math.ldexp(root, shift + e // 2 - k)


def vector_for(s, rng):
    root = math.sqrt(s)
    mantissa, exponent = math.frexp(root)
    x = math.ldexp(math.floor(math.ldexp(mantissa, 26)), exponent - 26)
    y = math.sqrt(s - x * x)
    for step in range(200):
        for candidate in (y * (1 + step * 2**-40), y * (1 - step * 2**-40)):
            if (x * x + candidate * candidate) + 0.0 * 0.0 == s:
                components = [rng.choice((1, -1)) * x, rng.choice((1, -1)) * candidate, 0.0]
                order = rng.choice(((0, 1, 2), (0, 2, 1), (2, 0, 1)))
                return [components[i] for i in order]
    return None


def main():
    rng = random.Random(20261215)
    scales = [-600, -300, -100, -20, 0, 0, 3, 40, 200, 500]
    # First the vector that showed the fault: its length is 0x4ec0000000000001.
    known = [2.2085588309729804e+71, 5.7001949947329254e+63, 0.0]
    found = [known + [rounded_root((known[0] * known[0] + known[1] * known[1]) + 0.0, [53])]]
    found[0] += [c / found[0][3] for c in known]
    while len(found) < 25:
        s = math.ldexp(1 + rng.random() * 3, scales[len(found) % len(scales)])
        length = rounded_root(s, [53])
        if length == rounded_root(s, [64, 53]):
            continue
        v = vector_for(s, rng)
        if v is None or (v[0] * v[0] + v[1] * v[1]) + v[2] * v[2] != s:
            continue
        found.append(v + [length] + [c / length for c in v])
    print("// Made by make_square_root_cases.py: x, y, z, length, x / length, y / length,")
    print("// z / length; the x87's twice-rounded root of each squared length is wrong.")
    for row in found:
        print("{%s}," % ", ".join(float.hex(value) for value in row))


if __name__ == "__main__":
    main()
