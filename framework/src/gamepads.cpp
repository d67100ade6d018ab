/*
 * Opens every connected joystick that SDL recognises as a game controller and keys it by joystick
 * instance id; each Gamepad owns its controller and closes it.
 */
#include "framework/gamepads.hpp"

#include <string>

namespace framework {

// Swapping hands over the other's controller and gives it ours, so the moved-from object closes
// the old one when it is destroyed.
Gamepad& Gamepad::operator=(Gamepad&& other) noexcept {
    std::swap(controller_, other.controller_);
    return *this;
}

Gamepad::~Gamepad() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
}

bool Gamepad::button(SDL_GameControllerButton button) const {
    return SDL_GameControllerGetButton(controller_, button) != 0;
}

std::int16_t Gamepad::axis(SDL_GameControllerAxis axis) const {
    return SDL_GameControllerGetAxis(controller_, axis);
}

Result<Gamepads> Gamepads::open_connected() {
    Gamepads gamepads;
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Joysticks without a controller mapping are skipped instead of failing the whole open.
        if (!SDL_IsGameController(index)) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller) {
            const char* name = SDL_GameControllerNameForIndex(index);
            return std::unexpected(sdl_error(std::string("Opening the game controller ") +
                                             (name ? name : "without a name")));
        }
        // Keyed by the instance id that SDL's controller events carry, not by the device index.
        JoystickId id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        gamepads.pads_.emplace(id, Gamepad(controller));
    }
    return gamepads;
}

const Gamepad* Gamepads::find(JoystickId id) const {
    auto it = pads_.find(id);
    return it == pads_.end() ? nullptr : &it->second;
}

} // namespace framework
