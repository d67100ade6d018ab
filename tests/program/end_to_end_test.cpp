// The real program under the test run's X display, driven by real key events
// (xdotool, through XTEST) and read back from its window: the bottle taken from the
// menu and drunk, quitting by Escape, by closing the window and into a pipe nobody
// reads, playing with standard streams closed, failures at start, and real time
// kept where the display does not pace presents.
#include "child_process.hpp"
#include "image.hpp"
#include "png_forge.hpp"
#include "resource_fixtures.hpp"
#include "screen_checks.hpp"
#include "x_window.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace tovrin::testing {
namespace {

using dovask::testing::ChildOptions;
using dovask::testing::ChildOutcome;
using dovask::testing::ChildProcess;
using dovask::testing::run_child;
using namespace std::chrono_literals;

// Generous, for the sanitizer build on a busy machine; a passing run waits only as
// long as the program needs.
constexpr auto patience = 120s;
constexpr auto poll_interval = 20ms;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        x = XConnection::open();
        if (!x) {
            GTEST_SKIP() << "no X display";
        }
    }

    // The game, on SDL's dummy audio driver and with per-user directories that do
    // not exist, so no developer's conf.toml gets in.
    static ChildOptions game_options() {
        ChildOptions options;
        options.args = {TOVRIN_PROGRAM};
        options.env = {{"SDL_AUDIODRIVER", "dummy"},
                       {"XDG_DATA_HOME", TOVRIN_NO_USER_DIR},
                       {"XDG_CONFIG_HOME", TOVRIN_NO_USER_DIR}};
        return options;
    }

    // Starts the game and waits for its window to show the first frames.
    void start(const ChildOptions& options = game_options()) {
        game.emplace(options);
        window = wait_for_window();
        ASSERT_TRUE(window) << "the game's window titled \"t\" never appeared";
        ASSERT_TRUE(wait_for_pixel(160, 8, ground_pixel)) << "the ground was never drawn";
    }

    Display* display() const { return x->display(); }

    std::optional<XWindow> wait_for_window() {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto found = find_window(display(), "t", game->process_id())) {
                return found;
            }
            std::this_thread::sleep_for(poll_interval);
        }
        return std::nullopt;
    }

    // Waits until the window shows `color` at (x, y): proof that the frames have
    // seen the events sent before.
    ::testing::AssertionResult wait_for_pixel(int px, int py, Rgb color) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            ::testing::AssertionResult seen =
                pixel_is(capture_window(display(), *window), px, py, color, "window");
            if (seen || std::chrono::steady_clock::now() > deadline) {
                return seen;
            }
            std::this_thread::sleep_for(poll_interval);
        }
    }

    // Runs xdotool with the arguments; its key events go to the focused window.
    static void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), TOVRIN_XDOTOOL);
        ChildOptions options;
        options.args = std::move(args);
        const ChildOutcome done = run_child(options);
        ASSERT_TRUE(done.exited && done.exit_status == 0) << "xdotool failed: " << done.err;
    }
    void focus() { xdotool({"windowfocus", "--sync", std::to_string(*window)}); }
    static void key_down(const std::string& key) { xdotool({"keydown", key}); }
    static void key_up(const std::string& key) { xdotool({"keyup", key}); }

    // J held until a frame shows hint A lit, then released: a tap, shorter than
    // the half second after which the menu would open.
    void tap_j() {
        key_down("j");
        EXPECT_TRUE(wait_for_pixel(hint_a_x - 8, hint_a_y, hint_a_lit_pixel)) << "J held";
        key_up("j");
    }

    // The game's outcome once it has ended by itself; nullopt when it is still running
    // after `patience` (the fixture kills it at the end of the test).
    std::optional<ChildOutcome> wait_for_end() {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            // WNOWAIT: only look; ChildProcess::wait collects it.
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(game->process_id()), &info,
                       WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid != 0) {
                return game->wait();
            }
            std::this_thread::sleep_for(poll_interval);
        }
        return std::nullopt;
    }

    // Starts the game with `closed` standard descriptors, taps J once, checks where
    // descriptors 0 to 2 lead while it runs, then quits by Escape.
    void play_and_quit_with_streams_closed(const std::vector<int>& closed) {
        const auto is_closed = [&](int fd) {
            return std::ranges::find(closed, fd) != closed.end();
        };
        ChildOptions options = game_options();
        options.closed_descriptors = closed;
        ASSERT_NO_FATAL_FAILURE(start(options));
        focus();
        tap_j();
        if (!is_closed(2)) {
            ASSERT_TRUE(game->wait_for_err("Doing action with empty hand\n", patience));
        }

        for (int fd = 0; fd < 3; ++fd) {
            std::error_code error;
            const std::string target =
                std::filesystem::read_symlink("/proc/" + std::to_string(game->process_id()) +
                                                  "/fd/" + std::to_string(fd),
                                              error)
                    .string();
            EXPECT_FALSE(error) << "descriptor " << fd << ": " << error.message();
            EXPECT_FALSE(target.starts_with("socket:")) << "descriptor " << fd << ": " << target;
            if (is_closed(fd)) {
                EXPECT_EQ(target, "/dev/null") << "descriptor " << fd;
            }
        }

        xdotool({"key", "Escape"});
        const std::optional<ChildOutcome> outcome = wait_for_end();
        ASSERT_TRUE(outcome) << "the game did not end after Escape";
        expect_quit_and_window_gone(*outcome);
        EXPECT_EQ(outcome->out, is_closed(1) ? "" : "Quitting\n");
        EXPECT_EQ(outcome->err, is_closed(2) ? "" : "Doing action with empty hand\n");
    }

    void expect_quit_and_window_gone(const ChildOutcome& outcome) {
        EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
        EXPECT_FALSE(find_window(display(), "t", game->process_id())) << "the window is still up";
    }

    std::optional<XConnection> x;
    std::optional<ChildProcess> game;
    std::optional<XWindow> window;
};

TEST_F(EndToEnd, ScreenshotShowsTheGroundGaugesAndHints) {
    start();
    expect_heads_up_display(capture_window(display(), *window));
    request_close(display(), *window);
    expect_quit_and_window_gone(game->wait());
}

TEST_F(EndToEnd, TheBottleIsTakenFromTheMenuAndDrunkThenEscapeQuits) {
    start();
    focus();

    tap_j();
    ASSERT_TRUE(game->wait_for_err("Doing action with empty hand\n", patience));

    key_down("j");
    ASSERT_TRUE(wait_for_pixel(hint_a_x - 8, hint_a_y, hint_a_lit_pixel)) << "J held";
    key_down("a");
    ASSERT_TRUE(wait_for_pixel(menu_up_square_x, menu_up_square_y, menu_square_pixel))
        << "the menu opens while A (Left) is held with J";
    key_up("j");
    ASSERT_TRUE(game->wait_for_err("Swapping None for Some(Bottle(true))\n", patience));
    key_up("a");

    tap_j();
    ASSERT_TRUE(game->wait_for_err("Drinking water\n", patience));

    xdotool({"key", "Escape"});
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.out, "Quitting\n");
    EXPECT_EQ(outcome.err, "Doing action with empty hand\n"
                           "Swapping None for Some(Bottle(true))\n"
                           "Doing action with Bottle(true)\n"
                           "Drinking water\n");
}

TEST_F(EndToEnd, ClosingTheWindowQuits) {
    start();
    request_close(display(), *window);
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.out, "Quitting\n");
    EXPECT_EQ(outcome.err, "");
}

TEST_F(EndToEnd, QuittingToAPipeNobodyReadsStillExitsZero) {
    ChildOptions options = game_options();
    options.stdout_reader_gone = true;
    start(options);
    focus();
    xdotool({"key", "Escape"});
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.err, "");
}

// Started with standard streams closed, the game fills them with /dev/null before
// its X connection could take one of their numbers; the console lines then reach
// the streams that are open, and the game still quits with 0.
TEST_F(EndToEnd, ClosedStandardStreamsLeadToDevNullAndTheGameStillQuits) {
    const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {0, 1, 2}};
    for (const auto& closed : closed_sets) {
        std::string description = "closed:";
        for (const int fd : closed) {
            description += " " + std::to_string(fd);
        }
        SCOPED_TRACE(description);
        play_and_quit_with_streams_closed(closed);
    }
}

TEST_F(EndToEnd, AFailureAtStartPrintsItsMessageAndExits101) {
    ChildOptions options = game_options();
    options.env.emplace_back("SDL_AUDIODRIVER", "no-such-driver"); // no audio device
    const ChildOutcome outcome = run_child(options);
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_NE(outcome.err.find("audio"), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

// A complete conf.toml of the game's own window, with an icon.
std::string conf_toml_with_icon(std::string_view icon) {
    std::string text = "[window]\ntitle = \"t\"\nwidth = 320\nheight = 240\n";
    for (const char* flag : {"borderless", "fullscreen", "resizable"}) {
        text += std::string(flag) + " = false\n";
    }
    for (const char* limit : {"min_width", "min_height", "max_width", "max_height"}) {
        text += std::string(limit) + " = 0\n";
    }
    text += "vsync = true\nallow_high_dpi = true\nsamples = 1\n";
    text += "icon = \"" + std::string(icon) + "\"\n[graphics]\nopengl = \"3.2\"\n";
    return text;
}

// Icons that once ended the game by a signal or by Xlib's exit status 1, each in
// the per-user configuration directory beside a conf.toml naming it.
TEST_F(EndToEnd, AHostileIconStopsTheGameWith101AndAMessage) {
    using namespace framework::testing;
    const std::vector<std::byte> idat_of_2_to_31_bytes = {
        std::byte{0x80}, std::byte{0},   std::byte{0},   std::byte{0},
        std::byte{'I'},  std::byte{'D'}, std::byte{'A'}, std::byte{'T'}};
    std::vector<std::byte> crash = png_file({png_chunk("IHDR", header_data({}))});
    crash.insert(crash.end(), idat_of_2_to_31_bytes.begin(), idat_of_2_to_31_bytes.end());
    const std::uint32_t side = 2048;
    struct Case {
        std::string name;
        std::vector<std::byte> png;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"41 bytes with an IDAT of 2^31 bytes", crash, "more than a PNG chunk may hold"},
        {"2048 x 2048, more than one X request holds",
         forge_png({.width = side, .height = side}, zlib_zeros((side * 4 + 1) * side)),
         "larger than 1024 on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir user;
        write_file(user.path() / "_" / "icon.png", c.png);
        write_file(user.path() / "_" / "conf.toml", conf_toml_with_icon("/icon.png"));
        ChildOptions options = game_options();
        options.env.emplace_back("XDG_CONFIG_HOME", user.path().string());
        const ChildOutcome outcome = run_child(options);
        EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, 101) << outcome.err;
        EXPECT_EQ(outcome.err.find("Window icon /icon.png: "), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

// Where the display does not pace presents (the test's X server refuses vsync), the
// game still keeps real time: frames at the display's rate, each with its delta.

TEST_F(EndToEnd, AHoldOfJForSevenTenthsOfASecondOpensTheMenu) {
    start();
    focus();

    // 0.7 s lies past the half second after which the menu opens by more than the
    // few per cent that whole-millisecond deltas lose at the display's rate, and a
    // frame or two of latency.
    key_down("j");
    std::this_thread::sleep_for(700ms);
    const Image held = capture_window(display(), *window);
    key_up("j");
    EXPECT_TRUE(pixel_is(held, menu_up_square_x, menu_up_square_y, menu_square_pixel, "menu"))
        << "the menu is not open after J was held for 0.7 s";

    xdotool({"key", "Escape"});
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.err, "") << "the hold counted as a tap";
}

TEST_F(EndToEnd, TheWaterGaugeDrainsTwoThirdsInTenSeconds) {
    start();
    const auto shown = std::chrono::steady_clock::now();

    // The water meter runs dry in 15 s of the game's time, which the deltas keep
    // within a few per cent of real time at the display's rate: two thirds of it
    // gone after 10 s, a third left, about 7 twentieths of the gauge. Starting the
    // game took some time before `shown` too, so the gauge may show less.
    std::this_thread::sleep_until(shown + 10s);
    auto water = [&] {
        return gauge_twentieths(capture_window(display(), *window), 65, water_gauge_pixel);
    };
    int twentieths = water();
    EXPECT_GE(twentieths, 3) << "the water gauge drained too fast";
    // A game held up on a busy machine may not have drawn its latest frame yet:
    // it gets a second more to show it.
    while (twentieths > 7 && std::chrono::steady_clock::now() < shown + 11s) {
        std::this_thread::sleep_for(poll_interval);
        twentieths = water();
    }
    EXPECT_LE(twentieths, 7) << "the water gauge drained too slowly";

    request_close(display(), *window);
    expect_quit_and_window_gone(game->wait());
}

} // namespace
} // namespace tovrin::testing
