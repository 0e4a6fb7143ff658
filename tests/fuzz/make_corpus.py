#!/usr/bin/env python3
"""Writes the seed corpus of the fuzzing harnesses (tests/fuzz/corpus/).

Each input is a sequence of doubles, eight bytes each, least significant
byte first (tests/fuzz/harness.h). The seeds are the interesting values:
signed zeros, subnormals, the normal extremes, infinities, NaNs with
payloads of either sign, values whose products overflow or underflow or
keep low bits a fused operation would keep, and for the sine and cosine the
edges of each path and the hard cases of the committed tables. Inputs that a
fuzzer found wrong are kept beside them by hand (found-*), never rewritten
here.

Run from the project's root: python3 tests/fuzz/make_corpus.py
"""
import os
import re
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")

EXTREME_BITS = [
    0x0000000000000000,  # +0
    0x8000000000000000,  # -0
    0x0000000000000001,  # the smallest subnormal
    0x800C000000000000,  # a negative subnormal
    0x0010000000000000,  # the smallest normal
    0x7FEFFFFFFFFFFFFF,  # the largest finite
    0x7FF0000000000000,  # +inf
    0xFFF0000000000000,  # -inf
    0x7FF8000000000000,  # the quiet NaN
    0xFFF8000000000001,  # a negative quiet NaN with a payload
    0x7FF0000000000001,  # a signalling NaN
    0x7E37E43C8800759C,  # 1e300: squares overflow
    0x81D0000000000000,  # -2^-738: squares underflow
    0x3FF0000000000000,  # 1
    0x3FF0000004000000,  # 1 + 2^-30: products whose low bits a fused operation keeps
    0xBFF0000008000000,  # -(1 + 2^-29)
]


def from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


EXTREMES = [from_bits(b) for b in EXTREME_BITS]
ORDINARY = [0.5, -2.25, 3.0, 0.1, -7.75, 1e-3, 12.5, -0.3, 2.0, 100.0, -1e-5, 0.7071067811865476]


def write(harness, name, values):
    folder = os.path.join(ROOT, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        for value in values:
            if isinstance(value, int):
                out.write(struct.pack("<Q", value))
            else:
                out.write(struct.pack("<d", value))


def table_arguments(path, first_line, last_line, hard_only=False):
    """The first column of the lines [first_line, last_line) of a table."""
    values = []
    with open(path) as table:
        for number, line in enumerate(table, 1):
            if number < first_line or number >= last_line or not line.startswith("{"):
                continue
            if hard_only and not re.search(r", [12]},$", line.strip()):
                continue
            text = line[1:].split(",")[0].strip()
            if "k" in text:
                continue
            values.append(float.fromhex(text))
    return values


def main():
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    cases = os.path.join(data, "sine_cosine_cases.inc")
    references = os.path.join(data, "trigonometry_references.inc")

    mixed = [v for pair in zip(ORDINARY + ORDINARY, EXTREMES + EXTREMES[::-1]) for v in pair]
    # Kernels: 16 doubles (no tuples), 40 (four tuples), 44 (eight).
    write("kernels", "extreme-values", EXTREME_BITS)
    write("kernels", "mixed", mixed[:40])
    write("kernels", "ordinary", (ORDINARY * 4)[:44])
    # The mesh kernels' edges of range: face indices as small integers
    # (doubles 0 to 31), then eight vertices (doubles 32 to 63): faces with
    # edges just outside each end of the range where the unit normal takes
    # its cross product as it is, and one whose plain sum of squares lies
    # just below normalize's range and rounds otherwise once rescaled. 69
    # doubles: nine faces.
    faces = [0, 2, 3, 0, 4, 5, 0, 1, 6, 0, 1, 7, 1, 1, 1, 0, 3, 2, 0, 5, 4, 0, 6, 1, 7, 6, 5]
    mesh_vertices = [0.0, 0.0, 0.0, 1.0,
                     1.0, 0.0, 0.0, 1.0,
                     float.fromhex("0x1p520"), 0.0, 0.0, 1.0,
                     0.0, float.fromhex("0x1p-12"), float.fromhex("0x3p-1074"), 1.0,
                     float.fromhex("0x1p-101"), -0.0, 0.0, 1.0,
                     0.0, float.fromhex("0x1p-101"), float.fromhex("0x5p-1074"), 1.0,
                     0.0, float.fromhex("0x1.f06c145c33116p-499"), float.fromhex("0x1.0000000000001p-525"), 1.0,
                     1.0, 1.0, -0.0, 1.0]
    write("kernels", "mesh-ranges", faces + [0] * 5 + mesh_vertices + [0.5] * 5)
    # Inline: the operands from the special values alone, and mixed with ordinary values.
    write("inline", "extreme-values", EXTREME_BITS)
    write("inline", "mixed", mixed)
    write("inline", "ordinary", ORDINARY[:11])
    # Trigonometry: the edges of each path, arguments near multiples of pi/2,
    # and the hard cases of the tables.
    write("trigonometry", "extreme-values", EXTREME_BITS)
    write("trigonometry", "edges", table_arguments(cases, 4, 25))
    write("trigonometry", "near-multiples-of-pi-over-2", table_arguments(cases, 26, 105)[:32])
    write("trigonometry", "hard-small", table_arguments(references, 5, 1659, hard_only=True)[:32])
    write("trigonometry", "hard-near-multiples", table_arguments(references, 1660, 2467, hard_only=True)[:32])
    write("trigonometry", "hard-large", table_arguments(references, 2468, 3202, hard_only=True)[:32])
    write("trigonometry", "wrong-fast-roundings", table_arguments(cases, 509, 521))
    # The rotation's quick single-precision values: remainders at the edges of
    # the quick reduction and values at the edges of its rounding margin
    # (tests/trigonometry_paths_test.cpp).
    write("trigonometry", "quick-single-edges",
          [float.fromhex(h) for h in ("0x1.b951f1572eba5p+15", "0x1.eaf8d6c127d4fp+4", "0x1.f65c3ca356b96p+4",
                                      "-0x1.293764bb40ad8p+9", "0x1.0866ec7baa993p+12", "-0x1.cb89f0b739028p+10",
                                      "0x1.abfefd7cdde8p+5")])
    # State: the special values, and values whose shortest text is long or in
    # scientific notation.
    write("state", "extreme-values", EXTREME_BITS)
    write("state", "texts", [0.1, 1e22, 1.2345678901234567e-300, 5e-324, 9007199254740993.0, 1e21, 1e-7, 123456.0,
                             2.2250738585072014e-308, 1.7976931348623157e308, 0.30000000000000004, -1e16])
    # Rotations: the special values, unit and ordinary quaternions, and axes.
    write("rotations", "extreme-values", EXTREME_BITS)
    write("rotations", "ordinary", [0.5, 0.5, -0.5, 0.5, 0.0, 0.0, 0.0, 1.0, 1.25, 2.0, 3.0, -1.5, 0.0, 0.25])
    write("rotations", "mixed", mixed[:26])
    # Predicates: the first byte mod 4 picks the doubles as given (0), a
    # grid (1), a grid with one coordinate moved by an ulp (2) or wide
    # integers with a fourth point in the plane of the first three or one
    # unit off it (3); the 16th double picks the scale, offset and moves
    # (tests/fuzz/predicates.cpp).
    write("predicates", "extreme-values", EXTREME_BITS)
    write("predicates", "ordinary", [0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.25, 0.25, 1.0, 0.5, 0.5, 0.5])
    def grid_choice(exponent, high):
        """The 16th double's bits: exponent, and high as its bits from 12 on."""
        return (high << 12) + ((exponent + 1071 - (high << 12)) % 2088)

    write("predicates", "grid", [0x101 + 3 * i for i in range(15)] + [grid_choice(0, 12345), 1.0, 3])
    # The 15th coordinate moved down.
    write("predicates", "grid-moved", [0x102 + 5 * i for i in range(15)] + [grid_choice(-3, 12345 + (14 << 41)), 0.5, 60])
    write("predicates", "tiny-grid", [0x105 + 7 * i for i in range(15)] + [grid_choice(-1071, 0), -0.0, 1])
    def scrambled(seed, count):
        """count bit patterns of splitmix64 from seed: wide integers in general position."""
        values = []
        for _ in range(count):
            seed = (seed + 0x9E3779B97F4A7C15) % 2**64
            z = ((seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9) % 2**64
            z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) % 2**64
            values.append(z ^ (z >> 31))
        return values

    # Integers of 21 bits, s = 1, t = 3, d in the plane; then of 16 bits,
    # s = 3, t = -1, d's y one up.
    write("predicates", "plane", [(b & ~0xFF) | 0x03 for b in scrambled(1, 1)] + scrambled(2, 14) +
          [grid_choice(0, (17 << 9) + (6 << 6) + 5), 1.0, 0])
    write("predicates", "plane-moved", [(b & ~0xFF) | 0x07 for b in scrambled(3, 1)] + scrambled(4, 14) +
          [grid_choice(-1000, (12 << 9) + (1 << 6) + 12), 2.0, 5])


if __name__ == "__main__":
    main()
