# Fails when the compiled library (or an object file) calls a function of
# the C library's maths: the library computes its square roots, sines and
# cosines itself, with instructions whose results IEEE fixes, because the C
# libraries' functions differ (MinGW-w64's sqrt rounds twice in the x87
# unit, and every C library has its own sin and cos). A compiler emits such
# calls at some optimisation levels only, so every build type is checked.
#   cmake -DNM=... -DLIBRARY=... [-DEXPECT_CALLS=ON] -P check_no_math_calls.cmake
# With EXPECT_CALLS=ON the check is turned round, to show that it bites: it
# fails unless it finds such a call (in an object made to contain one).

execute_process(COMMAND ${NM} -u ${LIBRARY} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

# The functions of <cmath> a compiler may call for an operation on doubles,
# in double, float and long double, as nm spells them: "U sqrt", with a
# leading underscore on some targets, or glibc's "__sqrt_finite".
set(functions sqrt sin cos tan sincos fma exp exp2 log log2 pow hypot cbrt atan atan2 asin acos floor ceil
    trunc round nearbyint rint fmod remainder ldexp frexp modf)
string(JOIN "|" alternatives ${functions})
string(REGEX MATCHALL "[ \t]U[ \t]+_*(${alternatives})[fl]?(_finite)?(@[^ \t\n]*)?\n" calls "${undefined}\n")
list(TRANSFORM calls REPLACE "^[ \t]U[ \t]+" "")
list(TRANSFORM calls STRIP)
list(REMOVE_DUPLICATES calls)

if(EXPECT_CALLS)
    if(NOT calls)
        message(FATAL_ERROR "the check found no call into the maths library in ${LIBRARY}, "
            "which was compiled to contain one: it would not notice such a call in the library")
    endif()
    message(STATUS "the check bites: calls found: ${calls}")
    return()
endif()
if(calls)
    message(FATAL_ERROR "${LIBRARY} calls the C library's maths: ${calls}")
endif()
message(STATUS "no call into the C library's maths in ${LIBRARY}")
