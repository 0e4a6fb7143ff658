/// \file
/// The barriers that pin every rounding of the inline arithmetic. Internal:
/// part of no interface, installed because the public headers reach it.
///
/// An empty asm statement that holds a double in a register makes the
/// compiler take what comes out for an unknown value: no rounding step
/// before it can be merged with one after it, so that a caller's
/// -ffp-contract=fast cannot fuse a multiply into the next add,
/// -ffast-math cannot reassociate, and nothing folds (not 0.0 + p, x - x or
/// 0 * x). The statement needs a register constraint for a double, which
/// exists only where double arithmetic is done in double-width registers.
#ifndef GEOMETRY_DETAIL_BARRIER_H
#define GEOMETRY_DETAIL_BARRIER_H

// The register that holds a double in arithmetic: SSE2 on x86 (only when
// double arithmetic is SSE2's, not the x87's 80-bit registers), the FP/SIMD
// registers on AArch64 and 32-bit ARM with double-precision VFP, the
// floating-point registers on RISC-V with D, POWER and s390x. Undefined
// elsewhere (MSVC, x87 arithmetic, other compilers): there the public
// headers leave the arithmetic to the library's own compiled code.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2_MATH__)
#define GEOMETRY_DETAIL_DOUBLE_REGISTER "+x"
#elif defined(__aarch64__)
#define GEOMETRY_DETAIL_DOUBLE_REGISTER "+w"
#elif defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8) && !defined(__SOFTFP__)
#define GEOMETRY_DETAIL_DOUBLE_REGISTER "+w"
#elif defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64
#define GEOMETRY_DETAIL_DOUBLE_REGISTER "+f"
#elif (defined(__powerpc64__) || defined(__powerpc__)) && !defined(_SOFT_FLOAT) && !defined(__NO_FPRS__)
#define GEOMETRY_DETAIL_DOUBLE_REGISTER "+d"
#elif defined(__s390x__)
#define GEOMETRY_DETAIL_DOUBLE_REGISTER "+f"
#endif
#endif

// Packed lanes, where the register that holds a double holds two (SSE2 on
// x86, AArch64) or four (AVX, when the caller is compiled for it): each lane
// of a packed operation rounds as the scalar one does, and a lane vector
// passes through the same barrier as a double.
#if defined(GEOMETRY_DETAIL_DOUBLE_REGISTER) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
#define GEOMETRY_DETAIL_PACKED_LANES 1
#endif

#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_DETAIL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GEOMETRY_DETAIL_ALWAYS_INLINE inline
#endif

// The inline definitions of the public headers' functions (the files
// geometry/detail/*_inline.h): gnu_inline, so that they serve only for
// inlining. A call that is not inlined, and the address of such a function,
// refer to the library's exported out-of-line definition; no copy compiled
// with the caller's flags is ever emitted, so none can stand in for the
// library's. Clang warns that gnu_inline without extern in C++ means
// "externally available", which is what is wanted: the definitions sit
// between the BEGIN and END markers, which silence that one warning. Used
// only where GEOMETRY_DETAIL_DOUBLE_REGISTER is defined (GCC and Clang).
#define GEOMETRY_DETAIL_INLINE_DEFINITION inline __attribute__((gnu_inline, always_inline))
#ifdef __clang__
#define GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wgnu-inline-cpp-without-extern\"")
#define GEOMETRY_DETAIL_END_INLINE_DEFINITIONS _Pragma("clang diagnostic pop")
#else
#define GEOMETRY_DETAIL_BEGIN_INLINE_DEFINITIONS
#define GEOMETRY_DETAIL_END_INLINE_DEFINITIONS
#endif

namespace geometry {
namespace detail {

// v, unchanged, through an empty asm statement that holds it in a register:
// the compiler must take the result for an unknown value, so that no
// rounding step before it can be merged with one after it. Volatile, so
// that two statements with the same input are never merged into one (then
// v.cross(v, v) would fold to zero, where IEEE gives NaN for an infinite v).
// Without a register constraint it does nothing; only the library, under
// its exact options, computes there. v is a double, or on CPUs with packed
// lanes a vector of them (one register all the same).
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T pin(T v)
{
#ifdef GEOMETRY_DETAIL_DOUBLE_REGISTER
    __asm__ __volatile__("" : GEOMETRY_DETAIL_DOUBLE_REGISTER(v));
#endif
    return v;
}

// pin without volatile: the compiler may still merge two of these with the
// same input, or take one out of a loop, as it may with any computation of
// its input. Only for values that serve just as factors of pinned products,
// such as the matrix elements of a transform: they are hidden so that a
// literal 0 or 1 in a caller's matrix cannot fold 0 * inf to 0 or drop a
// product, and a loop that keeps its matrix may still load the rows once,
// outside it.
template <class T>
GEOMETRY_DETAIL_ALWAYS_INLINE T hide(T v)
{
#ifdef GEOMETRY_DETAIL_DOUBLE_REGISTER
    __asm__("" : GEOMETRY_DETAIL_DOUBLE_REGISTER(v));
#endif
    return v;
}

}  // namespace detail
}  // namespace geometry

#endif  // GEOMETRY_DETAIL_BARRIER_H
