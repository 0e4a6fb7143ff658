// Rodrigues' rotation block, shared by RotationMatrix and rotation(): the
// two differ only in where the sine and cosine come from. Internal: not
// installed.
#ifndef GEOMETRY_RODRIGUES_H
#define GEOMETRY_RODRIGUES_H

namespace geometry {

// Sets the upper-left 3x3 block of m to c*I + s*K + t*k*k^T for the unit
// axis k = (x, y, z) and t = 1 - c, and column 3 of rows 0 to 2 to +0.0, as
// in the identity. Each mirrored pair shares its two rounded
// terms, and (x*y)*t is not x*(y*t): the groupings are binding.
void setRodriguesBlock(double x, double y, double z, double s, double c, double (&m)[4][4]);

}  // namespace geometry

#endif  // GEOMETRY_RODRIGUES_H
