// The shape of a resource path we agree to serve. Entry names in an archive come back
// verbatim from libzip and paths come from configuration files, so both are checked
// here before they touch a file system or an archive.
#pragma once

#include <string_view>

namespace framework {

// "a/b.png": non-empty components separated by single '/', none "." or "..", no
// backslash, no NUL, no leading or trailing '/'.
bool is_safe_relative_path(std::string_view path);

// "/a/b.png": a '/' followed by a safe relative path.
bool is_safe_rooted_path(std::string_view path);

} // namespace framework
