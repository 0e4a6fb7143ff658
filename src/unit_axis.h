// The unit axis of a rotation, shared by rotation() and
// Quaternion::fromAxisAngle. Internal: not installed.
#ifndef GEOMETRY_UNIT_AXIS_H
#define GEOMETRY_UNIT_AXIS_H

namespace geometry {

class Vector;

namespace unit_axis {

enum class Kind {
    unit,     // x, y, z hold the unit axis
    zero,     // all three components are +0 or -0: no direction
    invalid,  // a component is infinite or NaN
};

// The axis's direction as a unit vector (x, y, z), in the order that
// rotation() states: an axis whose largest component lies outside
// [2^-500, 2^500] is scaled by 2^600 or 2^-600 first, then
// sqrt((x*x + y*y) + z*z) and true divisions by it, Vector::normalize's
// order. x, y, z are written only for Kind::unit.
Kind of(const Vector& axis, double& x, double& y, double& z);

}  // namespace unit_axis
}  // namespace geometry

#endif  // GEOMETRY_UNIT_AXIS_H
