// Payne and Hanek's reduction for the fast path, out of line: arguments of
// 2^20 and more, and the few smaller ones Cody and Waite's cannot settle.
#include "geometry/trigonometry/reduction.h"

#include "geometry/trigonometry/integer_reduction.h"

namespace geometry {
namespace trigonometry {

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
    double product;
    double productError;
    detail::exactProduct(detail::split(phiHigh), detail::split(tables::kPiOver512Hi), product, productError);
    const double rest = productError + (phiHigh * tables::kPiOver512Lo + phiLow * tables::kPiOver512Hi);
    double high;
    double low;
    detail::fastTwoSum(product, rest, high, low);  // |rest| < 2^-51 |product|
    if (remainder.negative) {
        high = -high;
        low = -low;
    }
    out = {high, low, (remainder.turnUnits >> 8) & 3, remainder.turnUnits & 255};
    return true;
}

}  // namespace trigonometry
}  // namespace geometry
