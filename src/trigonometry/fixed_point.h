// Fixed-point numbers of the accurate paths (sine and cosine in
// accurate_path.cpp, the arctangent in src/inverse_trigonometry/): Words
// 32-bit limbs of fraction and one integer limb, with the few operations
// they use, each exact or within one unit of the last bit (u = 2^(-32
// Words)) as stated. Internal to the library.
#ifndef GEOMETRY_TRIGONOMETRY_FIXED_POINT_H
#define GEOMETRY_TRIGONOMETRY_FIXED_POINT_H

#include <cstdint>

#include "geometry/detail/bits.h"
#include "trigonometry/integer_reduction.h"

namespace geometry {
namespace trigonometry {

// Accurate path: fixed point with Words * 32 fraction bits and one integer
// limb. Errors are counted in units of the last bit (u = 2^(-32 Words)).

template <int Words>
struct Fixed {
    Limb limb[Words + 1];  // least significant first; limb[Words] is the integer part
};

template <int Words>
inline Fixed<Words> zero()
{
    Fixed<Words> f;
    for (Limb& l : f.limb) {
        l = 0;
    }
    return f;
}

template <int Words>
inline bool allZero(const Fixed<Words>& a)
{
    for (Limb l : a.limb) {
        if (l != 0) {
            return false;
        }
    }
    return true;
}

template <int Words>
inline void addTo(Fixed<Words>& a, const Fixed<Words>& b)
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
inline Fixed<Words> minus(const Fixed<Words>& a, const Fixed<Words>& b)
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
inline bool less(const Fixed<Words>& a, const Fixed<Words>& b)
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
inline Fixed<Words> times(const Fixed<Words>& a, const Fixed<Words>& b)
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
inline Fixed<Words> dividedBy(const Fixed<Words>& a, Limb d)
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
inline Fixed<Words> plusUnits(const Fixed<Words>& a, Limb units)
{
    Fixed<Words> b = zero<Words>();
    b.limb[0] = units;
    Fixed<Words> s = a;
    addTo(s, b);
    return s;
}

// The nearest double to a * u, ties to even, for 2^-1000 < a * u < 2^32.
template <int Words>
inline double nearestDouble(const Fixed<Words>& a)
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
    return fromBits(static_cast<std::uint64_t>(exponent + detail::exponentBias) << detail::mantissaBits |
                    (mantissa & mantissaMask));
}

// The accurate paths' rounding test: true when the numbers within
// errorUnits u of value on either side all have the same nearest double,
// which is then the correctly rounded value of whatever value approximates
// that closely; result gets the nearest double to value (0 when value is
// below twice its error, too small to say anything, and false).
template <int Words>
inline bool settles(const Fixed<Words>& value, Limb errorUnits, double& result)
{
    Fixed<Words> error = zero<Words>();
    error.limb[0] = errorUnits;
    result = 0.0;
    if (less(value, plusUnits(error, errorUnits))) {
        return false;
    }
    result = nearestDouble(value);
    return nearestDouble(minus(value, error)) == nearestDouble(plusUnits(value, errorUnits));
}

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_FIXED_POINT_H
