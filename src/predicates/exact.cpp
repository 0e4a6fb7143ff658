// The exact stage of the geometric predicates: the determinant in exact
// integers, for the inputs the filter leaves (predicates.cpp).
//
// Every finite double is an integer times a power of two. The coordinates
// of one call are written as integers times one shared power, 2^shared, the
// smallest among them: then each difference, product and sum is an exact
// integer operation on those integers, and the sign of the determinant in
// these units is the sign of the determinant itself (a positive factor
// 2^(degree * shared) apart). Any mix of magnitudes fits: the integers
// stay below 2^2098 (exact_integer.h gives the sizes that follow).
//
// The steps below, the 2-by-2 minor, the 3-by-3 determinant from minors and
// the sum of squares, are shared by the four predicates, which combine them
// in the filter's own expansions.
#include <cstdint>

#include "exact_integer.h"
#include "geometry/detail/bits.h"
#include "predicates/stages.h"

namespace geometry {
namespace predicate_stages {
namespace {

using detail::ExactInteger;

#if defined(__GNUC__) || defined(__clang__)
inline int trailingZeros(std::uint64_t v)
{
    return __builtin_ctzll(v);
}
#else
inline int trailingZeros(std::uint64_t v)
{
    int count = 0;
    for (; (v & 1) == 0; v >>= 1) {
        ++count;
    }
    return count;
}
#endif

// The coordinates of one call as odd integers times powers of two, and
// their differences as exact integers in units of 2^shared.
class ScaledCoordinates {
public:
    static constexpr int kMaximum = 15;

    // False when a value is infinite or NaN (tested on the bits).
    bool set(const double* values, int count)
    {
        bool anyNonzero = false;
        shared_ = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint64_t bits = detail::bitsOf(values[i]);
            const int field = detail::exponentField(bits);
            if (field == 0x7ff) {
                return false;
            }
            Part& part = parts_[i];
            part.negative = (bits & detail::signBit) != 0;
            part.significand = bits & detail::mantissaMask;
            // value = significand * 2^exponent: subnormals have the exponent
            // of the smallest normal numbers and no hidden bit.
            part.exponent = field == 0 ? 1 - detail::exponentBias - detail::mantissaBits
                                       : field - detail::exponentBias - detail::mantissaBits;
            if (field != 0) {
                part.significand |= std::uint64_t{1} << detail::mantissaBits;
            }
            if (part.significand == 0) {
                continue;
            }
            const int zeros = trailingZeros(part.significand);
            part.significand >>= zeros;
            part.exponent += zeros;
            shared_ = anyNonzero && shared_ < part.exponent ? shared_ : part.exponent;
            anyNonzero = true;
        }
        return true;
    }

    // out = values[i] - values[j] in units of 2^shared; scratch is
    // overwritten. The shifts are below 971 + 1074 + 53 bits.
    void difference(int i, int j, ExactInteger& out, ExactInteger& scratch) const
    {
        load(i, out);
        load(j, scratch);
        detail::subtract(out, scratch, out);
    }

private:
    struct Part {
        std::uint64_t significand;
        int exponent;
        bool negative;
    };

    void load(int i, ExactInteger& out) const
    {
        const Part& part = parts_[i];
        if (part.significand == 0) {
            out.length = 0;
            out.negative = false;
        } else {
            detail::setShifted(out, part.negative, part.significand, part.exponent - shared_);
        }
    }

    Part parts_[kMaximum];
    int shared_ = 0;
};

// out = px qy - py qx.
void minor(const ExactInteger& px, const ExactInteger& py, const ExactInteger& qx, const ExactInteger& qy,
           ExactInteger& out, ExactInteger& scratch)
{
    detail::multiply(px, qy, out);
    detail::multiply(py, qx, scratch);
    detail::subtract(out, scratch, out);
}

// The minors of the x and y columns of the rows p, q, r that det3 takes:
// qr, pr and pq.
void xyMinors(const ExactInteger* p, const ExactInteger* q, const ExactInteger* r, ExactInteger& qr, ExactInteger& pr,
              ExactInteger& pq, ExactInteger& scratch)
{
    minor(q[0], q[1], r[0], r[1], qr, scratch);
    minor(p[0], p[1], r[0], r[1], pr, scratch);
    minor(p[0], p[1], q[0], q[1], pq, scratch);
}

// out = (pz m_qr - qz m_pr) + rz m_pq: the determinant of the rows p, q, r
// along its third column.
void det3(const ExactInteger& pz, const ExactInteger& qz, const ExactInteger& rz, const ExactInteger& qr,
          const ExactInteger& pr, const ExactInteger& pq, ExactInteger& out, ExactInteger& scratch)
{
    detail::multiply(pz, qr, out);
    detail::multiply(qz, pr, scratch);
    detail::subtract(out, scratch, out);
    detail::multiply(rz, pq, scratch);
    detail::add(out, scratch, out);
}

// out += x x.
void addSquare(const ExactInteger& x, ExactInteger& out, ExactInteger& scratch)
{
    detail::multiply(x, x, scratch);
    detail::add(out, scratch, out);
}

// lift = the sum of the squares of the first axes components of row.
void liftOf(const ExactInteger* row, int axes, ExactInteger& lift, ExactInteger& scratch)
{
    detail::multiply(row[0], row[0], lift);
    for (int k = 1; k < axes; ++k) {
        addSquare(row[k], lift, scratch);
    }
}

// The differences p - q of the points of one call, coordinate by
// coordinate: index 3 i + k for coordinate k of point i, over the first
// `axes` coordinates.
struct Differences {
    ExactInteger value[12];
};

// Differences of points[0 .. count - 2] minus points[count - 1] in their
// first axes coordinates: value[axes * i + k]. False for a non-finite
// coordinate.
bool differences(const Point* const* points, int count, int axes, Differences& out, ExactInteger& scratch)
{
    double values[ScaledCoordinates::kMaximum];
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < axes; ++k) {
            values[axes * i + k] = (*points[i])[k];
        }
    }
    ScaledCoordinates scaled;
    if (!scaled.set(values, count * axes)) {
        return false;
    }
    const int last = axes * (count - 1);
    for (int i = 0; i + 1 < count; ++i) {
        for (int k = 0; k < axes; ++k) {
            scaled.difference(axes * i + k, last + k, out.value[axes * i + k], scratch);
        }
    }
    return true;
}

}  // namespace

int orientationXYExact(const Point& a, const Point& b, const Point& c)
{
    const Point* points[] = {&a, &b, &c};
    Differences d;
    ExactInteger scratch;
    if (!differences(points, 3, 2, d, scratch)) {
        return 0;
    }
    ExactInteger determinant;
    minor(d.value[0], d.value[1], d.value[2], d.value[3], determinant, scratch);
    return determinant.sign();
}

int orientationExact(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const Point* points[] = {&a, &b, &c, &d};
    Differences v;
    ExactInteger scratch;
    if (!differences(points, 4, 3, v, scratch)) {
        return 0;
    }
    const ExactInteger* const ad = &v.value[0];
    const ExactInteger* const bd = &v.value[3];
    const ExactInteger* const cd = &v.value[6];
    ExactInteger bc;
    ExactInteger ac;
    ExactInteger ab;
    xyMinors(ad, bd, cd, bc, ac, ab, scratch);
    ExactInteger determinant;
    det3(ad[2], bd[2], cd[2], bc, ac, ab, determinant, scratch);
    return determinant.sign();
}

int inCircleXYExact(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const Point* points[] = {&a, &b, &c, &d};
    Differences v;
    ExactInteger scratch;
    if (!differences(points, 4, 2, v, scratch)) {
        return 0;
    }
    const ExactInteger* const ad = &v.value[0];
    const ExactInteger* const bd = &v.value[2];
    const ExactInteger* const cd = &v.value[4];
    ExactInteger bc;
    ExactInteger ac;
    ExactInteger ab;
    xyMinors(ad, bd, cd, bc, ac, ab, scratch);
    ExactInteger lift[3];
    const ExactInteger* const rows[] = {ad, bd, cd};
    for (int i = 0; i < 3; ++i) {
        liftOf(rows[i], 2, lift[i], scratch);
    }
    ExactInteger determinant;
    det3(lift[0], lift[1], lift[2], bc, ac, ab, determinant, scratch);
    return determinant.sign();
}

int inSphereExact(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e)
{
    const Point* points[] = {&a, &b, &c, &d, &e};
    Differences v;
    ExactInteger scratch;
    if (!differences(points, 5, 3, v, scratch)) {
        return 0;
    }
    const ExactInteger* const ae = &v.value[0];
    const ExactInteger* const be = &v.value[3];
    const ExactInteger* const ce = &v.value[6];
    const ExactInteger* const de = &v.value[9];
    ExactInteger ab;
    ExactInteger ac;
    ExactInteger ad;
    ExactInteger bc;
    ExactInteger bd;
    ExactInteger cd;
    xyMinors(ae, be, ce, bc, ac, ab, scratch);
    minor(ae[0], ae[1], de[0], de[1], ad, scratch);
    minor(be[0], be[1], de[0], de[1], bd, scratch);
    minor(ce[0], ce[1], de[0], de[1], cd, scratch);
    ExactInteger abc;
    ExactInteger abd;
    ExactInteger acd;
    ExactInteger bcd;
    det3(ae[2], be[2], ce[2], bc, ac, ab, abc, scratch);
    det3(ae[2], be[2], de[2], bd, ad, ab, abd, scratch);
    det3(ae[2], ce[2], de[2], cd, ad, ac, acd, scratch);
    det3(be[2], ce[2], de[2], cd, bd, bc, bcd, scratch);
    // - al bcd + bl acd - cl abd + dl abc, as (dl abc - cl abd) + (bl acd - al bcd).
    const ExactInteger* const rows[] = {ae, be, ce, de};
    const ExactInteger* const minors[] = {&bcd, &acd, &abd, &abc};
    ExactInteger determinant;
    determinant.length = 0;
    determinant.negative = false;
    ExactInteger lift;
    for (int i = 0; i < 4; ++i) {
        liftOf(rows[i], 3, lift, scratch);
        detail::multiply(lift, *minors[i], scratch);
        detail::addSigned(determinant, scratch, i % 2 == 0, determinant);
    }
    return determinant.sign();
}

}  // namespace predicate_stages
}  // namespace geometry
