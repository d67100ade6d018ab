// Runs a program as a child process, with its standard output and error read
// through pipes, for tests of exit statuses, signals and console lines of a whole
// process (fatal failures, quitting, writes to closed streams). The child never
// outlives its test: it dies with the test process, and a wait that runs out of time
// kills it and fails the test.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace test_support {

struct ChildOptions {
    std::vector<std::string> args; // args[0] is the program's path
    // Set in the child's environment on top of this process's own; of two settings
    // of one name, the later wins.
    std::vector<std::pair<std::string, std::string>> env;
    bool stdout_reader_gone = false; // standard output is a pipe nobody reads
    // Any of 0, 1 and 2 that the child starts with closed. Otherwise standard input
    // is /dev/null and standard output and error are pipes read by the test.
    std::vector<int> closed_descriptors;
};

// Options that run `args` and change nothing else.
inline ChildOptions command(std::vector<std::string> args) {
    ChildOptions options;
    options.args = std::move(args);
    return options;
}

struct ChildOutcome {
    bool exited = false; // false: ended by a signal
    int exit_status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

// Generous, for the sanitizer build on a busy machine; a passing test waits only as
// long as its child needs.
inline constexpr std::chrono::seconds child_patience{120};

class ChildProcess {
public:
    // Starts the child; throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const ChildOptions& options);
    // Kills a child that is still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads until standard error holds `marker`; false if the child ends or the
    // time runs out first.
    bool wait_for_err(std::string_view marker, std::chrono::seconds timeout = child_patience);
    // Closes the reading end of the child's standard output: its reader is gone.
    void close_out();
    void send(int signal);
    // The child's process id, by which the X server names its windows' owner.
    pid_t process_id() const { return pid_; }
    // What the child wrote so far to standard error.
    const std::string& err() const { return err_; }
    // Reads both streams until the child ends, and gives its outcome. A child still
    // running after `timeout` is killed, and the test fails saying so.
    ChildOutcome wait(std::chrono::seconds timeout = child_patience);

private:
    void read_some(std::chrono::milliseconds timeout);
    bool reap(int flags, int& status);

    std::string program_;
    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::string out_;
    std::string err_;
};

// Runs the child to its end, within `timeout` (see ChildProcess::wait).
ChildOutcome run_child(const ChildOptions& options, std::chrono::seconds timeout = child_patience);

} // namespace test_support
