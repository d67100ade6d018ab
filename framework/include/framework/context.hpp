// The framework context: SDL, the window with its OpenGL context, the drawing state,
// the frame timer, the game controllers and the audio device, all owned here. Only
// one can exist at a time; dropping it closes the window and shuts SDL down.
#pragma once

#include "framework/config.hpp"
#include "framework/error.hpp"
#include "framework/event_pump.hpp"
#include "framework/frame_timer.hpp"
#include "framework/gamepads.hpp"
#include "framework/geometry.hpp"
#include "framework/graphics.hpp"
#include "framework/resources.hpp"

#include <SDL.h>
#include <memory>
#include <string_view>

namespace framework {

class Context {
public:
    // Opens the resource locations for game_id and author, lets a complete conf.toml
    // there replace `config`, starts SDL (video, events, game controllers, audio),
    // opens the window with an sRGB-capable OpenGL core context of at least 3.2
    // (with vsync on, presents that the display does not pace keep its refresh rate
    // by themselves), sets the icon when one is configured, opens the default audio
    // output device and every game controller connected now. Any failure names what
    // failed and why (samples or an OpenGL version that the display cannot give, with
    // the conf.toml they came from), and leaves SDL shut down; an X error on the
    // window's display is one (until the context is dropped, it makes
    // Graphics::present fail instead of ending the program). A display that fails
    // under the window, while it is made or at any time until the context is
    // dropped, is no error that comes back: the display failure handler ends the
    // process (framework/display_failure.hpp). While another context lives it fails
    // at once, touching neither SDL nor files.
    static Result<Context> create(WindowConfig config, std::string_view game_id,
                                  std::string_view author);

    Context(Context&&) noexcept;
    Context& operator=(Context&&) noexcept;
    ~Context();

    // The pump for SDL's event queue; fails when SDL's events are not running.
    Result<EventPump> event_pump();
    // The framework's own handling of each event: a resized window adapts the
    // viewport and the view units; mouse motion records the pointer position.
    void process_event(const SDL_Event& event);

    FrameTimer& timer();
    const FrameTimer& timer() const;
    const Gamepads& gamepads() const;
    Graphics& graphics();

    // The configuration in force: the code's record, or conf.toml's when it replaced it.
    const WindowConfig& config() const;
    SDL_Window* window() const;
    // Where the pointer was at the last mouse motion, in view units.
    Point pointer_position() const;

private:
    struct State;
    explicit Context(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace framework
