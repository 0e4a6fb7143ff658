# Compiler settings shared by the project's targets.

# Exact IEEE double arithmetic is a property of the build, not of the code
# alone: every operation rounded on its own, with no fused multiply-add and no
# wider intermediates. These options come after CMAKE_CXX_FLAGS on the command
# line, so they win over whatever a user adds there (-O3 -march=native on a CPU
# with FMA, even -ffast-math).
check_cxx_source_compiles("
#if !defined(__i386__) && !defined(_M_IX86)
#error not 32-bit x86
#endif
int main() { return 0; }" GEOMETRY_TARGET_IS_X86_32)
check_cxx_source_compiles("
#if !defined(__x86_64__) && !defined(_M_X64)
#error not x86-64
#endif
int main() { return 0; }" GEOMETRY_TARGET_IS_X86_64)
check_cxx_source_compiles("
#if !defined(__arm__) && !defined(_M_ARM)
#error not 32-bit ARM
#endif
int main() { return 0; }" GEOMETRY_TARGET_IS_ARM32)

# geometry_exact_arithmetic(TARGET [PRIVATE|INTERFACE]): the rules on TARGET's
# own sources (PRIVATE, the default), or for whatever links TARGET
# (INTERFACE: geometry::exact_arithmetic, for a user's own code). The
# options only the GNU compiler knows are generator expressions on the
# compiler that compiles, so that the installed interface target fits a
# consumer built with Clang too.
function(geometry_exact_arithmetic target)
    set(scope PRIVATE)
    if(ARGC GREATER 1)
        set(scope ${ARGV1})
    endif()
    if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
        target_compile_options(${target} ${scope} /fp:precise)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            target_compile_options(${target} ${scope} /clang:-ffp-contract=off)
        endif()
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang|IntelLLVM")
        target_compile_options(${target} ${scope} $<$<CXX_COMPILER_ID:IntelLLVM>:-fp-model=precise>)
        target_compile_options(${target} ${scope} -fno-fast-math -ffp-contract=off)
        if(scope STREQUAL "PRIVATE")
            # sqrt as the instruction (correctly rounded by IEEE), with no
            # call into the C library to set errno for a negative argument.
            # (A user's own code keeps its errno.)
            target_compile_options(${target} ${scope} -fno-math-errno)
        endif()
        # GCC's vectorizers fuse multiplies and adds (vfmaddsub on x86 with
        # -O3 -march=native) even under -ffp-contract=off. The library's few
        # operations gain nothing from vectorizing anyway.
        target_compile_options(${target} ${scope}
            "$<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-vectorize;-fno-tree-slp-vectorize>")
        if(GEOMETRY_TARGET_IS_X86_32)
            # The x87 unit keeps 80-bit intermediates; SSE2 rounds each
            # operation to double.
            target_compile_options(${target} ${scope} -msse2 -mfpmath=sse)
        endif()
    endif()
endfunction()

# The same rules as one line of compiler options, for the pkg-config file
# (pkg-config --variable=exact_cflags geometry): those of the compiler this
# build uses.
function(geometry_exact_cflags out)
    set(flags "")
    if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
        set(flags "/fp:precise")
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang|IntelLLVM")
        set(flags "-fno-fast-math -ffp-contract=off")
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            string(APPEND flags " -fno-tree-loop-vectorize -fno-tree-slp-vectorize")
        endif()
        if(GEOMETRY_TARGET_IS_X86_32)
            string(APPEND flags " -msse2 -mfpmath=sse")
        endif()
    endif()
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# For the project's own programs: linking with -ffast-math adds start-up code
# that makes the CPU flush subnormal numbers to zero for the whole process,
# which no compile flag of the library can undo. A later -fno-fast-math keeps
# that start-up code out.
function(geometry_exact_program target)
    geometry_exact_arithmetic(${target})
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
        target_link_options(${target} PRIVATE -fno-fast-math)
    endif()
endfunction()

function(geometry_warnings target)
    if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${GEOMETRY_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
            $<$<BOOL:${GEOMETRY_WERROR}>:-Werror>)
    endif()
endfunction()

# A run of geometry-demo does almost no work, so its cost is process start-up,
# and most of that is loading and relocating the shared C++ runtime. GCC and
# Clang document -static-libstdc++ and -static-libgcc for linking just those
# two libraries statically; the C library stays shared. Toolchains that do not
# know the options (MSVC, whose runtime loads cheaply anyway) are left alone.
check_linker_flag(CXX "-static-libstdc++" GEOMETRY_HAVE_STATIC_LIBSTDCXX)
# The compiler driver links the maths library into every C++ program; the
# programs call nothing in it, and without --as-needed the loader would still
# load it at every start.
check_linker_flag(CXX "-Wl,--as-needed" GEOMETRY_HAVE_AS_NEEDED)
check_linker_flag(CXX "-static-libgcc" GEOMETRY_HAVE_STATIC_LIBGCC)

#
# MinGW-w64 programs import libstdc++-6.dll, libgcc_s_seh-1.dll and, with
# the posix-threads compilers, libwinpthread-1.dll: a Windows machine without
# MinGW has none of them. -static links all three in, leaving only the
# system's KERNEL32.dll and msvcrt.dll.
function(geometry_static_runtime target)
    if(NOT GEOMETRY_STATIC_RUNTIME)
        return()
    endif()
    if(MINGW)
        target_link_options(${target} PRIVATE -static)
        return()
    endif()
    if(GEOMETRY_HAVE_AS_NEEDED)
        target_link_options(${target} PRIVATE -Wl,--as-needed)
    endif()
    if(GEOMETRY_HAVE_STATIC_LIBSTDCXX)
        target_link_options(${target} PRIVATE -static-libstdc++)
    endif()
    if(GEOMETRY_HAVE_STATIC_LIBGCC)
        target_link_options(${target} PRIVATE -static-libgcc)
    endif()
endfunction()
