// The session of a window-test process: its X server is its own and dies with it,
// nothing of the caller's display, settings or variables reaches a test, and a test
// process that ends in any way, killed included, leaves no server, child, directory
// or X socket behind.
#include "child_process.hpp"
#include "conf_toml.hpp"
#include "files.hpp"
#include "poll_until.hpp"
#include "session.hpp"
#include "temp_dir.hpp"
#include "window_test.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_support {
namespace {

using namespace std::chrono_literals;

// The process's parent, or -1 when it is gone (a zombie counts as gone).
pid_t parent_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t after_name = text.rfind(')');
    if (after_name == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(after_name + 2));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return state == 'Z' || state == 'X' ? -1 : parent;
}

bool running(pid_t pid) {
    return parent_of(pid) != -1;
}

// "socket:[inode]" of each Unix socket listening at `path`, or at the abstract name
// "@path" beside it.
std::vector<std::string> listening_sockets(const std::string& path) {
    std::ifstream table("/proc/net/unix");
    std::vector<std::string> found;
    std::string line;
    std::getline(table, line); // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, references, protocol, flags, type, state, inode, name;
        fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> name;
        if (state == "01" && (name == path || name == "@" + path)) {
            found.push_back("socket:[" + inode + "]");
        }
    }
    return found;
}

// What each descriptor of the process leads to.
std::vector<std::string> descriptor_targets(pid_t pid) {
    std::vector<std::string> targets;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        targets.push_back(std::filesystem::read_symlink(entry.path(), error).string());
    }
    return targets;
}

// The value of a "name=value" line.
std::string value_of(const std::string& lines, const std::string& name) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(name + "=")) {
            return line.substr(name.size() + 1);
        }
    }
    return "<missing>";
}

class Session : public WindowTest {};

TEST_F(Session, TheDisplayIsAServerOfThisProcessAlone) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display[0], ':') << display;
    const pid_t server = own_display_server();
    ASSERT_GT(server, 0);
    EXPECT_EQ(parent_of(server), ::getpid()) << "the server is a child of this process";
    // The socket listening for the display's connections is that child's.
    const std::vector<std::string> sockets =
        listening_sockets("/tmp/.X11-unix/X" + std::string(display + 1));
    ASSERT_FALSE(sockets.empty()) << "no socket listens for " << display;
    const std::vector<std::string> held = descriptor_targets(server);
    for (const std::string& socket : sockets) {
        EXPECT_NE(std::ranges::find(held, socket), held.end())
            << socket << " listens for " << display << " but the server does not hold it";
    }
}

TEST(SessionSurroundings, NothingOfTheCallersReachesAWindowTest) {
    // A player's settings in the caller's home, and variables that point elsewhere.
    TempDir player;
    framework::WindowConfig players;
    players.title = "the player's";
    players.width = 640;
    players.height = 480;
    players.vsync = false;
    players.icon = "/missing.png";
    const std::string conf = conf_toml(players);
    for (const char* dir : {".config/_", ".local/share/_"}) {
        write_file(player.path() / dir / "conf.toml", conf);
    }
    ChildOptions options;
    options.args = {SESSION_PROBE, "surroundings"};
    options.env = {
        {"HOME", player.path().string()},
        {"XDG_CONFIG_HOME", (player.path() / ".config").string()},
        {"XDG_DATA_HOME", (player.path() / ".local/share").string()},
        {"DISPLAY", ":99"},
        {"WAYLAND_DISPLAY", "wayland-0"},
        {"XAUTHORITY", "/nonexistent/.Xauthority"},
        {"SDL_VIDEODRIVER", "wayland"},
        {"SDL_AUDIODRIVER", "alsa"},
        {"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "0"},
    };
    const ChildOutcome outcome = run_child(options);
    ASSERT_TRUE(outcome.exited && outcome.exit_status == 0) << outcome.err;
    EXPECT_EQ(value_of(outcome.out, "title"), "t");
    EXPECT_EQ(value_of(outcome.out, "size"), "320x240");
    EXPECT_EQ(value_of(outcome.out, "video"), "x11");
    EXPECT_EQ(value_of(outcome.out, "audio"), "dummy");
    EXPECT_EQ(value_of(outcome.out, "joystick_background"), "1");
    EXPECT_EQ(value_of(outcome.out, "foreign"), "");

    // Ended as the main ends it: the server reaped, the directories gone.
    const pid_t server = std::stoi(value_of(outcome.out, "server"));
    EXPECT_FALSE(running(server)) << "server " << server;
    EXPECT_FALSE(std::filesystem::exists(value_of(outcome.out, "directory")));
}

// Whether the socket file of display `display` is still the one with `inode` and
// nothing listens at it: left behind by a server that has ended. (A server started
// since may have taken the display and made a socket file of its own.)
bool socket_left(int display, ino_t inode) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    struct stat file {};
    return ::stat(path.c_str(), &file) == 0 && file.st_ino == inode &&
           listening_sockets(path).empty();
}

// Whether the lock file of display `display` still names `server`.
bool lock_left(int display, pid_t server) {
    std::ifstream lock("/tmp/.X" + std::to_string(display) + "-lock");
    pid_t owner = -1;
    return lock >> owner && owner == server;
}

struct EndingCase {
    const char* name;
    const char* mode; // of the probe
    int signal;       // sent to the probe; 0: it ends by itself
};

const EndingCase ending_cases[] = {
    {"the main ends the session", "end", 0},
    {"the process exits without ending its session", "leave", 0},
    {"the process is killed", "hold", SIGKILL},
    {"its server is killed outright, then the main ends the session", "kill-server", 0},
};

TEST(SessionEnd, HoweverTheTestProcessEndsItsServerChildDirectoriesAndSocketGo) {
    for (const EndingCase& c : ending_cases) {
        SCOPED_TRACE(c.name);
        ChildProcess probe(command({SESSION_PROBE, c.mode}));
        ASSERT_TRUE(probe.wait_for_err("\n")) << probe.err();
        pid_t server = -1, child = -1;
        int display = -1;
        unsigned long inode = 0;
        char directory[4096] = {};
        ASSERT_EQ(std::sscanf(probe.err().c_str(),
                              "server %d child %d directory %4095s display %d socket %lu", &server,
                              &child, directory, &display, &inode),
                  5)
            << probe.err();
        if (c.signal != 0) {
            ASSERT_TRUE(running(server) && running(child));
            ASSERT_TRUE(std::filesystem::exists(directory));
            probe.send(c.signal);
        }
        const ChildOutcome outcome = probe.wait();
        if (c.signal != 0) {
            EXPECT_EQ(outcome.signal, c.signal);
        } else {
            EXPECT_TRUE(outcome.exited && outcome.exit_status == 0) << outcome.err;
        }
        EXPECT_TRUE(poll_until(30s, [&] { return !running(server); })) << "server " << server;
        EXPECT_TRUE(poll_until(30s, [&] { return !running(child); })) << "child " << child;
        EXPECT_TRUE(poll_until(30s, [&] { return !std::filesystem::exists(directory); }))
            << directory;
        // A server removes its files before it ends, and another server may take the
        // display soon after: they are looked at once, as soon as the server is gone.
        EXPECT_FALSE(socket_left(display, inode))
            << "the socket file of display :" << display << " is left";
        EXPECT_FALSE(lock_left(display, server))
            << "the lock file of display :" << display << " is left";

        // Whatever the outcome, this test leaves nothing behind.
        for (const pid_t pid : {server, child}) {
            if (running(pid)) {
                ::kill(pid, SIGKILL);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

} // namespace
} // namespace test_support
