# Fails when the compiled library (or an object file, such as the inline
# operations compiled with a caller's hostile flags) contains a fused
# multiply-add instruction outside the functions allowed one: those round
# once where the library's arithmetic must round twice.
#   cmake -DOBJDUMP=... -DLIBRARY=... [-DALLOWED=regex] [-DEXPECT_FUSED=ON] -P check_unfused.cmake
# ALLOWED matches the names (as objdump labels them, mangled) of the
# functions that may hold fused instructions: the fused evaluation of sine
# and cosine, whose bounds are proven for them. Where such functions are
# found, they must hold some: else the fused evaluation would not be one.
# With EXPECT_FUSED=ON the check is turned round, to show that it bites: it
# fails unless it finds fused instructions outside the allowed functions (in
# a deliberately contracted build of the library).

cmake_minimum_required(VERSION 3.25)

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

# The labels of the functions and the fused instructions, in order: each
# instruction belongs to the function labelled last before it.
string(REGEX MATCHALL "\n[0-9a-f]+ <[^>\n]*>:\n|[ \t](${alternatives})[ \t\n]" tokens "${disassembly}")
set(function "")
set(fused "")
set(allowed_functions "")
set(allowed_with_fused "")
foreach(token IN LISTS tokens)
    if(token MATCHES "^\n[0-9a-f]+ <([^>\n]*)>:\n$")
        set(function "${CMAKE_MATCH_1}")
        if(DEFINED ALLOWED AND function MATCHES "${ALLOWED}")
            list(APPEND allowed_functions "${function}")
        endif()
        continue()
    endif()
    string(STRIP "${token}" mnemonic)
    if(DEFINED ALLOWED AND function MATCHES "${ALLOWED}")
        list(APPEND allowed_with_fused "${function}")
    else()
        list(APPEND fused "${mnemonic} in ${function}")
    endif()
endforeach()
list(REMOVE_DUPLICATES fused)
list(REMOVE_DUPLICATES allowed_functions)
list(REMOVE_DUPLICATES allowed_with_fused)

if(EXPECT_FUSED)
    if(NOT fused)
        message(FATAL_ERROR "the check found no fused instruction outside the allowed functions in ${LIBRARY}, "
            "which was compiled to contain them: it would not notice a contracted library")
    endif()
    list(LENGTH fused found)
    message(STATUS "the check bites: ${count} instructions, ${found} fused ones outside the allowed functions")
    return()
endif()
if(fused)
    message(FATAL_ERROR "fused multiply-add instructions in ${LIBRARY}: ${fused}")
endif()
foreach(function IN LISTS allowed_functions)
    if(NOT function IN_LIST allowed_with_fused)
        message(FATAL_ERROR "${function} in ${LIBRARY} may use fused multiply-add and has none: "
            "the fused evaluation is not compiled to the instruction")
    endif()
endforeach()
list(LENGTH allowed_functions allowed_count)
if(allowed_count EQUAL 0)
    message(STATUS "${count} instructions, none of them fused")
else()
    message(STATUS "${count} instructions, fused ones only in the ${allowed_count} functions allowed them")
endif()
