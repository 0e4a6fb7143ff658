// Meshes in lockstep, written the natural way with this library's batch
// calls, and with GLM's and Eigen's per-element code: 100 bodies, each a
// torus of 48 vertices and 96 faces; on each of 200 steps every body turns
// by the step's rotation (a matrix product onto its orientation), moves (its
// position plus its velocity), is placed (the translation times the
// orientation), has all its vertices moved to the world, all its face
// normals taken, its lowest vertex found and its faces looking up counted.
// One benchmark iteration is the whole run of 200 steps; the bodies carry on
// from one iteration to the next. Each benchmark is named "meshes/library"
// (bench/compare-meshes.sh pairs them).
//
// Then the unit normals alone: 4,096 faces of one torus (2,048 vertices),
// "normals/library", against GLM's normalize(cross(b - a, c - a)) and
// Eigen's (b - a).cross(c - a).normalized() face by face.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "geometry/matrix.h"
#include "geometry/mesh.h"
#include "geometry/transform.h"
#include "geometry/tuple.h"

namespace {

// A run makes 100 * 200 = 20,000 body steps, which is 960,000 vertices moved and 1,920,000 normals
// taken per benchmark iteration.
constexpr std::size_t kBodies = 100;
constexpr int kSteps = 200;
// Simulated time of one step. The fastest coordinate speed, 0.3, therefore moves a body by 0.005 a
// step and by 1.0 over a run of 200 steps.
constexpr double kStep = 1.0 / 60.0;

// A torus of rings x segments vertices about the z axis, radii major and
// minor: two triangles to each quad of the grid, 2 * rings * segments faces.
struct Torus {
    std::vector<double> xyz;  // three doubles a vertex
    // Three vertex numbers a face, flat like xyz: face f holds entries 3 * f to 3 * f + 2, and
    // vertex n starts at xyz[3 * n].
    std::vector<std::uint32_t> faces;
};

// Vertices are stored ring by ring, so the vertex at ring i, segment j has number i * segments +
// j. The face code below depends on that order. With major greater than minor, each face is wound
// so that (b - a) x (c - a) points out of the tube.
Torus torus(int rings, int segments, double major, double minor)
{
    Torus t;
    const double tau = 6.283185307179586;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // tau * i is already a double, so the division by rings is not an integer one. The
            // angles stop one step short of a full turn, which keeps the seam from getting
            // duplicate vertices.
            const double u = tau * i / rings, v = tau * j / segments;
            const double r = major + minor * std::cos(v);
            t.xyz.insert(t.xyz.end(), {r * std::cos(u), r * std::sin(u), minor * std::sin(v)});
        }
    }
    // The remainders close the grid in both directions. With 8 rings and 6 segments, index(7, 5)
    // is 47, index(8, 0) is 0 again and index(7, 6) is 42, the first vertex of the last ring.
    const auto index = [&](int i, int j) {
        return static_cast<std::uint32_t>((i % rings) * segments + (j % segments));
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Both triangles of a quad share the diagonal from (i, j) to (i + 1, j + 1) and run
            // the same way round. Swapping two indices in one of them would flip its normal and
            // change the count of faces looking up.
            t.faces.insert(t.faces.end(), {index(i, j), index(i + 1, j), index(i + 1, j + 1)});
            t.faces.insert(t.faces.end(), {index(i, j), index(i + 1, j + 1), index(i, j + 1)});
        }
    }
    return t;
}

// Body b: a torus of its own size, a start position and a velocity.
Torus bodyShape(std::size_t b)
{
    // Sizes grow with b: body 0 has radii 1.0 and 0.25, body 99 has 1.99 and 0.349. The grid stays
    // 8 by 6, so every body costs the same work.
    return torus(8, 6, 1.0 + 0.01 * static_cast<double>(b), 0.25 + 0.001 * static_cast<double>(b));
}
double startCoordinate(std::size_t b, int axis)
{
    // The remainder is 0 to 16, so coordinates lie from -24 to 24 in steps of 3. For b = 10 and
    // axis = 1, 40 % 17 is 6 and the result is -6.
    return 3.0 * static_cast<double>((b * (axis + 3)) % 17) - 24.0;
}
double velocity(std::size_t b, int axis)
{
    // Seven speeds, from -0.3 to 0.3 in steps of 0.1. Body 8 on axis 0 has remainder 1 and so a
    // speed of about -0.2.
    return 0.1 * static_cast<double>((b + static_cast<std::size_t>(axis)) % 7) - 0.3;
}
// The step's rotation: a small angle in degrees that changes from step to
// step, about a fixed axis.
double stepAngle(int step)
{
    // Angles run from 0.5 to 0.563 degrees and start over every 64 steps; step 70 gives 0.506. One
    // run of 200 steps turns a body by about 106 degrees in total.
    return 0.5 + 0.001 * (step % 64);
}
// Not of unit length (about 3.905). Eigen's AngleAxisd needs a unit axis, so that benchmark
// normalizes it first.
const double kAxis[3] = {2.0, 3.0, -1.5};

// ---------------------------------------------------------------------------
// This library: a Mesh per body, the world vertices and normals in arrays
// kept from step to step, the batch calls.

struct ProjectBody {
    // Stays as built. Each step computes the world vertices afresh from it, so rounding builds up
    // only in the orientation and the position, not in the shape.
    geometry::Mesh model;
    std::vector<geometry::Point> world;
    std::vector<geometry::Vector> normals;
    geometry::Matrix4 orientation;
    geometry::Point position;
    geometry::Vector velocity;
};

// Building the bodies happens before the timed loop, and so do the allocations for their arrays.
void meshesProject(benchmark::State& state)
{
    std::vector<ProjectBody> bodies(kBodies);
    for (std::size_t b = 0; b < kBodies; ++b) {
        const Torus t = bodyShape(b);
        ProjectBody& body = bodies[b];
        for (std::size_t v = 0; v < t.xyz.size(); v += 3) {
            body.model.vertices.emplace_back(t.xyz[v], t.xyz[v + 1], t.xyz[v + 2]);
        }
        for (std::size_t f = 0; f < t.faces.size(); f += 3) {
            body.model.faces.push_back({t.faces[f], t.faces[f + 1], t.faces[f + 2]});
        }
        // The batch calls below write through bare pointers, so the output arrays must already
        // have their full size: one world point per vertex and one normal per face.
        body.world.resize(body.model.vertices.size());
        body.normals.resize(body.model.faces.size());
        body.position = geometry::Point(startCoordinate(b, 0), startCoordinate(b, 1), startCoordinate(b, 2));
        body.velocity = geometry::Vector(velocity(b, 0), velocity(b, 1), velocity(b, 2));
    }
    // Both totals are kept across iterations and handed to DoNotOptimize at the end. Without a use
    // of them, the compiler could drop the search for the lowest vertex and the count.
    double lowestSum = 0.0;
    long up = 0;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // The same for all bodies of a step, so it is built once outside the body loop, as in
            // the GLM and Eigen versions.
            const geometry::RotationMatrix turn(stepAngle(step), kAxis[0], kAxis[1], kAxis[2]);
            for (ProjectBody& body : bodies) {
                // The new turn goes on the left, so it acts after the turns so far and about the
                // axis fixed in the world, not one carried round with the body.
                body.orientation = turn * body.orientation;
                body.position = body.position + body.velocity * kStep;
                // The translation stands on the left: a vertex is first turned about the body's
                // own origin, then shifted. The other order would swing the body round the world's
                // origin. It uses the position already advanced in this step.
                const geometry::Matrix4 placement =
                    geometry::TranslationMatrix(body.position.x, body.position.y, body.position.z) * body.orientation;
                const geometry::Mesh& m = body.model;
                // This must come first: the normals and the bounds below both read the world
                // vertices it writes.
                geometry::multiply(placement, m.vertices.data(), m.vertices.size(), body.world.data());
                geometry::unitNormals(body.world.data(), m.faces.data(), m.faces.size(), body.normals.data());
                lowestSum += geometry::bounds(body.world.data(), body.world.size()).min.z;
                for (const geometry::Vector& n : body.normals) {
                    // Strictly greater, so a face standing exactly upright, with n.z equal to
                    // zero, is not counted.
                    up += n.z > 0.0 ? 1 : 0;
                }
            }
        }
        // Makes the bodies' memory count as read from outside, so the stores of vertices and
        // normals cannot be left out.
        benchmark::DoNotOptimize(bodies.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(lowestSum);
    benchmark::DoNotOptimize(up);
}

// ---------------------------------------------------------------------------
// GLM, element by element.

struct GlmBody {
    std::vector<glm::dvec3> model;
    std::vector<std::uint32_t> faces;
    std::vector<glm::dvec3> world;
    std::vector<glm::dvec3> normals;
    // A single scalar fills the diagonal, which gives the identity. The first step multiplies onto
    // this value, so it has to be set.
    glm::dmat4 orientation{1.0};
    glm::dvec3 position{0.0};
    glm::dvec3 velocity{0.0};
};

// The same steps in the same order as meshesProject, from the same shapes, positions and
// velocities, so that the times can be compared.
void meshesGlm(benchmark::State& state)
{
    std::vector<GlmBody> bodies(kBodies);
    for (std::size_t b = 0; b < kBodies; ++b) {
        const Torus t = bodyShape(b);
        GlmBody& body = bodies[b];
        for (std::size_t v = 0; v < t.xyz.size(); v += 3) {
            body.model.emplace_back(t.xyz[v], t.xyz[v + 1], t.xyz[v + 2]);
        }
        body.faces = t.faces;
        body.world.resize(body.model.size());
        // The face list is flat: 288 indices make 96 normals.
        body.normals.resize(t.faces.size() / 3);
        body.position = glm::dvec3(startCoordinate(b, 0), startCoordinate(b, 1), startCoordinate(b, 2));
        body.velocity = glm::dvec3(velocity(b, 0), velocity(b, 1), velocity(b, 2));
    }
    const glm::dvec3 axis(kAxis[0], kAxis[1], kAxis[2]);
    double lowestSum = 0.0;
    long up = 0;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // glm::rotate takes radians, so 0.5 degrees becomes about 0.00873. It normalizes the
            // axis itself.
            const glm::dmat4 turn = glm::rotate(glm::dmat4(1.0), glm::radians(stepAngle(step)), axis);
            for (GlmBody& body : bodies) {
                body.orientation = turn * body.orientation;
                body.position = body.position + body.velocity * kStep;
                const glm::dmat4 placement = glm::translate(glm::dmat4(1.0), body.position) * body.orientation;
                for (std::size_t v = 0; v < body.model.size(); ++v) {
                    // The w of 1 lets the translation act on the point. The placement only turns
                    // and shifts, so w remains 1 and can be dropped without a division.
                    body.world[v] = glm::dvec3(placement * glm::dvec4(body.model[v], 1.0));
                }
                const std::vector<glm::dvec3>& w = body.world;
                for (std::size_t f = 0; f < body.normals.size(); ++f) {
                    // A reference into the world array is fine here, since this loop writes only
                    // normals.
                    const glm::dvec3& a = w[body.faces[3 * f]];
                    body.normals[f] =
                        glm::normalize(glm::cross(w[body.faces[3 * f + 1]] - a, w[body.faces[3 * f + 2]] - a));
                }
                // Any finite z is below infinity, so the first vertex always replaces it.
                double lowest = std::numeric_limits<double>::infinity();
                for (const glm::dvec3& v : w) {
                    lowest = std::min(lowest, v.z);
                }
                lowestSum += lowest;
                for (const glm::dvec3& n : body.normals) {
                    up += n.z > 0.0 ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(bodies.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(lowestSum);
    benchmark::DoNotOptimize(up);
}

// ---------------------------------------------------------------------------
// Eigen, element by element.

struct EigenBody {
    std::vector<Eigen::Vector3d> model;
    std::vector<std::uint32_t> faces;
    std::vector<Eigen::Vector3d> world;
    std::vector<Eigen::Vector3d> normals;
    // Eigen leaves a fixed-size matrix or vector uninitialized by default, so the starting values
    // are spelled out.
    Eigen::Matrix4d orientation = Eigen::Matrix4d::Identity();
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    Eigen::Vector3d velocity = Eigen::Vector3d::Zero();
};

void meshesEigen(benchmark::State& state)
{
    std::vector<EigenBody> bodies(kBodies);
    for (std::size_t b = 0; b < kBodies; ++b) {
        const Torus t = bodyShape(b);
        EigenBody& body = bodies[b];
        for (std::size_t v = 0; v < t.xyz.size(); v += 3) {
            body.model.emplace_back(t.xyz[v], t.xyz[v + 1], t.xyz[v + 2]);
        }
        body.faces = t.faces;
        body.world.resize(body.model.size());
        body.normals.resize(t.faces.size() / 3);
        body.position = Eigen::Vector3d(startCoordinate(b, 0), startCoordinate(b, 1), startCoordinate(b, 2));
        body.velocity = Eigen::Vector3d(velocity(b, 0), velocity(b, 1), velocity(b, 2));
    }
    const Eigen::Vector3d axis = Eigen::Vector3d(kAxis[0], kAxis[1], kAxis[2]).normalized();
    double lowestSum = 0.0;
    long up = 0;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // AngleAxisd takes radians and a unit axis. Going through Affine3d gives a full 4 x 4
            // matrix that can multiply the orientation.
            const Eigen::Matrix4d turn =
                Eigen::Affine3d(Eigen::AngleAxisd(stepAngle(step) * (EIGEN_PI / 180.0), axis)).matrix();
            for (EigenBody& body : bodies) {
                body.orientation = turn * body.orientation;
                body.position = body.position + body.velocity * kStep;
                const Eigen::Matrix4d placement =
                    Eigen::Affine3d(Eigen::Translation3d(body.position)).matrix() * body.orientation;
                for (std::size_t v = 0; v < body.model.size(); ++v) {
                    // homogeneous() appends a 1 and head<3>() takes the first three components.
                    // The result goes to a different array from the one read, so nothing is
                    // overwritten before use.
                    body.world[v] = (placement * body.model[v].homogeneous()).head<3>();
                }
                const std::vector<Eigen::Vector3d>& w = body.world;
                for (std::size_t f = 0; f < body.normals.size(); ++f) {
                    const Eigen::Vector3d& a = w[body.faces[3 * f]];
                    body.normals[f] = (w[body.faces[3 * f + 1]] - a).cross(w[body.faces[3 * f + 2]] - a).normalized();
                }
                double lowest = std::numeric_limits<double>::infinity();
                for (const Eigen::Vector3d& v : w) {
                    lowest = std::min(lowest, v.z());
                }
                lowestSum += lowest;
                for (const Eigen::Vector3d& n : body.normals) {
                    up += n.z() > 0.0 ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(bodies.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(lowestSum);
    benchmark::DoNotOptimize(up);
}

// ---------------------------------------------------------------------------
// The unit normals alone, 4,096 faces.

const Torus& bigTorus()
{
    // Built on the first call and then shared by the three normals benchmarks: 64 * 32 = 2,048
    // vertices and twice as many faces.
    static const Torus t = torus(64, 32, 3.0, 1.0);
    return t;
}

// Nothing moves here, so each iteration computes the same normals again from fixed vertices.
// Copying the torus into the library's own types stays outside the timed loop.
void normalsProject(benchmark::State& state)
{
    const Torus& t = bigTorus();
    std::vector<geometry::Point> vertices;
    for (std::size_t v = 0; v < t.xyz.size(); v += 3) {
        vertices.emplace_back(t.xyz[v], t.xyz[v + 1], t.xyz[v + 2]);
    }
    std::vector<geometry::Face> faces;
    for (std::size_t f = 0; f < t.faces.size(); f += 3) {
        faces.push_back({t.faces[f], t.faces[f + 1], t.faces[f + 2]});
    }
    std::vector<geometry::Vector> normals(faces.size());
    for (auto _ : state) {
        geometry::unitNormals(vertices.data(), faces.data(), faces.size(), normals.data());
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
    // Gives a rate in faces per second next to the time. It is set after the loop, when the number
    // of iterations is final.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(faces.size()));
}

void normalsGlm(benchmark::State& state)
{
    const Torus& t = bigTorus();
    std::vector<glm::dvec3> vertices;
    for (std::size_t v = 0; v < t.xyz.size(); v += 3) {
        vertices.emplace_back(t.xyz[v], t.xyz[v + 1], t.xyz[v + 2]);
    }
    const std::vector<std::uint32_t>& faces = t.faces;
    std::vector<glm::dvec3> normals(faces.size() / 3);
    for (auto _ : state) {
        for (std::size_t f = 0; f < normals.size(); ++f) {
            // Corner a serves both edges, with the same corner order as the mesh benchmark, so the
            // normals point out of the torus.
            const glm::dvec3& a = vertices[faces[3 * f]];
            normals[f] = glm::normalize(glm::cross(vertices[faces[3 * f + 1]] - a, vertices[faces[3 * f + 2]] - a));
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(normals.size()));
}

void normalsEigen(benchmark::State& state)
{
    const Torus& t = bigTorus();
    std::vector<Eigen::Vector3d> vertices;
    for (std::size_t v = 0; v < t.xyz.size(); v += 3) {
        vertices.emplace_back(t.xyz[v], t.xyz[v + 1], t.xyz[v + 2]);
    }
    const std::vector<std::uint32_t>& faces = t.faces;
    std::vector<Eigen::Vector3d> normals(faces.size() / 3);
    for (auto _ : state) {
        for (std::size_t f = 0; f < normals.size(); ++f) {
            const Eigen::Vector3d& a = vertices[faces[3 * f]];
            normals[f] = (vertices[faces[3 * f + 1]] - a).cross(vertices[faces[3 * f + 2]] - a).normalized();
        }
        benchmark::DoNotOptimize(normals.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(normals.size()));
}

// The part of the name after the slash tells the libraries apart and the part before it must match
// within a group. Whole runs are reported in milliseconds, the much shorter normals passes in
// microseconds.
BENCHMARK(meshesProject)->Name("meshes/project")->Unit(benchmark::kMillisecond);
BENCHMARK(meshesGlm)->Name("meshes/glm")->Unit(benchmark::kMillisecond);
BENCHMARK(meshesEigen)->Name("meshes/eigen")->Unit(benchmark::kMillisecond);
BENCHMARK(normalsProject)->Name("normals/project")->Unit(benchmark::kMicrosecond);
BENCHMARK(normalsGlm)->Name("normals/glm")->Unit(benchmark::kMicrosecond);
BENCHMARK(normalsEigen)->Name("normals/eigen")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
