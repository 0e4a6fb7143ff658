// The accurate path: fixed point with 256, 512 or 1024 fraction bits, an
// error bound counted in units of the last bit, and an exact rounding test.
#include "trigonometry/accurate_path.h"

#include <cstdint>
#include <cstring>

#include "trigonometry/fixed_point.h"
#include "trigonometry/integer_reduction.h"
#include "trigonometry/paths.h"
#include "trigonometry/tables.h"

namespace geometry {
namespace trigonometry {

namespace {

// sin |r| or cos |r| for |r| <= pi/4 + 2^-40, r given with an error of at
// most rError u, as the Taylor series summed term by term. Each term is the
// one before times r^2 (error below 2 rError + 2 u) divided by a small
// integer: for errors below X in the term before, X/6 + (2 rError + 3)/6 + 1
// after, so at most max(rError, 5.5) u in every term (rError <= 4). The
// first dropped term is computed as 0, so it and everything after it are
// below 1.2 * 5.5 u. Returns the sum; errorUnits gets a bound on its error,
// 6 u for each of the terms summed and 7 u for the ones dropped, and terms
// the number of terms summed (the leading r or 1 included).
template <int Words>
Fixed<Words> taylorSum(const Fixed<Words>& r, bool cosine, Limb& errorUnits, Limb& terms)
{
    const Fixed<Words> square = times(r, r);
    Fixed<Words> positive = zero<Words>();
    Fixed<Words> negative = zero<Words>();
    Fixed<Words> term = r;
    Limb n = 1;  // term number; the term is r^(2n + 1)/(2n + 1)! or r^(2n)/(2n)!
    if (cosine) {
        positive.limb[Words] = 1;  // cos: 1 - r^2/2 + ...
        term = dividedBy(square, 2);
    } else {
        positive = r;
        term = dividedBy(times(r, square), 6);
    }
    terms = 1;
    while (!allZero(term)) {
        addTo((n & 1) != 0 ? negative : positive, term);
        ++terms;
        ++n;
        const Limb divisor = cosine ? (2 * n - 1) * (2 * n) : (2 * n) * (2 * n + 1);
        term = dividedBy(times(term, square), divisor);
    }
    errorUnits = 6 * terms + 7;
    return minus(positive, negative);
}

// A level's approximation before the rounding test: |sin x| or |cos x| is
// within errorUnits u of value, and negative is the sign.
template <int Words>
struct Approximation {
    Fixed<Words> value;
    bool negative;
    Limb errorUnits;  // 6 terms + 7 (taylorSum) + rError
    Limb terms;       // Taylor terms summed
    Limb rError;      // error of the reduced argument r: 0, or 3 u after a reduction
};

// False when r is 0 (x a multiple of pi/2 to within the level's precision):
// then the level says nothing.
template <int Words>
bool approximate(double x, bool cosine, Approximation<Words>& approximation)
{
    const double ax = magnitude(x);
    Fixed<Words> r = zero<Words>();
    unsigned quarter = 0;
    bool rNegative = false;
    Limb rError = 0;
    if (ax < 0.78) {  // below pi/4: r = |x| exactly (its last bit is at most 2^-80)
        const Argument a = decompose(ax);
        const int shift = a.exponent + 32 * Words;  // |x| = m * 2^(shift) u
        for (int i = 0; i <= Words; ++i) {
            const int pos = 32 * i - shift;  // bits pos .. pos + 31 of m
            const Limb m[2] = {static_cast<Limb>(a.mantissa), static_cast<Limb>(a.mantissa >> 32)};
            r.limb[i] = static_cast<Limb>(bitsFrom(m, 2, pos));
        }
    } else {
        // Words + 3 words of 2/pi: F >= 32 Words + 63 fraction bits, so the
        // reduction error 2^(53 - F) units of pi/2 is below 2^-10 u.
        constexpr int kWords = Words + 3;
        constexpr int kLimbs = kWords + 2;
        Reduction<kWords> reduction;
        reduce(decompose(ax), 0, reduction);
        const Remainder remainder = splitTurn(reduction, 0);
        quarter = remainder.turnUnits;
        rNegative = remainder.negative;
        // 2|phi| in fixed point (floor), then r = 2|phi| * pi/4 with pi/4
        // truncated: errors 1 + 2^-10 u, 1 u and 1 u of the product:
        // below 1 * 1 + (pi/4) * 1.001 + 1 < 3 u.
        Fixed<Words> twicePhi;
        const int drop = reduction.fractionBits - 1 - 32 * Words;
        for (int i = 0; i <= Words; ++i) {
            twicePhi.limb[i] = static_cast<Limb>(bitsFrom(reduction.product, kLimbs, drop + 32 * i));
        }
        Fixed<Words> piOverFour = zero<Words>();
        for (int i = 0; i < Words; ++i) {
            piOverFour.limb[i] = tables::kPiOverFour[Words - 1 - i];
        }
        r = times(twicePhi, piOverFour);
        rError = 3;
    }
    if (allZero(r)) {
        return false;
    }
    // cos(x) = sin(x + pi/2): shift the quarter. Quarter 0: sin r, 1: cos r,
    // 2: -sin r, 3: -cos r.
    const unsigned which = (quarter + (cosine ? 1U : 0U)) & 3;
    const bool useCosine = (which & 1) != 0;
    Limb errorUnits = 0;
    approximation.value = taylorSum(r, useCosine, errorUnits, approximation.terms);
    errorUnits += rError;  // sin and cos change by at most |dr|
    bool negative = which >= 2;
    if (!useCosine && rNegative) {
        negative = !negative;
    }
    if (!cosine && x < 0) {
        negative = !negative;
    }
    approximation.negative = negative;
    approximation.errorUnits = errorUnits;
    approximation.rError = rError;
    return true;
}

template <int Words>
bool accurateLevel(double x, bool cosine, double& result)
{
    Approximation<Words> approximation;
    if (!approximate(x, cosine, approximation)) {
        return false;
    }
    double nearest = 0.0;
    const bool settled = settles(approximation.value, approximation.errorUnits, nearest);
    result = approximation.negative ? -nearest : nearest;
    return settled;
}

}  // namespace

// The accurate levels in turn; returns the level that settled the value.
int accurateValue(double x, bool cosine, double& result)
{
    if (accurateLevel<8>(x, cosine, result)) {
        return 0;
    }
    if (accurateLevel<16>(x, cosine, result)) {
        return 1;
    }
    // 1024 bits: over 800 bits more than the hardest known case needs.
    accurateLevel<32>(x, cosine, result);
    return 2;
}

bool accurate(double x, bool cosine, int words, double& result)
{
    return words == 8    ? accurateLevel<8>(x, cosine, result)
           : words == 16 ? accurateLevel<16>(x, cosine, result)
                         : accurateLevel<32>(x, cosine, result);
}

}  // namespace trigonometry

namespace trigonometry_paths {

bool accurateSine(double radians, int words, double& result)
{
    return trigonometry::accurate(radians, false, words, result);
}

bool accurateCosine(double radians, int words, double& result)
{
    return trigonometry::accurate(radians, true, words, result);
}

namespace {

// The fixed-point number of Words limbs at limbs, least significant first.
template <int Words>
trigonometry::Fixed<Words> fromLimbs(const std::uint32_t* limbs)
{
    trigonometry::Fixed<Words> a;
    std::memcpy(a.limb, limbs, sizeof a.limb);
    return a;
}

template <int Words>
double nearestDoubleAt(const std::uint32_t* limbs)
{
    return trigonometry::nearestDouble(fromLimbs<Words>(limbs));
}

template <int Words>
void fixedProductAt(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* product)
{
    const trigonometry::Fixed<Words> p = trigonometry::times(fromLimbs<Words>(a), fromLimbs<Words>(b));
    std::memcpy(product, p.limb, sizeof p.limb);
}

template <int Words>
void fixedSumAt(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* sum)
{
    trigonometry::Fixed<Words> s = fromLimbs<Words>(a);
    trigonometry::addTo(s, fromLimbs<Words>(b));
    std::memcpy(sum, s.limb, sizeof s.limb);
}

template <int Words>
void fixedDifferenceAt(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* difference)
{
    const trigonometry::Fixed<Words> d = trigonometry::minus(fromLimbs<Words>(a), fromLimbs<Words>(b));
    std::memcpy(difference, d.limb, sizeof d.limb);
}

template <int Words>
bool fixedLessAt(const std::uint32_t* a, const std::uint32_t* b)
{
    return trigonometry::less(fromLimbs<Words>(a), fromLimbs<Words>(b));
}

}  // namespace

double nearestDoubleOfFixed(const std::uint32_t* limbs, int words)
{
    return words == 8    ? nearestDoubleAt<8>(limbs)
           : words == 16 ? nearestDoubleAt<16>(limbs)
                         : nearestDoubleAt<32>(limbs);
}

void fixedProduct(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* product)
{
    if (words == 8) {
        fixedProductAt<8>(a, b, product);
    } else if (words == 16) {
        fixedProductAt<16>(a, b, product);
    } else {
        fixedProductAt<32>(a, b, product);
    }
}

void fixedSum(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* sum)
{
    if (words == 8) {
        fixedSumAt<8>(a, b, sum);
    } else if (words == 16) {
        fixedSumAt<16>(a, b, sum);
    } else {
        fixedSumAt<32>(a, b, sum);
    }
}

void fixedDifference(const std::uint32_t* a, const std::uint32_t* b, int words, std::uint32_t* difference)
{
    if (words == 8) {
        fixedDifferenceAt<8>(a, b, difference);
    } else if (words == 16) {
        fixedDifferenceAt<16>(a, b, difference);
    } else {
        fixedDifferenceAt<32>(a, b, difference);
    }
}

bool fixedLess(const std::uint32_t* a, const std::uint32_t* b, int words)
{
    return words == 8 ? fixedLessAt<8>(a, b) : words == 16 ? fixedLessAt<16>(a, b) : fixedLessAt<32>(a, b);
}

namespace {

template <int Words>
bool approximationAt(double x, bool cosine, AccurateApproximation& out)
{
    trigonometry::Approximation<Words> a;
    if (!trigonometry::approximate(x, cosine, a)) {
        return false;
    }
    for (std::uint32_t& l : out.limbs) {
        l = 0;
    }
    std::memcpy(out.limbs, a.value.limb, sizeof a.value.limb);
    out.negative = a.negative;
    out.errorUnits = a.errorUnits;
    out.terms = a.terms;
    out.reductionUnits = a.rError;
    return true;
}

}  // namespace

bool accurateApproximation(double radians, bool cosine, int words, AccurateApproximation& approximation)
{
    return words == 8    ? approximationAt<8>(radians, cosine, approximation)
           : words == 16 ? approximationAt<16>(radians, cosine, approximation)
                         : approximationAt<32>(radians, cosine, approximation);
}

}  // namespace trigonometry_paths
}  // namespace geometry
