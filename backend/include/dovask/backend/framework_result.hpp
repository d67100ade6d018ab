// Every failure of the framework is fatal to the program: these unwrap a framework
// result or stop with the framework's own message.
#pragma once

#include "dovask/fatal.hpp"

#include <framework/error.hpp>
#include <utility>

namespace dovask::backend {

// The value of `result`; its error's message through dovask::fatal otherwise.
template <class T>
T value_or_fatal(framework::Result<T>&& result) {
    if (!result) {
        fatal(result.error().message);
    }
    return std::move(*result);
}

// Nothing when `result` holds success; its error's message through dovask::fatal otherwise.
inline void check_or_fatal(framework::Result<void>&& result) {
    if (!result) {
        fatal(result.error().message);
    }
}

} // namespace dovask::backend
