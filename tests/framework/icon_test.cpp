#include "framework/icon.hpp"
#include "resource_fixtures.hpp"

#include <gtest/gtest.h>

namespace framework {
namespace {

using namespace testing;

TEST(Icon, DecodesPngToRgba) {
    const auto image = decode_png(make_png(3, 2));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 255, 1, 0, 1, 255, 2, 0, 2, 255,
                                                0, 1, 1, 255, 1, 1, 2, 255, 2, 1, 3, 255};
    EXPECT_EQ(image->rgba, expected);
}

TEST(Icon, BadPngsAreRefusedBeforeAllocating) {
    const auto png = make_png(16, 16);
    struct Case {
        std::string name;
        std::vector<std::byte> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", to_bytes("GIF89a and more bytes of something else")},
        {"truncated to its header", {png.begin(), png.begin() + 33}},
        {"truncated in its data", {png.begin(), png.end() - 20}},
        {"16000 x 16000 in the header", with_png_size(png, 16000, 16000)},
        {"4097 x 1 in the header", with_png_size(png, 4097, 1)},
        {"1 x 4097 in the header", with_png_size(png, 1, 4097)},
    };
    for (const auto& c : cases) {
        const auto image = decode_png(c.bytes);
        EXPECT_FALSE(image) << c.name;
    }
    const auto oversized = decode_png(with_png_size(png, 16000, 16000));
    ASSERT_FALSE(oversized);
    EXPECT_NE(oversized.error().message.find("16000 x 16000"), std::string::npos)
        << oversized.error().message;
}

TEST(Icon, LoadedFromTheResourceLocations) {
    TempDir root;
    const auto exe = root.path() / "exe";
    write_file(exe / "resources/icons/game.png", make_png(4, 4));
    write_file(exe / "resources/broken.png", "not a png");
    write_file(exe / "resources.zip", make_zip({{"zipped.png", make_png(5, 3), Method::Stored}}));
    auto resources = Resources::open_at(exe, {}, {});
    ASSERT_TRUE(resources) << resources.error().message;

    const auto from_directory = load_icon(*resources, "/icons/game.png");
    ASSERT_TRUE(from_directory) << from_directory.error().message;
    EXPECT_EQ(from_directory->width, 4);
    EXPECT_EQ(from_directory->rgba.size(), 4u * 4 * 4);
    const auto from_archive = load_icon(*resources, "/zipped.png");
    ASSERT_TRUE(from_archive) << from_archive.error().message;
    EXPECT_EQ(from_archive->width, 5);
    EXPECT_EQ(from_archive->height, 3);

    // Each failure names the icon.
    for (const char* path : {"/missing.png", "/broken.png", "/../exe/resources/broken.png"}) {
        const auto image = load_icon(*resources, path);
        ASSERT_FALSE(image) << path;
        EXPECT_NE(image.error().message.find(path), std::string::npos) << image.error().message;
    }
}

} // namespace
} // namespace framework
