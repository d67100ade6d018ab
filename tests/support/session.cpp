#include "session.hpp"

#include "poll_until.hpp"
#include "spawn.hpp"
#include "temp_dir.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_support {
namespace {

// Variables that would point SDL or Xlib at another server or driver than the
// session's own; every SDL_ variable goes too, since any SDL hint can be set by one.
constexpr const char* foreign_variables[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY", "XDG_SESSION_TYPE",
};

// Long enough for a sanitizer build on a loaded machine; Xvfb usually needs 0.2 s.
constexpr auto server_patience = std::chrono::seconds(60);

// A file the X server made for its display, known by its inode: a file of that name
// that another server made since is never taken for it.
struct ServerFile {
    std::filesystem::path path;
    ino_t inode = 0; // 0: the server made none
};

struct Session {
    std::filesystem::path root;
    int keeper_pipe = -1; // its closing tells the keeper that this process is gone
    pid_t keeper = -1;
    pid_t server = -1;
    int display = -1;
    // The display's socket and lock file, which a server that ends by SIGKILL leaves.
    ServerFile socket, lock;
};

Session session;

int open_null() {
    return ::open("/dev/null", O_RDWR | O_CLOEXEC);
}

// Waits up to `patience` for the child to end and gives its wait status; none if it
// still runs. A child that was not ours to reap counts as one that exited with 0.
std::optional<int> reaped_within(pid_t pid, std::chrono::milliseconds patience) {
    int status = 0;
    const bool ended = poll_until(
        patience,
        [&] {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            const bool not_ours = done < 0 && errno != EINTR;
            if (not_ours) {
                status = 0;
            }
            return done == pid || not_ours;
        },
        std::chrono::milliseconds(5));
    return ended ? std::optional<int>(status) : std::nullopt;
}

void remove_foreign_variables() {
    std::vector<std::string> names(std::begin(foreign_variables), std::end(foreign_variables));
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("SDL_")) {
            names.emplace_back(text.substr(0, text.find('=')));
        }
    }
    for (const std::string& name : names) {
        ::unsetenv(name.c_str());
    }
}

// Where the session names its X server for the keeper: "<pid> <start time>", and
// once the server has a display, its socket and lock file as "<path> <inode>" each.
std::filesystem::path server_file() {
    return session.root / "server";
}

ServerFile server_file_of(const std::filesystem::path& path) {
    struct stat file {};
    return {path, ::stat(path.c_str(), &file) == 0 ? file.st_ino : 0};
}

// Removes the server's socket and lock file where they are still its own. Only for a
// server killed by a signal it could not handle (SIGKILL, a test's doing or ours): one
// that ended by itself removed them, and another server may have taken the display.
void remove_stale_server_files() {
    for (ServerFile* file : {&session.socket, &session.lock}) {
        if (file->inode != 0 && server_file_of(file->path).inode == file->inode) {
            std::error_code ignored;
            std::filesystem::remove(file->path, ignored);
        }
    }
}

// The keeper: waits for this process to end, however it ends (its standard input,
// the reading end of a pipe only this process writes to, reaches its end), and then
// removes the session's directories, so a crash or SIGKILL of the test leaves none.
// The X server gets SIGTERM from the kernel as this process ends and removes its
// socket and lock file itself; one still running after 10 s is killed, and then the
// socket and lock file it could not remove go, where they are still its own. A
// process is known by its id and start time, since the id of a server that has ended
// may be another process's by then, and a file by its inode.
constexpr const char* keeper_script = R"sh(read -r _
root=$0
started() {
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    set -- ${stat##*) }
    [ "$1" = Z ] || echo "${20}"
}
stale() {
    [ -n "$1" ] && [ "$2" != 0 ] && [ "$(stat -c %i "$1" 2>/dev/null)" = "$2" ] && rm -f -- "$1"
}
if read -r pid start socket socket_inode lock lock_inode < "$root/server"; then
    tries=0
    while [ "$(started "$pid")" = "$start" ] && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ "$(started "$pid")" = "$start" ]; then
        kill -KILL "$pid"
        tries=0
        while [ "$(started "$pid")" = "$start" ] && [ "$tries" -lt 100 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        stale "$socket" "$socket_inode"
        stale "$lock" "$lock_inode"
    fi
fi
exec rm -rf -- "$root"
)sh";

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks after boot.
std::string start_time(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Field 3 on follow the command name, which may hold spaces and parentheses.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) {
        return "";
    }
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number) {
        fields >> field;
    }
    return field;
}

void start_keeper() {
    const auto [read_end, write_end] = cloexec_pipe();
    const int null_fd = open_null();
    SpawnOptions options;
    options.args = {"/bin/sh", "-c", keeper_script, session.root.string()};
    options.env = environment_with({});
    options.descriptors = {{0, read_end}, {1, null_fd}, {2, null_fd}};
    options.death_signal = 0;
    try {
        session.keeper = spawn(options);
    } catch (...) {
        for (const int fd : {read_end, write_end, null_fd}) {
            ::close(fd);
        }
        throw;
    }
    ::close(read_end);
    ::close(null_fd);
    session.keeper_pipe = write_end;
}

std::string server_log() {
    std::ifstream in(session.root / "xvfb.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void stop_server() {
    if (session.server <= 0) {
        return;
    }
    // SIGTERM lets the server remove its lock file and socket.
    ::kill(session.server, SIGTERM);
    const std::optional<int> status = reaped_within(session.server, std::chrono::seconds(10));
    if (!status) {
        ::kill(session.server, SIGKILL);
        reap(session.server);
    }
    if (!status || WIFSIGNALED(*status)) {
        remove_stale_server_files();
    }
    session.socket = {};
    session.lock = {};
    session.server = -1;
    session.display = -1;
}

// Reads the display number that Xvfb writes once it accepts connections.
std::expected<int, std::string> read_display_number(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + server_patience;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::unexpected("Xvfb gave no display number within " +
                                   std::to_string(server_patience.count()) + " s");
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR)) {
            return std::unexpected(std::string("Xvfb ended before it gave a display number"));
        }
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return std::unexpected("Xvfb gave no display number but \"" + text + "\"");
    }
}

} // namespace

void begin_session() {
    session.root = make_temp_directory();
    start_keeper();
    remove_foreign_variables();
    const struct {
        const char* variable;
        const char* directory;
    } user_directories[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_CACHE_HOME", "cache"}, // Mesa's shader cache
    };
    for (const auto& d : user_directories) {
        const std::filesystem::path path = session.root / d.directory;
        std::filesystem::create_directory(path);
        ::setenv(d.variable, path.c_str(), 1);
    }
    // No session bus: SDL would reach the caller's desktop through it (to hold off
    // the screensaver), or start a bus of its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS",
             ("unix:path=" + (session.root / "no-bus").string()).c_str(), 1);
    // No sound card in CI, and nothing is ever played.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No window manager gives the windows focus, and without focus SDL drops the
    // game controllers' input.
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    // Every session's cache starts empty, so a shader cache only costs: Mesa would
    // compile into it and write it out from a thread of its own as the process ends,
    // while LeakSanitizer stops every thread for its check, whose tracer then crashes
    // now and then.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

void end_session() {
    stop_server();
    if (!session.root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(session.root, ignored);
    }
    if (session.keeper_pipe >= 0) {
        ::close(session.keeper_pipe);
        session.keeper_pipe = -1;
        reap(session.keeper);
        session.keeper = -1;
    }
}

std::expected<void, std::string> use_own_display() {
    if (session.server > 0) {
        return {};
    }
    if (session.root.empty()) {
        return std::unexpected(std::string("no session: the window tests' main begins it"));
    }
    const auto [read_end, write_end] = cloexec_pipe();
    const int null_fd = open_null();
    const int log_fd =
        ::open((session.root / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    SpawnOptions options;
    // -noreset: the server stays up when its last client leaves, as each test's does.
    options.args = {TEST_SUPPORT_XVFB, "-displayfd", "3",   "-screen", "0",
                    "1280x1024x24",    "-nolisten",  "tcp", "-noreset"};
    options.env = environment_with({});
    options.descriptors = {{0, null_fd}, {1, log_fd}, {2, log_fd}, {3, write_end}};
    std::expected<int, std::string> display = std::unexpected(std::string());
    // SIGTERM when this process ends, however it ends, so that the server removes
    // its socket and lock file, which SIGKILL would leave behind.
    options.death_signal = SIGTERM;
    try {
        session.server = spawn(options);
        ::close(write_end);
        std::ofstream(server_file()) << session.server << " " << start_time(session.server) << "\n";
        display = read_display_number(read_end);
    } catch (const std::exception& e) {
        ::close(write_end);
        display = std::unexpected(e.what());
    }
    for (const int fd : {read_end, null_fd, log_fd}) {
        ::close(fd);
    }
    if (!display) {
        stop_server();
        return std::unexpected("cannot start an X server of the test's own: " + display.error() +
                               "\n" + server_log());
    }
    session.display = *display;
    const std::string number = std::to_string(*display);
    session.socket = server_file_of("/tmp/.X11-unix/X" + number);
    session.lock = server_file_of("/tmp/.X" + number + "-lock");
    {
        // Written whole under another name first: the keeper may read it at any time.
        const std::filesystem::path named = session.root / "server.new";
        std::ofstream(named) << session.server << " " << start_time(session.server) << " "
                             << session.socket.path.string() << " " << session.socket.inode << " "
                             << session.lock.path.string() << " " << session.lock.inode << "\n";
        std::filesystem::rename(named, server_file());
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}

pid_t own_display_server() {
    return session.server;
}

void end_own_display() {
    stop_server();
}

std::filesystem::path session_directory() {
    return session.root;
}

} // namespace test_support
