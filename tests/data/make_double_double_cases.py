#!/usr/bin/env python3
"""Writes double_double_cases.inc: pairs of doubles with their rounded
product and sum and the exact error of each (a * b - product, a + b - sum),
for the double-double building blocks (src/double_double.h).

The pairs: random significands at exponents from -400 to 400 and both
signs, significands full of ones (whose products carry most), operands that
differ by many orders of magnitude (sums where the smaller loses every bit,
or all but a few), and cancellations. Python's float operations are IEEE
double, correctly rounded; the errors are computed exactly with fractions
and are doubles.

    python3 tests/data/make_double_double_cases.py > tests/data/double_double_cases.inc
"""
import random
from fractions import Fraction


def cases():
    rng = random.Random(2027)
    for _ in range(48):
        a = rng.uniform(1, 2) * 2.0 ** rng.randint(-400, 400) * rng.choice((1, -1))
        b = rng.uniform(1, 2) * 2.0 ** rng.randint(-400, 400) * rng.choice((1, -1))
        yield a, b
    ones = 2.0 - 2.0 ** -52
    yield ones, ones
    yield ones, -ones * 2.0 ** 100
    yield 1.0 + 2.0 ** -52, 1.0 - 2.0 ** -53
    yield float.fromhex("0x1.fffffffffffffp+995"), float.fromhex("0x1.0000000000001p-3")
    for _ in range(16):
        a = rng.uniform(1, 2) * 2.0 ** rng.randint(-30, 30)
        b = rng.uniform(1, 2) * 2.0 ** (rng.randint(-60, 60)) * rng.choice((1, -1))
        yield a, b
    for _ in range(8):
        a = rng.uniform(1, 2)
        yield a, -(a + rng.randint(1, 1 << 20) * 2.0 ** -52)


def main():
    print("// Made by make_double_double_cases.py: a, b, a * b rounded, its exact error,")
    print("// a + b rounded, its exact error.")
    for a, b in cases():
        product = a * b
        product_error = float(Fraction(a) * Fraction(b) - Fraction(product))
        total = a + b
        sum_error = float(Fraction(a) + Fraction(b) - Fraction(total))
        assert Fraction(product_error) == Fraction(a) * Fraction(b) - Fraction(product)
        assert Fraction(sum_error) == Fraction(a) + Fraction(b) - Fraction(total)
        print("{%s}," % ", ".join(x.hex() for x in (a, b, product, product_error, total, sum_error)))


if __name__ == "__main__":
    main()
