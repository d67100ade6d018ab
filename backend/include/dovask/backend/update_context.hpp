// What the frame loop hands the game's update: the framework context, lent for the
// one call, and this frame's copy of the keyboard state. It answers the frame's
// delta time, the controller ids and each controller's state.
#pragma once

#include "dovask/controller.hpp"
#include "dovask/simulation.hpp"

#include <framework/context.hpp>
#include <vector>

namespace dovask::backend {

class UpdateContext {
public:
    UpdateContext(framework::Context context, ControllerState keyboard)
        : context(std::move(context)), keyboard(keyboard) {}

    // Seconds of the last frame (between the timer's two latest ticks; the first
    // frame counts from the context's creation), millisecond resolution. The same
    // value for every call within one update.
    float delta_time() const;
    // 0 (the keyboard), then k + 1 for each game controller under joystick instance
    // id k in 0 to 3, ascending.
    std::vector<ControllerId> controllers() const;
    // 0: a copy of this frame's keyboard state. k: the game controller under joystick
    // instance id k - 1, read now. An id with no controller is fatal.
    ControllerState controller_state(ControllerId id) const;

    // Consumes the update context and gives back the framework context; the keyboard
    // copy goes with it.
    framework::Context take_context() && { return std::move(context); }

private:
    framework::Context context;
    ControllerState keyboard;
};

static_assert(dovask::FrameInputs<UpdateContext>);

} // namespace dovask::backend
