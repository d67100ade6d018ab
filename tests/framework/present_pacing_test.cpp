// Presents on a real window keep the display's refresh rate when vsync is asked for
// but the display does not pace them (the test's X server refuses the swap
// interval), shown or hidden; with vsync off they never wait.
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
};

void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << (c.vsync ? "vsync on" : "vsync off") << (c.hidden ? ", hidden" : ", shown");
}

class PresentPacing : public test_support::WindowTest,
                      public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PresentPacing, PresentsKeepTheDisplaysRate) {
    const PacingCase& c = GetParam();
    WindowConfig config;
    config.width = 320;
    config.height = 240;
    config.vsync = c.vsync;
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
    const int presents = 2 * rate;
    const Seconds at_rate(double(presents) / rate);

    // Each present after the first is due a whole period after the one before, so
    // from before a first present to after `presents` more at least `at_rate`
    // passes. Each frame does a few milliseconds of work first, as a game's update
    // and draw would, which a pace that waits a whole period after each present
    // would add to every frame.
    Graphics& graphics = made->graphics();
    std::vector<Clock::time_point> ends;
    const auto before_first = Clock::now();
    graphics.clear();
    ASSERT_TRUE(graphics.present());
    ends.push_back(Clock::now());
    for (int i = 0; i < presents; ++i) {
        std::this_thread::sleep_for(4ms);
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

    if (c.vsync) {
        EXPECT_GE(in_all.count(), at_rate.count()) << presents << " presents at " << rate << " Hz";
        EXPECT_LE(median.count(), 1.1 * period) << "the median present at " << rate << " Hz";
        EXPECT_LE(after_the_first.count(), 1.5 * at_rate.count())
            << presents << " presents at " << rate << " Hz";
    } else {
        EXPECT_LT(median.count(), 0.75 * period)
            << "the median present with vsync off waited as if paced";
    }
}

INSTANTIATE_TEST_SUITE_P(Window, PresentPacing,
                         ::testing::Values(PacingCase{"VsyncOn", true, false},
                                           PacingCase{"VsyncOnHidden", true, true},
                                           PacingCase{"VsyncOff", false, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace framework
