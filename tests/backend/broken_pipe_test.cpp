/*
 * Runs the backend probe's "lines" mode as a child process and checks its exit status, signal and
 * captured output: console writes to a pipe without reader or to a closed standard error must
 * still let it exit with 0, and with both streams open the lines must arrive intact.
 */
#include "child_process.hpp"

#include <csignal>
#include <gtest/gtest.h>

namespace dovask::testing {
namespace {

using test_support::ChildOptions;
using test_support::ChildOutcome;
using test_support::run_child;

struct ClosedStreamCase {
    const char* name;
    bool stdout_reader_gone;
    bool stderr_closed;
    bool keep_sigpipe;
    // When false, the row expects death by SIGPIPE instead of an exit, which can only happen when
    // "keep-sigpipe" makes the probe leave the signal at its default.
    bool expect_exit_zero; // otherwise: killed by SIGPIPE
};

// The last row is the fault itself, to show the fixture really breaks the pipe.
const ClosedStreamCase closed_stream_cases[] = {
    {"standard output to a pipe without reader", true, false, false, true},
    {"standard error closed", false, true, false, true},
    {"both at once", true, true, false, true},
    {"broken pipe with SIGPIPE left at its default", true, false, true, false},
};

TEST(BrokenPipe, ConsoleLinesThatCannotBeWrittenNeverStopTheProgram) {
    for (const ClosedStreamCase& c : closed_stream_cases) {
        SCOPED_TRACE(c.name);
        ChildOptions options;
        options.args = {BACKEND_PROBE, "lines"};
        if (c.keep_sigpipe) {
            options.args.emplace_back("keep-sigpipe");
        }
        options.stdout_reader_gone = c.stdout_reader_gone;
        if (c.stderr_closed) {
            // With descriptor 2 closed in the child, nothing reaches the err pipe, so outcome.err
            // stays empty in that row.
            options.closed_descriptors = {2};
        }
        const ChildOutcome outcome = run_child(options);
        if (c.expect_exit_zero) {
            EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
            EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
        } else {
            EXPECT_FALSE(outcome.exited);
            EXPECT_EQ(outcome.signal, SIGPIPE);
        }
    }
}

TEST(BrokenPipe, LinesReachOpenStreamsWhole) {
    ChildOptions options;
    options.args = {BACKEND_PROBE, "lines"};
    const ChildOutcome outcome = run_child(options);
    EXPECT_EQ(outcome.exit_status, 0);
    // The probe writes "Quitting" twice to standard output and one line to standard error between
    // them; each stream is compared whole, so a lost or cut line shows here.
    EXPECT_EQ(outcome.out, "Quitting\nQuitting\n");
    EXPECT_EQ(outcome.err, "Drinking water\n");
}

} // namespace
} // namespace dovask::testing
