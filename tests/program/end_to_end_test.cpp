// The real program played as a player plays it: the bottle taken from the menu and
// drunk, quitting by Escape and by closing the window, quitting with standard output
// a pipe that nobody reads, and a failure at start.
#include "game_process.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace tovrin::testing {
namespace {

class EndToEnd : public GameProcessTest {};

TEST_F(EndToEnd, ScreenshotShowsTheGroundGaugesAndHints) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::optional<Image> shot = capture_window(display(), *window);
    ASSERT_TRUE(shot) << "the window could not be read back";
    expect_heads_up_display(*shot);
    request_close(display(), *window);
    expect_quit_and_window_gone(game->wait());
}

TEST_F(EndToEnd, TheBottleIsTakenFromTheMenuAndDrunkThenEscapeQuits) {
    ASSERT_NO_FATAL_FAILURE(start());
    focus();

    // A tap of J with nothing in hand only announces the action; tap_j repeats the tap if a
    // stalled frame missed it.
    ASSERT_TRUE(tap_j("Doing action with empty hand\n"));

    key_down("j");
    // Hint A lighting up, 8 pixels left of its mark, shows the frames have seen J held before A
    // joins it.
    ASSERT_TRUE(wait_for_pixel(hint_a_x - 8, hint_a_y, hint_a_lit_pixel)) << "J held";
    key_down("a");
    ASSERT_TRUE(wait_for_pixel(menu_up_square_x, menu_up_square_y, menu_square_pixel))
        << "the menu opens while A (Left) is held with J";
    // Releasing J while A is still held picks the Left slot and swaps the bottle into the hand; A
    // is released only after the game has said so.
    key_up("j");
    ASSERT_TRUE(says("Swapping None for Some(Bottle(true))\n"));
    key_up("a");

    // With the bottle in hand the same tap drinks, writing "Doing action with Bottle(true)" first,
    // which the final check of standard error covers.
    ASSERT_TRUE(tap_j("Drinking water\n"));

    xdotool({"key", "Escape"});
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.out, "Quitting\n");
    // The whole standard error, in order, shows each step was taken exactly once, so no repeated
    // tap counted twice.
    EXPECT_EQ(outcome.err, "Doing action with empty hand\n"
                           "Swapping None for Some(Bottle(true))\n"
                           "Doing action with Bottle(true)\n"
                           "Drinking water\n");
}

TEST_F(EndToEnd, ClosingTheWindowQuits) {
    ASSERT_NO_FATAL_FAILURE(start());
    request_close(display(), *window);
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.out, "Quitting\n");
    EXPECT_EQ(outcome.err, "");
}

TEST_F(EndToEnd, QuittingToAPipeNobodyReadsStillExitsZero) {
    ChildOptions options = game_options();
    // The game's standard output is a pipe whose reader is gone, so its "Quitting" line reaches
    // nobody; it must still exit with 0 and write nothing on standard error.
    options.stdout_reader_gone = true;
    ASSERT_NO_FATAL_FAILURE(start(options));
    focus();
    xdotool({"key", "Escape"});
    const ChildOutcome outcome = game->wait();
    expect_quit_and_window_gone(outcome);
    EXPECT_EQ(outcome.err, "");
}

TEST_F(EndToEnd, AFailureAtStartPrintsItsMessageAndExits101) {
    ChildOptions options = game_options();
    options.env.emplace_back("SDL_AUDIODRIVER", "no-such-driver"); // no audio device
    // No window is waited for here; only the outcome of the run is checked.
    const ChildOutcome outcome = run_child(options);
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_NE(outcome.err.find("audio"), std::string::npos) << outcome.err;
    // The message ends its line.
    EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

} // namespace
} // namespace tovrin::testing
