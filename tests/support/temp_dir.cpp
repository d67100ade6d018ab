/*
 * Makes a test's directory with mkdtemp under the system temporary directory; a dropped TempDir
 * removes it through remove_tree.
 */
#include "temp_dir.hpp"

#include "deep_directories.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace test_support {

std::filesystem::path make_temp_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-test-XXXXXX").string();
    // mkdtemp rewrites the six X's in place, so pattern then names the directory it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    }
    return pattern;
}

TempDir::~TempDir() {
    remove_tree(path_);
}

} // namespace test_support
