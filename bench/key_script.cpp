#include "key_script.hpp"

#include "dovask/fatal.hpp"
#include "sdl_events.hpp"

#include <SDL.h>
#include <string>

namespace bench {
namespace {

void push_key(const SDL_Event& event) {
    if (!dovask::testing::push_event(event)) {
        dovask::fatal(std::string("Pushing a key event: ") + SDL_GetError());
    }
}

void press(SDL_Keycode key) {
    push_key(dovask::testing::key_down(key));
}

void release(SDL_Keycode key) {
    push_key(dovask::testing::key_up(key));
}

} // namespace

void push_walk_keys(std::uint64_t frames_shown) {
    switch (frames_shown % walk_cycle_frames) {
    case 0:
        release(SDLK_w);
        press(SDLK_d);
        break;
    case 60:
        release(SDLK_d);
        press(SDLK_s);
        break;
    case 120:
        release(SDLK_s);
        press(SDLK_a);
        break;
    case 150: // held with Left: the menu opens on the left slot
        press(SDLK_j);
        break;
    case 179: // released with Left held: the bottle goes into the hand
        release(SDLK_j);
        break;
    case 180:
        release(SDLK_a);
        press(SDLK_w);
        break;
    case 210:
        press(SDLK_j);
        break;
    case 239: // released with Up held: the empty slot again
        release(SDLK_j);
        break;
    default:
        break;
    }
}

} // namespace bench
