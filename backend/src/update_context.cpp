/*
 * Answers the game's per-frame queries from the lent framework context. The delta time converts
 * the timer's last delta. controllers and controller_state adapt the framework's gamepad set to
 * controller ids, through lambdas handed to the helpers in controller_ids.
 */
#include "dovask/backend/update_context.hpp"

#include "dovask/backend/controller_ids.hpp"
#include "dovask/backend/delta_time.hpp"
#include "dovask/backend/gamepad_state.hpp"

namespace dovask::backend {

float UpdateContext::delta_time() const {
    return to_delta_time(context.timer().delta());
}

std::vector<ControllerId> UpdateContext::controllers() const {
    const framework::Gamepads& gamepads = context.gamepads();
    return controller_ids([&](SDL_JoystickID id) { return gamepads.has_gamepad(id); });
}

ControllerState UpdateContext::controller_state(ControllerId id) const {
    if (id == keyboard_id) {
        // The copy taken when the context was made, after this frame's events were applied.
        return keyboard;
    }
    const framework::Gamepads& gamepads = context.gamepads();
    // require_gamepad stops the program when find gives null, so read_gamepad is only reached with
    // an existing controller.
    return read_gamepad(*require_gamepad(id, [&](SDL_JoystickID i) { return gamepads.find(i); }));
}

} // namespace dovask::backend
