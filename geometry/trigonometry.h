/// \file
/// Sine, cosine and the inverse functions of doubles, correctly rounded.
///
/// Each result is the exact value of the function rounded to the
/// nearest double, ties to even, for every double: the same bits as any
/// correct implementation gives, whatever the compiler, C library or CPU.
/// Only IEEE additions, subtractions, multiplications and divisions,
/// integer arithmetic and, on CPUs that have it, the fused multiply-add
/// instruction (where its error bound is proven, so that the results do not
/// change) are used; no C library function is called.
///
/// - sine(+-0) is +-0 and cosine(+-0) is 1;
/// - +-infinity and NaN give NaN;
/// - any finite argument, subnormal or up to 1.797e308, is reduced exactly
///   enough modulo pi/2;
/// - arcTangent and arcTangent2 take every double (pair of doubles), arcSine
///   and arcCosine every double in [-1, 1], with the special values of
///   IEEE 754 and C's Annex F, listed at each.
///
/// The functions keep no state and read only constant tables: safe to call
/// from any thread.
#ifndef GEOMETRY_TRIGONOMETRY_H
#define GEOMETRY_TRIGONOMETRY_H

namespace geometry {

class Vector;

/// The sine of radians, correctly rounded.
double sine(double radians);
/// The cosine of radians, correctly rounded.
double cosine(double radians);

/// Both at once, sharing the argument reduction: s = sine(radians) and
/// c = cosine(radians).
void sineCosine(double radians, double& s, double& c);

/// The arcsine of x in radians, in [-pi/2, pi/2], correctly rounded, for
/// x in [-1, 1]: arcSine(+-0) is +-0, arcSine(+-1) is +-pi/2 (the nearest
/// double); outside [-1, 1] and for NaN, NaN.
double arcSine(double x);

/// The arccosine of x in radians, in [0, pi], correctly rounded, for x in
/// [-1, 1]: arcCosine(1) is +0, arcCosine(-1) is pi and arcCosine(+-0) is
/// pi/2 (the nearest doubles); outside [-1, 1] and for NaN, NaN.
double arcCosine(double x);

/// The arctangent of x in radians, in [-pi/2, pi/2], correctly rounded.
///
/// arcTangent(+-0) is +-0, arcTangent(+-infinity) is +-pi/2 (the nearest
/// double), NaN gives NaN. The same as arcTangent2(x, 1.0) for every x.
double arcTangent(double x);

/// The angle of the point (x, y) from the positive x axis, in [-pi, pi],
/// correctly rounded: atan(y / x) in the right quadrant, with the quotient
/// never rounded (so tiny y over huge x gives the correctly rounded
/// subnormal or zero).
///
/// With each constant the nearest double to it, and the sign of the result
/// that of y (zeros included): (+-0, +0) is +-0 and (+-0, -0) is +-pi;
/// (+-0, x) is +-0 for x > 0 and +-pi for x < 0; (y, +-0) is +-pi/2 for
/// y != 0; (y, +infinity) is +-0 and (y, -infinity) +-pi for finite y;
/// (+-infinity, x) is +-pi/2 for finite x; (+-infinity, +infinity) is
/// +-pi/4 and (+-infinity, -infinity) +-3 pi/4. A NaN among the arguments
/// gives NaN.
double arcTangent2(double y, double x);

/// The angle between the directions of a and b, in [0, pi]: arcTangent2(
/// length(cross(a, b)), dot(a, b)) in the library's orders, accurate for
/// tiny angles and angles near pi (where the arccosine of a normalized dot
/// product loses half its digits). Computed on each vector scaled by the
/// power of two that brings its largest component into [1, 2): the same
/// bits as the formula on the vectors themselves wherever every component
/// is zero or within [2^-200, 2^200], and angle(a * 2^j, b * 2^k) ==
/// angle(a, b) wherever a * 2^j and b * 2^k are exact. A zero vector (of
/// any signs) gives +0; an infinite or NaN component gives NaN. w plays no
/// part.
double angle(const Vector& a, const Vector& b);

}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_H
