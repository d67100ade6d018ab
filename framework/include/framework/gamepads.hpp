// The game controllers opened when the context was made, keyed by SDL joystick
// instance id. The table never changes afterwards, so ids stay valid for a whole run.
#pragma once

#include "framework/error.hpp"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <utility>

namespace framework {

using JoystickId = SDL_JoystickID; // a signed 32-bit number

// One open game controller; closes it when dropped.
class Gamepad {
public:
    explicit Gamepad(SDL_GameController* controller) : controller_(controller) {}
    Gamepad(Gamepad&& other) noexcept : controller_(std::exchange(other.controller_, nullptr)) {}
    Gamepad& operator=(Gamepad&& other) noexcept;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;
    ~Gamepad();

    // True while the button is held (SDL_GameControllerGetButton).
    bool button(SDL_GameControllerButton button) const;
    // The raw reading, -32768 to 32767 (SDL_GameControllerGetAxis).
    std::int16_t axis(SDL_GameControllerAxis axis) const;

private:
    SDL_GameController* controller_;
};

class Gamepads {
public:
    // Opens every joystick connected now that SDL recognises as a game controller.
    // Fails, naming the device and SDL's reason, when one of them cannot be opened.
    static Result<Gamepads> open_connected();

    bool has_gamepad(JoystickId id) const { return pads_.contains(id); }
    // The game controller under that instance id, or null when there is none.
    const Gamepad* find(JoystickId id) const;
    std::size_t size() const { return pads_.size(); }

private:
    std::map<JoystickId, Gamepad> pads_;
};

} // namespace framework
