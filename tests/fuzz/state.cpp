// The state tools: operator<< text read back with std::from_chars gives
// sameBits values, in the documented layout, each double the shortest form
// (std::to_chars's, "nan" for every NaN); sameBits(a, b) implies
// stableHash(a) == stableHash(b), for every NaN in place of any other; and
// sameBits of doubles is equality of bit patterns but for NaNs, which all
// match. For doubles, tuples, matrices, triangles, quaternions and arrays.
//
// Input: the doubles of a matrix, a tuple, a quaternion and a triangle's
// points, in that order, going round the input as needed.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/state.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"
#include "harness.h"

using fuzzsupport::describe;
using geometry::Matrix4;
using geometry::Point;
using geometry::Quaternion;
using geometry::Triangle;
using geometry::Tuple4;

namespace {

// The shortest text of a double, as the library promises to write it.
std::string shortest(double value)
{
    if (std::isnan(value)) {
        return "nan";
    }
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Reads text laid out as layout, where each '#' is a double and every other
// character must be there as it is; fails on any difference, on a double
// that does not read back to the bits written, and on one that is not in
// its shortest form.
void expectReadsBack(const std::string& text, const std::string& layout, const std::vector<double>& written,
                     const char* what)
{
    const char* p = text.data();
    const char* end = p + text.size();
    std::size_t next = 0;
    for (const char expected : layout) {
        if (expected != '#') {
            if (p == end || *p != expected) {
                fuzzsupport::fail(fuzzsupport::join(what, " written as \"", text, "\", not in the layout ", layout));
            }
            ++p;
            continue;
        }
        double value = 0.0;
        const std::from_chars_result read = std::from_chars(p, end, value);
        if (read.ec != std::errc() || next >= written.size()) {
            fuzzsupport::fail(fuzzsupport::join(what, " written as \"", text, "\" does not read back"));
        }
        const std::string number(p, read.ptr);
        if (!fuzzsupport::sameBits(value, written[next])) {
            fuzzsupport::fail(fuzzsupport::join(what, " written as \"", text, "\": ", number, " reads back as ",
                                                describe(value), ", not ", describe(written[next])));
        }
        if (number != shortest(written[next])) {
            fuzzsupport::fail(fuzzsupport::join(what, " written as \"", text, "\": ", number, " for ",
                                                describe(written[next]), ", whose shortest form is ",
                                                shortest(written[next])));
        }
        p = read.ptr;
        ++next;
    }
    if (p != end || next != written.size()) {
        fuzzsupport::fail(fuzzsupport::join(what, " written as \"", text, "\", more than the layout ", layout));
    }
}

template <class T>
std::string textOf(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::vector<double> valuesOf(const Tuple4& t)
{
    return {t.x, t.y, t.z, t.w};
}

std::vector<double> valuesOf(const Quaternion& q)
{
    return {q.w, q.x, q.y, q.z};
}

std::vector<double> valuesOf(const Matrix4& m)
{
    // Sized at once: growing it row by row draws a false stringop-overflow
    // warning from g++ 12 at -O3.
    std::vector<double> values(16);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            values[4 * r + c] = m.m[r][c];
        }
    }
    return values;
}

// value with its NaN replaced by another NaN, of the sign and payload that
// other's bits give: the same value to sameBits.
double otherNaN(double value, double other)
{
    if (!std::isnan(value)) {
        return value;
    }
    std::uint64_t bits = fuzzsupport::bitsOf(other) | 0x7ff0000000000000u;
    if ((bits & 0x000fffffffffffffu) == 0) {
        bits |= 0x0000000000000001u;
    }
    return fuzzsupport::fromBits(bits);
}

void expectSameHash(std::uint64_t a, std::uint64_t b, const char* what)
{
    if (a != b) {
        fuzzsupport::fail(std::string("sameBits values hash differently: ") + what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Input input(data, size);
    std::vector<double> d(36);
    for (double& value : d) {
        value = input.next();
    }
    // The same doubles with every NaN another NaN.
    std::vector<double> e(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        e[i] = otherNaN(d[i], d[(i + 7) % d.size()]);
    }

    // Doubles: sameBits against the bit patterns, and the hash.
    for (std::size_t i = 0; i < d.size(); ++i) {
        const double a = d[i];
        for (const double b : {d[(i + 1) % d.size()], e[i], -a}) {
            if (geometry::sameBits(a, b) != fuzzsupport::sameBits(a, b)) {
                fuzzsupport::fail("sameBits(" + describe(a) + ", " + describe(b) + ")");
            }
            if (geometry::sameBits(a, b)) {
                expectSameHash(geometry::stableHash(a), geometry::stableHash(b), "doubles");
            }
        }
    }

    Matrix4 m;
    Matrix4 mOther;
    for (int i = 0; i < 16; ++i) {
        m.m[i / 4][i % 4] = d[i];
        mOther.m[i / 4][i % 4] = e[i];
    }
    const Tuple4 t(d[16], d[17], d[18], d[19]);
    const Tuple4 tOther(e[16], e[17], e[18], e[19]);
    const Quaternion q(d[20], d[21], d[22], d[23]);
    const Quaternion qOther(e[20], e[21], e[22], e[23]);
    Point points[3];
    Point pointsOther[3];
    for (int k = 0; k < 3; ++k) {
        points[k] = Point(d[24 + 4 * k], d[25 + 4 * k], d[26 + 4 * k]);
        points[k].w = d[27 + 4 * k];
        pointsOther[k] = Point(e[24 + 4 * k], e[25 + 4 * k], e[26 + 4 * k]);
        pointsOther[k].w = e[27 + 4 * k];
    }
    const Triangle triangle(points[0], points[1], points[2]);
    const Triangle triangleOther(pointsOther[0], pointsOther[1], pointsOther[2]);

    // The text.
    const std::string tuple = "(#, #, #, #)";
    expectReadsBack(textOf(t), tuple, valuesOf(t), "a tuple");
    expectReadsBack(textOf(points[0]), tuple, valuesOf(points[0]), "a point");
    expectReadsBack(textOf(q), tuple, valuesOf(q), "a quaternion");
    expectReadsBack(textOf(m), "[[#, #, #, #], [#, #, #, #], [#, #, #, #], [#, #, #, #]]", valuesOf(m), "a matrix");
    std::vector<double> vertices;
    for (const Point& p : points) {
        const std::vector<double> values = valuesOf(p);
        vertices.insert(vertices.end(), values.begin(), values.end());
    }
    expectReadsBack(textOf(triangle), "[(#, #, #, #), (#, #, #, #), (#, #, #, #)]", vertices, "a triangle");

    // sameBits of the compound values, and their hashes.
    if (!geometry::sameBits(t, tOther) || !geometry::sameBits(m, mOther) || !geometry::sameBits(q, qOther) ||
        !geometry::sameBits(triangle, triangleOther)) {
        fuzzsupport::fail("sameBits of values that differ only in their NaNs");
    }
    expectSameHash(geometry::stableHash(t), geometry::stableHash(tOther), "tuples");
    expectSameHash(geometry::stableHash(m), geometry::stableHash(mOther), "matrices");
    expectSameHash(geometry::stableHash(q), geometry::stableHash(qOther), "quaternions");
    expectSameHash(geometry::stableHash(triangle), geometry::stableHash(triangleOther), "triangles");
    expectSameHash(geometry::stableHash(d), geometry::stableHash(e), "vectors of doubles");
    expectSameHash(geometry::stableHash(points, 3), geometry::stableHash(pointsOther, 3), "arrays of points");

    // Each compound hash is its doubles' hash, in the documented order, and
    // each array's is its elements' in turn.
    expectSameHash(geometry::stableHash(t), geometry::stableHash(valuesOf(t)), "a tuple and its doubles");
    expectSameHash(geometry::stableHash(q), geometry::stableHash(valuesOf(q)), "a quaternion and its doubles");
    expectSameHash(geometry::stableHash(m), geometry::stableHash(valuesOf(m)), "a matrix and its doubles");
    expectSameHash(geometry::stableHash(triangle), geometry::stableHash(vertices), "a triangle and its doubles");
    std::uint64_t chained = geometry::stableHashStart;
    for (const Point& p : points) {
        chained = geometry::stableHash(p, chained);
    }
    expectSameHash(geometry::stableHash(points, 3), chained, "an array of points and its elements");
    const Quaternion quaternions[2] = {q, qOther};
    expectSameHash(geometry::stableHash(quaternions, 2), geometry::stableHash(qOther, geometry::stableHash(q)),
                   "an array of quaternions and its elements");
    return 0;
}
