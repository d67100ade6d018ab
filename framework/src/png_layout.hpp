// A PNG's chunks walked by our own code before the decoder sees the file: the
// decoder trusts chunk lengths and inflates image data without a bound, so the
// structure and the inflated size the header implies are checked here first.
#pragma once

#include "framework/error.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace framework::detail {

// What a PNG's chunks say.
struct PngLayout {
    std::uint32_t width = 0, height = 0;
    std::uint8_t bit_depth = 0;
    std::uint8_t color_type = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::byte> image_data; // the IDAT chunks' data, joined in file order
    // The PLTE chunk: its offset in the file (of its length field) and its entries.
    std::size_t palette_offset = 0;
    std::size_t palette_entries = 0; // 0: the file has none
};

// Walks `png` up to IEND: the signature, IHDR first and 13 bytes long with a valid
// size, bit depth, colour type, compression, filter and interlace method, every chunk
// shorter than 2^31 bytes and inside the file, at most one PLTE of 1 to 256 entries
// (present in a palette image), no CgBI chunk. Error: the first fault found.
Result<PngLayout> read_png_layout(std::span<const std::byte> png);

// The bytes the image data inflates to: each row's bytes plus its filter byte, summed
// over the seven passes of an interlaced image. Sides up to 65535 pixels.
std::uint64_t inflated_size(const PngLayout& layout);

// Inflates the image data into room for inflated_size() + 1 bytes, never more. Error:
// the data is no zlib stream, or inflates to another size than the header implies.
Result<void> check_inflated_size(const PngLayout& layout);

// Whether a pixel could hold an index beyond the palette: a palette image whose PLTE
// has fewer than 2^bit depth entries.
bool has_short_palette(const PngLayout& layout);

// `png` with its PLTE padded to 2^bit depth entries of `filler`. The chunk's CRC is
// left as it was: the decoder does not check CRCs.
std::vector<std::byte> with_padded_palette(std::span<const std::byte> png, const PngLayout& layout,
                                           std::array<std::uint8_t, 3> filler);

// The decoder's reason for its last failure on this thread; "corrupt PNG" where it
// gave none.
std::string decoder_reason();

} // namespace framework::detail
