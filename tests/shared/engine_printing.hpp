// How the engine's values read in test failure messages and in recorded drawing: one
// text per type, so a vector reads the same in an EXPECT_EQ and in a renderer's
// listing. GoogleTest finds each PrintTo beside its type by argument-dependent lookup.
#pragma once

#include "dovask/color.hpp"
#include "dovask/controller.hpp"
#include "dovask/math.hpp"
#include "dovask/shape_mode.hpp"

#include <cstdio>
#include <ostream>
#include <string>

namespace dovask::testing {

// Six significant digits, as printf's %g writes them.
inline std::string format_number(float x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(x));
    return buffer;
}

// "(x, y)".
inline std::string format_point(Vec2 p) {
    return "(" + format_number(p.x) + ", " + format_number(p.y) + ")";
}

// "fill", or "outline <width>".
inline std::string format_mode(ShapeMode m) {
    return m.is_fill() ? "fill" : "outline " + format_number(m.width);
}

// "rgba(r, g, b, a)".
inline std::string format_rgba(ColorRgba c) {
    return "rgba(" + format_number(c.red) + ", " + format_number(c.green) + ", " +
           format_number(c.blue) + ", " + format_number(c.alpha) + ")";
}

} // namespace dovask::testing

namespace glm {

inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << dovask::testing::format_point(v);
}

} // namespace glm

namespace dovask {

// By the fields the backend and the game read.
inline void PrintTo(const ControllerState& s, std::ostream* os) {
    *os << "{dpad " << s.dpad << ", a " << s.a << ", b " << s.b << ", x " << s.x << ", y " << s.y
        << ", left " << testing::format_point(s.left_stick) << ", right "
        << testing::format_point(s.right_stick) << "}";
}

} // namespace dovask
