// Presents on a real window keep the display's refresh rate when vsync is asked for
// but the display does not pace them, shown or hidden: the test's X server refuses the
// swap interval, and taken as accepted it shows a driver that takes the interval and
// still returns from swaps at once, whatever share of a period each frame's work
// takes. With vsync off presents never wait.
#include "present_pacer.hpp"
#include "window_test.hpp"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>
#include <vector>

namespace framework {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct PacingCase {
    const char* name;
    bool vsync;
    bool hidden;
    // The swap interval taken as accepted, though the X server refused it.
    bool interval_accepted = false;
    // Each frame's work before its present, as a share of the period: 4 ms at 60 Hz.
    double work = 0.24;
    // Presents for this many seconds at the display's rate.
    int seconds = 2;
};

void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << (c.vsync ? "vsync on" : "vsync off") << (c.hidden ? ", hidden" : ", shown")
        << (c.interval_accepted ? ", interval taken as accepted" : "") << ", work " << c.work
        << " of a period";
}

// Contexts made while it lives take the swap interval as accepted when `on`.
class SwapIntervalTakenAsAccepted {
public:
    explicit SwapIntervalTakenAsAccepted(bool on) {
        framework::detail::take_swap_interval_as_accepted_in_tests(on);
    }
    ~SwapIntervalTakenAsAccepted() {
        framework::detail::take_swap_interval_as_accepted_in_tests(false);
    }
    SwapIntervalTakenAsAccepted(const SwapIntervalTakenAsAccepted&) = delete;
    SwapIntervalTakenAsAccepted& operator=(const SwapIntervalTakenAsAccepted&) = delete;
};

class PresentPacing : public test_support::WindowTest,
                      public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PresentPacing, PresentsKeepTheDisplaysRate) {
    const PacingCase& c = GetParam();
    WindowConfig config;
    config.width = 320;
    config.height = 240;
    config.vsync = c.vsync;
    const SwapIntervalTakenAsAccepted accepted(c.interval_accepted);
    auto made = Context::create(config, "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    SDL_Window* window = made->window();
    if (c.hidden) {
        SDL_HideWindow(window);
    }

    // The display's rate, or 60 Hz where the display does not tell.
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode), 0)
        << SDL_GetError();
    const int rate = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const int presents = c.seconds * rate;
    const auto work = std::chrono::duration_cast<Clock::duration>(Seconds(c.work / rate));
    const Seconds at_rate(double(presents) / rate);

    // Each present after the first is due a whole period after the one before, so
    // from before a first present to after `presents` more at least `at_rate`
    // passes. Each frame does its work first, as a game's update and draw would,
    // which a pace that waits a whole period after each present would add to every
    // frame, and which a pace that took a long time between presents for a swap
    // that vsync held would leave unpaced.
    Graphics& graphics = made->graphics();
    std::vector<Clock::time_point> ends;
    const auto before_first = Clock::now();
    graphics.clear();
    ASSERT_TRUE(graphics.present());
    ends.push_back(Clock::now());
    for (int i = 0; i < presents; ++i) {
        std::this_thread::sleep_for(work);
        graphics.clear();
        ASSERT_TRUE(graphics.present());
        ends.push_back(Clock::now());
    }
    const Seconds in_all = ends.back() - before_first;
    const Seconds after_the_first = ends.back() - ends.front();
    // The typical time from one present to the next: a few presents held up on a
    // busy machine (each costs the pace up to the time it was held up) do not
    // move it.
    std::vector<Seconds> between;
    for (std::size_t i = 1; i < ends.size(); ++i) {
        between.push_back(ends[i] - ends[i - 1]);
    }
    std::nth_element(between.begin(), between.begin() + presents / 2, between.end());
    const Seconds median = between[std::size_t(presents / 2)];
    const double period = 1.0 / rate;

    if (c.vsync && !c.interval_accepted) {
        EXPECT_GE(in_all.count(), at_rate.count()) << presents << " presents at " << rate << " Hz";
        EXPECT_LE(median.count(), 1.1 * period) << "the median present at " << rate << " Hz";
        EXPECT_LE(after_the_first.count(), 1.5 * at_rate.count())
            << presents << " presents at " << rate << " Hz";
    } else if (c.vsync) {
        // With the interval accepted, a swap held up for half a period on a busy
        // machine passes for one that vsync held, and the pace starts again from it,
        // up to half a period early; and frames that outlast their period (0.9 of it
        // is work) catch up with their deadlines by shorter times between presents.
        // So the whole run is held to the rate, with a hundredth to spare, and the
        // typical present loosely. A pace fooled by the frames' work is faster by
        // what the work leaves of a period: two fifths of it, or a tenth. A wait of a
        // whole period after each present would make the typical one 1.3 periods or
        // more.
        EXPECT_GE(in_all.count(), 0.99 * at_rate.count())
            << presents << " presents at " << rate << " Hz";
        EXPECT_GE(median.count(), 0.95 * period) << "the median present at " << rate << " Hz";
        EXPECT_LE(median.count(), 1.25 * period) << "the median present at " << rate << " Hz";
        EXPECT_LE(after_the_first.count(), 1.5 * at_rate.count())
            << presents << " presents at " << rate << " Hz";
    } else {
        EXPECT_LT(median.count(), 0.75 * period)
            << "the median present with vsync off waited as if paced";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, PresentPacing,
    ::testing::Values(
        PacingCase{"VsyncOn", true, false}, PacingCase{"VsyncOnHidden", true, true},
        PacingCase{"VsyncOff", false, false},
        PacingCase{"AcceptedAfterAThirdOfAPeriodOfWork", true, false, true, 0.3, 1},
        PacingCase{"AcceptedAfterThreeFifthsOfAPeriodOfWork", true, false, true, 0.6, 1},
        PacingCase{"AcceptedAfterNineTenthsOfAPeriodOfWork", true, false, true, 0.9, 1}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace framework
