// PNGs of every form the format allows, forged from samples chosen here, with the
// RGBA pixels that a plain decode of them shows, worked out from those samples by the
// rules of the format alone: the reference the icon decoder is compared with. Each
// file is written byte by byte (rows packed, filtered and interlaced here), only its
// compression is zlib's.
#pragma once

#include "png_forge.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

enum class Compression {
    Stored,   // zlib's stored blocks (level 0)
    Deflated, // zlib at its best level
};

enum class Samples {
    Scattered, // spread over the whole range of each sample, both ends included
    Counting,  // 0, 1, 2, ... across the rows, every sample a new value until they wrap
};

struct PngForm {
    PngHeader header;
    Samples samples = Samples::Scattered;
    // Palette images: the PLTE's colours, and how many indices the pixels use (0: as
    // many as there are colours); more than the colours reach beyond the palette.
    int palette_size = 0;
    int indices = 0;
    // A tRNS chunk: for a palette image, alphas for its first `transparent_entries`
    // colours; for grey and RGB, the samples of pixel (1, 0) made transparent.
    int transparent_entries = 0;
    bool transparent_sample = false;
    Compression compression = Compression::Deflated;
    // The image data split into IDAT chunks of this many bytes and an empty one
    // after them; 0: one IDAT.
    std::size_t idat_size = 0;
    // More chunks: right after IHDR, right before the image data, and after it.
    std::vector<std::vector<std::byte>> after_header, before_data, after_data;
};

struct ForgedPng {
    std::vector<std::byte> file;
    // 8 bits per sample, rows from the top: the samples as stored, grey spread to RGB,
    // palette and tRNS looked up (an index beyond the palette opaque black), samples
    // of fewer bits scaled to the full range, 16-bit ones rounded to 8 bits.
    std::vector<std::uint8_t> rgba;
};

ForgedPng forge_form(const PngForm& form);

} // namespace test_support
