# Fails when the compiled library (or an object file, such as the inline
# operations compiled with a caller's hostile flags) contains a fused
# multiply-add instruction: those round once where the library's arithmetic
# must round twice.
#   cmake -DOBJDUMP=... -DLIBRARY=... [-DEXPECT_FUSED=ON] -P check_unfused.cmake
# With EXPECT_FUSED=ON the check is turned round, to show that it bites: it
# fails unless it finds fused instructions (in a deliberately contracted
# build of the library).

execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
    OUTPUT_VARIABLE disassembly RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "\n[ \t]*[0-9a-f]+:" instructions "${disassembly}")
list(LENGTH instructions count)
if(count EQUAL 0)
    message(FATAL_ERROR "no instructions found in ${LIBRARY}")
endif()

# The fused multiply-add families of every supported CPU, as objdump spells
# them (a mnemonic stands between blanks):
set(families
    # x86 FMA3/FMA4 (vfmadd231sd, vfnmsub132pd, vfmaddsub213pd, vfmaddsd),
    # AArch64 scalar (fmadd, fnmsub), RISC-V (fmadd.d, fnmsub.s), POWER
    # scalar (fmadd, fnmsubs)
    "v?fn?m(add|sub)[a-z0-9.]*"
    # AArch64 vector (fmla, fmls, by element too)
    "fml[as][a-z0-9.]*"
    # 32-bit ARM VFPv4 and NEON (vfma.f64, vfms.f32, vfnma.f64, vfnms.f64)
    "vfn?m[as]\\.[a-z0-9.]*"
    # s390x: hexadecimal-free binary floating point (madbr, madb, msebr,
    # maeb) and the vector facility (wfmadb, vfmadb, wfmsdb, wfnmadb, vfmasb)
    "m[as][ed]br?"
    "[wv]fn?m[as][a-z]*"
    # POWER VSX (xsmaddadp, xsmaddmdp, xvmaddadp, xvnmsubmdp, xsmaddqp)
    "x[sv]n?m(add|sub)[a-z]*")
string(JOIN "|" alternatives ${families})
string(REGEX MATCHALL "[ \t](${alternatives})[ \t\n]" fused "${disassembly}")
list(TRANSFORM fused STRIP)
list(REMOVE_DUPLICATES fused)

if(EXPECT_FUSED)
    if(NOT fused)
        message(FATAL_ERROR "the check found no fused instruction in ${LIBRARY}, "
            "which was compiled to contain them: it would not notice a contracted library")
    endif()
    message(STATUS "the check bites: ${count} instructions, fused among them: ${fused}")
    return()
endif()
if(fused)
    message(FATAL_ERROR "fused multiply-add instructions in ${LIBRARY}: ${fused}")
endif()
message(STATUS "${count} instructions, none of them fused")
