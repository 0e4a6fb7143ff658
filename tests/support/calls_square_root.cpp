// Calls the C library's sqrt, which check_no_math_calls.cmake must find
// (the test that shows that the check bites). Compiled without the
// library's options: with errno to set, every compiler keeps the call.
#include <cmath>

double callsSquareRoot(double v)
{
    return std::sqrt(v);
}
