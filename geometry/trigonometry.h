/// \file
/// Sine and cosine of a double, correctly rounded.
///
/// Each result is the exact sine or cosine of the argument rounded to the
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
///   enough modulo pi/2.
///
/// The functions keep no state and read only constant tables: safe to call
/// from any thread.
#ifndef GEOMETRY_TRIGONOMETRY_H
#define GEOMETRY_TRIGONOMETRY_H

namespace geometry {

/// The sine of radians, correctly rounded.
double sine(double radians);
/// The cosine of radians, correctly rounded.
double cosine(double radians);

/// Both at once, sharing the argument reduction: s = sine(radians) and
/// c = cosine(radians).
void sineCosine(double radians, double& s, double& c);

}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_H
