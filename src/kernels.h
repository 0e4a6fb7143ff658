// The library's inner loops, one definition per instruction set, and the
// choice among them. Internal: not installed, not part of the interface.
//
// Every kernel gives the bits of the scalar orders of evaluation
// (geometry/detail/orders.h): the same products, added in the same order
// from +0.0, each rounded to double on its own. The scalar kernel is those
// orders; the vector kernels only do several independent elements at once,
// in loops over the renderings of geometry/detail/packed.h.
#ifndef GEOMETRY_KERNELS_H
#define GEOMETRY_KERNELS_H

#include <cstddef>
#include <cstdint>

namespace geometry {
namespace kernels {

using Elements = double[4][4];

// out = a x b; out may be a or b.
using MatrixProduct = void (*)(const Elements& a, const Elements& b, Elements& out);
// Each of count tuples, four doubles (x, y, z, w) apiece and one after the
// other from from, gives m . tuple (orders.h's transform) in the same place
// from to on. to may be from (each tuple is read before it is written);
// otherwise the two do not overlap.
using Transform = void (*)(const Elements& m, const double* from, double* to, std::size_t count);
// The same for three tuples anywhere in memory (a triangle's vertices), none
// of them overlapping another.
using TransformThree = void (*)(const Elements& m, double* first, double* second, double* third);
// The divisions of normalize: quotients[0..2] become x / length, y / length
// and z / length, true divisions (multiplying by 1/length would round twice).
// The values come in registers, already loaded for the length: reloading
// them could merge two 8-byte loads into one 16-byte load, which cannot take
// its values from the caller's 8-byte stores still in flight, and stalls.
// Returns length, so that normalize can end in the call.
using DivideByLength = double (*)(double x, double y, double z, double length, double* quotients);
// The unit normal of each of count faces (three vertex indices apiece, one
// face after the other from faces), orders.h's unitNormal of the vertices
// (four doubles apiece from vertices, x, y, z, w; w unread), into normals:
// x, y, z and w = +0.0, four doubles a face. normals overlaps neither input.
using UnitNormals = void (*)(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals);
// The least and greatest x, y, z of count points (four doubles apiece from
// points; w unread) in orders.h's takeIn order, into lower[0..2] and
// upper[0..2]: +inf and -inf where no value is taken in.
using Bounds = void (*)(const double* points, std::size_t count, double* lower, double* upper);

struct Kernel {
    const char* name;
    MatrixProduct product;
    Transform transform;
    TransformThree transformThree;
    DivideByLength divide;
    UnitNormals unitNormals;
    Bounds bounds;
};

// The kernels this build has and this CPU can run, the scalar reference
// first. For the tests, which check every one against the reference.
const Kernel* available(std::size_t& count);

// The one the library uses: the last of the available ones (the widest).
const Kernel& chosen();

// The chosen kernel's operations, as the library calls them.
void product(const Elements& a, const Elements& b, Elements& out);
void transform(const Elements& m, const double* from, double* to, std::size_t count);
void transformThree(const Elements& m, double* first, double* second, double* third);
// Scales (x, y, z) = (xyz[0], xyz[1], xyz[2]) to length 1 and returns the
// length before: orders.h's normalize, with the chosen kernel's divide.
double normalize(double* xyz);
void unitNormals(const double* vertices, const std::uint32_t* faces, std::size_t count, double* normals);
void bounds(const double* points, std::size_t count, double* lower, double* upper);

}  // namespace kernels
}  // namespace geometry

#endif  // GEOMETRY_KERNELS_H
