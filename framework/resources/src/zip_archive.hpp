// A read-only zip archive of resources (libzip). It is opened with libzip's
// consistency checks, so an archive with duplicate names is refused whole; entries
// whose names would resolve outside the archive's root are never served.
#pragma once

#include "framework/error.hpp"
#include "regular_file.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace framework {

class ZipArchive {
public:
    // The archive `name` inside `directory`; nullopt when nothing is there. Error
    // naming the archive and libzip's reason when something is there but cannot be
    // opened as a zip archive.
    static Result<std::optional<std::shared_ptr<ZipArchive>>>
    open(const SearchableDirectory& directory, const std::filesystem::path& name);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The entry named `name` ("a/b.png", no leading '/'); nullopt when there is none.
    // Error when it is larger than `max_bytes` (its declared size is checked before
    // allocating and the data is capped while decompressing) or cannot be read.
    Result<std::optional<std::vector<std::byte>>> read(std::string_view name,
                                                       std::size_t max_bytes);

    // The archive's file, as its directory and name were given to open.
    const std::filesystem::path& path() const { return path_; }

private:
    ZipArchive(std::filesystem::path path, zip* archive);
    Error entry_error(std::string_view name, std::string_view what) const;

    std::filesystem::path path_;
    zip* archive_;
    // The servable entries by name: index into the archive.
    std::map<std::string, std::uint64_t, std::less<>> entries_;
    // libzip archives are not safe to read from two threads at once.
    std::mutex mutex_;
};

} // namespace framework
