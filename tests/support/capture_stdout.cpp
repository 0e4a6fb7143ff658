#include "capture_stdout.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

StdoutCapture::StdoutCapture() : savedFd_(-1), captureFd_(-1)
{
    std::fflush(stdout);
    // Under wine, tmpfile() now and then fails while other test programs
    // make theirs at the same moment; a few more tries get a file.
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 10 && file == nullptr; ++attempt) {
        file = std::tmpfile();
    }
    if (file == nullptr) {
        throw std::runtime_error("cannot create a temporary file");
    }
    captureFd_ = dup(fileno(file));
    std::fclose(file);
    savedFd_ = dup(STDOUT_FILENO);
    if (captureFd_ < 0 || savedFd_ < 0 || dup2(captureFd_, STDOUT_FILENO) < 0) {
        throw std::runtime_error("cannot redirect standard output");
    }
}

StdoutCapture::~StdoutCapture()
{
    if (savedFd_ >= 0) {
        finish();
    }
}

std::string StdoutCapture::finish()
{
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    savedFd_ = -1;

    std::string text;
    char buffer[4096];
    lseek(captureFd_, 0, SEEK_SET);
    for (ssize_t n; (n = read(captureFd_, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(captureFd_);
    captureFd_ = -1;
    return text;
}

}  // namespace testsupport
