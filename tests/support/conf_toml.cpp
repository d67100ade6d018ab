/*
 * Builds the text of a conf.toml from a window configuration record: a [window] table with one
 * line per field in a fixed order, then a [graphics] table holding the OpenGL version. Strings are
 * quoted, flags are written as true or false, and numbers go through std::to_string.
 */
#include "conf_toml.hpp"

namespace test_support {
namespace {

// A TOML basic string holding `text`.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Only a quote or a backslash gets a backslash before it, so the title say "hi" is written
        // as "say \"hi\"". Every other character goes in as it is.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

std::string conf_toml(const framework::WindowConfig& config) {
    std::string text = "[window]\n";
    const auto line = [&](const char* key, const std::string& value) {
        text += std::string(key) + " = " + value + "\n";
    };
    line("title", quoted(config.title));
    line("width", std::to_string(config.width));
    line("height", std::to_string(config.height));
    line("borderless", flag(config.borderless));
    line("fullscreen", flag(config.fullscreen));
    line("vsync", flag(config.vsync));
    line("min_width", std::to_string(config.min_width));
    line("min_height", std::to_string(config.min_height));
    line("max_width", std::to_string(config.max_width));
    line("max_height", std::to_string(config.max_height));
    line("icon", quoted(config.icon));
    line("resizable", flag(config.resizable));
    line("allow_high_dpi", flag(config.allow_high_dpi));
    line("samples", std::to_string(config.samples));
    text += "\n[graphics]\n";
    // Major and minor are joined with a dot and quoted, so 3 and 3 give opengl = "3.3".
    line("opengl", quoted(std::to_string(config.gl_major) + "." + std::to_string(config.gl_minor)));
    return text;
}

} // namespace test_support
