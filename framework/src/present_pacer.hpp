// Paces presents where vertical sync was asked for but does not pace them: the
// display refused the swap interval, or swaps come back far sooner than a refresh.
// Pure arithmetic on clock readings it is given; the present reads the clock and
// sleeps until the time this answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

namespace framework::detail {

using PaceClock = std::chrono::steady_clock;

// How the window's swaps are paced, as settled when the window was made.
enum class SwapPacing : std::uint8_t {
    Unpaced,       // vsync off: presents never wait
    VsyncAccepted, // the display took the swap interval: wait only after presents it did not pace
    VsyncRefused,  // the display refused it: every present keeps to the pacer's schedule
};

std::ostream& operator<<(std::ostream& os, SwapPacing pacing);

// The time between two refreshes at `rate_hz`, rounded up to the nanosecond so the
// pace is never faster than the display; 60 Hz when the rate is unknown (0 or less,
// as SDL reports it then).
PaceClock::duration refresh_period(int rate_hz);

// How a window's presents are paced: from whether its configuration asks for vsync
// and whether the display took the swap interval.
SwapPacing swap_pacing(bool vsync, bool interval_accepted);

// Tests only: while on, swap_pacing takes the swap interval as accepted whatever the
// display answered. The tests' X server refuses it; with this, its swaps show what a
// driver that takes the interval and still returns from swaps at once does.
void take_swap_interval_as_accepted_in_tests(bool on);

class PresentPacer {
public:
    explicit PresentPacer(SwapPacing pacing) : pacing_(pacing) {}

    // Whether any present may have to wait; with vsync off none does, and the
    // present need not read the clock at all.
    bool may_wait() const { return pacing_ != SwapPacing::Unpaced; }

    // Called once per present, with when its swap began and when it returned (never
    // earlier than the previous call's), and the display's refresh period: the time
    // until which the present is to wait, or none when it goes on at once. The first
    // present never waits; it starts the schedule.
    std::optional<PaceClock::time_point> wait_after_swap(PaceClock::time_point began,
                                                         PaceClock::time_point returned,
                                                         PaceClock::duration period);

private:
    SwapPacing pacing_;
    bool started_ = false;
    // When the previous present was due; the next one is due a period later.
    PaceClock::time_point previous_due_{};
};

} // namespace framework::detail
