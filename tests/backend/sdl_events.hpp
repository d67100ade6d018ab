// Real SDL events for driving the frame loop: built here, pushed into SDL's queue
// with SDL_PushEvent, and polled by the backend like any event of the window.
#pragma once

#include <SDL.h>
#include <span>

namespace dovask::testing {

inline SDL_Event key_down(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return event;
}

inline SDL_Event key_up(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event = key_down(sym, mod);
    event.type = SDL_KEYUP;
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

inline SDL_Event quit_event() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// Pushes the events in order; false if SDL refused one.
inline bool push_events(std::span<const SDL_Event> events) {
    for (SDL_Event event : events) {
        if (SDL_PushEvent(&event) != 1) {
            return false;
        }
    }
    return true;
}

} // namespace dovask::testing
