// The text of a complete conf.toml for a window configuration record, for tests that
// put one where the framework looks for it.
#pragma once

#include "framework/config.hpp"

#include <string>

namespace test_support {

// Every key of the file, each with the record's value, so the framework takes the
// whole record from it.
std::string conf_toml(const framework::WindowConfig& config);

} // namespace test_support
