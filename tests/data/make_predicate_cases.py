#!/usr/bin/env python3
"""Writes predicate_cases.inc: inputs of the four geometric predicates with
the sign of each exact determinant, computed in exact rationals.

Each line is {group, predicate, sign, {coordinates}}: predicate 0 is
orientationXY (a.x, a.y, b.x, b.y, c.x, c.y), 1 orientation (x, y, z of a,
b, c, d), 2 inCircleXY (x, y of a, b, c, d), 3 inSphere (x, y, z of a to e).
The groups:

- random: points uniform in [-1, 1];
- grid: exactly degenerate sets of small integers (collinear, coplanar,
  cocircular, cospherical), also translated by large integers and scaled by
  powers of two from 2^-1070 to 2^1000 (only where every coordinate stays an
  exact double), each also with one coordinate moved one unit in the last
  place up and down;
- wide: coordinates of random magnitudes over the whole exponent range, and
  exactly degenerate sets whose coordinates span it, moved by an ulp too;
- large integers: integer sets whose differences reach twice the
  small-integer stage's limits, exactly degenerate or (orientationXY) of
  determinant +-1;
- underflow: x and y near 2^-540 (products in the subnormal range) and z
  near 2^100 or 2^590, on which the plain evaluation has the wrong sign;
- coincident: all points equal;
- filter: near-degenerate inputs on which the filter's rounded determinant
  has the wrong sign (or is nonzero for a zero determinant) and is as large
  as could be found relative to the filter's bound, the filter's evaluation
  replayed in Python's IEEE doubles: a filter bound made that much too
  small decides them wrongly.

    python3 tests/data/make_predicate_cases.py > tests/data/predicate_cases.inc
"""
import math
import random
from fractions import Fraction as F

rng = random.Random(38)

COUNTS = (3, 4, 4, 5)  # points per predicate
AXES = (2, 3, 2, 3)


def sign(v):
    return (v > 0) - (v < 0)


def det3(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def det4(m):
    total = 0
    for j in range(4):
        minor = [[m[i][k] for k in range(4) if k != j] for i in range(1, 4)]
        total += (-1)**j * m[0][j] * det3(minor)
    return total


def exact_sign(predicate, points):
    p = [[F(c) for c in point] for point in points]
    if predicate == 0:
        a, b, c = p
        return sign((a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]))
    if predicate == 1:
        d = p[3]
        return sign(det3([[q[k] - d[k] for k in range(3)] for q in p[:3]]))
    if predicate == 2:
        d = p[3]
        rows = []
        for q in p[:3]:
            x, y = q[0] - d[0], q[1] - d[1]
            rows.append([x, y, x * x + y * y])
        return sign(det3(rows))
    e = p[4]
    rows = []
    for q in p[:4]:
        v = [q[k] - e[k] for k in range(3)]
        rows.append(v + [v[0] * v[0] + v[1] * v[1] + v[2] * v[2]])
    return sign(det4(rows))


# The filter of src/predicates.cpp in the same order, in doubles (CPython's
# float arithmetic is IEEE double, each operation rounded on its own):
# (value, bound), or None where the filter refuses its range.
COEFFICIENTS = (float.fromhex("0x1.0000000000008p-51"), float.fromhex("0x1.800000000000cp-48"),
                float.fromhex("0x1.0800000000021p-47"), float.fromhex("0x1.8000000000030p-45"))


def f_minor(px, py, qx, qy):
    return px * qy - py * qx


def f_det3(pz, qz, rz, qr, pr, pq):
    return (pz * qr - qz * pr) + rz * pq


def filter_value(predicate, points, checked=True):
    last = points[-1]
    axes = AXES[predicate]
    d = [[q[k] - last[k] for k in range(axes)] for q in points[:-1]]
    m = [max(abs(row[k]) for row in d) for k in range(axes)]
    if checked and predicate in (1, 2) and max(m) > 2.0**180:
        return None
    if predicate == 0:
        first, second = d[0][0] * d[1][1], d[0][1] * d[1][0]
        value = first - second
        basis = abs(first) + abs(second)
    elif predicate in (1, 2):
        a, b, c = d
        bc, ac, ab = f_minor(*b[:2], *c[:2]), f_minor(*a[:2], *c[:2]), f_minor(*a[:2], *b[:2])
        if predicate == 1:
            value = f_det3(a[2], b[2], c[2], bc, ac, ab)
            basis = (m[0] * m[1]) * m[2]
        else:
            lifts = [q[0] * q[0] + q[1] * q[1] for q in d]
            value = f_det3(*lifts, bc, ac, ab)
            basis = (m[0] * m[1]) * (m[0] * m[0] + m[1] * m[1])
    else:
        a, b, c, e = d
        mi = {}
        for name, p, q in (("ab", a, b), ("ac", a, c), ("ad", a, e), ("bc", b, c), ("bd", b, e), ("cd", c, e)):
            mi[name] = f_minor(p[0], p[1], q[0], q[1])
        abc = f_det3(a[2], b[2], c[2], mi["bc"], mi["ac"], mi["ab"])
        abd = f_det3(a[2], b[2], e[2], mi["bd"], mi["ad"], mi["ab"])
        acd = f_det3(a[2], c[2], e[2], mi["cd"], mi["ad"], mi["ac"])
        bcd = f_det3(b[2], c[2], e[2], mi["cd"], mi["bd"], mi["bc"])
        al, bl, cl, dl = [(q[0] * q[0] + q[1] * q[1]) + q[2] * q[2] for q in d]
        value = (dl * abc - cl * abd) + (bl * acd - al * bcd)
        largest = max(al, bl, cl, dl)
        if checked and not largest <= 2.0**358:
            return None
        basis = (largest * largest) * math.sqrt(largest)
    return value, COEFFICIENTS[predicate] * basis + 2.0**-500


def exact_double(v):
    """v (a Fraction) as a double, or None when it is not one exactly."""
    try:
        d = float(v)
    except OverflowError:
        return None
    if math.isinf(d) or F(d) != v:
        return None
    return d


def transformed(points, offset, scale):
    out = []
    for point in points:
        q = []
        for c in point:
            d = exact_double((F(c) + offset) * scale)
            if d is None:
                return None
            q.append(d)
        out.append(q)
    return out


def grid_sets(predicate):
    """Exactly degenerate sets of small integers."""
    sets = []
    for _ in range(6):
        if predicate == 0:
            p = [rng.randint(-8, 8) for _ in range(2)]
            v = [rng.randint(-5, 5) for _ in range(2)]
            i, j = rng.randint(-3, 3), rng.randint(-3, 3)
            sets.append([p, [p[0] + i * v[0], p[1] + i * v[1]], [p[0] + j * v[0], p[1] + j * v[1]]])
        elif predicate == 1:
            a, b, c = ([rng.randint(-8, 8) for _ in range(3)] for _ in range(3))
            i, j = rng.randint(-2, 2), rng.randint(-2, 2)
            sets.append([a, b, c, [a[k] + i * (b[k] - a[k]) + j * (c[k] - a[k]) for k in range(3)]])
        else:
            axes = AXES[predicate]
            radius2 = rng.choice((25, 50, 65, 85) if axes == 2 else (9, 17, 26, 27, 50))
            limit = math.isqrt(radius2)
            lattice = [q for q in
                       ([x, y] if axes == 2 else [x, y, z] for x in range(-limit, limit + 1)
                        for y in range(-limit, limit + 1) for z in (range(-limit, limit + 1) if axes == 3 else [0]))
                       if sum(c * c for c in q) == radius2]
            chosen = rng.sample(lattice, COUNTS[predicate])
            center = [rng.randint(-6, 6) for _ in range(axes)]
            sets.append([[c + o for c, o in zip(q, center)] for q in chosen])
    return sets


def moved(points, up):
    """points with one random coordinate moved one ulp up or down."""
    out = [list(q) for q in points]
    i, k = rng.randrange(len(out)), rng.randrange(len(out[0]))
    out[i][k] = math.nextafter(out[i][k], math.inf if up else -math.inf)
    if math.isinf(out[i][k]):
        return None
    return out


def wide_value():
    e = rng.randint(-1074, 1023)
    return rng.choice((-1, 1)) * math.ldexp(rng.uniform(1, 2), e) if e > -1022 else rng.choice(
        (-1, 1)) * math.ldexp(rng.randint(1, 2**52 - 1), -1074)


def wide_degenerate(predicate):
    """Exactly degenerate sets whose coordinates span the exponent range:
    multiples of wide vectors, so that every sum stays exact."""
    axes = AXES[predicate]
    while True:
        if predicate in (0, 1):
            # Collinear: 0, s v, t v; coplanar: 0, v, w, v + w with v and w
            # of disjoint binary supports per coordinate.
            v = [math.ldexp(rng.randint(1, 7), rng.randint(-1074, 1018)) * rng.choice((-1, 1)) for _ in range(axes)]
            if predicate == 0:
                s, t = rng.choice((1, 2, 3, -1, -2)), rng.choice((1, 2, 4, -1, -3))
                points = [[0.0] * axes, [F(s) * c for c in v], [F(t) * c for c in v]]
            else:
                w = [math.ldexp(rng.randint(1, 7), min(1018, max(-1074, math.frexp(c)[1] + rng.randint(-40, 40)))) *
                     rng.choice((-1, 1)) for c in v]
                points = [v, w, [F(a) + F(b) for a, b in zip(v, w)], [0.0] * axes]
        else:
            # Cocircular, cospherical: corners of a rectangle or a box (on
            # one circle or sphere) whose sides span the exponent range,
            # translated along each axis by a multiple of its side.
            sides = [F(2)**rng.randint(-1074, 1018) for _ in range(axes)]
            corners = [[F(i >> k & 1) * sides[k] for k in range(axes)] for i in range(2**axes)]
            chosen = rng.sample(corners, COUNTS[predicate])
            offsets = [sides[k] * rng.randint(-9, 9) for k in range(axes)]
            points = [[q[k] + offsets[k] for k in range(axes)] for q in chosen]
        doubles = [[exact_double(F(c)) for c in q] for q in points]
        if all(c is not None for q in doubles for c in q):
            return doubles


def large_integer_sets(predicate):
    """Integer sets whose differences lie between 2^b and 2^(b + 2), b the
    small-integer stage's bits (26, 16, 12, 9), on which the evaluation in
    doubles rounds to the wrong sign: determinant +-1 (orientationXY, rows of
    extended Euclid) or 0 (the others: coplanar rows, lattice points of a
    circle or sphere of radius just below 2^13 or 2^10). A stage that took
    them would answer wrongly."""
    candidates = []
    if predicate == 0:
        while len(candidates) < 400:
            p, q = rng.randint(2**26, 2**27), rng.randint(2**26, 2**27)
            if math.gcd(p, q) != 1:
                continue
            r = pow(p, -1, q)  # p r = 1 (mod q): p s - q r' = 1 with s = r, r' = (p r - 1) / q
            s_, r_ = r, (p * r - 1) // q
            t = rng.randint(1, 3)
            candidates.append([[0, 0], [p, q], [r_ + t * p, s_ + t * q]])
    elif predicate == 1:
        while len(candidates) < 400:
            signs = [rng.choice((-1, 1)) for _ in range(3)]
            r1, r2 = ([sg * rng.randint(2**17, 2**18 - 1) for sg in signs] for _ in range(2))
            candidates.append([r1, r2, [x - y for x, y in zip(r1, r2)], [0, 0, 0]])
    else:
        axes = AXES[predicate]
        radius2 = 5**6 * 13 * 17**2 if axes == 2 else 946001
        found = set()
        limit = math.isqrt(radius2)
        if axes == 2:
            for x in range(-limit, limit + 1):
                y = math.isqrt(radius2 - x * x)
                if y * y == radius2 - x * x:
                    found.update({(x, y), (x, -y)})
        while len(found) < 60:
            x = rng.randint(-limit, limit)
            if axes == 3:
                y = rng.randint(-limit, limit)
                rest = radius2 - x * x - y * y
                if rest >= 0 and math.isqrt(rest)**2 == rest:
                    found.add((x, y, rng.choice((-1, 1)) * math.isqrt(rest)))
        found = sorted(found)
        for _ in range(400):
            candidates.append([list(q) for q in rng.sample(found, COUNTS[predicate])])
    sets = []
    for points in candidates:
        points = [[float(c) for c in q] for q in points]
        value = filter_value(predicate, points, checked=False)[0]
        if sign(value) != exact_sign(predicate, points):
            sets.append(points)
    return sets[:6]


def underflow_sets(predicate, z_scale):
    """x and y of about 2^-540, so that the products of the minors underflow,
    and for the 3-D predicates z of about z_scale, which multiplies their
    errors: points where only a filter that covers underflow (and refuses
    differences above its range) stays right."""
    axes = AXES[predicate]
    sets = []
    for _ in range(200):
        points = [[math.ldexp(rng.uniform(-1, 1), -537) for _ in range(2)] +
                  ([rng.uniform(-1, 1) * z_scale] if axes == 3 else []) for _ in range(COUNTS[predicate])]
        value = filter_value(predicate, points, checked=False)
        if value[0] != 0 and sign(value[0]) != exact_sign(predicate, points):
            sets.append(points)
    return sets[:6]


def filter_adversaries(predicate, trials, keep):
    """Near-degenerate inputs where the filter's rounded value is wrong,
    largest |value| / permanent first."""
    found = []
    for _ in range(trials):
        axes = AXES[predicate]
        points = [[rng.uniform(-1, 1) for _ in range(axes)] for _ in range(COUNTS[predicate])]
        scale = rng.choice((1.0, 2.0**-20, 2.0**30))
        # The last point on (or next to) the line, plane, circle or sphere
        # of the others, as rounded arithmetic puts it.
        if predicate == 0:
            t = rng.uniform(-2, 2)
            points[2] = [points[0][k] + t * (points[1][k] - points[0][k]) for k in range(2)]
        elif predicate == 1:
            s, t = rng.uniform(-2, 2), rng.uniform(-2, 2)
            points[3] = [points[0][k] + s * (points[1][k] - points[0][k]) + t * (points[2][k] - points[0][k])
                         for k in range(3)]
        else:
            # Points on a sphere (circle) of random center and radius, as
            # rounded by cos and sin: close to, not exactly on it.
            center = [rng.uniform(-1, 1) for _ in range(axes)]
            r = rng.uniform(0.1, 2)
            for q in points:
                if axes == 2:
                    angle = rng.uniform(0, 2 * math.pi)
                    q[:] = [center[0] + r * math.cos(angle), center[1] + r * math.sin(angle)]
                else:
                    u, angle = rng.uniform(-1, 1), rng.uniform(0, 2 * math.pi)
                    h = math.sqrt(1 - u * u)
                    q[:] = [center[0] + r * h * math.cos(angle), center[1] + r * h * math.sin(angle),
                            center[2] + r * u]
        points = [[c * scale for c in q] for q in points]
        value = filter_value(predicate, points)
        if value is None or value[0] == 0:
            continue
        exact = exact_sign(predicate, points)
        if exact != sign(value[0]):
            found.append((abs(value[0]) / value[1], points, exact))
    found.sort(key=lambda f: -f[0])
    return found[:keep]


def main():
    rows = []

    def add(group, predicate, points):
        if points is None:
            return
        rows.append((group, predicate, exact_sign(predicate, points), [c for q in points for c in q]))

    ratios = []
    for predicate in range(4):
        axes, count = AXES[predicate], COUNTS[predicate]
        for _ in range(30):
            add("random", predicate, [[rng.uniform(-1, 1) for _ in range(axes)] for _ in range(count)])
        for base in grid_sets(predicate):
            for offset, scale in ((0, F(1)), (10**15, F(1)), (-2**53 + 24, F(1)), (0, F(2)**-1070),
                                  (0, F(2)**-1000), (0, F(2)**-600), (0, F(2)**-300), (0, F(2)**300),
                                  (0, F(2)**600), (0, F(2)**1000), (10**15, F(2)**-1000), (10**15, F(2)**900),
                                  (0, F(2)**-1026)):
                points = transformed(base, offset, scale)
                if points is None:
                    continue
                label = "grid%s 2^%d" % (" %+d" % offset if offset else "", int(math.log2(scale)))
                add(label, predicate, points)
                add(label + " ulp up", predicate, moved(points, True))
                add(label + " ulp down", predicate, moved(points, False))
        for _ in range(30):
            add("wide random", predicate, [[wide_value() for _ in range(axes)] for _ in range(count)])
        for _ in range(20):
            points = wide_degenerate(predicate)
            add("wide degenerate", predicate, points)
            add("wide degenerate ulp up", predicate, moved(points, True))
            add("wide degenerate ulp down", predicate, moved(points, False))
        for points in large_integer_sets(predicate):
            add("large integers", predicate, points)
        for points in underflow_sets(predicate, 2.0**100) + underflow_sets(predicate, 2.0**590):
            add("underflow", predicate, points)
        for value in (0.0, 5e-324, -3.5, 1e300, -1.7976931348623157e308):
            add("coincident", predicate, [[value] * axes for _ in range(count)])
        adversaries = filter_adversaries(predicate, 40000 if predicate < 3 else 20000, 12)
        ratios.append(adversaries[0][0] if adversaries else 0.0)
        for _, points, _ in adversaries:
            add("filter", predicate, points)

    print("// Made by make_predicate_cases.py: group, predicate (0 orientationXY, 1 orientation, 2 inCircleXY,")
    print("// 3 inSphere), the sign of the exact determinant, the coordinates read (x, y[, z] of each point).")
    print("// The filter cases' largest |rounded determinant| / the filter's bound: %s."
          % ", ".join("%.3f" % r for r in ratios))
    for group, predicate, s, coordinates in rows:
        print('{"%s", %d, %d, {%s}},' % (group, predicate, s, ", ".join(c.hex() for c in coordinates)))


main()
