#pragma once
// Comparing rotations in tests: the angle between two of them, whichever sign their quaternions have.
#include <cmath>

#include "platform/core/math.h"

// Degrees between two rotations.
inline float angleBetween(rr::Quat a, rr::Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::fmin(d, 1.0f)) * rr::kRadToDeg;
}
