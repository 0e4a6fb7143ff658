#!/usr/bin/env python3
"""Compares the rotations of the library with exact values from mpmath on a
fresh random sample, and checks every error bound stated in
geometry/rotation.h and geometry/quaternion.h (in units of u = 2^-53):

    rotation(theta, axis)     each element within 20u of the exact rotation
    fromAxisAngle             each component within 6u of the exact quaternion
    q * p                     each component within 4u/(1-4u) * sum |products|
                              (printed as a fraction of that bound)
    toMatrix(q)               each element within 10u of the rotation of q/|q|
    rotate(q, v)              each component within 16u |v| of the formula
    fromMatrix(m)             each component within 8u of Shepperd's formula
                              on the same block, in exact arithmetic
    normalized(q)             each component within 3.5u relative of q/|q|
    nlerp(q, p, t)            each component within 16u of the exact
                              normalized interpolant (unit q, p; t in [0, 1])
    radians, degrees          below 2u relative
    orthonormalized(m)        every element of B^T B - I within 24u

    check_rotations.py PROBE [COUNT] [SEED]

Prints the largest error of each in units of u. The sample changes from run
to run (seeded from the clock unless SEED is given); a failure prints the
seed.
"""
import random
import subprocess
import sys
import time

import mpmath

mpmath.mp.prec = 300
U = mpmath.mpf(2) ** -53


def exact_unit(axis):
    ax, ay, az = (mpmath.mpf(c) for c in axis)
    n = mpmath.sqrt(ax * ax + ay * ay + az * az)
    return ax / n, ay / n, az / n


def rodrigues(theta, axis):
    x, y, z = exact_unit(axis)
    s, c = mpmath.sin(mpmath.mpf(theta)), mpmath.cos(mpmath.mpf(theta))
    t = 1 - c
    return [x * x * t + c, x * y * t - s * z, x * z * t + s * y,
            x * y * t + s * z, y * y * t + c, y * z * t - s * x,
            x * z * t - s * y, y * z * t + s * x, z * z * t + c]


def half_angle(theta, axis):
    x, y, z = exact_unit(axis)
    half = mpmath.mpf(theta) / 2
    s, c = mpmath.sin(half), mpmath.cos(half)
    return [c, s * x, s * y, s * z]


def hamilton(q, r):
    qw, qx, qy, qz = q
    rw, rx, ry, rz = r
    terms = [(qw * rw, -qx * rx, -qy * ry, -qz * rz), (qw * rx, qx * rw, qy * rz, -qz * ry),
             (qw * ry, -qx * rz, qy * rw, qz * rx), (qw * rz, qx * ry, -qy * rx, qz * rw)]
    return [sum(t) for t in terms], [sum(abs(x) for x in t) for t in terms]


def matrix_of(q):
    w, x, y, z = q
    n = w * w + x * x + y * y + z * z
    s = 2 / n
    return [1 - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y),
            s * (x * y + w * z), 1 - s * (x * x + z * z), s * (y * z - w * x),
            s * (x * z - w * y), s * (y * z + w * x), 1 - s * (x * x + y * y)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def rotate_formula(q, v):
    w, a = q[0], q[1:]
    t = [2 * c for c in cross(a, v)]
    at = cross(a, t)
    return [v[i] + w * t[i] + at[i] for i in range(3)]


def shepperd(b):
    """The library's branch choice (on the doubles) and exact formulas."""
    fb = [[float(b[3 * r + c]) for c in range(3)] for r in range(3)]
    trace = (fb[0][0] + fb[1][1]) + fb[2][2]
    m = [[mpmath.mpf(fb[r][c]) for c in range(3)] for r in range(3)]
    if not (fb[0][0] > trace) and not (fb[1][1] > trace) and not (fb[2][2] > trace):
        r = mpmath.sqrt(1 + m[0][0] + m[1][1] + m[2][2])
        q = [r / 2, (m[2][1] - m[1][2]) / (2 * r), (m[0][2] - m[2][0]) / (2 * r), (m[1][0] - m[0][1]) / (2 * r)]
    elif not (fb[1][1] > fb[0][0]) and not (fb[2][2] > fb[0][0]):
        r = mpmath.sqrt(1 + m[0][0] - m[1][1] - m[2][2])
        q = [(m[2][1] - m[1][2]) / (2 * r), r / 2, (m[0][1] + m[1][0]) / (2 * r), (m[0][2] + m[2][0]) / (2 * r)]
    elif not (fb[2][2] > fb[1][1]):
        r = mpmath.sqrt(1 - m[0][0] + m[1][1] - m[2][2])
        q = [(m[0][2] - m[2][0]) / (2 * r), (m[0][1] + m[1][0]) / (2 * r), r / 2, (m[1][2] + m[2][1]) / (2 * r)]
    else:
        r = mpmath.sqrt(1 - m[0][0] - m[1][1] + m[2][2])
        q = [(m[1][0] - m[0][1]) / (2 * r), (m[0][2] + m[2][0]) / (2 * r), (m[1][2] + m[2][1]) / (2 * r), r / 2]
    return [-c for c in q] if q[0] < 0 else q


def normalized(q):
    n = mpmath.sqrt(sum(c * c for c in q))
    return [c / n for c in q]


def orthogonality(block):
    b = [[mpmath.mpf(block[3 * r + c]) for c in range(3)] for r in range(3)]
    worst = mpmath.mpf(0)
    for i in range(3):
        for j in range(3):
            d = sum(b[k][i] * b[k][j] for k in range(3)) - (1 if i == j else 0)
            worst = max(worst, abs(d))
    return worst


def sample(rng, count):
    rows = []
    for i in range(count):
        theta = rng.uniform(-7.0, 7.0) if i % 4 else rng.uniform(-1e6, 1e6)
        scale = 10.0 ** rng.choice((-200, -3, 0, 0, 0, 2, 200))
        axis = [rng.uniform(-1, 1) * scale for _ in range(3)]
        v = [rng.uniform(-10, 10) for _ in range(3)]
        theta2 = rng.uniform(-7.0, 7.0)
        other = [rng.uniform(-1, 1) for _ in range(3)]
        rows.append([theta] + axis + v + [theta2] + other + [rng.uniform(0.0, 1.0)])
    return rows


def main():
    probe = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else time.time_ns() % 2**32
    rows = sample(random.Random(seed), count)
    text = "".join(" ".join(x.hex() for x in row) + "\n" for row in rows)
    run = subprocess.run([probe], input=text, capture_output=True, text=True, check=True)
    lines = run.stdout.splitlines()
    if len(lines) != len(rows):
        print(f"seed {seed}: {len(lines)} lines for {len(rows)} inputs")
        return 1
    names = ["rotation", "fromAxisAngle", "q * p", "toMatrix", "rotate", "fromMatrix", "normalized", "nlerp",
             "radians", "degrees", "orthonormalized"]
    bounds = {"rotation": 20, "fromAxisAngle": 6, "q * p": 1, "toMatrix": 10, "rotate": 16, "fromMatrix": 8,
              "normalized": 3.5, "nlerp": 16, "radians": 2, "degrees": 2, "orthonormalized": 24}
    worst = {name: mpmath.mpf(0) for name in names}
    failures = 0
    for row, line in zip(rows, lines):
        out = [mpmath.mpf(float.fromhex(f)) for f in line.split()]
        theta, axis, v, theta2, other, t = row[0], row[1:4], row[4:7], row[7], row[8:11], row[11]
        got = {}
        got["rotation"], out = out[:9], out[9:]
        q, p, out = out[:4], out[4:8], out[8:]
        got["q * p"], out = out[:4], out[4:]
        got["toMatrix"], out = out[:9], out[9:]
        got["rotate"], out = out[:3], out[3:]
        got["fromMatrix"], out = out[:4], out[4:]
        got["normalized"], out = out[:4], out[4:]
        got["nlerp"], out = out[:4], out[4:]
        rad, deg, out = out[0], out[1], out[2:]
        ortho = out[9:18]
        errors = {}
        errors["rotation"] = max(abs(a - e) for a, e in zip(got["rotation"], rodrigues(theta, axis))) / U
        errors["fromAxisAngle"] = max(
            max(abs(a - e) for a, e in zip(q, half_angle(theta, axis))),
            max(abs(a - e) for a, e in zip(p, half_angle(theta2, other)))) / U
        # In units of the component's own bound, 4u/(1 - 4u) * sum |products|.
        exact, magnitudes = hamilton(q, p)
        errors["q * p"] = max(abs(a - e) / (4 * U / (1 - 4 * U) * m) for a, e, m in
                              zip(got["q * p"], exact, magnitudes) if m)
        errors["toMatrix"] = max(abs(a - e) for a, e in zip(got["toMatrix"], matrix_of(q))) / U
        vv = [mpmath.mpf(c) for c in v]
        vlength = mpmath.sqrt(sum(c * c for c in vv))
        errors["rotate"] = max(abs(a - e) for a, e in zip(got["rotate"], rotate_formula(q, vv))) / (U * vlength)
        errors["fromMatrix"] = max(abs(a - e) for a, e in zip(got["fromMatrix"], shepperd(got["rotation"]))) / U
        raw = [mpmath.mpf(c) for c in (v[0], v[1], v[2], theta2)]
        errors["normalized"] = max(abs(a - e) / abs(e) for a, e in zip(got["normalized"], normalized(raw)) if e) / U
        to = p if sum(a * b for a, b in zip(q, p)) >= 0 else [-c for c in p]
        between = normalized([a + (b - a) * mpmath.mpf(t) for a, b in zip(q, to)])
        errors["nlerp"] = max(abs(a - e) for a, e in zip(got["nlerp"], between)) / U
        x, y = mpmath.mpf(v[0]), mpmath.mpf(v[1])
        errors["radians"] = abs(rad - x * mpmath.pi / 180) / abs(x * mpmath.pi / 180) / U
        errors["degrees"] = abs(deg - y * 180 / mpmath.pi) / abs(y * 180 / mpmath.pi) / U
        errors["orthonormalized"] = orthogonality(ortho) / U
        for name in names:
            if name in errors:
                worst[name] = max(worst[name], errors[name])
                if errors[name] > bounds[name]:
                    failures += 1
                    if failures <= 10:
                        print(f"{name}: {float(errors[name]):.2f}u for " + " ".join(x.hex() for x in row))
    summary = ", ".join(f"{n} {float(worst[n]):.2f}u" for n in names if worst[n])
    print(f"seed {seed}: {count} inputs, {failures} errors beyond their bounds; largest errors: {summary}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
