# The fuzzing harnesses (fuzz/*.cpp), included from tests/CMakeLists.txt so
# that their tests are the directory's (and under wine share its server).
#
# By default each harness is an ordinary program (fuzz/replay_main.cpp)
# that replays the inputs it is given, and the test fuzz.<harness> replays
# the committed corpus fuzz/corpus/<harness>/ on every preset, under the
# emulator when cross-compiled. With GEOMETRY_FUZZ=ON (clang only; see
# fuzz/run.sh, which also adds the sanitizers and libFuzzer's coverage to
# every target) each harness is linked with libFuzzer instead, and no test
# is registered.
option(GEOMETRY_FUZZ "Link the fuzzing harnesses with libFuzzer (clang's -fsanitize=fuzzer)" OFF)

set(fuzz_harnesses kernels inline trigonometry state rotations predicates)

add_library(geometry_fuzz_support STATIC fuzz/harness.cpp)
target_compile_features(geometry_fuzz_support PUBLIC cxx_std_17)
geometry_warnings(geometry_fuzz_support)
geometry_exact_arithmetic(geometry_fuzz_support)
if(NOT GEOMETRY_FUZZ)
    target_sources(geometry_fuzz_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/replay_main.cpp)
endif()

# The inline harness's hostile callers: inline_ops.cpp with -Ofast
# -ffast-math (and contraction spelt out, which GCC needs), each in an
# object of its own, for the renderings of packed.h a CPU can take. On
# x86-64: this machine's CPU (inline, -march=native: AVX-512 where it has
# it), AVX2 and FMA without AVX-512 (inline_avx2, -march=haswell, doing
# nothing on a CPU without them) and the baseline's SSE2 (inline_sse2); on
# 32-bit x86 SSE2 arithmetic; elsewhere the target's own.
set(fuzz_inline_variants)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(fuzz_hostile_flags -Ofast -ffast-math -ffp-contract=fast)
    if(GEOMETRY_TARGET_IS_X86_64)
        set(fuzz_inline_variants inline inline_avx2 inline_sse2)
        set(fuzz_flags_inline -march=native)
        set(fuzz_flags_inline_avx2 -march=haswell)
    elseif(GEOMETRY_TARGET_IS_X86_32)
        set(fuzz_inline_variants inline)
        set(fuzz_flags_inline -msse2 -mfpmath=sse)
    else()
        set(fuzz_inline_variants inline)
    endif()
endif()
list(REMOVE_ITEM fuzz_harnesses inline)
if(fuzz_inline_variants)
    list(INSERT fuzz_harnesses 1 ${fuzz_inline_variants})
endif()

foreach(harness IN LISTS fuzz_harnesses)
    # The inline variants share one source and one corpus.
    string(REGEX REPLACE "_.*" "" source ${harness})
    add_executable(fuzz_${harness} fuzz/${source}.cpp)
    target_link_libraries(fuzz_${harness} PRIVATE geometry::geometry geometry_fuzz_support)
    # The harnesses reach the library's private headers, as the tests do.
    target_include_directories(fuzz_${harness} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    geometry_warnings(fuzz_${harness})
    geometry_exact_program(fuzz_${harness})
    if(MINGW)
        geometry_static_runtime(fuzz_${harness})
    endif()
    if(GEOMETRY_FUZZ)
        target_compile_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
    else()
        string(REPLACE "_" "." test_name ${harness})
        add_test(NAME fuzz.${test_name} COMMAND fuzz_${harness} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${source})
        set_tests_properties(fuzz.${test_name} PROPERTIES TIMEOUT 300)
    endif()
endforeach()
foreach(variant IN LISTS fuzz_inline_variants)
    add_library(fuzz_${variant}_ops OBJECT inline_ops.cpp)
    target_link_libraries(fuzz_${variant}_ops PRIVATE geometry::geometry)
    target_compile_options(fuzz_${variant}_ops PRIVATE ${fuzz_hostile_flags} ${fuzz_flags_${variant}})
    geometry_warnings(fuzz_${variant}_ops)
    target_sources(fuzz_${variant} PRIVATE $<TARGET_OBJECTS:fuzz_${variant}_ops>)
endforeach()
if(TARGET fuzz_inline_avx2)
    target_compile_definitions(fuzz_inline_avx2 PRIVATE GEOMETRY_FUZZ_REQUIRES_AVX2=1)
endif()
