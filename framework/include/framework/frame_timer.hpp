// The frame timer: the only clock that the game's time comes from (presents read the
// same clock, but only to keep their pace). Each tick records the time since the
// previous tick; the first tick measures from the timer's start, which is when the
// context was made.
#pragma once

#include <chrono>

namespace framework {

class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameTimer(Clock::time_point start = Clock::now()) : last_tick_(start) {}

    // Reads the clock and records the time since the previous tick (or the start).
    void tick() { tick_at(Clock::now()); }
    // As tick, at a given time: for tests, which script time instead of waiting.
    void tick_at(Clock::time_point now);

    // The time between the two latest ticks; zero before the first tick.
    Clock::duration delta() const { return delta_; }

    // Offers the rest of this thread's time slice to other ready threads.
    static void yield();

private:
    Clock::time_point last_tick_;
    Clock::duration delta_{};
};

} // namespace framework
