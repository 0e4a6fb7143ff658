// The integer part of Payne and Hanek's reduction for the fast path, out of
// line: arguments of 2^20 and more, and the few smaller ones Cody and
// Waite's cannot settle. The rest, a double-double product, is inline in
// reduction.h, in each arithmetic.
#include "trigonometry/reduction.h"

#include <cstdint>

#include "trigonometry/integer_reduction.h"

namespace geometry {
namespace trigonometry {

bool reduceToSteps(double ax, TurnFraction& out)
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
    out.phiHigh = exactly(top) * powerOfTwo(lead - 52 - f);
    out.phiLow = exactly(next) * powerOfTwo(lead - 105 - f);
    out.turnUnits = remainder.turnUnits;
    out.negative = remainder.negative;
    return true;
}

}  // namespace trigonometry
}  // namespace geometry
