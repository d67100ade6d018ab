// Sine and cosine of a float angle, taken in double precision and rounded back to
// float, so the figure's animation and the gauges' rims come out the same on every
// machine whatever its single-precision maths library does.
#pragma once

#include <cmath>

namespace tovrin {

// sin(x) in radians: x widened to double, the result rounded to float.
inline float sine(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

// cos(x) in radians: x widened to double, the result rounded to float.
inline float cosine(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

} // namespace tovrin
