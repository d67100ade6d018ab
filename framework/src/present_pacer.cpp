#include "present_pacer.hpp"

#include <atomic>

namespace framework::detail {

std::ostream& operator<<(std::ostream& os, SwapPacing pacing) {
    switch (pacing) {
    case SwapPacing::Unpaced:
        return os << "Unpaced";
    case SwapPacing::VsyncAccepted:
        return os << "VsyncAccepted";
    case SwapPacing::VsyncRefused:
        return os << "VsyncRefused";
    }
    return os << "SwapPacing(" << int(pacing) << ")";
}

PaceClock::duration refresh_period(int rate_hz) {
    const std::chrono::nanoseconds::rep per_second = 1'000'000'000;
    const std::chrono::nanoseconds::rep rate = rate_hz > 0 ? rate_hz : 60;
    return std::chrono::nanoseconds((per_second + rate - 1) / rate);
}

namespace {

std::atomic<bool> swap_interval_taken_as_accepted{false};

} // namespace

SwapPacing swap_pacing(bool vsync, bool interval_accepted) {
    if (!vsync) {
        return SwapPacing::Unpaced;
    }
    return interval_accepted || swap_interval_taken_as_accepted.load() ? SwapPacing::VsyncAccepted
                                                                       : SwapPacing::VsyncRefused;
}

void take_swap_interval_as_accepted_in_tests(bool on) {
    swap_interval_taken_as_accepted.store(on);
}

std::optional<PaceClock::time_point> PresentPacer::wait_after_swap(PaceClock::time_point began,
                                                                   PaceClock::time_point returned,
                                                                   PaceClock::duration period) {
    if (pacing_ == SwapPacing::Unpaced) {
        return std::nullopt;
    }
    // A swap that itself took half a period or more waited for a refresh: vsync paced
    // it, and a wait after it would only miss the next refresh. The schedule starts
    // again from it. Only the swap counts: the time since the previous present would
    // take in the frame's own update and draw, and pass a heavy frame on a driver
    // whose swaps return at once for one that vsync paced.
    const bool paced_by_vsync =
        pacing_ == SwapPacing::VsyncAccepted && returned - began >= period / 2;
    if (!started_ || paced_by_vsync) {
        started_ = true;
        previous_due_ = returned;
        return std::nullopt;
    }

    // Presents are due whole periods apart, whatever each frame took, so the rate
    // does not drift by the time spent drawing.
    const PaceClock::time_point due = previous_due_ + period;
    if (returned < due) {
        previous_due_ = due;
        return due;
    }
    // Late by less than a period, the next present keeps the schedule. Behind by a
    // whole period or more, the schedule starts again from here rather than rush
    // the missed presents out back to back.
    previous_due_ = returned - due < period ? due : returned;
    return std::nullopt;
}

} // namespace framework::detail
