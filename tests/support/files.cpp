/*
 * Converts between text and bytes, and reads or writes whole files in binary mode. The byte-vector
 * write goes through the text write, so both create parent directories and both throw on failure.
 */
#include "files.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

std::vector<std::byte> to_bytes(std::string_view text) {
    std::vector<std::byte> bytes(text.size());
    // A plain byte copy with no change of encoding; empty text gives an empty vector.
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

std::string to_string(const std::vector<std::byte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void write_file(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // The stream's failure state catches both an open that failed and a write that fell short.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void write_file(const std::filesystem::path& path, const std::vector<std::byte>& contents) {
    write_file(path,
               std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
}

std::vector<std::byte> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return to_bytes(text);
}

} // namespace test_support
