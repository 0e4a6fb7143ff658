/// \file
/// Exact signed integers of up to 10,752 bits: the arithmetic of the exact
/// stage of the geometric predicates. Internal: part of no interface.
///
/// A number is a sign and a magnitude in 32-bit limbs, least significant
/// first, with no leading zero limb (zero has none). Only the limbs in use
/// are read or written, so that the small numbers of most inputs cost a few
/// limbs whatever the capacity. Limbs of 32 bits and products in 64 bits
/// keep the code the same on every target (no 128-bit type).
#ifndef GEOMETRY_EXACT_INTEGER_H
#define GEOMETRY_EXACT_INTEGER_H

#include <cstdint>

namespace geometry {
namespace detail {

class ExactInteger {
public:
    // The limbs a number may use. The predicates' largest value is the
    // in-sphere determinant of coordinates that are integers below 2^2098
    // (a double's 53-bit significand shifted by at most 971 + 1074 bits, see
    // ScaledCoordinates): differences below 2^2099, squares and 2-by-2
    // minors below 2^4199, lifts below 3 * 2^4198, 3-by-3 minors below
    // 3 * 2^2099 * 2^4199 < 2^6300 and the determinant below 2^10502, 329
    // limbs. A product is first formed in la + lb limbs (at most
    // 132 + 197 = 329) and a sum may carry into one more: 336 leaves room.
    static constexpr int capacity = 336;

    // -1, 0 or +1.
    int sign() const
    {
        return length == 0 ? 0 : (negative ? -1 : 1);
    }

    bool negative;
    int length;  // limbs in use; limb[length - 1] != 0
    std::uint32_t limb[capacity];
};

// out = (negative ? -1 : 1) * significand * 2^shift, for significand < 2^64
// and 0 <= shift <= 32 * (capacity - 3).
inline void setShifted(ExactInteger& out, bool negative, std::uint64_t significand, int shift)
{
    const int whole = shift / 32;
    const int bits = shift % 32;
    for (int i = 0; i < whole; ++i) {
        out.limb[i] = 0;
    }
    const std::uint64_t low = significand << bits;
    const std::uint64_t high = bits == 0 ? 0 : significand >> (64 - bits);
    out.limb[whole] = static_cast<std::uint32_t>(low);
    out.limb[whole + 1] = static_cast<std::uint32_t>(low >> 32);
    out.limb[whole + 2] = static_cast<std::uint32_t>(high);
    int length = whole + 3;
    while (length > 0 && out.limb[length - 1] == 0) {
        --length;
    }
    out.length = length;
    out.negative = negative && length != 0;
}

// clang-analyzer cannot see the invariant that every function keeps: limbs
// 0 to length - 1 are written, and 0 <= length <= capacity.
// NOLINTBEGIN(clang-analyzer-core.UndefinedBinaryOperatorResult,clang-analyzer-core.uninitialized.Assign)

// -1, 0 or +1 as |a| is below, equal to or above |b|.
inline int compareMagnitudes(const ExactInteger& a, const ExactInteger& b)
{
    if (a.length != b.length) {
        return a.length < b.length ? -1 : 1;
    }
    for (int i = a.length - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) {
            return a.limb[i] < b.limb[i] ? -1 : 1;
        }
    }
    return 0;
}

// |out| = |a| + |b|. Limb i of out is written after limb i of a and b is
// read, so out may be a or b.
inline void addMagnitudes(const ExactInteger& a, const ExactInteger& b, ExactInteger& out)
{
    const ExactInteger& longer = a.length >= b.length ? a : b;
    const ExactInteger& shorter = a.length >= b.length ? b : a;
    std::uint64_t carry = 0;
    int i = 0;
    for (; i < shorter.length; ++i) {
        carry += std::uint64_t{longer.limb[i]} + shorter.limb[i];
        out.limb[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    for (; i < longer.length; ++i) {
        carry += longer.limb[i];
        out.limb[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    out.length = longer.length;
    if (carry != 0) {
        out.limb[out.length++] = static_cast<std::uint32_t>(carry);
    }
}

// |out| = |larger| - |smaller|, for |larger| >= |smaller|; out may be either.
inline void subtractMagnitudes(const ExactInteger& larger, const ExactInteger& smaller, ExactInteger& out)
{
    std::uint32_t borrow = 0;
    int i = 0;
    for (; i < smaller.length; ++i) {
        const std::uint64_t difference = std::uint64_t{larger.limb[i]} - smaller.limb[i] - borrow;
        out.limb[i] = static_cast<std::uint32_t>(difference);
        borrow = static_cast<std::uint32_t>(difference >> 63);
    }
    for (; i < larger.length; ++i) {
        const std::uint64_t difference = std::uint64_t{larger.limb[i]} - borrow;
        out.limb[i] = static_cast<std::uint32_t>(difference);
        borrow = static_cast<std::uint32_t>(difference >> 63);
    }
    int length = larger.length;
    while (length > 0 && out.limb[length - 1] == 0) {
        --length;
    }
    out.length = length;
}

// out = a + (negateB ? -b : b); out may be a or b.
inline void addSigned(const ExactInteger& a, const ExactInteger& b, bool negateB, ExactInteger& out)
{
    const bool bNegative = b.negative != negateB;
    if (a.negative == bNegative) {
        addMagnitudes(a, b, out);
        out.negative = bNegative && out.length != 0;
    } else if (compareMagnitudes(a, b) >= 0) {
        const bool negative = a.negative;
        subtractMagnitudes(a, b, out);
        out.negative = negative && out.length != 0;
    } else {
        subtractMagnitudes(b, a, out);
        out.negative = bNegative && out.length != 0;
    }
}

inline void add(const ExactInteger& a, const ExactInteger& b, ExactInteger& out)
{
    addSigned(a, b, false, out);
}

inline void subtract(const ExactInteger& a, const ExactInteger& b, ExactInteger& out)
{
    addSigned(a, b, true, out);
}

// out = a * b, schoolbook; out must be neither a nor b. Each step adds a
// 64-bit product of limbs below (2^32 - 1)^2 to a limb and a carry below
// 2^32, and stays below 2^64.
inline void multiply(const ExactInteger& a, const ExactInteger& b, ExactInteger& out)
{
    if (a.length == 0 || b.length == 0) {
        out.length = 0;
        out.negative = false;
        return;
    }
    const int length = a.length + b.length;
    for (int i = 0; i < length; ++i) {
        out.limb[i] = 0;
    }
    for (int i = 0; i < a.length; ++i) {
        const std::uint64_t factor = a.limb[i];
        std::uint64_t carry = 0;
        for (int j = 0; j < b.length; ++j) {
            carry += factor * b.limb[j] + out.limb[i + j];
            out.limb[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        out.limb[i + b.length] = static_cast<std::uint32_t>(carry);
    }
    out.length = out.limb[length - 1] == 0 ? length - 1 : length;
    out.negative = a.negative != b.negative;
}

// NOLINTEND(clang-analyzer-core.UndefinedBinaryOperatorResult,clang-analyzer-core.uninitialized.Assign)

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_EXACT_INTEGER_H
