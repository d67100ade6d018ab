// Vectors and transforms shared by the engine, the backend and the game.
// glm holds the data; the few operations whose rounding matters are written out
// here so that every caller computes them the same way.
#pragma once

#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace dovask {

// A 2D vector or point in view units; y grows downwards on screen.
using Vec2 = glm::vec2;

// A 3 x 3 transform of 2D points, column-major as glm stores it: transform[c][r] is
// the entry in column c and row r.
using Transform = glm::mat3;

// Euclidean length, sqrt(x * x + y * y) in float.
inline float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The vector divided by its length. (glm::normalize multiplies by an inverse square
// root, which rounds differently.) A zero vector gives NaN components.
inline Vec2 normalized(Vec2 v) {
    const float l = length(v);
    return Vec2{v.x / l, v.y / l};
}

// The translation by `offset`: bottom row (0, 0, 1).
inline Transform translation(Vec2 offset) {
    Transform t(1.0f);
    t[2][0] = offset.x;
    t[2][1] = offset.y;
    return t;
}

// The uniform scaling by `factor` about the origin: bottom row (0, 0, 1).
inline Transform scaling(float factor) {
    Transform t(1.0f);
    t[0][0] = factor;
    t[1][1] = factor;
    return t;
}

} // namespace dovask
