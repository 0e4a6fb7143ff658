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
//    rest, and the one place that tests for infinities and NaN.
//
// Why the filter is right. Each filter computes the differences of the
// coordinates, the determinant from them in the order written below, and
// beside it the determinant's permanent: the same expression with every
// product and difference of products replaced by the sum of the magnitudes,
// so that each intermediate of the permanent is at least the magnitude of
// the determinant's corresponding intermediate. u = 2^-53.
//
// a. Range. The filter decides only when every difference is at most
//    D = 2^180 in magnitude (the largest bit pattern of them, so that an
//    infinity or a NaN refuses too). Every value then stays below 2^907 (the
//    in-sphere permanent, 4 * 3D^2 * 3 * D * 2D^2, with room for the
//    roundings): nothing overflows. Underflow is allowed: a product rounds
//    as fl(x y) = x y (1 + d) + e, |d| <= u, |e| <= 2^-1075, and a sum or
//    difference as (x +- y)(1 + d) (a sum that underflows is exact).
// b. The rounding errors. Expanded, the exact determinant of the exact
//    differences is a sum of terms t_i, each a product of differences. The
//    computed one is the sum of t_i (1 + theta_i) plus the e's carried
//    forward, where theta_i gathers the roundings on the path of t_i: of
//    each of its difference factors (a factor used twice, as in a square,
//    counts twice), of each product and each sum it passes through. With at
//    most k of them on any path, |theta_i| <= g_k = k u / (1 - k u) (Higham,
//    Accuracy and Stability of Numerical Algorithms, lemma 3.1). An e is
//    multiplied afterwards by at most the factors it meets on its way up,
//    each below D, 3D^2 (a lift) or 6D^3 (a 3-by-3 minor): the in-sphere
//    determinant, the worst, gathers below 4 * (3 * 6D^3 + (3 + 6D) * 3D^2 +
//    1) e < 2^8 D^3 2^-1075 = 2^-527 of them, and so does its permanent.
//    With P = sum |t_i|: |computed - exact| <= g_k P + 2^-527, and the
//    computed permanent perm >= (1 - g_k) P - 2^-527. Together:
//    |computed - exact| <= k u / (1 - 2 k u) * perm + 2^-526.
// c. The bound: fl(fl(c * perm) + A) with A = 2^-500 is at least
//    (c perm (1 - u) - 2^-1075 + A)(1 - u) >= c (1 - u)^2 perm + 2^-501,
//    and each c below is a double with c (1 - u)^2 >= k u / (1 - 2 k u)
//    (checked in exact rationals). So when computed > bound the exact
//    determinant is positive, and when computed < -bound negative. A NaN
//    fails both comparisons.
// The filter refuses everything else, in particular every input whose
// determinant is below about 2^-500: inputs that small go to the next
// stages. No fused multiply-add: the library is compiled without
// contraction.
#include "geometry/predicates.h"

#include <cstdint>

#include "double_double.h"
#include "geometry/detail/bits.h"
#include "predicates/stages.h"

namespace geometry {
namespace predicate_stages {
namespace {

// A value computed in doubles and its permanent.
struct Rounded {
    double value;
    double permanent;
};

// p.x q.y - p.y q.x, with 2 roundings on each path (product, difference)
// besides those of the factors.
inline Rounded minor(double px, double py, double qx, double qy)
{
    const double first = px * qy;
    const double second = py * qx;
    return {first - second, detail::magnitude(first) + detail::magnitude(second)};
}

// (pz m_qr - qz m_pr) + rz m_pq: the 3-by-3 determinant of the rows p, q, r
// expanded along the third column, from the 2-by-2 minors of the first two;
// 3 roundings on each path (product, two sums) besides those of the factors.
inline Rounded det3(double pz, double qz, double rz, const Rounded& qr, const Rounded& pr, const Rounded& pq)
{
    return {(pz * qr.value - qz * pr.value) + rz * pq.value,
            (detail::magnitude(pz) * qr.permanent + detail::magnitude(qz) * pr.permanent) +
                detail::magnitude(rz) * pq.permanent};
}

// dx dx + dy dy (+ dz dz): a lift, its own permanent.
inline double lift(const double* d)
{
    return d[0] * d[0] + d[1] * d[1];
}

inline double lift3(const double* d)
{
    return (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
}

// The four determinants of the differences d, in doubles. Each names k, the
// most roundings on a path (a difference counts 1), and its coefficient c =
// k u (1 + 2^j u) for the smallest j with c (1 - u)^2 >= k u / (1 - 2 k u).
//
// orientationXY: d = a - c, b - c (x, y). Difference, difference, product,
// the final difference: k = 4, c = 4u (1 + 16u).
struct OrientationXY {
    static constexpr int kDifferences = 4;
    static constexpr double kCoefficient = 0x1.0000000000008p-51;
    // Stage 2: |d| < 2^26: products below 2^52, the minor below 2^53.
    static constexpr int kIntegerBits = 26;
    static Rounded determinant(const double* d)
    {
        return minor(d[0], d[1], d[2], d[3]);
    }
};

// orientation: d = a - d, b - d, c - d (x, y, z). Difference, difference,
// product, the minor's difference, the product by a z difference (1 + 1),
// the two sums of det3: k = 8, c = 8u (1 + 32u).
struct Orientation {
    static constexpr int kDifferences = 9;
    static constexpr double kCoefficient = 0x1.0000000000010p-50;
    // |d| < 2^16: minors below 2 * 2^32, the determinant below 6 * 2^48.
    static constexpr int kIntegerBits = 16;
    static Rounded determinant(const double* d)
    {
        const double* const a = d;
        const double* const b = d + 3;
        const double* const c = d + 6;
        return det3(a[2], b[2], c[2], minor(b[0], b[1], c[0], c[1]), minor(a[0], a[1], c[0], c[1]),
                    minor(a[0], a[1], b[0], b[1]));
    }
};

// inCircleXY: d = a - d, b - d, c - d (x, y). The orientation's paths with
// a lift as the third column, whose paths have 4 roundings (the difference
// twice, the square, the sum) instead of a difference's 1: k = 11,
// c = 11u (1 + 32u).
struct InCircleXY {
    static constexpr int kDifferences = 6;
    static constexpr double kCoefficient = 0x1.6000000000016p-50;
    // |d| < 2^12: lifts and minors below 2 * 2^24, the determinant below
    // 3 * 4 * 2^48.
    static constexpr int kIntegerBits = 12;
    static Rounded determinant(const double* d)
    {
        const double* const a = d;
        const double* const b = d + 2;
        const double* const c = d + 4;
        return det3(lift(a), lift(b), lift(c), minor(b[0], b[1], c[0], c[1]), minor(a[0], a[1], c[0], c[1]),
                    minor(a[0], a[1], b[0], b[1]));
    }
};

// inSphere: d = a - e, b - e, c - e, d - e (x, y, z). A lift (5 roundings:
// the difference twice, the square, two sums) times a det3 of differences
// and minors (8, as in the orientation), the product, and the two levels of
// sums of the four products: k = 5 + 8 + 3 = 16, c = 16u (1 + 64u).
struct InSphere {
    static constexpr int kDifferences = 12;
    static constexpr double kCoefficient = 0x1.0000000000020p-49;
    // |d| < 2^9: lifts below 3 * 2^18, 3-by-3 minors below 6 * 2^27, the
    // determinant below 4 * 18 * 2^45.
    static constexpr int kIntegerBits = 9;
    static Rounded determinant(const double* d)
    {
        const double* const a = d;
        const double* const b = d + 3;
        const double* const c = d + 6;
        const double* const e = d + 9;
        const Rounded ab = minor(a[0], a[1], b[0], b[1]);
        const Rounded ac = minor(a[0], a[1], c[0], c[1]);
        const Rounded ad = minor(a[0], a[1], e[0], e[1]);
        const Rounded bc = minor(b[0], b[1], c[0], c[1]);
        const Rounded bd = minor(b[0], b[1], e[0], e[1]);
        const Rounded cd = minor(c[0], c[1], e[0], e[1]);
        const Rounded abc = det3(a[2], b[2], c[2], bc, ac, ab);
        const Rounded abd = det3(a[2], b[2], e[2], bd, ad, ab);
        const Rounded acd = det3(a[2], c[2], e[2], cd, ad, ac);
        const Rounded bcd = det3(b[2], c[2], e[2], cd, bd, bc);
        const double al = lift3(a);
        const double bl = lift3(b);
        const double cl = lift3(c);
        const double dl = lift3(e);
        // Along the lift column: - al bcd + bl acd - cl abd + dl abc.
        return {(dl * abc.value - cl * abd.value) + (bl * acd.value - al * bcd.value),
                (dl * abc.permanent + cl * abd.permanent) + (bl * acd.permanent + al * bcd.permanent)};
    }
};

// The largest magnitude among the differences, as a bit pattern (a NaN's
// is above every other).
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

constexpr std::uint64_t kFilterRangeBits = std::uint64_t{1023 + 180} << detail::mantissaBits;  // D = 2^180
constexpr double kAbsoluteBound = 0x1p-500;                                                    // A

// Stage 1, the filter: -1 or +1, or kUndecided.
template <class Predicate>
inline int filter(const double* d)
{
    const Rounded r = Predicate::determinant(d);
    const double bound = Predicate::kCoefficient * r.permanent + kAbsoluteBound;
    const int sign = static_cast<int>(r.value > bound) - static_cast<int>(r.value < -bound);
    return sign != 0 && largestBits<Predicate::kDifferences>(d) <= kFilterRangeBits ? sign : kUndecided;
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
    const std::uint64_t largest = largestBits<Predicate::kDifferences>(d);
    const int field = detail::exponentField(largest);
    const int s = Predicate::kIntegerBits - 1 - (field - detail::exponentBias);
    if (largest == 0) {
        return 0;  // every difference zero: the coordinates are equal
    }
    if (field == 0x7ff || s < -1022 || s > 1023 || !rows.exact()) {
        return kUndecided;
    }
    const double scale = detail::powerOfTwo(s);
    double scaled[Predicate::kDifferences];
    bool integers = true;
    for (int i = 0; i < Predicate::kDifferences; ++i) {
        scaled[i] = d[i] * scale;
        const double whole = static_cast<double>(static_cast<std::int64_t>(scaled[i]));
        integers = integers && whole == scaled[i] && (scaled[i] != 0.0 || d[i] == 0.0);
    }
    if (!integers) {
        return kUndecided;
    }
    const double value = Predicate::determinant(scaled).value;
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

// Stages 1 and 2 in turn: the sign, or kUndecided for the exact stage.
template <class Predicate, class Rows>
inline int inexactStages(const Rows& rows)
{
    const int filtered = filter<Predicate>(rows.d);
    return filtered != kUndecided ? filtered : smallIntegers<Predicate>(rows);
}

using RowsXY3 = Differences<3, 2>;
using Rows4 = Differences<4, 3>;
using RowsXY4 = Differences<4, 2>;
using Rows5 = Differences<5, 3>;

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
    const int sign = stages::inexactStages<stages::OrientationXY>(stages::RowsXY3({&a, &b, &c}));
    return sign != stages::kUndecided ? sign : stages::orientationXYExact(a, b, c);
}

int orientation(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int sign = stages::inexactStages<stages::Orientation>(stages::Rows4({&a, &b, &c, &d}));
    return sign != stages::kUndecided ? sign : stages::orientationExact(a, b, c, d);
}

int inCircleXY(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int sign = stages::inexactStages<stages::InCircleXY>(stages::RowsXY4({&a, &b, &c, &d}));
    return sign != stages::kUndecided ? sign : stages::inCircleXYExact(a, b, c, d);
}

int inSphere(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    const int sign = stages::inexactStages<stages::InSphere>(stages::Rows5({&a, &b, &c, &d, &e}));
    return sign != stages::kUndecided ? sign : stages::inSphereExact(a, b, c, d, e);
}

}  // namespace geometry
