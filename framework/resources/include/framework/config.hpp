// The window configuration record with the framework's defaults, and the reader of
// the optional "/conf.toml" that, when complete and valid, replaces the record given
// in code. The file's schema is documented in the README.
#pragma once

#include "framework/resources.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// Every setting of the window and its graphics context; the member initialisers are
// the framework's defaults.
struct WindowConfig {
    std::string title = "Untitled";
    std::uint32_t width = 800, height = 600;
    bool borderless = false, fullscreen = false, vsync = true;
    // Window size limits; 0 = no limit.
    std::uint32_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
    std::string icon; // rooted resource path of a PNG ("/icon.png"); empty: none
    bool resizable = false, allow_high_dpi = true;
    std::uint32_t samples = 1;                // multisampling samples; 1 = one sample
    std::uint32_t gl_major = 3, gl_minor = 2; // graphics back end: OpenGL 3.2 core
    friend bool operator==(const WindowConfig&, const WindowConfig&) = default;
};

// The largest "/conf.toml" that is read at all: the TOML parser recurses on nested
// input, so a bounded file keeps its stack bounded.
inline constexpr std::size_t max_config_bytes = 64 * 1024;
// The most '.' characters a conf.toml may hold. Each dot of a dotted key or table
// name nests one table deeper, and the parser's stack overflows on a single key of
// some 30000 segments, which fits in 64 KiB; no real configuration comes near this.
inline constexpr std::size_t max_config_dots = 1024;
// The window's width and height in the file must lie in 1 to this.
inline constexpr std::uint32_t max_window_side = 16384;

// The record a complete, valid conf.toml text describes; nullopt when the text is
// malformed, over the size or dot limits, misses a setting, has one of the wrong type
// or out of range.
std::optional<WindowConfig> parse_config(std::string_view toml_text);

// The configuration in force and where it came from, so that a message about a value
// the display refuses can name the file to change.
struct LoadedConfig {
    WindowConfig config;
    // "/conf.toml in <location>" when the file replaced the code's record; empty when
    // the code's record is in force.
    std::string file;
};

// "/conf.toml" from the resource locations when present, readable and complete, and
// the file it came from; otherwise `from_code` unchanged. Never fails.
LoadedConfig load_config(const Resources& resources, WindowConfig from_code);

} // namespace framework
