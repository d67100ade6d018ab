#include "zip_archive.hpp"

#include "regular_file.hpp"
#include "resource_path.hpp"

#include <cstdio>
#include <zip.h>

namespace framework {
namespace {

// Owns a zip_error_t for the length of one call.
struct ZipError {
    zip_error_t error{};
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    std::string text() { return zip_error_strerror(&error); }
};

constexpr const char* duplicate_names = "it holds two entries of one name";

Error archive_error(const std::filesystem::path& path, std::string_view reason) {
    std::string message = "Resource archive ";
    message += path.string();
    message += " cannot be opened: ";
    message += reason;
    return Error{std::move(message)};
}

} // namespace

Result<std::optional<std::shared_ptr<ZipArchive>>>
ZipArchive::open(const SearchableDirectory& directory, const std::filesystem::path& name) {
    const std::filesystem::path path = directory.path / name;
    auto opened = open_regular_file(directory, name);
    if (!opened) {
        return std::unexpected(archive_error(path, opened.error().message));
    }
    if (!*opened) {
        return std::nullopt;
    }
    auto& [fd, size] = **opened;
    FILE* file = ::fdopen(fd.get(), "rb");
    if (file == nullptr) {
        return std::unexpected(archive_error(path, "fdopen failed"));
    }
    fd.release(); // the FILE owns the descriptor now
    ZipError error;
    // Once created, the source owns the FILE; the archive then owns the source.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error.error);
    if (source == nullptr) {
        std::fclose(file);
        return std::unexpected(archive_error(path, error.text()));
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error.error);
    if (archive == nullptr) {
        zip_source_free(source);
        // The consistency check finds duplicate names first, and calls them "File
        // already exists".
        if (zip_error_code_zip(&error.error) == ZIP_ER_EXISTS) {
            return std::unexpected(archive_error(path, duplicate_names));
        }
        return std::unexpected(archive_error(path, error.text()));
    }
    std::shared_ptr<ZipArchive> result(new ZipArchive(path, archive));

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const auto entry = static_cast<zip_uint64_t>(index);
        // Names come back verbatim: "../x", "/etc/x" or "a\\..\\x" are possible, and
        // only names that stay inside the archive's root are entered.
        const char* name = zip_get_name(archive, entry, ZIP_FL_ENC_RAW);
        if (name == nullptr || !is_safe_relative_path(name)) {
            continue;
        }
        if (!result->entries_.emplace(name, entry).second) {
            return std::unexpected(
                archive_error(path, std::string(duplicate_names) + " (" + name + ")"));
        }
    }
    return result;
}

ZipArchive::ZipArchive(std::filesystem::path path, zip* archive)
    : path_(std::move(path)), archive_(archive) {}

ZipArchive::~ZipArchive() {
    zip_discard(archive_);
}

Error ZipArchive::entry_error(std::string_view name, std::string_view what) const {
    std::string message = path_.string();
    message += ": entry ";
    message += name;
    message += ": ";
    message += what;
    return Error{std::move(message)};
}

Result<std::optional<std::vector<std::byte>>> ZipArchive::read(std::string_view name,
                                                               std::size_t max_bytes) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    const zip_uint64_t index = found->second;
    const std::string limit_text =
        "larger than the limit of " + std::to_string(max_bytes) + " bytes";

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::unexpected(entry_error(name, zip_strerror(archive_)));
    }
    // The declared size is only a claim: a few hundred bytes can declare hundreds of
    // megabytes. Refuse before allocating, and cap again while decompressing.
    if (stat.size > max_bytes) {
        return std::unexpected(entry_error(name, limit_text));
    }
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (file == nullptr) {
        return std::unexpected(entry_error(name, zip_strerror(archive_)));
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(stat.size) + 1);
    std::size_t filled = 0;
    std::optional<Error> failure;
    while (filled < bytes.size()) {
        const zip_int64_t got = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            failure = entry_error(name, zip_file_strerror(file));
            break;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    zip_fclose(file);
    if (failure) {
        return std::unexpected(std::move(*failure));
    }
    // One byte past the declared size was asked for: getting it means the data does not
    // match its claim.
    if (filled != stat.size) {
        return std::unexpected(entry_error(name, "size differs from the size it declares"));
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace framework
