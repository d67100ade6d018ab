/*
 * Builds a ControllerState from a gamepad's current readings. The four face buttons go through
 * from_bool. Each stick axis becomes the raw signed reading divided by 32768 as a float. Every
 * other field keeps what ControllerState{} gives it.
 */
#include "dovask/backend/gamepad_state.hpp"

namespace dovask::backend {
namespace {

float stick_axis(const framework::Gamepad& gamepad, SDL_GameControllerAxis which) {
    // A raw reading of -32768 gives exactly -1, 16384 gives 0.5, and 32767 gives just under 1.
    return static_cast<float>(gamepad.axis(which)) / 32768.0f;
}

} // namespace

ControllerState read_gamepad(const framework::Gamepad& gamepad) {
    // Value-initialised, so dpad and any field not set below keep their defaults.
    ControllerState state{};
    state.a = from_bool(gamepad.button(SDL_CONTROLLER_BUTTON_A));
    state.b = from_bool(gamepad.button(SDL_CONTROLLER_BUTTON_B));
    state.x = from_bool(gamepad.button(SDL_CONTROLLER_BUTTON_X));
    state.y = from_bool(gamepad.button(SDL_CONTROLLER_BUTTON_Y));
    const float left_x = stick_axis(gamepad, SDL_CONTROLLER_AXIS_LEFTX);
    const float left_y = stick_axis(gamepad, SDL_CONTROLLER_AXIS_LEFTY);
    const float right_x = stick_axis(gamepad, SDL_CONTROLLER_AXIS_RIGHTX);
    const float right_y = stick_axis(gamepad, SDL_CONTROLLER_AXIS_RIGHTY);
    state.left_stick = Vec2{left_x, left_y};
    state.right_stick = Vec2{right_x, right_y};
    return state;
}

} // namespace dovask::backend
