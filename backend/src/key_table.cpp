/*
 * Maps SDL events onto the keyboard pseudo-controller. apply_event dispatches on event type to
 * press or release. Each of these first asks direction_of whether the key steers the pad, and only
 * otherwise checks J and K.
 */
#include "dovask/backend/key_table.hpp"

namespace dovask::backend {
namespace {

// Every key but W, D, S and A gives none, which is how press and release tell pad keys from button
// keys.
OptionalDirection direction_of(SDL_Keycode key) {
    switch (key) {
    case SDLK_w:
        return Direction::Up;
    case SDLK_d:
        return Direction::Right;
    case SDLK_s:
        return Direction::Down;
    case SDLK_a:
        return Direction::Left;
    default:
        return OptionalDirection::none();
    }
}

void press(SDL_Keycode key, ControllerState& keyboard) {
    // A new direction simply replaces the old one, so holding W and then pressing D shows Right.
    if (const OptionalDirection direction = direction_of(key); direction.has_value()) {
        keyboard.dpad = direction;
    } else if (key == SDLK_j) {
        keyboard.a = ButtonState::Pressed;
    } else if (key == SDLK_k) {
        keyboard.b = ButtonState::Pressed;
    }
}

void release(SDL_Keycode key, ControllerState& keyboard) {
    if (const OptionalDirection direction = direction_of(key); direction.has_value()) {
        // No fall-back to another direction key that is still held.
        if (keyboard.dpad == direction) {
            keyboard.dpad = OptionalDirection::none();
        }
    } else if (key == SDLK_j) {
        keyboard.a = ButtonState::Released;
    } else if (key == SDLK_k) {
        keyboard.b = ButtonState::Released;
    }
}

} // namespace

bool apply_event(const SDL_Event& event, ControllerState& keyboard) {
    switch (event.type) {
    case SDL_QUIT:
        return true;
    case SDL_KEYDOWN:
        press(event.key.keysym.sym, keyboard);
        return false;
    case SDL_KEYUP:
        // Escape is matched before release, so its key-up only quits; its key-down reaches press,
        // which ignores it.
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            return true;
        }
        release(event.key.keysym.sym, keyboard);
        return false;
    default:
        return false;
    }
}

} // namespace dovask::backend
