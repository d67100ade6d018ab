/*
 * Turns TOML text into a WindowConfig, or nothing when any setting is missing, mistyped or out of
 * range. load_config fetches /conf.toml through Resources and passes its bytes to parse_config.
 * parse_config bounds the text, parses it and hands the root table to config_from_table, which
 * reads the window table and then the graphics table with one Reader each. When any step fails,
 * load_config returns the configuration given by code, with an empty description.
 */
#include "framework/config.hpp"

#include "resource_path.hpp"

#include <algorithm>
#include <array>
#include <toml++/toml.h>
#include <utility>

namespace framework {
namespace {

// The graphics back ends a context can be made for: OpenGL core profile versions.
constexpr std::array<std::pair<std::string_view, std::pair<std::uint32_t, std::uint32_t>>, 9>
    opengl_versions{{{"3.2", {3, 2}},
                     {"3.3", {3, 3}},
                     {"4.0", {4, 0}},
                     {"4.1", {4, 1}},
                     {"4.2", {4, 2}},
                     {"4.3", {4, 3}},
                     {"4.4", {4, 4}},
                     {"4.5", {4, 5}},
                     {"4.6", {4, 6}}}};

// Highest value accepted for the window's `samples` setting; the lowest is 1.
constexpr std::uint32_t max_samples = 16;

// Reads settings out of one table; the first missing, mistyped or out-of-range one
// makes `valid` false for good.
class Reader {
public:
    // A missing or non-table section arrives as null, so the reader starts invalid and every later
    // read leaves its output untouched.
    explicit Reader(const toml::table* table) : table_(table), valid_(table != nullptr) {}

    bool valid() const { return valid_; }

    void boolean(std::string_view key, bool& out) {
        // A key that is absent or not a boolean leaves `out` as it was and only clears the flag.
        if (const auto* value = node(key) ? node(key)->as_boolean() : nullptr) {
            out = value->get();
        } else {
            valid_ = false;
        }
    }

    // TOML strings may hold a NUL ("\u0000"), which would cut a title short wherever
    // it reaches C code: such a string is no valid setting.
    void string(std::string_view key, std::string& out) {
        const auto* value = node(key) ? node(key)->as_string() : nullptr;
        if (value != nullptr && value->get().find('\0') == std::string::npos) {
            out = value->get();
        } else {
            valid_ = false;
        }
    }

    void integer(std::string_view key, std::uint32_t low, std::uint32_t high, std::uint32_t& out) {
        const auto* value = node(key) ? node(key)->as_integer() : nullptr;
        // The 64-bit TOML integer is compared before narrowing, so -1 against a low of 0, or any
        // value above `high`, is refused and the cast never truncates.
        if (value != nullptr && value->get() >= low && value->get() <= high) {
            out = static_cast<std::uint32_t>(value->get());
        } else {
            valid_ = false;
        }
    }

private:
    const toml::node* node(std::string_view key) const {
        return table_ != nullptr ? table_->get(key) : nullptr;
    }

    const toml::table* table_;
    bool valid_;
};

std::optional<WindowConfig> config_from_table(const toml::table& root) {
    WindowConfig config;
    // Reads go on after a failure and the flag is checked only once all keys are tried, so every
    // key is required.
    Reader window(root["window"].as_table());
    window.string("title", config.title);
    window.integer("width", 1, max_window_side, config.width);
    window.integer("height", 1, max_window_side, config.height);
    window.boolean("borderless", config.borderless);
    window.boolean("fullscreen", config.fullscreen);
    window.boolean("vsync", config.vsync);
    window.integer("min_width", 0, max_window_side, config.min_width);
    window.integer("min_height", 0, max_window_side, config.min_height);
    window.integer("max_width", 0, max_window_side, config.max_width);
    window.integer("max_height", 0, max_window_side, config.max_height);
    window.string("icon", config.icon);
    window.boolean("resizable", config.resizable);
    window.boolean("allow_high_dpi", config.allow_high_dpi);
    window.integer("samples", 1, max_samples, config.samples);
    // An empty icon means none; any other must be a rooted resource path such as "/icons/a.png".
    if (!window.valid() || !(config.icon.empty() || is_safe_rooted_path(config.icon))) {
        return std::nullopt;
    }

    Reader graphics(root["graphics"].as_table());
    std::string opengl;
    graphics.string("opengl", opengl);
    if (!graphics.valid()) {
        return std::nullopt;
    }
    // Exact text match: "4.6" sets major 4 and minor 6, while "4.7" or "3.0" match nothing and
    // reject the whole file.
    for (const auto& [name, version] : opengl_versions) {
        if (name == opengl) {
            std::tie(config.gl_major, config.gl_minor) = version;
            return config;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<WindowConfig> parse_config(std::string_view toml_text) {
    // The parser recurses on nesting: an unbounded text could exhaust the stack.
    if (toml_text.size() > max_config_bytes ||
        static_cast<std::size_t>(std::ranges::count(toml_text, '.')) > max_config_dots) {
        return std::nullopt;
    }
    // Parse errors arrive as exceptions and become nullopt like any invalid setting.
    try {
        return config_from_table(toml::parse(toml_text));
    } catch (const toml::parse_error&) {
        return std::nullopt;
    }
}

LoadedConfig load_config(const Resources& resources, WindowConfig from_code) {
    constexpr std::string_view path = "/conf.toml";
    auto found = resources.read_located(path, max_config_bytes);
    // A read error and a missing file both fall back to the code's configuration.
    if (!found || !*found) {
        return {std::move(from_code), {}};
    }
    const std::vector<std::byte>& bytes = (*found)->bytes;
    // The bytes are viewed as characters in place, without copying.
    std::optional<WindowConfig> parsed =
        parse_config(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parsed) {
        return {std::move(from_code), {}};
    }
    // The description reads "/conf.toml in " followed by the location where the file was found.
    return {std::move(*parsed), std::string(path) + " in " + (*found)->location.string()};
}

} // namespace framework
