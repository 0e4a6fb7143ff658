// Runs a piece of code with standard output sent to a temporary file and
// returns what it wrote, byte for byte.
#ifndef GEOMETRY_TESTS_CAPTURE_STDOUT_H
#define GEOMETRY_TESTS_CAPTURE_STDOUT_H

#include <string>
#include <utility>

namespace testsupport {

class StdoutCapture {
public:
    StdoutCapture();  // starts capturing
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Stops capturing and returns everything written meanwhile.
    std::string finish();

private:
    int savedFd_;
    int captureFd_;
};

template <class Code>
std::string captureStdout(Code&& code)
{
    StdoutCapture capture;
    std::forward<Code>(code)();
    return capture.finish();
}

}  // namespace testsupport

#endif  // GEOMETRY_TESTS_CAPTURE_STDOUT_H
