// Failures of the framework come back as values: an Error names what failed and
// the library's own reason. Callers decide whether a failure is fatal.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace framework {

struct Error {
    std::string message;
};

template <class T>
using Result = std::expected<T, Error>;

// "<what>: <SDL_GetError()>", for a failed SDL call.
Error sdl_error(std::string_view what);

} // namespace framework
