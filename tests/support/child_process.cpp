/*
 * Runs a program as a child with standard input from /dev/null and its standard output and error
 * on pipes, and collects both streams. The constructor spawns the child and keeps only the pipes'
 * read ends. read_some polls the open read ends, appends to out_ and err_, and closes a stream
 * once it ends. wait_for_err and wait call read_some in a loop through poll_until, and wait also
 * reaps the child and returns its status together with everything read. The destructor kills and
 * reaps a child that was never reaped.
 */
#include "child_process.hpp"

#include "poll_until.hpp"
#include "spawn.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

bool closes(const ChildOptions& options, int fd) {
    return std::ranges::find(options.closed_descriptors, fd) != options.closed_descriptors.end();
}

void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

// args.at(0) throws on empty arguments before any descriptor is opened.
ChildProcess::ChildProcess(const ChildOptions& options) : program_(options.args.at(0)) {
    const auto [out_read, out_write] = cloexec_pipe();
    const auto [err_read, err_write] = cloexec_pipe();
    const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    SpawnOptions spawning;
    spawning.args = options.args;
    spawning.env = environment_with(options.env);
    spawning.descriptors = {
        {STDIN_FILENO, null_fd}, {STDOUT_FILENO, out_write}, {STDERR_FILENO, err_write}};
    // A descriptor listed as closed gets no mapping; spawning.closed passes the list on.
    std::erase_if(spawning.descriptors, [&](const auto& d) { return closes(options, d.first); });
    spawning.closed = options.closed_descriptors;
    out_fd_ = out_read;
    err_fd_ = err_read;
    try {
        pid_ = spawn(spawning);
    } catch (...) {
        // When spawn fails, all five descriptors are closed before rethrowing.
        for (const int fd : {out_read, out_write, err_read, err_write, null_fd}) {
            ::close(fd);
        }
        throw;
    }
    // The parent drops its copies of the write ends. Otherwise it would itself remain a writer,
    // and the read ends would never see end of file.
    for (const int fd : {out_write, err_write, null_fd}) {
        ::close(fd);
    }
    // A stream the child starts without has no writer but may have readers in
    // other processes: nothing will ever arrive on it.
    if (closes(options, STDOUT_FILENO) || options.stdout_reader_gone) {
        close_out();
    }
    if (closes(options, STDERR_FILENO)) {
        close_fd(err_fd_);
    }
}

ChildProcess::~ChildProcess() {
    // SIGKILL, then a blocking reap, so no child outlives the object unreaped.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        reap(0, status);
    }
    close_fd(out_fd_);
    close_fd(err_fd_);
}

bool ChildProcess::reap(int flags, int& status) {
    pid_t done = 0;
    do {
        // waitpid is retried when a signal interrupts it.
        done = ::waitpid(pid_, &status, flags);
    } while (done < 0 && errno == EINTR);
    if (done == pid_) {
        // Marks the child gone, so send and the destructor do nothing later and wait returns at
        // once.
        pid_ = -1;
        return true;
    }
    return false;
}

void ChildProcess::read_some(std::chrono::milliseconds timeout) {
    std::vector<pollfd> fds;
    for (const int fd : {out_fd_, err_fd_}) {
        if (fd >= 0) {
            fds.push_back(pollfd{fd, POLLIN, 0});
        }
    }
    if (fds.empty()) {
        return;
    }
    // A timeout or a poll error reads nothing.
    if (::poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    for (const pollfd& p : fds) {
        // POLLHUP and POLLERR also lead to a read, whose result of 0 or an error closes the
        // stream.
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        std::array<char, 4096> buffer{};
        // At most 4096 bytes per ready stream per call; longer output takes more calls.
        const ssize_t n = ::read(p.fd, buffer.data(), buffer.size());
        int& fd = p.fd == out_fd_ ? out_fd_ : err_fd_;
        std::string& text = p.fd == out_fd_ ? out_ : err_;
        if (n > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            close_fd(fd);
        }
    }
}

bool ChildProcess::wait_for_err(std::string_view marker, std::chrono::seconds timeout) {
    const auto seen = [&] { return err_.find(marker) != std::string::npos; };
    // Each read waits up to 0.1 s for more; a stream that has ended brings no more.
    poll_until(
        timeout,
        [&] {
            if (!seen() && err_fd_ >= 0) {
                read_some(std::chrono::milliseconds(100));
            }
            // Stops as soon as the stream has ended, since the marker can then never appear.
            return seen() || err_fd_ < 0;
        },
        std::chrono::milliseconds(0));
    return seen();
}

void ChildProcess::close_out() {
    close_fd(out_fd_);
}

void ChildProcess::send(int signal) {
    if (pid_ > 0) {
        ::kill(pid_, signal);
    }
}

ChildOutcome ChildProcess::wait(std::chrono::seconds timeout) {
    int status = 0;
    // Each read waits up to 20 ms for output, which the child may need read to go on.
    const bool ended = pid_ < 0 || poll_until(
                                       timeout,
                                       [&] {
                                           read_some(std::chrono::milliseconds(20));
                                           // Non-blocking, so it returns true only once the child
                                           // has ended.
                                           return reap(WNOHANG, status);
                                       },
                                       std::chrono::milliseconds(0));
    if (!ended) {
        // After a timeout the child is killed, so the outcome reports exited false, exit status -1
        // and signal SIGKILL.
        ADD_FAILURE() << program_ << " did not end within " << timeout.count()
                      << " s and was killed; its standard error so far:\n"
                      << err_;
        ::kill(pid_, SIGKILL);
        reap(0, status);
    }
    // Everything the child wrote is in the pipes now. A process it started may still
    // hold them open, so read what is there rather than up to the end.
    for (int fd : {out_fd_, err_fd_}) {
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    // Drains until a pass adds no bytes.
    while (out_fd_ >= 0 || err_fd_ >= 0) {
        const std::size_t before = out_.size() + err_.size();
        read_some(std::chrono::milliseconds(0));
        if (out_.size() + err_.size() == before) {
            break;
        }
    }
    close_fd(out_fd_);
    close_fd(err_fd_);

    ChildOutcome outcome;
    outcome.exited = WIFEXITED(status);
    // -1 when a signal ended the child; signal stays 0 after a normal exit.
    outcome.exit_status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.out = out_;
    outcome.err = err_;
    return outcome;
}

ChildOutcome run_child(const ChildOptions& options, std::chrono::seconds timeout) {
    ChildProcess child(options);
    // wait has reaped the child, so the destructor only finds descriptors already closed.
    return child.wait(timeout);
}

} // namespace test_support
