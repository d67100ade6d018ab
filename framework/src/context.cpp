#include "framework/context.hpp"

#include "framework/icon.hpp"
#include "gl_driver_pin.hpp"
#include "present_pacer.hpp"
#include "sdl_handles.hpp"
#include "x_errors.hpp"

#include <cassert>
#include <climits>
#include <epoxy/gl.h>
#include <optional>
#include <string>

namespace framework {
namespace {

constexpr int required_gl_major = 3;
constexpr int required_gl_minor = 2;
constexpr const char* needs_gl = "the game needs OpenGL 3.2 core";

// The framework's log messages are never shown: SDL's own log goes nowhere.
void discard_log(void*, int, SDL_LogPriority, const char*) {}

Error failed(std::string what) {
    return Error{std::move(what)};
}

std::string version_text(int major, int minor) {
    return std::to_string(major) + "." + std::to_string(minor);
}

std::string window_size_text(const WindowConfig& config) {
    return std::to_string(config.width) + " x " + std::to_string(config.height);
}

Result<void> start_subsystem(Uint32 flag, const char* what, const char* hint = nullptr) {
    if (SDL_InitSubSystem(flag) == 0) {
        return {};
    }
    Error error = sdl_error(what);
    if (hint) {
        error.message += hint;
    }
    return std::unexpected(std::move(error));
}

// Without a display SDL falls back to its offscreen driver, which would run the game
// in a window nobody can see; that is no window at all for a player.
Result<void> require_visible_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "offscreen") {
        return std::unexpected(failed("Opening the display: SDL found no display to show the "
                                      "window on (is DISPLAY set?)"));
    }
    return {};
}

void set_gl_attributes(const WindowConfig& config, bool srgb) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, int(config.gl_major));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, int(config.gl_minor));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, srgb ? 1 : 0);
    bool multisample = config.samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? int(config.samples) : 0);
}

Uint32 window_flags(const WindowConfig& config) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.borderless) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (config.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (config.allow_high_dpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    return flags;
}

// A limit of 0 means none; SDL wants both sides of a limit, so a 0 side is
// the loosest value SDL takes.
void set_size_limits(SDL_Window* window, const WindowConfig& config) {
    if (config.min_width != 0 || config.min_height != 0) {
        SDL_SetWindowMinimumSize(window, std::max(1, int(config.min_width)),
                                 std::max(1, int(config.min_height)));
    }
    if (config.max_width != 0 || config.max_height != 0) {
        auto side = [](std::uint32_t v) { return v == 0 ? INT_MAX / 2 : int(v); };
        SDL_SetWindowMaximumSize(window, side(config.max_width), side(config.max_height));
    }
}

// Whether the window's colour buffer encodes linear light to sRGB on writes.
bool has_srgb_framebuffer() {
    GLint encoding = GL_LINEAR;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    bool ok = glGetError() == GL_NO_ERROR;
    return ok && encoding == GL_SRGB;
}

Result<void> check_gl_version() {
    int version = epoxy_gl_version();
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetError();
    bool core = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
    if (version < required_gl_major * 10 + required_gl_minor || !core) {
        return std::unexpected(failed(std::string("Checking OpenGL: ") + needs_gl +
                                      ", but the context offers OpenGL " +
                                      version_text(version / 10, version % 10) +
                                      (core ? " core" : " without the core profile")));
    }
    return {};
}

// ", from <file>" after a configured value that a conf.toml gave, so that a message
// about it names the file to change; nothing for the code's own record.
std::string from_file(const std::string& config_file) {
    return config_file.empty() ? "" : ", from " + config_file;
}

// Why no window could be made. Where a window without multisampling can be made, it
// is the configured samples that the display cannot give.
Error window_failure(const WindowConfig& config, const std::string& config_file) {
    const std::string reason = SDL_GetError();
    if (config.samples > 1) {
        WindowConfig single = config;
        single.samples = 1;
        set_gl_attributes(single, false);
        const detail::WindowHandle probe(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED,
                                                          SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
        if (probe) {
            return failed("Creating the window: the display has no OpenGL visual with the "
                          "configured samples = " +
                          std::to_string(config.samples) + from_file(config_file) + " (" + reason +
                          ")");
        }
    }
    return failed("Creating the window: " + reason);
}

// load_icon's errors already name the icon.
Result<void> set_icon(SDL_Window* window, const detail::XErrorTrap& x_errors,
                      const Resources& resources, const std::string& path) {
    auto image = load_icon(resources, path);
    if (!image) {
        return std::unexpected(image.error());
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
                                           image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return std::unexpected(sdl_error("Setting the window icon " + path));
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return x_errors.sync("Setting the window icon " + path);
}

} // namespace

// Members are dropped in reverse order: controllers, audio, drawing, OpenGL,
// window, the X error trap, and SDL last of all.
struct Context::State {
    detail::SdlSession sdl;
    // Set once SDL's video runs, and put back before SDL shuts down.
    detail::XErrorTrap x_errors;
    std::optional<Resources> resources;
    WindowConfig config;
    detail::WindowHandle window;
    detail::GlContextHandle gl_context;
    std::optional<Graphics> graphics;
    detail::AudioDeviceHandle audio;
    std::optional<Gamepads> gamepads;
    FrameTimer timer;
    Point pointer;
};

Context::Context(std::unique_ptr<State> state) : state_(std::move(state)) {}
Context::Context(Context&&) noexcept = default;
Context& Context::operator=(Context&&) noexcept = default;
Context::~Context() = default;

Result<Context> Context::create(WindowConfig config, std::string_view game_id,
                                std::string_view author) {
    auto state = std::make_unique<State>();
    if (!state->sdl.take()) {
        return std::unexpected(failed("Creating the framework context: another framework "
                                      "context is still alive, and only one may live at a time "
                                      "(each owns SDL)"));
    }

    auto resources = Resources::open(game_id, author);
    if (!resources) {
        return std::unexpected(resources.error());
    }
    state->resources.emplace(std::move(*resources));
    LoadedConfig loaded = load_config(*state->resources, std::move(config));
    state->config = std::move(loaded.config);
    const WindowConfig& cfg = state->config;

    if (cfg.gl_major < required_gl_major ||
        (cfg.gl_major == required_gl_major && cfg.gl_minor < required_gl_minor)) {
        return std::unexpected(failed(std::string("Choosing the graphics back end: ") + needs_gl +
                                      ", but the configuration asks for OpenGL " +
                                      version_text(int(cfg.gl_major), int(cfg.gl_minor))));
    }
    if (cfg.width == 0 || cfg.height == 0 || cfg.width > max_window_side ||
        cfg.height > max_window_side) {
        return std::unexpected(failed("Creating the window: the size " + window_size_text(cfg) +
                                      " is outside 1 to " + std::to_string(max_window_side)));
    }

    SDL_LogSetOutputFunction(discard_log, nullptr);
    state->sdl.started();
    for (auto [flag, what, hint] : {
             std::tuple<Uint32, const char*, const char*>{SDL_INIT_VIDEO, "Starting SDL's video",
                                                          nullptr},
             {SDL_INIT_EVENTS, "Starting SDL's events", nullptr},
             {SDL_INIT_GAMECONTROLLER, "Starting SDL's game controllers", nullptr},
             {SDL_INIT_AUDIO, "Starting SDL's audio",
              " (SDL_AUDIODRIVER=dummy runs without a sound device)"},
         }) {
        if (auto ok = start_subsystem(flag, what, hint); !ok) {
            return std::unexpected(ok.error());
        }
    }

    if (auto ok = require_visible_display(); !ok) {
        return std::unexpected(ok.error());
    }
    state->x_errors.set();

    // Ask for an sRGB-capable window; where the display has none, colours stay in
    // sRGB throughout instead, which shows them just as exactly.
    for (bool srgb : {true, false}) {
        set_gl_attributes(cfg, srgb);
        state->window = detail::WindowHandle(
            SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             int(cfg.width), int(cfg.height), window_flags(cfg)));
        if (state->window) {
            break;
        }
    }
    if (!state->window) {
        return std::unexpected(window_failure(cfg, loaded.file));
    }
    SDL_Window* window = state->window.get();
    state->x_errors.watch(window);
    set_size_limits(window, cfg);

    {
        const detail::WindowHold hold(state->x_errors);
        state->gl_context = detail::GlContextHandle(SDL_GL_CreateContext(window));
    }
    if (!state->gl_context) {
        return std::unexpected(
            sdl_error("Creating the OpenGL " + version_text(int(cfg.gl_major), int(cfg.gl_minor)) +
                      " core context" + from_file(loaded.file) + " (" + needs_gl + ")"));
    }
    detail::pin_gl_driver();
    if (auto ok = check_gl_version(); !ok) {
        return std::unexpected(ok.error());
    }
    // Vertical sync is a request. Where the display refuses it (a virtual X server,
    // for one), or takes it but lets swaps return at once (some drivers while the
    // window is minimised or hidden), the presents keep the refresh rate themselves:
    // the game's pace must not depend on the display's swap control.
    const bool swap_interval_set = SDL_GL_SetSwapInterval(cfg.vsync ? 1 : 0) == 0;
    const detail::SwapPacing pacing = detail::swap_pacing(cfg.vsync, swap_interval_set);

    auto graphics = Graphics::create(window, has_srgb_framebuffer(), detail::PresentPacer(pacing));
    if (!graphics) {
        return std::unexpected(graphics.error());
    }
    state->graphics.emplace(std::move(*graphics));
    if (auto ok = state->x_errors.sync("Creating the window"); !ok) {
        return std::unexpected(ok.error());
    }

    if (!cfg.icon.empty()) {
        if (auto ok = set_icon(window, state->x_errors, *state->resources, cfg.icon); !ok) {
            return std::unexpected(ok.error());
        }
    }

    // Nothing is ever played, but the game insists on a working output device.
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    state->audio = detail::AudioDeviceHandle(
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE));
    if (!state->audio) {
        Error error = sdl_error("Opening the default audio output device");
        error.message += " (SDL_AUDIODRIVER=dummy runs without a sound device)";
        return std::unexpected(std::move(error));
    }

    auto gamepads = Gamepads::open_connected();
    if (!gamepads) {
        return std::unexpected(gamepads.error());
    }
    state->gamepads.emplace(std::move(*gamepads));

    state->x_errors.created();
    state->timer = FrameTimer(FrameTimer::Clock::now());
    return Context(std::move(state));
}

Result<EventPump> Context::event_pump() {
    assert(state_);
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return std::unexpected(failed("Obtaining the event pump: SDL's events are not running"));
    }
    return EventPump();
}

void Context::process_event(const SDL_Event& event) {
    assert(state_);
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            event.window.windowID == SDL_GetWindowID(state_->window.get())) {
            state_->graphics->resize();
        }
        break;
    case SDL_MOUSEMOTION:
        state_->pointer = {float(event.motion.x), float(event.motion.y)};
        break;
    default:
        break;
    }
}

FrameTimer& Context::timer() {
    return state_->timer;
}
const FrameTimer& Context::timer() const {
    return state_->timer;
}
const Gamepads& Context::gamepads() const {
    return *state_->gamepads;
}
Graphics& Context::graphics() {
    return *state_->graphics;
}
const WindowConfig& Context::config() const {
    return state_->config;
}
SDL_Window* Context::window() const {
    return state_->window.get();
}
Point Context::pointer_position() const {
    return state_->pointer;
}

} // namespace framework
