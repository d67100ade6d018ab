/*
 * Starts a program with posix_spawn, with its standard output and error each bound to a fresh
 * pipe, and collects both as text until they close. The constructor sets up the child's
 * descriptors and environment. read_some polls the open reading ends, appends what arrives and
 * drops an end at end of file or on error. wait_for_err and wait loop over read_some, and wait
 * then reaps the child and reports its status, signal and text. pid and the two descriptors are
 * set to -1 once used up, and the destructor uses that to decide whether to kill and reap the
 * child or close anything.
 */
#include "child_process.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dovask::testing {
namespace {

std::array<int, 2> make_pipe() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    return ends;
}

// For example, with env {{"A","1"},{"A","2"}} and an inherited A=0, the inherited A is dropped
// because a setting of A follows from index 0. The first pair is dropped because one follows it at
// index 1, so only A=2 remains.
std::vector<std::string> child_environment(const ChildOptions& options) {
    // Later settings win over earlier ones and over this process's own.
    std::vector<std::string> entries;
    const auto set_later = [&](std::string_view entry, std::size_t from) {
        for (std::size_t i = from; i < options.env.size(); ++i) {
            // The appended "=" keeps a name from matching a longer one that begins with it, such
            // as A against AB=1.
            if (entry.starts_with(options.env[i].first + "=")) {
                return true;
            }
        }
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!set_later(*entry, 0)) {
            entries.emplace_back(*entry);
        }
    }
    for (std::size_t i = 0; i < options.env.size(); ++i) {
        std::string entry = options.env[i].first + "=" + options.env[i].second;
        if (!set_later(entry, i + 1)) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// The pointers point into `strings`, so that vector must outlive their use and must not be
// resized. The trailing null ends the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
    const auto out_pipe = make_pipe();
    const auto err_pipe = make_pipe();

    // Standard error counts as closed under either option; standard input counts only through
    // closed_descriptors.
    const auto closed = [&](int fd) {
        return (fd == STDERR_FILENO && options.stderr_closed) ||
               std::ranges::find(options.closed_descriptors, fd) !=
                   options.closed_descriptors.end();
    };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without this, standard input is inherited from this process unchanged.
    if (closed(STDIN_FILENO)) {
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    }
    for (const auto& [fd, pipe_end] :
         {std::pair{STDOUT_FILENO, out_pipe[1]}, std::pair{STDERR_FILENO, err_pipe[1]}}) {
        if (closed(fd)) {
            posix_spawn_file_actions_addclose(&actions, fd);
        } else {
            posix_spawn_file_actions_adddup2(&actions, pipe_end, fd);
        }
    }
    // All four pipe ends are closed in the child after the dup2 steps. A read end of the output
    // pipe left in the child would keep stdout_reader_gone from ever breaking the pipe.
    for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }

    // These are copies because pointers() hands out mutable char* into the strings.
    std::vector<std::string> args = options.args;
    std::vector<std::string> env = child_environment(options);
    const int failed = posix_spawn(&pid, args.at(0).c_str(), &actions, nullptr,
                                   pointers(args).data(), pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends so that each read end sees end of file once the child's
    // copies close.
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd = out_pipe[0];
    err_fd = err_pipe[0];
    if (failed != 0) {
        close(out_fd);
        close(err_fd);
        throw std::runtime_error("posix_spawn " + args[0] + ": " + std::strerror(failed));
    }
    // Closing the only read end right after the spawn makes the child's writes to standard output
    // fail with a broken pipe.
    if (options.stdout_reader_gone) {
        close_out();
    }
}

// A child that wait has not reaped is killed and reaped here, so no process outlives the object.
ChildProcess::~ChildProcess() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (const int fd : {out_fd, err_fd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool ChildProcess::read_some(std::chrono::milliseconds timeout) {
    std::vector<pollfd> fds;
    for (const int fd : {out_fd, err_fd}) {
        if (fd >= 0) {
            fds.push_back(pollfd{fd, POLLIN, 0});
        }
    }
    if (fds.empty()) {
        return false;
    }
    // A timeout and a poll error both count as nothing read yet, and the callers simply loop
    // again.
    if (poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0) {
        return true; // nothing yet; the streams are still open
    }
    for (const pollfd& p : fds) {
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        std::array<char, 4096> buffer{};
        const ssize_t n = read(p.fd, buffer.data(), buffer.size());
        // The member is chosen by descriptor before any close, because closing sets the matched
        // member to -1.
        int& fd = p.fd == out_fd ? out_fd : err_fd;
        std::string& text = p.fd == out_fd ? out : err;
        if (n > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            close(fd);
            fd = -1;
        }
    }
    return true;
}

bool ChildProcess::wait_for_err(std::string_view marker, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (err.find(marker) == std::string::npos) {
        // An err_fd below 0 means standard error has reached end of file, so the marker can no
        // longer arrive.
        if (std::chrono::steady_clock::now() > deadline || err_fd < 0) {
            return false;
        }
        read_some(std::chrono::milliseconds(100));
    }
    return true;
}

void ChildProcess::close_out() {
    if (out_fd >= 0) {
        close(out_fd);
        out_fd = -1;
    }
}

void ChildProcess::send(int signal) {
    kill(pid, signal);
}

ChildOutcome ChildProcess::wait() {
    // Both streams are drained to end of file before waitpid, since a child blocked on a full pipe
    // would never end.
    while (out_fd >= 0 || err_fd >= 0) {
        read_some(std::chrono::milliseconds(1000));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // pid is cleared so that the destructor neither kills nor waits again.
    pid = -1;
    ChildOutcome outcome;
    outcome.exited = WIFEXITED(status);
    // If a signal ended the child, exit_status is -1 and signal holds that signal; after a normal
    // exit, signal is 0.
    outcome.exit_status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.out = out;
    outcome.err = err;
    return outcome;
}

ChildOutcome run_child(const ChildOptions& options) {
    ChildProcess child(options);
    return child.wait();
}

} // namespace dovask::testing
