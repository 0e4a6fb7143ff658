/*
 * Compares, hashes and prints the geometry types by the bit patterns of their doubles rather than
 * by numeric equality. Comparison and hashing share one rule: NaNs count as one value, while 0.0
 * and -0.0 stay distinct, so objects that sameBits accepts also hash alike from the same starting
 * hash. Each stableHash takes a running hash and returns the next, so calls chain and their order
 * matters. Printing goes through writeDouble, which gives NaN a single spelling.
 */
#include "geometry/state.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <system_error>

#include "geometry/detail/bits.h"
#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"

namespace geometry {

namespace {

using detail::canonicalNaNBits;
using detail::infinityBits;
using detail::signBit;
constexpr std::uint64_t fnvPrime = 0x100000001b3u;

// A NaN is all ones in the exponent and anything but zero in the fraction:
// above infinity once the sign is cleared. Decided on the bits, so that no
// flag can make a NaN compare as a number.
bool isNaN(std::uint64_t bits)
{
    // Clearing the sign maps negative infinity onto infinityBits itself, and the strict comparison
    // then keeps both infinities out.
    return (bits & ~signBit) > infinityBits;
}

// One FNV-1a step per byte: xor the byte in, then multiply modulo 2^64. For 1.0, whose bits are
// 0x3ff0000000000000, six zero bytes go in first, then 0xf0, then 0x3f; the zero bytes still
// multiply the hash, so a byte's position counts.
std::uint64_t hashBits(std::uint64_t bits, std::uint64_t hash)
{
    if (isNaN(bits)) {
        // Without this, two NaNs with different signs or payloads would pass sameBits yet feed
        // different bytes to the hash.
        bits = canonicalNaNBits;
    }
    // The bytes of the integer, least significant first: the same on a
    // big-endian machine as on a little-endian one.
    for (int shift = 0; shift < 64; shift += 8) {
        hash ^= (bits >> shift) & 0xffu;
        hash *= fnvPrime;
    }
    return hash;
}

std::uint64_t hashDouble(double value, std::uint64_t hash)
{
    return hashBits(detail::bitsOf(value), hash);
}

std::uint64_t hashTuple(const Tuple4& tuple, std::uint64_t hash)
{
    hash = hashDouble(tuple.x, hash);
    hash = hashDouble(tuple.y, hash);
    hash = hashDouble(tuple.z, hash);
    return hashDouble(tuple.w, hash);
}

// Folds the items in by index, choosing the stableHash overload from the item type. The count
// itself is not mixed in: an empty array returns hash unchanged, and an array of one hashes like
// its single item.
template <class Item>
std::uint64_t hashArray(const Item* items, std::size_t count, std::uint64_t hash)
{
    for (std::size_t i = 0; i < count; ++i) {
        hash = stableHash(items[i], hash);
    }
    return hash;
}

// Room for the longest shortest form of a double,
// "-2.2250738585072014e-308" (24 characters).
constexpr std::size_t numberRoom = 32;

// Writes the shortest decimal text that reads back as the same double, independent of locale and
// stream precision: 0.1 gives 0.1, 1.0 gives 1 and -0.0 gives -0.
void writeDouble(std::ostream& out, double value)
{
    if (isNaN(detail::bitsOf(value))) {
        // Handled before to_chars, whose text for a NaN can carry a sign or differ between
        // libraries.
        out.write("nan", 3);
        return;
    }
    char text[numberRoom];
    const std::to_chars_result written = std::to_chars(text, text + numberRoom, value);
    // to_chars cannot fail with this much room; write nothing rather than
    // garbage if it ever did.
    if (written.ec == std::errc()) {
        // to_chars adds no terminating zero, so the length comes from the end pointer.
        out.write(text, written.ptr - text);
    }
}

void writeFour(std::ostream& out, char open, double a, double b, double c, double d, char close)
{
    out.put(open);
    writeDouble(out, a);
    out.write(", ", 2);
    writeDouble(out, b);
    out.write(", ", 2);
    writeDouble(out, c);
    out.write(", ", 2);
    writeDouble(out, d);
    out.put(close);
}

void writeTuple(std::ostream& out, const Tuple4& tuple)
{
    writeFour(out, '(', tuple.x, tuple.y, tuple.z, tuple.w, ')');
}

}  // namespace

bool sameBits(double a, double b)
{
    const std::uint64_t aBits = detail::bitsOf(a);
    const std::uint64_t bBits = detail::bitsOf(b);
    // Equal bits settle ordinary values and infinities; the second test is needed for NaNs whose
    // payloads or signs differ.
    return aBits == bBits || (isNaN(aBits) && isNaN(bBits));
}

bool sameBits(const Tuple4& a, const Tuple4& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

bool sameBits(const Matrix4& a, const Matrix4& b)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!sameBits(a.m[r][c], b.m[r][c])) {
                return false;
            }
        }
    }
    return true;
}

bool sameBits(const Triangle& a, const Triangle& b)
{
    // Corners are compared position by position, so the same three points listed in another order
    // do not match. Both triangles must still hold their vertices; a moved-from triangle has null
    // pointers.
    return sameBits(*a.vertex0, *b.vertex0) && sameBits(*a.vertex1, *b.vertex1) && sameBits(*a.vertex2, *b.vertex2);
}

std::uint64_t stableHash(double value, std::uint64_t hash)
{
    return hashDouble(value, hash);
}

std::uint64_t stableHash(const Tuple4& tuple, std::uint64_t hash)
{
    return hashTuple(tuple, hash);
}

std::uint64_t stableHash(const Matrix4& matrix, std::uint64_t hash)
{
    // Row by row; another traversal order would change the resulting hash values.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            hash = hashDouble(matrix.m[r][c], hash);
        }
    }
    return hash;
}

std::uint64_t stableHash(const Triangle& triangle, std::uint64_t hash)
{
    hash = hashTuple(*triangle.vertex0, hash);
    hash = hashTuple(*triangle.vertex1, hash);
    return hashTuple(*triangle.vertex2, hash);
}

std::uint64_t stableHash(const double* values, std::size_t count, std::uint64_t hash)
{
    return hashArray(values, count, hash);
}

std::uint64_t stableHash(const Tuple4* tuples, std::size_t count, std::uint64_t hash)
{
    return hashArray(tuples, count, hash);
}

std::uint64_t stableHash(const Point* points, std::size_t count, std::uint64_t hash)
{
    return hashArray(points, count, hash);
}

std::uint64_t stableHash(const Vector* vectors, std::size_t count, std::uint64_t hash)
{
    return hashArray(vectors, count, hash);
}

std::uint64_t stableHash(const Matrix4* matrices, std::size_t count, std::uint64_t hash)
{
    return hashArray(matrices, count, hash);
}

std::uint64_t stableHash(const Triangle* triangles, std::size_t count, std::uint64_t hash)
{
    return hashArray(triangles, count, hash);
}

// The stream's formatting state plays no part; the width is reset to 0, as
// every inserter of the standard library does.

bool sameBits(const Quaternion& a, const Quaternion& b)
{
    return sameBits(a.w, b.w) && sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

std::uint64_t stableHash(const Quaternion& quaternion, std::uint64_t hash)
{
    // w goes in first here, whereas hashTuple takes it last.
    hash = hashDouble(quaternion.w, hash);
    hash = hashDouble(quaternion.x, hash);
    hash = hashDouble(quaternion.y, hash);
    return hashDouble(quaternion.z, hash);
}

std::uint64_t stableHash(const Quaternion* quaternions, std::size_t count, std::uint64_t hash)
{
    return hashArray(quaternions, count, hash);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& quaternion)
{
    // put and write neither use nor clear the width, so a preceding setw would otherwise carry
    // over to the next formatted output.
    out.width(0);
    writeFour(out, '(', quaternion.w, quaternion.x, quaternion.y, quaternion.z, ')');
    return out;
}

std::ostream& operator<<(std::ostream& out, const Tuple4& tuple)
{
    out.width(0);
    writeTuple(out, tuple);
    return out;
}

// Prints nested rows on one line; an identity matrix starts [[1, 0, 0, 0], [0, 1, 0, 0].
std::ostream& operator<<(std::ostream& out, const Matrix4& matrix)
{
    out.width(0);
    out.put('[');
    for (int r = 0; r < 4; ++r) {
        if (r > 0) {
            out.write(", ", 2);
        }
        writeFour(out, '[', matrix.m[r][0], matrix.m[r][1], matrix.m[r][2], matrix.m[r][3], ']');
    }
    out.put(']');
    return out;
}

std::ostream& operator<<(std::ostream& out, const Triangle& triangle)
{
    out.width(0);
    out.put('[');
    writeTuple(out, *triangle.vertex0);
    out.write(", ", 2);
    writeTuple(out, *triangle.vertex1);
    out.write(", ", 2);
    writeTuple(out, *triangle.vertex2);
    out.put(']');
    return out;
}

}  // namespace geometry
