// Window icons that once ended the game by a signal or by Xlib's exit status 1, or
// that it once showed though damaged, each in the per-user configuration directory
// beside a complete conf.toml naming it: the game stops with a message and exit
// status 101.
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
    const std::uint32_t side = 4097;
    const PngHeader grey_2x1{.width = 2, .bit_depth = 8, .color_type = 0};
    const std::vector<std::byte> samples = {std::byte{0}, std::byte{10}, std::byte{20}};
    std::vector<std::byte> wrong_data_crc = forge_png(grey_2x1, zlib_stored(samples));
    // The last byte of the IDAT CRC, just before the 12 bytes of IEND.
    wrong_data_crc[wrong_data_crc.size() - 13] ^= std::byte{1};
    std::vector<std::byte> wrong_checksum = zlib_stored(samples);
    wrong_checksum.back() ^= std::byte{1};
    struct Case {
        std::string name;
        std::vector<std::byte> png;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"41 bytes with an IDAT of 2^31 bytes", crash, "PNG unsigned integer out of range"},
        {"4097 x 4097, more than any icon accepted",
         forge_png({.width = side, .height = side}, zlib_zeros(5)), "larger than 4096 on a side"},
        {"an IDAT chunk with a wrong CRC", wrong_data_crc, "IDAT: CRC error"},
        {"image data with a wrong zlib checksum", forge_png(grey_2x1, wrong_checksum),
         "IDAT: incorrect data check"},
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
