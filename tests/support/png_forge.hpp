// PNG bytes for the tests, made on the spot (none is checked in): valid pictures
// written by libpng, and files forged by hand, with chunks of any length field and
// any data and zlib streams that inflate to exactly the bytes asked for, however
// many (decompression bombs among them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace test_support {

struct PngHeader {
    std::uint32_t width = 1, height = 1;
    std::uint8_t bit_depth = 8;
    std::uint8_t color_type = 6; // RGBA
    std::uint8_t interlace = 0;  // 1: Adam7
};

// Appends `value` as 4 bytes, most significant first, as PNG stores numbers.
void append_u32_be(std::vector<std::byte>& bytes, std::uint32_t value);
// Writes `value` so over the 4 bytes at `at`.
void write_u32_be(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value);

// The CRC-32 that PNG chunks carry.
std::uint32_t png_crc(std::span<const std::byte> bytes);

// One chunk: length, type, data and CRC.
std::vector<std::byte> png_chunk(std::string_view type, std::span<const std::byte> data);
// The 13 data bytes of an IHDR chunk.
std::vector<std::byte> header_data(const PngHeader& header);

// The PNG signature followed by `chunks`.
std::vector<std::byte> png_file(const std::vector<std::vector<std::byte>>& chunks);
// Signature, IHDR, the `before_data` chunks (PLTE, tRNS), one IDAT holding `zlib`, IEND.
std::vector<std::byte> forge_png(const PngHeader& header, std::span<const std::byte> zlib,
                                 const std::vector<std::vector<std::byte>>& before_data = {});

// `png` with the size in its header changed and the header's CRC made right again.
std::vector<std::byte> with_png_size(std::vector<std::byte> png, std::uint32_t width,
                                     std::uint32_t height);

// A zlib stream that inflates to `count` zero bytes: one literal, then copies of 258
// bytes at distance 1 in 13 bits each, so it is about 160 times smaller.
std::vector<std::byte> zlib_zeros(std::size_t count);
// A zlib stream of stored blocks that inflates to exactly `raw`.
std::vector<std::byte> zlib_stored(std::span<const std::byte> raw);
// A zlib stream of `raw` compressed by zlib at its best level.
std::vector<std::byte> zlib_deflated(std::span<const std::byte> raw);

// A PNG written by libpng of `width` x `height` 8-bit pixels of `channels` samples
// each (3: RGB, 4: RGBA), rows from the top. Throws when libpng fails.
std::vector<std::byte> encode_png(int width, int height, int channels,
                                  std::span<const std::uint8_t> samples);
// Pixel (x, y) of make_png's picture: (x, y, x + y, 255), each modulo 256.
std::array<std::uint8_t, 4> make_png_pixel(int x, int y);
// A valid PNG of `width` x `height` RGBA pixels, each make_png_pixel.
std::vector<std::byte> make_png(int width, int height);

} // namespace test_support
