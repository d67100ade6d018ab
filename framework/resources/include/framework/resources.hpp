// The resource locations: a "resources" directory and a "resources.zip" beside the
// executable, then the per-user data and configuration directories named by the game
// id. Files are asked for by rooted path ("/conf.toml"); nothing outside the
// locations is ever served, and every read is capped before it allocates.
#pragma once

#include "framework/error.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace framework {

class ZipArchive;

// A resource's bytes and the location that held them: a directory searched, or the
// path of resources.zip.
struct LocatedBytes {
    std::vector<std::byte> bytes;
    std::filesystem::path location;
};

class Resources {
public:
    // <exe dir>/resources, <exe dir>/resources.zip, $XDG_DATA_HOME (or ~/.local/share)
    // /<game id> and $XDG_CONFIG_HOME (or ~/.config)/<game id>, searched in that order.
    // None is required and none is created; an executable's directory that cannot be
    // named leaves out the first two. Error: the game id is not a plain file name, or
    // resources.zip is present but cannot be opened (the message names it and
    // libzip's reason).
    static Result<Resources> open(std::string_view game_id, std::string_view author);
    // The same with explicit locations: <exe_dir>/resources, <exe_dir>/resources.zip,
    // data_dir, config_dir. An empty path stands for no such location, and so does an
    // exe_dir that cannot be searched (no permission, a symlink loop, too long).
    static Result<Resources> open_at(const std::filesystem::path& exe_dir,
                                     std::filesystem::path data_dir,
                                     std::filesystem::path config_dir);

    // The bytes of the first location that holds `rooted_path`; nullopt when none
    // does. A location that cannot be searched now is passed over. Error when the
    // path is refused (not rooted, a "..", "." or empty component, a backslash or a
    // NUL), the file is not a regular file, is larger than `max_bytes`, or cannot be
    // read. Callable from any thread: archive reads are serialised.
    Result<std::optional<std::vector<std::byte>>> read(std::string_view rooted_path,
                                                       std::size_t max_bytes) const;
    // The same, with the location the bytes came from, for messages that name the file.
    Result<std::optional<LocatedBytes>> read_located(std::string_view rooted_path,
                                                     std::size_t max_bytes) const;

    // The directories searched, in order (the archive excluded); for messages and tests.
    const std::vector<std::filesystem::path>& directories() const { return directories_; }
    // Whether resources.zip was found and opened.
    bool has_archive() const { return archive_ != nullptr; }

private:
    Resources() = default;

    // Searched in order: directories_[0], the archive, then the remaining directories.
    std::vector<std::filesystem::path> directories_;
    std::shared_ptr<ZipArchive> archive_;
};

} // namespace framework
