// Real SDL events for driving a window's frame loop, in the tests and in the
// benchmarks' scripted keys: built here as SDL's own keyboard would make them,
// pushed into SDL's queue with SDL_PushEvent, and polled like any event of the window.
#pragma once

#include <SDL.h>
#include <optional>
#include <span>

namespace dovask::testing {

// A key event of `type` (SDL_KEYDOWN or SDL_KEYUP). `sym` is the key's symbol in the
// layout, `scancode` its place on the keyboard: by default the place that SDL's
// keymap gives the symbol.
inline SDL_Event key_event(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0,
                           std::optional<SDL_Scancode> scancode = std::nullopt) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = scancode.value_or(SDL_GetScancodeFromKey(sym));
    return event;
}

inline SDL_Event key_down(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    return key_event(SDL_KEYDOWN, sym, mod, repeat);
}

inline SDL_Event key_up(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    return key_event(SDL_KEYUP, sym, mod);
}

// An event that carries nothing but its type.
inline SDL_Event event_of_type(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

inline SDL_Event quit_event() {
    return event_of_type(SDL_QUIT);
}

// Pushes the events in order; false if SDL refused one (SDL_GetError says why).
inline bool push_events(std::span<const SDL_Event> events) {
    for (SDL_Event event : events) {
        if (SDL_PushEvent(&event) != 1) {
            return false;
        }
    }
    return true;
}

inline bool push_event(const SDL_Event& event) {
    return push_events(std::span(&event, 1));
}

} // namespace dovask::testing
