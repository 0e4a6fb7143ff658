# Fails when the compiled library contains a fused multiply-add instruction:
# those round once where the library's arithmetic must round twice.
#   cmake -DOBJDUMP=... -DLIBRARY=... -P check_unfused.cmake

execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
    OUTPUT_VARIABLE disassembly RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}")
endif()
# x86 FMA3/FMA4 (vfmadd231sd, vfmaddsub132pd, vfnmsub...), AArch64 (fmadd,
# fnmsub, fmla, fmls) and the like.
string(REGEX MATCHALL "[ \t](v?fn?m(add|sub)[a-z0-9.]*|fml[as][a-z0-9.]*)[ \t]" fused "${disassembly}")
if(fused)
    list(REMOVE_DUPLICATES fused)
    message(FATAL_ERROR "fused multiply-add instructions in ${LIBRARY}: ${fused}")
endif()
string(REGEX MATCHALL "\n[ \t]*[0-9a-f]+:" instructions "${disassembly}")
list(LENGTH instructions count)
message(STATUS "${count} instructions, none of them fused")
