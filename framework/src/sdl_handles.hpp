// Owners of SDL's process-wide session and of the window, OpenGL context and audio
// device, each released when dropped. The context holds them in the order that
// makes them close in reverse: audio, OpenGL, window, then SDL itself.
#pragma once

#include <SDL.h>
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

// Shuts every SDL subsystem down when dropped, once SDL has been started.
class SdlSession {
public:
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        if (started_) {
            SDL_Quit();
        }
    }
    void started() { started_ = true; }

private:
    bool started_ = false;
};

} // namespace framework::detail
