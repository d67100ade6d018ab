/*
 * Runs the backend probe as a child process and checks how it ends: a framework that cannot start,
 * a fatal error in the game, SIGTERM, and quitting while standard output has no reader. Each test
 * builds ChildOptions with probe and then either runs the child to completion with run_child or
 * starts a ChildProcess, waits for the line the probe writes after a frame, and signals it. Exit
 * status 101 marks a fatal path and 0 a quit.
 */
#include "child_process.hpp"
#include "window_test.hpp"

#include <csignal>
#include <gtest/gtest.h>

namespace dovask::testing {
namespace {

using test_support::ChildOptions;
using test_support::ChildOutcome;
using test_support::ChildProcess;
using test_support::run_child;

// The mode argument picks what the probe does; every other option keeps its ChildOptions default.
ChildOptions probe(const char* mode) {
    ChildOptions options;
    options.args = {BACKEND_PROBE, mode};
    return options;
}

struct FailureCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> message_parts; // all found in standard error
};

// Each row breaks one part of startup through environment variables alone; its message parts are
// searched as substrings, so their order in standard error does not matter.
const FailureCase failure_cases[] = {
    {"no usable audio driver",
     {{"SDL_AUDIODRIVER", "nosuchdriver"}},
     {"audio", "nosuchdriver", "SDL_AUDIODRIVER=dummy"}},
    {"a video driver without OpenGL", {{"SDL_VIDEODRIVER", "dummy"}}, {"window"}},
    {"OpenGL below 3.2 core", {{"MESA_GL_VERSION_OVERRIDE", "3.1"}}, {"OpenGL 3.2"}},
};

// The probe opens a window on the test process's own display.
class FatalPaths : public test_support::WindowTest {};

TEST_F(FatalPaths, AFrameworkThatCannotStartGives101AndAMessageNamingTheFailure) {
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        ChildOptions options = probe("run");
        // The row's variables are appended to whatever env the options already hold, not put in
        // its place.
        options.env.insert(options.env.end(), c.env.begin(), c.env.end());
        const ChildOutcome outcome = run_child(options);
        EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, 101);
        for (const std::string& part : c.message_parts) {
            EXPECT_NE(outcome.err.find(part), std::string::npos)
                << "'" << part << "' not in: " << outcome.err;
        }
        // The probe writes "running" once a frame has run, so its absence shows the failure came
        // during startup.
        EXPECT_EQ(outcome.err.find("running"), std::string::npos) << "no frame ran";
        EXPECT_EQ(outcome.err.find("still up"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(FatalPaths, AFatalFailureInTheGameGives101AfterTheWindowIsClosed) {
    const ChildOutcome outcome = run_child(probe("fatal-in-update"));
    EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 101);
    // The whole of standard error is this one line and standard output is empty, so nothing else
    // was printed around the fatal error.
    EXPECT_EQ(outcome.err, "Not a player!\n");
    EXPECT_EQ(outcome.out, "");
}

TEST_F(FatalPaths, SigtermArrivesAsAQuit) {
    ChildProcess child(probe("run"));
    // Waiting for the first frame's line makes the signal land while the loop runs, not during
    // startup; the ASSERT stops the test before sending if the line never came.
    ASSERT_TRUE(child.wait_for_err("running\n")) << "the probe never ran a frame";
    child.send(SIGTERM);
    const ChildOutcome outcome = child.wait();
    EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    // SIGTERM ends the run like any quit: the "Quitting" line, exit status 0, and nothing on
    // standard error after the frame's line.
    EXPECT_EQ(outcome.out, "Quitting\n");
    EXPECT_EQ(outcome.err, "running\n");
}

TEST_F(FatalPaths, QuittingToAPipeWithoutReaderStillExitsWithZero) {
    ChildOptions options = probe("run");
    // Writing "Quitting" to this standard output fails, since nothing reads it; the exit status
    // must still be 0.
    options.stdout_reader_gone = true;
    ChildProcess child(options);
    ASSERT_TRUE(child.wait_for_err("running\n"));
    child.send(SIGTERM);
    const ChildOutcome outcome = child.wait();
    EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
}

} // namespace
} // namespace dovask::testing
