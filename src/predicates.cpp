// The geometric predicates in three stages, each deciding what the one
// before leaves:
//
// 1. The filter: the determinant in doubles, its sign taken when it is
//    farther from zero than a proven bound on its rounding error.
// 2. Small integers: when the differences of the coordinates, scaled by one
//    power of two, are all integers small enough that every intermediate of
//    the determinant is an integer below 2^53, the same evaluation in
//    doubles is exact.
// 3. The exact stage (predicates/exact.cpp): exact integers, for all the
//    rest, and the one that answers for infinities and NaN (0).
//
// Why the filter is right. Each filter computes the differences of the
// coordinates, the determinant from them in the order written below, a
// basis for its error bound (the permanent, the largest differences per
// axis or the largest lift, with each determinant below) and from it the
// bound. u = 2^-53.
//
// a. Range. The 3-D and in-circle filters decide only when every
//    difference is at most D = 2^180 in magnitude (an infinity refuses; a
//    NaN makes the computed determinant NaN, which fails every comparison).
//    Every value then stays below 2^907 (the in-sphere determinant's terms,
//    4 * 3D^2 * 6D^3, with room for the roundings): nothing overflows.
//    (orientationXY needs no range: see there.) Underflow is allowed: a
//    product rounds as fl(x y) = x y (1 + d) + e, |d| <= u,
//    |e| <= 2^-1075, and a sum or difference as (x +- y)(1 + d) (a sum that
//    underflows is exact).
// b. The rounding errors. Expanded, the exact determinant of the exact
//    differences is a sum of terms t_i, each a product of m differences (m:
//    the degree). The computed one is the sum of t_i (1 + theta_i) plus the
//    e's carried forward, where theta_i gathers the roundings on the path of
//    t_i: of each of its difference factors (a factor used twice, as in a
//    square, counts twice), of each product and each sum it passes through.
//    With at most k of them on any path, |theta_i| <= g_k = k u / (1 - k u)
//    (Higham, Accuracy and Stability of Numerical Algorithms, lemma 3.1).
//    An e is multiplied afterwards by at most the factors it meets on its
//    way up, each below D, 3D^2 (a lift) or 6D^3 (a 3-by-3 minor): the
//    in-sphere determinant, the worst, gathers below
//    4 * (3 * 6D^3 + (3 + 6D) * 3D^2 + 1) e < 2^8 D^3 2^-1075 = 2^-527 of
//    them. So |computed - exact| <= g_k P + 2^-527 with P = sum |t_i|.
// c. P from the basis: each determinant below bounds P by its basis, with
//    the roundings of the basis's own computation.
// d. The bound: fl(fl(c * basis) + A) with A = 2^-500 is at least
//    (c basis (1 - u) - 2^-1075 + A)(1 - u) >= c (1 - u)^2 basis + 2^-501,
//    and each c satisfies the inequality given with its determinant, which
//    makes c (1 - u)^2 basis at least g_k P; the 2^-501 covers the 2^-527
//    of b and the basis's own underflow errors. So when computed > bound
//    the exact determinant is positive, and when computed < -bound
//    negative.
// The filter refuses everything else, in particular every input whose
// determinant is below about 2^-500: inputs that small go to the next
// stages. No fused multiply-add: the library is compiled without
// contraction.
#include "geometry/predicates.h"

#include <cstdint>

#include "double_double.h"
#include "geometry/detail/bits.h"
#include "geometry/detail/square_root.h"
#include "predicates/stages.h"

namespace geometry {
namespace predicate_stages {
namespace {

// |x|, as the instruction (never a call).
inline double absolute(double x)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_fabs(x);
#else
    return x < 0.0 ? -x : x;
#endif
}

// p.x q.y - p.y q.x: 2 roundings on each path (product, difference)
// besides those of the factors.
inline double minor(double px, double py, double qx, double qy)
{
    return px * qy - py * qx;
}

// (pz m_qr - qz m_pr) + rz m_pq: the 3-by-3 determinant of the rows p, q, r
// expanded along the third column, from the 2-by-2 minors of the first two;
// 3 roundings on each path (product, two sums) besides those of the factors.
inline double det3(double pz, double qz, double rz, double qr, double pr, double pq)
{
    return (pz * qr - qz * pr) + rz * pq;
}

// dx dx + dy dy (+ dz dz).
inline double lift(const double* d)
{
    return d[0] * d[0] + d[1] * d[1];
}

inline double lift3(const double* d)
{
    return (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
}

// The largest magnitudes of the differences in x, y and z, of `rows` rows
// of `axes` each. A NaN is passed over, but it makes the determinant NaN too
// (every difference is a factor of some product of it, and NaN times
// anything, zero included, is NaN), which no bound accepts.
struct Largest {
    double x;
    double y;
    double z;
};

template <int rows, int axes>
inline Largest largest(const double* d)
{
    Largest m = {absolute(d[0]), absolute(d[1]), axes == 3 ? absolute(d[2]) : 0.0};
    const double* row = d;
    for (int i = 1; i < rows; ++i) {
        row += axes;
        const double x = absolute(row[0]);
        const double y = absolute(row[1]);
        m.x = x > m.x ? x : m.x;
        m.y = y > m.y ? y : m.y;
        if (axes == 3) {
            const double z = absolute(row[2]);
            m.z = z > m.z ? z : m.z;
        }
    }
    return m;
}

// What the filter needs of a determinant: its computed value, the basis of
// its bound and whether the differences are in the filter's range.
struct Estimate {
    double value;
    double basis;
    bool inRange;
};

constexpr double kFilterRange = 0x1p180;     // D
constexpr double kAbsoluteBound = 0x1p-500;  // A

inline bool inRange(const Largest& m)
{
    return m.x <= kFilterRange && m.y <= kFilterRange && m.z <= kFilterRange;
}

// The four determinants of the differences d, with their estimates. Each
// names k, the most roundings on a path of the determinant (a difference
// counts 1), how the sum P of its terms' magnitudes is bounded by a basis
// computed in doubles, and the inequality its coefficient c satisfies
// (kFilterBounds, checked in exact integers by the tests). The bound is
// fl(fl(c * basis) + A), at least c (1 - u)^2 basis + 2^-501 (step d).
//
// orientationXY: d = a - c, b - c (x, y). Difference, difference, product,
// the final difference: k = 4. The basis is the permanent |p1| + |p2| of
// the two computed products, which have the determinant's own roundings on
// the same paths (and 1 for the sum): basis >= (1 - g_4) P - 2^-1074 (the
// products' underflow). So |error| <= 4u / (1 - 8u) * basis + 2^-1073, and
// c (1 - 8u)(1 - u)^2 >= 4u: c = 4u (1 + 16u). No range is needed: a
// difference or product that overflows makes the basis infinite or NaN,
// and the bound with it; |value| <= basis, so the value does not overflow
// alone; an underflow error is not multiplied by anything.
struct OrientationXY {
    static constexpr int kRows = 2;
    static constexpr int kAxes = 2;
    static constexpr double kCoefficient = kFilterBounds[0].coefficient;
    // Stage 2: |d| < 2^26: products below 2^52, the minor below 2^53.
    static constexpr int kIntegerBits = 26;
    static double determinant(const double* d)
    {
        return minor(d[0], d[1], d[2], d[3]);
    }
    static Estimate estimate(const double* d)
    {
        const double first = d[0] * d[3];
        const double second = d[1] * d[2];
        return {first - second, absolute(first) + absolute(second), true};
    }
};

// orientation: d = a - d, b - d, c - d (x, y, z). Difference, difference,
// product, the minor's difference, the product by a z difference (1 + 1),
// the two sums of det3: k = 8. Six terms, each an x, a y and a z of three
// rows: with X, Y, Z the largest computed differences per axis (an exact
// difference is at most its computed one over 1 - u), P <= 6 X Y Z /
// (1 - u)^3; the basis (X Y) Z is at least X Y Z (1 - u)^2. So
// c (1 - 8u)(1 - u)^7 >= 48u: c = 48u (1 + 16u).
struct Orientation {
    static constexpr int kRows = 3;
    static constexpr int kAxes = 3;
    static constexpr double kCoefficient = kFilterBounds[1].coefficient;
    // |d| < 2^16: minors below 2 * 2^32, the determinant below 6 * 2^48.
    static constexpr int kIntegerBits = 16;
    static double determinant(const double* d)
    {
        const double* const a = d;
        const double* const b = d + 3;
        const double* const c = d + 6;
        return det3(a[2], b[2], c[2], minor(b[0], b[1], c[0], c[1]), minor(a[0], a[1], c[0], c[1]),
                    minor(a[0], a[1], b[0], b[1]));
    }
    static Estimate estimate(const double* d)
    {
        const Largest m = largest<kRows, kAxes>(d);
        return {determinant(d), (m.x * m.y) * m.z, inRange(m)};
    }
};

// inCircleXY: d = a - d, b - d, c - d (x, y). The orientation's paths with
// a lift as the third column, whose paths have 4 roundings (the difference
// twice, the square, the sum) instead of a difference's 1: k = 11. Three
// lifts (two terms each, at most X^2 + Y^2) times minors (two terms, at
// most X Y): P <= 6 X Y (X^2 + Y^2) / (1 - u)^4; the basis
// (X Y)(X X + Y Y) is at least that product times (1 - u)^3. So
// c (1 - 11u)(1 - u)^9 >= 66u: c = 66u (1 + 64u).
struct InCircleXY {
    static constexpr int kRows = 3;
    static constexpr int kAxes = 2;
    static constexpr double kCoefficient = kFilterBounds[2].coefficient;
    // |d| < 2^12: lifts and minors below 2 * 2^24, the determinant below
    // 3 * 4 * 2^48.
    static constexpr int kIntegerBits = 12;
    static double determinant(const double* d)
    {
        const double* const a = d;
        const double* const b = d + 2;
        const double* const c = d + 4;
        return det3(lift(a), lift(b), lift(c), minor(b[0], b[1], c[0], c[1]), minor(a[0], a[1], c[0], c[1]),
                    minor(a[0], a[1], b[0], b[1]));
    }
    static Estimate estimate(const double* d)
    {
        const Largest m = largest<kRows, kAxes>(d);
        return {determinant(d), (m.x * m.y) * (m.x * m.x + m.y * m.y), inRange(m)};
    }
};

// inSphere: d = a - e, b - e, c - e, d - e (x, y, z). A lift (5 roundings:
// the difference twice, the square, two sums) times a det3 of differences
// and minors (8, as in the orientation), the product, and the two levels of
// sums of the four products: k = 5 + 8 + 3 = 16. The basis comes from the
// computed lifts, whose largest is L: each exact lift is at most
// L / (1 - g_5) (and 1 - g_5 >= 1 - 10u), each exact difference at most the
// square root of its row's exact lift, so each of the six terms of a 3-by-3
// minor is at most L^(3/2) / (1 - g_5)^(3/2), and P <= 24 L^(5/2) /
// (1 - 10u)^3 (the squares' own underflow adds below 2^-520 to P, inside
// A). The basis (L L) sqrt(L) (the correctly rounded root) is at least
// L^(5/2) (1 - u)^3. So c (1 - 16u)(1 - u)^5 (1 - 10u)^3 >= 384u:
// c = 384u (1 + 64u). The range: L <= 2^358 keeps every difference below
// D (a computed lift is at least d^2 (1 - u)^3).
struct InSphere {
    static constexpr int kRows = 4;
    static constexpr int kAxes = 3;
    static constexpr double kCoefficient = kFilterBounds[3].coefficient;
    // |d| < 2^9: lifts below 3 * 2^18, 3-by-3 minors below 6 * 2^27, the
    // determinant below 4 * 18 * 2^45.
    static constexpr int kIntegerBits = 9;
    // The determinant, and the lifts of the rows a, b, c, d in lifts.
    static double determinant(const double* d, double* lifts)
    {
        const double* const a = d;
        const double* const b = d + 3;
        const double* const c = d + 6;
        const double* const e = d + 9;
        const double ab = minor(a[0], a[1], b[0], b[1]);
        const double ac = minor(a[0], a[1], c[0], c[1]);
        const double ad = minor(a[0], a[1], e[0], e[1]);
        const double bc = minor(b[0], b[1], c[0], c[1]);
        const double bd = minor(b[0], b[1], e[0], e[1]);
        const double cd = minor(c[0], c[1], e[0], e[1]);
        const double abc = det3(a[2], b[2], c[2], bc, ac, ab);
        const double abd = det3(a[2], b[2], e[2], bd, ad, ab);
        const double acd = det3(a[2], c[2], e[2], cd, ad, ac);
        const double bcd = det3(b[2], c[2], e[2], cd, bd, bc);
        lifts[0] = lift3(a);
        lifts[1] = lift3(b);
        lifts[2] = lift3(c);
        lifts[3] = lift3(e);
        // Along the lift column: - al bcd + bl acd - cl abd + dl abc.
        return (lifts[3] * abc - lifts[2] * abd) + (lifts[1] * acd - lifts[0] * bcd);
    }
    static double determinant(const double* d)
    {
        double lifts[4];
        return determinant(d, lifts);
    }
    static Estimate estimate(const double* d)
    {
        double lifts[4];
        const double value = determinant(d, lifts);
        double largestLift = lifts[0];
        for (int i = 1; i < 4; ++i) {
            largestLift = lifts[i] > largestLift ? lifts[i] : largestLift;
        }
        return {value, (largestLift * largestLift) * detail::squareRoot(largestLift), largestLift <= 0x1p358};
    }
};

// The largest magnitude among the differences, as a bit pattern (a NaN's
// is above every other's).
template <int n>
inline std::uint64_t largestBits(const double* d)
{
    std::uint64_t largest = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bits = detail::bitsOf(d[i]) & ~detail::signBit;
        largest = bits > largest ? bits : largest;
    }
    return largest;
}

// Stage 1, the filter: -1 or +1, or kUndecided.
template <class Predicate>
inline int filter(const double* d)
{
    const Estimate e = Predicate::estimate(d);
    const double bound = Predicate::kCoefficient * e.basis + kAbsoluteBound;
    const int sign = static_cast<int>(e.value > bound) - static_cast<int>(e.value < -bound);
    return sign != 0 && e.inRange ? sign : kUndecided;
}

// Stage 2, small integers. When every difference is exact, and with the
// largest of them M in [2^E, 2^(E+1)), the differences times 2^s,
// s = b - 1 - E, are below 2^b (b = kIntegerBits). When every one of those
// is an integer (the multiplication by 2^s is exact for them: a result of
// at least 1 is normal, and one that rounds to 0 is tested apart), the
// determinant of the scaled differences, 2^(s * degree) times the one of
// the differences, is an integer with every intermediate below 2^53 (the
// bounds above), so computed exactly. Refuses infinities and NaN
// (E = 1024), and scales beyond a normal power of two.
template <class Predicate, class Rows>
inline int smallIntegers(const Rows& rows)
{
    const double* const d = rows.d;
    const std::uint64_t largest = largestBits<Predicate::kRows * Predicate::kAxes>(d);
    const int field = detail::exponentField(largest);
    const int s = Predicate::kIntegerBits - 1 - (field - detail::exponentBias);
    if (largest == 0) {
        return 0;  // every difference zero: the coordinates are equal
    }
    if (field == 0x7ff || s < -1022 || s > 1023 || !rows.exact()) {
        return kUndecided;
    }
    const double scale = detail::powerOfTwo(s);
    double scaled[Predicate::kRows * Predicate::kAxes];
    bool integers = true;
    for (int i = 0; i < Predicate::kRows * Predicate::kAxes; ++i) {
        scaled[i] = d[i] * scale;
        const double whole = static_cast<double>(static_cast<std::int64_t>(scaled[i]));
        integers = integers && whole == scaled[i] && (scaled[i] != 0.0 || d[i] == 0.0);
    }
    if (!integers) {
        return kUndecided;
    }
    const double value = Predicate::determinant(scaled);
    return static_cast<int>(value > 0.0) - static_cast<int>(value < 0.0);
}

// Coordinate k of p: x, y, z for k = 0, 1, 2.
inline double coordinate(const Point& p, int k)
{
    return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

// The differences of a predicate's rows: p - last for each point p before
// the last, in x, y (axes = 2) or x, y, z (axes = 3), row after row.
template <int points, int axes>
class Differences {
public:
    static constexpr int kCount = (points - 1) * axes;

    explicit Differences(const Point* const (&p)[points])
    {
        for (int i = 0; i < points; ++i) {
            points_[i] = p[i];
        }
        for (int i = 0; i + 1 < points; ++i) {
            for (int k = 0; k < axes; ++k) {
                d[axes * i + k] = coordinate(*p[i], k) - coordinate(*p[points - 1], k);
            }
        }
    }

    // True when every difference is exact: Knuth's TwoSum gives each one's
    // rounding error exactly, and it is zero.
    bool exact() const
    {
        bool exact = true;
        for (int i = 0; i + 1 < points; ++i) {
            for (int k = 0; k < axes; ++k) {
                double difference;
                double error;
                detail::twoSum(coordinate(*points_[i], k), -coordinate(*points_[points - 1], k), difference, error);
                exact = exact && error == 0.0;
            }
        }
        return exact;
    }

    double d[kCount];

private:
    const Point* points_[points];
};

#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_PREDICATES_NOINLINE __attribute__((noinline))
#else
#define GEOMETRY_PREDICATES_NOINLINE
#endif

using RowsXY3 = Differences<3, 2>;
using Rows4 = Differences<4, 3>;
using RowsXY4 = Differences<4, 2>;
using Rows5 = Differences<5, 3>;

// What follows the filter: stage 2, then the exact stage. Kept out of the
// filter's function, so that its registers and spills stay out of the
// filter's path.
GEOMETRY_PREDICATES_NOINLINE int orientationXYAfterFilter(const Point& a, const Point& b, const Point& c)
{
    const int sign = smallIntegers<OrientationXY>(RowsXY3({&a, &b, &c}));
    return sign != kUndecided ? sign : orientationXYExact(a, b, c);
}

GEOMETRY_PREDICATES_NOINLINE int orientationAfterFilter(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int sign = smallIntegers<Orientation>(Rows4({&a, &b, &c, &d}));
    return sign != kUndecided ? sign : orientationExact(a, b, c, d);
}

GEOMETRY_PREDICATES_NOINLINE int inCircleXYAfterFilter(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int sign = smallIntegers<InCircleXY>(RowsXY4({&a, &b, &c, &d}));
    return sign != kUndecided ? sign : inCircleXYExact(a, b, c, d);
}

GEOMETRY_PREDICATES_NOINLINE int inSphereAfterFilter(const Point& a, const Point& b, const Point& c, const Point& d,
                                                     const Point& e)
{
    const int sign = smallIntegers<InSphere>(Rows5({&a, &b, &c, &d, &e}));
    return sign != kUndecided ? sign : inSphereExact(a, b, c, d, e);
}

}  // namespace

int orientationXYFilter(const Point& a, const Point& b, const Point& c)
{
    return filter<OrientationXY>(RowsXY3({&a, &b, &c}).d);
}

int orientationFilter(const Point& a, const Point& b, const Point& c, const Point& d)
{
    return filter<Orientation>(Rows4({&a, &b, &c, &d}).d);
}

int inCircleXYFilter(const Point& a, const Point& b, const Point& c, const Point& d)
{
    return filter<InCircleXY>(RowsXY4({&a, &b, &c, &d}).d);
}

int inSphereFilter(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    return filter<InSphere>(Rows5({&a, &b, &c, &d, &e}).d);
}

int orientationXYSmallIntegers(const Point& a, const Point& b, const Point& c)
{
    return smallIntegers<OrientationXY>(RowsXY3({&a, &b, &c}));
}

int orientationSmallIntegers(const Point& a, const Point& b, const Point& c, const Point& d)
{
    return smallIntegers<Orientation>(Rows4({&a, &b, &c, &d}));
}

int inCircleXYSmallIntegers(const Point& a, const Point& b, const Point& c, const Point& d)
{
    return smallIntegers<InCircleXY>(RowsXY4({&a, &b, &c, &d}));
}

int inSphereSmallIntegers(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    return smallIntegers<InSphere>(Rows5({&a, &b, &c, &d, &e}));
}

}  // namespace predicate_stages

namespace stages = predicate_stages;

int orientationXY(const Point& a, const Point& b, const Point& c)
{
    const int sign = stages::filter<stages::OrientationXY>(stages::RowsXY3({&a, &b, &c}).d);
    return sign != stages::kUndecided ? sign : stages::orientationXYAfterFilter(a, b, c);
}

int orientation(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int sign = stages::filter<stages::Orientation>(stages::Rows4({&a, &b, &c, &d}).d);
    return sign != stages::kUndecided ? sign : stages::orientationAfterFilter(a, b, c, d);
}

int inCircleXY(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int sign = stages::filter<stages::InCircleXY>(stages::RowsXY4({&a, &b, &c, &d}).d);
    return sign != stages::kUndecided ? sign : stages::inCircleXYAfterFilter(a, b, c, d);
}

int inSphere(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    const int sign = stages::filter<stages::InSphere>(stages::Rows5({&a, &b, &c, &d, &e}).d);
    return sign != stages::kUndecided ? sign : stages::inSphereAfterFilter(a, b, c, d, e);
}

}  // namespace geometry
