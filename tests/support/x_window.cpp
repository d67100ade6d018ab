#include "x_window.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <bit>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace test_support {
namespace {

// One channel of a TrueColor pixel, scaled to 8 bits.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

std::optional<unsigned long> window_pid(Display* display, XWindow window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &count, &after, &data);
    std::optional<unsigned long> pid;
    if (status == Success && data != nullptr && format == 32 && count == 1) {
        // Xlib hands 32-bit properties back as longs.
        pid = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

bool has_title(Display* display, XWindow window, std::string_view title) {
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) != 0 && name != nullptr;
    const bool same = named && title == name;
    if (name != nullptr) {
        XFree(name);
    }
    return same;
}

// X errors counted instead of ending the test process, as Xlib's default handler
// would (exit) or an abort would. A request that fails (a window that vanished while
// the tree is walked, XGetImage of a window not viewable) is then just a failed call.
int x_errors = 0;

int count_x_error(Display*, XErrorEvent*) {
    ++x_errors;
    return 0;
}

// Counts, rather than dies of, the X errors of the requests made on `display` while
// it lives. SDL's own handler is back in place after it, for requests on SDL's
// connection.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False); // errors of earlier requests belong to their sender
        previous_ = XSetErrorHandler(count_x_error);
    }
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

std::optional<XWindow> search_tree(Display* display, Window window, std::string_view title,
                                   pid_t pid) {
    if (window_pid(display, window) == static_cast<unsigned long>(pid) &&
        has_title(display, window, title)) {
        return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return std::nullopt; // gone meanwhile
    }
    std::optional<XWindow> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = search_tree(display, children[i], title, pid);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

} // namespace

XConnection XConnection::open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        throw std::runtime_error(std::string("cannot connect to the X display ") +
                                 (name != nullptr ? name : "(DISPLAY unset)"));
    }
    // No handler is set for the whole process here: the framework keeps its own on
    // SDL's display while a context lives, and each request of ours is trapped.
    return XConnection(display);
}

XConnection::XConnection(XConnection&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)) {}

XConnection& XConnection::operator=(XConnection&& other) noexcept {
    std::swap(display_, other.display_);
    return *this;
}

XConnection::~XConnection() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::optional<XWindow> find_window(Display* display, std::string_view title, pid_t pid) {
    ErrorTrap trap(display);
    return search_tree(display, DefaultRootWindow(display), title, pid);
}

std::optional<Image> capture_window(Display* display, XWindow window) {
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    // XGetImage of a window that is not viewable is an error (BadMatch): not shown yet.
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return std::nullopt; // unmapped or gone since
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

std::optional<Image> capture_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return capture_window(info.info.x11.display, info.info.x11.window);
}

void request_close(Display* display, XWindow window) {
    ErrorTrap trap(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

} // namespace test_support
