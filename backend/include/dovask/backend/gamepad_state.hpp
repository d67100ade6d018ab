// A game controller read as an engine ControllerState: buttons A, B, X and Y, and
// the two sticks as raw axis readings divided by 32768. Nothing else is read; the
// controller's own direction pad never sets `dpad`.
#pragma once

#include "dovask/controller.hpp"

#include <framework/gamepads.hpp>

namespace dovask::backend {

// A fresh state from `gamepad`'s current readings (SDL's answers used as they
// come: no dead zone, no clamping). Sticks range from -1 to 32767/32768; y grows
// downwards.
ControllerState read_gamepad(const framework::Gamepad& gamepad);

} // namespace dovask::backend
