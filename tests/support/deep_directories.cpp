#include "deep_directories.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Removes the entry `name` of `parent`: a file or link at once, a directory after
// its contents, each through a descriptor so that no path grows long.
void remove_entry_at(int parent, const char* name) {
    if (::unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) {
        return;
    }
    // A directory made unreadable on purpose is opened up again first.
    (void)::fchmodat(parent, name, 0700, 0);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (DIR* entries = ::fdopendir(fd)) {
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view entry_name = entry->d_name;
            if (entry_name != "." && entry_name != "..") {
                remove_entry_at(fd, entry->d_name);
            }
        }
        ::closedir(entries); // closes fd
    } else {
        ::close(fd);
    }
    (void)::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

DirectoryFd::DirectoryFd(const std::filesystem::path& path)
    : fd_(::open(path.is_absolute() ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
        fail("opening the start of " + path.string());
    }
    for (const auto& component : path.relative_path()) {
        if (component.empty()) {
            continue; // a trailing separator
        }
        DirectoryFd next(::openat(fd_, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (next.fd_ < 0) {
            fail("opening " + component.string() + " on the way to a deep directory");
        }
        std::swap(fd_, next.fd_);
    }
}

DirectoryFd::~DirectoryFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::filesystem::path make_directory_of_length(const std::filesystem::path& base,
                                               std::size_t length) {
    std::filesystem::path path = base;
    while (path.string().size() < length) {
        // A long name keeps the levels few; any name stays below the 255-byte limit.
        // The last level takes what is left after its separator, so no level is left
        // with a separator alone.
        const std::size_t left = length - path.string().size() - 1;
        const std::size_t size = left <= 200 ? left : left == 201 ? 100 : 200;
        const std::string name(size, 'd');
        if (size == 0) {
            throw std::invalid_argument("no directory name fits in one byte after " +
                                        path.string());
        }
        const DirectoryFd parent(path);
        if (::mkdirat(parent.get(), name.c_str(), 0755) != 0) {
            fail("mkdirat");
        }
        path /= name;
    }
    return path;
}

std::filesystem::path make_deep_directory(const std::filesystem::path& base,
                                          std::size_t min_length) {
    return make_directory_of_length(base, min_length + 1);
}

void write_file_at(const DirectoryFd& directory, const char* name, std::string_view contents,
                   unsigned mode) {
    const int fd = ::openat(directory.get(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        fail(std::string("creating ") + name);
    }
    bool written = ::fchmod(fd, mode) == 0; // the mode as asked, whatever the umask
    for (std::size_t done = 0; written && done < contents.size();) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    if (::close(fd) != 0 || !written) {
        fail(std::string("writing ") + name);
    }
}

void remove_tree(const std::filesystem::path& path) {
    try {
        const DirectoryFd parent(path.parent_path());
        remove_entry_at(parent.get(), path.filename().c_str());
        // A parent that cannot be opened holds nothing to remove.
    } catch (const std::runtime_error&) { // NOLINT(bugprone-empty-catch)
    }
}

} // namespace test_support
