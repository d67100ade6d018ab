// Prints controller states in test failures by the fields the backend sets.
#pragma once

#include "dovask/controller.hpp"

#include <ostream>

namespace dovask {

inline void PrintTo(const ControllerState& s, std::ostream* os) {
    *os << "{dpad " << s.dpad << ", a " << s.a << ", b " << s.b << ", x " << s.x << ", y " << s.y
        << ", left (" << s.left_stick.x << ", " << s.left_stick.y << "), right (" << s.right_stick.x
        << ", " << s.right_stick.y << ")}";
}

} // namespace dovask
