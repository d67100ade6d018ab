// A tiny program for the backend's whole-process tests, run as a child process:
// its exit status, its console lines and its behaviour on closed streams. Its body
// runs under run_guarded, as the game's does. It ignores SIGPIPE first, as the
// backend does when it is made, since the lines mode makes no backend.
//   backend_probe lines [keep-sigpipe]  "Quitting" on standard output and a game
//                                        message on standard error, then exit
//   backend_probe run                   a 320 x 240 backend running a state that
//                                        writes "running" on standard error at its
//                                        first update, until a quit
//   backend_probe fatal-in-update       the same, with "Not a player!" fatal in the
//                                        first update
//   backend_probe title                 the same, writing "title: " and the window's
//                                        title in force at its first update, then
//                                        quitting by itself
//   backend_probe standard-streams REPORT [NULL-DEVICE]
//                                        fills closed standard streams, then opens
//                                        REPORT and writes there what descriptors 0
//                                        to 2 lead to, one line each
// After the body, a window or SDL still up is reported on standard error.
#include "dovask/backend/broken_pipe.hpp"
#include "dovask/backend/framework_backend.hpp"
#include "dovask/backend/standard_streams.hpp"
#include "dovask/console.hpp"
#include "dovask/fatal.hpp"
#include "dovask/runner.hpp"
#include "sdl_events.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using dovask::backend::DrawContext;
using dovask::backend::UpdateContext;

void print_lines() {
    dovask::console::out("Quitting");
    dovask::console::err("Drinking water");
    dovask::console::out("Quitting");
}

struct Ground {};
dovask::ColorRgba to_rgba(Ground) {
    return {0.0f, 0.3f, 0.0f, 1.0f};
}

// What the first update does besides writing "running".
enum class FirstUpdate { Run, Fail, ShowTitleAndQuit };

FirstUpdate first_update(std::string_view mode) {
    if (mode == "fatal-in-update") {
        return FirstUpdate::Fail;
    }
    return mode == "title" ? FirstUpdate::ShowTitleAndQuit : FirstUpdate::Run;
}

struct ProbeState {
    FirstUpdate first = FirstUpdate::Run;
    int frames = 0;

    void update(UpdateContext&) {
        if (frames++ != 0) {
            return;
        }
        if (first == FirstUpdate::Fail) {
            dovask::fatal("Not a player!");
        }
        dovask::console::err("running");
        if (first == FirstUpdate::ShowTitleAndQuit) {
            // The window of the context that the backend made current.
            dovask::console::err(std::string("title: ") +
                                 SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()));
            dovask::testing::push_event(dovask::testing::quit_event());
        }
    }
    void draw(DrawContext& draw) const {
        draw.clear(Ground{});
        draw.present();
    }
};

// Opens `report` after the standard streams are filled and writes there, for each of
// descriptors 0 to 2, the file it leads to ("closed" when none).
void report_standard_streams(const char* report, const char* null_device) {
    dovask::backend::open_closed_standard_streams(null_device);
    std::ofstream out(report);
    for (int fd = 0; fd < 3; ++fd) {
        std::error_code error;
        const auto target =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
        out << (error ? "closed" : target.string()) << "\n";
    }
    if (!out.flush()) {
        dovask::fatal("backend_probe: cannot write the report");
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const std::string_view option = argc > 2 ? argv[2] : "";
    if (option != "keep-sigpipe") {
        dovask::backend::ignore_broken_pipe();
    }
    const int status = dovask::run_guarded([&] {
        if (mode == "lines") {
            print_lines();
        } else if (mode == "run" || mode == "fatal-in-update" || mode == "title") {
            dovask::Runner<dovask::backend::FrameworkBackend> runner{
                dovask::backend::FrameworkBackend(320, 240)};
            std::move(runner).run(ProbeState{.first = first_update(mode)});
        } else if (mode == "standard-streams" && argc > 2) {
            report_standard_streams(argv[2], argc > 3 ? argv[3] : "/dev/null");
        } else {
            dovask::fatal("backend_probe: unknown mode");
        }
    });
    if (SDL_WasInit(0) != 0) {
        dovask::console::err("SDL is still up when main returns");
    }
    return status;
}
