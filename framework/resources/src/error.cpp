/*
 * Builds an Error from the given text followed by SDL's last error message.
 */
#include "framework/error.hpp"

#include <SDL.h>

namespace framework {

Error sdl_error(std::string_view what) {
    std::string message(what);
    message += ": ";
    message += SDL_GetError();
    return Error{std::move(message)};
}

} // namespace framework
