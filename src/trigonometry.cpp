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
// Only IEEE additions, subtractions and multiplications of doubles and
// integer arithmetic are used; the library is compiled without contraction,
// so every operation is rounded on its own, the same on every platform.
// Steps 1 and 2 are written once (compute.h) over an arithmetic
// (arithmetic.h) and compiled twice: plain, exact products by
// Veltkamp/Dekker splitting, in plain.cpp; and fused, exact products and a few
// multiply-adds as fused multiply-adds, in fused.cpp, which the library
// calls where the CPU has the instruction (chosen at run time on x86-64).
// Both give the same bits: the results are correctly rounded, and the bound
// of each is proven for both.
//
// The pieces: src/double_double.h (exact sums and products),
// integer_reduction.h (the argument times 2/pi in integers),
// reduction.h/.cpp (the fast path's reduction: Cody and Waite, Payne and
// Hanek), fast_path.h (the series, its evaluation and error bound, the
// rounding test), accurate_path.h/.cpp (fixed point), single.h/.cpp (the
// rotation's single-precision values), tables.h (generated), compute.h (the
// outline above, over an arithmetic), fused.cpp (the fused evaluation).
// plain.cpp (the plain evaluation), paths.cpp and evaluations.cpp (the test
// hooks). This file: the public functions of geometry/trigonometry.h.
#include "geometry/trigonometry.h"

#include "trigonometry/compute.h"
#include "trigonometry/fused.h"
#include "trigonometry/plain.h"

namespace geometry {

// The public functions: the fused evaluation where chosen, else the plain
// one, inline here.
double sine(double radians)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::sine, radians);
}

double cosine(double radians)
{
    return GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::cosine, radians);
}

void sineCosine(double radians, double& s, double& c)
{
    GEOMETRY_TRIGONOMETRY_CHOSEN(trigonometry::sineCosine, radians, s, c);
}

}  // namespace geometry
