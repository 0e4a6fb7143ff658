# Builds and runs every checked example of a Markdown page and compares its
# output with the page's. A checked example is a ```cpp block with a main,
# followed by a line "Its output:" and a ``` block holding exactly what the
# program prints.
#   cmake -DDOC=page.md -DCXX_COMPILER=... -DINCLUDE_DIRS=a;b -DLIBRARY=... -DWORK_DIR=...
#         [-DLINKER_FLAGS=...] -P check_doc_examples.cmake
# LINKER_FLAGS are the build's own (a sanitizer build's library needs its
# run-time).
cmake_minimum_required(VERSION 3.25)

file(READ "${DOC}" page)
# C++ has semicolons, which CMake lists split at.
string(REPLACE ";" "<semicolon>" page "${page}")
string(REGEX MATCHALL "```cpp\n[^`]*```\n\nIts output:\n\n```\n[^`]*```" examples "${page}")
list(LENGTH examples count)
if(count EQUAL 0)
    message(FATAL_ERROR "${DOC}: no checked example")
endif()

separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
set(include_flags)
foreach(dir IN LISTS INCLUDE_DIRS)
    list(APPEND include_flags "-I${dir}")
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(number 0)
foreach(example IN LISTS examples)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "```cpp\n([^`]*)```\n\nIts output:\n\n```\n([^`]*)```" "\\1" code "${example}")
    string(REGEX REPLACE "```cpp\n([^`]*)```\n\nIts output:\n\n```\n([^`]*)```" "\\2" expected "${example}")
    string(REPLACE "<semicolon>" ";" code "${code}")
    string(REPLACE "<semicolon>" ";" expected "${expected}")
    set(source "${WORK_DIR}/example${number}.cpp")
    set(program "${WORK_DIR}/example${number}")
    file(WRITE "${source}" "${code}")
    execute_process(COMMAND "${CXX_COMPILER}" -std=c++17 ${include_flags} "${source}" "${LIBRARY}" ${linker_flags} -o "${program}"
        RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${DOC}, example ${number}: does not build\n${log}")
    endif()
    execute_process(COMMAND "${program}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${DOC}, example ${number}: exit status ${status}\n${errors}")
    endif()
    if(NOT output STREQUAL expected)
        message(FATAL_ERROR "${DOC}, example ${number}: the page shows\n${expected}\nthe program prints\n${output}")
    endif()
endforeach()
message(STATUS "${DOC}: ${count} examples print what the page shows")
