/*
 * Opens directories and regular files through POSIX descriptors and reads whole files under a size
 * limit. open_searchable_directory yields the SearchableDirectory that open_regular_file looks
 * names up from. read_regular_file builds on open_regular_file and adds the bounded read. UniqueFd
 * closes each descriptor however a function returns, and file_error shapes every failure as the
 * path, what failed and, when known, the system's reason.
 */
#include "regular_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

// Self-assignment does nothing; otherwise the descriptor held is closed before the other's is
// taken, leaving the other at -1.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

namespace {

// Messages read "path: what: reason"; an error number of 0 leaves off the reason.
Error file_error(const std::filesystem::path& path, std::string_view what, int error_number) {
    std::string message = path.string();
    message += ": ";
    message += what;
    if (error_number != 0) {
        message += ": ";
        message += std::strerror(error_number);
    }
    return Error{std::move(message)};
}

std::string size_limit_text(std::size_t max_bytes) {
    return "larger than the limit of " + std::to_string(max_bytes) + " bytes";
}

// Whether a failed open says the process is short of resources, rather than
// anything about the path it was given.
bool process_short_of_resources(int error_number) {
    return error_number == EMFILE || error_number == ENFILE || error_number == ENOMEM;
}

} // namespace

Result<std::optional<SearchableDirectory>> open_searchable_directory(std::filesystem::path path) {
    // O_PATH asks nothing of the directory itself; looking up "." in it then needs
    // the search permission that every name inside needs.
    UniqueFd directory(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        // Fails without search permission on the directory, even though the first open succeeded.
        const UniqueFd entered(::openat(directory.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (entered.get() >= 0) {
            return SearchableDirectory{std::move(directory), std::move(path)};
        }
    }
    // errno comes from whichever open failed last and is read before anything else can change it.
    const int error_number = errno;
    if (process_short_of_resources(error_number)) {
        return std::unexpected(file_error(path, "cannot be searched", error_number));
    }
    return std::nullopt;
}

Result<std::optional<std::pair<UniqueFd, std::size_t>>>
open_regular_file(const SearchableDirectory& directory, const std::filesystem::path& relative) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for ever.
    UniqueFd fd(::openat(directory.fd.get(), relative.c_str(),
                         O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int error_number = errno;
        // Only a missing name, or a non-directory on its way, counts as nothing there; permission
        // denial, a symlink loop and the like are errors.
        if (error_number == ENOENT || error_number == ENOTDIR) {
            return std::nullopt;
        }
        return std::unexpected(
            file_error(directory.path / relative, "cannot be opened", error_number));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return std::unexpected(file_error(directory.path / relative, "cannot be examined", errno));
    }
    // A FIFO, device or directory, opened without blocking, is refused here before any read.
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(file_error(directory.path / relative, "is not a regular file", 0));
    }
    return std::pair{std::move(fd), static_cast<std::size_t>(status.st_size)};
}

Result<std::optional<std::vector<std::byte>>>
read_regular_file(const SearchableDirectory& directory, const std::filesystem::path& relative,
                  std::size_t max_bytes) {
    const std::filesystem::path path = directory.path / relative;
    auto opened = open_regular_file(directory, relative);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    if (!*opened) {
        return std::nullopt;
    }
    auto& [fd, size] = **opened;
    // Checked before allocating, so an oversized file never gets a buffer.
    if (size > max_bytes) {
        return std::unexpected(file_error(path, size_limit_text(max_bytes), 0));
    }
    // The file may grow between fstat and read: read at most one byte past the limit
    // to notice, never more.
    std::vector<std::byte> bytes(size < max_bytes ? size + 1 : max_bytes + 1);
    std::size_t filled = 0;
    while (true) {
        // A full buffer holding max_bytes + 1 bytes means the file exceeds the limit; otherwise
        // the buffer doubles, up to that size. Example with max 1000 and a stat size of 100: the
        // buffer holds 101, and if the file grew to 101 bytes it fills and then grows to 202.
        if (filled == bytes.size()) {
            if (filled > max_bytes) {
                return std::unexpected(file_error(path, size_limit_text(max_bytes), 0));
            }
            bytes.resize(std::min(max_bytes + 1, bytes.size() * 2));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(file_error(path, "cannot be read", errno));
        }
        // End of file; only then is the read complete.
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    // The spare byte and any unfilled part of a doubling are dropped.
    bytes.resize(filled);
    return bytes;
}

} // namespace framework
