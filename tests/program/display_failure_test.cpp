// The real game when its display fails under it: the X server ends, another client
// kills the game's connection, destroys its window, moves the window into a window of
// its own and destroys that, or destroys the window the moment it is made or shown.
// Each ends the game on its fatal path, a message on standard error and status 101:
// never Xlib's status 1, a signal, or a teardown that waits on the display for good.
// Where the old fault came and went from run to run, a case runs several times.
#include "game_process.hpp"
#include "session.hpp"

#include <X11/Xlib.h>
#include <csignal>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <utility>

namespace tovrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Far longer than a failing game takes to end, even under a sanitizer; a game that
// waits on the display for good is killed after it, failing the test.
constexpr auto end_patience = std::chrono::seconds(30);

constexpr const char* lost_connection = "The display failed: the connection to the X server ";
constexpr const char* window_destroyed = "another X client destroyed the window: X error ";

class DisplayFailure : public GameProcessTest {
protected:
    // The game ends within the patience with status 101 and one line on standard error
    // that starts with `opening` and holds `words`.
    void expect_fatal(std::string_view opening, std::string_view words) {
        const ChildOutcome outcome = game->wait(end_patience);
        EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << "\n" << outcome.err;
        EXPECT_EQ(outcome.exit_status, 101) << outcome.err;
        EXPECT_THAT(outcome.err, StartsWith(opening));
        EXPECT_THAT(outcome.err, HasSubstr(words));
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }

    // Starts the game `runs` times; each time, once its window shows the ground, does
    // `attack` to the window and expects the game to stop as expect_fatal says.
    template <class Attack>
    void attack_running_game(int runs, Attack attack, std::string_view opening,
                             std::string_view words) {
        for (int run = 0; run < runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            start();
            ASSERT_FALSE(HasFatalFailure());
            attack(*window);
            XSync(display(), False);
            expect_fatal(opening, words);
        }
    }

    XWindow root() const { return DefaultRootWindow(display()); }
};

class ServerEnded : public DisplayFailure {};

// The session ending the server (SIGTERM), or the server killed outright.
TEST_F(ServerEnded, TheGameStopsWith101) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        if (!x) {
            const auto own = test_support::use_own_display();
            ASSERT_TRUE(own) << own.error();
            x.emplace(test_support::XConnection::open());
        }
        start();
        ASSERT_FALSE(HasFatalFailure());
        // Our own connection to the server goes first: Xlib would end this process too.
        x.reset();
        ::kill(test_support::own_display_server(), signal);
        test_support::end_own_display();
        expect_fatal(lost_connection, "was lost");
    }
}

class ConnectionKilled : public DisplayFailure {};

// As xkill and xdotool windowkill do it.
TEST_F(ConnectionKilled, TheGameStopsWith101) {
    attack_running_game(
        2, [this](XWindow window) { XKillClient(display(), window); }, lost_connection, "was lost");
}

// About half the runs once ended with Xlib's status 1: the teardown after the first
// failed present went on through the window that was gone. Six runs all but never
// miss that.
class WindowDestroyed : public DisplayFailure {};

TEST_F(WindowDestroyed, TheGameStopsWith101) {
    attack_running_game(
        6, [this](XWindow window) { XDestroyWindow(display(), window); },
        "The display failed: ", window_destroyed);
}

// Destroying the parent destroys the window with it, with no unmap of its own. A
// quarter to a half of the runs once waited for good in the teardown for that unmap,
// and most others ended with Xlib's status 1: eight runs all but always showed one
// of the two.
class ParentDestroyed : public DisplayFailure {};

TEST_F(ParentDestroyed, TheGameStopsWith101) {
    const auto move_and_destroy_the_parent = [this](XWindow window) {
        const XWindow parent = XCreateSimpleWindow(display(), root(), 0, 0, 400, 300, 0, 0, 0);
        XReparentWindow(display(), window, parent, 0, 0);
        XSync(display(), False);
        XDestroyWindow(display(), parent);
    };
    attack_running_game(8, move_and_destroy_the_parent, "The display failed: ", window_destroyed);
}

// Another client destroys the game's window the moment the server tells of it: at its
// creation, or once it is mapped. Made while the window was destroyed, the OpenGL
// context once crashed inside SDL. The game's window is told apart by its size: SDL
// makes and drops a small window of its own first, to ask OpenGL what it offers.
class DestroyedWhenMade : public DisplayFailure {
protected:
    // Starts the game and destroys its window at `event` (CreateNotify or MapNotify);
    // false when that never came within the patience.
    bool destroy_at(int event) {
        XSelectInput(display(), root(), SubstructureNotifyMask);
        XSync(display(), True); // no event of an earlier run
        game.emplace(game_options());
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::optional<XWindow> made;
        bool destroyed = false;
        while (!destroyed && std::chrono::steady_clock::now() < deadline) {
            if (XPending(display()) == 0) {
                pollfd ready{ConnectionNumber(display()), POLLIN, 0};
                ::poll(&ready, 1, 20);
                continue;
            }
            XEvent next;
            XNextEvent(display(), &next);
            if (next.type == CreateNotify && next.xcreatewindow.width == 320 &&
                next.xcreatewindow.height == 240) {
                made = next.xcreatewindow.window;
            }
            const bool now =
                next.type == event &&
                (event == CreateNotify ? next.xcreatewindow.window : next.xmap.window) == made;
            if (now) {
                XDestroyWindow(display(), *made);
                destroyed = true;
            }
        }
        XSelectInput(display(), root(), NoEventMask);
        XSync(display(), True);
        return destroyed;
    }
};

TEST_F(DestroyedWhenMade, TheGameStopsWith101) {
    // Once mapped, the window is destroyed anywhere from SDL's last steps in making it
    // to the making of the OpenGL context, in a different place each run.
    for (const auto& [event, runs] : {std::pair{CreateNotify, 2}, std::pair{MapNotify, 6}}) {
        for (int run = 0; run < runs; ++run) {
            SCOPED_TRACE(std::string(event == CreateNotify ? "created" : "mapped") + ", run " +
                         std::to_string(run));
            ASSERT_TRUE(destroy_at(event)) << "the game's window never came";
            expect_fatal("", window_destroyed);
        }
    }
}

} // namespace
} // namespace tovrin::testing
