// Window icons that once ended the game by a signal or by Xlib's exit status 1, each
// in the per-user configuration directory beside a complete conf.toml naming it: the
// game stops with a message and exit status 101.
#include "conf_toml.hpp"
#include "files.hpp"
#include "game_process.hpp"
#include "png_forge.hpp"
#include "user_directories.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::testing {
namespace {

using namespace test_support;

// A complete conf.toml of the game's own window, with an icon.
std::string conf_toml_with_icon(std::string_view icon) {
    framework::WindowConfig config;
    config.title = "t";
    config.width = 320;
    config.height = 240;
    config.icon = icon;
    return conf_toml(config);
}

class HostileIcon : public GameProcessTest {};

TEST_F(HostileIcon, StopsTheGameWith101AndAMessage) {
    const std::vector<std::byte> idat_of_2_to_31_bytes = {
        std::byte{0x80}, std::byte{0},   std::byte{0},   std::byte{0},
        std::byte{'I'},  std::byte{'D'}, std::byte{'A'}, std::byte{'T'}};
    std::vector<std::byte> crash = png_file({png_chunk("IHDR", header_data({}))});
    crash.insert(crash.end(), idat_of_2_to_31_bytes.begin(), idat_of_2_to_31_bytes.end());
    const std::uint32_t side = 2048;
    struct Case {
        std::string name;
        std::vector<std::byte> png;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"41 bytes with an IDAT of 2^31 bytes", crash, "more than a PNG chunk may hold"},
        {"2048 x 2048, more than one X request holds",
         forge_png({.width = side, .height = side}, zlib_zeros((side * 4 + 1) * side)),
         "larger than 1024 on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserDirectories user;
        write_file(user.config_dir() / "icon.png", c.png);
        write_file(user.config_dir() / "conf.toml", conf_toml_with_icon("/icon.png"));
        const ChildOutcome outcome = run_child(game_options());
        EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, 101) << outcome.err;
        EXPECT_EQ(outcome.err.find("Window icon /icon.png: "), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
} // namespace tovrin::testing
