// Started with standard streams closed, the game fills them with /dev/null before
// its X connection could take one of their numbers (and write console lines into
// the X protocol, hanging for good); the lines then reach the streams that are
// open, and the game still quits with 0.
#include "game_process.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tovrin::testing {
namespace {

struct ClosedCase {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
    *os << "closed:";
    for (const int fd : c.closed) {
        *os << " " << fd;
    }
}

// Each set a test of its own, named when it fails; the suite's tests share one
// process and its X server, one after another.
class ClosedStreamSet : public GameProcessTest, public ::testing::WithParamInterface<ClosedCase> {
protected:
    // Starts the game with `closed` standard descriptors, uses the action once,
    // checks where descriptors 0 to 2 lead while it runs, then quits by Escape.
    void play_and_quit(const std::vector<int>& closed) {
        const auto is_closed = [&](int fd) {
            return std::ranges::find(closed, fd) != closed.end();
        };
        ChildOptions options = game_options();
        options.closed_descriptors = closed;
        ASSERT_NO_FATAL_FAILURE(start(options));
        focus();
        if (is_closed(2)) {
            press_j_briefly(); // what it says goes to /dev/null
        } else {
            ASSERT_TRUE(tap_j("Doing action with empty hand\n"));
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
        // A game whose X connection took a standard descriptor never ends: the wait
        // runs out, kills it and fails the test.
        const ChildOutcome outcome = game->wait(30s);
        expect_quit_and_window_gone(outcome);
        EXPECT_EQ(outcome.out, is_closed(1) ? "" : "Quitting\n");
        EXPECT_EQ(outcome.err, is_closed(2) ? "" : "Doing action with empty hand\n");
    }
};

TEST_P(ClosedStreamSet, LeadsToDevNullAndTheGameStillPlaysAndQuits) {
    play_and_quit(GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(ClosedStreams, ClosedStreamSet,
                         ::testing::Values(ClosedCase{"Input", {0}}, ClosedCase{"Output", {1}},
                                           ClosedCase{"Error", {2}},
                                           ClosedCase{"AllThree", {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovrin::testing
