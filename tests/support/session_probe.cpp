// A stand-in for a window-test process, for the tests of the session itself. It
// begins a session as the window tests' main does, then
//   session_probe surroundings  makes a 320 x 240 window titled "t" in code, prints
//                               what it got ("name=value" lines on standard output)
//                               and ends the session as the main does; exit 0
//   session_probe hold          starts its X server and a child that sleeps, prints
//                               "server <pid> child <pid> directory <path> display <n>
//                               socket <inode>" on standard error (the inode of the
//                               display's socket file), and waits to be killed
//   session_probe leave         the same, then exits at once without ending the
//                               session, as a death test's own process does; exit 0
//   session_probe end           the same, then ends the session as the main does; exit 0
//   session_probe kill-server   the same, but first kills its X server with SIGKILL, as
//                               a test of a server that ends does, and ends that
//                               display; exit 0
#include "child_process.hpp"
#include "session.hpp"
#include "window_test.hpp"

#include <SDL.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "session_probe: %s\n", message.c_str());
    return 1;
}

void print(const char* name, const std::string& value) {
    std::printf("%s=%s\n", name, value.c_str());
}

int show_surroundings() {
    auto made = framework::Context::create(test_support::small_window("t"), "_", "_");
    if (!made) {
        return fail(made.error().message);
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(made->window(), &width, &height);
    print("title", SDL_GetWindowTitle(made->window()));
    print("size", std::to_string(width) + "x" + std::to_string(height));
    print("video", SDL_GetCurrentVideoDriver());
    print("audio", SDL_GetCurrentAudioDriver());
    const char* background = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    print("joystick_background", background != nullptr ? background : "");
    std::string foreign;
    for (const char* name : {"WAYLAND_DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER"}) {
        if (std::getenv(name) != nullptr) {
            foreign += std::string(foreign.empty() ? "" : " ") + name;
        }
    }
    print("foreign", foreign);
    print("server", std::to_string(test_support::own_display_server()));
    print("directory", test_support::session_directory().string());
    return 0;
}

// Reports the session and its child, then holds, leaves or ends as `mode` says.
int report_and(std::string_view mode) {
    test_support::ChildProcess child(test_support::command({"/bin/sleep", "600"}));
    const std::string display = std::getenv("DISPLAY");
    struct stat socket_file {};
    if (::stat(("/tmp/.X11-unix/X" + display.substr(1)).c_str(), &socket_file) != 0) {
        return fail("no socket file for display " + display);
    }
    std::fprintf(stderr, "server %d child %d directory %s display %s socket %lu\n",
                 test_support::own_display_server(), child.process_id(),
                 test_support::session_directory().c_str(), display.substr(1).c_str(),
                 static_cast<unsigned long>(socket_file.st_ino));
    if (mode == "leave") {
        std::exit(0);
    }
    if (mode == "kill-server") {
        ::kill(test_support::own_display_server(), SIGKILL);
        test_support::end_own_display();
    }
    while (mode == "hold") {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    try {
        test_support::begin_session();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (const auto display = test_support::use_own_display(); !display) {
        test_support::end_session();
        return fail(display.error());
    }
    int status = 1;
    if (mode == "surroundings") {
        status = show_surroundings();
    } else if (mode == "hold" || mode == "leave" || mode == "end" || mode == "kill-server") {
        status = report_and(mode);
    } else {
        status = fail("unknown mode");
    }
    std::fflush(stdout);
    test_support::end_session();
    return status;
}
