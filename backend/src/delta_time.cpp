/*
 * Splits a nanosecond duration into whole seconds and the rest, cuts the rest down to whole
 * milliseconds by integer division, and adds the two as floats.
 */
#include "dovask/backend/delta_time.hpp"

#include <cassert>
#include <cstdint>

namespace dovask::backend {

float to_delta_time(std::chrono::nanoseconds duration) {
    assert(duration.count() >= 0 && "a frame duration is never negative");
    const auto whole_seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    const auto below_one_second = duration - whole_seconds;
    // For example, 2,016,900,000 ns leaves 16,900,000 ns below the second, which divides to 16 ms,
    // so the result is about 2.016.
    const auto whole_milliseconds = below_one_second.count() / 1'000'000;
    const float seconds = static_cast<float>(static_cast<std::uint64_t>(whole_seconds.count()));
    return seconds + static_cast<float>(whole_milliseconds) / 1000.0f;
}

} // namespace dovask::backend
