#include "dovask/backend/gamepad_state.hpp"

namespace dovask::backend {
namespace {

ButtonState button(SDL_GameController* gamepad, SDL_GameControllerButton which) {
    return from_bool(SDL_GameControllerGetButton(gamepad, which) != 0);
}

float axis(SDL_GameController* gamepad, SDL_GameControllerAxis which) {
    return static_cast<float>(SDL_GameControllerGetAxis(gamepad, which)) / 32768.0f;
}

} // namespace

ControllerState read_gamepad(SDL_GameController* gamepad) {
    ControllerState state{};
    state.a = button(gamepad, SDL_CONTROLLER_BUTTON_A);
    state.b = button(gamepad, SDL_CONTROLLER_BUTTON_B);
    state.x = button(gamepad, SDL_CONTROLLER_BUTTON_X);
    state.y = button(gamepad, SDL_CONTROLLER_BUTTON_Y);
    const float left_x = axis(gamepad, SDL_CONTROLLER_AXIS_LEFTX);
    const float left_y = axis(gamepad, SDL_CONTROLLER_AXIS_LEFTY);
    const float right_x = axis(gamepad, SDL_CONTROLLER_AXIS_RIGHTX);
    const float right_y = axis(gamepad, SDL_CONTROLLER_AXIS_RIGHTY);
    state.left_stick = Vec2{left_x, left_y};
    state.right_stick = Vec2{right_x, right_y};
    return state;
}

} // namespace dovask::backend
