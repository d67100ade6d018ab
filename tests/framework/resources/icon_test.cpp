/*
 * Tests PNG icon loading: decode_png on a generated file, then load_icon, which reads a file from
 * Resources, decodes it and fits it to the window. Malformed, truncated and oversized files must
 * be refused, the oversized ones naming their size. Every PNG colour type, bit depth, interlacing
 * and chunk layout built by the png_forms helpers must decode to the RGBA those helpers compute.
 * Hostile files must fail with a fragment of their reason behind a single "Window icon <path>: "
 * prefix. Each table of files is written into a Locations resource directory before one Resources
 * is opened over it, and a last test loads icons from both a directory and a zip archive.
 */
#include "framework/icon.hpp"
#include "png_forge.hpp"
#include "png_forms.hpp"
#include "resource_fixtures.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace framework {
namespace {

using namespace testing;
using namespace test_support;

TEST(Icon, DecodesPngToRgba) {
    // The expected bytes put the pixel at column x, row y at red x, green y, blue x + y, fully
    // opaque, in rows from the top.
    const auto image = decode_png(make_png(3, 2));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 255, 1, 0, 1, 255, 2, 0, 2, 255,
                                                0, 1, 1, 255, 1, 1, 2, 255, 2, 1, 3, 255};
    EXPECT_EQ(image->rgba, expected);
}

TEST(Icon, BadPngsAreRefusedBeforeAllocating) {
    // A valid 16 x 16 PNG, cut short or given other header sizes to make the cases below.
    const auto png = make_png(16, 16);
    struct Case {
        std::string name;
        std::vector<std::byte> bytes;
    };
    // Cutting at 33 bytes keeps the 8-byte PNG signature and the 25-byte IHDR chunk (length, type,
    // 13 data bytes, CRC) and nothing else; the oversized headers pass max_icon_side on one side
    // or both, up to 2^31 - 1, the largest a PNG dimension may hold.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", to_bytes("GIF89a and more bytes of something else")},
        {"truncated to its header", {png.begin(), png.begin() + 33}},
        {"truncated in its data", {png.begin(), png.end() - 20}},
        {"16000 x 16000 in the header", with_png_size(png, 16000, 16000)},
        {"one pixel too wide in the header", with_png_size(png, max_icon_side + 1, 1)},
        {"one pixel too high in the header", with_png_size(png, 1, max_icon_side + 1)},
        {"2^31 - 1 pixels high in the header", with_png_size(png, 1, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        const auto image = decode_png(c.bytes);
        EXPECT_FALSE(image) << c.name;
    }
    // A refused size must appear in the message as width x height, so the reader sees what the
    // file asked for.
    const auto oversized = decode_png(with_png_size(png, 16000, 16000));
    ASSERT_FALSE(oversized);
    EXPECT_NE(oversized.error().message.find("16000 x 16000"), std::string::npos)
        << oversized.error().message;
}

// Serialises each value as four big-endian bytes, the integer layout PNG chunk bodies use.
std::vector<std::byte> u32_be(std::initializer_list<std::uint32_t> values) {
    std::vector<std::byte> bytes;
    for (std::uint32_t value : values) {
        append_u32_be(bytes, value);
    }
    return bytes;
}

// Concatenation for building chunk bodies; `a` is taken by value, so the caller's vector is left
// unchanged.
std::vector<std::byte> operator+(std::vector<std::byte> a, const std::vector<std::byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ancillary chunks of every kind a drawing program may leave, gamma and colour
// space among them: none of them changes the pixels.
const std::vector<std::byte> gamma_1 = png_chunk("gAMA", u32_be({100000}));
// cHRM holds eight values, x and y of the white point and of three primaries, each scaled by
// 100000 as gAMA's is, so gamma_1's 100000 stands for a gamma of 1.0.
const std::vector<std::byte> chromaticities =
    png_chunk("cHRM", u32_be({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}));
// The single byte of sRGB is its rendering intent.
const std::vector<std::byte> srgb = png_chunk("sRGB", std::vector<std::byte>{std::byte{0}});
// iCCP is a profile name, its terminating zero and a compression method of 0, then the deflated
// profile; the explicit string_view lengths keep the embedded zeros.
const std::vector<std::byte> icc_profile =
    png_chunk("iCCP", to_bytes(std::string_view("profile\0\0", 9)) +
                          zlib_deflated(to_bytes("a colour profile of some drawing program")));
// tEXt is a keyword, a zero separator and then the text.
const std::vector<std::byte> text = png_chunk("tEXt", to_bytes(std::string_view("Title\0T", 7)));
// zTXt adds a compression-method byte of 0 after the separator, then the deflated text.
const std::vector<std::byte> compressed_text =
    png_chunk("zTXt", to_bytes(std::string_view("Comment\0\0", 9)) + zlib_deflated(to_bytes("x")));
// pHYs gives pixels per unit on x and on y, then a unit byte of 1, which PNG defines as the metre.
const std::vector<std::byte> physical_size =
    png_chunk("pHYs", u32_be({2835, 2835}) + std::vector<std::byte>{std::byte{1}});
// tIME has the fixed seven-byte layout the chunk requires: a two-byte year, then one byte per
// field down to the second.
const std::vector<std::byte> time_stamp = png_chunk(
    "tIME", std::vector<std::byte>{std::byte{0x07}, std::byte{0xE8}, std::byte{2}, std::byte{29},
                                   std::byte{12}, std::byte{0}, std::byte{0}});
// A lowercase first letter makes a chunk ancillary and a lowercase second letter private, so a
// decoder may skip this one and the next; the uppercase third letter is what PNG requires.
const std::vector<std::byte> private_chunk = png_chunk("prVt", to_bytes("whatever a tool keeps"));
const std::vector<std::byte> private_after_data = png_chunk("ruSt", to_bytes("and more"));

// Every form of PNG, each decoded and compared pixel for pixel with the RGBA that
// the form's own samples give by the rules of the format (png_forms.hpp): no gamma
// applied, 16-bit samples rounded to 8 bits.
TEST(Icon, EveryValidFormDecodesToItsExactPixels) {
    // Odd sizes leave partly filled bytes at low depths: a 13-pixel row at 1 bit takes 2 bytes
    // with 3 bits spare, and the Adam7 passes come out uneven.
    constexpr std::uint32_t w = 13, h = 11;
    // Omitted header fields keep PngHeader's defaults, which these cases use as 1 x 1, 8-bit RGBA
    // without interlacing.
    const auto form = [](PngHeader header) {
        PngForm f;
        f.header = header;
        return f;
    };
    const auto grey = [&](std::uint8_t depth, std::uint8_t interlace = 0) {
        return form(
            {.width = w, .height = h, .bit_depth = depth, .color_type = 0, .interlace = interlace});
    };
    // Colour types follow PNG: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    const auto of_type = [&](std::uint8_t type, std::uint8_t depth, std::uint8_t interlace = 0) {
        return form({.width = w,
                     .height = h,
                     .bit_depth = depth,
                     .color_type = type,
                     .interlace = interlace});
    };
    // Palette depths bound the index: 1, 2, 4 and 8 bits reach 2, 4, 16 and 256 colours, the sizes
    // the full-palette cases use.
    const auto palette = [&](std::uint8_t depth, int colours, std::uint8_t interlace = 0) {
        PngForm f = of_type(3, depth, interlace);
        f.palette_size = colours;
        return f;
    };
    // Copies a form and applies one change to it, so each case reads as a base form plus its
    // variation.
    const auto with = [](PngForm f, auto change) {
        change(f);
        return f;
    };

    struct Case {
        std::string name;
        PngForm form;
    };
    // The 256 x 256 grey case has 65536 pixels, one per 16-bit sample value, and the palettes of
    // 143 and 5 colours leave index values their depth could reach unused.
    const std::vector<Case> cases = {
        {"grey, 1 bit", grey(1)},
        {"grey, 2 bits", grey(2)},
        {"grey, 4 bits", grey(4)},
        {"grey, 8 bits", grey(8)},
        {"grey, 16 bits", grey(16)},
        {"grey, every 16-bit value",
         with(form({.width = 256, .height = 256, .bit_depth = 16, .color_type = 0}),
              [](PngForm& f) { f.samples = Samples::Counting; })},
        {"grey, 2 bits, tRNS", with(grey(2), [](PngForm& f) { f.transparent_sample = true; })},
        {"grey, 8 bits, tRNS", with(grey(8), [](PngForm& f) { f.transparent_sample = true; })},
        {"grey, 16 bits, tRNS", with(grey(16), [](PngForm& f) { f.transparent_sample = true; })},
        {"grey + alpha, 8 bits", of_type(4, 8)},
        {"grey + alpha, 16 bits", of_type(4, 16)},
        {"RGB, 8 bits", of_type(2, 8)},
        {"RGB, 16 bits", of_type(2, 16)},
        {"RGB, 8 bits, tRNS", with(of_type(2, 8), [](PngForm& f) { f.transparent_sample = true; })},
        {"RGB, 16 bits, tRNS",
         with(of_type(2, 16), [](PngForm& f) { f.transparent_sample = true; })},
        {"RGBA, 8 bits", of_type(6, 8)},
        {"RGBA, 16 bits", of_type(6, 16)},
        {"RGBA, every 8-bit value",
         with(form({.width = 64, .height = 4}), [](PngForm& f) { f.samples = Samples::Counting; })},
        {"palette, 1 bit", palette(1, 2)},
        {"palette, 2 bits", palette(2, 4)},
        {"palette, 4 bits", palette(4, 16)},
        {"palette, 8 bits", palette(8, 256)},
        {"palette, 8 bits, 143 colours", palette(8, 143)},
        {"palette, 4 bits, 5 colours", palette(4, 5)},
        {"palette, 8 bits, tRNS of 40 colours",
         with(palette(8, 143), [](PngForm& f) { f.transparent_entries = 40; })},
        {"palette, 2 bits, tRNS of every colour",
         with(palette(2, 4), [](PngForm& f) { f.transparent_entries = 4; })},
        // An index beyond the palette is opaque black, never a colour nobody set.
        {"palette of 2 colours, indices up to 3",
         with(palette(2, 2), [](PngForm& f) { f.indices = 4; })},
        {"palette of 1 colour with tRNS, indices up to 142", with(palette(8, 1),
                                                                  [](PngForm& f) {
                                                                      // Only index 0 exists and it carries tRNS alpha, so
                                                                      // the transparent in-range path and the out-of-range
                                                                      // path both show in one image.
                                                                      f.indices = 143;
                                                                      f.transparent_entries = 1;
                                                                  })},
        {"interlaced grey, 1 bit", grey(1, 1)},
        {"interlaced grey, 16 bits", grey(16, 1)},
        {"interlaced grey + alpha, 16 bits", of_type(4, 16, 1)},
        {"interlaced RGB, 8 bits, tRNS",
         with(of_type(2, 8, 1), [](PngForm& f) { f.transparent_sample = true; })},
        {"interlaced RGBA, 8 bits", of_type(6, 8, 1)},
        {"interlaced RGBA, 16 bits, 64 x 64 in IDATs of 100 bytes",
         with(form({.width = 64, .height = 64, .bit_depth = 16, .interlace = 1}),
              [](PngForm& f) {
                  // Stored zlib leaves the data uncompressed, so 64 x 64 pixels of 16-bit RGBA
                  // spread over many 100-byte IDATs whose boundaries fall inside rows.
                  f.compression = Compression::Stored;
                  f.idat_size = 100;
              })},
        {"interlaced palette, 4 bits, tRNS",
         with(palette(4, 16, 1), [](PngForm& f) { f.transparent_entries = 7; })},
        {"interlaced, 1 x 1", form({.interlace = 1})},
        {"interlaced, 3 x 2", form({.width = 3, .height = 2, .interlace = 1})},
        {"interlaced, 9 x 1, 2-bit grey",
         form({.width = 9, .height = 1, .bit_depth = 2, .color_type = 0, .interlace = 1})},
        {"1 x 1 palette, 1 bit",
         with(form({.bit_depth = 1, .color_type = 3}), [](PngForm& f) { f.palette_size = 1; })},
        {"stored zlib (level 0), RGBA",
         with(of_type(6, 8), [](PngForm& f) { f.compression = Compression::Stored; })},
        {"stored zlib, 16-bit grey, interlaced",
         with(grey(16, 1), [](PngForm& f) { f.compression = Compression::Stored; })},
        {"one IDAT per byte", with(of_type(6, 8), [](PngForm& f) { f.idat_size = 1; })},
        {"stored zlib over IDATs of 7 bytes", with(palette(4, 16),
                                                   [](PngForm& f) {
                                                       // Seven-byte IDATs put chunk boundaries inside the
                                                       // stored blocks, so the decoder must carry the
                                                       // stream across chunks.
                                                       f.compression = Compression::Stored;
                                                       f.idat_size = 7;
                                                   })},
        {"gAMA of 1.0 and cHRM, 8 bits", with(of_type(2, 8),
                                              [&](PngForm& f) {
                                                  // gAMA and cHRM go between IHDR and the image data,
                                                  // since PNG requires them before any PLTE or IDAT.
                                                  f.after_header = {gamma_1, chromaticities};
                                              })},
        {"gAMA of 1.0, 16 bits",
         with(of_type(6, 16), [&](PngForm& f) { f.after_header = {gamma_1}; })},
        {"sRGB", with(of_type(2, 16), [&](PngForm& f) { f.after_header = {srgb}; })},
        {"iCCP", with(of_type(4, 16), [&](PngForm& f) { f.after_header = {icc_profile}; })},
        {"text, size, time and private chunks",
         with(palette(8, 143),
              [&](PngForm& f) {
                  // Places ancillary chunks in each spot a file may have them: straight after
                  // IHDR, before the image data and between IDAT and IEND.
                  f.after_header = {text, private_chunk};
                  f.before_data = {physical_size, compressed_text};
                  f.after_data = {time_stamp, private_after_data, text};
              })},
    };

    // Locations provides a resource directory; every form is written there as <index>.png before
    // opening, so a single Resources sees them all.
    Locations at;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        write_file(at.resources / (std::to_string(i) + ".png"), forge_form(cases[i].form).file);
    }
    auto resources = at.open();
    ASSERT_TRUE(resources) << resources.error().message;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Forging the form again supplies the RGBA the test expects, computed from the form's own
        // samples.
        const ForgedPng forged = forge_form(c.form);
        const auto image = load_icon(*resources, "/" + std::to_string(i) + ".png");
        ASSERT_TRUE(image) << image.error().message;
        EXPECT_EQ(image->width, int(c.form.header.width));
        EXPECT_EQ(image->height, int(c.form.header.height));
        ASSERT_EQ(image->rgba.size(), forged.rgba.size());
        std::size_t differ = 0;
        std::size_t first = 0;
        // Counting down leaves `first` at the lowest differing sample while `differ` counts all of
        // them; `s-- > 0` tests before decrementing, so an empty buffer runs no iteration.
        for (std::size_t s = forged.rgba.size(); s-- > 0;) {
            if (image->rgba[s] != forged.rgba[s]) {
                ++differ;
                first = s;
            }
        }
        // The failing sample index splits into pixel first / 4 and channel first % 4, four bytes
        // to a pixel.
        EXPECT_EQ(differ, 0u) << "samples differ, the first of pixel " << first / 4 << " channel "
                              << first % 4 << ": " << int(image->rgba[first]) << ", not "
                              << int(forged.rgba[first]);
    }
}

// An RGBA picture whose image data inflates to `inflated` zero bytes.
std::vector<std::byte> zero_png(PngHeader header, std::size_t inflated) {
    // Zero bytes form valid rows, each a filter byte of type 0 (none) followed by zero samples, so
    // the file is well formed exactly when `inflated` matches the rows the header implies.
    return forge_png(header, zlib_zeros(inflated));
}

// `bytes` with the byte at `at` (from the end when negative) flipped in its lowest bit.
std::vector<std::byte> flipped(std::vector<std::byte> bytes, std::ptrdiff_t at) {
    // A negative `at` counts from the end, so -1 is the last byte; `.at` throws on an index
    // outside the vector instead of writing past it.
    const auto index = at < 0 ? static_cast<std::ptrdiff_t>(bytes.size()) + at : at;
    bytes.at(static_cast<std::size_t>(index)) ^= std::byte{1};
    return bytes;
}

// Hostile and borderline files, each read, decoded and fitted through load_icon on
// its worker thread, as the program does. A row with a refusal must fail with that
// fragment of libpng's reason (or ours) in its message; one without must load, at
// the size sent to the window.
TEST(Icon, HostilePngsAreRefusedWithTheirCause) {
    const PngHeader rgba_1x1{};
    // The full IHDR chunk, and below it its 13 data bytes alone, which a case cuts to 12 for a
    // short IHDR.
    const auto header_chunk = png_chunk("IHDR", header_data(rgba_1x1));
    const auto header_bytes = header_data(rgba_1x1);
    // The single row of a 1 x 1, 8-bit RGBA image is a filter byte and 4 sample bytes, hence 5
    // zero bytes.
    const auto valid = zero_png(rgba_1x1, 5);
    const auto iend = png_chunk("IEND", {});
    // Chunk sizes as signed offsets, for counting back from the end of a file.
    const auto end_of = [](const std::vector<std::byte>& chunk) {
        return static_cast<std::ptrdiff_t>(chunk.size());
    };
    // Length 2^31 and the type of an IDAT chunk, then the end of the file.
    const std::vector<std::byte> huge_idat = u32_be({0x80000000}) + to_bytes("IDAT");
    // The largest length four bytes can hold; PNG allows chunk lengths only up to 2^31 - 1, so
    // both this and 2^31 are out of range.
    const std::vector<std::byte> longest_idat = u32_be({0xFFFFFFFF}) + to_bytes("IDAT");
    const PngHeader interlaced_5x3{.width = 5, .height = 3, .interlace = 1};
    const PngHeader grey_1bit_9x2{.width = 9, .height = 2, .bit_depth = 1, .color_type = 0};
    const PngHeader palette_1x1{.color_type = 3};
    // PLTE entries are 3 bytes, so three zeros make one colour; one_index is the 1 x 1 palette
    // image's row, a filter byte and index 0, stored uncompressed; with PLTE right after IHDR, its
    // CRC ends at 33 plus its size, less one.
    const auto one_colour = png_chunk("PLTE", std::vector<std::byte>(3));
    const auto one_index = zlib_stored(std::vector<std::byte>(2));
    // The stream of `valid`, split below into everything up to its Adler-32 and the final 4
    // checksum bytes.
    const auto zlib_5 = zlib_zeros(5);
    // The zlib stream of `valid` cut before its Adler-32, and that checksum alone.
    const std::vector<std::byte> stream_head(zlib_5.begin(), zlib_5.end() - 4);
    const std::vector<std::byte> stream_checksum(zlib_5.end() - 4, zlib_5.end());
    // Builds IHDR, one IDAT per piece in order, and IEND, so a zlib stream can be split at a
    // chosen byte.
    const auto with_idats = [&](std::vector<std::vector<std::byte>> idats) {
        std::vector<std::vector<std::byte>> chunks = {header_chunk};
        for (auto& data : idats) {
            chunks.push_back(png_chunk("IDAT", data));
        }
        chunks.push_back(iend);
        return png_file(chunks);
    };
    // Offsets in `valid`: the IHDR CRC ends 33 bytes in; the IDAT CRC ends where IEND starts.
    const std::ptrdiff_t idat_crc = -end_of(iend) - 1;

    // A case with an empty refusal must load at width x height; otherwise width and height stay 0
    // and are not read.
    struct Case {
        std::string name;
        std::vector<std::byte> bytes;
        std::string refusal; // empty: accepted
        int width = 0, height = 0;
    };
    // IEND is 12 bytes, so cutting 12 + 6 drops IDAT's 4-byte CRC and 2 data bytes, and cutting 9
    // leaves 3 bytes of IEND's length. CgBI and QUUX begin uppercase, which marks them critical,
    // and a decoder must refuse a critical chunk it does not know. RGBA allows only depths 8 and
    // 16; filter types run 0 to 4, so 5 is unknown; 4 bytes of PLTE make no whole number of 3-byte
    // entries. The cap case inflates max_icon_side rows, each a filter byte and 4 bytes per pixel.
    const std::vector<Case> cases = {
        {"41 bytes: IDAT claiming 2^31 bytes", png_file({header_chunk}) + huge_idat,
         "PNG unsigned integer out of range"},
        {"IDAT claiming 2^32 - 1 bytes", png_file({header_chunk}) + longest_idat,
         "PNG unsigned integer out of range"},
        {"truncated in its image data",
         {valid.begin(), valid.end() - end_of(iend) - 6},
         "the file ends before its IEND chunk"},
        {"truncated before IEND",
         {valid.begin(), valid.end() - end_of(iend)},
         "the file ends before its IEND chunk"},
        {"truncated in IEND's length", {valid.begin(), valid.end() - 9}, "ends before its IEND"},
        {"IHDR of 12 bytes", png_file({png_chunk("IHDR", std::span(header_bytes).first(12))}),
         "IHDR: invalid"},
        {"IDAT before IHDR", png_file({png_chunk("IDAT", zlib_5), header_chunk, iend}),
         "Missing IHDR before IDAT"},
        {"two IHDR", png_file({header_chunk, header_chunk, iend}), "IHDR: out of place"},
        {"RGBA of 4 bits", zero_png({.bit_depth = 4}, 3), "Invalid IHDR data"},
        {"interlace method 2", zero_png({.interlace = 2}, 5), "Invalid IHDR data"},
        {"a CgBI chunk",
         forge_png(rgba_1x1, zlib_5, {png_chunk("CgBI", std::vector<std::byte>(4))}),
         "CgBI: unhandled critical chunk"},
        {"a critical chunk of a name PNG has not",
         forge_png(rgba_1x1, zlib_5, {png_chunk("QUUX", {})}), "QUUX: unhandled critical chunk"},
        {"wrong CRC on IHDR", flipped(valid, 32), "IHDR: CRC error"},
        {"wrong CRC on IDAT", flipped(valid, idat_crc), "IDAT: CRC error"},
        {"wrong CRC on IEND", flipped(valid, -1), "IEND: CRC error"},
        {"wrong CRC on PLTE",
         flipped(forge_png(palette_1x1, one_index, {one_colour}), 33 + end_of(one_colour) - 1),
         "PLTE: CRC error"},
        {"wrong CRC on an ancillary chunk, which is skipped",
         forge_png(rgba_1x1, zlib_5, {flipped(text, -1)}), "", 1, 1},
        {"image data that is no zlib stream", forge_png(rgba_1x1, to_bytes("not a zlib stream")),
         "IDAT: incorrect header check"},
        {"wrong zlib checksum", forge_png(rgba_1x1, flipped(zlib_5, -1)),
         "IDAT: incorrect data check"},
        {"wrong zlib checksum in an IDAT of its own",
         with_idats({stream_head, flipped(stream_checksum, -1)}), "IDAT: incorrect data check"},
        {"the zlib checksum in an IDAT of its own", with_idats({stream_head, stream_checksum}), "",
         1, 1},
        {"a zlib stream without its checksum", with_idats({stream_head}), "Not enough image data"},
        {"bytes after the zlib stream", forge_png(rgba_1x1, zlib_5 + std::vector<std::byte>(3)),
         "IDAT: Extra compressed data"},
        // libpng would inflate all of it before refusing it: the read stops 1 KiB after
        // the last row.
        {"decompression bomb: 1 x 1 inflating to 16 MB", zero_png(rgba_1x1, 16'000'000),
         "its image data goes on past the image"},
        {"decompression bomb: interlaced 5 x 3 inflating to 16 MB",
         zero_png(interlaced_5x3, 16'000'000), "its image data goes on past the image"},
        {"an IDAT of 2 KiB after the zlib stream",
         with_idats({zlib_5, std::vector<std::byte>(2048)}),
         "its image data goes on past the image"},
        {"one byte more than the header implies", zero_png(rgba_1x1, 6),
         "IDAT: Too much image data"},
        {"one byte less than the header implies", zero_png(rgba_1x1, 4), "Not enough image data"},
        {"exactly what the header implies", valid, "", 1, 1},
        // Adam7 passes of 5 x 3 RGBA: 1x1, 1x1, none, 1x1, 3x1, 2x2 and 5x1 pixels, each
        // row one filter byte more: 5 + 5 + 0 + 5 + 13 + 18 + 21 = 67 bytes.
        {"interlaced, exactly its seven passes", zero_png(interlaced_5x3, 67), "", 5, 3},
        {"interlaced, one byte more", zero_png(interlaced_5x3, 68), "Too much image data"},
        {"interlaced with the size of a plain image", zero_png(interlaced_5x3, 63),
         "Not enough image data"},
        // Two rows of 9 one-bit pixels: 2 bytes and a filter byte each.
        {"1-bit grey, exactly its rows", zero_png(grey_1bit_9x2, 6), "", 9, 2},
        {"1-bit grey, one byte more", zero_png(grey_1bit_9x2, 7), "Too much image data"},
        {"two PLTE", forge_png(palette_1x1, one_index, {one_colour, one_colour}),
         "PLTE: duplicate"},
        {"a palette image without PLTE", forge_png(palette_1x1, one_index),
         "Missing PLTE before IDAT"},
        {"a PLTE of 4 bytes",
         forge_png(palette_1x1, one_index, {png_chunk("PLTE", std::vector<std::byte>(4))}),
         "PLTE: invalid"},
        {"tRNS longer than the palette",
         forge_png(palette_1x1, one_index,
                   {one_colour, png_chunk("tRNS", std::vector<std::byte>(2))}),
         "tRNS: invalid"},
        {"an unknown filter type",
         forge_png(rgba_1x1,
                   zlib_stored(std::vector<std::byte>{std::byte{5}, std::byte{0}, std::byte{0},
                                                      std::byte{0}, std::byte{0}})),
         "bad adaptive filter value"},
        {"one pixel wider than the cap", with_png_size(make_png(1, 1), max_icon_side + 1, 1),
         "a PNG of 4097 x 1 pixels, larger than 4096 on a side"},
        {"at the cap, sent at the window's largest",
         zero_png({.width = max_icon_side, .height = max_icon_side},
                  (max_icon_side * 4 + 1) * std::size_t{max_icon_side}),
         "", max_window_icon_side, max_window_icon_side},
    };
    // All files are written first, then one Resources opened over the directory reads each by its
    // index path.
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
        // load_icon reads, decodes and fits the file, so the cap case is expected back at
        // max_window_icon_side rather than at its own size.
        const auto image = load_icon(*resources, path);
        if (c.refusal.empty()) {
            ASSERT_TRUE(image) << image.error().message;
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            EXPECT_EQ(image->rgba.size(), std::size_t(c.width) * c.height * 4);
        } else if (image) {
            ADD_FAILURE() << "accepted as " << image->width << " x " << image->height;
        } else {
            // The refusal is a fragment of libpng's reason or the loader's own, so it is matched
            // anywhere in the message.
            EXPECT_NE(image.error().message.find(c.refusal), std::string::npos)
                << image.error().message;
            // The path once, at the start: no layer repeats it.
            const std::string named = "Window icon " + path + ": ";
            EXPECT_EQ(image.error().message.find(named), 0u) << image.error().message;
            EXPECT_EQ(image.error().message.find(path, named.size()), std::string::npos)
                << image.error().message;
        }
    }
    // The first case's name claims 41 bytes: the 8-byte signature, the 25-byte IHDR chunk and 8
    // bytes of length and type, with no data after them.
    EXPECT_EQ((png_file({header_chunk}) + huge_idat).size(), 41u);
}

// Lays out an exe directory that holds both a resources directory and a resources.zip, and opens
// them through Resources::open_at.
TEST(Icon, LoadedFromTheResourceLocations) {
    TempDir root;
    const auto exe = root.path() / "exe";
    write_file(exe / "resources/icons/game.png", make_png(4, 4));
    write_file(exe / "resources/broken.png", "not a png");
    // The archive holds a 5 x 3 PNG left uncompressed (Method::Stored).
    write_file(exe / "resources.zip", make_zip({{"zipped.png", make_png(5, 3), Method::Stored}}));
    auto resources = Resources::open_at(exe, {}, {});
    ASSERT_TRUE(resources) << resources.error().message;

    // Paths start with '/' at the resource root; the directory supplies one icon and the archive
    // the other.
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
