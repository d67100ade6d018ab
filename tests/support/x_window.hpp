// Windows as the X server sees them: one found by its title and process id at any
// depth of the window tree, its picture read back, and asked to close the way a window
// manager asks. An X error never ends the test process: it makes the call fail.
#pragma once

#include "image.hpp"

#include <optional>
#include <string_view>
#include <sys/types.h>

// Xlib's own names, declared as Xlib does: its header is kept out of the tests,
// whose names its macros (None, Bool, Status) would break. The struct's reserved
// name is Xlib's.
using Display = struct _XDisplay; // NOLINT(bugprone-reserved-identifier)
struct SDL_Window;

namespace test_support {

using XWindow = unsigned long; // Xlib's Window

// A connection of our own to the X server named by DISPLAY, closed when dropped.
class XConnection {
public:
    // Throws std::runtime_error when the server cannot be reached.
    static XConnection open();

    XConnection(XConnection&& other) noexcept;
    XConnection& operator=(XConnection&& other) noexcept;
    ~XConnection();

    Display* display() const { return display_; }

private:
    explicit XConnection(Display* display) : display_(display) {}

    Display* display_;
};

// A window titled `title` whose _NET_WM_PID is `pid`, anywhere below the root (a
// window manager puts the client's window inside a frame of its own); nullopt when none.
std::optional<XWindow> find_window(Display* display, std::string_view title, pid_t pid);

// The window's picture as shown, at its current size; nullopt while the window is not
// viewable, or gone. The requests sent on `display` before are processed first.
std::optional<Image> capture_window(Display* display, XWindow window);

// The picture of a window of this process, through SDL's own connection to the X
// server, after everything SDL and OpenGL sent on it so far; nullopt as above.
std::optional<Image> capture_window(SDL_Window* window);

// Sends WM_DELETE_WINDOW, as a window manager does when the user closes a window.
void request_close(Display* display, XWindow window);

} // namespace test_support
