// A lockstep simulation, as a game that runs the same simulation on every
// player's machine would write it: sixteen balls fall under gravity, slow
// down in the air, bounce on a sloping floor, spin, and are carried a little
// way round the vertical through the centre every step, as on a turntable.
// Every step each ball's shell, a small mesh, is placed where the ball is
// and the pairs of shells whose boxes overlap are counted. After the last
// step the program prints that count and one hash of the final state; every
// machine must print the same ones.
//
// Every computation goes through the library's operators and functions
// (p + v * dt, v * s, -v, dot, length, Matrix4 * Point, rotation, and for
// the spin the quaternion product, q + r, q * s and normalized, and for
// the heading Quaternion::lookRotation and slerp, and for each ball's shell
// the mesh calls multiply, unitNormals, bounds and overlaps): the
// program does no floating-point arithmetic of its own. So its hash is the
// same on every platform, whatever flags it is built with: the tests build
// it as the project builds its programs and again with
// -Ofast -ffast-math -ffp-contract=fast (and -march=native where they run
// natively), and check both hashes against one committed value. (Linking
// with -Ofast also makes the CPU flush subnormal numbers to zero; nothing
// here comes near them, see docs/deterministic-programs.md.)
#include <geometry/mesh.h>
#include <geometry/quaternion.h>
#include <geometry/rotation.h>
#include <geometry/state.h>
#include <geometry/transform.h>
#include <geometry/tuple.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using geometry::Point;
using geometry::Quaternion;
using geometry::Vector;

constexpr int bodyCount = 16;
constexpr int stepCount = 4000;
constexpr double dt = 0.0078125;       // 1/128 s per step
constexpr double halfDt = 0.00390625;  // dt / 2, for the spin's integration

constexpr double airDrag = 0.05;      // deceleration per (m/s)^2
constexpr double bounceLoss = 1.7;    // 1 + restitution: 70 % of the speed into the floor comes back
constexpr double turnPerStep = 0.25;  // degrees
constexpr double headingTurn = 0.25;  // of the way towards the velocity, per step

// The simulation's whole state. Kept as arrays so that stableHash can
// take each in one call.
struct World {
    std::array<Point, bodyCount> positions;
    std::array<Vector, bodyCount> velocities;
    std::array<Quaternion, bodyCount> orientations;
    std::array<Vector, bodyCount> spins;  // angular velocities, radians per second
    // Where each ball's face looks: every step it turns a quarter of the
    // way (slerp) towards its +z along the velocity, its +y as near the
    // vertical as that allows.
    std::array<Quaternion, bodyCount> headings;
    // Each ball's shell as a mesh, placed every step by its orientation and
    // position: the vertices in the world, the face normals and the box of
    // the vertices; and how many pairs of boxes have overlapped so far, the
    // broad phase of a collision test.
    std::array<std::array<Point, 6>, bodyCount> shells;
    std::array<std::array<Vector, 8>, bodyCount> shellNormals;
    std::array<geometry::Box, bodyCount> boxes;
    std::uint64_t overlappingPairs = 0;
};

// The ball's shell: an octahedron of radius 1/4 about its centre, each face
// counterclockwise seen from outside.
geometry::Mesh shell()
{
    geometry::Mesh octahedron;
    octahedron.vertices = {Point(0.25, 0, 0),  Point(-0.25, 0, 0), Point(0, 0.25, 0),
                           Point(0, -0.25, 0), Point(0, 0, 0.25),  Point(0, 0, -0.25)};
    octahedron.faces = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    return octahedron;
}

// The same start on every machine: small integers, which convert to double
// exactly.
World startingWorld()
{
    World world;
    for (int i = 0; i < bodyCount; ++i) {
        const int row = i / 4;  // four rows of four
        world.positions[i] = Point(i % 4, 2 + i % 3, row);
        world.velocities[i] = Vector(i % 5 - 2, 1 + i % 4, 2 - i % 3);
        world.orientations[i] = Quaternion();
        world.spins[i] = Vector(i % 3, 1 - i % 2, i % 4 - 1);
    }
    return world;
}

void step(World& world, const Vector& gravity, const Point& floorPoint, const Vector& floorNormal,
          const geometry::Matrix4& turn, const geometry::Mesh& model)
{
    for (int i = 0; i < bodyCount; ++i) {
        Point& p = world.positions[i];
        Vector& v = world.velocities[i];
        Quaternion& q = world.orientations[i];
        const Vector& w = world.spins[i];

        // The spin: dq/dt = (0, w) q / 2, one explicit step, then back to a
        // unit quaternion.
        q = geometry::normalized(q + Quaternion(0, w.x, w.y, w.z) * q * halfDt);

        // Gravity, and air drag against the motion growing with the square
        // of the speed: a = g - v |v| k.
        const Vector acceleration = gravity - v * geometry::length(v) * airDrag;
        v += acceleration * dt;
        p += v * dt;

        // Below the floor: mirror the position back above it, and reflect
        // the part of the velocity into the floor, losing some of it.
        const double depth = geometry::dot(p - floorPoint, floorNormal);
        if (depth < 0.0) {
            p -= floorNormal * depth * 2.0;
            const double into = geometry::dot(v, floorNormal);
            if (into < 0.0) {
                v -= floorNormal * into * bounceLoss;
            }
        }

        // The arena turns about the vertical through its centre, like a
        // turntable, and carries the balls and their velocities with it (the
        // floor stays as it is).
        p = turn * p;
        v = turn * v;

        world.headings[i] =
            geometry::slerp(world.headings[i], Quaternion::lookRotation(v, Vector(0, 1, 0)), headingTurn);

        // The shell where the ball now is: one matrix for all its vertices,
        // then every face's normal and the box, each in one call.
        const geometry::Matrix4 placement = geometry::TranslationMatrix(p.x, p.y, p.z) * geometry::toMatrix(q);
        geometry::multiply(placement, model.vertices.data(), model.vertices.size(), world.shells[i].data());
        geometry::unitNormals(world.shells[i].data(), model.faces.data(), model.faces.size(),
                              world.shellNormals[i].data());
        world.boxes[i] = geometry::bounds(world.shells[i].data(), world.shells[i].size());
    }
    for (int i = 0; i < bodyCount; ++i) {
        for (int j = i + 1; j < bodyCount; ++j) {
            world.overlappingPairs += geometry::overlaps(world.boxes[i], world.boxes[j]) ? 1 : 0;
        }
    }
}

}  // namespace

int main()
{
    const Vector gravity(0, -9.81, 0);
    const Point centre(1.5, 0, 1.5);
    const Vector floorNormal = geometry::normalized(Vector(1, 8, -2));  // a gentle slope
    // About the vertical through the centre: move the centre to the origin,
    // turn, move it back.
    const Vector toCentre = centre - Point(0, 0, 0);
    const Vector fromCentre = -toCentre;
    const geometry::Matrix4 turn = geometry::TranslationMatrix(toCentre.x, toCentre.y, toCentre.z) *
                                   geometry::rotation(geometry::radians(turnPerStep), Vector(0, 1, 0)) *
                                   geometry::TranslationMatrix(fromCentre.x, fromCentre.y, fromCentre.z);

    World world = startingWorld();
    const geometry::Mesh model = shell();
    for (int n = 0; n < stepCount; ++n) {
        step(world, gravity, centre, floorNormal, turn, model);
    }

    std::uint64_t hash = geometry::stableHash(world.velocities, geometry::stableHash(world.positions));
    hash = geometry::stableHash(world.orientations, hash);
    hash = geometry::stableHash(world.headings, hash);
    for (int i = 0; i < bodyCount; ++i) {
        hash = geometry::stableHash(world.shells[i], hash);
        hash = geometry::stableHash(world.shellNormals[i], hash);
        hash = geometry::stableHash(&world.boxes[i].min, 1, hash);
        hash = geometry::stableHash(&world.boxes[i].max, 1, hash);
    }
    std::printf("overlapping pairs: %" PRIu64 "\n", world.overlappingPairs);
    std::printf("state hash: %016" PRIx64 "\n", hash);
    // The hash is the program's result: if it did not reach standard output
    // (a full disk, a closed pipe), say so and fail.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "geometry-lockstep-example: could not write the state hash to standard output: %s\n",
                     error != 0 ? std::strerror(error) : "write error");
        return 1;
    }
    return 0;
}
