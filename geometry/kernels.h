// The library's inner loops, one definition per instruction set, and the
// choice among them. Internal: not installed, not part of the interface.
//
// Every kernel gives the bits of the scalar definition: the same products,
// added in the same order from +0.0, each rounded to double on its own. The
// vector kernels only do several independent elements at once.
#ifndef GEOMETRY_KERNELS_H
#define GEOMETRY_KERNELS_H

#include <cstddef>

namespace geometry {
namespace kernels {

using Elements = double[4][4];

// out = a x b; out may be a or b.
using MatrixProduct = void (*)(const Elements& a, const Elements& b, Elements& out);
// Each of count tuples, four doubles (x, y, z, w) apiece and one after the
// other from first, becomes m . tuple in place.
using ApplyInPlace = void (*)(const Elements& m, double* first, std::size_t count);

struct Kernel {
    const char* name;
    MatrixProduct product;
    ApplyInPlace apply;
};

// The kernels this build has and this CPU can run, the scalar reference
// first. For the tests, which check every one against the reference.
const Kernel* available(std::size_t& count);

// The one the library uses: the last of the available ones (the widest).
const Kernel& chosen();

// The chosen kernel's operations, as the library calls them.
void product(const Elements& a, const Elements& b, Elements& out);
void apply(const Elements& m, double* first, std::size_t count);

}  // namespace kernels
}  // namespace geometry

#endif  // GEOMETRY_KERNELS_H
