/*
 * Polls SDL's queue once per call; empty optional when no event waits.
 */
#include "framework/event_pump.hpp"

namespace framework {

std::optional<SDL_Event> EventPump::poll() {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return std::nullopt;
    }
    return event;
}

} // namespace framework
