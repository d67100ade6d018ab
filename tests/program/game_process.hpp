// The real program as a child process on the test process's own X display, driven
// by real key events (xdotool, through the XTEST extension) and read back from its
// window as the X server shows it. The fixture of every test of the whole program.
#pragma once

#include "child_process.hpp"
#include "image.hpp"
#include "poll_until.hpp"
#include "screen_checks.hpp"
#include "x_fixture.hpp"
#include "x_window.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::testing {

using test_support::capture_window;
using test_support::ChildOptions;
using test_support::ChildOutcome;
using test_support::ChildProcess;
using test_support::find_window;
using test_support::request_close;
using test_support::run_child;
using test_support::XWindow;
using test_support::XWindowTest;
using namespace std::chrono_literals;

using test_support::poll_interval;
using test_support::poll_until;

inline constexpr auto patience = test_support::child_patience;

class GameProcessTest : public XWindowTest {
protected:
    // The game, with the test process's environment: its own display, SDL's dummy
    // audio driver and empty per-user directories, so no developer's conf.toml gets in.
    static ChildOptions game_options() {
        ChildOptions options;
        options.args = {TOVRIN_PROGRAM};
        return options;
    }

    // Starts the game and waits for its window to show the first frames.
    void start(const ChildOptions& options = game_options()) {
        game.emplace(options);
        window = wait_for_window();
        ASSERT_TRUE(window) << "the game's window titled \"t\" never appeared";
        ASSERT_TRUE(wait_for_pixel(160, 8, ground_pixel)) << "the ground was never drawn";
    }

    std::optional<XWindow> wait_for_window() {
        return poll_until(patience,
                          [&] { return find_window(display(), "t", game->process_id()); });
    }

    // The window's picture now, asked again while it cannot be read back (not shown
    // yet); nullopt when it never could be within the patience.
    std::optional<Image> screenshot() {
        return poll_until(patience, [&] { return capture_window(display(), *window); });
    }

    // Waits until the window shows `color` at (x, y): proof that the frames have
    // seen the events sent before. A window not yet shown is asked again.
    ::testing::AssertionResult wait_for_pixel(int px, int py, Rgb color) {
        return poll_until(patience, [&] {
            const std::optional<Image> shot = capture_window(display(), *window);
            return shot ? pixel_is(*shot, px, py, color, "window")
                        : ::testing::AssertionFailure() << "the window could not be read back";
        });
    }

    // Runs xdotool with the arguments; its key events go to the focused window.
    static void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), TOVRIN_XDOTOOL);
        const ChildOutcome done = run_child(test_support::command(std::move(args)));
        ASSERT_TRUE(done.exited && done.exit_status == 0) << "xdotool failed: " << done.err;
    }
    void focus() { xdotool({"windowfocus", "--sync", std::to_string(*window)}); }
    static void key_down(const std::string& key) { xdotool({"keydown", key}); }
    static void key_up(const std::string& key) { xdotool({"keyup", key}); }

    // J pressed and released 0.1 s later by one run of xdotool, well short of the
    // half second after which the menu would open however long the machine takes to
    // start a process. (Releasing it from a second run once a frame shows hint A lit
    // made the hold as long as that start, which on a busy machine reached the half
    // second.)
    static void press_j_briefly() { xdotool({"keydown", "j", "sleep", "0.1", "keyup", "j"}); }

    // Whether the game writes `line` on standard error within the patience; the
    // message shows what it wrote instead.
    ::testing::AssertionResult says(const std::string& line) {
        if (game->wait_for_err(line, patience)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the game never wrote \"" << line << "\"; its standard error:\n"
               << game->err();
    }

    // A tap of J, which the game answers with `line`. A frame stalled for the whole
    // 0.1 s of a brief press sees J neither held nor tapped, which changes nothing,
    // so the tap is repeated then; the whole standard error, checked at the end,
    // shows that only one was ever taken.
    ::testing::AssertionResult tap_j(const std::string& line) {
        constexpr int attempts = 5;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            press_j_briefly();
            if (game->wait_for_err(line, 10s)) {
                return ::testing::AssertionSuccess();
            }
            const std::optional<Image> shot = capture_window(display(), *window);
            if (shot &&
                pixel_is(*shot, menu_up_square_x, menu_up_square_y, menu_square_pixel, "")) {
                return ::testing::AssertionFailure()
                       << "the tap was held long enough to open the menu";
            }
        }
        return ::testing::AssertionFailure()
               << attempts << " taps of J, and the game never wrote \"" << line
               << "\"; its standard error:\n"
               << game->err();
    }

    void expect_quit_and_window_gone(const ChildOutcome& outcome) {
        EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
        EXPECT_FALSE(find_window(display(), "t", game->process_id())) << "the window is still up";
    }

    std::optional<ChildProcess> game;
    std::optional<XWindow> window;
};

} // namespace tovrin::testing
