/// \file
/// Transformation matrices: translation, scale and rotation about an axis.
#ifndef GEOMETRY_TRANSFORM_H
#define GEOMETRY_TRANSFORM_H

#include "geometry/matrix.h"

namespace geometry {

/// The report's value of pi: RotationMatrix turns its degrees into radians
/// with it, not with the full-precision pi, so a requested 90 degrees turns
/// by about 89.99992 degrees. For pi itself use geometry::pi (rotation.h);
/// the functions of rotation.h and quaternion.h take radians.
constexpr double PI = 3.14159;

/// A translation by (tx, ty, tz).
class TranslationMatrix : public Matrix4 {
public:
    /// The identity with (tx, ty, tz) in column 3.
    TranslationMatrix(double tx, double ty, double tz);
};

/// A scale along the three axes.
class ScaleMatrix : public Matrix4 {
public:
    /// The identity with (sx, sy, sz) on the first three diagonal places.
    ScaleMatrix(double sx, double sy, double sz);
};

/// A rotation about an axis through the origin.
class RotationMatrix : public Matrix4 {
public:
    /// Rotation by angle degrees about the axis (ax, ay, az) through the
    /// origin, counter-clockwise seen from the axis tip (right-hand rule).
    /// Only the axis direction matters. The zero axis gives a uniform scale by
    /// the cosine instead of a rotation. The radians are (angle / 180) * PI;
    /// their sine and cosine are the library's correctly rounded ones
    /// (geometry::sineCosine), rounded to single precision.
    RotationMatrix(double angle, double ax, double ay, double az);
};

}  // namespace geometry

#endif  // GEOMETRY_TRANSFORM_H
