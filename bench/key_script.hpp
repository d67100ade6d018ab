// The scripted keyboard of the game-walk run: the player walks a square (D, S, A,
// W, a second each at 60 frames per leg), and on the left and up legs holds J and
// releases it while the direction is held, so the radial menu opens and the bottle
// goes into and out of the hand. Keys go in as SDL key events, as a user's would.
#pragma once

#include <cstdint>

namespace bench {

// Frames in one round of the script.
inline constexpr std::uint64_t walk_cycle_frames = 240;

// Pushes the key events due after `frames_shown` frames; fatal if SDL refuses one.
void push_walk_keys(std::uint64_t frames_shown);

} // namespace bench
