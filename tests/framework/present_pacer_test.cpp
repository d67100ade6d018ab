// The present pacer fed with scripted clock readings: when each present returns
// from its swap, and until when it is told to wait.
#include "present_pacer.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace framework::detail {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// One present: when its swap returned and until when it must wait (none: no
// wait), in milliseconds from the script's start; how long the swap itself took (0:
// it returned at once); and the period, 20 ms unless the step says otherwise.
struct Present {
    int returned;
    std::optional<int> wait_until;
    int swap = 0;
    int period = 20;
};

struct PacerCase {
    const char* name;
    SwapPacing pacing;
    std::vector<Present> presents;
};

void PrintTo(const PacerCase& c, std::ostream* os) {
    *os << c.name << " (" << c.pacing << ")";
}

PaceClock::time_point at(int ms) {
    return PaceClock::time_point{} + Ms(ms);
}

class Pacer : public ::testing::TestWithParam<PacerCase> {};

TEST_P(Pacer, WaitsUntilEachPresentsTurn) {
    const PacerCase& c = GetParam();
    PresentPacer pacer(c.pacing);
    EXPECT_EQ(pacer.may_wait(), c.pacing != SwapPacing::Unpaced);
    for (std::size_t i = 0; i < c.presents.size(); ++i) {
        const Present& p = c.presents[i];
        const auto until =
            pacer.wait_after_swap(at(p.returned - p.swap), at(p.returned), Ms(p.period));
        std::optional<int> seen;
        if (until) {
            seen = int(std::chrono::duration_cast<Ms>(*until - at(0)).count());
        }
        EXPECT_EQ(seen, p.wait_until)
            << "present " << i << ", its swap returned at " << p.returned << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Script, Pacer,
    ::testing::Values(
        // The first present starts the schedule; each later one keeps to it however
        // long its frame took, so the rate does not drift.
        PacerCase{"SteadyPacingFromTheFirstPresent",
                  SwapPacing::VsyncRefused,
                  {{0, {}}, {1, 20}, {21, 40}, {55, 60}, {60, 80}}},
        // Late by less than a period: no wait, and the next present is due on the
        // old schedule, a shorter wait than a whole period.
        PacerCase{"ALateFrameKeepsTheSchedule",
                  SwapPacing::VsyncRefused,
                  {{0, {}}, {1, 20}, {45, {}}, {46, 60}, {61, 80}}},
        // Behind by a period or more: the schedule starts again from the late
        // present, instead of presents back to back to catch up.
        PacerCase{"FallingFarBehindStartsTheScheduleAgain",
                  SwapPacing::VsyncRefused,
                  {{0, {}}, {1, 20}, {85, {}}, {86, 105}, {106, 125}}},
        // Exactly one period late is far enough behind.
        PacerCase{"BehindByExactlyAPeriod",
                  SwapPacing::VsyncRefused,
                  {{0, {}}, {1, 20}, {60, {}}, {61, 80}}},
        // Swaps that take most of a period were paced by vsync: never a wait after
        // one. Those that come back at once wait one period from the last present.
        PacerCase{"PresentsThatVsyncPacedGetNoWait",
                  SwapPacing::VsyncAccepted,
                  {{0, {}},
                   {20, {}, 19},
                   {40, {}, 19},
                   {41, 60},
                   {61, 80},
                   {100, {}, 19},
                   {110, {}, 10}}},
        // A slow frame whose swap vsync held to the next refresh but one is still paced.
        PacerCase{"ASlowFrameThatVsyncPacedGetsNoWait",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {1, 20}, {60, {}, 15}, {61, 80}}},
        // With the swap interval taken, the first present cannot tell whether vsync
        // paces; the second, returning at once, can.
        PacerCase{"VsyncAcceptedButNotPacing",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {1, 20}, {21, 40}, {41, 60}}},
        // The interval taken, swaps that return at once, and frames whose update and
        // draw take 0.3, 0.6 and 0.9 of a period: each present still waits for its
        // turn, however long since the previous one ended.
        PacerCase{"SwapsAtOnceAfterAThirdOfAPeriodOfWork",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {6, 20}, {26, 40}, {46, 60}, {66, 80}}},
        PacerCase{"SwapsAtOnceAfterThreeFifthsOfAPeriodOfWork",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {12, 20}, {32, 40}, {52, 60}, {72, 80}}},
        PacerCase{"SwapsAtOnceAfterNineTenthsOfAPeriodOfWork",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {18, 20}, {38, 40}, {58, 60}, {78, 80}}},
        // The interval taken and swaps that vsync holds until each refresh (every 20
        // ms), after the same work: the swap takes what is left of the period, and no
        // present ever waits after it, so each frame makes the next refresh.
        PacerCase{"BlockingSwapsAfterAThirdOfAPeriodOfWork",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {20, {}, 14}, {40, {}, 14}, {60, {}, 14}, {80, {}, 14}}},
        PacerCase{"BlockingSwapsAfterThreeFifthsOfAPeriodOfWork",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {20, {}, 8}, {40, {}, 8}, {60, {}, 8}, {80, {}, 8}}},
        PacerCase{"BlockingSwapsAfterNineTenthsOfAPeriodOfWork",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {20, {}, 2}, {40, {}, 2}, {60, {}, 2}, {80, {}, 2}}},
        // Behind by a period or more, with swaps that return at once: the schedule
        // starts again from the late present, without a burst.
        PacerCase{"SwapsAtOnceFallingFarBehindStartTheScheduleAgain",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {1, 20}, {85, {}}, {86, 105}, {106, 125}}},
        // A refused swap interval paces every present, however long its swap took.
        PacerCase{"RefusedVsyncNeverTrustsASlowSwap",
                  SwapPacing::VsyncRefused,
                  {{0, {}}, {15, 20, 14}, {35, 40, 14}}},
        // The period is the display's at each present.
        PacerCase{"ThePeriodOfEachPresent",
                  SwapPacing::VsyncRefused,
                  {{0, {}, 0, 10}, {1, 10, 0, 10}, {11, 30, 0, 20}, {31, 50, 0, 20}}},
        PacerCase{"VsyncOffNeverWaits",
                  SwapPacing::Unpaced,
                  {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {100, {}}}}),
    [](const auto& info) { return info.param.name; });

// Vsync off is never paced, whatever the display said; on, the display's answer
// decides, unless a test takes every answer as accepted.
TEST(SwapPacingOf, TheConfigurationAndTheDisplaysAnswer) {
    for (const bool in_tests : {false, true}) {
        SCOPED_TRACE(in_tests ? "taken as accepted" : "as answered");
        take_swap_interval_as_accepted_in_tests(in_tests);
        EXPECT_EQ(swap_pacing(false, false), SwapPacing::Unpaced);
        EXPECT_EQ(swap_pacing(false, true), SwapPacing::Unpaced);
        EXPECT_EQ(swap_pacing(true, true), SwapPacing::VsyncAccepted);
        EXPECT_EQ(swap_pacing(true, false),
                  in_tests ? SwapPacing::VsyncAccepted : SwapPacing::VsyncRefused);
    }
    take_swap_interval_as_accepted_in_tests(false);
}

TEST(RefreshPeriod, IsTheDisplaysRateRoundedUpOrSixtyHertzWhenUnknown) {
    const struct {
        int rate_hz;
        std::chrono::nanoseconds period;
    } cases[] = {
        {60, 16'666'667ns}, {0, 16'666'667ns},  {-1, 16'666'667ns},
        {50, 20'000'000ns}, {144, 6'944'445ns}, {1, 1'000'000'000ns},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refresh_period(c.rate_hz), c.period) << c.rate_hz << " Hz";
    }
}

} // namespace
} // namespace framework::detail
