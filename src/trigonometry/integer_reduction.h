// The integer core of the argument reduction, shared by the fast path
// (Payne and Hanek's reduction of large arguments) and the accurate path:
// the argument times 2/pi in 32-bit limbs, and the remainder modulo a
// fraction of a turn. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_INTEGER_REDUCTION_H
#define GEOMETRY_TRIGONOMETRY_INTEGER_REDUCTION_H

#include <cstdint>

#include "geometry/detail/barrier.h"
#include "geometry/detail/bits.h"
#include "trigonometry/tables.h"

namespace geometry {
namespace trigonometry {

using detail::bitsOf;
using detail::exponentField;
using detail::fromBits;
using detail::magnitude;
using detail::mantissaMask;
using detail::powerOfTwo;

using Limb = std::uint32_t;
using Wide = std::uint64_t;

constexpr std::uint64_t kLow53 = (std::uint64_t{1} << 53) - 1;

// An integer below 2^53, exactly.
inline double exactly(std::uint64_t n)
{
    return static_cast<double>(static_cast<std::int64_t>(n));
}

// |x| = mantissa * 2^exponent with 2^52 <= mantissa < 2^53 (x normal).
struct Argument {
    std::uint64_t mantissa;
    int exponent;
};

inline Argument decompose(double x)
{
    const std::uint64_t bits = bitsOf(x);
    return {(bits & mantissaMask) | (std::uint64_t{1} << 52), exponentField(bits) - 1075};
}

// The reduction (Payne and Hanek), in integers.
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
inline void reduce(const Argument& a, int g, Reduction<Count>& out)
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

inline Limb limbAt(const Limb* limbs, int count, int index)
{
    return index >= 0 && index < count ? limbs[index] : 0;
}

// Bits pos .. pos + 63 of a little-endian number (zeros outside it).
inline std::uint64_t bitsFrom(const Limb* limbs, int count, int pos)
{
    const int index = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
    const int shift = pos - 32 * index;
    const std::uint64_t low = limbAt(limbs, count, index) | static_cast<std::uint64_t>(limbAt(limbs, count, index + 1))
                                                                << 32;
    const std::uint64_t high = limbAt(limbs, count, index + 2);
    return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

// Position of the highest set bit, or -1 for zero.
inline int leadingBit(const Limb* limbs, int count)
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
inline Remainder splitTurn(Reduction<Count>& r, int g)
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

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_INTEGER_REDUCTION_H
