// The exact predicates against CGAL's filtered exact predicates
// (Exact_predicates_inexact_constructions_kernel) and against the plain
// double formula, in the data-loop shape: 4,096 point sets, a different one
// on every call, the sign stored. Two kinds of sets: random points in
// [-1, 1]^3, and exactly degenerate sets on small integer grids (collinear,
// coplanar, cocircular, cospherical), where the exact stages decide. Each
// benchmark is named "predicate kind/implementation".
//
//   geometry-predicates-bench --agreement   prints how often each
//   implementation gives the exact sign, and exits.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef GEOMETRY_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

#include "geometry/predicates.h"

#if defined(__GNUC__) || defined(__clang__)
#define GEOMETRY_BENCH_INLINE inline __attribute__((always_inline))
#else
#define GEOMETRY_BENCH_INLINE inline
#endif

namespace {

constexpr std::size_t kSets = 4096;  // a power of two: the index wraps with a mask
constexpr int kPredicates = 4;
const char* const kNames[kPredicates] = {"orientationXY", "orientation", "inCircleXY", "inSphere"};
constexpr int kPointsOf[kPredicates] = {3, 4, 4, 5};

// kSets sets of five points each (a predicate reads the first ones).
using Sets = std::vector<geometry::Point>;

Sets randomSets(unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    Sets sets;
    for (std::size_t i = 0; i < 5 * kSets; ++i) {
        const double x = unit(random);
        const double y = unit(random);
        sets.emplace_back(x, y, unit(random));
    }
    return sets;
}

// Lattice points with x^2 + y^2 (+ z^2) = radius2.
std::vector<geometry::Point> lattice(int radius2, bool threeD)
{
    std::vector<geometry::Point> points;
    for (int x = -10; x <= 10; ++x) {
        for (int y = -10; y <= 10; ++y) {
            for (int z = threeD ? -10 : 0; z <= (threeD ? 10 : 0); ++z) {
                if (x * x + y * y + z * z == radius2) {
                    points.emplace_back(x, y, z);
                }
            }
        }
    }
    return points;
}

// Exactly degenerate sets for the predicate, of small integers.
Sets degenerateSets(int predicate, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> small(-8, 8);
    std::uniform_int_distribution<int> factor(-3, 3);
    const std::vector<geometry::Point> circle = lattice(65, false);
    const std::vector<geometry::Point> sphere = lattice(27, true);
    Sets sets;
    for (std::size_t i = 0; i < kSets; ++i) {
        geometry::Point p[5];
        const geometry::Point a(small(random), small(random), small(random));
        const geometry::Point b(small(random), small(random), small(random));
        const geometry::Point c(small(random), small(random), small(random));
        if (predicate == 0) {  // a, a + i (b - a), a + j (b - a)
            const double s = factor(random);
            const double t = factor(random);
            p[0] = a;
            p[1] = geometry::Point(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), 0);
            p[2] = geometry::Point(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0);
        } else if (predicate == 1) {  // a, b, c, a + i (b - a) + j (c - a)
            const double s = factor(random);
            const double t = factor(random);
            p[0] = a;
            p[1] = b;
            p[2] = c;
            p[3] = geometry::Point(a.x + s * (b.x - a.x) + t * (c.x - a.x), a.y + s * (b.y - a.y) + t * (c.y - a.y),
                                   a.z + s * (b.z - a.z) + t * (c.z - a.z));
        } else {  // lattice points of one circle or sphere, moved by a
            const std::vector<geometry::Point>& on = predicate == 2 ? circle : sphere;
            std::uniform_int_distribution<std::size_t> pick(0, on.size() - 1);
            for (int k = 0; k < kPointsOf[predicate]; ++k) {
                const geometry::Point& q = on[pick(random)];
                p[k] = geometry::Point(q.x + a.x, q.y + a.y, q.z + a.z);
            }
        }
        for (const geometry::Point& q : p) {
            sets.push_back(q);
        }
    }
    return sets;
}

int signOf(double v)
{
    return (v > 0) - (v < 0);
}

// The plain double formulas, in the orders of the predicates' filters.
int plainOrientationXY(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c)
{
    return signOf((a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x));
}

double plainMinor(double px, double py, double qx, double qy)
{
    return px * qy - py * qx;
}

double plainDet3(const double* p, const double* q, const double* r)
{
    return (p[2] * plainMinor(q[0], q[1], r[0], r[1]) - q[2] * plainMinor(p[0], p[1], r[0], r[1])) +
           r[2] * plainMinor(p[0], p[1], q[0], q[1]);
}

int plainOrientation(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
                     const geometry::Point& d)
{
    const double p[3] = {a.x - d.x, a.y - d.y, a.z - d.z};
    const double q[3] = {b.x - d.x, b.y - d.y, b.z - d.z};
    const double r[3] = {c.x - d.x, c.y - d.y, c.z - d.z};
    return signOf(plainDet3(p, q, r));
}

int plainInCircleXY(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
                    const geometry::Point& d)
{
    double rows[3][3];
    const geometry::Point* points[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        rows[i][0] = points[i]->x - d.x;
        rows[i][1] = points[i]->y - d.y;
        rows[i][2] = rows[i][0] * rows[i][0] + rows[i][1] * rows[i][1];
    }
    return signOf(plainDet3(rows[0], rows[1], rows[2]));
}

int plainInSphere(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
                  const geometry::Point& d, const geometry::Point& e)
{
    double rows[4][4];
    const geometry::Point* points[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        rows[i][0] = points[i]->x - e.x;
        rows[i][1] = points[i]->y - e.y;
        rows[i][2] = points[i]->z - e.z;
        rows[i][3] = (rows[i][0] * rows[i][0] + rows[i][1] * rows[i][1]) + rows[i][2] * rows[i][2];
    }
    // The lift column against the 3-by-3 determinants of the other rows.
    const double abc = plainDet3(rows[0], rows[1], rows[2]);
    const double abd = plainDet3(rows[0], rows[1], rows[3]);
    const double acd = plainDet3(rows[0], rows[2], rows[3]);
    const double bcd = plainDet3(rows[1], rows[2], rows[3]);
    return signOf((rows[3][3] * abc - rows[2][3] * abd) + (rows[1][3] * acd - rows[0][3] * bcd));
}

// The three implementations of each predicate on set i.
struct Project {
    static GEOMETRY_BENCH_INLINE int evaluate(int predicate, const geometry::Point* p)
    {
        switch (predicate) {
            case 0:
                return geometry::orientationXY(p[0], p[1], p[2]);
            case 1:
                return geometry::orientation(p[0], p[1], p[2], p[3]);
            case 2:
                return geometry::inCircleXY(p[0], p[1], p[2], p[3]);
            default:
                return geometry::inSphere(p[0], p[1], p[2], p[3], p[4]);
        }
    }
};

struct Plain {
    static GEOMETRY_BENCH_INLINE int evaluate(int predicate, const geometry::Point* p)
    {
        switch (predicate) {
            case 0:
                return plainOrientationXY(p[0], p[1], p[2]);
            case 1:
                return plainOrientation(p[0], p[1], p[2], p[3]);
            case 2:
                return plainInCircleXY(p[0], p[1], p[2], p[3]);
            default:
                return plainInSphere(p[0], p[1], p[2], p[3], p[4]);
        }
    }
};

#ifdef GEOMETRY_BENCH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// The same sets as CGAL points. CGAL's 3-D orientation and
// side_of_oriented_sphere have the opposite sign of the library's: the sign
// is flipped, so that all give the same numbers (the flip is one negation).
struct Cgal {
    std::vector<Kernel::Point_2> flat;
    std::vector<Kernel::Point_3> space;

    explicit Cgal(const Sets& sets)
    {
        for (const geometry::Point& p : sets) {
            flat.emplace_back(p.x, p.y);
            space.emplace_back(p.x, p.y, p.z);
        }
    }

    GEOMETRY_BENCH_INLINE int evaluate(int predicate, std::size_t i) const
    {
        const Kernel::Point_2* f = &flat[5 * i];
        const Kernel::Point_3* s = &space[5 * i];
        switch (predicate) {
            case 0:
                return static_cast<int>(CGAL::orientation(f[0], f[1], f[2]));
            case 1:
                return -static_cast<int>(CGAL::orientation(s[0], s[1], s[2], s[3]));
            case 2:
                return static_cast<int>(CGAL::side_of_oriented_circle(f[0], f[1], f[2], f[3]));
            default:
                return -static_cast<int>(CGAL::side_of_oriented_sphere(s[0], s[1], s[2], s[3], s[4]));
        }
    }
};
#endif

const Sets& randomPoints()
{
    static const Sets sets = randomSets(38);
    return sets;
}

const Sets& degeneratePoints(int predicate)
{
    static const Sets sets[kPredicates] = {degenerateSets(0, 1), degenerateSets(1, 2), degenerateSets(2, 3),
                                           degenerateSets(3, 4)};
    return sets[predicate];
}

// The predicate is a template argument, so that each loop has its one call
// inlined, with no switch.
template <class Implementation, int predicate>
void loop(benchmark::State& state, const Sets& sets)
{
    std::vector<int> signs(kSets);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (kSets - 1);
        signs[k] = Implementation::evaluate(predicate, &sets[5 * k]);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(signs.data());
}

#ifdef GEOMETRY_BENCH_CGAL
template <int predicate>
void loopCgal(benchmark::State& state, const Sets& sets)
{
    const Cgal cgal(sets);
    std::vector<int> signs(kSets);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (kSets - 1);
        signs[k] = cgal.evaluate(predicate, k);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(signs.data());
}
#endif

template <int predicate>
void registerPredicate()
{
    for (const bool degenerate : {false, true}) {
        const Sets* sets = degenerate ? &degeneratePoints(predicate) : &randomPoints();
        const std::string row = std::string(kNames[predicate]) + (degenerate ? " degenerate" : " random");
        benchmark::RegisterBenchmark((row + "/project").c_str(),
                                     [sets](benchmark::State& state) { loop<Project, predicate>(state, *sets); });
        benchmark::RegisterBenchmark((row + "/plain").c_str(),
                                     [sets](benchmark::State& state) { loop<Plain, predicate>(state, *sets); });
#ifdef GEOMETRY_BENCH_CGAL
        benchmark::RegisterBenchmark((row + "/cgal").c_str(),
                                     [sets](benchmark::State& state) { loopCgal<predicate>(state, *sets); });
#endif
    }
}

void registerAll()
{
    registerPredicate<0>();
    registerPredicate<1>();
    registerPredicate<2>();
    registerPredicate<3>();
}

// How many of the 4,096 sets of each kind get the library's sign from the
// plain formula and from CGAL (the library's is exact: the tests check it
// against exact rationals).
void agreement()
{
    for (int predicate = 0; predicate < kPredicates; ++predicate) {
        for (const bool degenerate : {false, true}) {
            const Sets& sets = degenerate ? degeneratePoints(predicate) : randomPoints();
            int plain = 0;
            int zeros = 0;
#ifdef GEOMETRY_BENCH_CGAL
            const Cgal cgal(sets);
            int peer = 0;
#endif
            for (std::size_t k = 0; k < kSets; ++k) {
                const int exact = Project::evaluate(predicate, &sets[5 * k]);
                zeros += exact == 0;
                plain += Plain::evaluate(predicate, &sets[5 * k]) == exact;
#ifdef GEOMETRY_BENCH_CGAL
                peer += cgal.evaluate(predicate, k) == exact;
#endif
            }
            std::printf("%s %s: %d of %zu exactly 0; the plain formula agrees on %d", kNames[predicate],
                        degenerate ? "degenerate" : "random", zeros, kSets, plain);
#ifdef GEOMETRY_BENCH_CGAL
            std::printf(", CGAL on %d", peer);
#endif
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--agreement") == 0) {
        agreement();
        return 0;
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
