/*
 * Attaches SDL virtual joysticks typed as game controllers, opens a handle on each so tests can
 * set its buttons and axes, and detaches them again. Each attach pushes its open handle onto
 * `opened`. Every per-pad call looks the handle up there by instance id, so only pads attached
 * through this object can be set. Teardown runs detach for each remaining handle, and detach works
 * out the device index before closing, since SDL detaches by device index.
 */
#include "virtual_gamepads.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace dovask::testing {
namespace {

// Turns an SDL failure into an exception whose text is the call's name followed by SDL's own error
// string.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
    }
}

} // namespace

VirtualGamepads::VirtualGamepads() {
    check(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0, "SDL_InitSubSystem");
}

VirtualGamepads::~VirtualGamepads() {
    // A framework context shuts all of SDL down when dropped, and with it every
    // virtual joystick and handle: then nothing is left to release here.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        return;
    }
    // The loop ends only because detach erases the handle it closes, so each pass removes the last
    // entry.
    while (!opened.empty()) {
        detach(SDL_JoystickInstanceID(opened.back()));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_JoystickID VirtualGamepads::attach() {
    const int device_index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    check(device_index >= 0, "SDL_JoystickAttachVirtual");
    // A pad that SDL does not take for a game controller fails here, before any handle is opened
    // or stored.
    check(SDL_IsGameController(device_index) == SDL_TRUE, "SDL_IsGameController");
    // Values are set through an open joystick; this handle is ours, not the
    // framework's.
    SDL_Joystick* handle = SDL_JoystickOpen(device_index);
    check(handle != nullptr, "SDL_JoystickOpen");
    opened.push_back(handle);
    return SDL_JoystickInstanceID(handle);
}

void VirtualGamepads::detach(SDL_JoystickID instance_id) {
    SDL_Joystick* handle = joystick(instance_id);
    // The index is found while the joystick is still connected and its handle still open.
    // SDL_JoystickDetachVirtual takes that index, not the instance id.
    const int index = device_index(instance_id);
    SDL_JoystickClose(handle);
    std::erase(opened, handle);
    check(SDL_JoystickDetachVirtual(index) == 0, "SDL_JoystickDetachVirtual");
}

int VirtualGamepads::device_index(SDL_JoystickID instance_id) {
    // Scans the joysticks connected now, since no index is kept at attach time. It returns -1 when
    // none has the id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_id) {
            return i;
        }
    }
    return -1;
}

SDL_Joystick* VirtualGamepads::joystick(SDL_JoystickID instance_id) const {
    const auto it = std::ranges::find_if(
        opened, [&](SDL_Joystick* j) { return SDL_JoystickInstanceID(j) == instance_id; });
    if (it == opened.end()) {
        throw std::runtime_error("no virtual joystick " + std::to_string(instance_id));
    }
    return *it;
}

void VirtualGamepads::set_button(SDL_JoystickID instance_id, SDL_GameControllerButton button,
                                 bool down) {
    check(SDL_JoystickSetVirtualButton(joystick(instance_id), button, down ? 1 : 0) == 0,
          "SDL_JoystickSetVirtualButton");
}

void VirtualGamepads::set_axis(SDL_JoystickID instance_id, SDL_GameControllerAxis axis,
                               Sint16 value) {
    check(SDL_JoystickSetVirtualAxis(joystick(instance_id), axis, value) == 0,
          "SDL_JoystickSetVirtualAxis");
}

} // namespace dovask::testing
