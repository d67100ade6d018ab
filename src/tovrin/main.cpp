// The program's entry: a 320 x 240 window, the game's initial state, and the frame
// loop until the player quits. Exit status 0 after a quit; a fatal failure prints
// its message on standard error and exits with 101, after the window has closed.
#include "dovask/backend/framework_backend.hpp"
#include "dovask/fatal.hpp"
#include "dovask/runner.hpp"
#include "tovrin/game_state.hpp"

#include <utility>

int main() {
    return dovask::run_guarded([] {
        dovask::backend::FrameworkBackend backend(320, 240);
        dovask::Runner<dovask::backend::FrameworkBackend> runner(std::move(backend));
        tovrin::GameState state;
        // The backend, and with it the window, is gone when the state comes back.
        const tovrin::GameState final_state = std::move(runner).run(std::move(state));
        (void)final_state;
    });
}
