/*
 * Tests of PNG decoding for window icons: decode_png on bytes in memory, and load_icon through a
 * Resources instance that reads both a directory and a zip archive. The pictures come from helpers
 * that build PNGs (make_png, forge_png, png_chunk, zlib_zeros, zlib_stored), so each case can bend
 * one field or size. Refusals are checked by a fragment of their message, and load_icon's messages
 * must open with the icon's path and not repeat it. Further cases cover the per-thread failure
 * reason and palette images whose palette is shorter than their bit depth allows.
 */
#include "framework/icon.hpp"
#include "png_forge.hpp"
#include "png_layout.hpp"
#include "resource_fixtures.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace framework {
namespace {

using namespace testing;
using namespace test_support;

TEST(Icon, DecodesPngToRgba) {
    const auto image = decode_png(make_png(3, 2));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Row by row, four bytes a pixel, with alpha 255 throughout.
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
    // 33 bytes is the 8-byte signature plus the IHDR chunk: a 4-byte length, a 4-byte type, 13
    // bytes of data and a 4-byte CRC.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", to_bytes("GIF89a and more bytes of something else")},
        {"truncated to its header", {png.begin(), png.begin() + 33}},
        {"truncated in its data", {png.begin(), png.end() - 20}},
        {"16000 x 16000 in the header", with_png_size(png, 16000, 16000)},
        {"one pixel too wide in the header", with_png_size(png, max_icon_side + 1, 1)},
        {"one pixel too high in the header", with_png_size(png, 1, max_icon_side + 1)},
    };
    for (const auto& c : cases) {
        const auto image = decode_png(c.bytes);
        EXPECT_FALSE(image) << c.name;
    }
    // The size refusal must quote the dimensions from the header.
    const auto oversized = decode_png(with_png_size(png, 16000, 16000));
    ASSERT_FALSE(oversized);
    EXPECT_NE(oversized.error().message.find("16000 x 16000"), std::string::npos)
        << oversized.error().message;
}

TEST(Icon, LoadedFromTheResourceLocations) {
    TempDir root;
    const auto exe = root.path() / "exe";
    // Icons are laid out both in a resources directory and in resources.zip beside exe, and are
    // then found by paths rooted at /.
    write_file(exe / "resources/icons/game.png", make_png(4, 4));
    write_file(exe / "resources/broken.png", "not a png");
    write_file(exe / "resources.zip", make_zip({{"zipped.png", make_png(5, 3), Method::Stored}}));
    auto resources = Resources::open_at(exe, {}, {});
    ASSERT_TRUE(resources) << resources.error().message;

    const auto from_directory = load_icon(*resources, "/icons/game.png");
    ASSERT_TRUE(from_directory) << from_directory.error().message;
    EXPECT_EQ(from_directory->width, 4);
    // 4 × 4 pixels at 4 bytes each.
    EXPECT_EQ(from_directory->rgba.size(), 4u * 4 * 4);
    const auto from_archive = load_icon(*resources, "/zipped.png");
    ASSERT_TRUE(from_archive) << from_archive.error().message;
    EXPECT_EQ(from_archive->width, 5);
    EXPECT_EQ(from_archive->height, 3);

    // Each failure names the icon.
    for (const char* path : {"/missing.png", "/broken.png", "/../exe/resources/broken.png"}) {
        // The path climbing out with .. must fail too, and its message must name it.
        const auto image = load_icon(*resources, path);
        ASSERT_FALSE(image) << path;
        EXPECT_NE(image.error().message.find(path), std::string::npos) << image.error().message;
    }
}

// a is taken by value, so it can be extended in place and returned as the concatenation.
std::vector<std::byte> operator+(std::vector<std::byte> a, const std::vector<std::byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An RGBA picture whose image data inflates to `inflated` zero bytes.
std::vector<std::byte> zero_png(PngHeader header, std::size_t inflated) {
    return forge_png(header, zlib_zeros(inflated));
}

// A palette picture of one row of 2-bit indices packed into `row`, with a palette of
// red and green only.
std::vector<std::byte> two_colour_palette_png(std::uint32_t width, std::uint8_t row) {
    // Six bytes make two RGB entries, red then green.
    const std::vector<std::byte> palette = {std::byte{255}, std::byte{0},   std::byte{0},
                                            std::byte{0},   std::byte{255}, std::byte{0}};
    const std::vector<std::byte> raw = {std::byte{0}, std::byte{row}}; // filter 0, the indices
    return forge_png({.width = width, .bit_depth = 2, .color_type = 3}, zlib_stored(raw),
                     {png_chunk("PLTE", palette)});
}

// Hostile and borderline files, each read and decoded through load_icon on its
// worker thread, as the program does. A row with a refusal must fail with that
// fragment in its message; one without must decode to its size.
TEST(Icon, HostilePngsAreRefusedWithTheirCause) {
    // The default PngHeader is 1 × 1 RGBA, so its image data is one filter byte plus four pixel
    // bytes: 5 in all.
    const PngHeader rgba_1x1{};
    const auto header_chunk = png_chunk("IHDR", header_data(rgba_1x1));
    const auto header_bytes = header_data(rgba_1x1);
    const auto valid = zero_png(rgba_1x1, 5);
    const auto iend = png_chunk("IEND", {});
    // Length 2^31 and the type of an IDAT chunk, then the end of the file.
    const std::vector<std::byte> huge_idat = {std::byte{0x80}, std::byte{0},   std::byte{0},
                                              std::byte{0},    std::byte{'I'}, std::byte{'D'},
                                              std::byte{'A'},  std::byte{'T'}};
    // With every length byte set, the length reads 2^32 − 1.
    auto longest_length = huge_idat;
    std::fill_n(longest_length.begin(), 4, std::byte{0xFF});
    const PngHeader interlaced_5x3{.width = 5, .height = 3, .interlace = 1};
    const PngHeader grey_1bit_9x2{.width = 9, .height = 2, .bit_depth = 1, .color_type = 0};

    struct Case {
        std::string name;
        std::vector<std::byte> bytes;
        std::string refusal; // empty: accepted
        int width = 0, height = 0;
    };
    // Truncations count back from the end of valid, which closes with a 12-byte IEND chunk.
    // Cutting 9 bytes leaves 3 bytes of its length field, cutting 12 drops it entirely, and
    // cutting 18 reaches into the image data chunk. The cap case inflates to (side × 4 + 1) × side
    // bytes.
    const std::vector<Case> cases = {
        {"41 bytes: IDAT claiming 2^31 bytes", png_file({header_chunk}) + huge_idat,
         "more than a PNG chunk may hold"},
        {"IDAT claiming 2^32 - 1 bytes", png_file({header_chunk}) + longest_length,
         "more than a PNG chunk may hold"},
        {"truncated in its image data",
         {valid.begin(), valid.end() - static_cast<std::ptrdiff_t>(iend.size() + 6)},
         "runs past the end of the file"},
        {"truncated before IEND",
         {valid.begin(), valid.end() - static_cast<std::ptrdiff_t>(iend.size())},
         "ends before its IEND chunk"},
        {"truncated in IEND's length",
         {valid.begin(), valid.end() - 9},
         "ends before its IEND chunk"},
        {"IHDR of 12 bytes", png_file({png_chunk("IHDR", std::span(header_bytes).first(12))}),
         "not 13"},
        {"IDAT before IHDR", png_file({png_chunk("IDAT", zlib_zeros(5)), header_chunk, iend}),
         "not IHDR"},
        {"two IHDR", png_file({header_chunk, header_chunk, iend}), "two IHDR"},
        {"RGBA of 4 bits", zero_png({.bit_depth = 4}, 3), "colour type 6 with bit depth 4"},
        {"interlace method 2", zero_png({.interlace = 2}, 5), "interlace method"},
        {"a CgBI chunk",
         forge_png(rgba_1x1, zlib_zeros(5), {png_chunk("CgBI", std::vector<std::byte>(4))}),
         "CgBI"},
        {"image data that is no zlib stream", forge_png(rgba_1x1, to_bytes("not a zlib stream")),
         "does not inflate"},
        {"decompression bomb: 1 x 1 inflating to 16 MB", zero_png(rgba_1x1, 16'000'000),
         "inflates to more than the 5 bytes that its 1 x 1 header implies"},
        {"one byte more than the header implies", zero_png(rgba_1x1, 6), "more than the 5 bytes"},
        {"one byte less than the header implies", zero_png(rgba_1x1, 4),
         "inflates to 4 bytes, not the 5"},
        {"exactly what the header implies", valid, "", 1, 1},
        // Adam7 passes of 5 x 3 RGBA: 1x1, 1x1, none, 1x1, 3x1, 2x2 and 5x1 pixels, each
        // row one filter byte more: 5 + 5 + 0 + 5 + 13 + 18 + 21 = 67 bytes.
        {"interlaced, exactly its seven passes", zero_png(interlaced_5x3, 67), "", 5, 3},
        {"interlaced, one byte more", zero_png(interlaced_5x3, 68), "more than the 67 bytes"},
        {"interlaced with the size of a plain image", zero_png(interlaced_5x3, 63),
         "not the 67 bytes"},
        // Two rows of 9 one-bit pixels: 2 bytes and a filter byte each.
        {"1-bit grey, exactly its rows", zero_png(grey_1bit_9x2, 6), "", 9, 2},
        {"1-bit grey, one byte more", zero_png(grey_1bit_9x2, 7), "more than the 6 bytes"},
        // Indices 0, 1, 1, 0 and 0, 3, 1, 0 in two bits each.
        {"palette of 2 colours, indices within it", two_colour_palette_png(4, 0x14), "", 4, 1},
        {"palette of 2 colours, an index of 3", two_colour_palette_png(4, 0x34),
         "palette index lies beyond the palette's 2 colours"},
        {"palette of 1 colour, an index of 200",
         forge_png({.color_type = 3},
                   zlib_stored(std::vector<std::byte>{std::byte{0}, std::byte{200}}),
                   {png_chunk("PLTE", std::vector<std::byte>(3))}),
         "palette index lies beyond the palette's 1 colour"},
        {"two PLTE",
         forge_png({.color_type = 3}, zlib_zeros(2),
                   {png_chunk("PLTE", std::vector<std::byte>(3)),
                    png_chunk("PLTE", std::vector<std::byte>(3))}),
         "two PLTE"},
        {"a palette image without PLTE", zero_png({.color_type = 3}, 2), "without a PLTE"},
        {"one pixel wider than the cap",
         zero_png({.width = max_icon_side + 1}, (max_icon_side + 1) * 4 + 1),
         "larger than 1024 on a side"},
        {"at the cap",
         zero_png({.width = max_icon_side, .height = max_icon_side},
                  (max_icon_side * 4 + 1) * max_icon_side),
         "", max_icon_side, max_icon_side},
    };
    // Each case is written as <index>.png under the resources directory, and all are then loaded
    // through one Resources instance.
    Locations at;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        write_file(at.resources / (std::to_string(i) + ".png"), cases[i].bytes);
    }
    auto resources = at.open();
    ASSERT_TRUE(resources) << resources.error().message;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string path = "/" + std::to_string(i) + ".png";
        const auto image = load_icon(*resources, path);
        // An empty refusal marks a case that must decode to its stated size at 4 bytes a pixel.
        if (c.refusal.empty()) {
            ASSERT_TRUE(image) << image.error().message;
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            EXPECT_EQ(image->rgba.size(), std::size_t(c.width) * c.height * 4);
        } else if (image) {
            // A case that should be refused but decodes fails, reporting the size it got.
            ADD_FAILURE() << "accepted as " << image->width << " x " << image->height;
        } else {
            EXPECT_NE(image.error().message.find(c.refusal), std::string::npos)
                << image.error().message;
            // The path once, at the start: no layer repeats it.
            const std::string named = "Window icon " + path + ": ";
            // The prefix and path must sit at offset 0, and the path must not appear again after
            // them.
            EXPECT_EQ(image.error().message.find(named), 0u) << image.error().message;
            EXPECT_EQ(image.error().message.find(path, named.size()), std::string::npos)
                << image.error().message;
        }
    }
    // An 8-byte signature plus a 25-byte IHDR chunk plus the 8-byte IDAT head makes 41, as the
    // first case's name says.
    EXPECT_EQ((png_file({header_chunk}) + huge_idat).size(), 41u);
}

// The decoder keeps its failure reason per thread, and a fresh thread has none: the
// reason is then a plain one, never a string made from a null pointer.
TEST(Icon, TheDecodersReasonOnAFreshThreadIsPlain) {
    std::string reason;
    // The reason is read on a new thread that has decoded nothing.
    std::thread([&] { reason = detail::decoder_reason(); }).join();
    EXPECT_EQ(reason, "corrupt PNG");
}

// A short palette whose indices stay inside it decodes to its own colours, whatever
// the padding the check used.
TEST(Icon, AShortPaletteWithIndicesInsideItKeepsItsColours) {
    // Indices 0, 1, 1, 0 fit the two-entry palette, so the pixels come out red, green, green, red.
    const auto image = decode_png(two_colour_palette_png(4, 0x14));
    ASSERT_TRUE(image) << image.error().message;
    const std::vector<std::uint8_t> red = {255, 0, 0, 255};
    const std::vector<std::uint8_t> green = {0, 255, 0, 255};
    std::vector<std::uint8_t> expected;
    for (const auto* pixel : {&red, &green, &green, &red}) {
        expected.insert(expected.end(), pixel->begin(), pixel->end());
    }
    EXPECT_EQ(image->rgba, expected);
}

} // namespace
} // namespace framework
