// The backend that runs the engine on the framework: it owns the window (the
// framework context), the keyboard pseudo-controller and the default font, and runs
// the frame loop for any game state that meets the Simulation contract.
#pragma once

#include "dovask/backend/draw_context.hpp"
#include "dovask/backend/framework_result.hpp"
#include "dovask/backend/key_table.hpp"
#include "dovask/backend/update_context.hpp"
#include "dovask/console.hpp"
#include "dovask/controller.hpp"
#include "dovask/simulation.hpp"

#include <cstdint>
#include <framework/config.hpp>
#include <framework/context.hpp>
#include <framework/font.hpp>
#include <optional>
#include <utility>

namespace dovask::backend {

class FrameworkBackend {
public:
    // Opens a window of width x height titled "t", otherwise on the framework's
    // defaults (vsync on), with game id and author "_". Closed standard streams are
    // opened onto /dev/null and SIGPIPE is ignored first. Failures are fatal; a
    // display that fails under the window later is fatal at once (fatal_at_once),
    // since nothing may be closed through it.
    FrameworkBackend(std::uint32_t width, std::uint32_t height);
    // The same from a configuration record of the caller's, for instance with vsync
    // off for a benchmark. The game id and author are "_" as well.
    explicit FrameworkBackend(framework::WindowConfig config);

    FrameworkBackend(FrameworkBackend&&) noexcept = default;
    FrameworkBackend& operator=(FrameworkBackend&&) noexcept = default;
    // Drops the framework context first, which closes the window, then the font. The
    // members keep the order in which they are made (a context that fails to open
    // leaves no font made), so their reverse order alone would drop the font first.
    ~FrameworkBackend();

    // Runs frames until a quit event or the release of Escape, then closes the window
    // and gives back the state as the last update left it. Consumes the backend.
    template <class State>
    requires Simulation<State, UpdateContext, DrawContext> State run(State state) &&;

private:
    framework::Context context;
    ControllerState keyboard;
    framework::Font font;
};

// Each frame: all pending events (the framework's handling first, then the key
// table), the timer tick, update with a keyboard copy, draw with a font copy, yield.
// The frame in which a quit arrives still runs in full.
template <class State>
requires Simulation<State, UpdateContext, DrawContext> State FrameworkBackend::run(State state) && {
    // Taken out of *this so that it closes when the run ends, by return or by a
    // fatal failure unwinding; after the pump, which is released first.
    FrameworkBackend backend = std::move(*this);
    framework::EventPump pump = value_or_fatal(backend.context.event_pump());
    bool running = true;
    while (running) {
        while (const std::optional<SDL_Event> event = pump.poll()) {
            backend.context.process_event(*event);
            if (apply_event(*event, backend.keyboard)) {
                console::out("Quitting");
                running = false;
            }
        }
        backend.context.timer().tick();

        UpdateContext update(std::move(backend.context), backend.keyboard);
        state.update(update);
        backend.context = std::move(update).take_context();

        DrawContext draw(std::move(backend.context), backend.font);
        std::as_const(state).draw(draw);
        backend.context = std::move(draw).take_context();

        framework::FrameTimer::yield();
    }
    return state;
}

} // namespace dovask::backend
