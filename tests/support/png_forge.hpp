// PNG bytes made by hand for the icon tests: chunks with any length field and any
// data, and zlib streams that inflate to exactly the bytes asked for, however many.
// Hostile files (decompression bombs among them) are made on the spot; none is
// checked in.
#pragma once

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

// A zlib stream that inflates to `count` zero bytes: one literal, then copies of 258
// bytes at distance 1 in 13 bits each, so it is about 160 times smaller.
std::vector<std::byte> zlib_zeros(std::size_t count);
// A zlib stream of stored blocks that inflates to exactly `raw`.
std::vector<std::byte> zlib_stored(std::span<const std::byte> raw);

} // namespace test_support
