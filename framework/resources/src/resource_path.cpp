/*
 * Checks resource paths one component at a time, splitting at each '/'. It refuses empty, "." and
 * ".." components and any holding a backslash or NUL; a rooted path is a '/' before such a path.
 */
#include "resource_path.hpp"

namespace framework {

bool is_safe_relative_path(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::string_view rest = path;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        // Empty components catch "//" and a leading or trailing '/': "a/" yields "" after "a".
        if (component.empty() || component == "." || component == ".." ||
            component.find('\\') != std::string_view::npos ||
            component.find('\0') != std::string_view::npos) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(slash + 1);
    }
}

bool is_safe_rooted_path(std::string_view path) {
    return path.starts_with('/') && is_safe_relative_path(path.substr(1));
}

} // namespace framework
