// Watches SDL's display for the window. Xlib's default handlers end the program with
// status 1 on an X error (SDL's own handler passes errors on to the default) and on a
// lost connection. While the trap is set:
// - a lost connection, and an error saying that the window no longer exists, are
//   display failures (framework/display_failure.hpp): nothing may wait on the
//   display after them, so the program's handler ends the process at once;
// - the first other error on the window's display is recorded, and the framework
//   reports it as a failure where it checks: after creating the window, after
//   setting the icon, and at each present.
#pragma once

#include "framework/error.hpp"

#include <SDL.h>
#include <string_view>

namespace framework::detail {

// One at a time, like the context that owns it.
class XErrorTrap {
public:
    XErrorTrap() = default;
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    // Puts back each handler that was there before, unless another has replaced ours.
    ~XErrorTrap();

    // Sets the handlers when SDL's video runs on its X11 driver; does nothing on any
    // other driver. Until `created`, a display failure is a failure to create the window.
    void set();
    // From now on records only errors on `window`'s display, and passes those of any
    // other display to the handler that was there before; an error naming another
    // window as missing is no longer the window's.
    void watch(SDL_Window* window);
    // The window is made: a display failure from now on happens to a running window.
    void created();
    // Waits until the X server has answered every request sent so far, then checks.
    Result<void> sync(std::string_view doing) const;

private:
    bool set_ = false;
};

// While it lives, the X server serves no other client: the window stays as it is,
// checked to exist when the hold begins. For SDL's calls that read the window under
// an error handler of their own and carry on from a failed request: made while the
// window is destroyed, an OpenGL context crashes in SDL on the window's visual that
// it never got. Nothing without a trap watching the window.
class WindowHold {
public:
    explicit WindowHold(const XErrorTrap& trap);
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;
    ~WindowHold();

private:
    bool held_ = false;
};

// Error "<doing>: X error <reason> from request <code> (<name>)" when the trap has
// recorded an error; nothing otherwise, and nothing without a trap.
Result<void> check_x_errors(std::string_view doing);

} // namespace framework::detail
