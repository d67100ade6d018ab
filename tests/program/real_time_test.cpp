// The game keeps real time where the display does not pace presents (the test's X
// server refuses vsync): frames come at the display's rate, each with its delta, so
// a held button and the meters run by the clock on the wall.
#include "game_process.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace tovrin::testing {
namespace {

class RealTime : public GameProcessTest {};

TEST_F(RealTime, AHoldOfJForSevenTenthsOfASecondOpensTheMenu) {
    ASSERT_NO_FATAL_FAILURE(start());
    focus();

    // 0.7 s lies past the half second after which the menu opens by more than the
    // few per cent that whole-millisecond deltas lose at the display's rate, and a
    // frame or two of latency.
    key_down("j");
    std::this_thread::sleep_for(700ms);
    const std::optional<Image> held = screenshot();
    key_up("j");
    ASSERT_TRUE(held) << "the window could not be read back";
    EXPECT_TRUE(pixel_is(*held, menu_up_square_x, menu_up_square_y, menu_square_pixel, "menu"))
        << "the menu is not open after J was held for 0.7 s";

    xdotool({"key", "Escape"});
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.err, "") << "the hold counted as a tap";
}

TEST_F(RealTime, TheWaterGaugeDrainsTwoThirdsInTenSeconds) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto shown = std::chrono::steady_clock::now();

    // The water meter runs dry in 15 s of the game's time, which the deltas keep
    // within a few per cent of real time at the display's rate: two thirds of it
    // gone after 10 s, a third left, about 7 twentieths of the gauge. Starting the
    // game took some time before `shown` too, so the gauge may show less.
    std::this_thread::sleep_until(shown + 10s);
    auto water = [&] {
        const std::optional<Image> shot = screenshot();
        return shot ? gauge_twentieths(*shot, 65, water_gauge_pixel) : -1;
    };
    int twentieths = water();
    EXPECT_GE(twentieths, 3) << "the water gauge drained too fast";
    // A game held up on a busy machine may not have drawn its latest frame yet:
    // it gets a second more to show it.
    if (twentieths > 7) {
        poll_until(shown + 11s, [&] {
            twentieths = water();
            return twentieths <= 7;
        });
    }
    EXPECT_LE(twentieths, 7) << "the water gauge drained too slowly";

    request_close(display(), *window);
    expect_quit_and_window_gone(game->wait());
}

} // namespace
} // namespace tovrin::testing
