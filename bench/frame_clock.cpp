/*
 * Counts presents up to the wanted number. The first present's time starts the measured span, each
 * earlier present runs the script, and the last present stamps the end and pushes a quit event.
 */
#include "frame_clock.hpp"

#include "dovask/fatal.hpp"
#include "sdl_events.hpp"

#include <SDL.h>
#include <string>
#include <utility>

namespace bench {

FrameClock::FrameClock(Clock::time_point start, std::uint64_t frames, Script script)
    : start_(start), frames_(frames), script_(std::move(script)) {}

void FrameClock::presented() {
    if (shown_ >= frames_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    ++shown_;
    // The first present is also the end point of first_frame_ms.
    if (shown_ == 1) {
        first_ = now;
    }
    if (shown_ < frames_) {
        if (script_) {
            script_(shown_);
        }
        return;
    }
    // Only reached once, at present number frames_; later presents return early above.
    last_ = now;
    if (!dovask::testing::push_event(dovask::testing::quit_event())) {
        dovask::fatal(std::string("Pushing the quit event: ") + SDL_GetError());
    }
}

double FrameClock::first_frame_ms() const {
    return std::chrono::duration<double, std::milli>(first_ - start_).count();
}

double FrameClock::frames_per_second() const {
    const double seconds = std::chrono::duration<double>(last_ - first_).count();
    // For example, 100 frames whose presents 1 and 100 lie 1.98 s apart give 99 / 1.98 = 50 frames
    // per second.
    return static_cast<double>(frames_ - 1) / seconds;
}

} // namespace bench
