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

set(fuzz_harnesses kernels inline trigonometry state rotations)

add_library(geometry_fuzz_support STATIC fuzz/harness.cpp)
target_compile_features(geometry_fuzz_support PUBLIC cxx_std_17)
geometry_warnings(geometry_fuzz_support)
geometry_exact_arithmetic(geometry_fuzz_support)
if(NOT GEOMETRY_FUZZ)
    target_sources(geometry_fuzz_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/replay_main.cpp)
endif()

# The inline harness's hostile caller: inline_ops.cpp with -Ofast -ffast-math
# (and contraction spelt out, which GCC needs), for this machine's CPU on
# x86-64, with SSE2 arithmetic on 32-bit x86.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(fuzz_hostile_flags -Ofast -ffast-math -ffp-contract=fast)
    if(GEOMETRY_TARGET_IS_X86_64)
        list(APPEND fuzz_hostile_flags -march=native)
    elseif(GEOMETRY_TARGET_IS_X86_32)
        list(APPEND fuzz_hostile_flags -msse2 -mfpmath=sse)
    endif()
    add_library(fuzz_inline_ops OBJECT inline_ops.cpp)
    target_link_libraries(fuzz_inline_ops PRIVATE geometry::geometry)
    target_compile_options(fuzz_inline_ops PRIVATE ${fuzz_hostile_flags})
    geometry_warnings(fuzz_inline_ops)
else()
    list(REMOVE_ITEM fuzz_harnesses inline)
endif()

foreach(harness IN LISTS fuzz_harnesses)
    add_executable(fuzz_${harness} fuzz/${harness}.cpp)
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
        add_test(NAME fuzz.${harness} COMMAND fuzz_${harness} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${harness})
        set_tests_properties(fuzz.${harness} PROPERTIES TIMEOUT 300)
    endif()
endforeach()
if(TARGET fuzz_inline)
    target_sources(fuzz_inline PRIVATE $<TARGET_OBJECTS:fuzz_inline_ops>)
endif()
