// The engine's entry for running a game: it owns a backend, hands it the initial
// state, and gives back the final state when the backend's frame loop ends.
#pragma once

#include <concepts>
#include <utility>

namespace dovask {

// A backend that can run `State` consumes itself and hands the state back.
template <class B, class State>
concept BackendFor = std::movable<B> && requires(B backend, State state) {
    { std::move(backend).run(std::move(state)) } -> std::same_as<State>;
};

// Owns its backend and nothing else. Dropping an unrun runner drops the backend,
// which for a real backend closes its window.
template <class Backend>
class Runner {
public:
    explicit Runner(Backend backend) : backend(std::move(backend)) {}

    // Consumes the runner: the backend runs `state` and returns it unchanged.
    template <class State>
    requires BackendFor<Backend, State> State run(State state) && {
        return std::move(backend).run(std::move(state));
    }

private:
    Backend backend;
};

} // namespace dovask
