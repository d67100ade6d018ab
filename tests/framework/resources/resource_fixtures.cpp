/*
 * Builds test inputs for the resource tests. make_zip writes entries through libzip into a
 * temporary file and returns the archive bytes. count_of, replace_all and set_declared_sizes then
 * inspect or patch those bytes in place, so tests can forge archives that libzip would not write.
 * count_of and replace_all share one scanner that visits non-overlapping matches, and
 * set_declared_sizes uses the two little-endian helpers to rewrite header fields.
 */
#include "resource_fixtures.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <zip.h>

namespace framework::testing {
namespace {

// Assembles four bytes starting at `at`, least significant first: bytes 50 4B 03 04 give
// 0x04034b50. bytes.at throws std::out_of_range if fewer than four bytes remain.
std::uint32_t read_u32_le(const std::vector<std::byte>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes.at(at + i));
    }
    return value;
}

void write_u32_le(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::byte>(value >> (8 * i));
    }
}

} // namespace

Locations::Locations() {
    std::filesystem::create_directories(exe);
}

// Each call opens a fresh Resources, so it sees exactly the files written up to that moment.
Result<Resources> Locations::open() const {
    return Resources::open_at(exe, data, config);
}

std::vector<std::byte> make_zip(const std::vector<ZipEntry>& entries) {
    const TempDir dir;
    const auto path = dir.path() / "archive.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("zip_open failed");
    }
    for (const auto& entry : entries) {
        // The buffers stay alive in `entries` until zip_close writes them.
        zip_source_t* source =
            zip_source_buffer(archive, entry.contents.data(), entry.contents.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, entry.name.c_str(), source, 0);
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                  static_cast<zip_int32_t>(entry.method), 0) != 0) {
            // The message is copied out before zip_discard frees the archive that owns it.
            const std::string reason = zip_strerror(archive);
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("adding " + entry.name + ": " + reason);
        }
    }
    // Only zip_close compresses and writes the entries, so the file cannot be read back before
    // this succeeds.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_close: " + reason);
    }
    return read_file(path);
}

namespace {

// Calls `visit` with the start of each non-overlapping occurrence of `text`.
template <class Visit>
int for_each_occurrence(std::vector<std::byte>& bytes, std::string_view text, Visit visit) {
    // An empty pattern would match at every position without advancing, so it is refused.
    if (text.empty()) {
        throw std::invalid_argument("searching for an empty text");
    }
    const auto pattern = to_bytes(text);
    int count = 0;
    // After each match the search resumes past its end, so "aa" in "aaaa" is visited at offsets 0
    // and 2 only.
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end();
         at += static_cast<std::ptrdiff_t>(pattern.size())) {
        visit(at);
        ++count;
    }
    return count;
}

} // namespace

int count_of(const std::vector<std::byte>& bytes, std::string_view text) {
    // for_each_occurrence needs a mutable buffer, so counting runs on a copy and leaves the
    // caller's bytes untouched.
    auto copy = bytes;
    return for_each_occurrence(copy, text, [](auto) {});
}

int replace_all(std::vector<std::byte>& bytes, std::string_view from, std::string_view to) {
    // Equal lengths keep every offset in the archive valid, because bytes are overwritten and
    // never inserted or removed.
    if (from.size() != to.size()) {
        throw std::invalid_argument("replace_all needs equal lengths");
    }
    const auto replacement = to_bytes(to);
    return for_each_occurrence(
        bytes, from, [&](auto at) { std::copy(replacement.begin(), replacement.end(), at); });
}

void set_declared_sizes(std::vector<std::byte>& zip, std::uint32_t size) {
    constexpr std::uint32_t local_signature = 0x04034b50;
    constexpr std::uint32_t central_signature = 0x02014b50;
    // Every byte offset is tried as a header start; stopping 46 bytes before the end keeps both
    // 4-byte writes inside the buffer.
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        const std::uint32_t signature = read_u32_le(zip, at);
        if (signature == local_signature) {
            // In a local header the uncompressed size sits at offset 22, and in a central header
            // it sits at offset 24.
            write_u32_le(zip, at + 22, size);
        } else if (signature == central_signature) {
            write_u32_le(zip, at + 24, size);
        }
    }
}

} // namespace framework::testing
