// Owners of SDL's process-wide session and of the window, OpenGL context and audio
// device, each released when dropped. The context holds them in the order that
// makes them close in reverse: audio, OpenGL, window, then SDL itself.
#pragma once

#include <SDL.h>
#include <atomic>
#include <utility>

namespace framework::detail {

template <class Handle, void (*Release)(Handle)>
class SdlHandle {
public:
    SdlHandle() = default;
    explicit SdlHandle(Handle handle) : handle_(handle) {}
    SdlHandle(SdlHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    SdlHandle& operator=(SdlHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~SdlHandle() {
        if (handle_) {
            Release(handle_);
        }
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }

private:
    Handle handle_{};
};

using WindowHandle = SdlHandle<SDL_Window*, SDL_DestroyWindow>;
using GlContextHandle = SdlHandle<SDL_GLContext, SDL_GL_DeleteContext>;
using AudioDeviceHandle = SdlHandle<SDL_AudioDeviceID, SDL_CloseAudioDevice>;

// SDL's process-wide session, held by one owner at a time: an owner shuts every SDL
// subsystem down when dropped (once SDL has been started), so a second owner would
// pull SDL from under the first.
class SdlSession {
public:
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        if (started_) {
            SDL_Quit();
        }
        if (held_) {
            session_held.store(false);
        }
    }

    // Takes the session for this owner; false, taking nothing, while another holds it.
    bool take() {
        held_ = !session_held.exchange(true);
        return held_;
    }
    // Call once SDL has been started, after take.
    void started() { started_ = true; }

private:
    static inline std::atomic<bool> session_held{false};
    bool held_ = false;
    bool started_ = false;
};

} // namespace framework::detail
