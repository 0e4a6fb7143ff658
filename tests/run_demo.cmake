# Runs geometry-demo, geometry-scene or the lockstep example (under EMULATOR
# when cross-compiled) and checks what it does. Called by CTest as
#   cmake -DMODE=report|write_error|allocation_failure|picture -DPROGRAM=... [-DEMULATOR=...] [-DEXPECTED=...]
#         [-DOUTPUT=...] [-DLINE_END=LF|CRLF] [-DWHAT=...] -P run_demo.cmake

cmake_minimum_required(VERSION 3.25)

function(fail)
    string(JOIN "" message ${ARGN})
    message(FATAL_ERROR "${message}")
endfunction()

if(MODE STREQUAL "report")
    # Compared as bytes, from files: OUTPUT_VARIABLE would turn "\r\n" into
    # "\n" and hide a wrong line end. Standard output is in text mode, so a
    # Windows program ends each line with "\r\n" (LINE_END=CRLF).
    get_filename_component(scratch "${OUTPUT}" DIRECTORY)
    file(MAKE_DIRECTORY "${scratch}")
    file(READ "${EXPECTED}" expected)
    if(LINE_END STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" expected "${expected}")
    endif()
    set(expected_file "${OUTPUT}.expected")
    file(WRITE "${expected_file}" "${expected}")
    file(SIZE "${expected_file}" length)
    # Arguments and environment must change nothing.
    set(runs
        "plain"
        "arguments|--help|-v|report.txt|%s%n|''"
        "environment|")
    foreach(run IN LISTS runs)
        string(REPLACE "|" ";" words "${run}")
        list(POP_FRONT words kind)
        if(kind STREQUAL "environment")
            set(ENV{LC_ALL} de_DE.UTF-8)
            set(ENV{LANG} fr_FR.UTF-8)
            set(ENV{LC_NUMERIC} de_DE.UTF-8)
            set(ENV{TZ} Pacific/Chatham)
            set(ENV{GEOMETRY} "1 2 3")
            set(ENV{PRINTF_FORMAT} "%n%n")
            set(ENV{POSIXLY_CORRECT} 1)
        endif()
        file(REMOVE "${OUTPUT}")
        execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${words}
            OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE errors RESULT_VARIABLE status)
        if(NOT status STREQUAL "0")
            fail("${kind} run: exit status ${status}, expected 0\n${errors}")
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${expected_file}"
            RESULT_VARIABLE differs)
        if(NOT differs EQUAL 0)
            file(SIZE "${OUTPUT}" size)
            file(READ "${OUTPUT}" output)
            fail("${kind} run: the report (${size} bytes) differs from the expected ${length} bytes "
                "(${EXPECTED}, line ends ${LINE_END}):\n${output}")
        endif()
        if(NOT errors STREQUAL "")
            fail("${kind} run: unexpected standard error:\n${errors}")
        endif()
    endforeach()
    message(STATUS "report matches byte for byte, ${length} bytes, line ends ${LINE_END}, exit status 0")

elseif(MODE STREQUAL "write_error")
    # PROGRAM is a list here: the program, and the same with unbuffered
    # standard output. Both must fail with status 1 and name the reason.
    if(NOT WHAT)
        set(WHAT "geometry-demo: could not write the report")
    endif()
    set(expected_errors "${WHAT} to standard output: No space left on device\n")
    foreach(program IN LISTS PROGRAM)
        execute_process(COMMAND ${EMULATOR} ${program}
            OUTPUT_FILE /dev/full ERROR_VARIABLE errors RESULT_VARIABLE status)
        if(NOT status STREQUAL "1")
            fail("${program}: a report written to /dev/full gave exit status ${status}, expected 1\n${errors}")
        endif()
        if(NOT errors STREQUAL expected_errors)
            fail("${program}: expected on standard error\n${expected_errors}got\n${errors}")
        endif()
        message(STATUS "${program}: exit status 1, ${errors}")
    endforeach()

elseif(MODE STREQUAL "allocation_failure")
    file(READ "${EXPECTED}" expected)
    set(ENV{GEOMETRY_COUNT_ALLOCATIONS} 1)
    execute_process(COMMAND ${EMULATOR} ${PROGRAM}
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status STREQUAL "0" OR NOT output STREQUAL expected)
        fail("the run without failures went wrong (status ${status}):\n${errors}")
    endif()
    if(NOT errors MATCHES "allocations: ([0-9]+)")
        fail("the allocation count is missing:\n${errors}")
    endif()
    set(total ${CMAKE_MATCH_1})
    unset(ENV{GEOMETRY_COUNT_ALLOCATIONS})
    if(total LESS 1)
        fail("the program made no allocation")
    endif()
    foreach(n RANGE 1 ${total})
        set(ENV{GEOMETRY_FAIL_ALLOCATION} ${n})
        execute_process(COMMAND ${EMULATOR} ${PROGRAM}
            OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
        if(EMULATOR AND (status STREQUAL "0" OR status STREQUAL "1"))
            # The program does the same on every run; an emulator starting
            # twenty processes in a row on a busy machine has once ended one
            # with status 1 (under wine). One more run tells the two apart:
            # a fault of the program repeats.
            message(STATUS "allocation ${n}: status ${status} under ${EMULATOR}, run again; standard error:\n${errors}")
            execute_process(COMMAND ${EMULATOR} ${PROGRAM}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
        endif()
        if(status STREQUAL "0" OR status STREQUAL "1")
            fail("allocation ${n} of ${total} failed, yet the program ended normally with status ${status}\n"
                "standard error:\n${errors}")
        endif()
        if(output STREQUAL expected)
            fail("allocation ${n} of ${total} failed, yet the whole report was written")
        endif()
    endforeach()
    message(STATUS "each of the ${total} allocations, when it fails, ends the program abnormally")

elseif(MODE STREQUAL "picture")
    # A file format: compared byte for byte with the committed picture.
    execute_process(COMMAND ${EMULATOR} ${PROGRAM}
        OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status STREQUAL "0" OR NOT errors STREQUAL "")
        fail("exit status ${status}, expected 0\n${errors}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${EXPECTED}" RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        fail("${OUTPUT} differs from ${EXPECTED}: regenerate it with geometry-scene > ${EXPECTED}, look at it, "
            "and commit it if the change is meant")
    endif()
    file(SIZE "${OUTPUT}" size)
    message(STATUS "the picture matches ${EXPECTED}, ${size} bytes")

else()
    fail("unknown MODE '${MODE}'")
endif()
