# Installs the built project into a scratch prefix, moves the prefix to show
# that nothing in it depends on where it was installed, then checks the
# installed program and builds and runs a consumer against it twice: as a
# CMake project, and with plain c++ and pkg-config.
#   cmake -DBUILD_DIR=... -DCONFIG=... -DWORK_DIR=... -DEXPECTED=... -DCONSUMER_DIR=...
#         -DCXX_COMPILER=... -DCONSUMER_FLAGS=... -DLINKER_FLAGS=... -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "failed (${status}): ${command}\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(staging "${WORK_DIR}/staging")
set(prefix "${WORK_DIR}/moved prefix")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${staging}")
file(RENAME "${staging}" "${prefix}")

foreach(file IN ITEMS include/geometry/tuple.h include/geometry/triangle.h include/geometry/matrix.h
        include/geometry/transform.h include/geometry/trigonometry.h include/geometry/version.h
        lib/pkgconfig/geometry.pc bin/geometry-demo bin/geometry-scene)
    if(NOT EXISTS "${prefix}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# Exactly the public headers: those of 1.1.1, the mesh operations, and the
# inline definitions that their headers include at the end. None of the
# library's private headers.
set(expected_headers
    geometry/detail/barrier.h geometry/detail/bits.h geometry/detail/matrix_inline.h geometry/detail/mesh_inline.h
    geometry/detail/orders.h geometry/detail/packed.h geometry/detail/quaternion_inline.h geometry/detail/rescaling.h
    geometry/detail/rotation_inline.h geometry/detail/square_root.h geometry/detail/tuple_inline.h geometry/matrix.h
    geometry/mesh.h geometry/predicates.h geometry/quaternion.h geometry/rotation.h geometry/state.h
    geometry/transform.h geometry/triangle.h geometry/trigonometry.h geometry/tuple.h geometry/version.h)
file(GLOB_RECURSE installed_headers RELATIVE "${prefix}/include" "${prefix}/include/*")
list(SORT installed_headers)
if(NOT installed_headers STREQUAL expected_headers)
    message(FATAL_ERROR "installed headers:\n  ${installed_headers}\nexpected:\n  ${expected_headers}")
endif()

# Each one compiles included first and alone, under the consumer's flags (an
# inline-definitions file alone does nothing).
separate_arguments(consumer_flags UNIX_COMMAND "${CONSUMER_FLAGS}")
foreach(header IN LISTS installed_headers)
    string(MAKE_C_IDENTIFIER "${header}" stem)
    set(source "${WORK_DIR}/alone/${stem}.cpp")
    file(WRITE "${source}" "#include <${header}>\n")
    run(${CXX_COMPILER} ${consumer_flags} -std=c++17 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
        "-I${prefix}/include" "${source}")
endforeach()

run(${CMAKE_COMMAND} -DMODE=report "-DPROGRAM=${prefix}/bin/geometry-demo" "-DEXPECTED=${EXPECTED}"
    -DLINE_END=LF "-DOUTPUT=${WORK_DIR}/report/report.txt" -P ${CMAKE_CURRENT_LIST_DIR}/run_demo.cmake)

run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/consumer-build"
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_PREFIX_PATH=${prefix}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer-build")
run("${WORK_DIR}/consumer-build/consumer")
message(STATUS "${output}")

# geometry::exact_arithmetic keeps a user's own a + (b - a) * u unfused under
# -O3 -march=native; without it the compiler fuses it, where the CPU has the
# instruction (else there is nothing to show, and the check is skipped).
if(OBJDUMP)
    set(check ${CMAKE_CURRENT_LIST_DIR}/check_unfused.cmake)
    execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP}
        "-DLIBRARY=${WORK_DIR}/consumer-build/libuser_plain.a" -DEXPECT_FUSED=ON -P ${check}
        RESULT_VARIABLE fused OUTPUT_QUIET ERROR_QUIET)
    if(fused EQUAL 0)
        run(${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} "-DLIBRARY=${WORK_DIR}/consumer-build/libuser_exact.a" -P ${check})
        message(STATUS "exact_arithmetic: the user's code unfused, and fused without it")
    else()
        message(STATUS "exact_arithmetic: this CPU or compiler fuses nothing here; not checked")
    endif()
endif()

# The same rules for pkg-config users, as one variable.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
    set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
    run(${PKG_CONFIG} --variable=exact_cflags geometry)
    if(NOT output MATCHES "-ffp-contract=off")
        message(FATAL_ERROR "pkg-config --variable=exact_cflags geometry: '${output}'")
    endif()
endif()

# The same consumer as a user outside CMake builds it:
#   c++ main.cpp $(pkg-config --cflags --libs geometry)
if(PKG_CONFIG)
    run(${PKG_CONFIG} --cflags --libs geometry)
    separate_arguments(pkg_flags UNIX_COMMAND "${output}")
    separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")  # a sanitizer build's run-time
    run(${CXX_COMPILER} ${consumer_flags} -o "${WORK_DIR}/consumer-pkg-config" "${CONSUMER_DIR}/main.cpp" ${pkg_flags}
        ${linker_flags})
    run("${WORK_DIR}/consumer-pkg-config")
    message(STATUS "pkg-config: ${output}")
else()
    message(STATUS "pkg-config not found: the pkg-config consumer was not built")
endif()
