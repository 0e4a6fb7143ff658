/*
 * Decodes fuzzer bytes into doubles and compares results bit for bit. Constructing an Input
 * records its buffer, uncopied, in state that fail() reads to print the input before aborting. The
 * buffer must therefore outlive the checks made on it.
 */
#include "harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzsupport {

namespace {

const std::uint8_t* lastData = nullptr;
std::size_t lastSize = 0;

}  // namespace

Input::Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size)
{
    lastData = data;
    lastSize = size;
}

double Input::at(std::size_t i) const
{
    // Without this, the modulo below would divide by zero.
    if (count() == 0) {
        return 0.0;
    }
    const std::uint8_t* p = data_ + 8 * (i % count());
    std::uint64_t bits = 0;
    // The last byte ends up on top: six 00 bytes, then f0 3f, give 0x3ff0000000000000, which is
    // 1.0.
    for (int k = 7; k >= 0; --k) {
        bits = bits << 8 | p[k];
    }
    return fromBits(bits);
}

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool sameBits(double a, double b)
{
    // Unlike ==, this tells +0.0 from -0.0 and lets NaN match NaN.
    return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b);
}

std::string describe(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (0x%016llx)", value, static_cast<unsigned long long>(bitsOf(value)));
    return text;
}

void fail(const std::string& what)
{
    std::fprintf(stderr, "disagreement: %s\ninput, %zu bytes:", what.c_str(), lastSize);
    for (std::size_t i = 0; i < lastSize; ++i) {
        std::fprintf(stderr, "%s%02x", i % 32 == 0 ? "\n  " : "", lastData[i]);
    }
    std::fprintf(stderr, "\nas doubles:\n");
    // Re-records the same pointer and size, so the saved state is unchanged.
    const Input doubles(lastData, lastSize);
    for (std::size_t i = 0; i < doubles.count(); ++i) {
        std::fprintf(stderr, "  [%zu] %s\n", i, describe(doubles.at(i)).c_str());
    }
    std::fflush(stderr);
    std::abort();
}

void expectSame(double actual, double expected, const std::string& what)
{
    if (!sameBits(actual, expected)) {
        fail(what + ": " + describe(actual) + " where " + describe(expected) + " was expected");
    }
}

}  // namespace fuzzsupport
