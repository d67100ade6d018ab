// The child-process runner: a child starts with exactly the standard descriptors
// asked for and none of another child's, a wait that runs out kills the child and
// fails the test, and a process the child leaves behind holding its pipes does not
// hold up the wait.
#include "child_process.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_support {
namespace {

using namespace std::chrono_literals;

struct DescriptorCase {
    const char* name;
    std::vector<int> closed;
    int open_mask; // bit n: descriptor n is open in the child
};

const DescriptorCase descriptor_cases[] = {
    {"none closed", {}, 0b111},
    {"standard input closed", {0}, 0b110},
    {"standard output closed", {1}, 0b101},
    {"standard error closed", {2}, 0b011},
    {"all three closed", {0, 1, 2}, 0b000},
};

TEST(ChildProcess, StartsWithTheStandardDescriptorsAskedFor) {
    // The shell's exit status is the mask of its open standard descriptors, plus 8
    // when standard input is /dev/null.
    const char* script = "s=0; for fd in 0 1 2; do [ -e /proc/$$/fd/$fd ] && s=$((s | (1 << fd)));"
                         " done; [ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] && s=$((s | 8));"
                         " exit $s";
    for (const DescriptorCase& c : descriptor_cases) {
        SCOPED_TRACE(c.name);
        ChildOptions options = command({"/bin/sh", "-c", script});
        options.closed_descriptors = c.closed;
        const ChildOutcome outcome = run_child(options);
        ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
        const int input_is_null = (c.open_mask & 1) != 0 ? 8 : 0;
        EXPECT_EQ(outcome.exit_status, c.open_mask | input_is_null);
    }
}

TEST(ChildProcess, AChildHoldsNoDescriptorOfAnotherChild) {
    ChildProcess first(command({"/bin/sleep", "600"}));
    const std::string first_fds = "/proc/" + std::to_string(first.process_id()) + "/fd/";
    std::vector<std::string> first_pipes;
    for (const char* fd : {"1", "2"}) {
        char target[256] = {};
        ASSERT_GT(::readlink((first_fds + fd).c_str(), target, sizeof target - 1), 0);
        first_pipes.emplace_back(target);
    }
    ASSERT_TRUE(first_pipes[0].starts_with("pipe:")) << first_pipes[0];

    // The second lists what its own descriptors lead to (the glob's own descriptor
    // is gone by the time it is read).
    const ChildOutcome second = run_child(
        command({"/bin/sh", "-c", "for f in /proc/$$/fd/*; do readlink \"$f\"; done; exit 0"}));
    ASSERT_TRUE(second.exited && second.exit_status == 0) << second.err;
    for (const std::string& pipe : first_pipes) {
        EXPECT_EQ(second.out.find(pipe), std::string::npos)
            << "the second child holds " << pipe << " of the first:\n"
            << second.out;
    }
}

TEST(ChildProcess, AChildStillRunningWhenTheWaitRunsOutIsKilledAndTheTestFails) {
    static ChildOutcome outcome;
    EXPECT_NONFATAL_FAILURE(outcome = run_child(command({"/bin/sleep", "600"}), 1s),
                            "did not end within 1 s and was killed");
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.signal, SIGKILL);
}

TEST(ChildProcess, AProcessLeftHoldingThePipesDoesNotHoldUpTheWait) {
    // The shell leaves a sleep behind with its standard output and error, and ends.
    const ChildOutcome outcome =
        run_child(command({"/bin/sh", "-c", "sleep 60 & echo $!; echo done >&2"}), 20s);
    EXPECT_TRUE(outcome.exited && outcome.exit_status == 0);
    EXPECT_EQ(outcome.err, "done\n");
    const pid_t left = std::stoi(outcome.out);
    ::kill(left, SIGKILL); // it is not ours to keep
}

} // namespace
} // namespace test_support
