/// \file
/// The library's one square root. Internal: part of no interface, installed
/// only because the inline arithmetic of the public headers reaches it.
///
/// IEEE 754 defines the square root as correctly rounded, and every CPU the
/// library knows has an instruction that computes it so. A call to the C
/// library's sqrt is another matter: MinGW-w64's goes through the x87 unit,
/// rounding first to a 64-bit significand and then to double, which gives
/// another double for about one argument in 2,000. GCC emits such a call
/// instead of the instruction at -O0, -Og and -Os (and wherever errno must be
/// set), so squareRoot names the instruction itself, at every optimisation
/// level and whatever the caller's flags.
#ifndef GEOMETRY_DETAIL_SQUARE_ROOT_H
#define GEOMETRY_DETAIL_SQUARE_ROOT_H

// Which instruction: sqrtsd through its intrinsic on x86 with SSE2, else
// the CPU's own through asm with GCC and Clang.
#if (defined(__x86_64__) || defined(__i386__) || defined(_M_X64)) && (defined(__SSE2__) || defined(_M_X64))
#define GEOMETRY_SQUARE_ROOT_SSE2 1
#include <emmintrin.h>
#elif defined(__GNUC__) || defined(__clang__)
#if defined(__aarch64__)
#define GEOMETRY_SQUARE_ROOT_ASM(root, v) __asm__("fsqrt %d0, %d1" : "=w"(root) : "w"(v))
#elif defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8) && !defined(__SOFTFP__)
#define GEOMETRY_SQUARE_ROOT_ASM(root, v) __asm__("vsqrt.f64 %P0, %P1" : "=w"(root) : "w"(v))
#elif defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64
#define GEOMETRY_SQUARE_ROOT_ASM(root, v) __asm__("fsqrt.d %0, %1" : "=f"(root) : "f"(v))
#elif defined(_ARCH_PPCSQ)
#define GEOMETRY_SQUARE_ROOT_ASM(root, v) __asm__("fsqrt %0, %1" : "=d"(root) : "d"(v))
#elif defined(__s390x__)
#define GEOMETRY_SQUARE_ROOT_ASM(root, v) __asm__("sqdbr %0, %1" : "=f"(root) : "f"(v))
#endif
#endif
#if !defined(GEOMETRY_SQUARE_ROOT_SSE2) && !defined(GEOMETRY_SQUARE_ROOT_ASM)
#include <cmath>
#endif

namespace geometry {
namespace detail {

// The correctly rounded square root of v: the instruction, never a call.
// An asm statement or an intrinsic is expanded at every optimisation
// level (the intrinsics are always_inline), so even a -O0 caller gets it.
// Only where no instruction is known here (x87-only 32-bit x86, soft-float
// CPUs, other compilers on other CPUs) is it the C library's sqrt.
inline double squareRoot(double v)
{
#if defined(GEOMETRY_SQUARE_ROOT_SSE2)
    // sqrtsd: the low lane of the result is the root of v.
    const __m128d operand = _mm_set_sd(v);
    return _mm_cvtsd_f64(_mm_sqrt_sd(operand, operand));
#elif defined(GEOMETRY_SQUARE_ROOT_ASM)
    double root;
    GEOMETRY_SQUARE_ROOT_ASM(root, v);
    return root;
#else
    return std::sqrt(v);
#endif
}

}  // namespace detail
}  // namespace geometry

#undef GEOMETRY_SQUARE_ROOT_SSE2
#undef GEOMETRY_SQUARE_ROOT_ASM

#endif  // GEOMETRY_DETAIL_SQUARE_ROOT_H
