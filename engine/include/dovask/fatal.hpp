// The program's single fatal path. A failure of the platform or a broken game
// invariant throws FatalError; it unwinds to the entry point, releasing the game
// state, the event pump, the window and the font on the way, and the entry point
// prints the message and exits with status 101. Only a failure that leaves nothing
// safe to release ends the process where it happens instead (fatal_at_once).
#pragma once

#include "dovask/console.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace dovask {

// Exit status of a process stopped by a fatal failure.
inline constexpr int fatal_exit_status = 101;

class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stops the program with `message` (for example "Not a player!").
[[noreturn]] inline void fatal(const std::string& message) {
    throw FatalError(message);
}

// Stops the program on the spot with `message`, for a failure after which nothing
// may be released, because releasing it would go through what failed (a display
// that is gone, for one): the message on standard error as run_guarded writes it,
// even while a console capture lives, then status 101, without unwinding, static
// destructors or exit handlers.
[[noreturn]] inline void fatal_at_once(std::string_view message) noexcept {
    console::detail::write_line(stderr, message);
    std::_Exit(fatal_exit_status);
}

// Runs `body` and gives the process's exit status: 0 when it returns, 101 when a
// fatal failure (or any other exception, a failed allocation among them) escapes,
// after writing its message on standard error.
template <class Body>
int run_guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return 0;
    } catch (const std::exception& e) {
        console::err(e.what());
    } catch (...) {
        console::err("Unknown fatal failure");
    }
    return fatal_exit_status;
}

} // namespace dovask
