/// \file
/// The library's rescalings by powers of two, side by side: where a plain
/// evaluation would overflow or underflow, the operands are first scaled by
/// the power of two that brings their largest component into [2^510, 2^511)
/// (bits.h's rescalingExponent and timesPowerOfTwo), so that the result is
/// the one that unbounded exponents would give. Each has its own range, where
/// the plain evaluation is already exact and no scaling happens. Internal:
/// part of no interface, installed because the inline normalize reaches it.
/// Defined out of line, in src/rescaling.cpp: only rare inputs come here.
#ifndef GEOMETRY_DETAIL_RESCALING_H
#define GEOMETRY_DETAIL_RESCALING_H

namespace geometry {
namespace detail {

// normalize for every sum of squares outside orders.h's sumInRange: out of
// line, for the inline renderings and the
// library's alike. A nonzero finite vector is scaled by the power of two
// that brings its largest component into [2^510, 2^511) (see
// rescalingExponent and timesPowerOfTwo: exact, except that a component
// below 2^-1022 after the scaling may round, and then its quotient is below
// 2^-1532 and rounds to a zero of its sign either way), then normalized as
// below. Its unit vector is then the one that unbounded exponents would give;
// the length is the scaled one's times the inverse power, rounded once
// (+inf when the length exceeds the largest double; below 2^-1022 it is
// rounded twice, the root and then to the subnormal grid, within 2^-1074 of
// the correctly rounded product). The zero vector, and a vector with an
// infinite or NaN component, get the IEEE results of the plain formula: the
// zero vector is left alone with length +0; a NaN makes the length and all
// three components NaN; an infinity without NaN makes the length +inf, each
// infinite component NaN (inf / inf) and each finite one a zero of its sign.
double normalizeRescaled(double& x, double& y, double& z);

// The length normalize returns, for a sum of squares outside sumInRange:
// normalizeRescaled's, without keeping the quotients.
double lengthRescaled(double x, double y, double z);

// The edges of a triangle, components edge1 x, y, z then edge2 x, y, z, for
// the cross product of its normal. Range: the largest magnitude among the six
// in [2^-100, 2^511], where the cross product is taken as it is (orders.h's
// edgesInRange decides that in floating point, and unitCross comes here only
// when it says no; this test is on the bits). There, nonzero components within 2^411 of the largest are
// at least 2^-511: their products lie in [2^-1022, 2^1022] and their
// differences below 2^1023, so nothing overflows, no product is subnormal, and
// a difference that is subnormal is exact. Outside it, finite nonzero edges
// are both scaled into [2^510, 2^511): upwards exactly; downwards exactly but
// for components more than 2^1532 below the largest, which round to the
// subnormal grid. Infinite, NaN and zero edges are left alone.
void rescaleEdges(double (&edges)[6]);

// The axis of a rotation, for its unit vector (src/unit_axis.h). Range: the
// largest component in [2^-500, 2^500] is taken as it is; the caller comes
// here only for a finite axis outside it, which is scaled by 2^-600 when the
// largest component is above 2^500 and by 2^600 when it is below 2^-500:
// exactly, but for components that become subnormal, 2^1100 below the
// largest, whose squares do not reach the length's last bit anyway.
void rescaleAxis(double (&axis)[3]);

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_RESCALING_H
