// Built against the installed library with the consumer's own flags (the
// install test uses -O3 -march=native): the results must still be the
// library's, bit for bit.
#include <geometry/transform.h>
#include <geometry/triangle.h>
#include <geometry/trigonometry.h>
#include <geometry/version.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

// Calls the library through its installed headers and compares the resulting doubles with recorded
// ones, bit for bit. Each mismatch is printed and counted in failures without stopping the run,
// and main turns that count into the exit status.
static_assert(GEOMETRY_VERSION_MAJOR == 1 && GEOMETRY_VERSION_MINOR >= 1,
              "built against the headers of geometry 1.1 or a later 1.x");

namespace {

// Compares the bytes as integers, so floating-point flags cannot loosen the test: +0 and -0
// differ, and a NaN matches only its own bit pattern.
bool sameBits(double actual, double expected)
{
    std::uint64_t a;
    std::uint64_t e;
    std::memcpy(&a, &actual, sizeof a);
    std::memcpy(&e, &expected, sizeof e);
    return a == e;
}

int failures = 0;

void check(const char* what, double actual, double expected)
{
    if (!sameBits(actual, expected)) {
        std::printf("%s: %.17g (%a), expected %.17g (%a)\n", what, actual, actual, expected, expected);
        ++failures;
    }
}

}  // namespace

int main()
{
    const geometry::RotationMatrix rotation(30.0, 2.0, 3.0, -1.5);
    // Seventeen significant digits are enough for a decimal literal to read back as exactly one
    // double.
    const double expected[3][3] = {{0.90116644589627382, 0.24476639993860605, 0.35775472773891048},
                                   {-0.13934394222796476, 0.94509246994237428, -0.29560698308587102},
                                   {-0.41046595659423113, 0.21654013980289005, 0.88579233748013864}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            check("rotation element", rotation.m[r][c], expected[r][c]);
        }
    }

    const geometry::Triangle triangle(geometry::Point(), geometry::Point(1.0, 2.0, 4.0),
                                      geometry::Point(-1.0, -1.0, 2.0));
    // The edges (1, 2, 4) and (-1, -1, 2) have the cross product (8, -6, 1) of length sqrt(101),
    // hence x = 8 / 10.0499 = 0.79603. The caller owns the returned vector.
    geometry::Vector* normal = triangle.normal();
    check("normal x", normal->x, 0.79602975216799132);
    check("normal y", normal->y, -0.59702231412599349);
    check("normal z", normal->z, 0.099503719020998915);
    delete normal;

    // Applying and inverting happen in the library too, under its options.
    geometry::Matrix4 transform;
    // The rotation acts first, then the translation: x is 2.82172 after rotating (1, 2, 4), and
    // adding 2 gives 4.82172.
    transform.multiply(geometry::TranslationMatrix(2.0, 3.0, -1.5), rotation);
    geometry::Point point(1.0, 2.0, 4.0);
    // The point is both operand and receiver.
    point.multiply(transform, point);
    check("moved point x", point.x, 4.8217181567291281);
    check("moved point y", point.y, 3.5684130653132997);
    check("moved point z", point.z, 2.0657836729321035);
    check("moved point w", point.w, 1.0);
    // The second point repeats the one moved above, so the array call must reproduce its x
    // exactly.
    geometry::Point points[] = {geometry::Point(0.1, -7.25, 3.0), geometry::Point(1.0, 2.0, 4.0)};
    geometry::multiply(transform, points, 2);
    check("array x", points[0].x, 1.388824428251465);
    check("array y", points[0].y, -4.7526757505626236);
    check("array z", points[0].z, -0.4535855967899598);
    check("array, second point", points[1].x, 4.8217181567291281);

    // The library's own sine, correctly rounded whatever the caller's flags.
    check("sine", geometry::sine(1e22), -0.85220084976718879);

    geometry::Matrix4 inverse;
    // A refused inversion counts as a failure of its own, and the element checks below still run.
    if (!inverse.invert(rotation)) {
        std::printf("the rotation was not inverted\n");
        ++failures;
    }
    // Near the transpose of the rotation but not equal to it, 0.9011664468 against 0.9011664459 in
    // the first element, so these values need their own table.
    const double inverted[3][3] = {{0.90116644679021207, -0.13934394297346425, -0.41046595689331244},
                                   {0.24476639973057146, 0.94509247043900668, 0.21654014051877524},
                                   {0.35775472851475881, -0.29560698308660566, 0.88579233851313377}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            check("inverse element", inverse.m[r][c], inverted[r][c]);
        }
    }

    std::printf("consumer: %s\n", failures == 0 ? "all results exact" : "results differ");
    return failures == 0 ? 0 : 1;
}
