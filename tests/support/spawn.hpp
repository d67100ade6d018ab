// Starting a program as a child process that cannot outlive the test process: the
// child asks the kernel for a signal when its parent dies, so a crash or a SIGKILL of
// the test takes it along. Shared by the X server, the game and the tools the tests run.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace test_support {

// How spawn starts a program: its whole environment and its descriptors, exactly.
// ChildOptions (child_process.hpp) says what a test wants of a child whose output it
// reads, and ChildProcess turns it into these.
struct SpawnOptions {
    std::vector<std::string> args; // args[0] is the program's path
    std::vector<std::string> env;  // the child's whole environment, "NAME=value" each
    // Descriptors of this process set as the child's: {child's number, ours}.
    std::vector<std::pair<int, int>> descriptors;
    std::vector<int> closed; // closed in the child before it starts
    // Sent to the child when this process ends: SIGKILL, or SIGTERM for a child that
    // cleans up after itself as it ends (the X server removes its socket); 0 only for
    // a child that must outlive this process on purpose.
    int death_signal = SIGKILL;
};

// Starts the program and gives its process id; throws std::runtime_error naming the
// program when it cannot be started. The death signal follows the calling thread, so
// call this from the thread that lives as long as the child should (the test's own).
pid_t spawn(const SpawnOptions& options);

// This process's environment with each of `settings` set on top, in order: of two
// settings of one name, the later wins.
std::vector<std::string>
environment_with(const std::vector<std::pair<std::string, std::string>>& settings);

// Waits for the child `pid` to end and reaps it, through interrupted waits.
void reap(pid_t pid);

// A pipe whose ends are closed on exec, so no other child inherits them; throws on failure.
std::pair<int, int> cloexec_pipe();

} // namespace test_support
