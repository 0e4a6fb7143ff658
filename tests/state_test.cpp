/*
 * Pins down three operations on geometry values: bitwise comparison with sameBits, hashing with
 * stableHash, and writing to a stream. One rule joins them: +0 and -0 stay distinct, while NaNs of
 * whatever sign or payload count as one value, with one hash and the text nan. Special doubles are
 * built from bit patterns and shared by the tests as constants. Hashes are checked against fixed
 * answers and then against chains, where each result is the start value of the next call. Text is
 * checked against literals, and by parsing random tuples back and comparing them with sameBits.
 */
#include "geometry/state.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/quaternion.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"
#include "support/matrix_elements.h"

using geometry::Matrix4;
using geometry::Point;
using geometry::sameBits;
using geometry::stableHash;
using geometry::Triangle;
using geometry::Tuple4;
using geometry::Vector;

namespace {

// Every special double is made from its bit pattern, so that no compiler
// flag can change it.
double fromBits(std::uint64_t bits)
{
    double value;
    // Copying the bytes is the defined way to reinterpret an object; reading the integer through a
    // double pointer would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The inverse of fromBits. Failure messages print this pattern because decimal text hides a NaN's
// sign and payload.
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

const double positiveZero = fromBits(0x0000000000000000);
// Only the sign bit is set. This value equals positiveZero under ==, so it shows whether a
// comparison looks at bits or at values.
const double negativeZero = fromBits(0x8000000000000000);
const double quietNaN = fromBits(0x7ff8000000000000);     // AArch64's default NaN
const double negativeNaN = fromBits(0xfff8000000000000);  // x86-64's default NaN
const double payloadNaN = fromBits(0x7ff0000000000001);   // signalling, smallest payload
// The top fraction bit is clear here as in payloadNaN, so this NaN is signalling too, but with the
// sign set and another payload.
const double negativePayloadNaN = fromBits(0xfff4000000000abc);
const double infinity = fromBits(0x7ff0000000000000);
const double negativeInfinity = fromBits(0xfff0000000000000);
const double smallestSubnormal = fromBits(0x0000000000000001);
const double one = fromBits(0x3ff0000000000000);
// The next double above 1, which is 1 + 2^-52; its shortest text that reads back exactly is
// 1.0000000000000002.
const double oneAndAnUlp = fromBits(0x3ff0000000000001);

// Uses a new stream for each call, so the result depends on the value's inserter and default
// formatting, not on anything written before.
template <class Value>
std::string textOf(const Value& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

struct DoublePair {
    const char* what;
    double a;
    double b;
    bool same;
};

TEST(SameBits, DoublesCompareByPatternAndAnyNaNMatchesAnyNaN)
{
    // The mixed zeros and the NaN, -NaN pair appear in both orders, so special treatment of just
    // one argument would show. NaN and infinity share an all-ones exponent and differ only in the
    // fraction, so the rows pairing them catch a NaN check that looks at the exponent alone.
    const DoublePair cases[] = {
        {"+0, +0", positiveZero, positiveZero, true},
        {"+0, -0", positiveZero, negativeZero, false},
        {"-0, +0", negativeZero, positiveZero, false},
        {"1, 1 + ulp", one, oneAndAnUlp, false},
        {"subnormal, itself", smallestSubnormal, smallestSubnormal, true},
        {"subnormal, +0", smallestSubnormal, positiveZero, false},
        {"inf, inf", infinity, infinity, true},
        {"inf, -inf", infinity, negativeInfinity, false},
        {"NaN, -NaN", quietNaN, negativeNaN, true},
        {"-NaN, NaN", negativeNaN, quietNaN, true},
        {"NaN, payload NaN", quietNaN, payloadNaN, true},
        {"-NaN, negative payload NaN", negativeNaN, negativePayloadNaN, true},
        {"NaN, inf", quietNaN, infinity, false},
        {"inf, payload NaN", infinity, payloadNaN, false},
        {"-NaN, -inf", negativeNaN, negativeInfinity, false},
        {"NaN, 0", quietNaN, positiveZero, false},
        {"-0, -NaN", negativeZero, negativeNaN, false},
    };
    for (const DoublePair& c : cases) {
        EXPECT_EQ(sameBits(c.a, c.b), c.same) << c.what;
    }
}

// Each component in turn holds the difference: a comparison that skipped
// one would pass here for that component.
TEST(SameBits, TuplesCompareEveryComponent)
{
    // No component is zero or NaN, so replacing any one of them with such a value makes a real
    // difference from base.
    const Tuple4 base(1.5, -2.0, 3.0, 1.0);
    EXPECT_TRUE(sameBits(base, base));
    for (int component = 0; component < 4; ++component) {
        SCOPED_TRACE(component);
        Tuple4 zeroes = base;
        Tuple4 negativeZeroes = base;
        Tuple4 nans = base;
        Tuple4 otherNaNs = base;
        // The fields have names, not indices; these arrays of pointers let the loop change one
        // component at a time in each copy.
        double* z[] = {&zeroes.x, &zeroes.y, &zeroes.z, &zeroes.w};
        double* nz[] = {&negativeZeroes.x, &negativeZeroes.y, &negativeZeroes.z, &negativeZeroes.w};
        double* n[] = {&nans.x, &nans.y, &nans.z, &nans.w};
        double* on[] = {&otherNaNs.x, &otherNaNs.y, &otherNaNs.z, &otherNaNs.w};
        *z[component] = positiveZero;
        *nz[component] = negativeZero;
        *n[component] = quietNaN;
        *on[component] = negativePayloadNaN;
        // The two tuples differ only in the sign of one zero, which == on doubles would miss.
        EXPECT_FALSE(sameBits(zeroes, negativeZeroes));
        EXPECT_FALSE(sameBits(base, zeroes));
        EXPECT_TRUE(sameBits(nans, otherNaNs));
        EXPECT_FALSE(sameBits(nans, base));
    }
    EXPECT_FALSE(sameBits(Point(0, 0, 0), Vector(0, 0, 0)));  // w differs
}

TEST(SameBits, MatricesCompareEveryElement)
{
    const Matrix4 identity;
    EXPECT_TRUE(sameBits(identity, Matrix4()));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "m[" << r << "][" << c << "]");
            Matrix4 negated = identity;
            // Changes just the sign bit of one element: 1 becomes -1 on the diagonal and 0 becomes
            // -0 elsewhere. The twelve off-diagonal cases would pass as equal under ==.
            negated.m[r][c] = r == c ? -1.0 : negativeZero;
            EXPECT_FALSE(sameBits(identity, negated));
            Matrix4 nans = identity;
            Matrix4 otherNaNs = identity;
            nans.m[r][c] = negativeNaN;
            otherNaNs.m[r][c] = payloadNaN;
            EXPECT_TRUE(sameBits(nans, otherNaNs));
        }
    }
}

TEST(SameBits, TrianglesCompareTheirVerticesValues)
{
    const Triangle a(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2));
    const Triangle same(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2));  // other vertex objects
    EXPECT_TRUE(sameBits(a, same));
    // Each of these three checks alters a different vertex, so leaving out any vertex makes one
    // fail. The first differs only in the sign of a zero.
    EXPECT_FALSE(sameBits(a, Triangle(Point(negativeZero, 0, 0), Point(1, 2, 4), Point(-1, -1, 2))));
    EXPECT_FALSE(sameBits(a, Triangle(Point(0, 0, 0), Point(1, 2, 4.5), Point(-1, -1, 2))));
    EXPECT_FALSE(sameBits(a, Triangle(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2.5))));
    EXPECT_TRUE(sameBits(Triangle(Point(quietNaN, 0, 0), Point(), Point()),
                         Triangle(Point(negativePayloadNaN, 0, 0), Point(), Point())));
}

// Known answers, computed apart from this code: FNV-1a 64 over the
// little-endian bytes of each pattern, with every NaN as 0x7ff8000000000000.
// A few lines of Python give them:
//   h = 0xcbf29ce484222325
//   for b in struct.pack('<Q', bits): h = ((h ^ b) * 0x100000001b3) % 2**64
struct KnownHash {
    const char* what;
    std::uint64_t bits;
    // Expected result of hashing the double with this pattern from the default start value.
    std::uint64_t hash;
};

TEST(StableHash, KnownAnswersForDoubles)
{
    // +0 and -0 differ only in the sign bit, which lies in the last byte hashed, so their hashes
    // part at the final step. The last four rows have different patterns but one hash, since a NaN
    // is replaced by a single pattern before its bytes are taken.
    const KnownHash cases[] = {
        {"+0", 0x0000000000000000, 0xa8c7f832281a39c5},
        {"-0", 0x8000000000000000, 0xa8c7783228196045},
        {"1", 0x3ff0000000000000, 0xaab1693229ba1db8},
        {"0.1", 0x3fb999999999999a, 0x4fa09cc0eec310c4},
        {"smallest subnormal", 0x0000000000000001, 0x89cd31291d2aefa4},
        {"-inf", 0xfff0000000000000, 0xaab1a93229ba8a78},
        {"NaN", 0x7ff8000000000000, 0xaa96293229a2e940},
        {"-NaN", 0xfff8000000000000, 0xaa96293229a2e940},
        {"payload NaN", 0x7ff0000000000001, 0xaa96293229a2e940},
        {"negative payload NaN", 0xfff4000000000abc, 0xaa96293229a2e940},
    };
    for (const KnownHash& c : cases) {
        EXPECT_EQ(stableHash(fromBits(c.bits)), c.hash) << c.what;
    }
    EXPECT_EQ(geometry::stableHashStart, 0xcbf29ce484222325u);
    // With a count of zero there is nothing to read, so a null pointer is accepted and the start
    // value comes back unchanged.
    EXPECT_EQ(stableHash(static_cast<const double*>(nullptr), 0), geometry::stableHashStart);
}

TEST(StableHash, KnownAnswersForTuplesMatricesAndTriangles)
{
    // Point supplies w = 1, so four doubles are hashed: 1, 2, 4, 1.
    EXPECT_EQ(stableHash(Point(1, 2, 4)), 0x1a38761c65e51435u);
    EXPECT_EQ(stableHash(Vector(negativeZero, 0.1, 1e22)), 0xcf82677b8917e5d9u);
    EXPECT_EQ(stableHash(Matrix4()), 0x78704a9e6b24e2e5u);
    // Not symmetric: a column-major walk gives another hash.
    const Matrix4 counting = testsupport::matrixOf({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    EXPECT_EQ(stableHash(counting), 0xa7e1e545bb984e00u);
    EXPECT_EQ(stableHash(Triangle(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2))), 0xcb2ddc62c532d2d5u);
}

// A chain of calls, an array, a std::vector and a std::array of the same
// doubles in the same order give one hash.
TEST(StableHash, ContinuesTheHashItIsGiven)
{
    // The inner hash is the start value of the outer one, so 0.1 comes first in the sequence,
    // followed by the point's four components.
    EXPECT_EQ(stableHash(Point(1, 2, 4), stableHash(0.1)), 0xd0efc20d27fbfab4u);

    const Point points[] = {Point(1, 2, 4), Point(-0.5, negativeZero, 3), Point(7, 8, 9)};
    // The reference for the checks below: 2.5 first, then the points in order, each starting from
    // the hash so far.
    std::uint64_t chained = stableHash(2.5);
    for (const Point& p : points) {
        chained = stableHash(p, chained);
    }
    EXPECT_EQ(stableHash(points, 3, stableHash(2.5)), chained);
    const std::vector<Point> asVector(points, points + 3);
    EXPECT_EQ(stableHash(asVector, stableHash(2.5)), chained);
    // Holds Tuple4 where the vector holds Point: the hash depends on the doubles alone, not on the
    // element type or the container, and no length is mixed in.
    const std::array<Tuple4, 3> asArray = {points[0], points[1], points[2]};
    EXPECT_EQ(stableHash(asArray, stableHash(2.5)), chained);
    // The same sequence written flat: 2.5, then x, y, z and w of each point, which makes 1 + 3 * 4
    // = 13 doubles. The 1 that ends each group of four is Point's w.
    const double doubles[] = {2.5, 1, 2, 4, 1, -0.5, negativeZero, 3, 1, 7, 8, 9, 1};
    EXPECT_EQ(stableHash(doubles, 13), chained);

    const Matrix4 matrices[] = {Matrix4(),
                                testsupport::matrixOf({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {0, 0, 0, 1}})};
    EXPECT_EQ(stableHash(std::vector<Matrix4>(matrices, matrices + 2)),
              stableHash(matrices[1], stableHash(matrices[0])));

    const std::vector<Triangle> triangles = {Triangle(), Triangle(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2))};
    EXPECT_EQ(stableHash(triangles), stableHash(triangles[1], stableHash(triangles[0])));

    // The NaN rule must hold inside arrays as well: the second elements differ only in the NaN's
    // sign and payload, so the hashes agree.
    const Vector vectors[] = {Vector(1, 0, 0), Vector(0, quietNaN, 0)};
    const Vector otherNaNs[] = {Vector(1, 0, 0), Vector(0, negativePayloadNaN, 0)};
    EXPECT_EQ(stableHash(vectors, 2), stableHash(otherNaNs, 2));
}

struct KnownText {
    Tuple4 tuple;
    const char* text;
};

TEST(StateText, TuplesInTheShortestRoundTripForm)
{
    // The rows cover both notations, and the shorter one is expected: 1e-05 rather than 0.00001,
    // but 123456789012345680 rather than 1.2345678901234568e+17. Infinity and zero keep their
    // sign; a NaN loses its sign and payload.
    const KnownText cases[] = {
        {Point(1, 2, 4), "(1, 2, 4, 1)"},
        {Vector(negativeZero, 0.1, 1e22), "(-0, 0.1, 1e+22, 0)"},
        {Tuple4(infinity, negativeInfinity, quietNaN, negativeNaN), "(inf, -inf, nan, nan)"},
        {Tuple4(payloadNaN, negativePayloadNaN, smallestSubnormal, oneAndAnUlp),
         "(nan, nan, 5e-324, 1.0000000000000002)"},
        {Tuple4(1e-5, 123456789012345680.0, 0.30000000000000004, -2.2250738585072014e-308),
         "(1e-05, 123456789012345680, 0.30000000000000004, -2.2250738585072014e-308)"},
    };
    for (const KnownText& c : cases) {
        EXPECT_EQ(textOf(c.tuple), c.text);
    }
}

TEST(StateText, MatricesAndTriangles)
{
    EXPECT_EQ(textOf(Matrix4()), "[[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]");
    EXPECT_EQ(textOf(testsupport::matrixOf(
                  {{0.5, -0.25, negativeZero, 2}, {1e300, 3, 4, 5}, {6, 7, infinity, 9}, {10, 11, 12, negativeNaN}})),
              "[[0.5, -0.25, -0, 2], [1e+300, 3, 4, 5], [6, 7, inf, 9], [10, 11, 12, nan]]");
    EXPECT_EQ(textOf(Triangle(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2))),
              "[(0, 0, 0, 1), (1, 2, 4, 1), (-1, -1, 2, 1)]");
}

// The stream's formatting state must not reach the numbers, and the width is
// used up as by any inserter: the empty string after each is not padded,
// whatever the width was (1 would pad it too).
TEST(StateText, TheStreamsFormattingPlaysNoPart)
{
    // Precision, scientific and showpos stay set for the whole chain, so all four inserters meet
    // them; showpos alone would turn 0.1 into +0.1. The widths 40, 60 and 30 exceed the texts they
    // precede, 21, 44 and 21 characters long, so padding would be visible. Matrix4 gets a width
    // shorter than its text.
    std::ostringstream out;
    out << std::setprecision(3) << std::scientific << std::showpos << std::setw(40) << Vector(0.1, 1e22, -0.5) << ""
        << '|' << std::setw(3) << Matrix4() << "" << '|' << std::setw(60)
        << Triangle(Point(0, 0, 0), Point(1, 2, 4), Point(-1, -1, 2)) << "" << '|' << std::setw(30)
        << geometry::Quaternion(0.5, -0.0, 0x1p-1074, -2.0) << "" << '|';
    EXPECT_EQ(out.str(),
              "(0.1, 1e+22, -0.5, 0)|[[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]|"
              "[(0, 0, 0, 1), (1, 2, 4, 1), (-1, -1, 2, 1)]|(0.5, -0, 5e-324, -2)|");
}

// Reads "(a, b, c, d)" back with std::from_chars.
bool parseTuple(const std::string& text, double (&values)[4])
{
    const char* p = text.data();
    const char* end = p + text.size();
    // The test for empty text comes first, because *p may not be read when p is already at the
    // end.
    if (p == end || *p != '(') {
        return false;
    }
    ++p;
    for (int i = 0; i < 4; ++i) {
        // from_chars ignores the locale, reads inf and nan, and skips no leading space. The space
        // after each comma must therefore be consumed as part of the separator.
        const std::from_chars_result read = std::from_chars(p, end, values[i]);
        if (read.ec != std::errc()) {
            return false;
        }
        p = read.ptr;
        const char* separator = i < 3 ? ", " : ")";
        const std::size_t length = std::strlen(separator);
        // The remaining length is checked before memcmp so that truncated text is rejected without
        // reading past its end.
        if (static_cast<std::size_t>(end - p) < length || std::memcmp(p, separator, length) != 0) {
            return false;
        }
        p += length;
    }
    // Anything left after the closing parenthesis makes the parse fail.
    return p == end;
}

// Random bit patterns cover every exponent, subnormals and NaNs included,
// alike; the generator is defined by the standard, so every platform checks
// the same doubles.
TEST(StateText, RandomDoublesReadBackToTheirBits)
{
    std::mt19937_64 random(20261215);
    // Limits the output when something is badly broken. The limit is tested between tuples, so the
    // count can pass 10: from 9, one tuple with four bad components gives 13.
    int failures = 0;
    for (int i = 0; i < 25000 && failures < 10; ++i) {
        // Four draws per tuple, 100000 doubles in a full run. The order in which constructor
        // arguments are evaluated is unspecified, so the component that receives a given draw may
        // vary between compilers.
        const Tuple4 tuple(fromBits(random()), fromBits(random()), fromBits(random()), fromBits(random()));
        const std::string text = textOf(tuple);
        double back[4];
        if (!parseTuple(text, back)) {
            ADD_FAILURE() << "cannot read back " << text;
            ++failures;
            // After a failed parse some elements of back may never have been set, so they must not
            // be compared.
            continue;
        }
        const double written[4] = {tuple.x, tuple.y, tuple.z, tuple.w};
        for (int k = 0; k < 4; ++k) {
            // sameBits rather than ==, so a lost sign on zero is caught, while a NaN that comes
            // back with another payload still matches.
            if (!sameBits(back[k], written[k])) {
                ADD_FAILURE() << std::hex << bitsOf(written[k]) << " written as " << text << " reads back as "
                              << bitsOf(back[k]);
                ++failures;
            }
        }
    }
}

}  // namespace

// A quaternion is its fields in declaration order, w first, for all three.
TEST(QuaternionState, ComparedHashedAndWrittenWFirst)
{
    const geometry::Quaternion q(0.5, -0.0, 0x1p-1074, -2.0);
    std::uint64_t fieldsInOrder = geometry::stableHashStart;
    // The values are spelled out again instead of being read from q, which ties the hash to the
    // order w, x, y, z independently of the fields' names.
    for (const double field : {0.5, -0.0, 0x1p-1074, -2.0}) {
        fieldsInOrder = geometry::stableHash(field, fieldsInOrder);
    }
    EXPECT_EQ(geometry::stableHash(q), fieldsInOrder);
    // The same four doubles with w moved to the end must hash differently; this fails if a
    // quaternion is hashed in a tuple's order.
    EXPECT_NE(geometry::stableHash(q), geometry::stableHash(geometry::Tuple4(q.x, q.y, q.z, q.w)));

    EXPECT_TRUE(geometry::sameBits(q, geometry::Quaternion(0.5, -0.0, 0x1p-1074, -2.0)));
    // Each entry changes one field, in the order w, x, y, z. The second changes only the sign of a
    // zero, and the third replaces the smallest subnormal with 0.
    const geometry::Quaternion changed[] = {{-0.5, -0.0, 0x1p-1074, -2.0},
                                            {0.5, 0.0, 0x1p-1074, -2.0},
                                            {0.5, -0.0, 0.0, -2.0},
                                            {0.5, -0.0, 0x1p-1074, 2.0}};
    for (const geometry::Quaternion& other : changed) {
        EXPECT_FALSE(geometry::sameBits(q, other));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(geometry::sameBits(geometry::Quaternion(nan, 1, 2, 3), geometry::Quaternion(-nan, 1, 2, 3)));

    std::ostringstream text;
    text << q;
    EXPECT_EQ(text.str(), "(0.5, -0, 5e-324, -2)");
}

// Arrays of quaternions chain the hashes of their elements, as every other
// array does; the containers forward to the pointer form.
TEST(QuaternionState, ArraysHashTheirElementsInTurn)
{
    const geometry::Quaternion bodies[] = {{1, 0, 0, 0}, {0.5, -0.0, 0x1p-1074, -2.0}, {-0.0, 0.25, 3, -1e300}};
    // Read from the inside out: 7.0 is hashed first, then bodies[0], bodies[1] and bodies[2].
    const std::uint64_t chained = stableHash(bodies[2], stableHash(bodies[1], stableHash(bodies[0], stableHash(7.0))));
    EXPECT_EQ(stableHash(bodies, 3, stableHash(7.0)), chained);
    EXPECT_EQ(stableHash(std::vector<geometry::Quaternion>(bodies, bodies + 3), stableHash(7.0)), chained);
    const std::array<geometry::Quaternion, 3> asArray = {bodies[0], bodies[1], bodies[2]};
    EXPECT_EQ(stableHash(asArray, stableHash(7.0)), chained);
    // An empty range returns the hash it was given, here 42, and not the default start value.
    EXPECT_EQ(stableHash(bodies, 0, 42u), 42u);
    EXPECT_EQ(stableHash(static_cast<const geometry::Quaternion*>(nullptr), 0), geometry::stableHashStart);
    // Known answer: the identity quaternion's doubles 1, 0, 0, 0.
    EXPECT_EQ(stableHash(std::vector<geometry::Quaternion>{geometry::Quaternion(1, 0, 0, 0)}), 0x344d8cd4f72772b8u);
}
