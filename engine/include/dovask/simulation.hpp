// What a backend needs of a game state, and what a game needs of the backend's
// per-frame update context. The contexts are the backend's own types; the engine
// names only what they must offer.
#pragma once

#include "dovask/controller.hpp"

#include <concepts>
#include <cstdint>
#include <vector>

namespace dovask {

// 0 is the keyboard; 1 to 4 are game controllers.
using ControllerId = std::uint32_t;

// The frame's inputs, as a game's update reads them from its update context; during
// one update call a model answers:
//   delta_time()          seconds of the last frame as a float, to the millisecond
//   controllers()         the ids to read, the keyboard (0) first
//   controller_state(id)  a fresh copy of that controller's state
// Tests drive the game with a scripted model; the program with the backend's
// UpdateContext.
template <class C>
concept FrameInputs = requires(const C& c, ControllerId id) {
    { c.delta_time() } -> std::same_as<float>;
    { c.controllers() } -> std::same_as<std::vector<ControllerId>>;
    { c.controller_state(id) } -> std::same_as<ControllerState>;
};

// A state that a backend can run: once per frame, update with the frame's update
// context (it may change the state), then draw with the frame's draw context (it
// may not). Neither can end the loop; draw clears and presents by itself. The
// contexts are lent for the one call.
template <class S, class Update, class Draw>
concept Simulation = requires(S& state, const S& const_state, Update& update, Draw& draw) {
    state.update(update);
    const_state.draw(draw);
};

} // namespace dovask
