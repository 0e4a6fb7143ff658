// The single-precision sine and cosine that the rotation uses. Internal to
// the library.
#ifndef GEOMETRY_TRIGONOMETRY_SINGLE_H
#define GEOMETRY_TRIGONOMETRY_SINGLE_H

namespace geometry {
namespace trigonometry {

// float(sine(radians)) and float(cosine(radians)), bit for bit: a quick
// plain-double evaluation where it settles the single-precision rounding,
// else the correctly rounded doubles rounded to float. Returns whether the
// quick evaluation settled both.
bool sineCosineSingle(double radians, float& s, float& c);

// The same with the plain arithmetic, whatever the CPU (for the tests).
bool sineCosineSinglePlain(double radians, float& s, float& c);

// The plain arithmetic's quick values (paths.h's quickSineCosine).
bool quickSineCosinePlain(double radians, double& s, double& c);

}  // namespace trigonometry
}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_SINGLE_H
