#!/usr/bin/env python3
"""Writes tests/data/sine_cosine_cases.inc: arguments with their correctly
rounded sine and cosine, computed with mpmath (Debian python3-mpmath), an
implementation independent of the library's.

    python3 tests/data/make_sine_cosine_cases.py > tests/data/sine_cosine_cases.inc

Each row is {x, sin x, cos x} in hex-float literals, under a comment naming
its group. The search for hard cases is seeded, so the file is reproducible.
"""
import random
import struct
import sys

import mpmath


def precision_for(x):
    exponent = mpmath.mpf(abs(x)).man_exp[1] + 53 if x != 0 else 0
    return max(200, exponent + 200)


def correctly_rounded(x):
    """(sin x, cos x) rounded to nearest doubles, ties to even."""
    if x != x or x in (float("inf"), float("-inf")):
        return float("nan"), float("nan")
    if x == 0:
        return x, 1.0  # mpmath has no signed zero: sin(-0) is -0
    with mpmath.workprec(precision_for(x)):
        X = mpmath.mpf(x)
        return float(mpmath.sin(X)), float(mpmath.cos(X))


def boundary_distance(value):
    """Distance, in ulps, of value from the midpoint between two doubles."""
    if value == 0:
        return 1.0
    exponent = int(mpmath.floor(mpmath.log(abs(value), 2)))
    scaled = abs(value) * mpmath.mpf(2) ** (52 - exponent)
    fraction = scaled - mpmath.floor(scaled)
    return float(abs(fraction - mpmath.mpf(0.5)))


def from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def hexfloat(v):
    if v != v:
        return "kNaN"
    if v in (float("inf"), float("-inf")):
        return "kInf" if v > 0 else "-kInf"
    return v.hex()


def main():
    rng = random.Random(20261215)
    groups = []

    specials = [0.0, -0.0, float("inf"), float("-inf"), float("nan"),
                from_bits(1), -from_bits(1), from_bits(0x000FFFFFFFFFFFFF), from_bits(0x0010000000000000),
                2.0 ** -27, -(2.0 ** -27), float.fromhex("0x1.fffffffffffffp-28"), 2.0 ** -26,
                float.fromhex("0x1.9p-9"), float.fromhex("0x1.8ffffffffffffp-9"), 2.0 ** 20,
                float.fromhex("0x1.fffffffffffffp+19"), float.fromhex("0x1.fffffffffffffp+1023"),
                -float.fromhex("0x1.fffffffffffffp+1023"), 0.78, float.fromhex("0x1.8f5c28f5c28f6p-1")]
    groups.append(("specials, subnormals and the edges of each path", specials))

    near = []
    with mpmath.workprec(3000):
        for k in list(range(1, 13)) + [100, 1000, 12345, 2 ** 20, 10 ** 9, 2 ** 40, 10 ** 15]:
            value = k * mpmath.pi / 2
            d = float(value)
            near += [d, float.fromhex((d).hex()) * -1]
            below = from_bits(struct.unpack("<Q", struct.pack("<d", d))[0] - 1)
            above = from_bits(struct.unpack("<Q", struct.pack("<d", d))[0] + 1)
            near += [below, above]
    groups.append(("doubles nearest multiples of pi/2, and their neighbours", near))

    hardest = [6381956970095103 * 2.0 ** 797, -6381956970095103 * 2.0 ** 797]
    groups.append(("the double nearest a multiple of pi/2 (about 4.687e-19 away)", hardest))

    powers = [2.0 ** e for e in range(-30, 1024, 3)] + [2.0 ** 1023]
    groups.append(("powers of two", powers))

    # Hard cases: of many random arguments, those whose sine or cosine lies
    # nearest the midpoint between two doubles.
    candidates = []
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 40000
    for i in range(count):
        kind = i % 3
        if kind == 0:
            x = rng.uniform(-7000.0, 7000.0)
        elif kind == 1:
            x = rng.uniform(-1e9, 1e9)
        else:
            x = rng.choice((-1, 1)) * 2.0 ** rng.uniform(-26, 60)
        with mpmath.workprec(precision_for(x)):
            X = mpmath.mpf(x)
            distance = min(boundary_distance(mpmath.sin(X)), boundary_distance(mpmath.cos(X)))
        candidates.append((distance, x))
    candidates.sort()
    groups.append((f"the 48 of {count} random arguments whose sine or cosine lies nearest a rounding boundary",
                   [x for _, x in candidates[:48]]))

    # Arguments whose fast-path double-double, rounded, gives the wrong double
    # (its rounding test must send them on): the first 12 that a search over
    # seeded random arguments found, comparing that rounding with the final
    # value (56 in 30 million arguments).
    traps = [float.fromhex(h) for h in (
        "0x1.a24821ce292d2p+11", "-0x1.b2d609ff7c864p+28", "0x1.414280cd574e9p+957", "-0x1.e0d1e2ae55e3dp+28",
        "0x1.85f19b2a15c5bp+797", "0x1.b492f7cb3d9bp+27", "0x1.804926c1b6f3cp+944", "0x1.33482e38853eap+11",
        "-0x1.580886340c838p+11", "0x1.0bb19afda5da6p+11", "0x1.4889d37080e1ep+11", "0x1.272f5325bb0dp+790")]
    groups.append(("arguments whose fast-path approximation rounds to the wrong double", traps))

    randoms = []
    while len(randoms) < 300:
        x = from_bits(rng.getrandbits(64))
        if x == x and abs(x) != float("inf"):
            randoms.append(x)
    groups.append(("random doubles over the whole exponent range", randoms))

    # Below 0.78 the accurate path takes r = |x| itself, its bits shifted into
    # the limbs by an amount that depends on the exponent: one argument in
    # each binade from 2^-27 on, each with its own alignment.
    binades = [float.fromhex("0x1.6a09e667f3bcdp%d" % e) for e in range(-27, 0)]
    groups.append(("one argument in each binade from 2^-27 to 0.78, where the accurate path takes r = |x|", binades))

    print("// Generated by tests/data/make_sine_cosine_cases.py with mpmath; do not edit.")
    print("// {x, sin x, cos x}, each correctly rounded to nearest, ties to even.")
    for title, values in groups:
        print(f"// {title}")
        for x in values:
            s, c = correctly_rounded(x)
            print(f"{{{hexfloat(x)}, {hexfloat(s)}, {hexfloat(c)}}},")


if __name__ == "__main__":
    main()
