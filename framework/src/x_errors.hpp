// Keeps an X error on SDL's display from ending the program: Xlib's default error
// handler, which SDL's own handler passes errors on to, calls exit(1). While the trap
// is set, the first error is recorded instead, and the framework reports it as a
// failure where it checks: after creating the window, after setting the icon, and at
// each present.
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
    // Puts back the handler that was there before, unless another has replaced ours.
    ~XErrorTrap();

    // Sets the recording handler when SDL's video runs on its X11 driver; does
    // nothing on any other driver.
    void set();
    // From now on records only errors on `window`'s display, and passes those of any
    // other display to the handler that was there before.
    void watch(SDL_Window* window);
    // Waits until the X server has answered every request sent so far, then checks.
    Result<void> sync(std::string_view doing) const;

private:
    bool set_ = false;
};

// Error "<doing>: X error <reason> from request <code> (<name>)" when the trap has
// recorded an error; nothing otherwise, and nothing without a trap.
Result<void> check_x_errors(std::string_view doing);

} // namespace framework::detail
