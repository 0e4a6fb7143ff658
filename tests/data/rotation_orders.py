#!/usr/bin/env python3
"""The library's rotations in Python, operation for operation: Python's
float arithmetic is IEEE double, each operation rounded once, and
math.sqrt is correctly rounded; sine and cosine come from mpmath, correctly
rounded. make_rotation_cases.py uses these to find inputs where the stated
orders of evaluation round differently from a regrouping, and to compute the
tests' expected bits."""
import math

import mpmath


def sine_cosine(x):
    with mpmath.workprec(400):
        return float(mpmath.sin(mpmath.mpf(x))), float(mpmath.cos(mpmath.mpf(x)))


def normalize3(x, y, z):
    n = math.sqrt((x * x + y * y) + z * z)
    if n == 0:
        return x, y, z
    return x / n, y / n, z / n


def unit_axis(a):
    """None for a zero axis, "invalid" for a non-finite one."""
    if not all(math.isfinite(c) for c in a):
        return "invalid"
    largest = max(abs(c) for c in a)
    if largest == 0:
        return None
    if largest > 2.0 ** 500:
        a = [c * 2.0 ** -600 for c in a]
    elif largest < 2.0 ** -500:
        a = [c * 2.0 ** 600 for c in a]
    return normalize3(*a)


def rotation(theta, axis):
    n = unit_axis(axis)
    if n is None:
        return [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]] if math.isfinite(theta) else [[math.nan] * 3] * 3
    if n == "invalid":
        return [[math.nan] * 3] * 3
    x, y, z = n
    s, c = sine_cosine(theta)
    t = 1.0 - c
    xx, yy, zz = x * x, y * y, z * z
    xyt, xzt, yzt = (x * y) * t, (x * z) * t, (y * z) * t
    sx, sy, sz = s * x, s * y, s * z
    return [[xx + (1.0 - xx) * c, xyt - sz, xzt + sy],
            [xyt + sz, yy + (1.0 - yy) * c, yzt - sx],
            [xzt - sy, yzt + sx, zz + (1.0 - zz) * c]]


def from_axis_angle(theta, axis):
    n = unit_axis(axis)
    if n is None:
        return (1.0, 0.0, 0.0, 0.0) if math.isfinite(theta) else (math.nan,) * 4
    if n == "invalid":
        return (math.nan,) * 4
    s, c = sine_cosine(theta * 0.5)
    return (c, s * n[0], s * n[1], s * n[2])


def product(q, r):
    qw, qx, qy, qz = q
    rw, rx, ry, rz = r
    return (((qw * rw - qx * rx) - qy * ry) - qz * rz,
            ((qw * rx + qx * rw) + qy * rz) - qz * ry,
            ((qw * ry - qx * rz) + qy * rw) + qz * rx,
            ((qw * rz + qx * ry) - qy * rx) + qz * rw)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def rotate(q, v):
    w, a = q[0], q[1:]
    av = cross(a, v)
    t = tuple(c + c for c in av)
    at = cross(a, t)
    return tuple((v[i] + w * t[i]) + at[i] for i in range(3))


def squared_norm(q):
    return ((q[0] * q[0] + q[1] * q[1]) + q[2] * q[2]) + q[3] * q[3]


def normalize4(q):
    n = math.sqrt(squared_norm(q))
    if n == 0:
        return q, n
    return tuple(c / n for c in q), n


def to_matrix(q):
    n = squared_norm(q)
    if n == 0 or not math.isfinite(n):
        return [[math.nan] * 3] * 3
    w, x, y, z = q
    s = 2.0 / n
    xs, ys, zs = x * s, y * s, z * s
    wx, wy, wz = w * xs, w * ys, w * zs
    xx, xy, xz = x * xs, x * ys, x * zs
    yy, yz, zz = y * ys, y * zs, z * zs
    return [[1.0 - (yy + zz), xy - wz, xz + wy],
            [xy + wz, 1.0 - (xx + zz), yz - wx],
            [xz - wy, yz + wx, 1.0 - (xx + yy)]]


def from_matrix(b):
    trace = (b[0][0] + b[1][1]) + b[2][2]
    if not (b[0][0] > trace) and not (b[1][1] > trace) and not (b[2][2] > trace):
        r = math.sqrt(1.0 + trace)
        d = r + r
        q = (r * 0.5, (b[2][1] - b[1][2]) / d, (b[0][2] - b[2][0]) / d, (b[1][0] - b[0][1]) / d)
    elif not (b[1][1] > b[0][0]) and not (b[2][2] > b[0][0]):
        r = math.sqrt(((1.0 + b[0][0]) - b[1][1]) - b[2][2])
        d = r + r
        q = ((b[2][1] - b[1][2]) / d, r * 0.5, (b[0][1] + b[1][0]) / d, (b[0][2] + b[2][0]) / d)
    elif not (b[2][2] > b[1][1]):
        r = math.sqrt(((1.0 - b[0][0]) + b[1][1]) - b[2][2])
        d = r + r
        q = ((b[0][2] - b[2][0]) / d, (b[0][1] + b[1][0]) / d, r * 0.5, (b[1][2] + b[2][1]) / d)
    else:
        r = math.sqrt(((1.0 - b[0][0]) - b[1][1]) + b[2][2])
        d = r + r
        q = ((b[1][0] - b[0][1]) / d, (b[0][2] + b[2][0]) / d, (b[1][2] + b[2][1]) / d, r * 0.5)
    return tuple(-c for c in q) if q[0] < 0 else q


def nlerp(q, r, t):
    d = ((q[0] * r[0] + q[1] * r[1]) + q[2] * r[2]) + q[3] * r[3]
    to = tuple(-c for c in r) if d < 0 else r
    return normalize4(tuple(a + (b - a) * t for a, b in zip(q, to)))[0]


def orthonormalized(b):
    a = (b[0][0], b[1][0], b[2][0])
    la = math.sqrt((a[0] * a[0] + a[1] * a[1]) + a[2] * a[2])
    if la == 0 or not math.isfinite(la):
        return [[math.nan] * 3] * 3
    a = tuple(c / la for c in a)
    col = (b[0][1], b[1][1], b[2][1])
    d = (a[0] * col[0] + a[1] * col[1]) + a[2] * col[2]
    bb = tuple(col[i] - d * a[i] for i in range(3))
    lb = math.sqrt((bb[0] * bb[0] + bb[1] * bb[1]) + bb[2] * bb[2])
    if lb == 0 or not math.isfinite(lb):
        return [[math.nan] * 3] * 3
    bb = tuple(c / lb for c in bb)
    c = cross(a, bb)
    return [[a[i], bb[i], c[i]] for i in range(3)]
