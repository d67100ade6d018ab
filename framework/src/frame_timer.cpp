/*
 * Each tick records the time since the previous tick and remembers now.
 */
#include "framework/frame_timer.hpp"

#include <thread>

namespace framework {

void FrameTimer::tick_at(Clock::time_point now) {
    delta_ = now - last_tick_;
    last_tick_ = now;
}

void FrameTimer::yield() {
    std::this_thread::yield();
}

} // namespace framework
