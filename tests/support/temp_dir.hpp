// A fresh directory under the system's temporary directory for one test, removed with
// everything in it when dropped, however deep and whatever its permissions.
#pragma once

#include <filesystem>

namespace test_support {

// Makes a fresh, empty directory under the system's temporary directory and gives
// its path. Throws std::runtime_error when it cannot.
std::filesystem::path make_temp_directory();

class TempDir {
public:
    // Throws std::runtime_error when no directory can be made.
    TempDir() : path_(make_temp_directory()) {}
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace test_support
