// A frame's duration as the game's delta time: seconds as a float, to the
// millisecond. The part below a millisecond is dropped, never rounded up, so a
// frame of 16.9 ms gives 0.016.
#pragma once

#include <chrono>

namespace dovask::backend {

// Whole seconds as a float, plus the whole milliseconds below one second divided by
// 1000, in float arithmetic throughout: the game's delta time is a float.
// `duration` is not negative (it comes from a steady clock).
float to_delta_time(std::chrono::nanoseconds duration);

} // namespace dovask::backend
