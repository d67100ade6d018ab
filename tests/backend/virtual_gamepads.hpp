// SDL virtual joysticks that SDL recognises as game controllers, for tests of the
// controller readings without hardware. Attach them before the framework context
// is made: its table of game controllers is filled only then.
#pragma once

#include <SDL.h>
#include <vector>

namespace dovask::testing {

// Keeps SDL's game-controller subsystem up while it lives, and detaches every
// virtual joystick it attached.
class VirtualGamepads {
public:
    VirtualGamepads();
    ~VirtualGamepads();
    VirtualGamepads(const VirtualGamepads&) = delete;
    VirtualGamepads& operator=(const VirtualGamepads&) = delete;

    // Attaches one more and gives its joystick instance id.
    SDL_JoystickID attach();
    void detach(SDL_JoystickID instance_id);
    // The device index of a connected joystick, for SDL's opening calls.
    static int device_index(SDL_JoystickID instance_id);

    // Sets a button or axis of an attached one; seen after the next controller update.
    void set_button(SDL_JoystickID instance_id, SDL_GameControllerButton button, bool down);
    void set_axis(SDL_JoystickID instance_id, SDL_GameControllerAxis axis, Sint16 value);

private:
    SDL_Joystick* joystick(SDL_JoystickID instance_id) const;

    std::vector<SDL_Joystick*> opened;
};

} // namespace dovask::testing
