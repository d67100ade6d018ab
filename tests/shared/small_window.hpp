// The window of the tests and benchmarks that draw on a real one: small enough to
// read back whole, the size the game's pictures are made for.
#pragma once

#include "framework/config.hpp"

#include <string>
#include <utility>

namespace test_support {

// A 320 x 240 window titled `title`, vsync off so that presents never wait.
inline framework::WindowConfig small_window(std::string title) {
    framework::WindowConfig config;
    config.title = std::move(title);
    config.width = 320;
    config.height = 240;
    config.vsync = false;
    return config;
}

} // namespace test_support
