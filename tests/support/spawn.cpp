#include "spawn.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {
namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Between fork and exec only async-signal-safe calls are allowed: the test process
// may have threads (SDL's, Mesa's), whose locks the child inherits held.
[[noreturn]] void become_child(const SpawnOptions& options, pid_t parent, int report_fd,
                               char** argv, char** envp, int* moved) {
    if (options.death_signal != 0) {
        ::prctl(PR_SET_PDEATHSIG, options.death_signal);
        if (::getppid() != parent) {
            ::_exit(127); // the parent died before the death signal was asked for
        }
    }
    // Move the sources above every target first, so no dup2 overwrites a source.
    int highest = 3;
    for (const auto& [target, source] : options.descriptors) {
        highest = std::max(highest, target + 1);
    }
    const std::size_t count = options.descriptors.size();
    for (std::size_t i = 0; i < count; ++i) {
        moved[i] = ::fcntl(options.descriptors[i].second, F_DUPFD_CLOEXEC, highest);
    }
    for (std::size_t i = 0; i < count; ++i) {
        ::dup2(moved[i], options.descriptors[i].first); // the copy is kept across exec
    }
    for (const int fd : options.closed) {
        ::close(fd);
    }
    // A disposition of SIG_IGN survives exec: the backend ignores SIGPIPE in this very
    // process, but a child starts with default signal handling, as from a shell.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv, envp);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(report_fd, &error, sizeof error);
    ::_exit(127);
}

} // namespace

std::pair<int, int> cloexec_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    }
    return {ends[0], ends[1]};
}

std::vector<std::string>
environment_with(const std::vector<std::pair<std::string, std::string>>& settings) {
    const auto set_from = [&](std::string_view entry, std::size_t from) {
        for (std::size_t i = from; i < settings.size(); ++i) {
            if (entry.starts_with(settings[i].first + "=")) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!set_from(*entry, 0)) {
            entries.emplace_back(*entry);
        }
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        std::string entry = settings[i].first + "=" + settings[i].second;
        if (!set_from(entry, i + 1)) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void reap(pid_t pid) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

pid_t spawn(const SpawnOptions& options) {
    if (options.args.empty()) {
        throw std::invalid_argument("spawn: no program");
    }
    std::vector<std::string> args = options.args;
    std::vector<std::string> env = options.env;
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    std::vector<int> moved(options.descriptors.size()); // allocated here: the child may not
    // The child writes its errno here when exec fails; exec closes it on success.
    const auto [report_read, report_write] = cloexec_pipe();

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        become_child(options, parent, report_write, argv.data(), envp.data(), moved.data());
    }
    ::close(report_write);
    if (pid < 0) {
        const int error = errno;
        ::close(report_read);
        throw std::runtime_error("fork for " + args[0] + ": " + std::strerror(error));
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report_read, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report_read);
    if (got == sizeof error) {
        reap(pid);
        throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(error));
    }
    return pid;
}

} // namespace test_support
