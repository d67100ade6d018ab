// Empty per-user data and configuration directories for one test that puts files
// there (a conf.toml, an icon), so the next test in the same process starts from
// empty ones again. The session's own are empty too, but shared by the process.
#pragma once

#include "scoped_env.hpp"
#include "temp_dir.hpp"

#include <filesystem>

namespace test_support {

struct UserDirectories {
    TempDir root;
    ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").string()};

    // Where the game id "_" finds its per-user files.
    std::filesystem::path data_dir() const { return root.path() / "data" / "_"; }
    std::filesystem::path config_dir() const { return root.path() / "config" / "_"; }
};

} // namespace test_support
