// A frame's duration as the game's delta time: seconds in f32 with millisecond
// resolution. The part below a millisecond is dropped, never rounded up, so a
// frame of 16.9 ms gives 0.016.
#pragma once

#include <chrono>

namespace dovask::backend {

// Whole seconds as f32, plus the whole milliseconds below one second / 1000 in f32.
// `duration` is not negative (it comes from a steady clock).
float to_delta_time(std::chrono::nanoseconds duration);

} // namespace dovask::backend
