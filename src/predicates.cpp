// The geometric predicates: a filter in double arithmetic that settles the
// sign when the rounded determinant is farther from zero than its proven
// error bound, and the exact stage (predicates/exact.cpp) for the rest.
//
// Why the filter is right. Each filter computes the differences of the
// coordinates, the determinant from them in the order written below, and
// beside it the determinant's permanent: the same expression with every
// product and difference of products replaced by the sum of the magnitudes,
// so that each intermediate of the permanent is at least the magnitude of
// the determinant's corresponding intermediate.
//
// 1. No underflow, no overflow. The filter goes on only when every
//    difference is exactly zero or has a magnitude in [2^-180, 2^180]
//    (tested on the bits: infinities and NaN fail too). A computed
//    difference is zero only when the two coordinates are equal, so a zero
//    is exact. Every other value is then a normal number: products of two
//    differences lie in [2^-360, 2^360]; a difference of two such products
//    is a multiple of 2^-412 (the spacing of doubles at 2^-360), hence 0 or
//    at least 2^-412; and so on up the deepest chain, the in-sphere
//    determinant's lift (>= 2^-360) times a 3-by-3 minor (a sum of products
//    of differences and 2-by-2 minors, each >= 2^-592, so 0 or >= 2^-644),
//    at least 2^-1004 > 2^-1022. The largest value, the in-sphere permanent,
//    is below 4 * 3 * 2^360 * 3 * 2^180 * 2 * 2^360 < 2^907. A product with
//    a zero factor is an exact zero. So every operation rounds as
//    fl(x op y) = (x op y)(1 + d) with |d| <= u = 2^-53.
// 2. The error. Expanded, the exact determinant of the exact differences is
//    a sum of terms t_i, each a product of differences. The computed one is
//    the sum of t_i (1 + theta_i), where theta_i gathers the roundings on
//    the path of t_i: of each of its difference factors (a factor used twice,
//    as in a square, counts twice), of each product and each sum it passes
//    through. With at most k of them on any path, |theta_i| <= g_k =
//    k u / (1 - k u) (Higham, Accuracy and Stability of Numerical
//    Algorithms, lemma 3.1), so |computed - exact| <= g_k * P with
//    P = sum |t_i|. The computed permanent has the same roundings on the same
//    paths: perm >= (1 - g_k) P. Hence |computed - exact| <= g_k / (1 - g_k)
//    * perm = k u / (1 - 2 k u) * perm.
// 3. The bound. bound = fl(c * perm) >= c * perm * (1 - u) (a normal
//    number: c >= 2^-51 and a nonzero perm >= 2^-900, a product of five
//    magnitudes at least 2^-180 each), and each c below is a double with
//    c (1 - u) >= k u / (1 - 2 k u) (checked in exact rationals). So when
//    computed > bound, the exact determinant is positive; when
//    computed < -bound, negative.
// 4. perm = 0: every term of the permanent, and so every t_i, has a zero
//    factor, and the determinant is exactly 0.
// The filters refuse everything else (kUndecided) and the exact stage
// decides. No fused multiply-add: the library is compiled without
// contraction.
#include "geometry/predicates.h"

#include <cstdint>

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

constexpr std::uint64_t kSmallestBits = std::uint64_t{1023 - 180} << detail::mantissaBits;  // 2^-180
constexpr std::uint64_t kLargestBits = std::uint64_t{1023 + 180} << detail::mantissaBits;   // 2^180

// True when d is zero or 2^-180 <= |d| <= 2^180: step 1 above.
inline bool inRange(double d)
{
    const std::uint64_t m = detail::bitsOf(d) & ~detail::signBit;
    return (m - kSmallestBits <= kLargestBits - kSmallestBits) || m == 0;
}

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

// Steps 3 and 4: the sign, or kUndecided.
inline int decide(const Rounded& determinant, double coefficient)
{
    const double bound = coefficient * determinant.permanent;
    if (determinant.value > bound) {
        return 1;
    }
    if (-determinant.value > bound) {
        return -1;
    }
    return determinant.permanent == 0.0 ? 0 : kUndecided;
}

// orientationXY: paths of a difference, a difference, a product and the
// final difference, k = 4: c = 4u (1 + 16u) >= 4u / ((1 - 8u)(1 - u)).
constexpr double kOrientationXYCoefficient = 0x1.0000000000008p-51;
// orientation: difference, difference, product, minor (2), then the
// product by the third difference and its difference, and the two sums of
// det3: 1 + 1 + 1 + 1 + 1 + 1 + 2 = k = 8: c = 8u (1 + 32u) >= 8u / ((1 -
// 16u)(1 - u)).
constexpr double kOrientationCoefficient = 0x1.0000000000010p-50;
// inCircleXY: the orientation's paths with the third column a lift
// dx dx + dy dy, whose paths have 4 roundings (the difference twice, the
// square, the sum) instead of the 1 of a difference: k = 11, c = 11u (1 +
// 32u) >= 11u / ((1 - 22u)(1 - u)).
constexpr double kInCircleXYCoefficient = 0x1.6000000000016p-50;
// inSphere: a lift (dx dx + dy dy) + dz dz (5 roundings: the difference
// twice, the square, two sums) times a det3 of differences and minors (8, as
// in the orientation), the product, and the two levels of sums of the four
// products: 5 + 8 + 3 = k = 16: c = 16u (1 + 64u) >= 16u / ((1 - 32u)(1 - u)).
constexpr double kInSphereCoefficient = 0x1.0000000000020p-49;

// The lift of a difference vector, with its permanent (itself).
inline Rounded lift2(double dx, double dy)
{
    const double value = dx * dx + dy * dy;
    return {value, value};
}

inline Rounded lift3(double dx, double dy, double dz)
{
    const double value = (dx * dx + dy * dy) + dz * dz;
    return {value, value};
}

}  // namespace

int orientationXYFilter(const Point& a, const Point& b, const Point& c)
{
    const double adx = a.x - c.x;
    const double ady = a.y - c.y;
    const double bdx = b.x - c.x;
    const double bdy = b.y - c.y;
    if (!(inRange(adx) && inRange(ady) && inRange(bdx) && inRange(bdy))) {
        return kUndecided;
    }
    return decide(minor(adx, ady, bdx, bdy), kOrientationXYCoefficient);
}

int orientationFilter(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const double adx = a.x - d.x;
    const double ady = a.y - d.y;
    const double adz = a.z - d.z;
    const double bdx = b.x - d.x;
    const double bdy = b.y - d.y;
    const double bdz = b.z - d.z;
    const double cdx = c.x - d.x;
    const double cdy = c.y - d.y;
    const double cdz = c.z - d.z;
    if (!(inRange(adx) && inRange(ady) && inRange(adz) && inRange(bdx) && inRange(bdy) && inRange(bdz) &&
          inRange(cdx) && inRange(cdy) && inRange(cdz))) {
        return kUndecided;
    }
    const Rounded bc = minor(bdx, bdy, cdx, cdy);
    const Rounded ac = minor(adx, ady, cdx, cdy);
    const Rounded ab = minor(adx, ady, bdx, bdy);
    return decide(det3(adz, bdz, cdz, bc, ac, ab), kOrientationCoefficient);
}

int inCircleXYFilter(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const double adx = a.x - d.x;
    const double ady = a.y - d.y;
    const double bdx = b.x - d.x;
    const double bdy = b.y - d.y;
    const double cdx = c.x - d.x;
    const double cdy = c.y - d.y;
    if (!(inRange(adx) && inRange(ady) && inRange(bdx) && inRange(bdy) && inRange(cdx) && inRange(cdy))) {
        return kUndecided;
    }
    const Rounded bc = minor(bdx, bdy, cdx, cdy);
    const Rounded ac = minor(adx, ady, cdx, cdy);
    const Rounded ab = minor(adx, ady, bdx, bdy);
    const Rounded al = lift2(adx, ady);
    const Rounded bl = lift2(bdx, bdy);
    const Rounded cl = lift2(cdx, cdy);
    // det3 with the lifts as its third column: their permanents are
    // themselves.
    return decide(det3(al.value, bl.value, cl.value, bc, ac, ab), kInCircleXYCoefficient);
}

int inSphereFilter(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    const double aex = a.x - e.x;
    const double aey = a.y - e.y;
    const double aez = a.z - e.z;
    const double bex = b.x - e.x;
    const double bey = b.y - e.y;
    const double bez = b.z - e.z;
    const double cex = c.x - e.x;
    const double cey = c.y - e.y;
    const double cez = c.z - e.z;
    const double dex = d.x - e.x;
    const double dey = d.y - e.y;
    const double dez = d.z - e.z;
    if (!(inRange(aex) && inRange(aey) && inRange(aez) && inRange(bex) && inRange(bey) && inRange(bez) &&
          inRange(cex) && inRange(cey) && inRange(cez) && inRange(dex) && inRange(dey) && inRange(dez))) {
        return kUndecided;
    }
    const Rounded ab = minor(aex, aey, bex, bey);
    const Rounded ac = minor(aex, aey, cex, cey);
    const Rounded ad = minor(aex, aey, dex, dey);
    const Rounded bc = minor(bex, bey, cex, cey);
    const Rounded bd = minor(bex, bey, dex, dey);
    const Rounded cd = minor(cex, cey, dex, dey);
    const Rounded abc = det3(aez, bez, cez, bc, ac, ab);
    const Rounded abd = det3(aez, bez, dez, bd, ad, ab);
    const Rounded acd = det3(aez, cez, dez, cd, ad, ac);
    const Rounded bcd = det3(bez, cez, dez, cd, bd, bc);
    const Rounded al = lift3(aex, aey, aez);
    const Rounded bl = lift3(bex, bey, bez);
    const Rounded cl = lift3(cex, cey, cez);
    const Rounded dl = lift3(dex, dey, dez);
    // Expanded along the lift column: - al bcd + bl acd - cl abd + dl abc.
    const Rounded determinant = {
        (dl.value * abc.value - cl.value * abd.value) + (bl.value * acd.value - al.value * bcd.value),
        (dl.value * abc.permanent + cl.value * abd.permanent) + (bl.value * acd.permanent + al.value * bcd.permanent)};
    return decide(determinant, kInSphereCoefficient);
}

}  // namespace predicate_stages

int orientationXY(const Point& a, const Point& b, const Point& c)
{
    const int filtered = predicate_stages::orientationXYFilter(a, b, c);
    return filtered != predicate_stages::kUndecided ? filtered : predicate_stages::orientationXYExact(a, b, c);
}

int orientation(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int filtered = predicate_stages::orientationFilter(a, b, c, d);
    return filtered != predicate_stages::kUndecided ? filtered : predicate_stages::orientationExact(a, b, c, d);
}

int inCircleXY(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const int filtered = predicate_stages::inCircleXYFilter(a, b, c, d);
    return filtered != predicate_stages::kUndecided ? filtered : predicate_stages::inCircleXYExact(a, b, c, d);
}

int inSphere(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    const int filtered = predicate_stages::inSphereFilter(a, b, c, d, e);
    return filtered != predicate_stages::kUndecided ? filtered : predicate_stages::inSphereExact(a, b, c, d, e);
}

}  // namespace geometry
