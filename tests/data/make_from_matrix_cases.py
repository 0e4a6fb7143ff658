#!/usr/bin/env python3
"""Writes from_matrix_cases.inc: 3x3 blocks and the quaternion that
Quaternion::fromMatrix documents for each (quaternion.h: Shepperd's method,
the largest of trace, b00, b11, b22, the first of equals, picks the
formula; each operation rounded; w >= 0 last).

The blocks need not be rotations: with unrelated elements every sum,
difference and index of the formulas shows in the result, and so does a
branch taken for the wrong one of two equal candidates. Kept: blocks whose
chosen square root has a positive argument. They are random blocks with
elements in [-1, 1]; blocks with ties between the candidates (trace = b00,
b00 = b11, b11 = b22, b00 = b22, all equal); and half turns, whose w is
+0 or comes out -0 from a difference: neither is below zero, so neither is
negated.

Python's float operations are IEEE double, correctly rounded, and so is
math.sqrt.

    python3 tests/data/make_from_matrix_cases.py > tests/data/from_matrix_cases.inc
"""
import math
import random


def from_matrix(b, regrouped=False):
    """The documented quaternion; with regrouped, the one whose trace and
    square-root arguments add their last two terms first instead (None
    where a square root's argument is not positive)."""
    trace = (b[0][0] + b[1][1]) + b[2][2]
    if regrouped:
        trace = b[0][0] + (b[1][1] + b[2][2])
    if not (b[0][0] > trace) and not (b[1][1] > trace) and not (b[2][2] > trace):
        s = 1.0 + trace
        if s <= 0:
            return None
        r = math.sqrt(s)
        d = r + r
        q = [r * 0.5, (b[2][1] - b[1][2]) / d, (b[0][2] - b[2][0]) / d, (b[1][0] - b[0][1]) / d]
    elif not (b[1][1] > b[0][0]) and not (b[2][2] > b[0][0]):
        s = ((1.0 + b[0][0]) - b[1][1]) - b[2][2] if not regrouped else (1.0 + b[0][0]) - (b[1][1] + b[2][2])
        if s <= 0:
            return None
        r = math.sqrt(s)
        d = r + r
        q = [(b[2][1] - b[1][2]) / d, r * 0.5, (b[0][1] + b[1][0]) / d, (b[0][2] + b[2][0]) / d]
    elif not (b[2][2] > b[1][1]):
        s = ((1.0 - b[0][0]) + b[1][1]) - b[2][2] if not regrouped else (1.0 - b[0][0]) + (b[1][1] - b[2][2])
        if s <= 0:
            return None
        r = math.sqrt(s)
        d = r + r
        q = [(b[0][2] - b[2][0]) / d, (b[0][1] + b[1][0]) / d, r * 0.5, (b[1][2] + b[2][1]) / d]
    else:
        s = ((1.0 - b[0][0]) - b[1][1]) + b[2][2] if not regrouped else (1.0 - b[0][0]) - (b[1][1] - b[2][2])
        if s <= 0:
            return None
        r = math.sqrt(s)
        d = r + r
        q = [(b[1][0] - b[0][1]) / d, (b[0][2] + b[2][0]) / d, (b[1][2] + b[2][1]) / d, r * 0.5]
    if q[0] < 0.0:
        q = [-v for v in q]
    return q


def blocks():
    rng = random.Random(2027)
    element = lambda: rng.uniform(-1, 1)
    for _ in range(40):
        yield [[element() for _ in range(3)] for _ in range(3)]
    # Blocks whose elements differ in magnitude, kept where adding the last
    # two terms of the trace or of the square root's argument first would
    # change the quaternion: eight for each of the four formulas.
    found = [0, 0, 0, 0]
    while min(found) < 8:
        b = [[element() * 2.0 ** -rng.randint(0, 8) for _ in range(3)] for _ in range(3)]
        q = from_matrix(b)
        if q is None or q == from_matrix(b, regrouped=True):
            continue
        k = max(range(4), key=lambda i: abs(q[i]))  # the component from the diagonal
        if found[k] < 8:
            found[k] += 1
            yield b
    # Ties: the first of equals, in the order trace, b00, b11, b22.
    for _ in range(4):
        b = [[element() for _ in range(3)] for _ in range(3)]
        a = rng.uniform(0.25, 1)
        b[0][0], b[1][1], b[2][2] = a, 0.5, -0.5  # trace = b00
        yield [row[:] for row in b]
        b[0][0], b[1][1], b[2][2] = a, a, -0.75  # b00 = b11 > trace
        yield [row[:] for row in b]
        b[0][0], b[1][1], b[2][2] = -0.75, a, a  # b11 = b22 > trace
        yield [row[:] for row in b]
        b[0][0], b[1][1], b[2][2] = a, -0.75, a  # b00 = b22 > trace
        yield [row[:] for row in b]
        b[0][0], b[1][1], b[2][2] = 0.0, 0.0, 0.0  # all four equal
        yield [row[:] for row in b]
    # Half turns: w = +0, and w = -0 from -0 - +0; both kept as they are.
    yield [[1.0, 0.0, 0.0], [0.0, -1.0, 0.0], [0.0, 0.0, -1.0]]
    yield [[-1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, -1.0]]
    yield [[-1.0, 0.0, 0.0], [0.0, -1.0, 0.0], [0.0, 0.0, 1.0]]
    yield [[1.0, -0.0, 0.0], [-0.0, -1.0, 0.0], [0.0, -0.0, -1.0]]
    yield [[-1.0, 0.0, 0.25], [0.0, 1.0, -0.0], [0.25, -0.0, -1.0]]
    yield [[-1.0, -0.0, 0.0], [0.0, -1.0, 0.0], [-0.0, 0.0, 1.0]]


def main():
    print("// Made by make_from_matrix_cases.py: b00 b01 b02, b10 b11 b12, b20 b21 b22,")
    print("// then w, x, y, z as Quaternion::fromMatrix documents them.")
    for b in blocks():
        q = from_matrix(b)
        if q is None:
            continue
        values = [v for row in b for v in row] + q
        print("{%s}," % ", ".join(v.hex() for v in values))


if __name__ == "__main__":
    main()
