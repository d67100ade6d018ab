// Opening and reading files that must be regular files, and the directories they are
// looked up in. A FIFO, device or directory in a file's place is refused without
// blocking: files are opened non-blocking and checked with fstat before any read.
#pragma once

#include "framework/error.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace framework {

// Owns a file descriptor; closes it on destruction.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    // Gives up ownership.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// A directory opened for looking names up inside it; `path` names it in messages.
struct SearchableDirectory {
    UniqueFd fd;
    std::filesystem::path path;
};

// The directory at `path`, opened for lookups; nullopt when it cannot be searched:
// nothing or no directory is there, or its path cannot be followed (no permission
// on the way or on the directory itself, a symlink loop, a path too long). Error
// only when the process itself is short of descriptors or memory.
Result<std::optional<SearchableDirectory>> open_searchable_directory(std::filesystem::path path);

// The open regular file at `relative` inside `directory` and its size in bytes;
// nullopt when nothing is there. Error when something else is there or it cannot be
// opened. Looked up from the directory's descriptor, so a name beside a directory
// whose path is near the system's limit is still reached.
Result<std::optional<std::pair<UniqueFd, std::size_t>>>
open_regular_file(const SearchableDirectory& directory, const std::filesystem::path& relative);

// The whole regular file at `relative` inside `directory`; nullopt when nothing is
// there. Error as for open_regular_file, when larger than `max_bytes` (checked
// before allocating and again while reading) or when a read fails.
Result<std::optional<std::vector<std::byte>>>
read_regular_file(const SearchableDirectory& directory, const std::filesystem::path& relative,
                  std::size_t max_bytes);

} // namespace framework
