// A tiny program for the backend's whole-process tests, run as a child process:
// its exit status, its console lines and its behaviour on closed streams.
//   backend_probe lines [keep-sigpipe]   "Quitting" on standard output and a game
//                                         message on standard error, then exit
#include "dovask/backend/broken_pipe.hpp"
#include "dovask/console.hpp"
#include "dovask/fatal.hpp"

#include <string_view>

namespace {

void print_lines() {
    dovask::console::out("Quitting");
    dovask::console::err("Drinking water");
    dovask::console::out("Quitting");
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const std::string_view option = argc > 2 ? argv[2] : "";
    if (option != "keep-sigpipe") {
        dovask::backend::ignore_broken_pipe();
    }
    return dovask::run_guarded([&] {
        if (mode == "lines") {
            print_lines();
        } else {
            dovask::fatal("backend_probe: unknown mode");
        }
    });
}
