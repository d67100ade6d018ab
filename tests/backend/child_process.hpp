// Runs a program as a child process, with its standard output and error read
// through pipes, for tests of exit statuses, signals and console lines of a whole
// process (fatal failures, quitting, writes to closed streams).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace dovask::testing {

struct ChildOptions {
    std::vector<std::string> args; // args[0] is the program's path
    // Set in the child's environment on top of this process's own; of two settings
    // of one name, the later wins.
    std::vector<std::pair<std::string, std::string>> env;
    bool stdout_reader_gone = false; // standard output is a pipe nobody reads
    bool stderr_closed = false;      // the child starts with file descriptor 2 closed
    // Descriptors among 0, 1 and 2 closed in the child before exec.
    std::vector<int> closed_descriptors;
};

struct ChildOutcome {
    bool exited = false; // false: ended by a signal
    int exit_status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    explicit ChildProcess(const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads until standard error holds `marker`; false if the child ends or the
    // time runs out first.
    bool wait_for_err(std::string_view marker,
                      std::chrono::seconds timeout = std::chrono::seconds(120));
    // Closes the reading end of the child's standard output: its reader is gone.
    void close_out();
    void send(int signal);
    // The child's process id, by which the X server names its windows' owner.
    pid_t process_id() const { return pid; }
    // Reads what is left of both streams, then waits for the child to end.
    ChildOutcome wait();

private:
    bool read_some(std::chrono::milliseconds timeout);

    pid_t pid = -1;
    int out_fd = -1;
    int err_fd = -1;
    std::string out;
    std::string err;
};

// Runs the child to its end.
ChildOutcome run_child(const ChildOptions& options);

} // namespace dovask::testing
