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
// wait), in milliseconds from the script's start, with a period of 20 ms unless
// the step says otherwise.
struct Present {
    int returned;
    std::optional<int> wait_until;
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
        const auto until = pacer.wait_after_swap(at(p.returned), Ms(p.period));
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
                  {{0, {}}, {20, {}}, {40, {}}, {41, 60}, {61, 80}, {100, {}}, {110, {}}}},
        // A slow frame that vsync held to the next refresh but one is still paced.
        PacerCase{"ASlowFrameThatVsyncPacedGetsNoWait",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {1, 20}, {60, {}}, {61, 80}}},
        // With the swap interval taken, the first present cannot tell whether vsync
        // paces; the second, returning at once, can.
        PacerCase{"VsyncAcceptedButNotPacing",
                  SwapPacing::VsyncAccepted,
                  {{0, {}}, {1, 20}, {21, 40}, {41, 60}}},
        // A refused swap interval paces every present, however long it took.
        PacerCase{"RefusedVsyncNeverTrustsASlowSwap",
                  SwapPacing::VsyncRefused,
                  {{0, {}}, {15, 20}, {35, 40}}},
        // The period is the display's at each present.
        PacerCase{"ThePeriodOfEachPresent",
                  SwapPacing::VsyncRefused,
                  {{0, {}, 10}, {1, 10, 10}, {11, 30, 20}, {31, 50, 20}}},
        PacerCase{"VsyncOffNeverWaits",
                  SwapPacing::Unpaced,
                  {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {100, {}}}}),
    [](const auto& info) { return info.param.name; });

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
