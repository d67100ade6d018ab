#include "dovask/backend/framework_backend.hpp"

#include "dovask/backend/broken_pipe.hpp"
#include "dovask/backend/standard_streams.hpp"
#include "dovask/fatal.hpp"

#include <framework/display_failure.hpp>

namespace dovask::backend {
namespace {

framework::WindowConfig window_config(std::uint32_t width, std::uint32_t height) {
    framework::WindowConfig config;
    config.title = "t";
    config.width = width;
    config.height = height;
    return config;
}

framework::Context create_context(framework::WindowConfig config) {
    // Before the context opens its first file or its X connection, which would
    // otherwise take the number of a closed standard stream.
    open_closed_standard_streams();
    // "Quitting" must not kill the program when standard output is a closed pipe.
    ignore_broken_pipe();
    // A display that fails under the window leaves nothing that may be closed through
    // it: the game stops where it is, with the message and status of any fatal failure.
    framework::set_display_failure_handler(fatal_at_once);
    return value_or_fatal(framework::Context::create(std::move(config), "_", "_"));
}

} // namespace

FrameworkBackend::FrameworkBackend(std::uint32_t width, std::uint32_t height)
    : FrameworkBackend(window_config(width, height)) {}

// Should the font fail, the context made before it is dropped as the failure
// unwinds, which closes the window.
FrameworkBackend::FrameworkBackend(framework::WindowConfig config)
    : context(create_context(std::move(config))), keyboard(),
      font(value_or_fatal(framework::Font::default_font())) {}

FrameworkBackend::~FrameworkBackend() {
    // Moved out, the context is dropped here, before the members go.
    const framework::Context closing = std::move(context);
}

} // namespace dovask::backend
