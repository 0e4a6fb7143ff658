// Linked into a test build of a whole program: makes standard output
// unbuffered before main runs, so that every write reaches the file at once
// (and fails at once on a full device, with nothing left for the last flush).
#include <cstdio>

namespace {

struct UnbufferedStdout {
    UnbufferedStdout()
    {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
};

const UnbufferedStdout unbuffered;

}  // namespace
