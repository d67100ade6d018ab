#include "x_errors.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cassert>
#include <cstdio>
#include <string>

namespace framework::detail {
namespace {

// Xlib calls the handler from C code, so it only copies text into fixed buffers;
// the message is made where the framework checks.
struct Recorder {
    bool set = false;
    XErrorHandler previous = nullptr;
    Display* display = nullptr; // null: not known yet, every error is recorded
    bool recorded = false;
    unsigned request_code = 0, minor_code = 0;
    char request[128] = {};
    char reason[256] = {};
};

Recorder recorder;

int record_error(Display* display, XErrorEvent* event) {
    if (recorder.display != nullptr && display != recorder.display) {
        return recorder.previous != nullptr ? recorder.previous(display, event) : 0;
    }
    if (!recorder.recorded) {
        recorder.recorded = true;
        recorder.request_code = event->request_code;
        recorder.minor_code = event->minor_code;
        XGetErrorText(display, event->error_code, recorder.reason, sizeof recorder.reason);
        // Core requests have names in Xlib's error database; extensions' do not.
        char number[16];
        std::snprintf(number, sizeof number, "%u", recorder.request_code);
        XGetErrorDatabaseText(display, "XRequest", number, "", recorder.request,
                              sizeof recorder.request);
    }
    return 0;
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
    recorder.previous = XSetErrorHandler(record_error);
    set_ = true;
}

void XErrorTrap::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (set_ && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        recorder.display = info.info.x11.display;
    }
}

Result<void> XErrorTrap::sync(std::string_view doing) const {
    if (set_ && recorder.display != nullptr) {
        XSync(recorder.display, False);
    }
    return check_x_errors(doing);
}

Result<void> check_x_errors(std::string_view doing) {
    if (!recorder.recorded) {
        return {};
    }
    std::string message(doing);
    message.append(": X error ").append(recorder.reason);
    // Request 0: Xlib refused the request itself and never sent it.
    if (recorder.request_code != 0) {
        message.append(" from request ").append(std::to_string(recorder.request_code));
        if (recorder.request[0] != '\0') {
            message.append(" (").append(recorder.request).append(")");
        } else {
            message.append(".").append(std::to_string(recorder.minor_code));
        }
    }
    return std::unexpected(Error{std::move(message)});
}

} // namespace framework::detail
