// The arctangent's exact quotient's path and accurate path: integers and
// the fixed point of the sine and cosine's accurate path
// (trigonometry/fixed_point.h), with an error bound counted in units of the
// last bit and an exact rounding test. Out of line: few arguments come here.
#include <cstdint>
#include <cstring>

#include "geometry/detail/bits.h"
#include "inverse_trigonometry/arc_tangent.h"
#include "inverse_trigonometry/tables.h"
#include "trigonometry/fixed_point.h"
#include "trigonometry/integer_reduction.h"
#include "trigonometry/tables.h"

namespace geometry {
namespace inverse_trigonometry {

namespace {

using trigonometry::addTo;
using trigonometry::allZero;
using trigonometry::Argument;
using trigonometry::bitsFrom;
using trigonometry::Fixed;
using trigonometry::Limb;
using trigonometry::minus;
using trigonometry::times;
using trigonometry::Wide;
using trigonometry::zero;

// v = mantissa * 2^exponent with 2^52 <= mantissa < 2^53, for finite v > 0
// (subnormals normalized).
Argument normalized(double v)
{
    const std::uint64_t bits = detail::bitsOf(v);
    const int field = detail::exponentField(bits);
    if (field != 0) {
        return {(bits & detail::mantissaMask) | (std::uint64_t{1} << 52), field - 1075};
    }
    std::uint64_t mantissa = bits & detail::mantissaMask;
    int exponent = -1074;
    while ((mantissa >> 52) == 0) {
        mantissa <<= 1;
        --exponent;
    }
    return {mantissa, exponent};
}

// A nonnegative integer of N 32-bit limbs, least significant first. For
// arcTangent2, N = 3 (every value below 2^70); for arcSine and arcCosine,
// as wide as their level needs.
template <int N>
struct Big {
    Limb limb[N];
};
using Integer = Big<3>;

// value * 2^shift, for value < 2^53 and 0 <= shift <= 31 (below 2^84).
Integer shifted(std::uint64_t value, int shift)
{
    const Wide low = (value & 0xffffffffU) << shift;
    const Wide high = ((value >> 32) << shift) | (low >> 32);
    return {{static_cast<Limb>(low), static_cast<Limb>(high), static_cast<Limb>(high >> 32)}};
}

// a * k (below 2^(32 N)).
template <int N>
Big<N> timesSmall(const Big<N>& a, Limb k)
{
    Big<N> r = {};
    Wide carry = 0;
    for (int i = 0; i < N; ++i) {
        const Wide product = static_cast<Wide>(a.limb[i]) * k + carry;
        r.limb[i] = static_cast<Limb>(product);
        carry = product >> 32;
    }
    return r;
}

template <int N>
Big<N> sum(const Big<N>& a, const Big<N>& b)
{
    Big<N> r = {};
    Wide carry = 0;
    for (int i = 0; i < N; ++i) {
        const Wide s = static_cast<Wide>(a.limb[i]) + b.limb[i] + carry;
        r.limb[i] = static_cast<Limb>(s);
        carry = s >> 32;
    }
    return r;
}

// a - b for a >= b.
template <int N>
Big<N> difference(const Big<N>& a, const Big<N>& b)
{
    Big<N> r = {};
    Wide borrow = 0;
    for (int i = 0; i < N; ++i) {
        const Wide value = static_cast<Wide>(a.limb[i]) - b.limb[i] - borrow;
        r.limb[i] = static_cast<Limb>(value);
        borrow = (value >> 32) != 0 ? 1 : 0;
    }
    return r;
}

template <int N>
bool below(const Big<N>& a, const Big<N>& b)
{
    for (int i = N - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) {
            return a.limb[i] < b.limb[i];
        }
    }
    return false;
}

// floor(numerator / denominator * 2^bits) into quotient, in units u, for
// numerator < 2 denominator < 2^(32 N - 1) and 0 <= bits <= 32 Words:
// restoring division, one bit at a time. True when it is exact (no
// remainder).
template <int Words, int N>
bool quotientOf(const Big<N>& numerator, const Big<N>& denominator, int bits, Fixed<Words>& quotient)
{
    quotient = zero<Words>();
    Big<N> remainder = numerator;
    for (int bit = bits; bit >= 0; --bit) {
        if (bit != bits) {
            remainder = sum(remainder, remainder);
        }
        if (!below(remainder, denominator)) {
            remainder = difference(remainder, denominator);
            quotient.limb[bit / 32] |= Limb{1} << (bit % 32);
        }
    }
    for (Limb l : remainder.limb) {
        if (l != 0) {
            return false;
        }
    }
    return true;
}

// The nearest double to a value strictly between Q 2^e and (Q + 1) 2^e,
// for 2^58 <= Q < 2^62 and the value below 2^-60. Never a tie: the value
// is not a multiple of 2^e, so the first dropped bit alone decides.
double nearestAbove(std::uint64_t q, int e)
{
    int lead = 61;
    while ((q >> lead) == 0) {
        --lead;
    }
    const int exponent = lead + e;  // the value lies in [2^exponent, 2^(exponent + 1))
    const int shift = exponent >= -1022 ? lead - 52 : -1074 - e;
    if (shift > 63) {
        return 0.0;  // below 2^(lead + 1 + e) <= 2^-1075
    }
    std::uint64_t kept = q >> shift;
    kept += (q >> (shift - 1)) & 1;
    const std::uint64_t bits =
        exponent >= -1022 ? (static_cast<std::uint64_t>(exponent + 1023) << 52) + (kept - (std::uint64_t{1} << 52))
                          : kept;  // a subnormal, or the smallest normal number after rounding up
    return detail::fromBits(bits);
}

// One accurate level: |arcTangent2| of the octant within errorUnits units
// u = 2^(-32 Words) of value.
//
// q = n / m = (an / am) 2^d exactly (d <= 0). With i = round(64 q) (0 when
// d < -8) and c = i / 64, atan q = atan c + atan t, t = (q - c) / (1 + q c)
// = (64 A - i B) / (64 B + i A) for the integers A = an 2^(d + 8) and
// B = am 2^8 (all below 2^69); for i = 0, t = q. |t| <= 2^-7 (1 + 2^-40).
// - t: the quotient's floor, within 1 u.
// - t^2: within 2 |t| + 1 < 1.02 u; each power t^(2k + 1) the one before
//   times t^2 (floor), within e' <= e 2^-14 + 1.02 |t| + 1, so every power
//   within 1.01 u; each term its power divided by 2k + 1 (floor), within
//   2.01 u (the first, t itself, within 1 u).
// - The loop stops at the first power computed as 0: that power is below
//   1.01 u, and with all after it the terms dropped are below 1.02 u.
// - atan c truncated from the table: below 1 u.
// So atan q is within 2.01 terms + 2.02 < 2 terms + 3 units (terms <= 98;
// there are at most 76). The base (pi/2 or pi, 2 or 4 times pi/4
// truncated) adds 2 or 4 u.
template <int Words>
struct Approximation {
    Fixed<Words> value;
    Limb errorUnits;  // 2 terms + 3 + baseUnits
    Limb terms;
    Limb baseUnits;
};

// atan c + atan t (c = i / 64, t given within 1 u, |t| <= 2^-7 (1 +
// 2^-40)) with the octant's base, as the bound above counts it.
template <int Words>
void finish(const Fixed<Words>& t, bool tNegative, int i, bool swapped, bool xNegative, Approximation<Words>& out)
{
    Fixed<Words> positive = zero<Words>();
    for (int k = 0; k < Words; ++k) {
        positive.limb[Words - 1 - k] = tables::kArcTangentFixed[i][k];
    }
    Fixed<Words> negative = zero<Words>();
    const Fixed<Words> square = times(t, t);
    Fixed<Words> power = t;
    Limb terms = 0;
    while (!allZero(power)) {
        const Fixed<Words> term = terms == 0 ? power : trigonometry::dividedBy(power, 2 * terms + 1);
        const bool termNegative = ((terms & 1) != 0) != tNegative;
        addTo(termNegative ? negative : positive, term);
        ++terms;
        power = times(power, square);
    }
    Fixed<Words> value = minus(positive, negative);
    Limb baseUnits = 0;

    if (swapped || xNegative) {
        Fixed<Words> quarter = zero<Words>();
        for (int k = 0; k < Words; ++k) {
            quarter.limb[Words - 1 - k] = trigonometry::tables::kPiOverFour[k];
        }
        Fixed<Words> base = quarter;
        addTo(base, quarter);  // pi/2
        baseUnits = 2;
        if (!swapped) {
            addTo(base, base);  // pi
            baseUnits = 4;
        }
        if (swapped && xNegative) {
            addTo(base, value);
            value = base;
        } else {
            value = minus(base, value);
        }
    }
    out.value = value;
    out.terms = terms;
    out.baseUnits = baseUnits;
    out.errorUnits = 2 * terms + 3 + baseUnits;
}

template <int Words>
void approximate(const Octant& octant, Approximation<Words>& out)
{
    const Argument an = normalized(octant.n);
    const Argument am = normalized(octant.m);
    const int d = an.exponent - am.exponent;
    int i = 0;
    if (d >= -8) {
        i = (static_cast<int>(octant.n / octant.m * 128.0) + 1) >> 1;
    }
    Fixed<Words> t = zero<Words>();
    bool tNegative = false;
    if (i == 0) {
        const int bits = 32 * Words + d;
        if (bits >= 0) {
            quotientOf(shifted(an.mantissa, 0), shifted(am.mantissa, 0), bits, t);
        }
    } else {
        const Integer a = shifted(an.mantissa, d + 8);
        const Integer b = shifted(am.mantissa, 8);
        const Integer a64 = shifted(an.mantissa, d + 14);
        const Integer ib = timesSmall(b, static_cast<Limb>(i));
        tNegative = below(a64, ib);
        const Integer numerator = tNegative ? difference(ib, a64) : difference(a64, ib);
        const Integer denominator = sum(shifted(am.mantissa, 14), timesSmall(a, static_cast<Limb>(i)));
        quotientOf(numerator, denominator, 32 * Words, t);
    }

    finish(t, tNegative, i, octant.swapped, octant.xNegative, out);
}

// The rounding test of an approximation: false when its bound does not
// settle the rounding (result then the nearest double to it).
template <int Words>
bool settle(const Approximation<Words>& a, double& result)
{
    return trigonometry::settles(a.value, a.errorUnits, result);
}

template <int Words>
bool level(const Octant& octant, double& result)
{
    Approximation<Words> a;
    approximate(octant, a);
    return settle(a, result);
}

// a * b (below 2^(32 M)).
template <int M, int N>
Big<M> product(const Big<N>& a, const Big<N>& b)
{
    Big<M> r = {};
    for (int i = 0; i < N; ++i) {
        Wide carry = 0;
        for (int j = 0; j < N && i + j < M; ++j) {
            const Wide s = r.limb[i + j] + static_cast<Wide>(a.limb[i]) * b.limb[j] + carry;
            r.limb[i + j] = static_cast<Limb>(s);
            carry = s >> 32;
        }
        if (i + N < M) {
            r.limb[i + N] = static_cast<Limb>(carry);
        }
    }
    return r;
}

// a * 4 + low (low below 4), below 2^(32 N).
template <int N>
Big<N> timesFourPlus(const Big<N>& a, Limb low)
{
    Big<N> r = {};
    Limb carry = low;
    for (int i = 0; i < N; ++i) {
        r.limb[i] = (a.limb[i] << 2) | carry;
        carry = a.limb[i] >> 30;
    }
    return r;
}

// floor(sqrt(v)) for v < 2^(2 bits), the root below 2^(32 N - 3): the
// digit-by-digit method, two bits of v a step, exact.
template <int N, int M>
Big<N> integerSquareRoot(const Big<M>& v, int bits)
{
    Big<N> root = {};
    Big<N> remainder = {};
    for (int bit = 2 * bits - 2; bit >= 0; bit -= 2) {
        remainder = timesFourPlus(remainder, (v.limb[bit / 32] >> (bit % 32)) & 3);
        const Big<N> trial = timesFourPlus(root, 1);
        root = sum(root, root);
        if (!below(remainder, trial)) {
            remainder = difference(remainder, trial);
            root.limb[0] |= 1;
        }
    }
    return root;
}

// arcSine (cosine false) or arcCosine (true) of x, 2^-200 <= |x| < 1 (the
// callers: arcSine from 2^-26; arcCosine where its fast path hands on, which
// happens only above 2^-60, since below it pi/2 - x lies more than 2^-55
// from every midpoint), as arcTangent2(x, s) or arcTangent2(s, x) with s =
// sqrt(1 - x^2): in units 2^-K, K = 32 Words + 2, X = |x| 2^K exactly (the
// last bit of x is at least 2^-252 >= 2^-K) and S = floor(sqrt(2^(2K) -
// X^2)), within 2^-K = u/4 of s 2^K (X >= 1, so the root's argument is below
// 2^(2K), as integerSquareRoot needs). The
// angle's derivative in s is x / (x^2 + s^2) (or minus it), at most 1.0001
// in magnitude within 2^-K of s (x^2 + s^2 = 1 there), so S adds below 1 u;
// the rest is exact integers and the count of finish, as for arcTangent2.
template <int Words>
void approximateFromSine(double x, bool cosine, Approximation<Words>& out)
{
    constexpr int K = 32 * Words + 2;
    constexpr int N = Words + 2;      // K + 8 bits and more
    constexpr int M = 2 * Words + 4;  // 2K + 1 bits and more
    const Argument a = normalized(detail::magnitude(x));
    const int shift = K + a.exponent;  // 102 to K - 53
    Big<N> big = {};
    for (int i = 0; i < N; ++i) {
        const int pos = 32 * i - shift;  // bits pos .. pos + 31 of the significand
        const Limb m[2] = {static_cast<Limb>(a.mantissa), static_cast<Limb>(a.mantissa >> 32)};
        big.limb[i] = static_cast<Limb>(bitsFrom(m, 2, pos));
    }
    Big<M> rest = {};
    rest.limb[(2 * K) / 32] = Limb{1} << ((2 * K) % 32);
    rest = difference(rest, product<M>(big, big));
    const Big<N> root = integerSquareRoot<N>(rest, K);

    const Big<N>& y = cosine ? root : big;
    const Big<N>& along = cosine ? big : root;
    const bool swapped = below(along, y);
    const Big<N>& n = swapped ? along : y;
    const Big<N>& m = swapped ? y : along;
    Fixed<Words> scaled;
    quotientOf(n, m, 7, scaled);  // floor(128 n / m) <= 128
    const int i = static_cast<int>((scaled.limb[0] + 1) >> 1);
    Fixed<Words> t = zero<Words>();
    bool tNegative = false;
    if (i == 0) {
        quotientOf(n, m, 32 * Words, t);
    } else {
        const Big<N> n64 = timesSmall(n, 64);
        const Big<N> im = timesSmall(m, static_cast<Limb>(i));
        tNegative = below(n64, im);
        const Big<N> numerator = tNegative ? difference(im, n64) : difference(n64, im);
        const Big<N> denominator = sum(timesSmall(m, 64), timesSmall(n, static_cast<Limb>(i)));
        quotientOf(numerator, denominator, 32 * Words, t);
    }
    finish(t, tNegative, i, swapped, cosine && x < 0, out);
    out.errorUnits += 1;  // S
}

template <int Words>
bool levelFromSine(double x, bool cosine, double& result)
{
    Approximation<Words> a;
    approximateFromSine(x, cosine, a);
    return settle(a, result);
}

bool firstOctantTiny(const Octant& octant)
{
    return !octant.swapped && !octant.xNegative && normalized(octant.n).exponent - normalized(octant.m).exponent <= -64;
}

}  // namespace

// q = n / m = (an / am) 2^d with d <= -64, so q < 2^(d + 1) <= 2^-63. With
// v = an 2^60 / am in (2^59, 2^61), atan(q) 2^(60 - d) = v - delta,
// 0 < delta < v q^2 / 3 < 2^-66. Where v is not an integer its fraction is
// at least 1 / am > 2^-53 > delta, so floor(v - delta) is floor(v), less 1
// where v is an integer; and v - delta is never an integer. Its bits and a
// nonzero rest give the rounding.
double arcTangentOfTinyQuotient(double n, double m)
{
    const Argument an = normalized(n);
    const Argument am = normalized(m);
    const int d = an.exponent - am.exponent;
    Fixed<2> v;
    const bool exact = quotientOf(shifted(an.mantissa, 0), shifted(am.mantissa, 0), 60, v);
    std::uint64_t q = static_cast<std::uint64_t>(v.limb[0]) | static_cast<std::uint64_t>(v.limb[1]) << 32;
    if (exact) {
        --q;
    }
    return nearestAbove(q, d - 60);
}

bool accurateLevel(const Octant& octant, int words, double& result)
{
    if (firstOctantTiny(octant)) {
        result = arcTangentOfTinyQuotient(octant.n, octant.m);
        return true;
    }
    return words == 8 ? level<8>(octant, result) : words == 16 ? level<16>(octant, result) : level<32>(octant, result);
}

bool accurateLevelFromSine(double x, bool cosine, int words, double& result)
{
    return words == 8    ? levelFromSine<8>(x, cosine, result)
           : words == 16 ? levelFromSine<16>(x, cosine, result)
                         : levelFromSine<32>(x, cosine, result);
}

int accurateValueFromSine(double x, bool cosine, double& result)
{
    if (levelFromSine<8>(x, cosine, result)) {
        return 0;
    }
    if (levelFromSine<16>(x, cosine, result)) {
        return 1;
    }
    levelFromSine<32>(x, cosine, result);
    return 2;
}

int accurateValue(const Octant& octant, double& result)
{
    if (firstOctantTiny(octant)) {
        result = arcTangentOfTinyQuotient(octant.n, octant.m);
        return 0;
    }
    if (level<8>(octant, result)) {
        return 0;
    }
    if (level<16>(octant, result)) {
        return 1;
    }
    level<32>(octant, result);
    return 2;
}

}  // namespace inverse_trigonometry

namespace arc_tangent_paths {

namespace {

template <int Words>
bool approximationAt(const inverse_trigonometry::Octant& octant, AccurateApproximation& out)
{
    inverse_trigonometry::Approximation<Words> a;
    inverse_trigonometry::approximate(octant, a);
    for (std::uint32_t& l : out.limbs) {
        l = 0;
    }
    std::memcpy(out.limbs, a.value.limb, sizeof a.value.limb);
    out.errorUnits = a.errorUnits;
    out.terms = a.terms;
    out.baseUnits = a.baseUnits;
    return true;
}

}  // namespace

bool accurateApproximation(double y, double x, int words, AccurateApproximation& approximation)
{
    const double ay = detail::magnitude(y);
    const double ax = detail::magnitude(x);
    const bool swapped = ay > ax;
    const inverse_trigonometry::Octant octant = {swapped ? ax : ay, swapped ? ay : ax, swapped,
                                                 (detail::bitsOf(x) >> 63) != 0};
    if (inverse_trigonometry::firstOctantTiny(octant)) {
        return false;
    }
    return words == 8    ? approximationAt<8>(octant, approximation)
           : words == 16 ? approximationAt<16>(octant, approximation)
                         : approximationAt<32>(octant, approximation);
}

bool accurateRoundingTest(const std::uint32_t* limbs, std::uint32_t errorUnits, double& result)
{
    inverse_trigonometry::Approximation<8> a;
    std::memcpy(a.value.limb, limbs, sizeof a.value.limb);
    a.errorUnits = errorUnits;
    a.terms = 0;
    a.baseUnits = 0;
    return inverse_trigonometry::settle(a, result);
}

}  // namespace arc_tangent_paths
}  // namespace geometry
