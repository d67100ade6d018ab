// Controller ids against the joystick instance ids of game controllers: 0 is the
// keyboard, and id k names the game controller under instance id k - 1. Listing
// looks only at instance ids 0 to 3; reading by id works for any instance id.
#pragma once

#include "dovask/fatal.hpp"
#include "dovask/simulation.hpp"

#include <SDL_joystick.h>
#include <cassert>
#include <string>
#include <vector>

namespace dovask::backend {

inline constexpr ControllerId keyboard_id = 0;

// Listing stops at this instance id, so at most four game controllers are listed.
inline constexpr SDL_JoystickID last_listed_instance_id = 3;

// A game controller's id: its instance id + 1, added in SDL's signed type, which the
// listed instance ids (0 to 3) cannot overflow.
constexpr ControllerId to_controller_id(SDL_JoystickID instance_id) {
    return static_cast<ControllerId>(instance_id + 1);
}

// The instance id behind game controller id k: k - 1. The keyboard has none.
constexpr SDL_JoystickID to_instance_id(ControllerId id) {
    assert(id != keyboard_id && "the keyboard has no joystick instance id");
    return static_cast<SDL_JoystickID>(id - 1);
}

// The keyboard's id, then to_controller_id(i) for every instance id i from 0 to 3,
// ascending, for which `has_gamepad(i)` holds. One to five ids.
template <class HasGamepad>
std::vector<ControllerId> controller_ids(HasGamepad&& has_gamepad) {
    std::vector<ControllerId> ids{keyboard_id};
    for (SDL_JoystickID instance_id = 0; instance_id <= last_listed_instance_id; ++instance_id) {
        if (has_gamepad(instance_id)) {
            ids.push_back(to_controller_id(instance_id));
        }
    }
    return ids;
}

// The game controller that `find(instance id)` gives for game controller `id`. A
// null answer means the caller named a controller that does not exist: a broken
// invariant, fatal.
template <class Find>
auto require_gamepad(ControllerId id, Find&& find) {
    auto* gamepad = find(to_instance_id(id));
    if (gamepad == nullptr) {
        fatal("No game controller with id " + std::to_string(id));
    }
    return gamepad;
}

} // namespace dovask::backend
