// The programs' last step: their output is the point of a run, so a report
// lost to a full disk or a closed pipe is a failure, not a success.
#ifndef GEOMETRY_APP_STANDARD_OUTPUT_H
#define GEOMETRY_APP_STANDARD_OUTPUT_H

#include <cerrno>
#include <cstdio>
#include <cstring>

// Flushes standard output now, while the result can still change the exit
// status. Returns 0 when everything written reached it; otherwise writes
// "<program>: could not write <what> to standard output: <reason>" to
// standard error and returns 1.
inline int finishStandardOutput(const char* program, const char* what)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "%s: could not write %s to standard output: %s\n", program, what,
                     error != 0 ? std::strerror(error) : "write error");
        return 1;
    }
    return 0;
}

#endif  // GEOMETRY_APP_STANDARD_OUTPUT_H
