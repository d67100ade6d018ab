#include "framework/resources.hpp"

#include "regular_file.hpp"
#include "resource_path.hpp"
#include "zip_archive.hpp"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace framework {
namespace {

// An XDG base directory: the variable when it holds an absolute path (the XDG rules
// ignore relative ones), otherwise $HOME/<fallback>; empty when neither is known.
std::filesystem::path xdg_directory(const char* variable, std::string_view fallback) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / fallback;
    }
    return {};
}

// The executable's directory; empty when it cannot be named (SDL gives up on a path
// longer than the system's limit, for one), which leaves no location beside it.
std::filesystem::path executable_directory() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    std::filesystem::path directory(base);
    SDL_free(base);
    return directory;
}

// A read's outcome, with `location` attached to the bytes when it found some.
Result<std::optional<LocatedBytes>> located_at(Result<std::optional<std::vector<std::byte>>> read,
                                               const std::filesystem::path& location) {
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    if (!*read) {
        return std::nullopt;
    }
    return LocatedBytes{std::move(**read), location};
}

} // namespace

Result<Resources> Resources::open(std::string_view game_id, std::string_view /*author*/) {
    // The game id names a directory of its own: one plain file name, nothing else.
    if (game_id.find('/') != std::string_view::npos || !is_safe_relative_path(game_id)) {
        return std::unexpected(
            Error{"The game id \"" + std::string(game_id) + "\" cannot name a directory"});
    }
    // On Linux the XDG directories are named by the game id alone; the author takes no
    // part in the name.
    std::filesystem::path data_dir = xdg_directory("XDG_DATA_HOME", ".local/share");
    std::filesystem::path config_dir = xdg_directory("XDG_CONFIG_HOME", ".config");
    if (!data_dir.empty()) {
        data_dir /= game_id;
    }
    if (!config_dir.empty()) {
        config_dir /= game_id;
    }
    return open_at(executable_directory(), std::move(data_dir), std::move(config_dir));
}

Result<Resources> Resources::open_at(const std::filesystem::path& exe_dir,
                                     std::filesystem::path data_dir,
                                     std::filesystem::path config_dir) {
    Resources resources;
    // An executable's directory that cannot be searched holds neither resources/
    // nor resources.zip; a later location may still hold what is asked for.
    auto exe_location = exe_dir.empty() ? std::nullopt : open_searchable_directory(exe_dir);
    if (!exe_location) {
        return std::unexpected(std::move(exe_location.error()));
    }
    if (*exe_location) {
        resources.directories_.push_back(exe_dir / "resources");
        auto archive = ZipArchive::open(**exe_location, "resources.zip");
        if (!archive) {
            return std::unexpected(std::move(archive.error()));
        }
        if (*archive) {
            resources.archive_ = std::move(**archive);
        }
    }
    for (auto* directory : {&data_dir, &config_dir}) {
        if (!directory->empty()) {
            resources.directories_.push_back(std::move(*directory));
        }
    }
    return resources;
}

Result<std::optional<std::vector<std::byte>>> Resources::read(std::string_view rooted_path,
                                                              std::size_t max_bytes) const {
    auto located = read_located(rooted_path, max_bytes);
    if (!located) {
        return std::unexpected(std::move(located.error()));
    }
    if (!*located) {
        return std::nullopt;
    }
    return std::move((*located)->bytes);
}

Result<std::optional<LocatedBytes>> Resources::read_located(std::string_view rooted_path,
                                                            std::size_t max_bytes) const {
    if (!is_safe_rooted_path(rooted_path)) {
        std::string shown(rooted_path);
        std::replace(shown.begin(), shown.end(), '\0', '?');
        return std::unexpected(Error{"Resource path \"" + shown + "\" is refused"});
    }
    const std::string_view relative = rooted_path.substr(1);
    // Reads ask for one byte past the limit to notice a larger file: keep room for it.
    max_bytes = std::min(max_bytes, std::numeric_limits<std::size_t>::max() - 1);
    for (std::size_t index = 0; index < directories_.size(); ++index) {
        // A location that cannot be searched is passed over like a missing one: none
        // is required. A file inside one that can be searched is another matter.
        auto location = open_searchable_directory(directories_[index]);
        if (!location) {
            return std::unexpected(std::move(location.error()));
        }
        if (*location) {
            auto found = read_regular_file(**location, relative, max_bytes);
            if (!found || *found) {
                return located_at(std::move(found), directories_[index]);
            }
        }
        // An archive exists only beside the executable, after its resources directory.
        if (index == 0 && archive_ != nullptr) {
            if (auto in_archive = archive_->read(relative, max_bytes); !in_archive || *in_archive) {
                return located_at(std::move(in_archive), archive_->path());
            }
        }
    }
    return std::nullopt;
}

} // namespace framework
