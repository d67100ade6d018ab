// A scripted stand-in for the backend's update context: tests set the delta time,
// the controller list and each controller's state, then hand it to the game's
// update. Time advances only when a test says so.
#pragma once

#include "dovask/controller.hpp"
#include "dovask/simulation.hpp"

#include <map>
#include <utility>
#include <vector>

namespace dovask::testing {

class ScriptedContext {
public:
    // Keyboard only (id 0), at rest, with `delta_time` seconds per frame.
    explicit ScriptedContext(float delta_time = 1.0f / 60.0f) : delta_time_(delta_time) {}

    float delta_time() const { return delta_time_; }
    std::vector<ControllerId> controllers() const { return ids_; }
    // A listed id without a state set reads as the default (released) state.
    ControllerState controller_state(ControllerId id) const {
        const auto found = states_.find(id);
        return found == states_.end() ? ControllerState{} : found->second;
    }

    void set_delta_time(float seconds) { delta_time_ = seconds; }
    void set_controllers(std::vector<ControllerId> ids) { ids_ = std::move(ids); }
    // The state that controller_state(id) gives from now on; the keyboard by default.
    ControllerState& state(ControllerId id = 0) { return states_[id]; }

private:
    float delta_time_;
    std::vector<ControllerId> ids_{0};
    std::map<ControllerId, ControllerState> states_;
};

static_assert(FrameInputs<ScriptedContext>);

} // namespace dovask::testing
