#include "x_errors.hpp"

#include "framework/display_failure.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace framework {
namespace {

std::atomic<DisplayFailureHandler> display_failure_handler{nullptr};

} // namespace

void set_display_failure_handler(DisplayFailureHandler handler) {
    display_failure_handler.store(handler);
}

namespace detail {
namespace {

// Xlib calls the handlers from C code, so they only write text into fixed buffers;
// the error's message is made where the framework checks.
using Text = char[512];

struct Recorder {
    bool set = false;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previous_io = nullptr;
    Display* display = nullptr; // null: not known yet, every error is recorded
    Window window = 0;          // 0: not known yet
    bool creating = false;
    bool recorded = false;
    Text first_error = {}; // "X error ...", of the first error recorded
};

Recorder recorder;

// "X error <reason> from request <code> (<name>)".
void describe(Display* display, const XErrorEvent& event, Text& out) {
    char reason[256] = {};
    XGetErrorText(display, event.error_code, reason, sizeof reason);
    // Request 0: Xlib refused the request itself and never sent it.
    if (event.request_code == 0) {
        std::snprintf(out, sizeof out, "X error %s", reason);
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%u", unsigned(event.request_code));
    // Core requests have names in Xlib's error database; extensions' do not.
    char request[128] = {};
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    if (request[0] != '\0') {
        std::snprintf(out, sizeof out, "X error %s from request %s (%s)", reason, number, request);
    } else {
        std::snprintf(out, sizeof out, "X error %s from request %s.%u", reason, number,
                      unsigned(event.minor_code));
    }
}

// What a display failure is said to have stopped.
const char* failed_stage() {
    return recorder.creating ? "Creating the window" : "The display failed";
}

[[noreturn]] void display_failed(std::string_view message) {
    if (DisplayFailureHandler handler = display_failure_handler.load()) {
        handler(message);
    }
    // No handler, or one that returned: the process still ends here.
    std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// The server knows no window or drawable of the window's id: another client destroyed
// it, or a window it was moved into. Before the id is known, while SDL makes the
// window, SDL's requests name no other window, so any such error is the window's.
bool window_is_gone(const XErrorEvent& event) {
    const bool missing = event.error_code == BadWindow || event.error_code == BadDrawable;
    return missing && (recorder.window == 0 || event.resourceid == recorder.window);
}

int record_error(Display* display, XErrorEvent* event) {
    if (window_is_gone(*event)) {
        Text error;
        describe(display, *event, error);
        char message[sizeof(Text) + 128];
        std::snprintf(message, sizeof message, "%s: another X client destroyed the window: %s",
                      failed_stage(), error);
        display_failed(message);
    }
    if (recorder.display != nullptr && display != recorder.display) {
        return recorder.previous != nullptr ? recorder.previous(display, event) : 0;
    }
    if (!recorder.recorded) {
        recorder.recorded = true;
        describe(display, *event, recorder.first_error);
    }
    return 0;
}

// Xlib ends the process when this returns, so it never does. Every connection SDL
// holds goes to the window's server (SDL opens a second one for requests from other
// threads), and a lost one is a lost display whichever it is.
int lost_connection(Display* display) {
    char message[512];
    std::snprintf(message, sizeof message,
                  "%s: the connection to the X server %s was lost (the server ended, or "
                  "another client closed the connection)",
                  failed_stage(), DisplayString(display));
    display_failed(message);
}

} // namespace

XErrorTrap::~XErrorTrap() {
    if (!set_) {
        return;
    }
    XErrorHandler current = XSetErrorHandler(recorder.previous);
    if (current != record_error) {
        XSetErrorHandler(current);
    }
    XIOErrorHandler current_io = XSetIOErrorHandler(recorder.previous_io);
    if (current_io != lost_connection) {
        XSetIOErrorHandler(current_io);
    }
    recorder = Recorder{};
}

void XErrorTrap::set() {
    assert(!recorder.set && "one X error trap at a time");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") {
        return;
    }
    recorder = Recorder{};
    recorder.set = true;
    recorder.creating = true;
    recorder.previous = XSetErrorHandler(record_error);
    recorder.previous_io = XSetIOErrorHandler(lost_connection);
    set_ = true;
}

void XErrorTrap::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (set_ && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        recorder.display = info.info.x11.display;
        recorder.window = info.info.x11.window;
    }
}

void XErrorTrap::created() {
    recorder.creating = false;
}

Result<void> XErrorTrap::sync(std::string_view doing) const {
    if (set_ && recorder.display != nullptr) {
        XSync(recorder.display, False);
    }
    return check_x_errors(doing);
}

WindowHold::WindowHold(const XErrorTrap&) {
    if (recorder.display == nullptr) {
        return;
    }
    XGrabServer(recorder.display);
    // A window destroyed before the grab is a missing window to this request.
    XWindowAttributes attributes;
    XGetWindowAttributes(recorder.display, recorder.window, &attributes);
    held_ = true;
}

WindowHold::~WindowHold() {
    if (held_) {
        XUngrabServer(recorder.display);
        XFlush(recorder.display);
    }
}

Result<void> check_x_errors(std::string_view doing) {
    if (!recorder.recorded) {
        return {};
    }
    std::string message(doing);
    message.append(": ").append(recorder.first_error);
    return std::unexpected(Error{std::move(message)});
}

} // namespace detail
} // namespace framework
