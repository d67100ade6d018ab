// The whole-frame benchmark's clock: it times every present against the start of
// main, runs the key script between frames and asks the frame loop to stop, by an
// SDL quit event, once the wanted number of frames has been shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace bench {

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;
    // Called after each present with the count of frames shown so far; it may push
    // input events for the frames to come.
    using Script = std::function<void(std::uint64_t frames_shown)>;

    // `start` is the start of main; the run stops after `frames` presents (at least 2).
    FrameClock(Clock::time_point start, std::uint64_t frames, Script script);

    // Records a present that has just returned. The frame loop finishes the frame in
    // which the quit event arrives, so presents after the last counted one are ignored.
    void presented();

    // Milliseconds from the start of main to the return of the first present.
    double first_frame_ms() const;
    // Frames 2 to N per second: N - 1 frames over the time between presents 1 and N.
    double frames_per_second() const;
    std::uint64_t frames() const { return frames_; }

private:
    Clock::time_point start_;
    std::uint64_t frames_;
    Script script_;
    std::uint64_t shown_ = 0;
    Clock::time_point first_{};
    Clock::time_point last_{};
};

} // namespace bench
