// What the keyboard does to the keyboard pseudo-controller (controller id 0): W, D,
// S and A steer the pad, J and K are buttons A and B, and a quit event or the
// release of Escape asks the game to stop. Keys are matched by their layout symbol;
// modifiers and the repeat flag are never read, so Shift+W and auto-repeats act as W.
#pragma once

#include "dovask/controller.hpp"

#include <SDL_events.h>

namespace dovask::backend {

// Applies one event to `keyboard`; true when the event asks to quit (SDL_QUIT, or
// Escape released). The pad keeps the last direction pressed; a release clears it
// only while it still shows that key's own direction. Other events change nothing.
bool apply_event(const SDL_Event& event, ControllerState& keyboard);

} // namespace dovask::backend
