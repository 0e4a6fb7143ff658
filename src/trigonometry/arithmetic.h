// The two arithmetics of the fast path, and where the fused one exists.
// Internal to the library.
//
// The fast path (reduction.h, fast_path.h) and the rotation's quick
// single-precision values (quick_single.h) are written once, as templates
// over one of these, and compiled twice: with PlainArithmetic, IEEE
// operations each rounded on its own, for every CPU; and with
// FusedArithmetic, for CPUs that have the instruction, where the exact
// products are fused multiply-adds and, where kFused says so, the reduction,
// the series and their sums take orders of their own built on fused
// multiply-adds. Both give the same results, bit for bit: the results are
// correctly rounded, so unique, and every bound is proven for both (at each
// use).
#ifndef GEOMETRY_TRIGONOMETRY_ARITHMETIC_H
#define GEOMETRY_TRIGONOMETRY_ARITHMETIC_H

#include "double_double.h"
#include "geometry/detail/barrier.h"

// Where the library has the fused evaluation (fused.cpp): x86-64 (compiled
// for the target "fma" and chosen at run time, unless the whole library is
// compiled for FMA), and AArch64, 64-bit POWER and s390x, whose every CPU
// has the instruction. Only with GCC and Clang, whose builtin names it.
// Elsewhere (32-bit x86 and ARM, RISC-V, MSVC) the plain one alone.
#if (defined(__GNUC__) || defined(__clang__)) && defined(GEOMETRY_DETAIL_DOUBLE_REGISTER)
#if defined(__x86_64__)
#define GEOMETRY_TRIGONOMETRY_HAVE_FUSED 1
#ifndef __FMA__
#define GEOMETRY_TRIGONOMETRY_FUSED_AT_RUN_TIME 1
#endif
#define GEOMETRY_TRIGONOMETRY_FUSED_TARGET __attribute__((target("fma")))
#elif defined(__aarch64__) || defined(__powerpc64__) || defined(__s390x__)
#define GEOMETRY_TRIGONOMETRY_HAVE_FUSED 1
#define GEOMETRY_TRIGONOMETRY_FUSED_TARGET
#endif
#endif

namespace geometry {
namespace trigonometry {

// An exact product's factor, prepared (split or not), the exact product of
// two of them, and a * b + c: two roundings here, one in the fused
// arithmetic.
struct PlainArithmetic {
    using Factor = detail::Split;
    static constexpr bool kFused = false;  // the plain orders throughout

    static GEOMETRY_DETAIL_ALWAYS_INLINE Factor factor(double a)
    {
        return detail::split(a);
    }

    static GEOMETRY_DETAIL_ALWAYS_INLINE void exactProduct(const Factor& a, const Factor& b, double& product,
                                                           double& error)
    {
        detail::exactProduct(a, b, product, error);
    }

    static GEOMETRY_DETAIL_ALWAYS_INLINE double multiplyAdd(double a, double b, double c)
    {
        return a * b + c;
    }
};

#ifdef GEOMETRY_TRIGONOMETRY_HAVE_FUSED
// Only inside the fused evaluation's functions (fused.cpp), which are
// compiled for the instruction.
struct FusedArithmetic {
    using Factor = double;
    static constexpr bool kFused = true;  // the fused orders where they differ

    static GEOMETRY_DETAIL_ALWAYS_INLINE Factor factor(double a)
    {
        return a;
    }

    static GEOMETRY_DETAIL_ALWAYS_INLINE void exactProduct(double a, double b, double& product, double& error)
    {
        detail::exactProductFused(a, b, product, error);
    }

    static GEOMETRY_DETAIL_ALWAYS_INLINE double multiplyAdd(double a, double b, double c)
    {
        return __builtin_fma(a, b, c);
    }
};
#endif

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_ARITHMETIC_H
