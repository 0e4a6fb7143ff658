// What the fuzzing harnesses share: the input read as doubles, and the
// report of a disagreement.
//
// Each harness defines LLVMFuzzerTestOneInput. Built with clang's
// -fsanitize=fuzzer, libFuzzer calls it with inputs of its own; built as an
// ordinary program, replay_main.cpp calls it once for each file it is given
// (the committed corpus, in the test suite). Either way a disagreement prints
// what disagreed and the whole input, then aborts.
#ifndef GEOMETRY_TESTS_FUZZ_HARNESS_H
#define GEOMETRY_TESTS_FUZZ_HARNESS_H

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzzsupport {

// The input as doubles: each eight bytes, least significant first, are one
// double's bit pattern, the same on a machine of either byte order, so that
// NaNs with payloads, subnormals, infinities and signed zeros all come as
// they are. A harness that needs more doubles than the input holds goes
// round again from the first; an input shorter than eight bytes gives +0.0.
// The last input made is the one a failure prints.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size);
    // The number of whole doubles in the input.
    std::size_t count() const
    {
        return size_ / 8;
    }
    // The i-th double, modulo count().
    double at(std::size_t i) const;
    // The next double, from the first on.
    double next()
    {
        return at(position_++);
    }
    // The input's first byte, or 0: for choices that are not values.
    unsigned firstByte() const
    {
        return size_ > 0 ? data_[0] : 0;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// a and b have the same bit pattern, or both are NaN (a NaN's sign and
// payload are the CPU's).
bool sameBits(double a, double b);

std::uint64_t bitsOf(double value);
double fromBits(std::uint64_t bits);

// "%a (0x...)": the value and its bit pattern.
std::string describe(double value);

// The parts one after the other, as one string.
template <class... Parts>
std::string join(const Parts&... parts)
{
    std::string text;
    ((text += parts), ...);
    return text;
}

// Prints "disagreement: " and what, then the input in hex and as doubles,
// and aborts.
[[noreturn]] void fail(const std::string& what);

// Fails with what, the expected and the actual value, unless they have the
// same bits.
void expectSame(double actual, double expected, const std::string& what);

}  // namespace fuzzsupport

#endif  // GEOMETRY_TESTS_FUZZ_HARNESS_H
