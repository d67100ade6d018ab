/*
 * Finds the game's window on the X display, reads its pixels back and asks it to close, over a
 * connection that XConnection::open makes. find_window takes the first child of the root window
 * that has the given process id in _NET_WM_PID, the given title, and is viewable. capture_window
 * syncs, reads the whole window with XGetImage, and scales each pixel to 8 bits per channel
 * through the image's masks. open installs an error handler that lets BadWindow pass, because the
 * tree walk may ask about windows that other clients have just destroyed.
 */
#include "x_window.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace tovrin::testing {
namespace {

// One channel of a TrueColor pixel, scaled to 8 bits.
int channel(unsigned long pixel, unsigned long mask) {
    // With a zero mask, max would be zero and the division below would fail, so such a channel
    // reads as 0.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    // For a 5-bit mask 0xF800 and pixel 0x8000: shift 11, max 31, value 16, and 16 * 255 / 31 =
    // 131. An 8-bit mask gives its value unchanged.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

std::optional<unsigned long> window_pid(Display* display, XWindow window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for exactly one 32-bit CARDINAL. A missing property, another type or another format
    // leaves pid empty.
    const int status = XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &count, &after, &data);
    std::optional<unsigned long> pid;
    if (status == Success && data != nullptr && format == 32 && count == 1) {
        // Xlib hands 32-bit properties back as longs.
        pid = *reinterpret_cast<unsigned long*>(data);
    }
    // Whatever Xlib returned is freed, even when it went unused.
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

bool has_title(Display* display, XWindow window, std::string_view title) {
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) != 0 && name != nullptr;
    // An exact, case-sensitive match of the whole title.
    const bool same = named && title == name;
    if (name != nullptr) {
        XFree(name);
    }
    return same;
}

// Whether the window is mapped and shown. A window gets its title and owner before it
// is mapped, and reading back one that is not shown is an X error.
bool is_viewable(Display* display, XWindow window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Windows of other clients can vanish while the tree is walked (the previous test
// process's window, say); asking about one that is gone is no failure. Any other X
// error stops the test process, as Xlib's default handler would.
int ignore_vanished_windows(Display* display, XErrorEvent* error) {
    // BadWindow is dropped. The helpers check each call's status or result, so a vanished window
    // simply does not match.
    if (error->error_code == BadWindow) {
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    // Printed before aborting, so the test log shows which request failed.
    std::fprintf(stderr, "X error: %s (request %d)\n", text, int(error->request_code));
    std::abort();
}

} // namespace

std::optional<XConnection> XConnection::open() {
    if (std::getenv("DISPLAY") == nullptr) {
        return std::nullopt;
    }
    // An X server resets itself when its last client leaves, as each test process
    // does, and refuses connections for a moment meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        if (Display* display = XOpenDisplay(nullptr)) {
            // Installed before any query, so the first tree walk already has it.
            XSetErrorHandler(ignore_vanished_windows);
            return XConnection(display);
        }
        // Retries every 50 ms until 30 s have passed.
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("cannot connect to the X display");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A moved-from connection holds nullptr, so its destructor closes nothing.
XConnection::XConnection(XConnection&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)) {}

XConnection& XConnection::operator=(XConnection&& other) noexcept {
    // This object's old display passes to `other` and closes when `other` is destroyed.
    std::swap(display_, other.display_);
    return *this;
}

XConnection::~XConnection() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::optional<XWindow> find_window(Display* display, std::string_view title, pid_t pid) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are examined.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<XWindow> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const std::optional<unsigned long> owner = window_pid(display, children[i]);
        // An empty owner never equals a process id, so windows without _NET_WM_PID are skipped.
        if (owner == static_cast<unsigned long>(pid) && has_title(display, children[i], title) &&
            is_viewable(display, children[i])) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

Image capture_window(Display* display, XWindow window) {
    // Makes the server finish this connection's earlier requests before the window's size is read.
    XSync(display, False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        throw std::runtime_error("the window has no attributes");
    }
    // The whole window from (0, 0) at its current size; ZPixmap with AllPlanes gives full pixel
    // values for XGetPixel.
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        throw std::runtime_error("the window cannot be read back");
    }
    Image image(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.set(x, y,
                      {channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                       channel(pixel, shot->blue_mask)});
        }
    }
    XDestroyImage(shot);
    return image;
}

Image capture_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version field filled in by SDL_VERSION first.
    SDL_VERSION(&info.version);
    // Windows on a backend other than X11 cannot be read back here.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        throw std::runtime_error("not a window on an X server");
    }
    return capture_window(info.info.x11.display, info.info.x11.window);
}

// Sends the same WM_PROTOCOLS / WM_DELETE_WINDOW client message a window manager sends when the
// user closes a window. With an empty event mask it goes to the window's owner, and XFlush sends
// it without waiting for a reply.
void request_close(Display* display, XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace tovrin::testing
