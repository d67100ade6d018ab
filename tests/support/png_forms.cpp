/*
 * Builds a PNG file from a PngForm together with the RGBA pixels a decoder should give for it.
 * Both outputs start from pixel_at, a fixed function of position and channel, so the file and its
 * reference always describe the same samples. rgba_of turns those samples into 8-bit RGBA through
 * the palette, the tRNS key and depth scaling. image_data packs the same samples into rows, walks
 * the Adam7 passes when the image is interlaced, and filters each row. forge_form then puts the
 * chunks in the order IHDR, after_header, PLTE, tRNS, before_data, IDAT, after_data, IEND.
 */
#include "png_forms.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace test_support {
namespace {

struct Pixel {
    // Only the first channels_of(color_type) entries are set and the rest stay 0, so comparing
    // whole arrays compares just the used samples.
    std::array<std::uint32_t, 4> samples{}; // as many as the colour type has
};

// Samples per pixel for each colour type; any other type throws, which stops the forging.
int channels_of(std::uint8_t color_type) {
    switch (color_type) {
    case 0:
    case 3:
        return 1;
    case 4:
        return 2;
    case 2:
        return 3;
    case 6:
        return 4;
    default:
        throw std::invalid_argument("no such PNG colour type");
    }
}

int index_count(const PngForm& form) {
    // For example, palette_size 4 with indices 6 makes indices 4 and 5 reach beyond the palette.
    return form.indices != 0 ? form.indices : form.palette_size;
}

// The sample of channel `c` at (x, y) as the file stores it.
std::uint32_t sample(const PngForm& form, std::uint32_t x, std::uint32_t y, int c) {
    const std::uint32_t width = form.header.width;
    if (form.header.color_type == 3) {
        // For example, with 4 indices, pixel (2, 1) gets index (2 + 3) % 4 = 1.
        return (x + 3 * y) % static_cast<std::uint32_t>(index_count(form));
    }
    const std::uint32_t modulus = 1u << form.header.bit_depth;
    const auto channels = static_cast<std::uint32_t>(channels_of(form.header.color_type));
    if (form.samples == Samples::Counting) {
        // For example, RGB at width 3 and depth 8: pixel (1, 1) gets ((1 * 3 + 1) * 3 + c) % 256 =
        // 12 + c.
        return ((y * width + x) * channels + static_cast<std::uint32_t>(c)) % modulus;
    }
    // Scattered: the first pixel holds the lowest value, the second the highest, then a
    // hash spreads the rest over the range.
    if (x + y == 0) {
        return 0;
    }
    // With transparent_sample set, pixel (1, 0) is the tRNS key and is hashed like the other
    // pixels.
    if (y == 0 && x == 1 && !form.transparent_sample) {
        return modulus - 1;
    }
    // Using c + 1 lets channel 0 still change the hash; the modulo keeps the result inside the
    // depth's range.
    std::uint32_t h = x * 73856093u ^ y * 19349663u ^ static_cast<std::uint32_t>(c + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h % modulus;
}

Pixel pixel_at(const PngForm& form, std::uint32_t x, std::uint32_t y) {
    Pixel pixel;
    for (int c = 0; c < channels_of(form.header.color_type); ++c) {
        pixel.samples[static_cast<std::size_t>(c)] = sample(form, x, y, c);
    }
    return pixel;
}

// Each sum wraps modulo 256 in the cast; entry 1 is (70, 172, 202).
std::array<std::uint8_t, 3> palette_colour(int i) {
    // Entry 0 is not black, so an index beyond the palette is told apart from it.
    return {static_cast<std::uint8_t>(i * 53 + 17), static_cast<std::uint8_t>(i * 101 + 71),
            static_cast<std::uint8_t>(i * 197 + 5)};
}

std::uint8_t palette_alpha(int i) {
    // Wraps modulo 256 too: entry 0 gets 13 and entry 1 gets 80.
    return static_cast<std::uint8_t>(i * 67 + 13);
}

// A sample of `depth` bits as 8: fewer bits spread over 0 to 255 (exactly, for 1, 2,
// 4 and 8), 16 bits rounded.
std::uint8_t to_8_bits(std::uint32_t value, int depth) {
    if (depth == 16) {
        // For example, 32768 gives (8355840 + 32767) / 65535 = 128. 65535 * 255 still fits in 32
        // bits.
        return static_cast<std::uint8_t>((value * 255 + 32767) / 65535);
    }
    // For example, depth 2 with value 2 gives 510 / 3 = 170.
    return static_cast<std::uint8_t>(value * 255 / ((1u << depth) - 1));
}

std::array<std::uint8_t, 4> rgba_of(const PngForm& form, const Pixel& pixel,
                                    const Pixel& transparent) {
    const int depth = form.header.bit_depth;
    const auto& s = pixel.samples;
    const auto eight = [&](std::size_t c) { return to_8_bits(s[c], depth); };
    // Only grey and RGB use keyed_alpha; grey+alpha and RGBA carry their own alpha sample.
    const bool cleared = form.transparent_sample && pixel.samples == transparent.samples;
    const std::uint8_t keyed_alpha = cleared ? 0 : 255;
    switch (form.header.color_type) {
    case 0:
        return {eight(0), eight(0), eight(0), keyed_alpha};
    case 4:
        return {eight(0), eight(0), eight(0), eight(1)};
    case 2:
        return {eight(0), eight(1), eight(2), keyed_alpha};
    case 6:
        return {eight(0), eight(1), eight(2), eight(3)};
    default: {
        // Reached only for colour type 3, since pixel_at has already thrown for any undefined
        // type. An index beyond the palette is opaque black unless transparent_entries covers it.
        const int index = static_cast<int>(s[0]);
        const auto colour = index < form.palette_size ? palette_colour(index)
                                                      : std::array<std::uint8_t, 3>{0, 0, 0};
        const std::uint8_t alpha = index < form.transparent_entries ? palette_alpha(index) : 255;
        return {colour[0], colour[1], colour[2], alpha};
    }
    }
}

// Packs samples of `depth` bits, the first in the highest bits of a byte.
class RowPacker {
public:
    explicit RowPacker(int depth) : depth_(depth) {}
    void put(std::uint32_t value) {
        if (depth_ == 16) {
            bytes_.push_back(static_cast<std::byte>(value >> 8));
            bytes_.push_back(static_cast<std::byte>(value & 0xFF));
            return;
        }
        // Bits collect in pending_. For example, at depth 2 the values 1, 2, 3 give 0b011011;
        // finish shifts this left by 2 to 0x6C.
        pending_ = (pending_ << depth_) | value;
        used_ += depth_;
        if (used_ == 8) {
            flush();
        }
    }
    // Pads the last byte with zero bits at the low end and moves the bytes out, so each row needs
    // a new packer.
    std::vector<std::byte> finish() {
        if (used_ != 0) {
            pending_ <<= 8 - used_;
            flush();
        }
        return std::move(bytes_);
    }

private:
    void flush() {
        bytes_.push_back(static_cast<std::byte>(pending_));
        pending_ = 0;
        used_ = 0;
    }

    int depth_;
    std::vector<std::byte> bytes_;
    std::uint32_t pending_ = 0;
    int used_ = 0;
};

// Returns the neighbour nearest a + b - c, preferring a and then b on a tie. For example, a=10,
// b=20, c=15 gives p=15 and picks c.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// Appends the filter type and `row` filtered by it against the row above, `prior`;
// `step` is the bytes per pixel, at least 1.
void append_filtered(std::vector<std::byte>& out, int type, const std::vector<std::byte>& row,
                     const std::vector<std::byte>& prior, std::size_t step) {
    out.push_back(static_cast<std::byte>(type));
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int x = std::to_integer<int>(row[i]);
        // The left neighbours a and c count as 0 for the first `step` bytes of a row.
        const int a = i >= step ? std::to_integer<int>(row[i - step]) : 0;
        // `prior` must be as long as `row`; it is all zeros for a pass's first row.
        const int b = std::to_integer<int>(prior[i]);
        const int c = i >= step ? std::to_integer<int>(prior[i - step]) : 0;
        // Types 0 to 4 are None, Sub, Up, Average (rounded down) and Paeth.
        const int predicted = std::array{0, a, b, (a + b) / 2, paeth(a, b, c)}[std::size_t(type)];
        // The difference wraps modulo 256: x=5 with a prediction of 10 stores 251.
        out.push_back(static_cast<std::byte>((x - predicted) & 0xFF));
    }
}

// The first column and row of each Adam7 pass, and its steps across and down; one
// pass of every pixel when the image is not interlaced.
struct Pass {
    std::uint32_t x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> adam7 = {{{0, 0, 8, 8},
                                        {4, 0, 8, 8},
                                        {0, 4, 4, 8},
                                        {2, 0, 4, 4},
                                        {0, 2, 2, 4},
                                        {1, 0, 2, 2},
                                        {0, 1, 1, 2}}};

// The image data before compression: each pass's rows, each row filtered by the
// next of the five filter types in turn.
std::vector<std::byte> image_data(const PngForm& form) {
    const PngHeader& h = form.header;
    const int channels = channels_of(h.color_type);
    // Bytes per complete pixel, at least 1. For example, 1-bit grey gives 0 and so 1, while 16-bit
    // RGB gives 6.
    const std::size_t step = std::max<std::size_t>(1, std::size_t(channels) * h.bit_depth / 8);
    std::vector<Pass> passes(adam7.begin(), adam7.end());
    if (h.interlace == 0) {
        passes = {{0, 0, 1, 1}};
    }
    std::vector<std::byte> data;
    // Not reset between passes, so the filter types keep cycling across the whole image.
    int filter = 0;
    for (const Pass& pass : passes) {
        std::vector<std::byte> prior;
        for (std::uint32_t y = pass.y0; y < h.height; y += pass.dy) {
            // A new packer for each row, so every row starts on a byte boundary.
            RowPacker packer(h.bit_depth);
            for (std::uint32_t x = pass.x0; x < h.width; x += pass.dx) {
                const Pixel pixel = pixel_at(form, x, y);
                for (int c = 0; c < channels; ++c) {
                    packer.put(pixel.samples[std::size_t(c)]);
                }
            }
            std::vector<std::byte> row = packer.finish();
            // For example, at width 1 the passes starting at columns 4, 2 and 1 have no pixels.
            if (row.empty()) {
                break; // a pass with no columns has no rows either
            }
            // Only the first row of a pass changes length here, from empty to zeros; later rows of
            // the pass keep the same size.
            prior.resize(row.size());
            append_filtered(data, filter, row, prior, step);
            filter = (filter + 1) % 5;
            prior = std::move(row);
        }
    }
    return data;
}

std::vector<std::byte> transparency_chunk(const PngForm& form, const Pixel& transparent) {
    std::vector<std::byte> data;
    if (form.header.color_type == 3) {
        // Palette images: one alpha byte for each of the first transparent_entries colours.
        for (int i = 0; i < form.transparent_entries; ++i) {
            data.push_back(std::byte{palette_alpha(i)});
        }
    } else {
        for (int c = 0; c < channels_of(form.header.color_type); ++c) {
            // Other types: each channel's key sample as 2 big-endian bytes, so grey gives 2 bytes
            // and RGB gives 6.
            data.push_back(static_cast<std::byte>(transparent.samples[std::size_t(c)] >> 8));
            data.push_back(static_cast<std::byte>(transparent.samples[std::size_t(c)] & 0xFF));
        }
    }
    return png_chunk("tRNS", data);
}

} // namespace

ForgedPng forge_form(const PngForm& form) {
    const PngHeader& h = form.header;
    // The tRNS key is pixel (1, 0), or pixel (0, 0) when the image is 1 pixel wide.
    const Pixel transparent = pixel_at(form, 1 % h.width, 0);
    ForgedPng forged;
    // The reference is in plain row order, whatever the file's interlacing.
    for (std::uint32_t y = 0; y < h.height; ++y) {
        for (std::uint32_t x = 0; x < h.width; ++x) {
            const auto rgba = rgba_of(form, pixel_at(form, x, y), transparent);
            forged.rgba.insert(forged.rgba.end(), rgba.begin(), rgba.end());
        }
    }

    std::vector<std::vector<std::byte>> chunks = {png_chunk("IHDR", header_data(h))};
    chunks.insert(chunks.end(), form.after_header.begin(), form.after_header.end());
    // A PLTE chunk of 3 bytes per entry, only when there is a palette; it comes after the
    // after_header chunks.
    if (form.palette_size > 0) {
        std::vector<std::byte> palette;
        for (int i = 0; i < form.palette_size; ++i) {
            for (std::uint8_t channel : palette_colour(i)) {
                palette.push_back(std::byte{channel});
            }
        }
        chunks.push_back(png_chunk("PLTE", palette));
    }
    // tRNS follows PLTE and comes before the caller's before_data chunks.
    if (form.transparent_entries > 0 || form.transparent_sample) {
        chunks.push_back(transparency_chunk(form, transparent));
    }
    chunks.insert(chunks.end(), form.before_data.begin(), form.before_data.end());
    const std::vector<std::byte> raw = image_data(form);
    const std::vector<std::byte> zlib =
        form.compression == Compression::Stored ? zlib_stored(raw) : zlib_deflated(raw);
    if (form.idat_size == 0) {
        chunks.push_back(png_chunk("IDAT", zlib));
    } else {
        // For example, a 100-byte stream with idat_size 40 makes IDATs of 40, 40 and 20 bytes.
        for (std::size_t at = 0; at < zlib.size(); at += form.idat_size) {
            const std::size_t size = std::min(form.idat_size, zlib.size() - at);
            chunks.push_back(png_chunk("IDAT", std::span(zlib).subspan(at, size)));
        }
        // The empty IDAT closes the split data.
        chunks.push_back(png_chunk("IDAT", {}));
    }
    chunks.insert(chunks.end(), form.after_data.begin(), form.after_data.end());
    chunks.push_back(png_chunk("IEND", {}));
    forged.file = png_file(chunks);
    return forged;
}

} // namespace test_support
