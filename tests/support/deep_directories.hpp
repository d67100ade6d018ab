// Directories nested deeper than any path the system takes in one call (4096 bytes
// on Linux): made, entered and removed one level at a time through descriptors, for
// locations that exist but cannot be named.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace test_support {

// An open directory descriptor, closed on destruction.
class DirectoryFd {
public:
    // `path` opened one component at a time, so however long it is. Throws when it
    // cannot be opened.
    explicit DirectoryFd(const std::filesystem::path& path);
    ~DirectoryFd();
    DirectoryFd(const DirectoryFd&) = delete;
    DirectoryFd& operator=(const DirectoryFd&) = delete;

    int get() const { return fd_; }

private:
    explicit DirectoryFd(int fd) : fd_(fd) {}
    int fd_;
};

// Makes real directories nested below the directory `base` until the path is exactly
// `length` bytes long, and gives that path. Throws on failure, and when `length` is
// shorter than `base` or just one byte longer.
std::filesystem::path make_directory_of_length(const std::filesystem::path& base,
                                               std::size_t length);

// Makes real directories nested below the directory `base` until the path is longer
// than `min_length` bytes, and gives that path. Throws on failure.
std::filesystem::path make_deep_directory(const std::filesystem::path& base,
                                          std::size_t min_length);

// Writes `contents` to the file `name` in `directory` with permissions `mode`,
// whatever the directory's path length. Throws on failure.
void write_file_at(const DirectoryFd& directory, const char* name, std::string_view contents,
                   unsigned mode = 0644);

// Removes `path` and everything below it, however deep and whatever the
// permissions; what cannot be removed is left quietly.
void remove_tree(const std::filesystem::path& path);

} // namespace test_support
