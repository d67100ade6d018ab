// Whole files and their bytes for tests that put a conf.toml, an icon or an archive
// where the program looks for them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

std::vector<std::byte> to_bytes(std::string_view text);
std::string to_string(const std::vector<std::byte>& bytes);

// Writes `contents` to `path`, creating its parent directories. Throws on failure.
void write_file(const std::filesystem::path& path, std::string_view contents);
void write_file(const std::filesystem::path& path, const std::vector<std::byte>& contents);
// The whole file; empty when it cannot be read.
std::vector<std::byte> read_file(const std::filesystem::path& path);

} // namespace test_support
