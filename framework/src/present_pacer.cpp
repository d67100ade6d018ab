#include "present_pacer.hpp"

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

std::optional<PaceClock::time_point> PresentPacer::wait_after_swap(PaceClock::time_point returned,
                                                                   PaceClock::duration period) {
    if (pacing_ == SwapPacing::Unpaced) {
        return std::nullopt;
    }
    // A swap that took half a period or more since the previous present ended
    // waited for a refresh: vsync paced it, and a wait after it would only miss the
    // next refresh. The schedule starts again from it.
    const bool first = !previous_end_;
    const bool paced_by_vsync =
        !first && pacing_ == SwapPacing::VsyncAccepted && returned - *previous_end_ >= period / 2;
    if (first || paced_by_vsync) {
        previous_end_ = returned;
        previous_due_ = returned;
        return std::nullopt;
    }

    // Presents are due whole periods apart, whatever each frame took, so the rate
    // does not drift by the time spent drawing.
    const PaceClock::time_point due = previous_due_ + period;
    if (returned < due) {
        previous_end_ = due;
        previous_due_ = due;
        return due;
    }
    previous_end_ = returned;
    // Late by less than a period, the next present keeps the schedule. Behind by a
    // whole period or more, the schedule starts again from here rather than rush
    // the missed presents out back to back.
    previous_due_ = returned - due < period ? due : returned;
    return std::nullopt;
}

} // namespace framework::detail
