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
// After the body, a window or SDL still up is reported on standard error.
#include "dovask/backend/broken_pipe.hpp"
#include "dovask/backend/framework_backend.hpp"
#include "dovask/console.hpp"
#include "dovask/fatal.hpp"
#include "dovask/runner.hpp"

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

struct ProbeState {
    bool fail = false;
    int frames = 0;

    void update(UpdateContext&) {
        if (frames++ == 0) {
            if (fail) {
                dovask::fatal("Not a player!");
            }
            dovask::console::err("running");
        }
    }
    void draw(DrawContext& draw) const {
        draw.clear(Ground{});
        draw.present();
    }
};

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
        } else if (mode == "run" || mode == "fatal-in-update") {
            dovask::Runner<dovask::backend::FrameworkBackend> runner{
                dovask::backend::FrameworkBackend(320, 240)};
            std::move(runner).run(ProbeState{.fail = mode == "fatal-in-update"});
        } else {
            dovask::fatal("backend_probe: unknown mode");
        }
    });
    if (SDL_WasInit(0) != 0) {
        dovask::console::err("SDL is still up when main returns");
    }
    return status;
}
