/// \file
/// Comparing, hashing and writing state: the tools of a program that must
/// compute the same bits on every machine and has to show that it did.
///
/// Everything here works on bit patterns and does no floating-point
/// arithmetic, so the caller's compiler flags cannot change a result.
///
/// **NaN.** The sign and payload of a NaN that arithmetic produces are the
/// CPU's: translating a point at infinity gives w = fff8000000000000 on x86-64
/// and 7ff8000000000000 on AArch64. Every tool here therefore treats all NaNs
/// alike: sameBits() takes any NaN for equal to any NaN, stableHash() hashes
/// every NaN as 7ff8000000000000, and operator<<() writes every NaN as "nan".
/// Zeros keep their sign in all three.
///
/// **The hash.** stableHash() is FNV-1a, 64 bits, over a sequence of doubles:
/// each double is taken as its IEEE binary64 bit pattern, a NaN replaced by
/// 0x7ff8000000000000, and the pattern's eight bytes are fed least
/// significant first (little-endian), whatever the byte order of the machine.
/// For each byte: hash = (hash XOR byte) * 0x100000001b3, modulo 2^64. The
/// hash of no doubles is the offset basis 0xcbf29ce484222325
/// (geometry::stableHashStart). The hash sees the doubles only, in this
/// order: a tuple's x, y, z, w; a matrix's m[0][0], m[0][1], ... m[3][3] (row
/// after row); a triangle's vertex0, vertex1, vertex2 (each as a tuple); an
/// array's elements first to last. Every function takes the hash so far as
/// its last argument and continues it, so `stableHash(b, stableHash(a))` is
/// the hash of a's doubles followed by b's. It detects differences; it is not
/// a cryptographic hash.
///
/// **The text.** operator<<() writes each double as the shortest decimal that
/// reads back (std::from_chars, strtod) to the same bits, exactly as
/// std::to_chars(first, last, value) writes it: plain or scientific notation,
/// whichever is shorter ("0.1", "-0", "1e+22", "1.2345678901234567e-300",
/// "5e-324"), "inf" and "-inf" for the infinities, and "nan" for every NaN. A
/// tuple is written "(x, y, z, w)", a matrix its rows in brackets,
/// "[[m00, m01, m02, m03], [m10, ...], [...], [...]]", and a triangle its
/// vertices, "[(x, y, z, w), (x, y, z, w), (x, y, z, w)]"; separators are a
/// comma and one space, with no line end. The stream's width, precision,
/// flags and locale play no part (the width is reset to 0, as by any
/// inserter): the text is the same on every platform.
#ifndef GEOMETRY_STATE_H
#define GEOMETRY_STATE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"

namespace geometry {

/// True when a and b have the same bit pattern, or are both NaN (of either
/// sign, with any payload). 0.0 and -0.0 differ.
bool sameBits(double a, double b);
/// sameBits() of x, y, z and w in turn; a Point and a Vector differ in w.
bool sameBits(const Tuple4& a, const Tuple4& b);
/// sameBits() of all sixteen elements.
bool sameBits(const Matrix4& a, const Matrix4& b);
/// sameBits() of vertex0, vertex1 and vertex2 with their counterparts: the
/// points' values, not their addresses.
bool sameBits(const Triangle& a, const Triangle& b);
/// sameBits() of w, x, y and z in turn.
bool sameBits(const Quaternion& a, const Quaternion& b);

/// The FNV-1a 64-bit offset basis: the hash of no doubles, where every chain
/// of stableHash() calls starts.
constexpr std::uint64_t stableHashStart = 0xcbf29ce484222325u;

/// hash continued by the eight bytes of value's bit pattern, least
/// significant first, a NaN taken as 0x7ff8000000000000. The file comment
/// gives the whole algorithm.
std::uint64_t stableHash(double value, std::uint64_t hash = stableHashStart);
/// hash continued by x, y, z, w.
std::uint64_t stableHash(const Tuple4& tuple, std::uint64_t hash = stableHashStart);
/// hash continued by the sixteen elements, row after row.
std::uint64_t stableHash(const Matrix4& matrix, std::uint64_t hash = stableHashStart);
/// hash continued by vertex0, vertex1, vertex2, each as a tuple.
std::uint64_t stableHash(const Triangle& triangle, std::uint64_t hash = stableHashStart);
/// hash continued by w, x, y, z, the order of the fields.
std::uint64_t stableHash(const Quaternion& quaternion, std::uint64_t hash = stableHashStart);

/// hash continued by values[0] to values[count - 1]. A count of 0 returns
/// hash (then the pointer may be null).
std::uint64_t stableHash(const double* values, std::size_t count, std::uint64_t hash = stableHashStart);
/// hash continued by each tuple in turn, as stableHash() of one tuple.
std::uint64_t stableHash(const Tuple4* tuples, std::size_t count, std::uint64_t hash = stableHashStart);
/// As for an array of tuples, for an array of points.
std::uint64_t stableHash(const Point* points, std::size_t count, std::uint64_t hash = stableHashStart);
/// As for an array of tuples, for an array of vectors.
std::uint64_t stableHash(const Vector* vectors, std::size_t count, std::uint64_t hash = stableHashStart);
/// hash continued by each matrix in turn.
std::uint64_t stableHash(const Matrix4* matrices, std::size_t count, std::uint64_t hash = stableHashStart);
/// hash continued by each triangle in turn.
std::uint64_t stableHash(const Triangle* triangles, std::size_t count, std::uint64_t hash = stableHashStart);
/// hash continued by each quaternion in turn, as stableHash() of one
/// quaternion (w, x, y, z).
std::uint64_t stableHash(const Quaternion* quaternions, std::size_t count, std::uint64_t hash = stableHashStart);

/// hash continued by the elements of a std::vector of doubles, tuples,
/// points, vectors, matrices, triangles or quaternions, first to last: the same as
/// stableHash(items.data(), items.size(), hash).
template <class Item, class Allocator>
std::uint64_t stableHash(const std::vector<Item, Allocator>& items, std::uint64_t hash = stableHashStart)
{
    return stableHash(items.data(), items.size(), hash);
}

/// As for a std::vector, for a std::array.
template <class Item, std::size_t count>
std::uint64_t stableHash(const std::array<Item, count>& items, std::uint64_t hash = stableHashStart)
{
    return stableHash(items.data(), count, hash);
}

/// Writes "(x, y, z, w)", each double the shortest text that reads back to
/// its bits (see the file comment). Points and vectors are written so too.
std::ostream& operator<<(std::ostream& out, const Tuple4& tuple);
/// Writes "[[m00, m01, m02, m03], [m10, m11, m12, m13], [...], [...]]".
std::ostream& operator<<(std::ostream& out, const Matrix4& matrix);
/// Writes "[(x, y, z, w), (x, y, z, w), (x, y, z, w)]", vertex0 first.
std::ostream& operator<<(std::ostream& out, const Triangle& triangle);
/// Writes "(w, x, y, z)", the order of the fields.
std::ostream& operator<<(std::ostream& out, const Quaternion& quaternion);

}  // namespace geometry

#endif  // GEOMETRY_STATE_H
