// Fixtures for the configuration and resource tests: files and zip archives built on
// the spot with libzip, and byte patches that forge what libzip will not write (PNG
// files come from png_forge.hpp). No binary fixture is checked in.
#pragma once

#include "files.hpp"
#include "framework/resources.hpp"
#include "png_forge.hpp"
#include "temp_dir.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace framework::testing {

using test_support::make_png;
using test_support::read_file;
using test_support::TempDir;
using test_support::to_bytes;
using test_support::to_string;
using test_support::with_png_size;
using test_support::write_file;

// The four resource locations under one temporary directory: exe/resources,
// exe/resources.zip, data and config. Only exe/ exists at first.
struct Locations {
    TempDir root;
    std::filesystem::path exe = root.path() / "exe";
    std::filesystem::path resources = exe / "resources";
    std::filesystem::path archive = exe / "resources.zip";
    std::filesystem::path data = root.path() / "data";
    std::filesystem::path config = root.path() / "config";

    Locations();
    Result<Resources> open() const;
};

// How an archive entry is compressed: libzip's ZIP_CM_* numbers.
enum class Method : std::int32_t { Stored = 0, Deflate = 8, Bzip2 = 12 };

struct ZipEntry {
    std::string name;
    std::vector<std::byte> contents;
    Method method = Method::Deflate;
};

// The bytes of a zip archive holding `entries`, in order, written by libzip.
std::vector<std::byte> make_zip(const std::vector<ZipEntry>& entries);

// How often `text` occurs in `bytes`, without overlaps.
int count_of(const std::vector<std::byte>& bytes, std::string_view text);

// Replaces every occurrence of `from` by `to` (of the same length) in `bytes`; returns
// how many were replaced.
int replace_all(std::vector<std::byte>& bytes, std::string_view from, std::string_view to);

// Sets the uncompressed size that every local and central header in `zip` declares.
void set_declared_sizes(std::vector<std::byte>& zip, std::uint32_t size);

} // namespace framework::testing
