// Correctly rounded sine and cosine.
//
// Outline (Ziv's strategy):
// 1. Arguments below 2^-27 in magnitude need no evaluation: their sine rounds
//    to the argument and their cosine to 1.
// 2. Fast path: reduce |x| modulo pi/512 (Cody and Waite below 2^20, else
//    Payne and Hanek in integers), evaluate sin and cos of the remainder in
//    double-double, combine them with a table of sin(i*pi/512) and
//    cos(i*pi/512), and keep the result when its proven error bound
//    (relative 2^-67.5, tested as 2^-67) cannot change its rounding.
// 3. Accurate path, for the few arguments whose value lies too near a
//    rounding boundary: the integer reduction modulo pi/2 and Taylor series in
//    256-bit fixed point, with an error bound counted in units of the last
//    bit and an exact rounding test. Exhaustive searches for the hardest
//    cases of binary64 sine and cosine (Lefevre and Muller; the CORE-MATH
//    project) found none whose value lies nearer than about 2^-120 (relative)
//    to a rounding boundary, so 256 bits always decide; should they not,
//    512 and then 1024 bits are tried.
//
// Only IEEE additions, subtractions and multiplications of doubles (exact
// products by Veltkamp/Dekker splitting, no fused multiply-add) and integer
// arithmetic are used; the library is compiled without contraction, so every
// operation below is rounded on its own, the same on every platform.
#include "geometry/trigonometry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/trigonometry_paths.h"
#include "geometry/trigonometry_tables.h"

namespace geometry {

namespace {

namespace tables = trigonometry_tables;

// The fast path is a few dozen operations: inlined into each entry point so
// that calls cost nothing; the rare paths stay out of line.
#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_INLINE inline __attribute__((always_inline))
#define GEOMETRY_NOINLINE __attribute__((noinline))
#else
#define GEOMETRY_INLINE inline
#define GEOMETRY_NOINLINE
#endif

using Limb = std::uint32_t;
using Wide = std::uint64_t;

constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kLow53 = (std::uint64_t{1} << 53) - 1;

GEOMETRY_INLINE std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

GEOMETRY_INLINE double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 2^e for a normal power of two, -1022 <= e <= 1023.
double powerOfTwo(int e)
{
    return fromBits(static_cast<std::uint64_t>(e + 1023) << 52);
}

// An integer below 2^53, exactly.
double exactly(std::uint64_t n)
{
    return static_cast<double>(static_cast<std::int64_t>(n));
}

GEOMETRY_INLINE double magnitude(double value)
{
    return fromBits(bitsOf(value) & ~(std::uint64_t{1} << 63));
}

// |x| = mantissa * 2^exponent with 2^52 <= mantissa < 2^53 (x normal).
struct Argument {
    std::uint64_t mantissa;
    int exponent;
};

Argument decompose(double x)
{
    const std::uint64_t bits = bitsOf(x);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    return {(bits & kMantissaMask) | (std::uint64_t{1} << 52), field - 1075};
}

// ---------------------------------------------------------------------------
// Argument reduction (Payne and Hanek), in integers.
//
// t = |x| * 2^g * (2/pi) is the argument in units of pi / 2^(g+1); one turn
// is 2^(g+2) units. With |x| = m * 2^e and 2/pi = sum of W[n] * 2^(-32(n+1))
// (the table's words), word n adds m * W[n] * 2^(e + g - 32(n+1)) to t: a
// whole number of turns while e - 32(n+1) >= 2, so words before
// first = floor((e - 2) / 32) are skipped. The product of m with the Count
// words from first on is an integer P with t = P * 2^-F (modulo turns),
// F = 32(first + Count) - e - g fraction bits. The words after the window
// add less than m * 2^(e + g - 32(first + Count)) < 2^(53 - F) to t: that is
// the reduction's whole error. F >= 32 * Count - 33 - g.

template <int Count>
struct Reduction {
    Limb product[Count + 2];  // P, least significant limb first
    int fractionBits;         // F
};

template <int Count>
void reduce(const Argument& a, int g, Reduction<Count>& out)
{
    const int first = a.exponent >= 2 ? (a.exponent - 2) / 32 : 0;
    const Wide m0 = a.mantissa & 0xffffffffU;
    const Wide m1 = a.mantissa >> 32;
    for (Limb& limb : out.product) {
        limb = 0;
    }
    for (int j = 0; j < Count; ++j) {
        const Wide word = tables::kTwoOverPi[first + Count - 1 - j];
        Wide sum = out.product[j] + word * m0;
        out.product[j] = static_cast<Limb>(sum);
        sum = out.product[j + 1] + word * m1 + (sum >> 32);
        out.product[j + 1] = static_cast<Limb>(sum);
        out.product[j + 2] = static_cast<Limb>(sum >> 32);
    }
    out.fractionBits = 32 * (first + Count) - a.exponent - g;
}

Limb limbAt(const Limb* limbs, int count, int index)
{
    return index >= 0 && index < count ? limbs[index] : 0;
}

// Bits pos .. pos + 63 of a little-endian number (zeros outside it).
std::uint64_t bitsFrom(const Limb* limbs, int count, int pos)
{
    const int index = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
    const int shift = pos - 32 * index;
    const std::uint64_t low = limbAt(limbs, count, index) | static_cast<std::uint64_t>(limbAt(limbs, count, index + 1))
                                                                << 32;
    const std::uint64_t high = limbAt(limbs, count, index + 2);
    return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

// Position of the highest set bit, or -1 for zero.
int leadingBit(const Limb* limbs, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (limbs[i] != 0) {
            int bit = 31;
            while ((limbs[i] >> bit) == 0) {
                --bit;
            }
            return 32 * i + bit;
        }
    }
    return -1;
}

// The reduction rounded to the nearest multiple: t = k + phi with k an
// integer modulo one turn and |phi| <= 1/2. The fraction's magnitude
// |phi| * 2^F is left in product (the bits from F up cleared).
struct Remainder {
    unsigned turnUnits;  // k modulo 2^(g+2)
    bool negative;       // phi < 0
};

template <int Count>
Remainder splitTurn(Reduction<Count>& r, int g)
{
    constexpr int limbs = Count + 2;
    const int f = r.fractionBits;
    const unsigned turnMask = (1U << (g + 2)) - 1;
    unsigned units = static_cast<unsigned>(bitsFrom(r.product, limbs, f)) & turnMask;
    const bool roundUp = ((bitsFrom(r.product, limbs, f - 1) & 1) != 0);
    if (roundUp) {  // phi = fraction - 1: negate, two's complement
        units = (units + 1) & turnMask;
        Wide carry = 1;
        for (Limb& limb : r.product) {
            const Wide sum = static_cast<Wide>(static_cast<Limb>(~limb)) + carry;
            limb = static_cast<Limb>(sum);
            carry = sum >> 32;
        }
    }
    for (int i = 0; i < limbs; ++i) {  // keep bits below F
        const int low = 32 * i;
        if (low >= f) {
            r.product[i] = 0;
        } else if (low + 32 > f) {
            r.product[i] &= (Limb{1} << (f - low)) - 1;
        }
    }
    return {units, roundUp};
}

// ---------------------------------------------------------------------------
// Double-double arithmetic (Dekker, Knuth), exact under rounding to nearest
// when nothing overflows or underflows, which the ranges below rule out.

struct Split {
    double high;
    double low;
};

// Veltkamp: high has at most 26 significant bits, high + low = a exactly.
GEOMETRY_INLINE Split split(double a)
{
    const double scaled = 134217729.0 * a;  // 2^27 + 1
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

// product + error = a * b exactly.
GEOMETRY_INLINE void twoProduct(const Split& a, const Split& b, double& product, double& error)
{
    product = (a.high + a.low) * (b.high + b.low);
    error = ((a.high * b.high - product) + a.high * b.low + a.low * b.high) + a.low * b.low;
}

// sum + error = a + b exactly, any magnitudes.
GEOMETRY_INLINE void twoSum(double a, double b, double& sum, double& error)
{
    sum = a + b;
    const double bPart = sum - a;
    error = (a - (sum - bPart)) + (b - bPart);
}

// ---------------------------------------------------------------------------
// Fast path.

// Relative error of the fast path's hi + lo, proven below 2^-67.5 (see
// evaluateFast); the rounding test uses 2^-67.
constexpr double kFastErrorBound = 0x1p-67;

// The reduced argument: x = (quarter * 256 + step) * pi/512 + r, modulo 2pi,
// with |r| <= pi/1024 < 2^-8.35, r = high + low, |low| <= 2^-52 |high|.
struct FastReduced {
    double high;
    double low;
    unsigned quarter;
    unsigned step;
};

// Cody and Waite, for pi/1024 <= |x| < 2^20: k = nearest integer to
// |x| * 512/pi (or one next to it: the product's rounding moves it by less
// than 2^-24 steps, so |r| <= (1/2 + 2^-24) pi/512 < 2^-8.34), then
// r = |x| - k * pi/512 with pi/512 in four parts. k < 2^28, so k times each
// of the first three parts (25 bits) is exact. The first two differences are
// exact too: each operand is a multiple of g = min(ulp of |x|, 2^-58) (k *
// part 1 of 2^-32, k * part 2 of 2^-58), and each difference is below
// 2^53 g: below 2^-5 + 2^-33 where g = 2^-58 (|x| >= 2^-5), below 2^-8
// where |x| < 2^-5 (then k <= 5 and g >= 2^-61). The third is exact by
// TwoSum. Error: the parts' rest below 2^-142 and k * part 4's rounding,
// below k * 2^-140 together, and the last two sums, below 2^-105 |r|. Kept
// only when |r| >= k * 2^-49, where this is below 2^-89.9 |r|, as the integer
// reduction's is.
// k, the whole number of steps of pi/512 nearest |x| (or one next to it).
GEOMETRY_INLINE double nearestSteps(double ax)
{
    const double shifter = 0x1.8p52;  // adding it rounds to an integer (|y| < 2^51)
    return (ax * tables::kStepsPerRadian + shifter) - shifter;
}

// (|x| - k * part 1) - k * part 2: both differences exact (see above).
GEOMETRY_INLINE double lessTwoParts(double ax, double k)
{
    return (ax - k * tables::kPiOver512Part[0]) - k * tables::kPiOver512Part[1];
}

// k modulo one turn (1024 steps).
GEOMETRY_INLINE unsigned stepsInTurn(double k)
{
    return static_cast<unsigned>(static_cast<std::int64_t>(k)) & 1023;
}

GEOMETRY_INLINE bool reduceCodyWaite(double ax, FastReduced& out)
{
    const double* part = tables::kPiOver512Part;
    const double k = nearestSteps(ax);
    const double second = lessTwoParts(ax, k);
    double high;
    double highError;
    twoSum(second, -(k * part[2]), high, highError);
    double low = highError - k * part[3];
    const double normalized = high + low;
    low -= normalized - high;
    high = normalized;
    if (magnitude(high) < k * 0x1p-49) {
        return false;
    }
    const unsigned units = stepsInTurn(k);
    out = {high, low, units >> 8, units & 255};
    return true;
}

// For |x| >= 2^-27. Returns false when the fraction is so small (below 2^-40
// units) that the reduction error could matter: the accurate path takes it.
GEOMETRY_NOINLINE bool reducePayneHanek(double ax, FastReduced& out);

// note(reduction) is told the reduction tried last: the tests' hook keeps
// it, the entry points ignore it.
struct IgnoreReduction {
    void operator()(trigonometry_paths::Reducer /*unused*/) const {}
};

template <class Note = IgnoreReduction>
GEOMETRY_INLINE bool reduceFast(double ax, FastReduced& out, Note note = Note())
{
    if (ax < 0x1.9p-9) {  // below pi/1024: nothing to reduce, r = x exactly
        note(trigonometry_paths::kWithinFirstStep);
        out = {ax, 0.0, 0, 0};
        return true;
    }
    if (ax < 0x1p20 && reduceCodyWaite(ax, out)) {
        note(trigonometry_paths::kCodyWaite);
        return true;
    }
    note(trigonometry_paths::kPayneHanek);
    return reducePayneHanek(ax, out);
}

bool reducePayneHanek(double ax, FastReduced& out)
{
    // Seven words: F >= 32*7 - 33 - 8 = 183 fraction bits, so the reduction
    // error 2^(53 - F) <= 2^-130 units is below 2^-90 of any fraction of at
    // least 2^-40 units.
    constexpr int kWords = 7;
    constexpr int kLimbs = kWords + 2;
    Reduction<kWords> reduction;
    reduce(decompose(ax), 8, reduction);
    const Remainder remainder = splitTurn(reduction, 8);
    const int f = reduction.fractionBits;
    const int lead = leadingBit(reduction.product, kLimbs);
    if (lead < f - 40) {
        return false;
    }
    // |phi| = (top + next * 2^-53) * 2^(lead - 52 - F), truncated after 106
    // bits: relative error below 2^-105.
    const std::uint64_t top = bitsFrom(reduction.product, kLimbs, lead - 52) & kLow53;
    const std::uint64_t next = bitsFrom(reduction.product, kLimbs, lead - 105) & kLow53;
    const double phiHigh = exactly(top) * powerOfTwo(lead - 52 - f);
    const double phiLow = exactly(next) * powerOfTwo(lead - 105 - f);
    // r = phi * pi/512, with pi/512 as a double-double: relative error below
    // 2^-104 from here, 2^-89.9 with the reduction's.
    double high;
    double low;
    twoProduct(split(phiHigh), split(tables::kPiOver512Hi), high, low);
    low += phiHigh * tables::kPiOver512Lo + phiLow * tables::kPiOver512Hi;
    const double sum = high + low;  // |low| < 2^-51 |high|: Fast2Sum is exact
    low -= sum - high;
    high = sum;
    if (remainder.negative) {
        high = -high;
        low = -low;
    }
    out = {high, low, (remainder.turnUnits >> 8) & 3, remainder.turnUnits & 255};
    return true;
}

// The pieces of sin r and cos r that both results share.
struct FastSeries {
    double rHigh;  // r = rHigh + rLow
    double rLow;
    Split r;         // rHigh, split
    double cosHead;  // -r_hi^2 / 2, exact
    double cosRest;  // the rest of cos r - 1
    double sinTail;  // sin r - r
};

GEOMETRY_INLINE FastSeries series(const FastReduced& reduced)
{
    FastSeries s;
    s.rHigh = reduced.high;
    s.rLow = reduced.low;
    s.r = split(reduced.high);
    double square;
    double squareError;
    twoProduct(s.r, s.r, square, squareError);  // r_hi^2 exactly
    const double z = square;
    // cos r - 1 = -r^2/2 + r^4/24 - r^6/720 + r^8/40320 - ...; with
    // r^2 = r_hi^2 + 2 r_hi r_lo + r_lo^2. The head -r_hi^2/2 is exact; the
    // rest, below 2^-38, is kept to about 2^-88; the dropped r^8/40320 is
    // below 2^-82 (|r| < 2^-8.35), the dropped r_lo^2 below 2^-120.
    s.cosHead = -0.5 * square;
    s.cosRest = (-0.5 * squareError - reduced.high * reduced.low) +
                (z * z) * (0x1.5555555555555p-5 - z * 0x1.6c16c16c16c17p-10);
    // sin r - r = -r^3/6 + r^5/120 - r^7/5040 + ...: the r_hi part in
    // Horner form and the first r_lo term, -r_hi^2 r_lo / 2. Below 2^-27.6
    // |B|; evaluated to about 5 * 2^-53 of itself; the dropped r^9/362880 is
    // below 2^-85.3 |r|.
    s.sinTail = reduced.high * z * (-0x1.5555555555555p-3 + z * (0x1.1111111111111p-7 - z * 0x1.a01a01a01a01ap-13)) -
                0.5 * z * reduced.low;
    return s;
}

// a + b*r + a*(cos r - 1) + b*(sin r - r), that is a cos r + b sin r, as
// hi + lo (|lo| <= half an ulp of hi). (a, b) is a row of the table, up to
// order and signs: (S, C) gives sin(i pi/512 + r), (C, -S) its cosine.
//
// Error, with |b r| <= |a| (or a = 0) and |a|, |b| <= 1:
// - table entries: 2^-106 |a| and 2^-114 |b r|; r: 2^-89.9 |b r|;
// - the dropped a_lo (cos r - 1) and b_lo (sin r - r): 2^-70.7 |a|, 2^-80 |b r|;
// - rounding a_hi * cosHead: 2^-70.7 |a|;
// - cosRest and sinTail: 2^-82 |a| and 2^-70 |b r|;
// - the small terms' five sums: each below 2^-53 of 2^-16.6 |b r| + 2^-37 |a|;
// - the two sums of lo: 2 * 2^-70.7 |a| + 2^-106 |hi|.
// In all below 2^-68.6 |a| + 2^-69.5 |b r| (a != 0) or 2^-69 |b r| (a = 0).
// The result is at least |a|/2 (a != 0: r is at most half a table step) or
// |b r| (1 - 2^-16) (a = 0), so the relative error is below 2^-67.5.
GEOMETRY_INLINE void evaluateFast(double aHigh, double aLow, double bHigh, double bLow, const FastSeries& s, double& hi,
                                  double& lo)
{
    double product;
    double productError;
    twoProduct(split(bHigh), s.r, product, productError);  // b_hi r_hi exactly
    double sum;
    double sumError;
    twoSum(aHigh, product, sum, sumError);  // a_hi + b_hi r_hi exactly
    const double head = aHigh * s.cosHead;  // below 2^-17.7 |a|
    const double small =
        ((((bHigh * s.rLow + bLow * s.rHigh) + aHigh * s.cosRest) + bHigh * s.sinTail) + aLow) + productError;
    const double tail = (head + small) + sumError;
    hi = sum + tail;  // |tail| is far below |sum|: Fast2Sum
    lo = tail - (hi - sum);
}

// True when hi + lo is within kFastErrorBound * |hi| of a value whose nearest
// double is surely hi: |lo| plus the error stays below half the gap to either
// neighbour of hi (the smaller gap, below a power of two, counts for both).
GEOMETRY_INLINE bool roundingIsSettled(double hi, double lo)
{
    const std::uint64_t bits = bitsOf(magnitude(hi));
    const double power = fromBits(bits & ~kMantissaMask);  // 2^exponent of hi
    const double halfGap = power * ((bits & kMantissaMask) == 0 ? 0x1p-54 : 0x1p-53);
    const double error = magnitude(hi) * kFastErrorBound;  // exact: a power of two
    // The computed sum is at least halfGap whenever the exact one is.
    return magnitude(lo) + error < halfGap;
}

// The rows (a, b) of sin(quarter * pi/2 + i pi/512 + r) for quarter 0 to 3.
GEOMETRY_INLINE void rowFor(unsigned quarter, unsigned step, double& aHigh, double& aLow, double& bHigh, double& bLow)
{
    // Quarter 0: (S, C), 1: (C, -S), 2: (-S, -C), 3: (-C, S). Chosen without
    // branches, which random arguments would mispredict: odd quarters swap
    // S and C; a is negated in quarters 2 and 3, b in quarters 1 and 2.
    // Negation only flips the sign bit.
    const double* row = tables::kSineCosineSteps[step];
    const std::size_t swap = quarter & 1U;
    const std::uint64_t aSign = static_cast<std::uint64_t>((quarter >> 1) & 1) << 63;
    const std::uint64_t bSign = static_cast<std::uint64_t>((quarter ^ (quarter >> 1)) & 1) << 63;
    const double* a = row + 2 * swap;
    const double* b = row + 2 - 2 * swap;
    aHigh = fromBits(bitsOf(a[0]) ^ aSign);
    aLow = fromBits(bitsOf(a[1]) ^ aSign);
    bHigh = fromBits(bitsOf(b[0]) ^ bSign);
    bLow = fromBits(bitsOf(b[1]) ^ bSign);
}

// sin(x) for cosineShift 0, cos(x) for 1 (cos x = sin(x + pi/2)), of |x|.
GEOMETRY_INLINE void fastApproximation(const FastReduced& reduced, const FastSeries& s, unsigned cosineShift,
                                       double& hi, double& lo)
{
    double aHigh;
    double aLow;
    double bHigh;
    double bLow;
    rowFor(reduced.quarter + cosineShift, reduced.step, aHigh, aLow, bHigh, bLow);
    evaluateFast(aHigh, aLow, bHigh, bLow, s, hi, lo);
}

// As fastApproximation, rounded; false when the rounding is not settled.
GEOMETRY_INLINE bool fastValue(const FastReduced& reduced, const FastSeries& s, unsigned cosineShift, double& result)
{
    double hi;
    double lo;
    fastApproximation(reduced, s, cosineShift, hi, lo);
    result = hi;
    return roundingIsSettled(hi, lo);
}

// ---------------------------------------------------------------------------
// Accurate path: fixed point with Words * 32 fraction bits and one integer
// limb. Errors are counted in units of the last bit (u = 2^(-32 Words)).

template <int Words>
struct Fixed {
    Limb limb[Words + 1];  // least significant first; limb[Words] is the integer part
};

template <int Words>
Fixed<Words> zero()
{
    Fixed<Words> f;
    for (Limb& l : f.limb) {
        l = 0;
    }
    return f;
}

template <int Words>
bool isZero(const Fixed<Words>& a)
{
    for (Limb l : a.limb) {
        if (l != 0) {
            return false;
        }
    }
    return true;
}

template <int Words>
void addTo(Fixed<Words>& a, const Fixed<Words>& b)
{
    Wide carry = 0;
    for (int i = 0; i <= Words; ++i) {
        const Wide sum = static_cast<Wide>(a.limb[i]) + b.limb[i] + carry;
        a.limb[i] = static_cast<Limb>(sum);
        carry = sum >> 32;
    }
}

// a - b for a >= b.
template <int Words>
Fixed<Words> difference(const Fixed<Words>& a, const Fixed<Words>& b)
{
    Fixed<Words> d;
    Wide borrow = 0;
    for (int i = 0; i <= Words; ++i) {
        const Wide value = static_cast<Wide>(a.limb[i]) - b.limb[i] - borrow;
        d.limb[i] = static_cast<Limb>(value);
        borrow = (value >> 32) != 0 ? 1 : 0;
    }
    return d;
}

template <int Words>
bool less(const Fixed<Words>& a, const Fixed<Words>& b)
{
    for (int i = Words; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) {
            return a.limb[i] < b.limb[i];
        }
    }
    return false;
}

// floor(a * b / 2^(32 Words)) for a, b < 2: error below 1 u.
template <int Words>
Fixed<Words> times(const Fixed<Words>& a, const Fixed<Words>& b)
{
    Limb full[2 * Words + 2] = {};
    for (int i = 0; i <= Words; ++i) {
        Wide carry = 0;
        for (int j = 0; j <= Words; ++j) {
            const Wide sum = full[i + j] + static_cast<Wide>(a.limb[i]) * b.limb[j] + carry;
            full[i + j] = static_cast<Limb>(sum);
            carry = sum >> 32;
        }
        full[i + Words + 1] = static_cast<Limb>(carry);
    }
    Fixed<Words> p;
    for (int i = 0; i <= Words; ++i) {
        p.limb[i] = full[i + Words];
    }
    return p;
}

// floor(a / d): error below 1 u.
template <int Words>
Fixed<Words> dividedBy(const Fixed<Words>& a, Limb d)
{
    Fixed<Words> q;
    Wide remainder = 0;
    for (int i = Words; i >= 0; --i) {
        const Wide current = (remainder << 32) | a.limb[i];
        q.limb[i] = static_cast<Limb>(current / d);
        remainder = current % d;
    }
    return q;
}

template <int Words>
Fixed<Words> plusUnits(const Fixed<Words>& a, Limb units)
{
    Fixed<Words> b = zero<Words>();
    b.limb[0] = units;
    Fixed<Words> s = a;
    addTo(s, b);
    return s;
}

// The nearest double to a * u, ties to even, for 2^-1000 < a * u < 2.
template <int Words>
double nearestDouble(const Fixed<Words>& a)
{
    const int lead = leadingBit(a.limb, Words + 1);
    std::uint64_t mantissa = bitsFrom(a.limb, Words + 1, lead - 52) & kLow53;
    const bool half = ((bitsFrom(a.limb, Words + 1, lead - 53) & 1) != 0);
    bool sticky = false;
    for (int bit = 0; bit < lead - 53 && !sticky; bit += 32) {
        // Bits bit .. min(bit + 31, lead - 54).
        const int width = lead - 53 - bit < 32 ? lead - 53 - bit : 32;
        const std::uint64_t chunk = bitsFrom(a.limb, Words + 1, bit) & ((std::uint64_t{1} << width) - 1);
        sticky = chunk != 0;
    }
    int exponent = lead - 32 * Words;
    if (half && (sticky || (mantissa & 1) != 0)) {
        ++mantissa;
        if (mantissa >> 53 != 0) {
            mantissa >>= 1;
            ++exponent;
        }
    }
    return fromBits(static_cast<std::uint64_t>(exponent + 1023) << 52 | (mantissa & kMantissaMask));
}

// sin |r| or cos |r| for |r| <= pi/4 + 2^-40, r given with an error of at
// most rError u, as the Taylor series summed term by term. Each term is the
// one before times r^2 (error below 2 rError + 2 u) divided by a small
// integer: for errors below X in the term before, X/6 + (2 rError + 3)/6 + 1
// after, so at most max(rError, 5.5) u in every term (rError <= 4). The
// first dropped term is computed as 0, so it and everything after it are
// below 1.2 * 5.5 u. Returns the sum; errorUnits gets a bound on its error.
template <int Words>
Fixed<Words> series(const Fixed<Words>& r, bool cosine, Limb& errorUnits)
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
    Limb terms = 1;
    while (!isZero(term)) {
        addTo((n & 1) != 0 ? negative : positive, term);
        ++terms;
        ++n;
        const Limb divisor = cosine ? (2 * n - 1) * (2 * n) : (2 * n) * (2 * n + 1);
        term = dividedBy(times(term, square), divisor);
    }
    errorUnits = 6 * terms + 7;
    return difference(positive, negative);
}

template <int Words>
bool accurate(double x, bool cosine, double& result)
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
    if (isZero(r)) {
        return false;
    }
    // cos(x) = sin(x + pi/2): shift the quarter. Quarter 0: sin r, 1: cos r,
    // 2: -sin r, 3: -cos r.
    const unsigned which = (quarter + (cosine ? 1U : 0U)) & 3;
    const bool useCosine = (which & 1) != 0;
    Limb errorUnits = 0;
    const Fixed<Words> value = series(r, useCosine, errorUnits);
    errorUnits += rError;  // sin and cos change by at most |dr|
    bool negative = which >= 2;
    if (!useCosine && rNegative) {
        negative = !negative;
    }
    if (!cosine && x < 0) {
        negative = !negative;
    }
    Fixed<Words> errorFixed = zero<Words>();
    errorFixed.limb[0] = errorUnits;
    if (less(value, plusUnits(errorFixed, errorUnits))) {
        return false;  // too small to say anything
    }
    const double below = nearestDouble(difference(value, errorFixed));
    const double above = nearestDouble(plusUnits(value, errorUnits));
    const double nearest = nearestDouble(value);
    result = negative ? -nearest : nearest;
    return below == above;
}

// The accurate levels in turn; returns the level that settled the value.
GEOMETRY_NOINLINE int accurateValue(double x, bool cosine, double& result)
{
    if (accurate<8>(x, cosine, result)) {
        return 0;
    }
    if (accurate<16>(x, cosine, result)) {
        return 1;
    }
    // 1024 bits: over 800 bits more than the hardest known case needs.
    accurate<32>(x, cosine, result);
    return 2;
}

// NaN for NaN and infinities (x - x), or the value for arguments below
// 2^-27 (subnormals included): sin x = x - x^3/6 + ... lies within
// |x|^3/6 < 2^-56 |x| of x, closer than half the gap below |x| (at least
// 2^-54 |x|), and cos x = 1 - x^2/2 + ... within 2^-55 of 1, closer than
// half the gap below 1 (2^-54).
GEOMETRY_INLINE bool direct(double x, double& s, double& c)
{
    const std::uint64_t field = (bitsOf(x) >> 52) & 0x7ff;
    if (field == 0x7ff) {
        s = x - x;
        c = s;
        return true;
    }
    if (field < 1023 - 27) {
        s = x;
        c = 1.0;
        return true;
    }
    return false;
}

// Sine and cosine of x, the ones asked for, and the path that settled each.
struct Values {
    double sine = 0.0;
    double cosine = 0.0;
    int sinePath = 0;
    int cosinePath = 0;
};

GEOMETRY_INLINE void compute(double x, bool wantSine, bool wantCosine, Values& v)
{
    double& s = v.sine;
    double& c = v.cosine;
    int& sinePath = v.sinePath;
    int& cosinePath = v.cosinePath;
    if (direct(x, s, c)) {
        sinePath = trigonometry_paths::kDirect;
        cosinePath = trigonometry_paths::kDirect;
        return;
    }
    const bool negative = x < 0;
    FastReduced reduced;
    const bool reducedWell = reduceFast(magnitude(x), reduced);
    FastSeries pieces{};
    if (reducedWell) {
        pieces = series(reduced);
    }
    if (wantSine) {
        double value = 0.0;
        if (reducedWell && fastValue(reduced, pieces, 0, value)) {
            s = negative ? -value : value;
            sinePath = trigonometry_paths::kFast;
        } else {
            sinePath = trigonometry_paths::kAccurate + accurateValue(x, false, s);
        }
    }
    if (wantCosine) {
        double value = 0.0;
        if (reducedWell && fastValue(reduced, pieces, 1, value)) {
            c = value;
            cosinePath = trigonometry_paths::kFast;
        } else {
            cosinePath = trigonometry_paths::kAccurate + accurateValue(x, true, c);
        }
    }
}

// The rotation's single-precision sine and cosine without the double-double
// work: plain double arithmetic gives each value to a relative 2^-48, far
// finer than a float's 2^-24, so the float nearest to the correctly rounded
// double is almost always plain to see.
//
// Reduction as reduceCodyWaite, for 2^-27 <= |x| < 2^20, in plain doubles:
// r = (second - k * part 3) - k * part 4, two roundings (2^-53 |r| each) and
// k * part 4's (below k * 2^-141), and the parts' rest (k * 2^-142); kept
// when |r| >= k * 2^-89, so that r is within 2^-51.9 |r|. Then
// v = a + (b r + (a (cos r - 1) + b (sin r - r))), with the table's high
// parts (2^-53 each) and short series (below): with |v| >= |a|/2 and
// |b r| <= |a| (or a = 0), |v - value| < 2^-48.3 |v|. The float nearest v is then the float nearest
// the correctly rounded double when v lies more than 2^-47 |v| (the error
// plus the double's own rounding, 2^-53) inside the float's rounding
// interval.
//
// quickSingle: whether the float nearest v is surely the float nearest the
// correctly rounded double of the value v stands for; result gets the float
// nearest v.
GEOMETRY_INLINE bool quickSingle(double v, float& result)
{
    const float nearest = static_cast<float>(v);
    const double wide = nearest;
    const double distance = magnitude(v - wide);  // exact: v and wide are within a float's ulp
    const std::uint64_t bits = bitsOf(magnitude(wide));
    const double power = fromBits(bits & ~kMantissaMask);
    // Half the float gap below |wide| (the smaller one at a power of two).
    const double halfGap = power * ((bits & kMantissaMask) == 0 ? 0x1p-25 : 0x1p-24);
    result = nearest;
    return distance + magnitude(v) * 0x1p-47 < halfGap;
}

// The reduced argument and the short series of the plain-double values, for
// 2^-27 <= |x| < 2^20; false outside that range or when the reduction is
// not kept.
struct QuickReduced {
    double r;
    double sinTail;  // sin r - r
    double cosTail;  // cos r - 1
    unsigned quarter;
    unsigned step;
};

GEOMETRY_INLINE bool quickReduce(double x, QuickReduced& out)
{
    const double ax = magnitude(x);
    if (!(ax >= 0x1p-27 && ax < 0x1p20)) {  // NaN fails too
        return false;
    }
    double r = ax;
    unsigned units = 0;
    if (ax >= 0x1.9p-9) {
        const double k = nearestSteps(ax);
        r = (lessTwoParts(ax, k) - k * tables::kPiOver512Part[2]) - k * tables::kPiOver512Part[3];
        if (magnitude(r) < k * 0x1p-89) {
            return false;
        }
        units = stepsInTurn(k);
    }
    // sin r - r and cos r - 1 to r^5/120 and r^4/24: the first dropped terms
    // are below 2^-62 |r| and 2^-59 (|r| < 2^-8.34).
    const double z = r * r;
    out.r = r;
    out.sinTail = r * z * (-0x1.5555555555555p-3 + z * 0x1.1111111111111p-7);
    out.cosTail = z * (-0.5 + z * 0x1.5555555555555p-5);
    out.quarter = units >> 8;
    out.step = units & 255;
    return true;
}

// v of sin |x| (cosineShift 0) or cos x (1).
GEOMETRY_INLINE double quickValue(const QuickReduced& q, unsigned cosineShift)
{
    double aHigh;
    double aLow;
    double bHigh;
    double bLow;
    rowFor(q.quarter + cosineShift, q.step, aHigh, aLow, bHigh, bLow);
    return aHigh + (bHigh * q.r + (aHigh * q.cosTail + bHigh * q.sinTail));
}

GEOMETRY_INLINE bool sineCosineSingleQuick(double x, float& s, float& c)
{
    QuickReduced q;
    if (!quickReduce(x, q) || !quickSingle(quickValue(q, 0), s) || !quickSingle(quickValue(q, 1), c)) {
        return false;
    }
    if (x < 0) {
        s = -s;
    }
    return true;
}

}  // namespace

double sine(double radians)
{
    Values v;
    compute(radians, true, false, v);
    return v.sine;
}

double cosine(double radians)
{
    Values v;
    compute(radians, false, true, v);
    return v.cosine;
}

void sineCosine(double radians, double& s, double& c)
{
    Values v;
    compute(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
}

namespace trigonometry_paths {

void sineCosineTraced(double radians, double& s, double& c, int& sinePath, int& cosinePath)
{
    Values v;
    compute(radians, true, true, v);
    s = v.sine;
    c = v.cosine;
    sinePath = v.sinePath;
    cosinePath = v.cosinePath;
}

bool fastSineCosine(double radians, double& sinHigh, double& sinLow, double& cosHigh, double& cosLow)
{
    double s = 0.0;
    double c = 0.0;
    FastReduced reduced;
    if (direct(radians, s, c) || !reduceFast(magnitude(radians), reduced)) {
        return false;
    }
    const FastSeries pieces = series(reduced);
    fastApproximation(reduced, pieces, 0, sinHigh, sinLow);
    if (radians < 0) {
        sinHigh = -sinHigh;
        sinLow = -sinLow;
    }
    fastApproximation(reduced, pieces, 1, cosHigh, cosLow);
    return true;
}

bool sineCosineSingle(double radians, float& s, float& c)
{
    if (sineCosineSingleQuick(radians, s, c)) {
        return true;
    }
    double sineValue = 0.0;
    double cosineValue = 0.0;
    sineCosine(radians, sineValue, cosineValue);
    s = static_cast<float>(sineValue);
    c = static_cast<float>(cosineValue);
    return false;
}

bool accurateSine(double radians, int words, double& result)
{
    return words == 8    ? accurate<8>(radians, false, result)
           : words == 16 ? accurate<16>(radians, false, result)
                         : accurate<32>(radians, false, result);
}

bool accurateCosine(double radians, int words, double& result)
{
    return words == 8    ? accurate<8>(radians, true, result)
           : words == 16 ? accurate<16>(radians, true, result)
                         : accurate<32>(radians, true, result);
}

bool fastReduction(double radians, double& high, double& low, unsigned& steps, Reducer& used)
{
    FastReduced reduced;
    if (!reduceFast(magnitude(radians), reduced, [&used](Reducer r) { used = r; })) {
        return false;
    }
    high = reduced.high;
    low = reduced.low;
    steps = reduced.quarter * 256 + reduced.step;
    return true;
}

void fastSeries(double rHigh, double rLow, double& cosHead, double& cosRest, double& sinTail)
{
    const FastSeries s = series(FastReduced{rHigh, rLow, 0, 0});
    cosHead = s.cosHead;
    cosRest = s.cosRest;
    sinTail = s.sinTail;
}

bool quickSineCosine(double radians, double& s, double& c)
{
    QuickReduced q;
    if (!quickReduce(radians, q)) {
        return false;
    }
    s = quickValue(q, 0);
    c = quickValue(q, 1);
    if (radians < 0) {
        s = -s;
    }
    return true;
}

double nearestDoubleOfFixed(const std::uint32_t* limbs, int words)
{
    if (words == 8) {
        Fixed<8> a;
        std::memcpy(a.limb, limbs, sizeof a.limb);
        return nearestDouble(a);
    }
    if (words == 16) {
        Fixed<16> a;
        std::memcpy(a.limb, limbs, sizeof a.limb);
        return nearestDouble(a);
    }
    Fixed<32> a;
    std::memcpy(a.limb, limbs, sizeof a.limb);
    return nearestDouble(a);
}

}  // namespace trigonometry_paths

}  // namespace geometry
